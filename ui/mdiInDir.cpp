// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane.
#include "ui/mdiInDir.h"

#include "core/RepairTexts.h"
#include "core/Session.h"
#include "core/StartFolder.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "dialogs/frmMenuMente.h"
#include "kit/DriveList.h"
#include "kit/FolderList.h"
#include "kit/ShownFolder.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

namespace {

// The maintenance dialog as the alias table hands itself over.
class MenuMenteAdapter : public core::MenuMenteData {
public:
  // Holds only a reference, so the dialog must outlive the adapter. mnuMente_Click keeps it on the
  // stack and uses it on both sides of exec.
  explicit MenuMenteAdapter(dialogs::frmMenuMente& dialog) : m_dialog(dialog) {}
  void Set_Menu(std::int16_t intIndex, const std::u16string& strName, const std::u16string& strDir) override {
    m_dialog.Set_Menu(intIndex, strName, strDir);
  }
  void Get_Menu(std::int16_t intIndex, std::u16string& strName, std::u16string& strDir) override {
    m_dialog.Get_Menu(intIndex, strName, strDir);
  }
  std::int16_t MenuCount() override { return m_dialog.MenuCount(); }

private:
  dialogs::frmMenuMente& m_dialog;
};

// A menu caption that shows the text as typed: "&" would otherwise mark an access key.
QString MenuText(const std::u16string& text) {
  QString caption = QString::fromStdU16String(text);
  // An alias named "R&D" becomes "R&&D", which the menu shows as "R&D" again.
  caption.replace(u'&', QStringLiteral("&&"));
  return caption;
}

QString All(std::int16_t id) { return QString::fromStdU16String(resAll::ResText(id)); }
QString Morvane(std::int16_t id) { return QString::fromStdU16String(resMorvane::ResText(id)); }

}  // namespace

PaneSpec mdiInDir::MakeSpec() {
  return {"mdiInDir", u"Morvane2 mdiinDir Form_Load ERR", resMorvane::id::kInDirCaption, u"InDir_", 1905, 2250};
}

