// SPDX-License-Identifier: GPL-3.0-or-later
// The target list pane.
#include "ui/mdiFile.h"

#include "core/RepairTexts.h"
#include "core/Session.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "kit/FileDrop.h"
#include "names/basAll.h"
#include "platform/Cp932.h"
#include "ui/ListSelectionSync.h"
#include "ui/RunListModel.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

// The red crosses are those of the alias maintenance dialog, in the dialogs' resources.
static void InitDialogResources() { Q_INIT_RESOURCE(dialogs); }

namespace ui {

namespace {

// Both delete buttons share this design size in twips. Form_Resize reads the height back from
// btnDel itself, so it follows the real pixel size and not this constant.
constexpr double kButtonWidth = 495;
constexpr double kButtonHeight = 375;

QString Morvane(std::int16_t id) { return QString::fromStdU16String(resMorvane::ResText(id)); }

}  // namespace

PaneSpec mdiFile::MakeSpec() {
  return {"mdiFile", u"Morvane2 mdiFile Form_Load ERR", resMorvane::id::kFileCaption, u"File_", 2565, 2730};
}

// The list is created before the buttons and the pop-up items because eventFilter tests lstFile
// for null and passes everything on until it exists. Texts stay empty here: SetCaptions and
// SetToolTip fill them.
mdiFile::mdiFile(core::Session& session, PaneHost& host)
    : PaneWindow(session, host, MakeSpec()), m_preview(session.targets, session.options) {
  // Q_INIT_RESOURCE does not work inside a namespace, hence the wrapper at global scope. It has to
  // run before the buttons below load their ":/dialogs" icons.
  InitDialogResources();
  lstFile = new QListView(Client());
  lstFile->setObjectName(QStringLiteral("lstFile"));
  lstFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lets the view take one measured row as the size of all rows instead of measuring each. The
  // size branch in ShowPreview relies on this.
  lstFile->setUniformItemSizes(true);
  m_model = RunListModel::ForTargets(session.targets, this);
  lstFile->setModel(m_model);
  PlaceTwips(lstFile, 60, 60, 2295, 1815);
  AddPopupSurface(lstFile);
  // Key presses arrive at the list itself, drag and drop events at its viewport, so the filter is
  // installed on both.
  lstFile->installEventFilter(this);
  // The pane decides about drops; the view itself takes none.
  lstFile->viewport()->setAcceptDrops(true);
  lstFile->viewport()->installEventFilter(this);
  connect(m_model, &RunListModel::topLineChanged, this, [this](int index) {
    if (m_runPaced) {
      // During a paced run only the newest index is kept. If 4, 5 and 6 come in between two
      // frames, FlushRunFrame scrolls once, to 6.
      m_pendingTop = index;
    } else {
      ShowTopLine(index);
    }
  });
  // The click handlers ask the target list, not the view, which entries are selected, so the two
  // selections have to be kept in step.
  new ListSelectionSync(lstFile, m_model, ListSelectionSync::FlagsOf(session.targets));
  m_countSubscription = session.targets.Subscribe([this](const core::ListChange& change) {
    using Kind = core::ListChange::Kind;
    // Changes of other kinds leave the number of entries as it is, so the tip need not be built
    // again.
    if (change.kind == Kind::Inserted || change.kind == Kind::Removed || change.kind == Kind::Reset) ShowCountInTip();
  });

  // The control comes in as a reference to the pointer, so that the lambda sets the member itself.
  auto button = [this](QPushButton*& control, const char* name, const char* icon, double left,
                       void (mdiFile::*handler)()) {
    control = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), Client());
    control->setObjectName(QString::fromLatin1(name));
    control->setAutoDefault(false);
    // Placed before the icon size is worked out, which reads the pixel size. At 15 twips to the
    // pixel the button is 33 x 25, and the icon side becomes min(32, 21, 29) = 21.
    PlaceTwips(control, left, 2280, kButtonWidth, kButtonHeight);
    // The 32 x 32 pictures as large as the designed buttons allow.
    const int side = std::min({32, control->height() - 4, control->width() - 4});
    control->setIconSize(QSize(side, side));
    connect(control, &QPushButton::clicked, this, handler);
  };
  button(btnDel, "btnDel", ":/dialogs/icons/delete.svg", 120, &mdiFile::btnDel_Click);
  button(btnDelAll, "btnDelAll", ":/dialogs/icons/delete_all.svg", 720, &mdiFile::btnDelAll_Click);

  auto item = [this](QAction*& action, const char* name, void (mdiFile::*handler)()) {
    action = mnuPopup->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };
  item(mnuAll, "mnuAll", &mdiFile::mnuAll_Click);
  item(mnuClear, "mnuClear", &mdiFile::mnuClear_Click);
  item(mnuInCopy, "mnuInCopy", &mdiFile::mnuInCopy_Click);
  mnuPopup->addSeparator();
  // Each repair is also noted in m_repairs. Captions, enabling and the hover preview all go
  // through that vector, so a repair added here needs no further list.
  auto repair = [&](QAction*& action, const char* name, core::ConvMode mode) {
    action = mnuPopup->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, mode] { RepairClick(mode); });
    m_repairs.push_back({action, mode});
  };
  // Where names are not bytes, these two actions stay null and never enter m_repairs, so the loops
  // over it meet no null action. Code that uses mnuSjis or mnuEucJp directly must test them.
  if constexpr (platform::kCp932Names) {
    repair(mnuSjis, "mnuSjis", core::ConvMode::SjisRepair);
    repair(mnuEucJp, "mnuEucJp", core::ConvMode::EucJpRepair);
  }
  repair(mnuMojibake, "mnuMojibake", core::ConvMode::MojibakeRepair);
  repair(mnuNfc, "mnuNfc", core::ConvMode::Nfc);
  // Offered like the conversion buttons: only while there is something to run them over.
  connect(mnuPopup, &QMenu::aboutToShow, this, [this] {
    // Worked out at every opening, because the list may have been filled or emptied since the last
    // one.
    for (const RepairItem& item : m_repairs) item.action->setEnabled(m_session.targets.Count() > 0);
  });
  // Pointed at, an item previews its result in the list as a pointed conversion button does.
  auto repairOf = [this](QAction* action) -> std::optional<core::ConvMode> {
    for (const RepairItem& item : m_repairs) {
      if (item.action == action) return item.mode;
    }
    // Select all, clear and the folder item carry no repair. Pointing at one of them therefore
    // ends a repair's preview.
    return std::nullopt;
  };
  // Keeps the menu from taking down a preview it did not start: one of an ordinary conversion is
  // left alone by both handlers below.
  auto previewingRepair = [this] { return PreviewMode() && core::IsRepair(*PreviewMode()); };
  connect(mnuPopup, &QMenu::hovered, this, [this, repairOf, previewingRepair](QAction* action) {
    const std::optional<core::ConvMode> mode = repairOf(action);
    if (mode && action->isEnabled()) {
      ShowPreview(*mode);
    } else if (previewingRepair()) {
      ShowPreview(std::nullopt);
    }
  });
  // Once the menu is closed no hover follows that could end the preview, so it is ended here.
  connect(mnuPopup, &QMenu::aboutToHide, this, [this, previewingRepair] {
    if (previewingRepair()) ShowPreview(std::nullopt);
  });
}

