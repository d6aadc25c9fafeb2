// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane's table of up to ten folder aliases.
#include "core/FolderAliases.h"

#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "core/res/resAll.h"
#include "names/basAll.h"

#include <algorithm>

namespace core {

namespace {

// Keeps the aliases in two parallel arrays with the index of the last one in use, and moves them
// between the settings store, the menu and the maintenance dialog. Slots 0 to that index hold both
// a name and a folder, and the slots above it are empty; Save relies on this when it writes all
// ten. Load and TakeFrom rebuild the table, cut it at the first incomplete entry and clear the
// rest, while Add appends at the end. Changes reach the store only through Save.
const std::u16string kEmpty;

// The slot becomes a single digit, so only 0 to 9 make a valid key: slot 3 gives Dir_In_DirName3.
std::u16string NameKey(int slot) { return u"Dir_In_DirName" + std::u16string(1, char16_t(u'0' + slot)); }
std::u16string DirKey(int slot) { return u"Dir_In_DirDir" + std::u16string(1, char16_t(u'0' + slot)); }

}  // namespace

void FolderAliases::Load(SettingsStore& store, const std::u16string& application) {
  // Assumes a full table; only an incomplete slot lowers the index. If slot 2 has no folder, the
  // index becomes 1 and two aliases remain.
  m_intMenuCount = kSlots - 1;
  for (int i = 0; i < kSlots; ++i) {
    m_strMenuName[i] = store.ReadText(application, NameKey(i), u"");
    m_strMenuDir[i] = store.ReadText(application, DirKey(i), u"");
    if (m_strMenuName[i].empty() || m_strMenuDir[i].empty()) {
      m_intMenuCount = static_cast<std::int16_t>(i - 1);
      break;
    }
  }
  // Also wipes the half-filled slot that ended the loop and whatever an earlier load left above
  // it.
  ClearFrom(m_intMenuCount + 1);
}

bool FolderAliases::Save(SettingsStore& store) const {
  // All ten slots are written, so the stored keys of a removed alias are blanked and cannot return
  // at the next load.
  for (int i = 0; i < kSlots; ++i) {
    if (!store.WriteText(NameKey(i), m_strMenuName[i])) return false;
    if (!store.WriteText(DirKey(i), m_strMenuDir[i])) return false;
  }
  return true;
}

const std::u16string& FolderAliases::Name(int i) const {
  // The result is a reference, so an unused slot needs a text that outlives the call.
  return (i >= 0 && i <= m_intMenuCount) ? m_strMenuName[i] : kEmpty;
}

const std::u16string& FolderAliases::Dir(int i) const {
  return (i >= 0 && i <= m_intMenuCount) ? m_strMenuDir[i] : kEmpty;
}

FolderAliases::AddResult FolderAliases::Add(const std::u16string& strName, const std::u16string& strDir,
                                            UserInterface& ui) {
  if (m_intMenuCount > kSlots - 2) return AddResult::Full;
  if (strName.empty()) return AddResult::NoName;
  // An alias without a folder would end the table at the next start and take every later alias with it.
  if (strDir.empty()) return AddResult::NoFolder;
  for (int i = 0; i <= m_intMenuCount; ++i) {
    // Names are compared exactly, so "Docs" and "docs" can both exist; two names may also share
    // one folder.
    if (m_strMenuName[i] == strName) {
      ui.Message(resAll::ResText(resAll::id::kAliasAddDuplicate));
      return AddResult::Duplicate;
    }
  }
  // Raised first, so that it indexes the new slot: the first alias takes it from -1 to 0.
  ++m_intMenuCount;
  m_strMenuName[m_intMenuCount] = strName;
  m_strMenuDir[m_intMenuCount] = strDir;
  return AddResult::Added;
}

std::u16string FolderAliases::AddPrompt(const std::u16string& dirName) {
  return resAll::ResText(resAll::id::kAliasAddPrompt) + u"\r" + dirName;
}

std::u16string FolderAliases::AddTitle() { return resAll::ResText(resAll::id::kAliasAddTitle); }

std::u16string FolderAliases::AddProposal(const std::u16string& dirName) { return names::ShortDispPath(dirName); }

std::u16string FolderAliases::JumpTarget(int index) const { return Dir(index); }

void FolderAliases::HandTo(MenuMenteData& dialog) const {
  for (int i = 0; i < kSlots; ++i) {
    if (i <= m_intMenuCount)
      dialog.Set_Menu(static_cast<std::int16_t>(i), m_strMenuName[i], m_strMenuDir[i]);
    else
      dialog.Set_Menu(static_cast<std::int16_t>(i), u"", u"");
  }
}

void FolderAliases::TakeFrom(MenuMenteData& dialog) {
  // The dialog never holds more than ten, but a count outside -1..9 must not index past the table.
  const int count = std::clamp<int>(dialog.MenuCount(), -1, kSlots - 1);
  // With -1 the loop below does not run and ClearFrom(0) empties the table.
  m_intMenuCount = static_cast<std::int16_t>(count);
  for (int i = 0; i <= count; ++i) {
    std::u16string name;
    std::u16string dir;
    dialog.Get_Menu(static_cast<std::int16_t>(i), name, dir);
    // Keep the table whole: an incomplete entry would end it at the next start anyway.
    if (name.empty() || dir.empty()) {
      m_intMenuCount = static_cast<std::int16_t>(i - 1);
      break;
    }
    m_strMenuName[i] = name;
    m_strMenuDir[i] = dir;
  }
  ClearFrom(m_intMenuCount + 1);
}

void FolderAliases::ClearFrom(int first) {
  // When all ten slots are in use, first is 10 and nothing is cleared.
  for (int i = std::max(first, 0); i < kSlots; ++i) {
    m_strMenuName[i].clear();
    m_strMenuDir[i].clear();
  }
}

}  // namespace core
