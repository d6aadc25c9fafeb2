// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the files a later start of the program hands to this window.
#include "ui/frmMorvane.h"

#include "core/CommandLine.h"
#include "core/Session.h"
#include "ui/HandOver.h"

namespace ui {

void frmMorvane::ListenForHandOver() {
  m_handOverServer =
      new HandOverServer([this](const std::vector<std::u16string>& paths) { HandOverReceived(paths); }, this);
  // Where the socket cannot be had (another window listens, no private runtime folder), later starts open
  // windows of their own, as without a hand-over.
  m_handOverServer->Listen();
}

void frmMorvane::HandOverReceived(const std::vector<std::u16string>& paths) {
  m_handedOver.insert(m_handedOver.end(), paths.begin(), paths.end());
  if (!m_running) AddHandedOver();
}

void frmMorvane::AddHandedOver() {
  if (m_handedOver.empty()) return;
  const std::vector<std::u16string> paths = std::move(m_handedOver);
  m_handedOver.clear();
  // As the command line's paths: the list's own rules, and its message once the list is full.
  const core::TargetList::Adding adding(m_session.targets);
  for (const std::u16string& path : paths) {
    if (!core::PathInAdd(m_session, path)) break;
  }
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

}  // namespace ui
