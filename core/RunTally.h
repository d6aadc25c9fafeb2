// SPDX-License-Identifier: GPL-3.0-or-later
// The tally of a run or an undo: files renamed, files that already had the name, files that kept it on a failure.
#pragma once

#include <cstddef>
#include <string>

namespace core {

struct StepReport;

class RunTally {
public:
  // One file's step: renamed when the file now bears the new name (for an unchanged file too).
  void Count(const StepReport& report, bool renamed);
  void Renamed() { ++m_renamed; }
  void Unchanged() { ++m_unchanged; }
  void Failed() { ++m_failed; }
  // The counts of another tally of the same run (a worker's) added to these.
  void Add(const RunTally& other) {
    m_renamed += other.m_renamed;
    m_unchanged += other.m_unchanged;
    m_failed += other.m_failed;
  }

  std::size_t RenamedCount() const { return m_renamed; }
  std::size_t UnchangedCount() const { return m_unchanged; }
  std::size_t FailedCount() const { return m_failed; }

  // The log line before the closing line: "変更 N件　変更なし N件　失敗 N件" in the texts' language.
  std::u16string Line() const;

private:
  std::size_t m_renamed = 0;
  std::size_t m_unchanged = 0;
  std::size_t m_failed = 0;
};

}  // namespace core
