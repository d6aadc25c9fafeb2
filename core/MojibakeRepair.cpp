// SPDX-License-Identifier: GPL-3.0-or-later
// 文字化け修復: the name's characters back to the CP932 bytes they were read from, and those bytes as UTF-8.
#include "core/MojibakeRepair.h"

#include "names/basAll.h"
#include "platform/Cp932.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace core {

namespace {

// TextFromUtf8 keeps a byte that is no part of valid UTF-8 as a lone surrogate, on every system.
bool HoldsLoneSurrogate(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      return true;
    }
  }
  return false;
}

// The characters that CP932 reads from more than one code (∪ from 81 BE and 87 9B, the NEC-selected and the IBM
// copies of the IBM extensions): where a name holds one, the bytes it was read from cannot be told.
bool HasTwoCodes(char16_t c) {
  static const std::vector<char16_t> twice = [] {
    std::vector<char16_t> decoded;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead >= 0xA0 && lead < 0xE0) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
        const std::optional<std::u16string> text = platform::TextFromWindowsCp932(code);
        if (text && text->size() == 1) decoded.push_back((*text)[0]);
      }
    }
    std::sort(decoded.begin(), decoded.end());
    std::vector<char16_t> duplicates;
    for (std::size_t i = 1; i < decoded.size(); ++i) {
      if (decoded[i] == decoded[i - 1] && (duplicates.empty() || duplicates.back() != decoded[i])) {
        duplicates.push_back(decoded[i]);
      }
    }
    return duplicates;
  }();
  return std::binary_search(twice.begin(), twice.end(), c);
}

}  // namespace

bool MendedReadingIsJapanese(const std::u16string& mended) {
  // Exact: a character that CP932 only writes as a look-alike (¥ as \) has no code of its own.
  const std::optional<std::string> bytes = platform::Cp932FromText(mended);
  if (!bytes) return false;
  const std::optional<std::u16string> back = platform::TextFromWindowsCp932(*bytes);
  return back && *back == mended;
}

MojibakeResult MojibakeRepairName(const std::u16string& path, bool force) {
  const std::u16string name = names::FileNamePart(path, names::NativeStyle);
  const std::optional<std::string> bytes = platform::Cp932FromText(name);
  if (!bytes) return {MojibakeOutcome::NothingToMend, path};
  const std::u16string mended = platform::TextFromUtf8(*bytes);
  // Bytes that are no UTF-8: the name was never UTF-8 read as CP932.
  if (HoldsLoneSurrogate(mended) || mended == name) return {MojibakeOutcome::NothingToMend, path};
  const std::u16string newPath = names::FolderWithSeparator(path, names::NativeStyle) + mended;
  // Encoded back and compared: where the bytes read as CP932 give another name (a character of a table with other
  // duplicates), the mended name would be a guess.
  const std::optional<std::u16string> reread = platform::TextFromWindowsCp932(*bytes);
  if (!reread || *reread != name || std::any_of(name.begin(), name.end(), HasTwoCodes)) {
    return {MojibakeOutcome::NoRoundTrip, newPath};
  }
  if (!force && !MendedReadingIsJapanese(mended)) return {MojibakeOutcome::ReadsAsJapanese, newPath};
  return {MojibakeOutcome::Mended, newPath};
}

}  // namespace core
