#include "platform/console.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/stop.hpp"

#include "platform/wide_text.hpp"

namespace dotkiln {

namespace {

// A console shows UTF-16 text; anything else (a file, a pipe) gets the bytes
// as they are, in binary mode, so every line ends with a single line feed.
// The C library's error number when the bytes could not all be written, else 0.
int write_stream(std::FILE* stream, DWORD standard_handle, std::string_view text) {
  HANDLE handle = GetStdHandle(standard_handle);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    std::fflush(stream);
    const std::wstring wide = wide_from_utf8(text);
    std::size_t done = 0;
    while (done < wide.size()) {
      // Large writes to a console can fail; it takes them in pieces.
      const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      DWORD written = 0;
      if (!WriteConsoleW(handle, wide.data() + done, piece, &written, nullptr) || written == 0) break;
      done += written;
    }
    return 0;
  }
  _setmode(_fileno(stream), _O_BINARY);
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) == 0 && written) return 0;
  // What is left in the buffer would only fail again at the exit.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return errno != 0 ? errno : EIO;
}

}  // namespace

void console_line(std::string_view label, std::string_view value) {
  std::string line;
  line.reserve(label.size() + value.size() + 2);
  line.append(label).append(1, ' ').append(value).append(1, '\n');
  console_write(line);
}

void console_write(std::string_view text) {
  // A closed pipe or a full disk: the run stops there, with what it had not
  // completed removed, rather than going on unheard.
  if (const int error = write_stream(stdout, STD_OUTPUT_HANDLE, text); error != 0)
    throw Stop{StopKind::error, "write the standard output: " + error_reason(error), "write"};
}

void error_write(std::string_view text) {
  std::fflush(stdout);
  write_stream(stderr, STD_ERROR_HANDLE, text);
}

bool console_window_is_own() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_enter() {
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  // An Enter pressed while the run worked is not the answer to this
  // question: what waits already is read and passed over (read, not
  // flushed: under Wine a flushed console gives no more input).
  INPUT_RECORD record{};
  DWORD count = 0;
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(input, &waiting)) {
    for (; waiting > 0 && ReadConsoleInputW(input, &record, 1, &count) && count == 1; --waiting) {
    }
  }
  // Key by key: whatever else was typed or clicked before goes by unread.
  while (ReadConsoleInputW(input, &record, 1, &count) && count == 1) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN)
      break;
  }
  CloseHandle(input);
}

// The Windows build's woff2 library is built without its messages
// (tools/install-windows-deps.sh).
void without_library_messages(const std::function<void()>& work) { work(); }

}  // namespace dotkiln
