// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the name conversions: any text, taken as a Windows and as a POSIX path, through every one.
#include "fuzz/FuzzCheck.h"
#include "names/CaseMap.h"
#include "names/Hankaku.h"
#include "names/ShortNames.h"
#include "names/Zenkaku.h"
#include "names/basAll.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using names::PathStyle;

struct Input {
  bool dblExp = false;
  bool hira = false;
  std::u16string text;
};

// The conversions are tables, which coverage does not tell apart: in the alphabet modes every byte is one of the
// characters the tables hold, so that every pair of them (a kana and its mark) turns up within moments.
char16_t KanaAlphabet(std::uint8_t b) {
  static constexpr char16_t kSpecials[] = {u'.',      u'/',  u'\\',     u' ',      u'\u3000', u'\u2019',
                                           u'\uFFE3', u'\'', u'~',      u'\uFF0E', u'\u309B', u'\u309C',
                                           u'a',      u'A',  u'\uFF41', u'\uFF21', u':',      u'\u30FB'};
  if (b < 63) return static_cast<char16_t>(0xFF61 + b);           // the half-width katakana block
  if (b < 155) return static_cast<char16_t>(0x30A1 + (b - 63));   // katakana ァ to ー
  if (b < 238) return static_cast<char16_t>(0x3041 + (b - 155));  // hiragana ぁ to ん
  return kSpecials[b - 238];
}

char16_t WidthAlphabet(std::uint8_t b) {
  static constexpr char16_t kSpecials[] = {
      u'\u3000', u'\u3001', u'\u3002', u'\u300C', u'\u300D', u'\u2019', u'\uFFE3',        u'\uFF5E',
      u'\uFF07', u'\u0391', u'\u03A9', u'\u03B1', u'\u03C9', u'\u0410', u'\u042F',        u'\u0430',
      u'\u044F', u'\u0131', u'\u0130', u'\u00DF', u'\u212A', u'\u01C5', u'\u017F',        u'\uFF61',
      u'\uFF65', u'\uFF3C', u'\uFF0F', u'\uFF1A', u'\u0000', u'\u007F', char16_t{0xD800}, char16_t{0xDC00},
      u'\t',     u'\n',     u'\uFEFF', u'\uFFFF', u'\u00E9'};
  if (b < 95) return static_cast<char16_t>(0x20 + b);            // printable ASCII
  if (b < 189) return static_cast<char16_t>(0xFF01 + (b - 95));  // the full-width forms of ASCII
  if (b < 189 + 37) return kSpecials[b - 189];
  return static_cast<char16_t>(0x20 + (b - 189 - 37));
}

// First byte: switches (double extensions, hiragana, UTF-16LE instead of UTF-8, one of the two alphabets with
// a folder in front); the rest is the text.
Input Decode(const std::uint8_t* data, std::size_t size) {
  Input input;
  if (size == 0) return input;
  const std::uint8_t flags = data[0];
  input.dblExp = flags & 1;
  input.hira = flags & 2;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  if (flags & 0x18) {
    input.text = (flags & 0x20) ? u"/a/" : u"C:\\A\\";
    for (std::size_t i = 0; i < length; ++i) {
      const auto b = static_cast<std::uint8_t>(bytes[i]);
      input.text += (flags & 0x08) ? KanaAlphabet(b) : WidthAlphabet(b);
    }
  } else if (flags & 4) {
    for (std::size_t i = 0; i + 1 < length; i += 2)
      input.text +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  } else {
    input.text = platform::DecodeUtf8(std::string_view(bytes, length));
  }
  return input;
}

const char* StyleName(PathStyle style) { return style == PathStyle::Windows ? "Windows" : "POSIX"; }

std::string Detail(PathStyle style, const std::u16string& in, const std::u16string& out) {
  return std::string(StyleName(style)) + " style\n  input:  " + fuzz::Visible(in) + "\n  result: " + fuzz::Visible(out);
}

bool IsSeparator(char16_t c, PathStyle style) { return c == names::Separator(style); }

// The folder of a path with any run of separators at its end taken off, the root itself kept: "a//b" and
// "a/b" lie in the same folder, though their folder parts differ in the doubled separator.
std::u16string SameFolder(const std::u16string& path, PathStyle style) {
  std::u16string folder = names::DirNamePart(path, style);
  if (style == PathStyle::Windows) {
    while (!folder.empty() && IsSeparator(folder.back(), style) && !(folder.size() == 3 && folder[1] == u':'))
      folder.pop_back();
  } else {
    while (folder.size() > 1 && IsSeparator(folder.back(), style)) folder.pop_back();
  }
  return folder;
}

