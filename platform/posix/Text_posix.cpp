// SPDX-License-Identifier: GPL-3.0-or-later
// The text conversions on POSIX systems, where names are bytes, normally UTF-8.
#include "platform/Text.h"

#include "platform/ListReader.h"
#include "platform/Utf8.h"
#include "platform/posix/CodePage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character set named in the locale's name ("ja_JP.eucJP@x" gives "eucJP"), for a locale not installed.
std::string CharsetFromLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string name = value;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return "UTF-8";
    return name.substr(dot + 1,
                       name.find('@', dot) == std::string::npos ? std::string::npos : name.find('@', dot) - dot - 1);
  }
  return "UTF-8";
}

// The character set of the user's locale as the environment names it, read without touching the process's own
// locale (a library must not call setlocale behind the program's back).
std::string LocaleCharset() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return CharsetFromLocaleName();
  std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return charset;
}

bool IsUtf8Charset(const std::string& charset) {
  return strcasecmp(charset.c_str(), "UTF-8") == 0 || strcasecmp(charset.c_str(), "UTF8") == 0;
}

// The C and POSIX locales name plain ASCII. Taking them for UTF-8 keeps every Japanese name readable in the log
// instead of turning it into question marks; a terminal or editor today reads such a file as UTF-8 anyway.
bool IsPlainAscii(const std::string& charset) {
  return charset == "ANSI_X3.4-1968" || strcasecmp(charset.c_str(), "ASCII") == 0 ||
         strcasecmp(charset.c_str(), "US-ASCII") == 0 || charset.empty();
}

// UTF-8 with the bytes of escaped names restored; other lone surrogates, which no character stands for, as '?'.
std::string Utf8WithQuestionMarks(const std::u16string& text) {
  std::u16string cleaned = text;
  for (std::size_t i = 0; i < cleaned.size(); ++i) {
    const char16_t unit = cleaned[i];
    if (IsHighSurrogate(unit) && i + 1 < cleaned.size() && IsLowSurrogate(cleaned[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(unit) || (IsLowSurrogate(unit) && (unit < kEscapeFirst || unit > kEscapeLast))) {
      cleaned[i] = u'?';
    }
  }
  return EncodeUtf8(cleaned);
}

// Feeds bytes through the converter into out; false when the input is not representable (EILSEQ).
bool Convert(iconv_t converter, const std::string& input, std::string& out) {
  char buffer[64];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char* next = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &next, &outLeft);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
  }
  return true;
}

// Writes the sequence that returns a stateful encoding (ISO-2022-JP) to its initial state.
void ResetState(iconv_t converter, std::string& out) {
  char buffer[64];
  char* next = buffer;
  size_t outLeft = sizeof buffer;
  iconv(converter, nullptr, nullptr, &next, &outLeft);
  out.append(buffer, static_cast<std::size_t>(next - buffer));
}

}  // namespace

// Names go through the lossless codec: a byte that is not part of valid UTF-8 (a lone continuation byte, an
// overlong form, an encoded surrogate, a Shift_JIS lead byte) travels as U+DC80 + (byte - 0x80) and comes back
// as that byte. A lone surrogate outside that range cannot come from a name and has no byte to return to; it is
// written as U+FFFD, so the name stays valid UTF-8 and cannot be confused with one the escapes restore.
std::u16string TextFromNative(const std::string& bytes) { return DecodeUtf8(bytes); }

std::string NativeFromText(const std::u16string& text) { return EncodeUtf8(text); }

bool HoldsStrayBytes(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;  // the low half of a character beyond the BMP may lie in the escape range too
    } else if (unit >= kEscapeFirst && unit <= kEscapeLast) {
      return true;
    }
  }
  return false;
}

std::u16string TextFromUtf8(const std::string& bytes) { return DecodeUtf8(bytes); }

std::string Utf8FromText(const std::u16string& text) { return EncodeUtf8(text); }

std::string CodePageFromText(const std::u16string& text) { return posix::TextInCharset(text, LocaleCharset()); }

namespace posix {

std::string TextInCharset(const std::u16string& text, const std::string& charset) {
  if (IsUtf8Charset(charset) || IsPlainAscii(charset)) return Utf8WithQuestionMarks(text);
  iconv_t converter = iconv_open(charset.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return Utf8WithQuestionMarks(text);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    std::u16string character(1, unit);
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      character += text[++i];
    } else if (unit >= kEscapeFirst && unit <= kEscapeLast) {
      // The byte of a name that was not UTF-8: most likely it already is in this character set.
      ResetState(converter, out);
      out += static_cast<char>(unit - 0xDC00);
      continue;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      character = u"?";
    }
    // After a refusal the converter's state is unchanged, so the '?' goes through it too (right shift state).
    if (!Convert(converter, EncodeUtf8(character), out)) Convert(converter, "?", out);
  }
  ResetState(converter, out);
  iconv_close(converter);
  return out;
}

}  // namespace posix

// A list names files as their names hold them: the bytes, losslessly, whatever their encoding.
std::u16string TextFromListEntry(const std::string& bytes) { return TextFromNative(bytes); }

}  // namespace platform