// The subscribed lambda holds this pane; a change of the list after its end would otherwise call
// into a destroyed object.
mdiFile::~mdiFile() { m_session.targets.Unsubscribe(m_countSubscription); }

std::vector<QWidget*> mdiFile::FontControls() { return {lstFile, btnDel, btnDelAll}; }

void mdiFile::SetCaptions() {
  mnuAll->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kSelectAllMenu)));
  mnuClear->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kSelectClearMenu)));
  mnuInCopy->setText(Morvane(3007));
  for (const RepairItem& repair : m_repairs) {
    repair.action->setText(QString::fromStdU16String(core::RepairCaption(repair.mode)));
  }
}

void mdiFile::SetToolTip(bool blnToolTip) {
  // Remembered because the count changes later, through the subscription, when nobody passes the
  // switch along.
  m_listTip = blnToolTip;
  ShowCountInTip();
  btnDel->setToolTip(blnToolTip ? Morvane(3002) : QString());
  btnDelAll->setToolTip(blnToolTip ? Morvane(3003) : QString());
}

void mdiFile::ShowCountInTip() {
  // How many entries the list holds, which its caption does not say: 302 and 1,000 look alike in it.
  const QString count = QString::fromStdU16String(resOwn::ResText(resOwn::Id::ListCount));
  // The count goes into its own text before the two are joined, so a percent sign in the first
  // text is never taken for a place marker.
  lstFile->setToolTip(m_listTip ? Morvane(3001) + count.arg(m_session.targets.Count()) : QString());
}

