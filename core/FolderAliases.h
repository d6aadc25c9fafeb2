// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane's table of up to ten folder aliases: load, add, jump, maintenance hand-over, save.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

class SettingsStore;
class UserInterface;

// The data side of the alias maintenance dialog frmMenuMente, as the folder pane uses it.
class MenuMenteData {
public:
  virtual ~MenuMenteData() = default;
  // Slot 0 to 9; any other index is ignored.
  virtual void Set_Menu(std::int16_t intIndex, const std::u16string& strName, const std::u16string& strDir) = 0;
  // Two empty texts for an index outside the dialog's list.
  virtual void Get_Menu(std::int16_t intIndex, std::u16string& strName, std::u16string& strDir) = 0;
  // The index of the dialog's last entry; -1 when it holds none.
  virtual std::int16_t MenuCount() = 0;
};

class FolderAliases {
public:
  static constexpr int kSlots = 10;

  enum class AddResult {
    Added,
    Full,       // ten aliases already exist
    NoName,     // the input box was emptied or cancelled
    NoFolder,   // the pane has no current folder to name
    Duplicate,  // a name in use (message 1102 shown)
  };

  // Reads Dir_In_DirName0..9 / Dir_In_DirDir0..9 under the application; the first slot with an empty name or
  // folder ends the table, so an alias after a gap in the stored keys is dropped.
  void Load(SettingsStore& store, const std::u16string& application);
  // Writes the aliases in use and "" into both keys of every slot above them; false when a write failed (the
  // remaining writes are then skipped).
  bool Save(SettingsStore& store) const;

  // intMenuCount: the index of the last alias in use, -1 when there is none.
  std::int16_t MenuCount() const { return m_intMenuCount; }
  int Count() const { return m_intMenuCount + 1; }
  // The alias of slot i; empty texts for a slot not in use.
  const std::u16string& Name(int i) const;
  const std::u16string& Dir(int i) const;

  // The state of the pop-up items: add while fewer than ten, maintenance (and the separator) while any exist.
  bool AddEnabled() const { return m_intMenuCount < kSlots - 1; }
  bool MenteEnabled() const { return m_intMenuCount >= 0; }

  // mnuAdd_Click after the input box: strName is its answer, strDir the pane's DirName (long path).
  AddResult Add(const std::u16string& strName, const std::u16string& strDir, UserInterface& ui);
  // The input box of mnuAdd_Click: prompt (request, carriage return, folder), title and proposed answer.
  static std::u16string AddPrompt(const std::u16string& dirName);
  static std::u16string AddTitle();
  static std::u16string AddProposal(const std::u16string& dirName);

  // mnuAddDir_Click(Index): the folder to write to the pane's DirName; empty for a slot not in use.
  std::u16string JumpTarget(int index) const;

  // mnuMente_Click: the table into the dialog (empty texts for the free slots, so nothing of an earlier showing
  // survives), and back from it once the user confirmed.
  void HandTo(MenuMenteData& dialog) const;
  void TakeFrom(MenuMenteData& dialog);

private:
  void ClearFrom(int first);

  std::array<std::u16string, kSlots> m_strMenuName;
  std::array<std::u16string, kSlots> m_strMenuDir;
  std::int16_t m_intMenuCount = -1;
};

}  // namespace core
