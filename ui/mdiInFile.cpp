// SPDX-License-Identifier: GPL-3.0-or-later
// The file pane.
#include "ui/mdiInFile.h"

#include "core/FileNames.h"
#include "core/FilePaneAdd.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/FileList.h"
#include "kit/WaitCursor.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

// Resources of a static library are registered by hand, outside any namespace.
static void InitPaneResources() { Q_INIT_RESOURCE(panes); }

namespace ui {

namespace {

const std::u16string kDefaultFilter = u"*.*";
constexpr double kButtonWidth = 495;
constexpr double kButtonHeight = 375;

QString All(std::int16_t id) { return QString::fromStdU16String(resAll::ResText(id)); }
QString Morvane(std::int16_t id) { return QString::fromStdU16String(resMorvane::ResText(id)); }

}  // namespace

PaneSpec mdiInFile::MakeSpec() {
  return {"mdiInFile", u"Morvane2 mdiinFile Form_Load ERR", resMorvane::id::kInFileCaption, u"InFile_", 2595, 2445};
}

// Builds the pane around one FileList. The three buttons pass the list's files to
// m_session.targets through the core functions, while the pop-up entries act on the list itself.
// Controls are placed at fixed twip positions here; Form_Resize lays them out again from the
// pane's inner size.
mdiInFile::mdiInFile(core::Session& session, PaneHost& host) : PaneWindow(session, host, MakeSpec()) {
  // Has to run before the buttons are made: their ":/panes/..." icon paths find nothing until the
  // resources are registered.
  InitPaneResources();
  filFile = new kit::FileList(Client());
  filFile->setObjectName(QStringLiteral("filFile"));
  PlaceTwips(filFile, 0, 0, 2535, 1650);
  AddPopupSurface(filFile);
  connect(filFile, &kit::FileList::EnterPressed, this, [this] { m_host.FocusTargets(); });

  // Takes the member pointer by reference, so one lambda creates the button, stores it in its
  // field and wires its click.
  auto button = [this](QPushButton*& control, const char* name, const char* icon, double left,
                       void (mdiInFile::*handler)()) {
    control = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), Client());
    control->setObjectName(QString::fromLatin1(name));
    control->setAutoDefault(false);
    PlaceTwips(control, left, 2040, kButtonWidth, kButtonHeight);
    // Needs the size PlaceTwips has just set. At 15 twips a pixel, 495 by 375 twips is 33 by 25
    // pixels, so the icon side is min(32, 21, 29) = 21 and leaves a rim inside the button.
    const int side = std::min({32, control->height() - 4, control->width() - 4});
    control->setIconSize(QSize(side, side));
    connect(control, &QPushButton::clicked, this, handler);
  };
  button(btnAdd, "btnAdd", ":/panes/icons/add.svg", 120, &mdiInFile::btnAdd_Click);
  button(btnAddAll, "btnAddAll", ":/panes/icons/add_all.svg", 720, &mdiInFile::btnAddAll_Click);
  button(btnAddAllAll, "btnAddAllAll", ":/panes/icons/add_subfolders.svg", 1320, &mdiInFile::btnAddAllAll_Click);

  // The actions start without text; SetCaptions fills them in.
  auto item = [this](QAction*& action, const char* name, void (mdiInFile::*handler)()) {
    action = mnuPopup->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };
  item(mnuFilter, "mnuFilter", &mdiInFile::mnuFilter_Click);
  item(mnuRefresh, "mnuRefresh", &mdiInFile::RefreshForm);
  item(mnuAll, "mnuAll", &mdiInFile::SelectAll);
  item(mnuClear, "mnuClear", &mdiInFile::SelectClear);

  // A replaceable function instead of a direct call, so mnuFilter_Click can run without opening a
  // dialog.
  InputBox = [this](const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed) {
    return kit::AskInputBox(this, prompt, title, proposed);
  };
}

// btnAddAllAll keeps its own font: it shows a picture only.
std::vector<QWidget*> mdiInFile::FontControls() { return {filFile, btnAdd, btnAddAll}; }

void mdiInFile::SetCaptions() {
  mnuRefresh->setText(All(resAll::id::kRefreshMenu));
  mnuAll->setText(All(resAll::id::kSelectAllMenu));
  mnuClear->setText(All(resAll::id::kSelectClearMenu));
  // The filter entry also carries the current pattern, so its text is built separately and again
  // at every filter change.
  SetFilterCaption();
}

bool mdiInFile::LoadExtra() {
  // A stored pattern the list cannot take would fail every start; it gets the refused pattern's treatment.
  if (!filFile->SetPattern(m_session.options.Filter)) ApplyFilter(m_session.options.Filter);
  // Success even after a refusal: ApplyFilter has by then shown the message and gone back to the
  // default pattern.
  return true;
}

void mdiInFile::SetToolTip(bool blnToolTip) {
  filFile->setToolTip(blnToolTip ? Morvane(2001) : QString());
  btnAdd->setToolTip(blnToolTip ? Morvane(2002) : QString());
  btnAddAll->setToolTip(blnToolTip ? Morvane(2003) : QString());
  btnAddAllAll->setToolTip(blnToolTip ? Morvane(2004) : QString());
}

