// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files pane.
#include "ui/mdiOutFile.h"

#include "core/RenamedRefresh.h"
#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "kit/WaitCursor.h"
#include "ui/AppendBelowView.h"
#include "ui/DragSourceList.h"
#include "ui/ListSelectionSync.h"
#include "ui/RunListModel.h"

#include <QAction>
#include <QMenu>

namespace ui {

// Shows the session's renamed list through a RunListModel and lets its files be dragged out. The
// pop-up commands change m_session.renamed and not the view, which gets its rows from the model.
// ListSelectionSync ties the view's selection to the flags in that list, and SelectedPaths reads
// those flags when a drag needs its data. Around a run, SetRunPacing switches the model's pacing
// and FlushRunFrame brings the appended rows into the view.
PaneSpec mdiOutFile::MakeSpec() {
  return {"mdiOutFile", u"Morvane2 mdiOutFile Form_Load ERR", resMorvane::id::kOutFileCaption, u"OutFile_", 2730, 2220};
}

mdiOutFile::mdiOutFile(core::Session& session, PaneHost& host) : PaneWindow(session, host, MakeSpec()) {
  lstOutFile = new DragSourceList(Client());
  lstOutFile->setObjectName(QStringLiteral("lstOutFile"));
  lstOutFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstOutFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lets the view measure one row and use that size for all, which keeps the layout of a long list
  // cheap. It holds only while every row has the same height.
  lstOutFile->setUniformItemSizes(true);
  m_model = RunListModel::ForRenamed(session.renamed, this);
  lstOutFile->setModel(m_model);
  PlaceTwips(lstOutFile, 60, 60, 2535, 1815);
  AddPopupSurface(lstOutFile);
  lstOutFile->runDrag = [this] { return StartDrag(); };
  // Has to follow setModel, which gives the view a new selection model.
  new ListSelectionSync(lstOutFile, m_model, ListSelectionSync::FlagsOf(session.renamed));

  auto item = [this](QAction*& action, const char* name, void (mdiOutFile::*handler)()) {
    action = mnuPopup->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };
  item(mnuDel, "mnuDel", &mdiOutFile::mnuDel_Click);
  item(mnuRefresh, "mnuRefresh", &mdiOutFile::mnuRefresh_Click);
  item(mnuAll, "mnuAll", &mdiOutFile::mnuAll_Click);
  item(mnuClear, "mnuClear", &mdiOutFile::mnuClear_Click);
  // Set once here, as SetCaptions leaves this entry out; the other three get their texts there.
  mnuRefresh->setText(QString::fromStdU16String(resOwn::ResText(resOwn::Id::RefreshMenu)));
}

std::vector<QWidget*> mdiOutFile::FontControls() { return {lstOutFile}; }

void mdiOutFile::SetCaptions() {
  mnuDel->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kClearMenu)));
  mnuAll->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kSelectAllMenu)));
  mnuClear->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kSelectClearMenu)));
}

void mdiOutFile::SetToolTip(bool blnToolTip) {
  lstOutFile->setToolTip(blnToolTip ? QString::fromStdU16String(resMorvane::ResText(resMorvane::id::kOutFileListTip))
                                    : QString());
}

// The list is the only control, so PaneFill is called without space reserved for buttons.
void mdiOutFile::Form_Resize() {
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips());
  if (!layout.move) return;
  // Without a height in the layout the list keeps its present one, converted back to twips for
  // PlaceTwips.
  const double height = layout.height ? *layout.height : kit::PixelsToTwipsY(lstOutFile->height(), this);
  PlaceTwips(lstOutFile, layout.left, layout.top, layout.width, height);
}

void mdiOutFile::SetRunPacing(bool paced) { m_model->SetPaced(paced); }

void mdiOutFile::FlushRunFrame() { FlushAppendedRows(*lstOutFile, *m_model); }

void mdiOutFile::mnuDel_Click() { m_session.renamed.Clear(); }

void mdiOutFile::mnuRefresh_Click() {
  kit::WaitCursor wait;
  core::RefreshRenamed(m_session.renamed);
}

void mdiOutFile::mnuAll_Click() { m_session.renamed.SelectAll(); }

void mdiOutFile::mnuClear_Click() { m_session.renamed.SelectClear(); }

// Goes by the flags in the renamed list, not by the view's selection model. With entries 0 and 2
// of three selected it returns those two in that order; with none selected the result is empty.
std::vector<std::u16string> mdiOutFile::SelectedPaths() const {
  std::vector<std::u16string> paths;
  const core::RenamedList& renamed = m_session.renamed;
  for (int i = 0; i < renamed.Count(); ++i) {
    if (renamed.Selected(i)) paths.push_back(renamed.Entry(i));
  }
  return paths;
}

Qt::DropAction mdiOutFile::StartDrag() {
  // Hands over a function instead of a finished list, so the paths are those selected at the
  // moment it is called.
  return kit::StartFileDrag(lstOutFile, [this] { return SelectedPaths(); });
}

}  // namespace ui
