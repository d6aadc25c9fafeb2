// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the program for dialog tests: settings in memory, a recording user interface, the default Options.
#pragma once

#include "core/Options.h"
#include "core/Session.h"
#include "kit/CommonWindow.h"
#include "kit/WindowPosition.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"

#include <QString>

#include <string>
#include <vector>

namespace dialogtest {

struct Run {
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session{ui, settings};
  Run() { session.options = core::DefaultOptions(); }
};

inline QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

// A window that only records the tooltip calls it receives, by its name.
class ToolTipRecorder : public kit::CommonWindow {
public:
  ToolTipRecorder(std::vector<std::pair<QString, bool>>& calls, QString name) : m_calls(calls), m_name(name) {}
  bool LoadWindow() override { return true; }
  void UnloadWindow() override {}
  void SetFontData() override {}
  void SetToolTip(bool blnToolTip) override { m_calls.emplace_back(m_name, blnToolTip); }

private:
  std::vector<std::pair<QString, bool>>& m_calls;
  QString m_name;
};

}  // namespace dialogtest
