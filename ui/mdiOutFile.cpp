// The renamed-files pane.
#include "ui/mdiOutFile.h"

#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resMorvane.h"
#include "ui/RunListModel.h"

#include <QListView>

namespace ui {

PaneSpec mdiOutFile::MakeSpec() {
  return {"mdiOutFile", u"Morvane2 mdiOutFile Form_Load ERR", 6000, u"OutFile_", 2730, 2220};
}

mdiOutFile::mdiOutFile(core::Session& session, frmMorvane& main) : PaneWindow(session, main, MakeSpec()) {
  lstOutFile = new QListView(Client());
  lstOutFile->setObjectName(QStringLiteral("lstOutFile"));
  lstOutFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstOutFile->setSelectionMode(QAbstractItemView::NoSelection);
  lstOutFile->setUniformItemSizes(true);
  m_model = RunListModel::ForRenamed(session.renamed, this);
  lstOutFile->setModel(m_model);
  PlaceTwips(lstOutFile, 60, 60, 2535, 1815);
  AddPopupSurface(lstOutFile);
}

std::vector<QWidget*> mdiOutFile::FontControls() { return {lstOutFile}; }

void mdiOutFile::SetToolTip(bool blnToolTip) {
  lstOutFile->setToolTip(blnToolTip ? QString::fromStdU16String(resMorvane::ResText(6001)) : QString());
}

void mdiOutFile::Form_Resize() {
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips());
  if (!layout.move) return;
  const double height = layout.height ? *layout.height : PixelsToTwipsY(lstOutFile->height(), this);
  PlaceTwips(lstOutFile, layout.left, layout.top, layout.width, height);
}

}  // namespace ui
