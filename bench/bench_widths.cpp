// SPDX-License-Identifier: GPL-3.0-or-later
// Per-name cost of the full-width and half-width conversions on typical file names.
#include "names/Hankaku.h"
#include "names/Zenkaku.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using names::PathStyle;

// A mix of what a batch holds: ASCII names, half-width katakana with marks, archives, long names.
const std::vector<std::u16string>& HalfWidthNames() {
  // In ｶﾞ and ﾊﾟ the mark is a code unit of its own, so a conversion has to look at neighbouring
  // units and not just map them one by one.
  static const std::vector<std::u16string> paths = {
      u"C:\\Users\\me\\Documents\\report 2024-05 (final).docx",
      u"C:\\Users\\me\\Music\\ｶﾞｲﾄﾞﾌﾞｯｸ ﾊﾟｰﾄ1.mp3",
      u"C:\\Data\\src-1.2.3.tar.gz",
      u"C:\\Photos\\IMG_20240501_123456.JPG",
      u"C:\\A\\it's_a_very_long_file_name_with_many_words_in_it_[draft]{v2}.txt",
      u"C:\\A\\ﾃﾞｰﾀﾍﾞｰｽ ﾊﾞｯｸｱｯﾌﾟ ｳﾞｧｰｼﾞｮﾝ.bak",
  };
  return paths;
}

const std::vector<std::u16string>& FullWidthNames() {
  // Made by the conversion that BM_ZenkakuName times, so a change to names::ZenkakuName can also
  // change the input, and with it the timing, of BM_HankakuName.
  static const std::vector<std::u16string> paths = [] {
    std::vector<std::u16string> full;
    for (const std::u16string& path : HalfWidthNames()) {
      full.push_back(names::ZenkakuName(path, true, PathStyle::Windows));
    }
    // A seventh path, added without conversion, that brings in hiragana; none of the six above
    // holds any.
    full.push_back(u"C:\\A\\ひらがなとカタカナの名前です.txt");
    return full;
  }();
  return paths;
}

void BM_ZenkakuName(benchmark::State& state) {
  const std::vector<std::u16string>& paths = HalfWidthNames();
  for (auto _ : state) {
    for (const std::u16string& path : paths) {
      benchmark::DoNotOptimize(names::ZenkakuName(path, true, PathStyle::Windows));
    }
  }
  // An iteration converts the whole list, so its time is for six names while the item rate is per
  // name: 1,000 iterations count as 6,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
}
BENCHMARK(BM_ZenkakuName);

void BM_HankakuName(benchmark::State& state) {
  // Fetched before the loop, so the ZenkakuName calls that build the list are not timed.
  const std::vector<std::u16string>& paths = FullWidthNames();
  for (auto _ : state) {
    for (const std::u16string& path : paths) {
      benchmark::DoNotOptimize(names::HankakuName(path, true, true, PathStyle::Windows));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
}
BENCHMARK(BM_HankakuName);

// The text conversions alone on a long base name, per character of input.
void BM_ZenkakuString(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += u"abc ｶﾞｲﾄﾞ 123_ﾊﾟ";
  // The pattern is 16 code units long. A length of 16 takes it once, uncut; 255 takes 16 copies,
  // 256 units, and loses the last one, so the text ends in a ﾊ without its mark.
  text.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(names::ZenkakuString(text));
  // Counts input only, at two bytes per char16_t: 510 bytes an iteration for a length of 255.
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ZenkakuString)->Arg(16)->Arg(255);

void BM_HankakuString(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += u"ａｂｃ　ガイド　１２３＿パひら";
  // This pattern has 15 code units: a length of 16 is one copy and the first letter of the next,
  // and 255 is exactly 17 copies.
  text.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(names::HankakuString(text, true));
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_HankakuString)->Arg(16)->Arg(255);

}  // namespace
