// SPDX-License-Identifier: GPL-3.0-or-later
// Text output on Windows: wide characters to a console, UTF-8 bytes to a pipe or a file.
#include "platform/Console.h"

#include "platform/Text.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

int WriteTo(DWORD stream, const std::u16string& text) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return ERROR_INVALID_HANDLE;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // The console shows every character whatever its code page, which UTF-8 bytes would not get.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    std::size_t done = 0;
    while (done < text.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
      // A surrogate pair stays in one piece.
      if (done + chunk < text.size() && text[done + chunk - 1] >= 0xD800 && text[done + chunk - 1] <= 0xDBFF) --chunk;
      DWORD written = 0;
      if (!WriteConsoleW(handle, wide + done, chunk, &written, nullptr)) return static_cast<int>(GetLastError());
      if (written == 0) return ERROR_WRITE_FAULT;
      done += written;
    }
    return 0;
  }
  const std::string bytes = Utf8FromText(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr)) return static_cast<int>(GetLastError());
    if (written == 0) return ERROR_WRITE_FAULT;
    done += written;
  }
  return 0;
}

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  const HANDLE handle = GetStdHandle(stream);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

int WriteOutChecked(const std::u16string& text) { return WriteTo(STD_OUTPUT_HANDLE, text); }
int WriteErrChecked(const std::u16string& text) { return WriteTo(STD_ERROR_HANDLE, text); }
bool WriteOut(const std::u16string& text) { return WriteOutChecked(text) == 0; }
bool WriteErr(const std::u16string& text) { return WriteErrChecked(text) == 0; }

int CloseOut() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return 0;
  // A file keeps what was written even when the system cached it; flushing makes a late failure visible.
  if (GetFileType(handle) == FILE_TYPE_DISK && !FlushFileBuffers(handle)) return static_cast<int>(GetLastError());
  return 0;
}

void ReserveStandardStreams() {}

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }
bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }
bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

}  // namespace platform
