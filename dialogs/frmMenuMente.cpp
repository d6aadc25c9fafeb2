// SPDX-License-Identifier: GPL-3.0-or-later
// frmMenuMente: the alias tables, the list that decides what is handed back, and the editing commands.
#include "frmMenuMente.h"

#include "DialogGeometry.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/res/resAll.h"
#include "kit/InputBox.h"
#include "kit/WindowPosition.h"
#include "names/basAll.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <initializer_list>
#include <utility>

// Resources of a static library are registered by hand, outside any namespace.
static void InitDialogResources() { Q_INIT_RESOURCE(dialogs); }

namespace dialogs {

namespace {

const kit::PositionSpec kPosition{u"MenuMente_", false, true, 1000, 1000};

QString All(std::int16_t id) { return QtText(resAll::ResText(id)); }

// A list of one choice that the user cannot leave without one: a click beside the entries, or Ctrl with a click or
// the space bar on the chosen entry, leaves the choice as it is.
class OneChoiceList : public QListWidget {
public:
  using QListWidget::QListWidget;

protected:
  // For an invalid index the base class would clear the selection, SelectedEntry() would give -1
  // and the editing commands would do nothing. setCurrentRow() with an explicit command, as in
  // SelectEntry, does not pass through here.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
    return command;
  }
};

}  // namespace

// Builds a dialog around one rule: row i of lbxMenu shows slot i of strMenteName and strMenteDir.
// Set_Menu fills the slots, Form_Activate builds the rows from them, the commands change both
// together, and Get_Menu reads the slots back.
frmMenuMente::frmMenuMente(core::Session& session, QWidget* parent) : PlacedDialog(session, kPosition, parent) {
  // Must come before the icons below, whose paths lead into this resource.
  InitDialogResources();
  txtDir = new QLineEdit(this);
  txtDir->setReadOnly(true);
  lbxMenu = new OneChoiceList(this);
  lbxMenu->setSelectionMode(QAbstractItemView::SingleSelection);
  // Sorting would break the match between row number and slot number.
  lbxMenu->setSortingEnabled(false);
  btnUp = new QPushButton(QIcon(QStringLiteral(":/dialogs/icons/up.svg")), QString(), this);
  btnDown = new QPushButton(QIcon(QStringLiteral(":/dialogs/icons/down.svg")), QString(), this);
  btnDel = new QPushButton(QIcon(QStringLiteral(":/dialogs/icons/delete.svg")), QString(), this);
  btnDelAll = new QPushButton(QIcon(QStringLiteral(":/dialogs/icons/delete_all.svg")), QString(), this);
  btnName = new QPushButton(this);
  btnOk = new QPushButton(this);
  btnCancel = new QPushButton(this);
  for (QPushButton* button : {btnUp, btnDown, btnDel, btnDelAll, btnName, btnOk, btnCancel}) {
    button->setAutoDefault(false);  // neither Enter nor Escape closes the dialog
  }
  NameControls({{txtDir, "txtDir"},
                {lbxMenu, "lbxMenu"},
                {btnUp, "btnUp"},
                {btnDown, "btnDown"},
                {btnDel, "btnDel"},
                {btnDelAll, "btnDelAll"},
                {btnName, "btnName"},
                {btnOk, "btnOk"},
                {btnCancel, "btnCancel"}});

  // The input box is a replaceable function; this default uses the dialog as its parent.
  // btnName_Click treats an empty function as a cancelled question.
  InputBox = [this](const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed) {
    return kit::AskInputBox(this, prompt, title, proposed);
  };

  connect(btnOk, &QPushButton::clicked, this, &frmMenuMente::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmMenuMente::btnCancel_Click);
  connect(btnName, &QPushButton::clicked, this, &frmMenuMente::btnName_Click);
  connect(btnUp, &QPushButton::clicked, this, &frmMenuMente::btnUp_Click);
  connect(btnDown, &QPushButton::clicked, this, &frmMenuMente::btnDown_Click);
  connect(btnDel, &QPushButton::clicked, this, &frmMenuMente::btnDel_Click);
  connect(btnDelAll, &QPushButton::clicked, this, &frmMenuMente::btnDelAll_Click);
  // Reports the user's choices. Code that changes the list blocks this signal and calls
  // lbxMenu_Click itself when the rows and slots agree again.
  connect(lbxMenu, &QListWidget::itemSelectionChanged, this, &frmMenuMente::lbxMenu_Click);

  setFixedSize(kit::TwipsToPixelsX(6210, this), kit::TwipsToPixelsY(2760, this));
  PlaceControls();
}

