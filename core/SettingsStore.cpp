// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store as the program uses it: two application names, one section, typed values.
#include "core/SettingsStore.h"

#include "platform/SettingsBackend.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace core {

namespace {

// Settings values are ASCII when they are numbers; anything else does not convert.
std::optional<std::string> AsciiTrimmed(const std::u16string& text) {
  // Only the space U+0020 is trimmed; a tab stays and makes the later conversion fail. Text made
  // of spaces alone gives an empty string rather than nothing, and the callers' number parser then
  // refuses it.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  std::string ascii;
  ascii.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    // The range test has to come before the narrowing cast: a full-width digit would otherwise be
    // cut down to some unrelated byte and might pass for a valid character.
    if (text[i] > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(text[i]));
  }
  return ascii;
}

// Only text is folded, so word must be given in lower case. Folding by hand keeps the result
// independent of the process's locale.
bool EqualsIgnoringAsciiCase(const std::string& text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// A decimal number: optional sign, digits with an optional fraction, optional exponent. No "inf", no "nan".
std::optional<double> DecimalFromAscii(const std::string& text) {
  std::size_t start = 0;
  bool negative = false;
  // std::from_chars takes no leading plus, so the sign is consumed here and applied at the end:
  // "+5" is parsed as "5", and "-5" as "5" and then negated.
  if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
    negative = text[start] == '-';
    ++start;
  }
  if (start >= text.size()) return std::nullopt;
  const char c = text[start];
  // With the sign gone, the next character must start a number. This stops a second sign, as in
  // "--5", which from_chars would accept as -5, and also the words for infinity and not-a-number.
  if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  double value = 0;
  const char* begin = text.data() + start;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // All the text has to be used up: "12abc" stops at the "a", so ptr differs from end and nothing
  // is returned. A number too large for a double, such as "1e999", comes back as an error.
  if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// The stored text converted, the default when absent, nothing when it does not convert or the read fails.
template <typename T>
std::optional<T> ReadConverted(platform::SettingsBackend& backend, const std::u16string& application,
                               const std::u16string& key, T def, std::optional<T> (*convert)(const std::u16string&)) {
  // An absent value returns def without passing through convert, so nothing can only mean that a
  // stored text was there and was refused.
  const auto value = backend.Read(application, kSection, key);
  if (!value) return def;
  return convert(*value);
}

}  // namespace

std::u16string BoolText(bool value) { return value ? u"True" : u"False"; }

std::u16string RealText(double value) {
  if (!std::isfinite(value)) return u"0";
  if (value == 0) value = 0;  // no "-0"
  // Fixed form has no exponent, so the largest double needs 309 digits and the smallest ones well
  // over 300 characters of leading zeros. 400 holds either, sign included.
  char buffer[400];
  // The shortest fixed form that reads back as the same number: 1000 stays "1000", 1234.5 keeps its fraction.
  const auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return u"0";
  // to_chars writes no terminating zero, so ptr alone marks the end of the text. The characters
  // are ASCII and widen one to one.
  return std::u16string(buffer, ptr);
}

// The words are tried before the number. No rounding takes place, so "-1" and "0.5" are both true,
// "0.0" is false, and an empty text gives nothing.
std::optional<bool> BoolFromText(const std::u16string& text) {
  const auto ascii = AsciiTrimmed(text);
  if (!ascii) return std::nullopt;
  if (EqualsIgnoringAsciiCase(*ascii, "true")) return true;
  if (EqualsIgnoringAsciiCase(*ascii, "false")) return false;
  const auto number = DecimalFromAscii(*ascii);
  if (!number) return std::nullopt;
  return *number != 0;
}

std::optional<std::int16_t> Int16FromText(const std::u16string& text) {
  const auto ascii = AsciiTrimmed(text);
  if (!ascii) return std::nullopt;
  const auto number = DecimalFromAscii(*ascii);
  if (!number) return std::nullopt;
  // Halves go to the even neighbour, as the conversion to a whole number always did.
  const double rounded = std::nearbyint(*number);
  // The range is tested after rounding and before the cast, which would be undefined for a value
  // outside it. "32767.4" rounds to 32767 and is accepted; "32767.5" rounds to 32768 and gives
  // nothing.
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(rounded);
}

std::optional<double> RealFromText(const std::u16string& text) {
  const auto ascii = AsciiTrimmed(text);
  if (!ascii) return std::nullopt;
  return DecimalFromAscii(*ascii);
}

SettingsStore::SettingsStore(platform::SettingsBackend& backend) : m_backend(backend) {}

std::u16string SettingsStore::ReadText(const std::u16string& application, const std::u16string& key,
                                       const std::u16string& def) {
  // A stored empty text counts as present and is returned as it is; def is used only when Read
  // gives no value. The local is not const so that the text can be moved out.
  auto value = m_backend.Read(application, kSection, key);
  return value ? std::move(*value) : def;
}

std::optional<bool> SettingsStore::ReadBool(const std::u16string& application, const std::u16string& key, bool def) {
  return ReadConverted(m_backend, application, key, def, BoolFromText);
}

std::optional<std::int16_t> SettingsStore::ReadInt16(const std::u16string& application, const std::u16string& key,
                                                     std::int16_t def) {
  return ReadConverted(m_backend, application, key, def, Int16FromText);
}

std::optional<double> SettingsStore::ReadReal(const std::u16string& application, const std::u16string& key,
                                              double def) {
  return ReadConverted(m_backend, application, key, def, RealFromText);
}

bool SettingsStore::WriteText(const std::u16string& key, const std::u16string& value) {
  // The other typed writes end here too, so a value read under kAppOld is stored under kAppCurrent
  // the next time it is saved.
  return m_backend.Write(kAppCurrent, kSection, key, value);
}

bool SettingsStore::WriteBool(const std::u16string& key, bool value) { return WriteText(key, BoolText(value)); }

bool SettingsStore::WriteInt16(const std::u16string& key, std::int16_t value) {
  const std::string digits = std::to_string(value);
  return WriteText(key, std::u16string(digits.begin(), digits.end()));
}

bool SettingsStore::WriteReal(const std::u16string& key, double value) { return WriteText(key, RealText(value)); }

bool SettingsStore::DeleteSection(const std::u16string& application) {
  return m_backend.DeleteSection(application, kSection);
}

bool SettingsStore::DeleteApplication(const std::u16string& application) {
  return m_backend.DeleteApplication(application);
}

std::u16string SettingsStore::ProbeApplication(const std::u16string& probeKey) {
  // -9999 serves as the mark for "absent". A probe key holding "120" selects kAppOld; a missing
  // key, a text that is no number, or a stored -9999 itself selects kAppCurrent.
  const auto value = ReadReal(kAppOld, probeKey, -9999);
  return value && *value != -9999 ? kAppOld : kAppCurrent;
}

bool SettingsStore::Flush() { return m_backend.Flush(); }

}  // namespace core
