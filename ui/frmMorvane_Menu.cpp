// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the menu commands every window shares, the font dialog, help, and the state of the menu bar.
#include "ui/frmMorvane.h"

#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/WindowLayout.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmDefault.h"
#include "dialogs/frmOption.h"
#include "kit/DocumentOpener.h"
#include "kit/OptionsFont.h"
#include "ui/PaneWindow.h"
#include "ui/mdiInDir.h"
#include "ui/mdiStatus.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QUrl>

#include <algorithm>

namespace ui {

void frmMorvane::mnuExit_Click() { close(); }

int frmMorvane::LargestFittingFontSize(const QFont& font) const {
  // The conversion buttons keep their designed size: a caption larger than its button would be cut.
  for (int size = kFontSizeMax; size > kFontSizeMin; --size) {
    QFont sized = font;
    sized.setPointSize(size);
    const QFontMetrics metrics(sized);
    bool fits = true;
    for (QPushButton* button : btnExe) {
      QStyleOptionButton option;
      option.initFrom(button);
      const QSize text(metrics.horizontalAdvance(button->text()), metrics.height());
      const QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
      fits = fits && needed.width() <= button->width() && metrics.height() <= button->height();
    }
    if (fits) return size;
  }
  return kFontSizeMin;
}

std::optional<QFont> frmMorvane::RunFontDialog(const QFont& initial) {
  // The dialog opens on the font the window draws with: a stored family this system lacks would otherwise open
  // it on the first family it lists.
  QFont inUse = initial;
  inUse.setFamily(QFontInfo(initial).family());
  QFontDialog dialog(inUse, this);
  // Scalable fonts only. The command keeps name, size, bold and italic, so the effects (underline, strike-out)
  // are not offered: Qt's own dialog is used on every platform, with its effects box hidden.
  dialog.setOption(QFontDialog::ScalableFonts, true);
  dialog.setOption(QFontDialog::DontUseNativeDialog, true);
  for (QCheckBox* effect : dialog.findChildren<QCheckBox*>()) {
    effect->hide();
    if (auto* box = qobject_cast<QGroupBox*>(effect->parentWidget())) box->hide();
  }
  // The sample shared its rows with the effects box, and went with it: it gets room and a Japanese text of its own.
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
    for (QLineEdit* sample : box->findChildren<QLineEdit*>()) {
      sample->setMinimumHeight(sample->fontMetrics().height() * 3);
      sample->setText(QStringLiteral("AaBbYyZz あア亜 ｱｲｳ"));
    }
  }
  // Only the sizes the settings keep and the buttons' captions fit, in the list and typed in.
  // The size list is the one of numbers, its edit the one showing the size given.
  QListView* sizeList = nullptr;
  for (QListView* list : dialog.findChildren<QListView*>()) {
    auto* model = qobject_cast<QStringListModel*>(list->model());
    bool numbers = model && !model->stringList().isEmpty();
    for (const QString& entry : model ? model->stringList() : QStringList()) {
      bool number = false;
      entry.toInt(&number);
      numbers = numbers && number;
    }
    if (numbers) sizeList = list;
  }
  QLineEdit* sizeEdit = nullptr;
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    if (edit->text() == QString::number(initial.pointSize())) sizeEdit = edit;
  }
  auto* validator = new QIntValidator(kFontSizeMin, kFontSizeMax, &dialog);
  if (sizeEdit) sizeEdit->setValidator(validator);
  auto keepRange = [this, &dialog, sizeList, sizeEdit, validator] {
    const int largest = LargestFittingFontSize(dialog.currentFont());
    validator->setTop(largest);
    auto* sizes = sizeList ? qobject_cast<QStringListModel*>(sizeList->model()) : nullptr;
    if (!sizes) return;
    QStringList kept;
    for (const QString& size : sizes->stringList()) {
      if (size.toInt() >= kFontSizeMin && size.toInt() <= largest) kept << size;
    }
    if (kept == sizes->stringList()) return;
    sizes->setStringList(kept);
    const qsizetype shown = sizeEdit ? kept.indexOf(sizeEdit->text()) : -1;
    if (shown >= 0) sizeList->setCurrentIndex(sizes->index(static_cast<int>(shown)));
  };
  // Two styles of one family may bear one name in the user's language (Italic and Oblique are both 斜体): the
  // list shows each name once, and either gives the same font.
  for (QListView* list : dialog.findChildren<QListView*>()) {
    auto* model = qobject_cast<QStringListModel*>(list->model());
    if (!model || list == sizeList || model->stringList().contains(inUse.family())) continue;
    auto onceEach = [list, model] {
      QStringList names = model->stringList();
      names.removeDuplicates();
      if (names == model->stringList()) return;
      const QString current = list->currentIndex().data().toString();
      model->setStringList(names);
      const qsizetype at = names.indexOf(current);
      if (at >= 0) list->setCurrentIndex(model->index(static_cast<int>(at)));
    };
    connect(model, &QAbstractItemModel::modelReset, &dialog, onceEach, Qt::QueuedConnection);
    onceEach();
  }
  if (sizeList && sizeList->model()) {
    // The dialog lists the sizes anew for every family.
    connect(sizeList->model(), &QAbstractItemModel::modelReset, &dialog, keepRange, Qt::QueuedConnection);
  }
  keepRange();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFont();
}

