// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the layout pass, fonts and tooltips of the frame.
#include "ui/frmMorvane.h"

#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/OptionsFont.h"
#include "ui/PaneWindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

// The right edge of btnExe(6) (5880 + 855) and the 60-twip gap.
constexpr int kCancelLeftMin = 6795;
// The cancel button's designed width, and the narrowest it gets: that of a conversion button.
constexpr double kCancelWidth = 1335;
constexpr double kCancelWidthMin = 855;

}  // namespace

void frmMorvane::MDIForm_Resize() {
  const double clientWidth = kit::PixelsToTwipsX(m_mdiArea->viewport()->width(), this);
  const double clientHeight = kit::PixelsToTwipsY(m_mdiArea->viewport()->height(), this);
  if (m_session.options.Resize) {
    const core::PaneTiling tiling = core::TilePanes(clientWidth, clientHeight);
    const std::array<core::TwipsRect, 5> places{tiling.inDir, tiling.inFile, tiling.file, tiling.status,
                                                tiling.outFile};
    const std::array<PaneWindow*, 5> panes = Panes();
    for (std::size_t i = 0; i < panes.size(); ++i) {
      if (!panes[i]) continue;
      const core::TwipsRect& place = places[i];
      panes[i]->setGeometry(kit::TwipsToPixelsX(place.left, this), kit::TwipsToPixelsY(place.top, this),
                            kit::TwipsToPixelsX(place.width, this), kit::TwipsToPixelsY(place.height, this));
    }
  }
  // Where W - 60 - 1335 would cover the half-width button (the first start's 8000 twips among them), the
  // button stands 60 twips after it and gives up width, down to a conversion button's, to keep its right
  // margin; only a still narrower frame cuts it.
  const double cancelWidth =
      core::RoundHalfEven(std::clamp(clientWidth - 60 - kCancelLeftMin, kCancelWidthMin, kCancelWidth));
  btnCancel->resize(kit::TwipsToPixelsX(cancelWidth, this), btnCancel->height());
  const std::optional<int> cancelLeft = core::CancelButtonLeft(clientWidth, cancelWidth);
  if (cancelLeft) btnCancel->move(kit::TwipsToPixelsX(std::max(*cancelLeft, kCancelLeftMin), this), btnCancel->y());
}

void frmMorvane::SetFontData() {
  const QFont font = kit::OptionsFont(m_session.options);
  for (QPushButton* button : btnExe) button->setFont(font);
  btnCancel->setFont(font);
  MDIForm_Resize();
}

void frmMorvane::SetToolTip(bool blnToolTip) {
  for (int i = 0; i < core::kConvModeCount; ++i) {
    const auto id = static_cast<std::int16_t>(resMorvane::id::kExeTip + i);
    // The message table's text as it is; the keys are in the help.
    btnExe[i]->setToolTip(blnToolTip ? QString::fromStdU16String(resMorvane::ResText(id)) : QString());
  }
  btnCancel->setToolTip(blnToolTip ? QString::fromStdU16String(resAll::ResText(resAll::id::kCancelTip)) : QString());
}

QKeySequence frmMorvane::ConversionKey(int index) const {
  return index >= 0 && index < core::kConvModeCount && m_exeKeys[index] ? m_exeKeys[index]->key() : QKeySequence();
}

void frmMorvane::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Buttons drawn in native windows of their own (QT_USE_NATIVE_WINDOWS) name them after their captions, so that
  // tools looking at the window system's tree find "大文字" and click it as a user would.
  for (QPushButton* button : btnExe) {
    if (QWindow* handle = button->windowHandle()) handle->setTitle(button->text());
  }
  if (!m_activated) MDIForm_Activate();
  // A run disables every button at its first frame: their greyed pictures are made now, while the window is idle,
  // not in that frame while files wait.
  QTimer::singleShot(0, this, [this] {
    for (const QAbstractButton* button : findChildren<QAbstractButton*>()) {
      if (!button->icon().isNull())
        (void)button->icon().pixmap(button->iconSize(), button->devicePixelRatioF(), QIcon::Disabled);
    }
  });
}

void frmMorvane::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Some window systems (Wine among them) resize the client area after telling of a restore from maximized, so
  // the resize seen at the change still has the maximized extent: the panes are tiled again once it settles.
  if (event->type() == QEvent::WindowStateChange) QTimer::singleShot(0, this, [this] { MDIForm_Resize(); });
}

bool frmMorvane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize) MDIForm_Resize();
  const auto button = std::find(btnExe.begin(), btnExe.end(), watched);
  if (button != btnExe.end()) {
    const int index = static_cast<int>(button - btnExe.begin());
    switch (event->type()) {
      case QEvent::Enter:
        m_pointedButton = index;
        UpdatePreview();
        break;
      case QEvent::Leave:
        if (m_pointedButton == index) m_pointedButton = -1;
        UpdatePreview();
        break;
      case QEvent::FocusIn:
        m_focusedButton = index;
        UpdatePreview();
        break;
      case QEvent::FocusOut:
        if (m_focusedButton == index) m_focusedButton = -1;
        UpdatePreview();
        break;
      case QEvent::EnabledChange: UpdatePreview(); break;
      default: break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace ui
