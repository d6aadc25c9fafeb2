// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user registry store: round trips of hostile values, section and application deletes, refused names.
#include "platform/SettingsBackend.h"

#include "tests/platform/win32/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using win32test::Wide;

// A test-only application, removed before and after every test so that no run sees another's keys.
class Win32Registry : public ::testing::Test {
protected:
  // The process id keeps test programs running at the same time apart. The delete clears what an
  // earlier process with the same id may have left. Its result is ignored, as the key is normally
  // absent.
  void SetUp() override {
    m_app = u"Morvane2 Test " + win32test::Text(std::to_wstring(GetCurrentProcessId()));
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(u"Software\\" + m_app).c_str());
    m_store = platform::OpenUserSettings();
  }
  // This goes to the registry directly and not through the store, so the cleanup does not depend
  // on the code under test. GoogleTest calls it after a failed assertion in the test's body too.
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Wide(u"Software\\" + m_app).c_str()); }

  // The key as the system sees it; false when it is not there.
  bool KeyExists(const std::u16string& subkey) const {
    // The subkey is taken relative to Software of the current user. An open refused for another
    // reason, such as missing rights, counts as absent too.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(u"Software\\" + subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

  std::u16string m_app;
  std::unique_ptr<platform::SettingsBackend> m_store;
};

TEST_F(Win32Registry, HostileValuesComeBackUnchanged) {
  // The value with NULs is built with its length, 4 units, because a plain literal would end at
  // the first NUL. The long value takes 200,000 bytes, so a reader with a small fixed buffer would
  // fail. A backslash is allowed in a value's name, though it separates levels in a key's path.
  const struct {
    const char* label;
    std::u16string key;
    std::u16string value;
  } cases[] = {
      {"empty value", u"Filter", u""},
      {"Japanese with ideographic space", u"Font_Name", u"ＭＳ 明朝　ｶﾅ"},
      {"INI syntax", u"Dir_In_DirName0", u"[Morvane2]\r\nkey=value ; comment"},
      {"blanks and tabs at both ends", u"Dir_In", u" \t C:\\A B\\ \t "},
      {"environment reference stays unexpanded", u"OldDir_In", u"%TEMP%\\x"},
      {"NUL inside", u"Binary", std::u16string(u"a\0b\0", 4)},
      {"lone surrogate from an undecodable name", u"Lone", u"x\xDC80y\xD800"},
      {"character beyond the BMP", u"Emoji", u"😀.txt"},
      {"long value", u"Long", std::u16string(100000, u'長')},
      {"value name with a backslash", u"a\\b", u"backslash in the name"},
      {"Japanese value name", u"設定", u"値"},
  };
  // All values are written before the first is read back, so one value landing on another's name
  // would show up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(m_store->Write(m_app, u"Morvane2", c.key, c.value));
  }
  ASSERT_TRUE(m_store->Flush());
  // Read through a store opened anew: the values live in the registry, not in the object.
  const auto fresh = platform::OpenUserSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(fresh->Read(m_app, u"Morvane2", c.key), c.value);
  }
}

TEST_F(Win32Registry, ValuesAreStringsUnderSoftwareApplicationSection) {
  // The check reads with the system's own call, so it pins down the place and type of the stored
  // value and not just that the store can read itself.
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Version", u"1.02"));
  wchar_t data[16] = {};
  // The size counts bytes, not characters, on the way in and out. "1.02" with its closing NUL
  // takes 10 of the 32 bytes.
  DWORD size = sizeof data, type = 0;
  // RRF_RT_ANY lets a value of a wrong type through, so that the type check below reports it by
  // number.
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, Wide(u"Software\\" + m_app + u"\\Morvane2").c_str(), L"Version", RRF_RT_ANY,
                         &type, data, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(data), L"1.02");
}

TEST_F(Win32Registry, AbsentKeysGiveNothing) {
  // An empty value that exists must be told apart from a missing one: the first reads as an empty
  // string, the second as nullopt. The value, the section and the application are then each made
  // absent in turn.
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Present", u""));
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Present"), u"");
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Absent"), std::nullopt);
  EXPECT_EQ(m_store->Read(m_app, u"Other Section", u"Present"), std::nullopt);
  EXPECT_EQ(m_store->Read(m_app + u" Absent", u"Morvane2", u"Present"), std::nullopt);
}

TEST_F(Win32Registry, ValuesOfAnotherTypeAreNotText) {
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Text", u"1"));
  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, Wide(u"Software\\" + m_app + u"\\Morvane2").c_str(), 0, KEY_SET_VALUE, &key),
      ERROR_SUCCESS);
  const DWORD number = 1;
  // The number is written past the store, as its interface is used here for text only. Reading it
  // must give nullopt and not digits or raw bytes, while the text value beside it stays readable.
  RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Number"), std::nullopt);
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Text"), u"1");
}

