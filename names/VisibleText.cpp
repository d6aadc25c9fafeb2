// SPDX-License-Identifier: GPL-3.0-or-later
// The visible, reversible form of names that hold control characters.
#include "VisibleText.h"

namespace names {

namespace {

// Turns control characters into printable forms and back, one UTF-16 unit at a time. Both
// directions share the constants and range tests below: the encoder puts the escape mark before a
// character that the decoder would otherwise misread, and the decoder tests for the mark before it
// tests for pictures.
constexpr char16_t kPictureBase = u'\u2400';    // the picture of U+0000; U+241F that of U+001F
constexpr char16_t kDeletePicture = u'\u2421';  // the picture of U+007F
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool IsPicture(char16_t c) { return (c >= kPictureBase && c <= kPictureBase + 0x1F) || c == kDeletePicture; }

bool IsC1(char16_t c) { return c >= 0x80 && c <= 0x9F; }

// The value of an upper-case hexadecimal digit, or -1.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::u16string VisibleText(const std::u16string& text) {
  // Most names hold nothing to show otherwise: they come back as they are.
  std::size_t plain = 0;
  while (plain < text.size() && text[plain] > 0x1F && text[plain] != 0x7F && !IsC1(text[plain]) &&
         !IsPicture(text[plain]) && text[plain] != kVisibleEscape) {
    ++plain;
  }
  if (plain == text.size()) return text;
  std::u16string visible;
  visible.reserve(text.size());
  for (const char16_t c : text) {
    if (c <= 0x1F) {
      visible.push_back(static_cast<char16_t>(kPictureBase + c));
    } else if (c == 0x7F) {
      visible.push_back(kDeletePicture);
    } else if (IsC1(c)) {
      visible.push_back(kVisibleEscape);
      visible.push_back(kHexDigits[c >> 4]);
      visible.push_back(kHexDigits[c & 0xF]);
    } else if (IsPicture(c) || c == kVisibleEscape) {
      visible.push_back(kVisibleEscape);
      visible.push_back(c);
    } else {
      visible.push_back(c);
    }
  }
  return visible;
}

std::u16string TextFromVisible(const std::u16string& visible) {
  std::u16string text;
  text.reserve(visible.size());
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const char16_t c = visible[i];
    if (c == kVisibleEscape && i + 1 < visible.size()) {
      const char16_t next = visible[i + 1];
      // The unit after the mark is taken literally and skipped, or the next round would decode an
      // escaped U+2409 to a tab.
      if (IsPicture(next) || next == kVisibleEscape) {
        text.push_back(next);
        ++i;
        continue;
      }
      if (i + 2 < visible.size()) {
        const int high = HexValue(next);
        const int low = HexValue(visible[i + 2]);
        // Only C1 values count as an escape, so the mark followed by "41" stays three characters
        // instead of becoming "A".
        if (high >= 0 && low >= 0 && IsC1(static_cast<char16_t>(high * 16 + low))) {
          text.push_back(static_cast<char16_t>(high * 16 + low));
          i += 2;
          continue;
        }
      }
      text.push_back(c);
    } else if (c >= kPictureBase && c <= kPictureBase + 0x1F) {
      text.push_back(static_cast<char16_t>(c - kPictureBase));
    } else if (c == kDeletePicture) {
      text.push_back(0x7F);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

std::u16string VisibleBytes(const std::u16string& text) {
  const std::u16string visible = VisibleText(text);
  // A byte is a low surrogate of U+DC80 to U+DCFF without the high surrogate of a pair before it.
  auto isByte = [&visible](std::size_t i) {
    const char16_t c = visible[i];
    return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && visible[i - 1] >= 0xD800 && visible[i - 1] < 0xDC00);
  };
  bool holdsBytes = false;
  for (std::size_t i = 0; i < visible.size() && !holdsBytes; ++i) holdsBytes = isByte(i);
  if (!holdsBytes) return visible;
  std::u16string shown;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (isByte(i)) {
      const unsigned byte = visible[i] - 0xDC00u;
      shown += u"\\x";
      shown += kHexDigits[byte >> 4];
      shown += kHexDigits[byte & 0xF];
    } else if (visible[i] == u'\\') {
      shown += u"\\\\";
    } else {
      shown += visible[i];
    }
  }
  return shown;
}

}  // namespace names
