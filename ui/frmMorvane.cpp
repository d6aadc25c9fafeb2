// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: construction of the frame, its panes and dialogs, and the run view of the interactive run.
#include "ui/frmMorvane.h"

#include "core/Session.h"
#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmOption.h"
#include "kit/DocumentOpener.h"
#include "kit/OptionsFont.h"
#include "kit/ProgramIcon.h"
#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"
#include "ui/mdiOutFile.h"
#include "ui/mdiStatus.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

frmMorvane::frmMorvane(core::Session& session, QWidget* parent)
    : QMainWindow(parent), helpOpener(kit::DesktopOpener()), m_session(session) {
  setObjectName(QStringLiteral("frmMorvane"));
  setWindowIcon(kit::ProgramIcon());
  CreateActions();
  CreatePanel();
  CreateKeys();
  // The conversion buttons follow the target list wherever it changes; a run sets them itself at its end.
  m_targetSubscription = m_session.targets.Subscribe([this](const core::ListChange& change) {
    using Kind = core::ListChange::Kind;
    if (m_running) return;
    if (change.kind == Kind::Inserted || change.kind == Kind::Removed || change.kind == Kind::Reset) BtnEnabledChange();
  });
}

frmMorvane::~frmMorvane() {
  // The panes going would report focus changes to a frame half gone.
  disconnect(m_focusWatch);
  m_session.targets.Unsubscribe(m_targetSubscription);
  disconnect(m_mdiArea, nullptr, this, nullptr);
  // The panes' models observe the session's lists; they go before the frame's members do.
  DeletePanes();
}

void frmMorvane::CreateActions() {
  QMenuBar* bar = menuBar();
  auto topAction = [&](QAction*& action, const char* name, const QString& caption, void (frmMorvane::*handler)()) {
    action = bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };
  auto subAction = [&](QMenu* menu, QAction*& action, const char* name, const QString& caption,
                       void (frmMorvane::*handler)()) {
    action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };

  topAction(mnuExit, "mnuExit", QStringLiteral("E(&x)it"), &frmMorvane::mnuExit_Click);
  topAction(mnuFont, "mnuFont", QStringLiteral("Fon(&t)"), &frmMorvane::mnuFont_Click);
  mnuLog = bar->addMenu(QStringLiteral("(&L)og"));
  mnuLog->setObjectName(QStringLiteral("mnuLog"));
  subAction(mnuLog, mnuLogCopy, "mnuLogCopy", QStringLiteral("Log(&C)opy"), &frmMorvane::mnuLogCopy_Click);
  subAction(mnuLog, mnuLogSave, "mnuLogSave", QStringLiteral("Log(&S)ave"), &frmMorvane::mnuLogSave_Click);
  subAction(mnuLog, mnuLogUndo, "mnuLogUndo", QString::fromStdU16String(resOwn::ResText(resOwn::Id::UndoMenu)),
            &frmMorvane::mnuLogUndo_Click);
  mnuLogUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  // Another copy of the program may have run or undone something since: asked again whenever the menu opens.
  connect(mnuLog, &QMenu::aboutToShow, this, &frmMorvane::UpdateUndoEnabled);
  mnuDefault = bar->addMenu(QStringLiteral("(&D)efault"));
  mnuDefault->setObjectName(QStringLiteral("mnuDefault"));
  subAction(mnuDefault, mnuInDirDefault, "mnuInDirDefault", QStringLiteral("InDirDefault"),
            &frmMorvane::mnuInDirDefault_Click);
  topAction(mnuOption, "mnuOption", QStringLiteral("(&O)ption"), &frmMorvane::mnuOption_Click);
  topAction(mnuHelp, "mnuHelp", QStringLiteral("(&H)elp"), &frmMorvane::mnuHelp_Click);
  topAction(mnuAbout, "mnuAbout", QStringLiteral("(&A)bout"), &frmMorvane::mnuAbout_Click);
}

