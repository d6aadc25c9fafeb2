// SPDX-License-Identifier: GPL-3.0-or-later
// A settings store held in memory for tests, with a switch that makes writes fail.
#pragma once

#include "platform/SettingsBackend.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace testsupport {

// Keeps settings in one sorted map keyed by application, section and key, compared exactly, case
// included. Read and Write are the counted path that code under test takes, and Write also obeys
// the failure switch. Put and Get go straight to the map, so a test can seed and check values
// without moving the counters or being refused. The deletions walk the whole map and leave the
// counters alone.
class MemorySettings : public platform::SettingsBackend {
public:
  using Key = std::tuple<std::u16string, std::u16string, std::u16string>;  // application, section, key

  std::optional<std::u16string> Read(const std::u16string& application, const std::u16string& section,
                                     const std::u16string& key) override {
    // Counted before the search, so a read that finds nothing counts too.
    ++reads;
    auto it = values.find(Key{application, section, key});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }

  bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
             const std::u16string& value) override {
    // With failWritesAfter at 2, the first two writes succeed and the third finds writes == 2 and
    // is refused; a refused write changes neither the map nor the count, so later ones fail as
    // well. At 0 every write fails.
    if (failWritesAfter >= 0 && writes >= failWritesAfter) return false;
    ++writes;
    values[Key{application, section, key}] = value;
    return true;
  }

  bool DeleteSection(const std::u16string& application, const std::u16string& section) override {
    for (auto it = values.begin(); it != values.end();) {
      if (std::get<0>(it->first) == application && std::get<1>(it->first) == section)
        it = values.erase(it);
      else
        ++it;
    }
    // True even when nothing matched; the failure switch does not reach deletions.
    return true;
  }

  bool DeleteApplication(const std::u16string& application) override {
    for (auto it = values.begin(); it != values.end();) {
      if (std::get<0>(it->first) == application)
        it = values.erase(it);
      else
        ++it;
    }
    return true;
  }

  bool Flush() override { return true; }

  // Shortcuts for the program's own section "Morvane2".
  void Put(const std::u16string& application, const std::u16string& key, const std::u16string& value) {
    values[Key{application, u"Morvane2", key}] = value;
  }
  std::optional<std::u16string> Get(const std::u16string& application, const std::u16string& key) const {
    auto it = values.find(Key{application, u"Morvane2", key});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }

  std::map<Key, std::u16string> values;
  int reads = 0;
  int writes = 0;            // successful writes so far
  int failWritesAfter = -1;  // when >= 0, every write after that many successful ones fails
};

}  // namespace testsupport