// A path as the target list holds it: a root, then non-empty components, no separator at the end. Only such
// paths reach the conversions, and for them the folder part must come back character for character.
bool IsCanonical(const std::u16string& path, PathStyle style) {
  std::size_t start;
  if (style == PathStyle::Windows) {
    if (path.size() < 3 || path[1] != u':' || path[2] != u'\\') return false;
    start = 3;
  } else {
    if (path.empty() || path[0] != u'/') return false;
    start = 1;
  }
  if (path.size() == start) return true;  // the root itself
  if (IsSeparator(path.back(), style)) return false;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (path[i] == u'\0') return false;
    if (IsSeparator(path[i], style) && IsSeparator(path[i - 1], style)) return false;
  }
  return !IsSeparator(path[start], style);
}

bool IsAsciiOrHalfWidthKatakana(const std::u16string& text) {
  for (char16_t c : text) {
    if (c > 0x7F && (c < 0xFF61 || c > 0xFF9F)) return false;
  }
  return true;
}

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool KeptByUpper(char16_t c) {
  return (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0430 && c <= 0x044F);
}

bool KeptByLower(char16_t c) {
  return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0x0391 && c <= 0x03A9) || (c >= 0x0410 && c <= 0x042F);
}

void CheckCaseChars(const std::u16string& text) {
  const std::u16string upper = names::UpperChars(text);
  const std::u16string lower = names::LowerChars(text);
  FUZZ_CHECK(upper.size() == text.size(), Detail(PathStyle::Posix, text, upper));
  FUZZ_CHECK(lower.size() == text.size(), Detail(PathStyle::Posix, text, lower));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (KeptByUpper(c)) FUZZ_CHECK(upper[i] == c, Detail(PathStyle::Posix, text, upper));
    if (KeptByLower(c)) FUZZ_CHECK(lower[i] == c, Detail(PathStyle::Posix, text, lower));
    // ASCII maps within ASCII and only between the two letter ranges.
    if (c < 0x80) {
      const char16_t up = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
      const char16_t down = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
      FUZZ_CHECK(upper[i] == up, Detail(PathStyle::Posix, text, upper));
      FUZZ_CHECK(lower[i] == down, Detail(PathStyle::Posix, text, lower));
    }
    // No letter may become a separator, a colon or a dot: that would change what the path means.
    for (char16_t special : {u'/', u'\\', u':', u'.'}) {
      if (c != special) {
        FUZZ_CHECK(upper[i] != special, Detail(PathStyle::Posix, text, upper));
        FUZZ_CHECK(lower[i] != special, Detail(PathStyle::Posix, text, lower));
      }
    }
  }
  FUZZ_CHECK(names::UpperChars(upper) == upper, Detail(PathStyle::Posix, upper, names::UpperChars(upper)));
  FUZZ_CHECK(names::LowerChars(lower) == lower, Detail(PathStyle::Posix, lower, names::LowerChars(lower)));
}

void CheckWidthStrings(const std::u16string& text, bool hira) {
  const std::u16string full = names::ZenkakuString(text);
  const std::u16string half = names::HankakuString(text, hira);
  // A text already converted comes back unchanged.
  FUZZ_CHECK(names::ZenkakuString(full) == full, Detail(PathStyle::Posix, full, names::ZenkakuString(full)));
  FUZZ_CHECK(names::HankakuString(half, hira) == half,
             Detail(PathStyle::Posix, half, names::HankakuString(half, hira)));
  FUZZ_CHECK(full.size() <= text.size(), Detail(PathStyle::Posix, text, full));
  FUZZ_CHECK(half.size() <= 2 * text.size(), Detail(PathStyle::Posix, text, half));
  // Half-width after full-width gives back a text made of ASCII and half-width katakana: the one it started from.
  if (IsAsciiOrHalfWidthKatakana(text)) {
    const std::u16string back = names::HankakuString(full, hira);
    FUZZ_CHECK(back == text, Detail(PathStyle::Posix, text, back));
  }
  // Neither may create a separator the text did not hold (a full-width solidus or reverse solidus stays).
  for (char16_t sep : {u'/', u'\\'}) {
    if (text.find(sep) == std::u16string::npos) {
      FUZZ_CHECK(full.find(sep) == std::u16string::npos, Detail(PathStyle::Posix, text, full));
      FUZZ_CHECK(half.find(sep) == std::u16string::npos, Detail(PathStyle::Posix, text, half));
    }
  }
}

// A lookup that finds every entry under its own spelling, as a file system holding exactly these names would.
std::optional<std::u16string> EveryEntry(const std::u16string& path, PathStyle style) {
  const std::size_t p = path.rfind(names::Separator(style));
  return p == std::u16string::npos ? path : path.substr(p + 1);
}

