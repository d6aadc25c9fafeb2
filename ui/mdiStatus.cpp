// SPDX-License-Identifier: GPL-3.0-or-later
// The run log pane.
#include "ui/mdiStatus.h"

#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "ui/RunListModel.h"

#include <QAction>
#include <QListView>
#include <QMenu>

namespace ui {

// Shows the session's run log and keeps the view's current line and the log's in step. A line
// change in the log arrives through the model's signal and moves the view; a change made in the
// view is written back to the log. During a run the line is only noted in m_pendingLine, and
// FlushRunFrame, or SetRunPacing when pacing ends, shows it.
PaneSpec mdiStatus::MakeSpec() {
  return {"mdiStatus", u"Morvane2 mdiStatus Form_Load ERR", resMorvane::id::kStatusCaption, u"Status_", 2520, 2280};
}

mdiStatus::mdiStatus(core::Session& session, PaneHost& host) : PaneWindow(session, host, MakeSpec()) {
  lstKekka = new QListView(Client());
  lstKekka->setObjectName(QStringLiteral("lstKekka"));
  lstKekka->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstKekka->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstKekka->setUniformItemSizes(true);  // up to 30002 lines
  m_model = RunListModel::ForRunLog(session.log, this);
  lstKekka->setModel(m_model);
  PlaceTwips(lstKekka, 60, 120, 2295, 1815);
  AddPopupSurface(lstKekka);

  connect(m_model, &RunListModel::currentLineChanged, this, &mdiStatus::FollowCurrentLine);
  // Connected after setModel, because the selection model belongs to the model set there. An
  // invalid index, as when no line is current, is not passed to the log.
  connect(lstKekka->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!m_followingLog && current.isValid()) m_session.log.SetCurrentLine(current.row());
  });

  mnuDel = mnuPopup->addAction(QString());
  mnuDel->setObjectName(QStringLiteral("mnuDel"));
  connect(mnuDel, &QAction::triggered, this, &mdiStatus::mnuDel_Click);
}

void mdiStatus::RefreshForm() { m_session.log.RefreshForm(); }

void mdiStatus::LogCopy() { m_session.log.LogCopy(m_session.ui); }

void mdiStatus::LogSave() { m_session.log.LogSave(m_session.ui); }

void mdiStatus::SetCaptions() { mnuDel->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kClearMenu))); }

std::vector<QWidget*> mdiStatus::FontControls() { return {lstKekka}; }

void mdiStatus::SetToolTip(bool blnToolTip) {
  lstKekka->setToolTip(blnToolTip ? QString::fromStdU16String(resMorvane::ResText(resMorvane::id::kStatusListTip))
                                  : QString());
}

void mdiStatus::Form_Resize() {
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips());
  if (!layout.move) return;
  const double height = layout.height ? *layout.height : kit::PixelsToTwipsY(lstKekka->height(), this);
  PlaceTwips(lstKekka, layout.left, layout.top, layout.width, height);
}

QWidget* mdiStatus::FirstFocus() { return lstKekka; }

void mdiStatus::mnuDel_Click() { m_session.log.RefreshForm(); }

// The end of pacing shows the line still pending, so the view finishes on the run's last current
// line without waiting for another frame.
void mdiStatus::SetRunPacing(bool paced) {
  m_model->SetPaced(paced);
  if (!paced) FollowNow();
}

void mdiStatus::FlushRunFrame() {
  // The rows come first: ShowCurrentLine drops an index the model does not have yet.
  m_model->Flush();
  FollowNow();
}

void mdiStatus::FollowNow() {
  const int index = m_pendingLine;
  // Reset so that a pending line is shown once. If 5, 6 and 7 were noted since the last frame,
  // only 7 is left to show.
  m_pendingLine = -1;
  if (index >= 0) ShowCurrentLine(index);
}

void mdiStatus::FollowCurrentLine(int index) {
  if (m_host.Running()) {
    m_pendingLine = index;
    return;
  }
  ShowCurrentLine(index);
}

void mdiStatus::ShowCurrentLine(int index) {
  // With 10 rows, only 0 to 9 pass; -1 or 10 leaves the view unchanged.
  if (index < 0 || index >= m_model->rowCount()) return;
  // setCurrentIndex emits currentChanged before it returns. The flag stops that handler from
  // sending the log's own line back to it, so it must enclose the call.
  m_followingLog = true;
  const QModelIndex current = m_model->index(index);
  lstKekka->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  lstKekka->scrollTo(current);
  m_followingLog = false;
  // A run lets events through only between files; the lines of a file should show as they come.
  if (lstKekka->isVisible()) lstKekka->viewport()->update();
}

}  // namespace ui
