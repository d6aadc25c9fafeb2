// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width conversion: full-width digits, letters and symbols and katakana (optionally hiragana) to half-width.
#include "Hankaku.h"

#include "Nfc.h"
#include "basAll.h"

#include <array>
#include <utility>

namespace names {

namespace {

// A full-width katakana and the one or two half-width characters it becomes (mark second, 0 when none).
struct KanaRow {
  char16_t full;
  char16_t half;
  char16_t mark;
};

constexpr char16_t kFirstHiragana = u'ぁ';  // U+3041
constexpr char16_t kLastHiragana = u'ん';   // U+3093
constexpr char16_t kHiraganaToKatakana = u'ァ' - u'ぁ';
constexpr char16_t kFirstKatakana = u'ァ';  // U+30A1
constexpr char16_t kLastKatakana = u'ー';   // U+30FC

constexpr KanaRow kKanaRows[] = {
    {u'ヲ', u'ｦ', 0},    {u'ァ', u'ｧ', 0},    {u'ィ', u'ｨ', 0},    {u'ゥ', u'ｩ', 0},    {u'ェ', u'ｪ', 0},
    {u'ォ', u'ｫ', 0},    {u'ャ', u'ｬ', 0},    {u'ュ', u'ｭ', 0},    {u'ョ', u'ｮ', 0},    {u'ッ', u'ｯ', 0},
    {u'ー', u'ｰ', 0},    {u'ア', u'ｱ', 0},    {u'イ', u'ｲ', 0},    {u'ウ', u'ｳ', 0},    {u'エ', u'ｴ', 0},
    {u'オ', u'ｵ', 0},    {u'ヴ', u'ｳ', u'ﾞ'}, {u'カ', u'ｶ', 0},    {u'キ', u'ｷ', 0},    {u'ク', u'ｸ', 0},
    {u'ケ', u'ｹ', 0},    {u'コ', u'ｺ', 0},    {u'ガ', u'ｶ', u'ﾞ'}, {u'ギ', u'ｷ', u'ﾞ'}, {u'グ', u'ｸ', u'ﾞ'},
    {u'ゲ', u'ｹ', u'ﾞ'}, {u'ゴ', u'ｺ', u'ﾞ'}, {u'サ', u'ｻ', 0},    {u'シ', u'ｼ', 0},    {u'ス', u'ｽ', 0},
    {u'セ', u'ｾ', 0},    {u'ソ', u'ｿ', 0},    {u'ザ', u'ｻ', u'ﾞ'}, {u'ジ', u'ｼ', u'ﾞ'}, {u'ズ', u'ｽ', u'ﾞ'},
    {u'ゼ', u'ｾ', u'ﾞ'}, {u'ゾ', u'ｿ', u'ﾞ'}, {u'タ', u'ﾀ', 0},    {u'チ', u'ﾁ', 0},    {u'ツ', u'ﾂ', 0},
    {u'テ', u'ﾃ', 0},    {u'ト', u'ﾄ', 0},    {u'ダ', u'ﾀ', u'ﾞ'}, {u'ヂ', u'ﾁ', u'ﾞ'}, {u'ヅ', u'ﾂ', u'ﾞ'},
    {u'デ', u'ﾃ', u'ﾞ'}, {u'ド', u'ﾄ', u'ﾞ'}, {u'ナ', u'ﾅ', 0},    {u'ニ', u'ﾆ', 0},    {u'ヌ', u'ﾇ', 0},
    {u'ネ', u'ﾈ', 0},    {u'ノ', u'ﾉ', 0},    {u'ハ', u'ﾊ', 0},    {u'ヒ', u'ﾋ', 0},    {u'フ', u'ﾌ', 0},
    {u'ヘ', u'ﾍ', 0},    {u'ホ', u'ﾎ', 0},    {u'バ', u'ﾊ', u'ﾞ'}, {u'ビ', u'ﾋ', u'ﾞ'}, {u'ブ', u'ﾌ', u'ﾞ'},
    {u'ベ', u'ﾍ', u'ﾞ'}, {u'ボ', u'ﾎ', u'ﾞ'}, {u'パ', u'ﾊ', u'ﾟ'}, {u'ピ', u'ﾋ', u'ﾟ'}, {u'プ', u'ﾌ', u'ﾟ'},
    {u'ペ', u'ﾍ', u'ﾟ'}, {u'ポ', u'ﾎ', u'ﾟ'}, {u'マ', u'ﾏ', 0},    {u'ミ', u'ﾐ', 0},    {u'ム', u'ﾑ', 0},
    {u'メ', u'ﾒ', 0},    {u'モ', u'ﾓ', 0},    {u'ヤ', u'ﾔ', 0},    {u'ユ', u'ﾕ', 0},    {u'ヨ', u'ﾖ', 0},
    {u'ラ', u'ﾗ', 0},    {u'リ', u'ﾘ', 0},    {u'ル', u'ﾙ', 0},    {u'レ', u'ﾚ', 0},    {u'ロ', u'ﾛ', 0},
    {u'ワ', u'ﾜ', 0},    {u'ン', u'ﾝ', 0},
};

// The rows above spread over the katakana block by code, so that a katakana finds its row by its offset;
// a slot left at 0 (ヵ, ヶ, ヮ, ヰ, ヱ, the middle dot, ...) has no half-width form.
using KanaSlots = std::array<KanaRow, kLastKatakana - kFirstKatakana + 1>;

constexpr KanaSlots MakeKanaSlots() {
  KanaSlots slots{};
  for (const KanaRow& row : kKanaRows) slots[row.full - kFirstKatakana] = row;
  return slots;
}
constexpr KanaSlots kKanaSlots = MakeKanaSlots();

// The half-width form of a full-width symbol; 0 when the character is not in the table.
constexpr char16_t SymbolHankaku(char16_t c) {
  switch (c) {
    case u'．': return u'.';
    case u'！': return u'!';
    case u'＃': return u'#';
    case u'＄': return u'$';
    case u'＆': return u'&';
    case u'\u2019': return u'\'';  // the right single quotation mark; the full-width apostrophe stays
    case u'（': return u'(';
    case u'）': return u')';
    case u'＋': return u'+';
    case u'，': return u',';
    case u'－': return u'-';
    case u'＝': return u'=';
    case u'［': return u'[';
    case u'］': return u']';
    case u'＾': return u'^';
    case u'＿': return u'_';
    case u'｀': return u'`';
    case u'｛': return u'{';
    case u'｝': return u'}';
    case u'\uFFE3': return u'~';  // the full-width macron; the full-width tilde stays
    case u'\u3000': return u' ';
    case u'。': return u'｡';
    case u'「': return u'｢';
    case u'」': return u'｣';
    case u'、': return u'､';
    case u'゛': return u'ﾞ';
    case u'゜': return u'ﾟ';
    default: return 0;
  }
}

// The one or two half-width characters of c (second 0 when there is one), without building a string.
struct HalfChars {
  char16_t first;
  char16_t second;
};

constexpr HalfChars Convert(char16_t c, bool hira) {
  const bool hiragana = c >= kFirstHiragana && c <= kLastHiragana;
  if (hiragana && !hira) return {c, 0};
  if (c >= u'０' && c <= u'９') return {static_cast<char16_t>(u'0' + (c - u'０')), 0};
  if (c >= u'ａ' && c <= u'ｚ') return {static_cast<char16_t>(u'a' + (c - u'ａ')), 0};
  if (c >= u'Ａ' && c <= u'Ｚ') return {static_cast<char16_t>(u'A' + (c - u'Ａ')), 0};
  if (const char16_t symbol = SymbolHankaku(c)) return {symbol, 0};
  // A hiragana gives what the katakana of the same sound gives; ゎ, ゐ and ゑ land on empty slots.
  const char16_t kana = hiragana ? static_cast<char16_t>(c + kHiraganaToKatakana) : c;
  if (kana >= kFirstKatakana && kana <= kLastKatakana) {
    const KanaRow& row = kKanaSlots[kana - kFirstKatakana];
    if (row.half != 0) return {row.half, row.mark};
  }
  return {c, 0};
}

void Append(std::u16string& out, HalfChars half) {
  out += half.first;
  if (half.second != 0) out += half.second;
}

}  // namespace

std::u16string HankakuChar(char16_t c, bool hira) {
  std::u16string result;
  Append(result, Convert(c, hira));
  return result;
}

std::u16string HankakuString(const std::u16string& text, bool hira) {
  std::u16string result;
  result.reserve(text.size() + text.size() / 2);
  for (const char16_t c : text) Append(result, Convert(c, hira));
  return result;
}

std::u16string HankakuName(const std::u16string& path, bool dblExp, bool hira, PathStyle style) {
  // Without a separator there is no folder to keep, and joining would invent a root.
  if (path.find(Separator(style)) == std::u16string::npos) return path;
  const std::u16string folder = FolderWithSeparator(path, style);
  std::u16string base = BaseBeforeExt(path, dblExp, dblExp, style);
  const std::u16string ext = ExtNamePart(path, dblExp, dblExp, style);
  return folder + HankakuString(ComposeSequences(std::move(base)), hira) + ext;
}

}  // namespace names