void CheckLongPath(const std::u16string& path, PathStyle style) {
  const names::EntryLookup lookup = [style](const std::u16string& part) { return EveryEntry(part, style); };
  const std::u16string longPath = names::LongPathGet(path, lookup, style);
  if (longPath.empty()) return;
  FUZZ_CHECK(IsCanonical(longPath, style), Detail(style, path, longPath));
  FUZZ_CHECK(names::LongPathGet(longPath, lookup, style) == longPath, Detail(style, path, longPath));
  if (IsCanonical(path, style)) {
    const std::u16string expected =
        style == PathStyle::Windows ? names::UpperChars(path.substr(0, 2)) + path.substr(2) : path;
    FUZZ_CHECK(longPath == expected, Detail(style, path, longPath));
  }
}

void CheckPath(const Input& input, PathStyle style) {
  const std::u16string& path = input.text;
  const bool hasSeparator = path.find(names::Separator(style)) != std::u16string::npos;
  const bool canonical = IsCanonical(path, style);
  const std::u16string folder = names::DirNamePart(path, style);
  const std::u16string sameFolder = SameFolder(path, style);
  const std::u16string name = names::FileNamePart(path, style);

  // The display form drops whole pieces and adds "...\" at most.
  const std::u16string display = names::ShortDispPath(path, style);
  FUZZ_CHECK(display.size() <= path.size() + 4, Detail(style, path, display));

  // Base and extension put together give the name again (without a separator there is no name to split).
  const std::u16string base = names::BaseBeforeExt(path, input.dblExp, input.dblExp, style);
  const std::u16string ext = names::ExtNamePart(path, input.dblExp, input.dblExp, style);
  if (hasSeparator) FUZZ_CHECK(base + ext == name, Detail(style, path, base + u"|" + ext));

  auto keepsFolder = [&](const std::u16string& result) {
    if (!hasSeparator) return;
    FUZZ_CHECK(SameFolder(result, style) == sameFolder, Detail(style, path, result));
    if (canonical) FUZZ_CHECK(names::DirNamePart(result, style) == folder, Detail(style, path, result));
    // The file name stays one component: a name never vanishes and never turns into a folder.
    FUZZ_CHECK(names::FileNamePart(result, style).empty() == name.empty(), Detail(style, path, result));
  };

  const std::u16string upper = names::UpperNameGet(path, style);
  const std::u16string lower = names::LowerNameGet(path, style);
  keepsFolder(upper);
  keepsFolder(lower);

  const std::u16string short83 = names::Name83Get(path, style);
  if (!short83.empty()) {
    keepsFolder(short83);
    FUZZ_CHECK(names::Is83Name(short83, style), Detail(style, path, short83));
    FUZZ_CHECK(names::FileNamePart(short83, style).size() <= 12, Detail(style, path, short83));
    // Cutting to 8+3 twice changes nothing more.
    if (canonical)
      FUZZ_CHECK(names::Name83Get(short83, style) == short83, Detail(style, path, names::Name83Get(short83, style)));
  }

  const std::u16string full = names::ZenkakuName(path, input.dblExp, style);
  const std::u16string half = names::HankakuName(path, input.dblExp, input.hira, style);
  if (!hasSeparator) {
    FUZZ_CHECK(full == path, Detail(style, path, full));
    FUZZ_CHECK(half == path, Detail(style, path, half));
    return;
  }
  keepsFolder(full);
  keepsFolder(half);
  // The extension is kept as it was.
  FUZZ_CHECK(EndsWith(full, ext), Detail(style, path, full));
  FUZZ_CHECK(EndsWith(half, ext), Detail(style, path, half));

  if (canonical && IsAsciiOrHalfWidthKatakana(base)) {
    const std::u16string back = names::HankakuName(full, input.dblExp, input.hira, style);
    FUZZ_CHECK(back == path, Detail(style, path, full + u" -> " + back));
  }

  CheckLongPath(path, style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = Decode(data, size);
  CheckCaseChars(input.text);
  CheckWidthStrings(input.text, input.hira);
  for (char16_t c : input.text) {
    FUZZ_CHECK(
        names::Is83Char(c) == (c > 0x20 && c != u'"' && c != u'*' && c != u'+' && c != u',' && c != u'.' && c != u'/' &&
                               c != u':' && c != u';' && c != u'<' && c != u'=' && c != u'>' && c != u'?' &&
                               c != u'[' && c != u'\\' && c != u']' && (c <= 0x7E || (c >= 0xFF61 && c <= 0xFF9F))),
        fuzz::Visible(std::u16string(1, c)));
  }
  CheckPath(input, PathStyle::Windows);
  CheckPath(input, PathStyle::Posix);
  return 0;
}