void frmMenuMente::PlaceControls() {
  PlaceAt(txtDir, this, 120, 120, 6015, 285, 345);
  PlaceAt(lbxMenu, this, 120, 480, 3975, 2010, 2010);
  PlaceAt(btnUp, this, 4200, 480, 495, 375, 375);
  PlaceAt(btnDown, this, 4200, 960, 495, 375, 375);
  PlaceAt(btnDel, this, 4200, 1800, 495, 375, 375);
  PlaceAt(btnDelAll, this, 4200, 2280, 495, 375, 375);
  PlaceAt(btnName, this, 4800, 480, 1335, 375, 465);
  PlaceAt(btnOk, this, 4800, 1800, 1335, 375, 465);
  PlaceAt(btnCancel, this, 4800, 2280, 1335, 375, 465);
  // The 32 x 32 pictures are drawn as large as the designed buttons allow.
  const int side = std::min({32, btnUp->height() - 4, btnUp->width() - 4});
  for (QPushButton* button : {btnUp, btnDown, btnDel, btnDelAll}) button->setIconSize(QSize(side, side));
}

// Empties all slots, so Set_Menu has to be called after this. The tips are set here and not at
// each showing, so a later change of the option needs its own SetToolTip call.
bool frmMenuMente::LoadWindow() {
  if (!RestorePlace()) return false;
  SetFontData();
  btnOk->setText(All(resAll::id::kOkCaption));
  btnCancel->setText(All(resAll::id::kDialogCancelCaption));
  btnName->setText(All(resAll::id::kMenteNameCaption));
  PlaceControls();
  SetToolTip(m_session.options.Tip);
  strMenteName.fill(std::u16string());
  strMenteDir.fill(std::u16string());
  return true;
}

void frmMenuMente::SetFontData() { SetOptionsFont({btnOk, btnCancel, btnName, txtDir, lbxMenu}); }

void frmMenuMente::SetToolTip(bool blnToolTip) {
  // The array size has to equal the number of rows: a larger one would leave null controls for the
  // loops below to call.
  const std::array<std::pair<QWidget*, std::int16_t>, 9> tips{{{btnOk, resAll::id::kOkTip},
                                                               {btnCancel, resAll::id::kDialogCancelTip},
                                                               {btnName, resAll::id::kMenteNameTip},
                                                               {txtDir, resAll::id::kMenteFolderTip},
                                                               {lbxMenu, resAll::id::kMenteListTip},
                                                               {btnUp, resAll::id::kMenteUpTip},
                                                               {btnDown, resAll::id::kMenteDownTip},
                                                               {btnDel, resAll::id::kMenteDelTip},
                                                               {btnDelAll, resAll::id::kMenteDelAllTip}}};
  if (blnToolTip) {
    for (const auto& [control, id] : tips) control->setToolTip(All(id));
    return;
  }
  for (const auto& tip : tips) tip.first->setToolTip(QString());
}

// Writes the slot alone. The list is rebuilt from the slots by Form_Activate, so a call while the
// dialog is showing does not change the rows.
void frmMenuMente::Set_Menu(std::int16_t intIndex, const std::u16string& strName, const std::u16string& strDir) {
  if (intIndex < 0 || intIndex >= kSlots) return;
  strMenteName[static_cast<std::size_t>(intIndex)] = strName;
  strMenteDir[static_cast<std::size_t>(intIndex)] = strDir;
}

// Both results are cleared first, so an index outside the list gives empty strings. With slots 0,
// 1 and 3 filled and 2 empty, the list has two rows and index 3 gives nothing, although its slot
// still holds text.
void frmMenuMente::Get_Menu(std::int16_t intIndex, std::u16string& strName, std::u16string& strDir) const {
  strName.clear();
  strDir.clear();
  if (intIndex < 0 || intIndex >= kSlots || intIndex >= lbxMenu->count()) return;
  strName = strMenteName[static_cast<std::size_t>(intIndex)];
  strDir = strMenteDir[static_cast<std::size_t>(intIndex)];
}