void frmMorvane::CreatePanel() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlMorvane = new QWidget(central);
  pnlMorvane->setObjectName(QStringLiteral("pnlMorvane"));
  QFont panelFont(kit::DisplayFontFamily(u"ＭＳ 明朝"));
  panelFont.setPointSizeF(9.75);
  pnlMorvane->setFont(panelFont);
  pnlMorvane->setFixedHeight(kit::TwipsToPixelsY(615, this));
  for (int i = 0; i < core::kConvModeCount; ++i) {
    btnExe[i] = new QPushButton(pnlMorvane);
    btnExe[i]->setObjectName(QStringLiteral("btnExe%1").arg(i));
    btnExe[i]->setGeometry(kit::TwipsToPixelsX(120 + 960 * i, this), kit::TwipsToPixelsY(120, this),
                           kit::TwipsToPixelsX(855, this), kit::TwipsToPixelsY(375, this));
    connect(btnExe[i], &QPushButton::clicked, this, [this, i] { btnExe_Click(i); });
    btnExe[i]->installEventFilter(this);  // the preview while it is pointed at or has the focus
    // Ctrl+1 to Ctrl+7 press the buttons from the keyboard, as a click does; a disabled button ignores it. The
    // keys are shortcuts of their own: a caption set on the button would replace one of the button's.
    m_exeKeys[i] = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), this);
    connect(m_exeKeys[i], &QShortcut::activated, btnExe[i], &QPushButton::click);
  }
  btnCancel = new QPushButton(pnlMorvane);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(kit::TwipsToPixelsX(6840, this), kit::TwipsToPixelsY(120, this),
                         kit::TwipsToPixelsX(1335, this), kit::TwipsToPixelsY(375, this));
  connect(btnCancel, &QPushButton::clicked, this, &frmMorvane::btnCancel_Click);
  // Escape is the cancel button's only during a run; otherwise it keeps its meaning in the panes.
  m_cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  m_cancelKey->setEnabled(false);
  connect(m_cancelKey, &QShortcut::activated, btnCancel, &QPushButton::click);

  m_mdiArea = new QMdiArea(central);
  m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
  m_mdiArea->viewport()->installEventFilter(this);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuBar(); });

  layout->addWidget(pnlMorvane);
  layout->addWidget(m_mdiArea, 1);
  setCentralWidget(central);
}

void frmMorvane::CreatePanes() {
  DeletePanes();
  m_inDir = new mdiInDir(m_session, *this);
  m_inFile = new mdiInFile(m_session, *this);
  m_file = new mdiFile(m_session, *this);
  m_status = new mdiStatus(m_session, *this);
  m_outFile = new mdiOutFile(m_session, *this);
  int i = 0;
  for (PaneWindow* pane : Panes()) {
    m_mdiArea->addSubWindow(pane);
    // Cascaded: where a pane stands when no stored place applies.
    pane->move(kit::TwipsToPixelsX(300 * i, this), kit::TwipsToPixelsY(300 * i, this));
    pane->hide();
    ++i;
  }
}

void frmMorvane::DeletePanes() {
  // Cleared first: deleting one pane activates another, and the menu bar then looks at the panes.
  const std::array<PaneWindow*, 5> panes = Panes();
  m_inDir = nullptr;
  m_inFile = nullptr;
  m_file = nullptr;
  m_status = nullptr;
  m_outFile = nullptr;
  for (PaneWindow* pane : panes) delete pane;
}

std::array<PaneWindow*, 5> frmMorvane::Panes() const { return {m_inDir, m_inFile, m_file, m_status, m_outFile}; }

std::array<kit::CommonWindow*, 4> frmMorvane::Dialogs() const {
  return {m_about, m_defaultWindow, m_option, m_menuMenteWindow};
}

bool frmMorvane::IsNormalState() const {
  return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void frmMorvane::WindowLoadFailed(const std::u16string& message) {
  m_session.ui.Message(message);
  EndProgram();
}

void frmMorvane::EndProgram() {
  m_programEnded = true;
  hide();
  // Before the event loop runs, main() looks at ProgramEnded(); within it, the loop ends on the next pass.
  // (QCoreApplication::exit called outside a loop would make every later modal dialog return at once.)
  QTimer::singleShot(0, this, [] { QCoreApplication::exit(1); });
}

// The run view: what the interactive run asks of the windows.

void frmMorvane::SetConversionButtonsEnabled(bool enabled) {
  for (QPushButton* button : btnExe) button->setEnabled(enabled);
}

void frmMorvane::SetCancelEnabled(bool enabled) {
  btnCancel->setEnabled(enabled);
  m_cancelKey->setEnabled(enabled);
}

void frmMorvane::SetPanesEnabled(bool enabled) {
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->setEnabled(enabled);
  }
}

void frmMorvane::SetPaneMenusEnabled(bool enabled) {
  // The menu bar follows the five panes once, not after each of them: a run starts with this.
  m_menuBarHeld = true;
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->Menu_Enabled(core::BoolText(enabled));
  }
  m_menuBarHeld = false;
  UpdateMenuBar();
}

void frmMorvane::FilePaneSelectClear() {
  if (m_inFile) m_inFile->SelectClear();
}

void frmMorvane::FilePaneRefresh() {
  if (m_inFile) m_inFile->RefreshForm();
}

void frmMorvane::RepaintTargets() {
  // The first frame of a run waits for its first file and for one frame's time since the start, so that the
  // first renames do not wait for the disabled window to be drawn. A shorter run still shows it, at its last file,
  // with the target list there; the lines and names it added come with its end, a moment later.
  if (m_framePaced) {
    if (m_runDone == 0) return;
    if (!m_runFramed && m_runDone + 1 >= m_runTotal) {
      PaintRunFrame(false);
      return;
    }
  }
  if (!m_frameClock.isValid() || m_frameClock.hasExpired(m_frameGapMs)) PaintRunFrame();
}

