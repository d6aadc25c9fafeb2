// frmMorvane: construction of the frame, its panes and dialogs, and the run view of the interactive run.
#include "ui/frmMorvane.h"

#include "core/Session.h"
#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmOption.h"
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
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

frmMorvane::frmMorvane(core::Session& session, QWidget* parent) : QMainWindow(parent), m_session(session) {
  setObjectName(QStringLiteral("frmMorvane"));
  setWindowIcon(kit::ProgramIcon());
  CreateActions();
  CreatePanel();
  // The conversion buttons follow the target list wherever it changes; a run sets them itself at its end.
  m_targetSubscription = m_session.targets.Subscribe([this](const core::ListChange& change) {
    using Kind = core::ListChange::Kind;
    if (m_running) return;
    if (change.kind == Kind::Inserted || change.kind == Kind::Removed || change.kind == Kind::Reset)
      BtnEnabledChange();
  });
}

frmMorvane::~frmMorvane() {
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
  }
  btnCancel = new QPushButton(pnlMorvane);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(kit::TwipsToPixelsX(6840, this), kit::TwipsToPixelsY(120, this),
                         kit::TwipsToPixelsX(1335, this), kit::TwipsToPixelsY(375, this));
  connect(btnCancel, &QPushButton::clicked, this, &frmMorvane::btnCancel_Click);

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

void frmMorvane::SetCancelEnabled(bool enabled) { btnCancel->setEnabled(enabled); }

void frmMorvane::SetPanesEnabled(bool enabled) {
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->setEnabled(enabled);
  }
}

void frmMorvane::SetPaneMenusEnabled(bool enabled) {
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->Menu_Enabled(core::BoolText(enabled));
  }
}

void frmMorvane::FilePaneSelectClear() {
  if (m_inFile) m_inFile->SelectClear();
}

void frmMorvane::FilePaneRefresh() {
  if (m_inFile) m_inFile->RefreshForm();
}

void frmMorvane::RepaintTargets() {
  if (!m_frameClock.isValid() || m_frameClock.hasExpired(kRunFrameMs)) PaintRunFrame();
}

std::vector<QWidget*> frmMorvane::FramePacedWidgets() const {
  std::vector<QWidget*> widgets{pnlMorvane};
  for (PaneWindow* pane : Panes()) {
    if (pane) widgets.push_back(pane);
  }
  return widgets;
}

void frmMorvane::SetFramePacing(bool paced) {
  for (QWidget* widget : FramePacedWidgets()) widget->setUpdatesEnabled(!paced);
  m_frameClock.invalidate();
  if (!paced && m_status) m_status->FollowNow();
}

void frmMorvane::PaintRunFrame() {
  m_frameClock.start();
  if (m_status) m_status->FollowNow();
  const std::vector<QWidget*> widgets = FramePacedWidgets();
  // Turning updates on marks the widgets for drawing; the first repaint draws the window's every change.
  for (QWidget* widget : widgets) widget->setUpdatesEnabled(true);
  if (!widgets.empty()) widgets.front()->window()->repaint();
  for (QWidget* widget : widgets) widget->setUpdatesEnabled(false);
}

void frmMorvane::ProcessEvents() { QCoreApplication::processEvents(); }

void frmMorvane::BtnEnabledChange() {
  SetConversionButtonsEnabled(m_session.targets.Count() > 0);
}

void frmMorvane::btnExe_Click(int index) {
  if (const std::optional<core::ConvMode> mode = core::ConvModeFromIndex(index)) RunConversion(*mode);
}

void frmMorvane::RunConversion(core::ConvMode mode) {
  if (m_running) return;
  m_running = true;
  // A run draws its window once per screen frame, not at every file: a thousand full repaints would take many
  // times as long as the renaming itself, and no screen shows more than its frames.
  SetFramePacing(true);
  core::RunInteractive(m_session, mode, *this);
  m_running = false;
  SetFramePacing(false);
}

void frmMorvane::btnCancel_Click() { m_session.blnCancel = true; }

}  // namespace ui
