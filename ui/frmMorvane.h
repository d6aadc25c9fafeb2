// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the main window, a multiple-document frame with the conversion buttons above its five panes.
#pragma once

#include "core/ConvMode.h"
#include "core/InteractiveRun.h"
#include "kit/CommonWindow.h"
#include "kit/WindowPosition.h"
#include "ui/PaneHost.h"

#include <QElapsedTimer>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QPushButton;
class QShortcut;
class QUrl;

namespace core {
class Session;
}

namespace dialogs {
class frmAbout;
class frmDefault;
class frmMenuMente;
class frmOption;
}  // namespace dialogs

namespace ui {

class HandOverServer;
class PaneWindow;
class mdiFile;
class mdiInDir;
class mdiInFile;
class mdiOutFile;
class mdiStatus;

class frmMorvane : public QMainWindow, public kit::CommonWindow, public core::RunView, public PaneHost {
  Q_OBJECT
public:
  enum class LoadResult {
    EndProgram,  // "/U" or a silent run: no window, nothing saved
    Windowed,    // show the window and run the event loop
    Failed,      // a window could not load: its message was shown, the program ends without saving
  };

  // Creates the frame hidden; nothing is read before MDIForm_Load.
  explicit frmMorvane(core::Session& session, QWidget* parent = nullptr);
  ~frmMorvane() override;

  // Start-up: "/U", the Options, the silent run, then the window side of the load.
  LoadResult MDIForm_Load();
  // The first activation: shows the five panes (also run from the first showing of the frame).
  void MDIForm_Activate();
  // The layout pass: tiling under Resize and the cancel button's place.
  void MDIForm_Resize();
  // From then on a windowed start with paths first offers them to a window already open, and the window
  // listens for later starts (the program does this; tests of other things leave it off).
  void EnableHandOver() { m_handOverOn = true; }
  // Paths a later start handed over: added to the target list now, or when the run under way ends.
  void HandOverReceived(const std::vector<std::u16string>& paths);

  // CommonWindow
  bool LoadWindow() override { return MDIForm_Load() == LoadResult::Windowed; }
  void UnloadWindow() override;  // the shutdown steps: every window's keys in order, then OptionSave
  void SetFontData() override;
  void SetToolTip(bool blnToolTip) override;

  // core::RunView
  void SetConversionButtonsEnabled(bool enabled) override;
  void SetCancelEnabled(bool enabled) override;
  void SetPanesEnabled(bool enabled) override;
  void SetPaneMenusEnabled(bool enabled) override;
  void FilePaneSelectClear() override;
  void FilePaneRefresh() override;
  void RepaintTargets() override;
  void ProcessEvents() override;
  void BtnEnabledChange() override;
  void ShowFilesDone(int done, bool last) override;

  // Menu commands; every pane's item of the same name comes here.
  void mnuExit_Click();
  void mnuFont_Click();
  void mnuLogCopy_Click();
  void mnuLogSave_Click();
  // Takes back the most recent run after a question, logging each file put back; Ctrl+Z.
  void mnuLogUndo_Click();
  void mnuInDirDefault_Click();
  void mnuOption_Click();
  void mnuHelp_Click();
  void mnuAbout_Click();
  void btnExe_Click(int index);
  void btnCancel_Click();

  // PaneHost. The one menu bar shows the items of the current pane: an item is enabled while that pane's
  // Menu_Enabled flag is true (with no current pane, while every pane's is).
  void UpdateMenuBar() override;
  // The undo item is enabled while a kept run can be taken back and no run is under way: read from the journals,
  // or (after a run) as remembered.
  void UpdateUndoEnabled();
  void ShowUndoEnabled();
  // Before a repair over the target list: where it would leave names as ambiguous, whether to rename them all the
  // same (false for the seven conversions).
  bool AskForce(core::ConvMode mode);
  // A window's load failed: its message is shown and the program ends without saving.
  void WindowLoadFailed(const std::u16string& message) override;
  bool IsNormalState() const override;
  bool Running() const override { return m_running; }
  dialogs::frmMenuMente* MenuMente() const override { return m_menuMente; }
  void LoadFilePane() override;
  void ShowInFileFolder(const std::u16string& folder) override;
  void ShowInDirFolder(const std::u16string& folder) override;
  void FocusTargets() override;
  void FocusLog() override;
  bool FocusNextPrevChild(bool next) override { return MoveFocus(next); }
  void RunConversion(core::ConvMode mode) override;
  void RunFolderRepair(core::ConvMode mode, const std::u16string& folder) override;

  bool ProgramEnded() const { return m_programEnded; }
  bool FirstActivationDone() const { return m_activated; }
  // The help document beside the program.
  QUrl HelpUrl() const;
  static kit::PositionSpec Position();

  // The windows, null before they are created.
  mdiInDir* InDir() const { return m_inDir; }
  mdiInFile* InFile() const { return m_inFile; }
  mdiFile* File() const { return m_file; }
  mdiStatus* Status() const { return m_status; }
  mdiOutFile* OutFile() const { return m_outFile; }
  std::array<PaneWindow*, 5> Panes() const;
  // frmAbout, frmDefault, frmOption, frmMenuMente: the order of loading and of unloading.
  std::array<kit::CommonWindow*, 4> Dialogs() const;
  dialogs::frmAbout* About() const { return m_about; }
  dialogs::frmDefault* Default() const { return m_default; }
  dialogs::frmOption* Option() const { return m_option; }
  QMdiArea* MdiArea() const { return m_mdiArea; }