void frmMorvane::ShowFilesDone(int done, bool last) {
  m_runDone = done;
  // The frames show the count as it was when each was drawn; the last count is the run's own.
  if (last) ShowRunProgress(done);
}

void frmMorvane::SetFramePacing(bool paced) {
  m_framePaced = paced;
  if (m_file) m_file->SetRunPacing(paced);
  if (m_status) m_status->SetRunPacing(paced);
  if (m_outFile) m_outFile->SetRunPacing(paced);
  m_frameClock.start();
  m_frameGapMs = kRunFrameMs;
  m_runFramed = false;
  if (paced) {
    // The caption counts from the start; the window itself is first drawn once the first file is done and a
    // frame's time has passed.
    ShowRunProgress(0);
  } else {
    PaintRunFrame();
  }
}

void frmMorvane::PaintRunFrame(bool appended) {
  QElapsedTimer drawing;
  drawing.start();
  if (m_file) m_file->FlushRunFrame();
  if (appended && m_status) m_status->FlushRunFrame();
  if (appended && m_outFile) m_outFile->FlushRunFrame();
  ShowRunProgress(m_runDone);
  // What changed since the last frame is drawn, and only that: the rows and scroll bars the run moved.
  m_paintingFrame = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(this, &request);
  m_paintingFrame = false;
  // Measured from the end of the drawing, and at least four times as long as it took: however slow the drawing
  // (a large window, a slow X server), it takes at most a fifth of the run's time, and the frames still follow.
  m_frameGapMs = std::max(kRunFrameMs, kRunFrameShare * drawing.elapsed());
  m_runFramed = true;
  m_frameClock.start();
}

QString frmMorvane::MainCaption() const {
  return QString::fromStdU16String(resMorvane::ResText(resMorvane::id::kProgramCaption));
}

void frmMorvane::ShowRunProgress(int done) {
  if (!m_framePaced) {
    setWindowTitle(MainCaption());
    return;
  }
  setWindowTitle(QStringLiteral("%1 - %2 / %3").arg(MainCaption()).arg(done).arg(m_runTotal));
}

bool frmMorvane::event(QEvent* event) {
  // During a run the window is drawn at most once per screen frame, by the run itself; the requests that every
  // change posts wait for that frame (their areas stay marked).
  if (event->type() == QEvent::UpdateRequest && m_framePaced && !m_paintingFrame) return true;
  return QMainWindow::event(event);
}

void frmMorvane::ProcessEvents() { QCoreApplication::processEvents(); }

void frmMorvane::BtnEnabledChange() { SetConversionButtonsEnabled(m_session.targets.Count() > 0); }

void frmMorvane::btnExe_Click(int index) {
  if (const std::optional<core::ConvMode> mode = core::ConvModeFromIndex(index)) RunConversion(*mode);
}

void frmMorvane::RunConversion(core::ConvMode mode) {
  if (m_running) return;
  m_running = true;
  mnuLogUndo->setEnabled(false);
  m_runTotal = m_session.targets.Count();
  m_runDone = 0;
  // The run disables the control a keyboard user started it from; it gets the focus back at the end.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  UpdatePreview();  // the run shows the plain list
  const bool force = AskForce(mode);
  // A run draws its window once per screen frame, not at every file: a thousand full repaints would take many
  // times as long as the renaming itself, and no screen shows more than its frames.
  SetFramePacing(true);
  const core::RunRecord record = core::RunInteractive(m_session, mode, *this, force);
  // After a cancel the list shows the first entry left, not the place where the run stopped.
  if (m_session.targets.Count() > 0) m_session.targets.SetTopLine(0);
  m_running = false;
  // A finished run that renamed files is the one the undo takes back, known without reading its journal back;
  // one that renamed nothing leaves the undo as it was.
  if (record.finished && record.renamed > 0) m_undoable = true;
  ShowUndoEnabled();
  SetFramePacing(false);
  if (focus && focus->isEnabled() && focus->isVisible() && focus->window() == this)
    focus->setFocus(Qt::OtherFocusReason);
  AddHandedOver();
  UpdatePreview();  // the pointer may still rest on a button: the rest of the list, previewed anew
}

void frmMorvane::UpdatePreview() {
  if (!m_file) return;
  const int index = m_pointedButton >= 0 ? m_pointedButton : m_focusedButton;
  if (m_running || index < 0 || !btnExe[index]->isEnabled()) {
    m_file->ShowPreview(std::nullopt);
  } else {
    m_file->ShowPreview(core::ConvModeFromIndex(index));
  }
}

void frmMorvane::btnCancel_Click() { m_session.blnCancel = true; }

}  // namespace ui