// Traced with an inner height of 2730 and a button height of 375: PaneFill is given 435, and the
// buttons' top is 2730 - 375 - 180 + 120 = 2295. They end at 2670, which leaves a margin of 60
// below.
void mdiFile::Form_Resize() {
  const double buttonHeight = kit::PixelsToTwipsY(btnDel->height(), this);
  // b = H - the button's height - 180: the margins and the gap above the buttons.
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips(), buttonHeight + 60);
  if (!layout.move) return;
  // Without a height in the layout the list keeps its present one; only position and width change.
  const double height = layout.height ? *layout.height : kit::PixelsToTwipsY(lstFile->height(), this);
  PlaceTwips(lstFile, layout.left, layout.top, layout.width, height);
  const double top = core::RoundHalfEven(InnerHeightTwips() - buttonHeight - 180) + 120;
  btnDel->move(kit::TwipsToPixelsX(60, this), kit::TwipsToPixelsY(top, this));
  // A left margin of 60, the first button's width and a gap of 60: a button of 495 twips puts the
  // second at 615.
  btnDelAll->move(kit::TwipsToPixelsX(kit::PixelsToTwipsX(btnDel->width(), this) + 120, this),
                  kit::TwipsToPixelsY(top, this));
}

void mdiFile::ShowPreview(std::optional<core::ConvMode> mode) {
  // Leaving a button when no preview is shown costs nothing: the model is not touched.
  if (!mode && !m_preview.Mode()) return;
  m_preview.Show(mode);
  if (!mode) {
    m_model->SetDecoration(nullptr);
    return;
  }
  // The model asks this for each row and role. An empty QVariant means that the preview has
  // nothing to say and the plain value stands.
  m_model->SetDecoration([this](int row, int role) -> QVariant {
    // Measuring a row makes the view ask the model again and so ends up here a second time. The
    // flag answers that inner call with nothing, which stops the recursion.
    if (m_sizingRow) return {};
    if (role == Qt::SizeHintRole) {
      // A list of rows of one size measures its last row: measured plain, so that the preview plans no row
      // the list does not show.
      m_sizingRow = true;
      const QSize size = lstFile->sizeHintForIndex(m_model->index(row));
      m_sizingRow = false;
      return size;
    }
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::ToolTipRole) return {};
    // Asked for only after the other roles have been turned away, since this is where a row gets
    // planned.
    const core::PlanEntry& entry = m_preview.Entry(row);
    if (role == Qt::DisplayRole) return TargetPreview::Text(entry);
    if (role == Qt::ToolTipRole) {
      // A row the list cuts off shows whole over it; a whole row leaves the list's own tip.
      const QString text = TargetPreview::Text(entry);
      // The text's width, both frame edges and 8 pixels of allowance against the visible width. A
      // text of 200 with a frame of 1 makes 210: cut at a viewport of 205, whole at 210.
      const bool cut =
          lstFile->fontMetrics().horizontalAdvance(text) + 2 * lstFile->frameWidth() + 8 > lstFile->viewport()->width();
      return cut ? QVariant(text) : QVariant();
    }
    const std::optional<QColor> colour =
        TargetPreview::Colour(entry, lstFile->palette().color(QPalette::Disabled, QPalette::Text));
    return colour ? QVariant(*colour) : QVariant();
  });
}

