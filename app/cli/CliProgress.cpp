// SPDX-License-Identifier: GPL-3.0-or-later
// A count of files done on standard error, updated in place.
#include "app/cli/CliProgress.h"

#include <utility>

namespace cli {

namespace {

std::u16string Digits(std::uint64_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

}  // namespace

CliProgress::CliProgress(bool enabled, std::uint64_t total, Writer writer)
    : m_enabled(enabled && writer != nullptr), m_total(total), m_writer(std::move(writer)) {}

CliProgress::~CliProgress() { Finish(); }

bool CliProgress::Wanted(bool stdoutIsTerminal, bool stderrIsTerminal) { return !stdoutIsTerminal && stderrIsTerminal; }

std::u16string CliProgress::LineText(std::uint64_t done, std::uint64_t total) {
  std::u16string text = u"\r" + Digits(done);
  if (total != 0) text += u"/" + Digits(total);
  return text;
}

void CliProgress::Step() {
  if (!m_enabled) return;
  const std::lock_guard<std::mutex> lock(m_mutex);
  ++m_done;
  // Every file while the count is small, then every 64th and the last: a terminal redraw costs more than a rename.
  if (m_done > 64 && m_done % 64 != 0 && m_done != m_total) return;
  m_writer(LineText(m_done, m_total));
  m_shown = true;
}

void CliProgress::Finish() {
  if (!m_enabled) return;
  const std::lock_guard<std::mutex> lock(m_mutex);
  FinishLocked();
}

void CliProgress::Interrupt(const std::function<void()>& write) {
  if (!m_enabled) return write();
  const std::lock_guard<std::mutex> lock(m_mutex);
  FinishLocked();
  write();
}

void CliProgress::FinishLocked() {
  if (!m_shown) return;
  // Blanks over the count, then back to the start of the line.
  m_writer(u"\r" + std::u16string(LineText(m_done, m_total).size(), u' ') + u"\r");
  m_shown = false;
}

}  // namespace cli
