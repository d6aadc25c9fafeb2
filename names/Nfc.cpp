// SPDX-License-Identifier: GPL-3.0-or-later
// NFC of combining sequences, from tables generated from the Unicode character data.
#include "Nfc.h"

#include "basAll.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace names {

namespace {

struct CombiningClassRange {
  char32_t first;
  char32_t last;
  unsigned char ccc;
};

struct Decomposition {
  char32_t c;
  char32_t first;
  char32_t second;  // 0: the decomposition is one code point
};

struct Composition {
  char32_t first;
  char32_t second;
  char32_t composed;
};

#include "NfcTable.inc"

// Hangul syllables are composed and decomposed by arithmetic (The Unicode Standard, 3.12).
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28, kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

bool IsHangulSyllable(char32_t c) { return c >= kSBase && c < kSBase + kSCount; }

unsigned CombiningClass(char32_t c) {
  if (c < 0x300) return 0;
  const auto* end = std::end(kCombiningClasses);
  const auto* found = std::lower_bound(std::begin(kCombiningClasses), end, c,
                                       [](const CombiningClassRange& range, char32_t key) { return range.last < key; });
  return found != end && found->first <= c ? found->ccc : 0;
}

// A character of class 0 that still composes with the one before it (Hangul vowels and trailing consonants, some
// Indic vowel signs): it belongs to the sequence of the letter before it.
bool ComposesWithLetterBefore(char32_t c) {
  if (c >= kVBase && c < kVBase + kVCount) return true;
  if (c > kTBase && c < kTBase + kTCount) return true;
  static const std::vector<char32_t> seconds = [] {
    std::vector<char32_t> list;
    for (const Composition& row : kCompositions) {
      if (CombiningClass(row.second) == 0) list.push_back(row.second);
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
  }();
  return std::binary_search(seconds.begin(), seconds.end(), c);
}

bool InSequence(char32_t c) { return CombiningClass(c) != 0 || ComposesWithLetterBefore(c); }

void Decompose(char32_t c, std::vector<char32_t>& out) {
  if (IsHangulSyllable(c)) {
    const char32_t index = c - kSBase;
    out.push_back(kLBase + index / kNCount);
    out.push_back(kVBase + (index % kNCount) / kTCount);
    if (index % kTCount != 0) out.push_back(kTBase + index % kTCount);
    return;
  }
  const auto* end = std::end(kDecompositions);
  const auto* found = std::lower_bound(std::begin(kDecompositions), end, c,
                                       [](const Decomposition& row, char32_t key) { return row.c < key; });
  if (found == end || found->c != c) {
    out.push_back(c);
    return;
  }
  Decompose(found->first, out);
  if (found->second != 0) Decompose(found->second, out);
}

// One sequence (a letter and the marks after it) in canonical composed form, in place.
void ComposeSequence(std::vector<char32_t>& sequence) {
  std::vector<char32_t> s;
  for (const char32_t c : sequence) Decompose(c, s);
  // Marks in the canonical order: by class, stable, within each run of marks.
  for (std::size_t i = 0; i < s.size();) {
    if (CombiningClass(s[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && CombiningClass(s[j]) != 0) ++j;
    std::stable_sort(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(j),
                     [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
    i = j;
  }
  // A mark composes with the letter unless a mark of the same or a higher class stands between them.
  std::size_t starter = 0;
  unsigned lastClass = CombiningClass(s[0]) == 0 ? 0 : 256;
  std::size_t kept = 1;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const unsigned cls = CombiningClass(s[i]);
    const char32_t composed = ComposedPair(s[starter], s[i]);
    if (composed != 0 && (lastClass < cls || lastClass == 0)) {
      s[starter] = composed;
      continue;
    }
    if (cls == 0) starter = kept;
    lastClass = cls;
    s[kept++] = s[i];
  }
  s.resize(kept);
  sequence = std::move(s);
}

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

}  // namespace

char32_t ComposedPair(char32_t first, char32_t second) noexcept {
  if (first >= kLBase && first < kLBase + kLCount && second >= kVBase && second < kVBase + kVCount) {
    return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
  }
  if (IsHangulSyllable(first) && (first - kSBase) % kTCount == 0 && second > kTBase && second < kTBase + kTCount) {
    return first + (second - kTBase);
  }
  const auto* end = std::end(kCompositions);
  const auto* found =
      std::lower_bound(std::begin(kCompositions), end, std::pair{first, second},
                       [](const Composition& row, std::pair<char32_t, char32_t> key) {
                         return row.first < key.first || (row.first == key.first && row.second < key.second);
                       });
  if (found == end || found->first != first || found->second != second) return 0;
  return found->composed;
}

std::u16string ComposeSequences(std::u16string text) {
  // Code points; a lone surrogate stays one unit of its own, a letter of no sequence.
  std::vector<char32_t> points;
  points.reserve(text.size());
  bool anyMark = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    anyMark = anyMark || (c >= 0x300 && InSequence(c));
    points.push_back(c);
  }
  // Most names hold no combining mark: they pass through as they are.
  if (!anyMark) return text;

  std::u16string result;
  result.reserve(text.size());
  std::vector<char32_t> sequence;
  for (std::size_t i = 0; i < points.size();) {
    std::size_t end = i + 1;
    while (end < points.size() && InSequence(points[end])) ++end;
    if (end - i == 1) {
      // A letter alone keeps its code point, even one that NFC would change (U+F900 and the like).
      AppendUtf16(points[i], result);
    } else {
      sequence.assign(points.begin() + static_cast<std::ptrdiff_t>(i),
                      points.begin() + static_cast<std::ptrdiff_t>(end));
      ComposeSequence(sequence);
      for (const char32_t c : sequence) AppendUtf16(c, result);
    }
    i = end;
  }
  return result;
}

std::u16string NfcName(const std::u16string& path, PathStyle style) {
  // Without a separator there is no folder to keep, and joining would invent a root.
  if (path.find(Separator(style)) == std::u16string::npos) return path;
  return FolderWithSeparator(path, style) + ComposeSequences(FileNamePart(path, style));
}

}  // namespace names
