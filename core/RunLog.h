// SPDX-License-Identifier: GPL-3.0-or-later
// The run log: text lines with a current line index; beyond index 30000 each append drops the oldest line.
#pragma once

#include "core/ListNotifier.h"

#include <deque>
#include <string>

namespace core {

class UserInterface;

class RunLog : public ListNotifier {
public:
  static constexpr int kKeepIndex = 30000;

  void RefreshForm();  // removes every line
  void ListInAdd(const std::u16string& strData);
  void ListInAdd(std::u16string&& strData);

  int Count() const { return static_cast<int>(m_lines.size()); }
  const std::u16string& Line(int i) const { return m_lines.at(i); }
  int CurrentLine() const { return m_current; }
  void SetCurrentLine(int i);  // the user moved it in the pane

  // Every line followed by CR LF; empty for an empty log.
  std::u16string Text() const;
  // The whole log to the clipboard (an empty log leaves the clipboard empty).
  void LogCopy(UserInterface& ui) const;
  // The Log Save command: save dialog, overwrite question 5100, atomic write in the system's code page,
  // message 5101 on failure; an empty log writes no file.
  void LogSave(UserInterface& ui) const;
  // The writer behind LogSave once a name is chosen (no dialog).
  void LogWrite(UserInterface& ui, const std::u16string& path) const;

private:
  template <typename Given>
  void Add(Given&& line);

  std::deque<std::u16string> m_lines;
  int m_current = -1;
};

}  // namespace core