mdiInDir::mdiInDir(core::Session& session, PaneHost& host) : PaneWindow(session, host, MakeSpec()) {
  drvDrive = new kit::DriveList(Client());
  drvDrive->setObjectName(QStringLiteral("drvDrive"));
  dlbDir = new kit::FolderList(Client());
  dlbDir->setObjectName(QStringLiteral("dlbDir"));
  txtDir = new QLineEdit(Client());
  txtDir->setObjectName(QStringLiteral("txtDir"));
  txtDir->setReadOnly(true);
  // The pane's pop-up is the only menu here; the text box's own would open on top of it.
  txtDir->setContextMenuPolicy(Qt::PreventContextMenu);
  PlaceTwips(drvDrive, 120, 120, 1695, 315);
  PlaceTwips(dlbDir, 120, 480, 1695, 1215);
  PlaceTwips(txtDir, 120, 1800, 1695, 375);
  // The heights are fitted here and again in Form_Resize, which works out the folder list's place
  // from them.
  FitControlHeights();
  AddPopupSurface(dlbDir);
  AddPopupSurface(txtDir);
  drvDrive->installEventFilter(this);

  connect(drvDrive, &kit::DriveList::DriveChanged, this, &mdiInDir::drvDrive_Change);
  connect(drvDrive, &kit::DriveList::EnterPressed, this, [this] { dlbDir->setFocus(); });
  connect(dlbDir, &kit::FolderList::PathChanged, this, &mdiInDir::dlbDir_Change);

  auto item = [this](const char* name, void (mdiInDir::*handler)()) {
    QAction* action = mnuPopup->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  mnuRefresh = item("mnuRefresh", &mdiInDir::mnuRefresh_Click);
  mnuAdd = item("mnuAdd", &mdiInDir::mnuAdd_Click);
  mnuMente = item("mnuMente", &mdiInDir::mnuMente_Click);
  // The repairs of the shown folder and everything under it, an action of their own beside the target list.
  mnuPopup->addSeparator();
  for (const core::ConvMode mode : core::OfferedRepairs()) {
    QAction* action = mnuPopup->addAction(QString());
    action->setObjectName(QStringLiteral("mnuRepair%1").arg(static_cast<int>(mode)));
    // The mode is captured by value; the loop variable is gone when the item is clicked.
    connect(action, &QAction::triggered, this, [this, mode] { RepairClick(mode); });
    // The position in mnuRepair is the position in OfferedRepairs. SetCaptions pairs the two by
    // index, so the order must stay the same.
    mnuRepair.push_back(action);
  }
  mnuBar = mnuPopup->addSeparator();
  mnuBar->setObjectName(QStringLiteral("mnuBar"));
  // An item for every slot is made once. ShowAliases afterwards only sets texts and visibility,
  // and the index bound to each item stays valid.
  for (int i = 0; i < core::FolderAliases::kSlots; ++i) {
    mnuAddDir[i] = mnuPopup->addAction(QString());
    mnuAddDir[i]->setObjectName(QStringLiteral("mnuAddDir%1").arg(i));
    connect(mnuAddDir[i], &QAction::triggered, this, [this, i] { mnuAddDir_Click(i); });
  }
  // Brings the items in line with the table before LoadExtra has read it, so that slots without an
  // alias do not stand in the menu as blank lines.
  ShowAliases();

  InputBox = [this](const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed) {
    return kit::AskInputBox(this, prompt, title, proposed);
  };
}

std::vector<QWidget*> mdiInDir::FontControls() { return {drvDrive, dlbDir, txtDir}; }

void mdiInDir::SetCaptions() {
  mnuRefresh->setText(All(resAll::id::kRefreshMenu));
  mnuAdd->setText(All(resAll::id::kAliasAddMenu));
  mnuMente->setText(All(resAll::id::kAliasMenteMenu));
  const std::vector<core::ConvMode> repairs = core::OfferedRepairs();
  // Bounded by both sizes, so a difference between the offered repairs and the items made cannot
  // index past either.
  for (std::size_t i = 0; i < repairs.size() && i < mnuRepair.size(); ++i) {
    mnuRepair[i]->setText(QString::fromStdU16String(core::RepairCaption(repairs[i])));
  }
}

void mdiInDir::SetToolTip(bool blnToolTip) {
  drvDrive->setToolTip(blnToolTip ? Morvane(1001) : QString());
  dlbDir->setToolTip(blnToolTip ? Morvane(1002) : QString());
  txtDir->setToolTip(blnToolTip ? Morvane(1003) : QString());
}

QWidget* mdiInDir::FirstFocus() { return drvDrive; }

bool mdiInDir::eventFilter(QObject* watched, QEvent* event) {
  // The drive list has no pop-up: its right-button press must not reach the pane's background.
  if (watched == drvDrive && drvDrive && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    return true;
  return PaneWindow::eventFilter(watched, event);
}

bool mdiInDir::LoadData() {
  core::SettingsStore& store = m_session.store;
  // Must be set before LoadStartFolder, which is given it, and before LoadExtra, which reads the
  // aliases with it. LoadData therefore has to run before LoadExtra.
  m_application = core::FolderPaneApplication(store);
  const core::StartFolderSettings settings = core::LoadStartFolder(store, m_application, platform::Fs().CurrentDir());
  Dir_In = settings.Dir_In;
  Dir_In_Yuko = settings.Dir_In_Yuko;
  // The file pane is loaded before it receives its first folder. Should its load fail, it has ended the program
  // with its own message.
  m_host.LoadFilePane();
  // With Dir_In_Yuko set the pane opens Dir_In, otherwise OldDir_In. The call goes through
  // RefreshForm to dlbDir_Change, which hands the file pane its first folder.
  DirName(Dir_In_Yuko ? Dir_In : settings.OldDir_In);
  return true;
}

bool mdiInDir::LoadExtra() {
  m_aliases.Load(m_session.store, m_application);
  ShowAliases();
  return true;
}

void mdiInDir::SaveExtra() {
  core::StartFolderSettings settings;
  settings.Dir_In = Dir_In;
  settings.Dir_In_Yuko = Dir_In_Yuko;
  // The folder shown at this moment is passed beside the settings. If this save fails, the aliases
  // are not written either.
  if (!core::SaveStartFolder(m_session.store, settings, DirName())) return;
  m_aliases.Save(m_session.store);
}

std::u16string mdiInDir::DirName() const { return kit::ShownFolder(*dlbDir); }

void mdiInDir::DirName(const std::u16string& strDirName) {
  // Both lists are set first. The refresh then runs even when the folder is the one already shown,
  // so asking for the same folder again re-reads it.
  kit::ShowFolder(*drvDrive, *dlbDir, strDirName);
  RefreshForm();
}

void mdiInDir::RefreshForm() {
  drvDrive->Refresh();
  dlbDir->Refresh();
  // Called directly and not left to PathChanged, so that the text and the file pane are renewed
  // even when the path is the same as before.
  dlbDir_Change();
}

// The text and the file pane are not touched here. They follow in dlbDir_Change, which the folder
// list's PathChanged runs.
void mdiInDir::drvDrive_Change() { kit::FollowDrive(*drvDrive, *dlbDir); }

void mdiInDir::dlbDir_Change() {
  // The drive list and the text are brought in line before the host hears of the folder, so the
  // pane already agrees with itself when the file pane reacts.
  kit::FollowFolder(*drvDrive, *dlbDir);
  SetDirText();
  m_host.ShowInFileFolder(dlbDir->Path());
}

void mdiInDir::SetDirText() {
  const std::u16string longPath = DirName();
  // Shortened and made visible for display only. Code that needs the folder must ask DirName() and
  // not read txtDir. With no folder the text is simply empty.
  const std::u16string shown = longPath.empty() ? std::u16string() : names::VisibleText(names::ShortDispPath(longPath));
  txtDir->setText(QString::fromStdU16String(shown));
}

void mdiInDir::FitControlHeights() {
  // The drive list and the text take the height their font needs, never less than designed.
  drvDrive->resize(drvDrive->width(), std::max(kit::TwipsToPixelsY(315, this), drvDrive->sizeHint().height()));
  txtDir->resize(txtDir->width(), std::max(kit::TwipsToPixelsY(375, this), txtDir->sizeHint().height()));
}

void mdiInDir::Form_Resize() {
  // Comes first because the two heights read next enter every position below.
  FitControlHeights();
  const double driveHeight = kit::PixelsToTwipsY(drvDrive->height(), this);
  const double textHeight = kit::PixelsToTwipsY(txtDir->height(), this);
  // b = H - 240 - the two heights: the margins and gaps around the folder list.
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips(), 120 + driveHeight + textHeight);
  if (!layout.move) return;
  PlaceTwips(drvDrive, 60, 60, layout.width, driveHeight);
  drvDrive->update();
  const double listTop = driveHeight + 120;
  // Without a height in the layout the folder list keeps its own, while the text below is still
  // placed by b.
  const double listHeight = layout.height ? *layout.height : kit::PixelsToTwipsY(dlbDir->height(), this);
  PlaceTwips(dlbDir, 60, listTop, layout.width, listHeight);
  const double b = core::RoundHalfEven(InnerHeightTwips() - 240 - driveHeight - textHeight);
  PlaceTwips(txtDir, 60, listTop + b + 60, layout.width, textHeight);
}

void mdiInDir::ShowAliases() {
  const int count = m_aliases.Count();
  // With three aliases, items 0 to 2 show their names, and the rest are emptied and hidden. Has to
  // be called after every change of the table.
  for (int i = 0; i < core::FolderAliases::kSlots; ++i) {
    mnuAddDir[i]->setText(i < count ? MenuText(m_aliases.Name(i)) : QString());
    mnuAddDir[i]->setVisible(i < count);
  }
  mnuBar->setVisible(m_aliases.MenteEnabled());
  mnuMente->setEnabled(m_aliases.MenteEnabled());
  mnuAdd->setEnabled(m_aliases.AddEnabled());
}

void mdiInDir::mnuRefresh_Click() { RefreshForm(); }

// The frame turns away an empty folder and asks before it starts. If the repair reports a folder
// name at its end, the frame opens it here through DirName.
void mdiInDir::RepairClick(core::ConvMode mode) { m_host.RunFolderRepair(mode, DirName()); }

void mdiInDir::mnuAdd_Click() {
  if (!m_aliases.AddEnabled() || !InputBox) return;
  // Read once before the box opens, so that prompt, proposal and stored alias all mean the same
  // folder.
  const std::u16string dir = DirName();
  const std::optional<std::u16string> answer = InputBox(
      core::FolderAliases::AddPrompt(dir), core::FolderAliases::AddTitle(), core::FolderAliases::AddProposal(dir));
  // A cancelled box gives no value and a cleared one an empty name; neither adds an alias.
  if (!answer || answer->empty()) return;
  if (m_aliases.Add(*answer, dir, m_session.ui) == core::FolderAliases::AddResult::Added) ShowAliases();
}

void mdiInDir::mnuAddDir_Click(int index) {
  // There are more slots than aliases as a rule, so the index is held against the table and not
  // against the number of items.
  if (index < 0 || index >= m_aliases.Count()) return;
  // A folder that is gone leads to the process's current folder.
  DirName(m_aliases.JumpTarget(index));
}

void mdiInDir::mnuMente_Click() {
  // The dialog belongs to the host and may be null; then the command does nothing.
  dialogs::frmMenuMente* dialog = m_host.MenuMente();
  if (!m_aliases.MenteEnabled() || !dialog) return;
  MenuMenteAdapter adapter(*dialog);
  // The dialog is filled before it opens and edits its own entries. The table is untouched until
  // TakeFrom.
  m_aliases.HandTo(adapter);
  dialog->pstr_Me_Caption = resMorvane::ResText(resMorvane::id::kInDirCaption);
  dialog->exec();
  // Closed without OK: the edits are dropped and the table and menu stay as they were.
  if (!dialog->pblnOk) return;
  // Changes the table in memory; SaveExtra writes it to the settings.
  m_aliases.TakeFrom(adapter);
  ShowAliases();
}

}  // namespace ui
