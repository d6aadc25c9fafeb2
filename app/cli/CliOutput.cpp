// SPDX-License-Identifier: GPL-3.0-or-later
// The run's text on standard output, written out one file at a time.
#include "app/cli/CliOutput.h"

#include "platform/Console.h"

namespace cli {

void CliOutput::Add(const std::u16string& line) {
  m_pending += line;
  m_pending += u'\n';
}

bool CliOutput::Flush() {
  if (m_error.load() == 0 && !m_pending.empty()) m_error = platform::WriteOutChecked(m_pending);
  m_pending.clear();
  return m_error.load() == 0;
}

bool CliOutput::Close() {
  if (!Flush()) return false;
  m_error = platform::CloseOut();
  return m_error.load() == 0;
}

}  // namespace cli