// Three rows give 2, so the caller's loop runs up to and including this value, and not at all for
// -1.
std::int16_t frmMenuMente::MenuCount() const {
  return static_cast<std::int16_t>(std::min(lbxMenu->count(), int(kSlots)) - 1);
}

void frmMenuMente::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event from the window system, such as a restore after minimising, must not rebuild the
  // list, which would reset pblnOk and move the choice back to the first row.
  if (!event->spontaneous()) Form_Activate();
}

void frmMenuMente::keyPressEvent(QKeyEvent* event) {
  if (!SwallowClosingKey(event)) QDialog::keyPressEvent(event);
}

void frmMenuMente::Form_Activate() {
  pblnOk = false;
  setWindowTitle(QtText(pstr_Me_Caption + resAll::ResText(resAll::id::kMenteCaption)));
  {
    // Without the blocker, clearing the list could run lbxMenu_Click while rows and slots
    // disagree. The braces end the blocking before an entry is selected.
    const QSignalBlocker quiet(lbxMenu);
    lbxMenu->clear();
    for (std::size_t i = 0; i < kSlots; ++i) {
      // A slot with an empty name or folder ends the list; the slots after it are dropped on confirming.
      if (strMenteName[i].empty() || strMenteDir[i].empty()) break;
      lbxMenu->addItem(QtText(strMenteName[i]));
    }
  }
  if (lbxMenu->count() == 0) {
    txtDir->clear();
  } else {
    SelectEntry(0);
  }
  // Has to come before the focus is set, because a disabled control cannot take it. With no
  // aliases the focus goes to the cancel button.
  MenteEnabledChange();
  if (lbxMenu->isEnabled()) {
    lbxMenu->setFocus();
  } else {
    btnCancel->setFocus();
  }
}

// The set and cancel buttons are left out, so a list emptied by the user can still be confirmed;
// MenuCount() is then -1.
void frmMenuMente::MenteEnabledChange() {
  const bool any = lbxMenu->count() > 0;
  for (QWidget* control :
       std::initializer_list<QWidget*>{txtDir, lbxMenu, btnUp, btnDown, btnDel, btnDelAll, btnName}) {
    control->setEnabled(any);
  }
}

// Asks for the selected row and not the current one, as Qt keeps the two apart; -1 means no
// selection.
int frmMenuMente::SelectedEntry() const {
  const QList<QListWidgetItem*> selected = lbxMenu->selectedItems();
  return selected.isEmpty() ? -1 : lbxMenu->row(selected.front());
}

