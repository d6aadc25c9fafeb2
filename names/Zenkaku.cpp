// SPDX-License-Identifier: GPL-3.0-or-later
// Full-width conversion: ASCII digits, letters and symbols and half-width katakana to their full-width forms.
#include "Zenkaku.h"

#include "Nfc.h"
#include "basAll.h"

#include <utility>

namespace names {

namespace {

// One half-width katakana (U+FF66 to U+FF9F): its full-width form alone, and merged with a following
// voiced mark (ﾞ) or semi-voiced mark (ﾟ); 0 where the pair does not merge.
struct KanaRow {
  char16_t half;
  char16_t alone;
  char16_t voiced;
  char16_t semiVoiced;
};

constexpr char16_t kFirstKana = u'\uFF66';
constexpr char16_t kLastKana = u'\uFF9F';
constexpr char16_t kVoicedMark = u'\uFF9E';
constexpr char16_t kSemiVoicedMark = u'\uFF9F';
// The combining marks merge with a half-width katakana as the half-width marks do (ｶ + U+3099 is ガ).
constexpr char16_t kCombiningVoicedMark = u'\u3099';
constexpr char16_t kCombiningSemiVoicedMark = u'\u309A';

constexpr KanaRow kKanaRows[] = {
    {u'ｦ', u'ヲ', 0, 0},         {u'ｧ', u'ァ', 0, 0},         {u'ｨ', u'ィ', 0, 0},         {u'ｩ', u'ゥ', 0, 0},
    {u'ｪ', u'ェ', 0, 0},         {u'ｫ', u'ォ', 0, 0},         {u'ｬ', u'ャ', 0, 0},         {u'ｭ', u'ュ', 0, 0},
    {u'ｮ', u'ョ', 0, 0},         {u'ｯ', u'ッ', 0, 0},         {u'ｰ', u'ー', 0, 0},         {u'ｱ', u'ア', 0, 0},
    {u'ｲ', u'イ', 0, 0},         {u'ｳ', u'ウ', u'ヴ', 0},     {u'ｴ', u'エ', 0, 0},         {u'ｵ', u'オ', 0, 0},
    {u'ｶ', u'カ', u'ガ', 0},     {u'ｷ', u'キ', u'ギ', 0},     {u'ｸ', u'ク', u'グ', 0},     {u'ｹ', u'ケ', u'ゲ', 0},
    {u'ｺ', u'コ', u'ゴ', 0},     {u'ｻ', u'サ', u'ザ', 0},     {u'ｼ', u'シ', u'ジ', 0},     {u'ｽ', u'ス', u'ズ', 0},
    {u'ｾ', u'セ', u'ゼ', 0},     {u'ｿ', u'ソ', u'ゾ', 0},     {u'ﾀ', u'タ', u'ダ', 0},     {u'ﾁ', u'チ', u'ヂ', 0},
    {u'ﾂ', u'ツ', u'ヅ', 0},     {u'ﾃ', u'テ', u'デ', 0},     {u'ﾄ', u'ト', u'ド', 0},     {u'ﾅ', u'ナ', 0, 0},
    {u'ﾆ', u'ニ', 0, 0},         {u'ﾇ', u'ヌ', 0, 0},         {u'ﾈ', u'ネ', 0, 0},         {u'ﾉ', u'ノ', 0, 0},
    {u'ﾊ', u'ハ', u'バ', u'パ'}, {u'ﾋ', u'ヒ', u'ビ', u'ピ'}, {u'ﾌ', u'フ', u'ブ', u'プ'}, {u'ﾍ', u'ヘ', u'ベ', u'ペ'},
    {u'ﾎ', u'ホ', u'ボ', u'ポ'}, {u'ﾏ', u'マ', 0, 0},         {u'ﾐ', u'ミ', 0, 0},         {u'ﾑ', u'ム', 0, 0},
    {u'ﾒ', u'メ', 0, 0},         {u'ﾓ', u'モ', 0, 0},         {u'ﾔ', u'ヤ', 0, 0},         {u'ﾕ', u'ユ', 0, 0},
    {u'ﾖ', u'ヨ', 0, 0},         {u'ﾗ', u'ラ', 0, 0},         {u'ﾘ', u'リ', 0, 0},         {u'ﾙ', u'ル', 0, 0},
    {u'ﾚ', u'レ', 0, 0},         {u'ﾛ', u'ロ', 0, 0},         {u'ﾜ', u'ワ', 0, 0},         {u'ﾝ', u'ン', 0, 0},
    {u'ﾞ', u'゛', 0, 0},         {u'ﾟ', u'゜', 0, 0},
};

// The rows must cover the block without a gap, so that a row is found by its offset.
constexpr bool KanaRowsContiguous() {
  char16_t expected = kFirstKana;
  for (const KanaRow& row : kKanaRows) {
    if (row.half != expected) return false;
    ++expected;
  }
  return expected == kLastKana + 1;
}
static_assert(KanaRowsContiguous());

// The full-width form of an ASCII or half-width punctuation character; 0 when the character is not in the table.
constexpr char16_t SymbolZenkaku(char16_t c) {
  switch (c) {
    case u'.': return u'．';
    case u'!': return u'！';
    case u'#': return u'＃';
    case u'$': return u'＄';
    case u'&': return u'＆';
    case u'\'': return u'\u2019';  // the right single quotation mark, not the full-width apostrophe
    case u'(': return u'（';
    case u')': return u'）';
    case u'+': return u'＋';
    case u',': return u'，';
    case u'-': return u'－';
    case u'=': return u'＝';
    case u'[': return u'［';
    case u']': return u'］';
    case u'^': return u'＾';
    case u'_': return u'＿';
    case u'`': return u'｀';
    case u'{': return u'｛';
    case u'}': return u'｝';
    case u'~': return u'\uFFE3';  // the full-width macron, not the full-width tilde
    case u' ': return u'\u3000';
    case u'｡': return u'。';
    case u'｢': return u'「';
    case u'｣': return u'」';
    case u'､': return u'、';
    default: return 0;
  }
}

// The converted character of c and whether next was merged into it, without building a string.
struct FullChar {
  char16_t c;
  bool nextConsumed;
};

constexpr FullChar Convert(char16_t c, char16_t next) {
  if (c >= u'0' && c <= u'9') return {static_cast<char16_t>(u'０' + (c - u'0')), false};
  if (c >= u'a' && c <= u'z') return {static_cast<char16_t>(u'ａ' + (c - u'a')), false};
  if (c >= u'A' && c <= u'Z') return {static_cast<char16_t>(u'Ａ' + (c - u'A')), false};
  if (const char16_t symbol = SymbolZenkaku(c)) return {symbol, false};
  if (c >= kFirstKana && c <= kLastKana) {
    const KanaRow& row = kKanaRows[c - kFirstKana];
    const bool voiced = next == kVoicedMark || next == kCombiningVoicedMark;
    const bool semiVoiced = next == kSemiVoicedMark || next == kCombiningSemiVoicedMark;
    if (voiced && row.voiced != 0) return {row.voiced, true};
    if (semiVoiced && row.semiVoiced != 0) return {row.semiVoiced, true};
    return {row.alone, false};
  }
  return {c, false};
}

}  // namespace

ZenkakuResult ZenkakuChar(char16_t c, char16_t next) {
  const FullChar full = Convert(c, next);
  return {std::u16string(1, full.c), full.nextConsumed};
}

std::u16string ZenkakuString(const std::u16string& text) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    const FullChar full = Convert(text[i], next);
    result += full.c;
    i += full.nextConsumed ? 2 : 1;
  }
  return result;
}

std::u16string ZenkakuName(const std::u16string& path, bool dblExp, PathStyle style) {
  // Without a separator there is no folder to keep, and joining would invent a root.
  if (path.find(Separator(style)) == std::u16string::npos) return path;
  const std::u16string folder = FolderWithSeparator(path, style);
  std::u16string base = BaseBeforeExt(path, dblExp, dblExp, style);
  const std::u16string ext = ExtNamePart(path, dblExp, dblExp, style);
  // Composed before, so that a decomposed name converts as its composed twin; and after, where a combining mark
  // follows a letter that only the conversion made (ﾜ + U+3099 gives ヷ).
  return folder + ComposeSequences(ZenkakuString(ComposeSequences(std::move(base)))) + ext;
}

}  // namespace names
