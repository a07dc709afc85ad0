#pragma once
// Console output. Every line is flushed at once, and standard output is
// flushed before anything goes to standard error, so both keep their order
// when they share one file.
#include <functional>
#include <string_view>

namespace dotkiln {

// A console line: label, one blank, value, line feed.
void console_line(std::string_view label, std::string_view value);
// Raw text to standard output (verbose dumps), flushed.
void console_write(std::string_view text);
// Raw text to standard error, after standard output has been flushed.
void error_write(std::string_view text);

// Runs `work` with standard error going nowhere, for a library that writes
// lines of its own there (Debian's woff2 reports every compression).
void without_library_messages(const std::function<void()>& work);

}  // namespace dotkiln
