// SPDX-License-Identifier: GPL-3.0-or-later
// The run log: text lines with a current line index; beyond index 30000 each append drops the oldest line.
#include "core/RunLog.h"

#include "core/UserInterface.h"
#include "core/res/resAll.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace core {

namespace {

// The save dialog carries its own filter text (the same text as resAll 11, which no window looks up).
const std::u16string kLogFilter = u"LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*";

}  // namespace

void RunLog::RefreshForm() {
  m_lines.clear();
  m_current = -1;
  Notify({ListChange::Kind::Reset, -1});
}

template <typename Given>
void RunLog::Add(Given&& line) {
  if (m_current <= kKeepIndex) {
    m_lines.push_back(std::forward<Given>(line));
    ++m_current;
  } else {
    // The current index stays where it was, so it keeps pointing at the newest line.
    const int remembered = m_current;
    m_lines.pop_front();
    Notify({ListChange::Kind::Removed, 0});
    m_lines.push_back(std::forward<Given>(line));
    m_current = remembered;
  }
  Notify({ListChange::Kind::Inserted, Count() - 1});
  Notify({ListChange::Kind::Current, m_current});
}

void RunLog::ListInAdd(const std::u16string& strData) { Add(strData); }

void RunLog::ListInAdd(std::u16string&& strData) { Add(std::move(strData)); }

void RunLog::SetCurrentLine(int i) {
  if (i < -1 || i >= Count()) return;
  m_current = i;
  Notify({ListChange::Kind::Current, i});
}

std::u16string RunLog::Text() const {
  std::size_t size = 0;
  for (const auto& line : m_lines) size += line.size() + 2;
  std::u16string text;
  text.reserve(size);
  for (const auto& line : m_lines) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

void RunLog::LogCopy(UserInterface& ui) const { ui.SetClipboard(Text()); }

void RunLog::LogSave(UserInterface& ui) const {
  // In English the table's English column: the dialog's own copy is the Japanese text.
  const bool english = TextLanguage() == Language::English;
  const std::optional<std::u16string> name =
      ui.SaveFileName(u".LOG", english ? resAll::ResText(resAll::id::kLogFilter) : kLogFilter);
  if (!name || name->empty()) return;
  LogWrite(ui, *name);
}

void RunLog::LogWrite(UserInterface& ui, const std::u16string& path) const {
  if (m_lines.empty()) return;
  if (platform::Fs().OrdinaryFileExists(path) && !ui.Question(resAll::ResText(resAll::id::kLogOverwriteQuestion))) {
    return;
  }
  // Written whole or not at all: a failure leaves an existing file as it was.
  const platform::SysResult written = platform::Fs().WriteFileAtomic(path, platform::CodePageFromText(Text()));
  if (!written.ok()) ui.Message(resAll::ResText(resAll::id::kLogNotSaved));
}

}  // namespace core
