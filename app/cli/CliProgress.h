// SPDX-License-Identifier: GPL-3.0-or-later
// A count of files done on standard error, updated in place, for runs whose log goes somewhere unseen.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace cli {

class CliProgress {
public:
  using Writer = std::function<void(const std::u16string&)>;

  // Shows nothing unless enabled; total 0 means the total is not known (a list read from standard input).
  CliProgress(bool enabled, std::uint64_t total, Writer writer);
  ~CliProgress();

  // One more file done. The line is redrawn at most every few files, so a fast run is not slowed by it.
  void Step();
  // Removes the line, so that what follows on the terminal starts on a clean line.
  void Finish();
  // Removes the line and writes, before the count can come back: the renaming thread tells its failures while
  // the checking one counts.
  void Interrupt(const std::function<void()>& write);

  // Whether a progress line is worth showing: the run log on standard output is not seen, standard error is.
  static bool Wanted(bool stdoutIsTerminal, bool stderrIsTerminal);
  // The text of the line for a count ("\r12/100" or "\r12").
  static std::u16string LineText(std::uint64_t done, std::uint64_t total);

private:
  void FinishLocked();

  std::mutex m_mutex;
  const bool m_enabled;
  bool m_shown = false;
  std::uint64_t m_total;
  std::uint64_t m_done = 0;
  Writer m_writer;
};

}  // namespace cli