TEST_F(Win32Registry, DeleteSectionRemovesThatSectionOnly) {
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Main_Left", u"1000"));
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Main_Top", u"1000"));
  // A backslash in the section's name would make a key one level deeper, so the write must be
  // refused.
  EXPECT_FALSE(m_store->Write(m_app, u"Morvane2\\Below", u"Deep", u"x"));  // no nested sections
  ASSERT_TRUE(m_store->Write(m_app, u"Other", u"Main_Left", u"2000"));
  // A key below the section, as another tool might have made it, goes with the section.
  HKEY below = nullptr;
  // The nested key has to be made with the system's call because the store refuses such names. It
  // matters because RegDeleteKeyW fails on a key that still has subkeys, so deleting the section
  // has to take the whole tree.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(u"Software\\" + m_app + u"\\Morvane2\\Below").c_str(), 0, nullptr,
                            0, KEY_WRITE, nullptr, &below, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(below);

  ASSERT_TRUE(m_store->DeleteSection(m_app, u"Morvane2"));
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Main_Left"), std::nullopt);
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Main_Top"), std::nullopt);
  EXPECT_FALSE(KeyExists(m_app + u"\\Morvane2"));
  // The other section holds a value of the same name, which shows that the delete went by section
  // and not by value name. The application's key must stay as well.
  EXPECT_EQ(m_store->Read(m_app, u"Other", u"Main_Left"), u"2000");
  EXPECT_TRUE(KeyExists(m_app));
  // Deleting what is not there is no failure.
  EXPECT_TRUE(m_store->DeleteSection(m_app, u"Morvane2"));
  EXPECT_TRUE(m_store->DeleteSection(m_app + u" Absent", u"Morvane2"));
}

TEST_F(Win32Registry, DeleteApplicationRemovesEverySection) {
  // The neighbour's name begins with the whole name of the application, so a delete that matched
  // by prefix would take it too.
  const std::u16string neighbour = m_app + u" Neighbour";
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Version", u"1.02"));
  ASSERT_TRUE(m_store->Write(m_app, u"Other", u"Key", u"x"));
  ASSERT_TRUE(m_store->Write(neighbour, u"Morvane2", u"Version", u"0.99"));

  ASSERT_TRUE(m_store->DeleteApplication(m_app));
  EXPECT_FALSE(KeyExists(m_app));
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Version"), std::nullopt);
  EXPECT_EQ(m_store->Read(neighbour, u"Morvane2", u"Version"), u"0.99");
  // The application is already gone here, and deleting it again still counts as success.
  EXPECT_TRUE(m_store->DeleteApplication(m_app));

  // TearDown deletes only m_app, so the neighbour has to be removed by the test itself.
  ASSERT_TRUE(m_store->DeleteApplication(neighbour));
  EXPECT_FALSE(KeyExists(neighbour));
}

// A name the registry would read otherwise (cut at a NUL, split at a backslash, empty) must never reach it: a
// delete could then hit another application, or all of Software.
TEST_F(Win32Registry, NamesThatWouldReachOtherKeysAreRefused) {
  ASSERT_TRUE(m_store->Write(m_app, u"Morvane2", u"Version", u"1.02"));
  // The 7 units are the NUL, a blank and "other". Read only up to the NUL, this name is exactly
  // m_app, so a write or delete that let it through would hit the real application.
  const std::u16string cutAtNul = m_app + std::u16string(u"\0 other", 7);
  // The lengths 10 and 9 keep the NUL and the x behind it in the strings. Cut at the NUL, they
  // would be the real section "Morvane2" and the real value "Version".
  const struct {
    const char* label;
    std::u16string application, section, key;
  } cases[] = {
      {"empty application", u"", u"Morvane2", u"Version"},
      {"application with a NUL", cutAtNul, u"Morvane2", u"Version"},
      {"application with a backslash", m_app + u"\\Morvane2", u"Morvane2", u"Version"},
      {"empty section", m_app, u"", u"Version"},
      {"section with a NUL", m_app, std::u16string(u"Morvane2\0x", 10), u"Version"},
      {"empty key", m_app, u"Morvane2", u""},
      {"key with a NUL", m_app, u"Morvane2", std::u16string(u"Version\0x", 9)},
  };
  // The value differs from the stored "1.02", so a write that slipped through to the real value
  // would be seen in the read at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(m_store->Write(c.application, c.section, c.key, u"overwritten"));
    EXPECT_EQ(m_store->Read(c.application, c.section, c.key), std::nullopt);
  }
  // Each of these would aim at a real key if it were passed on. For example, the application with
  // the backslash is the path of the section that must still exist at the end, and an empty
  // section would name the application's own key.
  EXPECT_FALSE(m_store->DeleteApplication(u""));
  EXPECT_FALSE(m_store->DeleteApplication(cutAtNul));
  EXPECT_FALSE(m_store->DeleteApplication(m_app + u"\\Morvane2"));
  EXPECT_FALSE(m_store->DeleteSection(m_app, u""));
  EXPECT_FALSE(m_store->DeleteSection(cutAtNul, u"Morvane2"));
  // The real application and its value are untouched.
  EXPECT_EQ(m_store->Read(m_app, u"Morvane2", u"Version"), u"1.02");
  EXPECT_TRUE(KeyExists(m_app + u"\\Morvane2"));
}

}  // namespace
