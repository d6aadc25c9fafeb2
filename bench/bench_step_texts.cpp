// SPDX-License-Identifier: GPL-3.0-or-later
// Cost per file of the texts the rename step makes: the path's conversions to and from UTF-8, the lower-case
// name, the log lines' display forms and the journal's move line.
#include "core/journal/JournalText.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr auto kPosix = names::PathStyle::Posix;

// Paths as a run over a folder of a user's files meets them: ASCII, full-width, Japanese and accented names.
const std::vector<std::u16string>& Paths() {
  static const std::vector<std::u16string> paths = {
      u"/home/someone/photos/2024/IMG_20240101_123456.JPG",
      u"/home/someone/photos/2024/ＦＩＬＥ０００００１.TXT",
      u"/home/someone/photos/2024/日本語のファイル.txt",
      u"/home/someone/photos/2024/été à Paris.doc",
      u"/var/tmp/files/FILE000001.TXT",
      u"/var/tmp/files/README",
  };
  return paths;
}

const std::vector<std::string>& NativePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> result;
    for (const std::u16string& path : Paths()) result.push_back(platform::EncodeUtf8(path));
    return result;
  }();
  return paths;
}

template <typename Input, typename F>
void PerPath(benchmark::State& state, const std::vector<Input>& inputs, F step) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(step(inputs[i]));
    if (++i == inputs.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EncodeUtf8(benchmark::State& state) {
  PerPath(state, Paths(), [](const std::u16string& path) { return platform::EncodeUtf8(path); });
}
void BM_DecodeUtf8(benchmark::State& state) {
  PerPath(state, NativePaths(), [](const std::string& path) { return platform::DecodeUtf8(path); });
}
void BM_LowerNameGet(benchmark::State& state) {
  PerPath(state, Paths(), [](const std::u16string& path) { return names::LowerNameGet(path, kPosix); });
}
// The first log line of a file: its path shortened and shown visibly.
void BM_LogPathLine(benchmark::State& state) {
  PerPath(state, Paths(), [](const std::u16string& path) {
    return u"[ " + names::VisibleText(names::ShortDispPath(path, kPosix)) + u" ]";
  });
}
void BM_JournalMoveLine(benchmark::State& state) {
  const core::FileIdentity identity{2049, 1837265, 1735837200123456789ull};
  PerPath(state, Paths(), [&identity](const std::u16string& path) {
    return core::JournalMoveLine(123456, path, names::LowerNameGet(path, kPosix), {}, identity);
  });
}

}  // namespace

BENCHMARK(BM_EncodeUtf8);
BENCHMARK(BM_DecodeUtf8);
BENCHMARK(BM_LowerNameGet);
BENCHMARK(BM_LogPathLine);
BENCHMARK(BM_JournalMoveLine);
