// The target list pane.
#include "ui/mdiFile.h"

#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resMorvane.h"
#include "ui/RunListModel.h"

#include <QListView>

namespace ui {

namespace {

// The designed height of the delete buttons below the list; the layout keeps their row free.
constexpr double kButtonHeight = 375;

}  // namespace

PaneSpec mdiFile::MakeSpec() { return {"mdiFile", u"Morvane2 mdiFile Form_Load ERR", 3000, u"File_", 2565, 2730}; }

mdiFile::mdiFile(core::Session& session, frmMorvane& main) : PaneWindow(session, main, MakeSpec()) {
  lstFile = new QListView(Client());
  lstFile->setObjectName(QStringLiteral("lstFile"));
  lstFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstFile->setSelectionMode(QAbstractItemView::NoSelection);
  lstFile->setUniformItemSizes(true);
  m_model = RunListModel::ForTargets(session.targets, this);
  lstFile->setModel(m_model);
  PlaceTwips(lstFile, 60, 60, 2295, 1815);
  AddPopupSurface(lstFile);
  connect(m_model, &RunListModel::topLineChanged, this, [this](int index) {
    if (index >= 0 && index < m_model->rowCount()) lstFile->scrollTo(m_model->index(index), QListView::PositionAtTop);
  });
}

std::vector<QWidget*> mdiFile::FontControls() { return {lstFile}; }

void mdiFile::SetToolTip(bool blnToolTip) {
  lstFile->setToolTip(blnToolTip ? QString::fromStdU16String(resMorvane::ResText(3001)) : QString());
}

void mdiFile::Form_Resize() {
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips(), kButtonHeight + 60);
  if (!layout.move) return;
  const double height = layout.height ? *layout.height : PixelsToTwipsY(lstFile->height(), this);
  PlaceTwips(lstFile, layout.left, layout.top, layout.width, height);
}

void mdiFile::RepaintList() {
  if (lstFile->isVisible()) lstFile->viewport()->repaint();
}

}  // namespace ui
