// Text output on Windows: wide characters to a console, UTF-8 bytes to a pipe or a file.
#include "platform/Console.h"

#include "platform/Text.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

bool WriteTo(DWORD stream, const std::u16string& text) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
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
      if (!WriteConsoleW(handle, wide + done, chunk, &written, nullptr) || written == 0) return false;
      done += written;
    }
    return true;
  }
  const std::string bytes = Utf8FromText(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool WriteOut(const std::u16string& text) { return WriteTo(STD_OUTPUT_HANDLE, text); }
bool WriteErr(const std::u16string& text) { return WriteTo(STD_ERROR_HANDLE, text); }

namespace {
bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  const HANDLE handle = GetStdHandle(stream);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}
}  // namespace

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }
bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

}  // namespace platform
