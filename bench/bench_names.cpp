// SPDX-License-Identifier: GPL-3.0-or-later
// Cost per name of the case conversions, the 8+3 conversion and the 8.3 test.
#include "names/ShortNames.h"
#include "names/basAll.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A mix of the names a target list holds: ASCII, Latin with accents, Japanese, long names and 8.3 names.
const std::vector<std::u16string>& Names() {
  // Built on the first call, which each benchmark makes before its timed loop, and shared by all
  // later callers.
  static const std::vector<std::u16string> names = {
      u"readme.txt",      u"Long File Name.html",  u"IMG_20240101_123456.JPG",
      u"été à Paris.doc", u"日本語のファイル.txt", u"ｶﾀｶﾅﾒｲｼｮｳ.txt",
      u"src.tar.gz",      u"REPORT~1.PDF",         u"Ünïcödé Ñàmé.mp3",
      u"Документ.odt",    u"αβγ ΔΕΖ.txt",          u"makefile",
  };
  return names;
}

const std::vector<std::u16string>& Paths() {
  static const std::vector<std::u16string> paths = [] {
    std::vector<std::u16string> result;
    // The drive and backslashes make these Windows paths, so the benchmarks that use them name
    // PathStyle::Windows rather than rely on the platform's style.
    for (const std::u16string& name : Names()) result.push_back(u"C:\\Users\\Someone\\Documents\\" + name);
    return result;
  }();
  return paths;
}

// Each iteration converts one input, so the time per iteration is a mean over the mix. The list
// must not be empty, since inputs[0] is read before any check.
template <typename F>
void PerName(benchmark::State& state, const std::vector<std::u16string>& inputs, F convert) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(inputs[i]));
    // Wraps without a division in the timed loop. With twelve names, 30 iterations convert the
    // first six three times and the other six twice.
    if (++i == inputs.size()) i = 0;
  }
  // One conversion per iteration, so the item rate is names per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_UpperChars(benchmark::State& state) {
  PerName(state, Names(), [](const std::u16string& s) { return names::UpperChars(s); });
}
void BM_LowerChars(benchmark::State& state) {
  PerName(state, Names(), [](const std::u16string& s) { return names::LowerChars(s); });
}
void BM_UpperNameGet(benchmark::State& state) {
  PerName(state, Paths(), [](const std::u16string& s) { return names::UpperNameGet(s, names::PathStyle::Windows); });
}
void BM_Name83Get(benchmark::State& state) {
  PerName(state, Paths(), [](const std::u16string& s) { return names::Name83Get(s, names::PathStyle::Windows); });
}
void BM_Is83Name(benchmark::State& state) {
  PerName(state, Paths(), [](const std::u16string& s) { return names::Is83Name(s, names::PathStyle::Windows); });
}

}  // namespace

BENCHMARK(BM_UpperChars);
BENCHMARK(BM_LowerChars);
BENCHMARK(BM_UpperNameGet);
BENCHMARK(BM_Name83Get);
BENCHMARK(BM_Is83Name);