// When pacing ends, the flush comes last, with both switches already off, so that changes and a
// scroll held back since the last frame still show.
void mdiFile::SetRunPacing(bool paced) {
  m_runPaced = paced;
  m_model->SetPaced(paced);
  if (!paced) FlushRunFrame();
}

void mdiFile::FlushRunFrame() {
  // The model catches up first, because ShowTopLine checks the index against its row count. The
  // index is read after that and cleared, so a frame without a new one does not scroll.
  m_model->Flush();
  const int index = m_pendingTop;
  m_pendingTop = -1;
  if (index >= 0) ShowTopLine(index);
}

void mdiFile::ShowTopLine(int index) {
  // Each scroll asks the X server where the pointer is: once per frame, not once per file.
  if (index >= 0 && index < m_model->rowCount()) lstFile->scrollTo(m_model->index(index), QListView::PositionAtTop);
}

void mdiFile::btnDel_Click() {
  core::TargetList& targets = m_session.targets;
  // With A, B and C in the list and A and B selected, i stays 0 for two removals and then passes
  // C. Counting up after a removal would skip B.
  for (int i = 0; i < targets.Count();) {
    if (targets.Selected(i)) {
      targets.Remove(i);  // the entries behind move up; i stays
    } else {
      ++i;
    }
  }
  // Told once after the loop, not for each entry removed.
  m_host.BtnEnabledChange();
}

void mdiFile::btnDelAll_Click() {
  m_session.targets.RefreshForm();
  m_host.BtnEnabledChange();
}

void mdiFile::mnuAll_Click() { m_session.targets.SelectAll(); }

void mdiFile::mnuClear_Click() { m_session.targets.SelectClear(); }

std::u16string mdiFile::FirstSelectGet() const {
  const core::TargetList& targets = m_session.targets;
  for (int i = 0; i < targets.Count(); ++i) {
    if (targets.Selected(i)) return targets.Entry(i);
  }
  return {};
}

void mdiFile::mnuInCopy_Click() {
  const std::u16string path = FirstSelectGet();
  if (path.empty()) return;
  // Only the first selected entry decides, however many folders the selection spans.
  m_host.ShowInDirFolder(names::DirNamePart(path));
}

void mdiFile::RepairClick(core::ConvMode mode) {
  // The menu disables its items for an empty list, but this method is public and can be called
  // without the menu.
  if (m_session.targets.Count() == 0) return;
  m_host.RunConversion(mode);
}

// True means the event is used up and the view's own drag handling does not see it; false sends it
// on through eventFilter.
bool mdiFile::DragEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (kit::OffersLocalFiles(drag->mimeData())) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();  // the no-drop pointer
      }
      return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Stops at the first refusal: the full list's message is shown once.
      kit::AddDroppedFiles(drop->mimeData(), m_session.targets);
      if (kit::OffersLocalFiles(drop->mimeData())) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
      }
      m_host.BtnEnabledChange();
      return true;
    }
    default: return false;
  }
}

bool mdiFile::eventFilter(QObject* watched, QEvent* event) {
  // The inner area reports its children while the constructor still creates them.
  if (!lstFile) return PaneWindow::eventFilter(watched, event);
  if (watched == lstFile->viewport() && DragEvent(event)) return true;
  if (watched == lstFile && event->type() == QEvent::KeyPress) {
    // Qt reports the main Return key and the keypad's Enter as different keys; both count here.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The focus moves on; the key still reaches the list.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      m_host.FocusLog();
    }
  }
  return PaneWindow::eventFilter(watched, event);
}

}  // namespace ui
