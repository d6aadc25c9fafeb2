// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows helper of the Wine window test: finds a top-level window by its caption and reports its child windows.
// window_probe rect CAPTION [TEXT]   prints "left top right bottom" (screen pixels) of the window, or of the first
//                                    window inside it whose text is TEXT; exit 1 when there is none
// window_probe texts CAPTION         prints the text of every window inside it, one per line (UTF-8)
// Qt names a widget's native window (QT_USE_NATIVE_WINDOWS) after its caption; Wine keeps child windows out of
// the X server's tree, so only a Windows program can see them.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Print(const std::wstring& text) {
  std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

struct Search {
  const std::wstring* caption;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(window) && TextOf(window) == *search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK Collect(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: window_probe rect CAPTION [TEXT] | texts CAPTION\n", stderr);
    return 2;
  }
  const std::wstring command = argv[1];
  const std::wstring caption = argv[2];
  Search search{&caption};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  std::vector<HWND> inside;  // EnumChildWindows walks every level below the window
  EnumChildWindows(search.found, Collect, reinterpret_cast<LPARAM>(&inside));
  if (command == L"texts") {
    for (HWND window : inside) {
      if (const std::wstring text = TextOf(window); !text.empty()) Print(text);
    }
    return 0;
  }
  if (command != L"rect") return 2;
  HWND target = search.found;
  if (argc > 3) {
    target = nullptr;
    for (HWND window : inside) {
      if (IsWindowVisible(window) && TextOf(window) == argv[3]) {
        target = window;
        break;
      }
    }
    if (!target) return 1;
  }
  RECT rect;
  if (!GetWindowRect(target, &rect)) return 1;
  std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
  return 0;
}
