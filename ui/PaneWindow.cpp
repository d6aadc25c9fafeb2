// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour every pane of the main window shares.
#include "ui/PaneWindow.h"

#include "core/Session.h"
#include "core/SettingsStore.h"
#include "core/res/resMorvane.h"
#include "kit/OptionsFont.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace ui {

PaneWindow::PaneWindow(core::Session& session, PaneHost& host, PaneSpec place)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_session(session),
      m_host(host),
      m_spec(std::move(place)) {
  setObjectName(QString::fromLatin1(m_spec.name));
  m_client = new QWidget;
  m_client->setObjectName(QString::fromLatin1(m_spec.name) + QStringLiteral("_client"));
  m_client->installEventFilter(this);
  setWidget(m_client);
  // No system menu: it would offer Close, Minimise and Maximise, which a pane does not have.
  setSystemMenu(nullptr);
  mnuPopup = new QMenu(QStringLiteral("Menu"), this);
  mnuPopup->setObjectName(QStringLiteral("mnuPopup"));

  // The designed client size, widened where the caption would not fit the title bar.
  const QMargins frame = contentsMargins();
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QString caption = QString::fromStdU16String(resMorvane::ResText(m_spec.captionId));
  const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + 24;
  resize(std::max(kit::TwipsToPixelsX(m_spec.designWidth, this) + frame.left() + frame.right(), captionWidth),
         kit::TwipsToPixelsY(m_spec.designHeight, this) + frame.top() + frame.bottom());
}

bool PaneWindow::EnsureLoaded() {
  switch (m_loadState) {
    case LoadState::Loaded:
    case LoadState::Loading:  // asked for by another window while its own load runs
      return true;
    case LoadState::Failed: return false;
    case LoadState::NotLoaded: break;
  }
  m_loadState = LoadState::Loading;
  if (LoadWindow()) {
    m_loadState = LoadState::Loaded;
    return true;
  }
  m_loadState = LoadState::Failed;
  m_host.WindowLoadFailed(m_spec.loadError);
  return false;
}

kit::PositionSpec PaneWindow::Position() const {
  kit::PositionSpec place;
  place.prefix = m_spec.positionPrefix;
  place.sized = true;
  place.useCurrentAsDefault = true;
  return place;
}

bool PaneWindow::LoadWindow() {
  if (!LoadData()) return false;
  if (m_session.gblnAutoRun) return true;
  if (!m_session.options.Resize && !kit::RestorePosition(*this, m_session, Position())) return false;
  SetFontData();
  setWindowTitle(QString::fromStdU16String(resMorvane::ResText(m_spec.captionId)));
  SetCaptions();
  SetToolTip(m_session.options.Tip);
  return LoadExtra();
}

void PaneWindow::UnloadWindow() {
  if (m_loadState != LoadState::Loaded || m_session.gblnAutoRun) return;
  if (m_host.IsNormalState() && !m_session.options.Resize) kit::SavePosition(*this, m_session, Position());
  SaveExtra();
}

void PaneWindow::SetFontData() {
  const QFont font = kit::OptionsFont(m_session.options);
  m_client->setFont(font);
  for (QWidget* control : FontControls()) {
    if (control) control->setFont(font);
  }
  Form_Resize();
}

void PaneWindow::Menu_Enabled(const std::u16string& blnFlag) {
  const std::optional<bool> flag = core::BoolFromText(blnFlag);
  if (!flag) return;
  m_menuEnabled.fill(*flag);
  m_host.UpdateMenuBar();
}

bool PaneWindow::AllMenuItemsEnabled() const {
  for (bool enabled : m_menuEnabled) {
    if (!enabled) return false;
  }
  return true;
}

void PaneWindow::PlaceTwips(QWidget* control, double left, double top, double width, double height) {
  control->setGeometry(kit::TwipsToPixelsX(left, this), kit::TwipsToPixelsY(top, this),
                       std::max(0, kit::TwipsToPixelsX(width, this)), std::max(0, kit::TwipsToPixelsY(height, this)));
}

double PaneWindow::InnerWidthTwips() const { return kit::PixelsToTwipsX(m_client->width(), this); }

double PaneWindow::InnerHeightTwips() const { return kit::PixelsToTwipsY(m_client->height(), this); }

void PaneWindow::AddPopupSurface(QWidget* surface) {
  surface->installEventFilter(this);
  m_popupSurfaces.push_back(surface);
  if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(surface)) {
    scrollArea->viewport()->installEventFilter(this);
    m_popupSurfaces.push_back(scrollArea->viewport());
  }
}

bool PaneWindow::IsPopupSurface(QObject* watched, const QMouseEvent& mouse) const {
  if (std::find(m_popupSurfaces.begin(), m_popupSurfaces.end(), watched) != m_popupSurfaces.end()) return true;
  // A press that a control (a button, the drive list) let pass reaches the inner area too; only a press on the
  // bare background is the pane's own.
  return watched == m_client && m_client->childAt(mouse.position().toPoint()) == nullptr;
}

bool PaneWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_client && event->type() == QEvent::Resize) {
    Form_Resize();
  } else if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && isEnabled() && IsPopupSurface(watched, *mouse)) {
      mnuPopup->popup(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

void PaneWindow::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  // A pane drawn in a native window of its own (QT_USE_NATIVE_WINDOWS) names that window after its caption,
  // so that tools looking at the window system's tree see which pane is which.
  if (QWindow* handle = windowHandle()) handle->setTitle(windowTitle());
}

void PaneWindow::closeEvent(QCloseEvent* event) {
  // A pane has no close button; it goes only with the main window.
  event->ignore();
}

bool PaneWindow::focusNextPrevChild(bool next) { return m_host.FocusNextPrevChild(next); }

}  // namespace ui