// Calls the handler directly because the signal comes only when the selection changes. After a
// delete the same row number may stay selected while it stands for another folder, and the text
// must still follow.
void frmMenuMente::SelectEntry(int index) {
  {
    const QSignalBlocker quiet(lbxMenu);
    lbxMenu->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
  lbxMenu_Click();
}

// Shows a display form of the folder; the slot keeps the full text that Get_Menu hands back.
void frmMenuMente::lbxMenu_Click() {
  const int i = SelectedEntry();
  if (i < 0 || i >= kSlots) {
    txtDir->clear();
    return;
  }
  txtDir->setText(QtText(names::ShortDispPath(strMenteDir[static_cast<std::size_t>(i)])));
}

void frmMenuMente::btnName_Click() {
  const int i = SelectedEntry();
  if (lbxMenu->count() == 0 || i < 0 || i >= kSlots) return;
  const std::u16string present = strMenteName[static_cast<std::size_t>(i)];
  const std::optional<std::u16string> answer = InputBox
                                                   ? InputBox(resAll::ResText(resAll::id::kMenteRenamePrompt),
                                                              resAll::ResText(resAll::id::kMenteRenameTitle), present)
                                                   : std::nullopt;
  // An empty name is refused because it would end the list at this slot the next time it is built,
  // dropping the aliases after it.
  if (!answer || answer->empty() || *answer == present) return;
  // Compares exactly, so names that differ in case count as different. The entry's own name cannot
  // match here, since an unchanged answer has already returned.
  for (int j = 0; j < lbxMenu->count() && j < kSlots; ++j) {
    if (strMenteName[static_cast<std::size_t>(j)] == *answer) {
      m_session.ui.Message(resAll::ResText(resAll::id::kMenteRenameDuplicate));
      return;
    }
  }
  strMenteName[static_cast<std::size_t>(i)] = *answer;
  lbxMenu->item(i)->setText(QtText(*answer));
  SelectEntry(i);
}

// Swaps name and folder together and rewrites the two row texts instead of moving the items. Both
// indexes must be existing rows, which the callers check. The selection follows the moved entry to
// its new row.
void frmMenuMente::MoveEntry(int from, int to) {
  std::swap(strMenteName[static_cast<std::size_t>(from)], strMenteName[static_cast<std::size_t>(to)]);
  std::swap(strMenteDir[static_cast<std::size_t>(from)], strMenteDir[static_cast<std::size_t>(to)]);
  lbxMenu->item(from)->setText(QtText(strMenteName[static_cast<std::size_t>(from)]));
  lbxMenu->item(to)->setText(QtText(strMenteName[static_cast<std::size_t>(to)]));
  SelectEntry(to);
}

void frmMenuMente::btnUp_Click() {
  const int i = SelectedEntry();
  // i <= 0 covers both no selection (-1) and the top row, which has nowhere to go.
  if (lbxMenu->count() == 0 || i <= 0 || i >= kSlots) return;
  MoveEntry(i, i - 1);
}

void frmMenuMente::btnDown_Click() {
  const int i = SelectedEntry();
  const int n = lbxMenu->count();
  // With three rows the last movable one is 1: for i = 2, 2 > 3 - 2 returns. The slot test keeps i
  // + 1 inside the arrays.
  if (n == 0 || i < 0 || i > n - 2 || i + 1 >= kSlots) return;
  MoveEntry(i, i + 1);
}

void frmMenuMente::btnDel_Click() {
  const int i = SelectedEntry();
  if (lbxMenu->count() == 0 || i < 0 || i >= kSlots) return;
  {
    const QSignalBlocker quiet(lbxMenu);
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete lbxMenu->takeItem(i);
  }
  // Closes the gap so that rows and slots agree again: deleting slot 1 of A, B, C leaves A, C and
  // an empty slot.
  for (int j = i; j < kSlots - 1; ++j) {
    strMenteName[static_cast<std::size_t>(j)] = strMenteName[static_cast<std::size_t>(j + 1)];
    strMenteDir[static_cast<std::size_t>(j)] = strMenteDir[static_cast<std::size_t>(j + 1)];
  }
  // With ten aliases the shift leaves the last one in both slot 8 and slot 9; clearing slot 9
  // removes the copy.
  strMenteName[kSlots - 1].clear();
  strMenteDir[kSlots - 1].clear();
  const int n = lbxMenu->count();
  // The entry that moved up into the row is chosen, or the new last one when the last was deleted:
  // removing row 2 of three leaves n = 2 and selects row 1.
  if (i < n) {
    SelectEntry(i);
  } else if (n > 0) {
    SelectEntry(n - 1);
  } else {
    txtDir->clear();
  }
  MenteEnabledChange();
}

// Clears every slot, including those after the first incomplete one, which the list does not show.
// The caller's own aliases change only if it reads the result back.
void frmMenuMente::btnDelAll_Click() {
  if (lbxMenu->count() == 0) return;
  {
    const QSignalBlocker quiet(lbxMenu);
    lbxMenu->clear();
  }
  txtDir->clear();
  strMenteName.fill(std::u16string());
  strMenteDir.fill(std::u16string());
  MenteEnabledChange();
}

void frmMenuMente::btnOK_Click() {
  // Set before accept() ends exec(), so the caller can test it on return.
  pblnOk = true;
  accept();
}

// The edits stay in the slots after a cancel; the caller ignores them because pblnOk is false, and
// fills all slots again before the next showing.
void frmMenuMente::btnCancel_Click() { reject(); }

}  // namespace dialogs