  // Seams for tests: the font dialog (nothing when cancelled) and the opening of the help document.
  std::function<std::optional<QFont>(const QFont& initial)> fontChooser;
  std::function<bool(const QUrl& url)> urlOpener;  // false: nothing could show it
  // The program that opens the help (kit::DesktopOpener()); empty: the system's shell.
  QString helpOpener;

  // Controls.
  QWidget* pnlMorvane = nullptr;
  std::array<QPushButton*, core::kConvModeCount> btnExe{};
  QPushButton* btnCancel = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuFont = nullptr;
  QMenu* mnuLog = nullptr;
  QAction* mnuLogCopy = nullptr;
  QAction* mnuLogSave = nullptr;
  QAction* mnuLogUndo = nullptr;
  QMenu* mnuDefault = nullptr;
  QAction* mnuInDirDefault = nullptr;
  QAction* mnuOption = nullptr;
  QAction* mnuHelp = nullptr;
  QAction* mnuAbout = nullptr;
  // The keys Ctrl+1 to Ctrl+7 of the conversion buttons.
  QKeySequence ConversionKey(int index) const;

  // The smallest and largest point size the font dialog hands back.
  static constexpr int kFontSizeMin = 8;
  static constexpr int kFontSizeMax = 72;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab and Shift+Tab from the bar's buttons: on through the whole frame, not round the bar alone.
  bool focusNextPrevChild(bool next) override;

private:
  void CreateActions();
  void CreateKeys();
  // The keyboard's groups in screen order (the button bar, then each pane shown) and the stops of one group.
  std::vector<QWidget*> FocusGroups() const;
  std::vector<QWidget*> TabStops(QWidget* group) const;
  int FocusGroupOf(const QWidget* widget) const;
  bool FocusStop(QWidget* stop, Qt::FocusReason reason);
  // Tab: the next stop of the frame, into the next group after a group's last stop; Shift+Tab back.
  bool MoveFocus(bool next);
  // F6 and Ctrl+Tab: the next group's focus (where it was left in a pane); Shift+F6 and Ctrl+Shift+Tab back.
  bool MovePane(bool next);
  void CreatePanel();
  void CreatePanes();
  void DeletePanes();
  bool LoadPanesHidden();
  bool LoadDialogs();
  void UnloadSilentPanes();
  void WindowSide();
  void EndProgram();
  QAction* MenuBarAction(int item) const;
  std::optional<QFont> RunFontDialog(const QFont& initial);
  // The largest point size (within the kept range) at which every conversion button's caption fits the button.
  int LargestFittingFontSize(const QFont& font) const;
  // During a run the window is drawn once per screen frame, not at every change.
  void SetFramePacing(bool paced);
  // "N / M" after the caption during a run, at each frame; the plain caption at its end.
  void ShowRunProgress(int done);
  // The target list previews the conversion of the button pointed at, else of the one with the focus.
  void UpdatePreview();
  QString MainCaption() const;
  // Draws what changed; `appended`: with the rows that the run log and the renamed list gained.
  void PaintRunFrame(bool appended = true);
  void ListenForHandOver();
  void AddHandedOver();

  core::Session& m_session;
  QMdiArea* m_mdiArea = nullptr;
  mdiInDir* m_inDir = nullptr;
  mdiInFile* m_inFile = nullptr;
  mdiFile* m_file = nullptr;
  mdiStatus* m_status = nullptr;
  mdiOutFile* m_outFile = nullptr;
  dialogs::frmAbout* m_about = nullptr;
  dialogs::frmDefault* m_default = nullptr;
  dialogs::frmOption* m_option = nullptr;
  dialogs::frmMenuMente* m_menuMente = nullptr;
  kit::CommonWindow* m_defaultWindow = nullptr;
  kit::CommonWindow* m_menuMenteWindow = nullptr;

  static constexpr qint64 kRunFrameMs = 16;    // one frame of a 60 Hz screen
  static constexpr qint64 kRunFrameShare = 4;  // a frame's gap, at least, against its drawing time
  QElapsedTimer m_frameClock;                  // since the run's start, then since the end of its last frame
  qint64 m_frameGapMs = kRunFrameMs;           // until the next frame
  bool m_runFramed = false;                    // the run under way has drawn a frame
  bool m_menuBarHeld = false;                  // the panes' menus change together; the bar follows after them
  bool m_framePaced = false;                   // a run draws the window itself
  bool m_paintingFrame = false;
  int m_runTotal = 0;  // the entries of the run under way
  int m_runDone = 0;   // its files done, renamed or not
  std::array<QShortcut*, core::kConvModeCount> m_exeKeys{};
  int m_pointedButton = -1;  // the conversion button under the pointer
  int m_focusedButton = -1;  // the conversion button with the keyboard focus
  QShortcut* m_cancelKey = nullptr;
  QHash<QWidget*, QPointer<QWidget>> m_groupFocus;  // the last focus in each keyboard group
  QMetaObject::Connection m_focusWatch;
  int m_targetSubscription = 0;
  bool m_windowed = false;      // the window side of the load completed
  bool m_activated = false;     // the first activation has shown the panes
  bool m_running = false;       // an interactive run is under way
  bool m_undoable = false;      // a kept run can be taken back, as last read or left by a run of this window
  bool m_unloaded = false;      // the shutdown steps have run
  bool m_programEnded = false;  // a failed load ended the program
  bool m_handOverOn = false;
  HandOverServer* m_handOverServer = nullptr;
  std::vector<std::u16string> m_handedOver;  // waiting for the run under way to end
};

}  // namespace ui