// Gives the list the space above the button row and keeps the buttons at their present size. The
// calculation is in twips; only the final moves are in pixels.
void mdiInFile::Form_Resize() {
  const double buttonHeight = kit::PixelsToTwipsY(btnAdd->height(), this);
  const double buttonWidth = kit::PixelsToTwipsX(btnAdd->width(), this);
  // b = H - the button's height - 180: the margins and the gap above the buttons.
  const core::FillLayout layout = core::PaneFill(InnerWidthTwips(), InnerHeightTwips(), buttonHeight + 60);
  // Without a move, the list and the buttons all stay where they are.
  if (!layout.move) return;
  // A layout without a height changes only the width; the list keeps the height it has now.
  const double listHeight = layout.height ? *layout.height : kit::PixelsToTwipsY(filFile->height(), this);
  PlaceTwips(filFile, 60, 60, layout.width, listHeight);
  // With an inner height of 2400 and buttons of 375 this is 2400 - 375 - 180 + 120 = 1965. The
  // buttons then end at 2340, 60 twips above the pane's bottom edge.
  const double top = core::RoundHalfEven(InnerHeightTwips() - buttonHeight - 180) + 120;
  btnAdd->move(kit::TwipsToPixelsX(60, this), kit::TwipsToPixelsY(top, this));
  btnAddAll->move(kit::TwipsToPixelsX(buttonWidth + 120, this), kit::TwipsToPixelsY(top, this));
  // Read back from btnAddAll after its move, so the order of these lines matters. With buttons 495
  // wide, btnAddAll stands at 615 and this one at 615 + 495 + 60 = 1170.
  const double allAllLeft =
      kit::PixelsToTwipsX(btnAddAll->x(), this) + kit::PixelsToTwipsX(btnAddAll->width(), this) + 60;
  btnAddAllAll->move(kit::TwipsToPixelsX(allAllLeft, this), kit::TwipsToPixelsY(top, this));
}

void mdiInFile::DirName(const std::u16string& strDirName) {
  // Setting the path reads the folder: that is the refresh.
  if (!filFile->SetPath(strDirName)) filFile->SetPath(platform::Fs().CurrentDir());
  SelectClear();
}

std::u16string mdiInFile::DirName() const { return core::LongPathGet(filFile->Path()); }

// The list's answer is dropped: a refused pattern brings no message here, unlike in ApplyFilter.
void mdiInFile::FilePattern(const std::u16string& strPattern) { filFile->SetPattern(strPattern); }

void mdiInFile::RefreshForm() {
  filFile->Refresh();
  SelectClear();
}

void mdiInFile::SelectClear() { filFile->clearSelection(); }

void mdiInFile::SelectAll() { filFile->selectAll(); }

// Works on a copy of the rows: the core function changes the selected flags in that copy, and the
// differences are then carried back to the list.
void mdiInFile::AddListed(AddKind kind) {
  kit::WaitCursor wait;
  std::vector<core::ListedFile> entries;
  entries.reserve(static_cast<std::size_t>(filFile->ListCount()));
  for (int i = 0; i < filFile->ListCount(); ++i) entries.push_back({filFile->List(i), filFile->Selected(i)});
  // Must be taken before the call below, which changes entries in place; it is the only record of
  // the earlier flags.
  const std::vector<core::ListedFile> before = entries;
  if (kind == AddKind::Selected) {
    core::AddSelectedFiles(m_session.targets, filFile->Path(), entries);
  } else {
    core::AddAllFiles(m_session.targets, filFile->Path(), entries);
  }
  // The entries taken lose their selection; after a refusal the rest keep theirs.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entry i stands for row i, so the core functions must keep the number and order of the
    // entries. Rows whose flag did not change are left alone.
    if (entries[i].selected != before[i].selected) filFile->SetSelected(static_cast<int>(i), entries[i].selected);
  }
  m_host.BtnEnabledChange();
}

void mdiInFile::btnAdd_Click() { AddListed(AddKind::Selected); }

void mdiInFile::btnAddAll_Click() { AddListed(AddKind::All); }

// Ignores the selected rows: the core function gets the folder and the parsed pattern and finds
// the files itself. If the pattern does not parse nothing is added, but the selection is still
// cleared and the host still told.
void mdiInFile::btnAddAllAll_Click() {
  kit::WaitCursor wait;
  // The list's own pattern applies in every folder visited.
  if (const auto pattern = names::FilePattern::Parse(filFile->Pattern())) {
    core::AddFilesWithSubfolders(m_session.targets, filFile->Path(), *pattern);
  }
  SelectClear();
  m_host.BtnEnabledChange();
}

// Reads the pattern from the Options, so a new one must be stored there before this call.
void mdiInFile::SetFilterCaption() {
  // "&" would mark an access key; the caption shows the pattern as it is.
  QString pattern = QString::fromStdU16String(m_session.options.Filter);
  // A pattern "a&b" becomes "a&&b", which Qt draws with a single "&".
  pattern.replace(u'&', QStringLiteral("&&"));
  mnuFilter->setText(Morvane(2010) + u'(' + pattern + u')');
}

void mdiInFile::ApplyFilter(const std::u16string& pattern) {
  bool applied = false;
  // LoadExtra passes options.Filter itself, so pattern may refer to this very string. Storing the
  // default below then changes pattern too, and it must not be read as the refused text after
  // that.
  m_session.options.Filter = pattern;
  SetFilterCaption();
  applied = filFile->SetPattern(pattern);
  if (applied) return;
  // Shown while the Options and the caption still hold the refused pattern; the default replaces
  // both afterwards.
  m_session.ui.Message(resMorvane::ResText(resMorvane::id::kFilterRefused));
  m_session.options.Filter = kDefaultFilter;
  SetFilterCaption();
  filFile->SetPattern(kDefaultFilter);
}

void mdiInFile::mnuFilter_Click() {
  if (!InputBox) return;
  const std::optional<std::u16string> answer =
      InputBox(resMorvane::ResText(resMorvane::id::kFilterPrompt) + u"\r" + m_session.options.Filter,
               resMorvane::ResText(resMorvane::id::kFilterTitle), u"");
  if (!answer || answer->empty()) return;
  ApplyFilter(*answer);
}

}  // namespace ui
