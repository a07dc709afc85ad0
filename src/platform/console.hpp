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

// Whether the console window belongs to this program alone, as when
// Explorer started it or a file was dropped on it: the window closes when
// the program ends. Never on POSIX, where a terminal outlives its programs.
bool console_window_is_own();
// Waits until Enter is pressed in the console (its input, whatever standard
// input is); returns at once without a console to read.
void wait_for_enter();

// Runs `work` with standard error going nowhere, for a library that writes
// lines of its own there (Debian's woff2 reports every compression).
void without_library_messages(const std::function<void()>& work);

}  // namespace dotkiln
