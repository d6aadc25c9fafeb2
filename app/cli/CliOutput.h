// SPDX-License-Identifier: GPL-3.0-or-later
// The run's text on standard output, written out one file at a time, and whether writing it failed.
#pragma once

#include <atomic>
#include <string>

namespace cli {

class CliOutput {
public:
  // One line; its line end is added.
  void Add(const std::u16string& line);
  // Lines that carry their line ends.
  void AddLines(const std::u16string& lines) { m_pending += lines; }
  // Writes out what was added since the last time, so that a killed run has printed every file it finished.
  // False once a write has failed; nothing is written after that.
  bool Flush();
  // Flushes and closes standard output, where a late failure (a full disk) shows; false when anything failed.
  bool Close();
  // The output failed for a reason of the program's own (no memory left for a line): nothing more is written.
  void Fail(int error) {
    int none = 0;
    m_error.compare_exchange_strong(none, error);
  }
  bool Failed() const { return m_error.load() != 0; }
  // The system's reason of the first failure, 0 while there was none.
  int Error() const { return m_error.load(); }

private:
  std::u16string m_pending;
  // Asked by the thread reading the list while the renaming one writes.
  std::atomic<int> m_error{0};
};

}  // namespace cli