void frmMorvane::mnuFont_Click() {
  core::Options& options = m_session.options;
  const QFont initial = kit::OptionsFont(options);
  const std::optional<QFont> chosen = fontChooser ? fontChooser(initial) : RunFontDialog(initial);
  if (!chosen) return;  // a cancelled dialog holds what it was given

  core::FontChoice choice;
  // The family the window draws with kept is the stored font kept, whatever name this system gives it.
  choice.name = chosen->family() == QFontInfo(initial).family()
                    ? options.Font_Name
                    : kit::FontNameFromDialog(options.Font_Name, chosen->family());
  const double points = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : initial.pointSizeF();
  choice.size = std::clamp(points, double(kFontSizeMin), double(LargestFittingFontSize(*chosen)));
  choice.bold = chosen->bold();
  choice.italic = chosen->italic();
  if (!core::FontChoiceDiffers(choice, options.Font_Name, options.Font_Size, options.Font_Bold, options.Font_Italic))
    return;

  options.Font_Name = choice.name;
  options.Font_Size = core::FontSizeFromChoice(choice.size);
  options.Font_Bold = choice.bold;
  options.Font_Italic = choice.italic;
  // frmMenuMente keeps the font it was loaded with.
  std::vector<kit::CommonWindow*> windows{this};
  for (PaneWindow* pane : Panes()) windows.push_back(pane);
  windows.push_back(m_about);
  windows.push_back(m_option);
  windows.push_back(m_defaultWindow);
  for (kit::CommonWindow* window : windows) {
    if (window) window->SetFontData();
  }
}

void frmMorvane::mnuLogCopy_Click() {
  if (m_status) m_status->LogCopy();
}

void frmMorvane::mnuLogSave_Click() {
  if (m_status) m_status->LogSave();
}

void frmMorvane::mnuInDirDefault_Click() {
  if (!m_default || !m_inDir) return;
  dialogs::frmDefault& dialog = *m_default;
  dialog.pstr_lblDrive_Caption = resMorvane::ResText(resMorvane::id::kDefaultDriveCaption);
  dialog.pstr_cbxDrive_Hint = resMorvane::ResText(resMorvane::id::kDefaultSwitchTip);
  dialog.pblnYukoMukouOk = true;
  dialog.pblnDiskFreeOk = false;
  dialog.pstr_drvDrive_Hint = resMorvane::ResText(resMorvane::id::kDefaultDriveTip);
  dialog.pstr_dlbDir_Hint = resMorvane::ResText(resMorvane::id::kDefaultFolderTip);
  dialog.pstr_txtDir_Hint = resMorvane::ResText(resMorvane::id::kDefaultPathTip);
  dialog.pstr_InDir = m_inDir->DirName();
  dialog.DirName(m_inDir->Dir_In);
  dialog.Yuko(m_inDir->Dir_In_Yuko);
  dialog.exec();
  // The folder pane keeps its folder; the new start-up folder is used at the next start.
  if (dialog.pblnOk) {
    m_inDir->Dir_In = dialog.DirName();
    m_inDir->Dir_In_Yuko = dialog.Yuko();
  }
}

void frmMorvane::mnuOption_Click() {
  if (m_option) m_option->exec();
}

QUrl frmMorvane::HelpUrl() const {
  // Beside the program in the build tree; under share/doc once installed.
  const QString dir = QCoreApplication::applicationDirPath();
  const QString beside = dir + QStringLiteral("/help/index.html");
  if (QFileInfo::exists(beside)) return QUrl::fromLocalFile(beside);
  return QUrl::fromLocalFile(QDir::cleanPath(dir + QStringLiteral("/../share/doc/morvane2/help/index.html")));
}

void frmMorvane::mnuHelp_Click() {
  const QUrl url = HelpUrl();
  // With no program to show it (no desktop viewer installed) the user learns where the help is.
  const auto failed = [this, url] {
    m_session.ui.Message(resOwn::ResText(resOwn::Id::HelpNotShown) +
                         QDir::toNativeSeparators(url.toLocalFile()).toStdU16String());
  };
  if (urlOpener) {
    if (!urlOpener(url)) failed();
    return;
  }
  kit::OpenDocument(url, helpOpener, this, failed);
}

void frmMorvane::mnuAbout_Click() {
  if (m_about) m_about->exec();
}

QAction* frmMorvane::MenuBarAction(int item) const {
  switch (static_cast<PaneMenuItem>(item)) {
    case PaneMenuItem::Exit: return mnuExit;
    case PaneMenuItem::Font: return mnuFont;
    case PaneMenuItem::Log: return mnuLog->menuAction();
    case PaneMenuItem::Default: return mnuDefault->menuAction();
    case PaneMenuItem::Option: return mnuOption;
    case PaneMenuItem::Help: return mnuHelp;
    case PaneMenuItem::About: return mnuAbout;
  }
  return nullptr;
}

void frmMorvane::UpdateMenuBar() {
  if (m_menuBarHeld) return;
  PaneWindow* current = qobject_cast<PaneWindow*>(m_mdiArea->currentSubWindow());
  for (int item = 0; item < kPaneMenuItems; ++item) {
    bool enabled = true;
    if (current) {
      enabled = current->MenuItemEnabled(static_cast<PaneMenuItem>(item));
    } else {
      for (PaneWindow* pane : Panes()) {
        if (pane && !pane->MenuItemEnabled(static_cast<PaneMenuItem>(item))) enabled = false;
      }
    }
    if (QAction* action = MenuBarAction(item)) action->setEnabled(enabled);
  }
}

}  // namespace ui
