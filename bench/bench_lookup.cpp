// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of core::LongPathGet: 1,000 paths looked up in a folder of 10,000 files on the local file system.
#include "core/FileNames.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kLookups = 1000;

// A temporary folder of 10,000 empty files, made once and removed at the end; every tenth file is looked up.
class LookupFolder {
public:
  LookupFolder() {
    std::random_device random;
    m_folder = fs::temp_directory_path() / ("morvane2-bench-lookup-" + std::to_string(random()));
    fs::create_directories(m_folder / "Sub Folder");
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "File Name %05d.Txt", i);
      std::ofstream(m_folder / "Sub Folder" / name);
      if (i % (kFiles / kLookups) == 0) {
        m_paths.push_back(platform::TextFromNative((m_folder / "Sub Folder" / name).string()));
      }
    }
  }
  ~LookupFolder() {
    std::error_code error;
    fs::remove_all(m_folder, error);
  }
  const std::vector<std::u16string>& Paths() const { return m_paths; }

private:
  fs::path m_folder;
  std::vector<std::u16string> m_paths;
};

LookupFolder& Folder() {
  static LookupFolder folder;
  return folder;
}

void BM_LongPathGet_1000PathsIn10000Files(benchmark::State& state) {
  const auto& paths = Folder().Paths();
  for (auto _ : state) {
    for (const std::u16string& path : paths) benchmark::DoNotOptimize(core::LongPathGet(path));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_LongPathGet_1000PathsIn10000Files)->Unit(benchmark::kMillisecond);

}  // namespace
