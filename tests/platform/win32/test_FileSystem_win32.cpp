// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows file system layer on real files in the temporary folder (drive-letter paths, short names, long paths).
#include "platform/FileSystem.h"
#include "platform/ResolvedPath.h"
#include "platform/SysError.h"
#include "platform/Text.h"

#include "tests/platform/win32/Win32TestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

namespace {

using platform::EntryKind;
using platform::RealFileSystem;
using testsupport::TempFolder;
using win32test::Extended;
using win32test::ReadRaw;
using win32test::Wide;

// Checks the file system layer that RealFileSystem returns by running it on real files. A typical
// test fills a TempFolder, brings the files into a special state with direct Win32 calls
// (attributes, hard links, a handle that shares nothing), asks the layer one question and then
// compares the answer or what is left on disk. Answers for missing things are checked beside the
// good ones, as an empty optional, false or a result that is not ok. Attributes and the current
// folder outlive a single call, so the tests that change them set them back before the TempFolder
// goes. The long-path tests share a fixture that builds a folder chain deeper than MAX_PATH.
platform::FileSystem& fs() { return RealFileSystem(); }

// The length test comes first, so that the three indexed characters exist. "C:\x" passes, "C:" is
// too short, and "\\?\C:\x" fails at its first character; the tests use this to show that no
// prefixed path comes out of the layer.
bool IsDrivePath(const std::u16string& path) {
  return path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
         path[1] == u':' && path[2] == u'\\';
}

// The value replaces the file's settable attributes as a whole and adds nothing to the old ones:
// passing FILE_ATTRIBUTE_HIDDEN alone also clears read-only, and FILE_ATTRIBUTE_NORMAL clears them
// all.
bool SetAttributes(const std::u16string& path, DWORD attributes) {
  return SetFileAttributesW(Extended(path).c_str(), attributes);
}

// A file held open by another handle that shares nothing, as an editor or a running program may hold it.
class LockedFile {
public:
  // Share mode 0 makes other opens for reading or writing fail while this handle lives, and makes
  // this open fail if such a handle already exists. OPEN_EXISTING never creates the file, so a
  // wrong name shows as a failed lock. Nothing is thrown: the caller has to ask locked().
  explicit LockedFile(const std::u16string& path)
      : m_handle(
            CreateFileW(Extended(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  // The end of the scope releases the file. Declared after the TempFolder, the lock is destroyed
  // before it, so the clean-up finds the file free.
  ~LockedFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so a null test would
  // take a failed open for a lock.
  bool locked() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
  HANDLE m_handle;
};

TEST(Win32FileSystem, TempDirIsAnExistingDriveLetterFolderEndingWithABackslash) {
  const std::u16string temp = fs().TempDir();
  // Fatal on purpose: it also proves at least three characters, without which back() below would
  // have no character to read.
  ASSERT_TRUE(IsDrivePath(temp)) << platform::Utf8FromText(temp);
  EXPECT_EQ(temp.back(), u'\\');
  EXPECT_TRUE(fs().IsFolder(temp));
  EXPECT_EQ(temp.find(u"\\\\?\\"), std::u16string::npos);
}

// Checks a premise of other tests here, such as the one for free space, which takes the first
// three characters of the folder's path as its drive root.
TEST(Win32FileSystem, TestFoldersLieOnADriveLetterPath) {
  TempFolder folder;
  EXPECT_TRUE(IsDrivePath(folder.Text()));
  EXPECT_TRUE(fs().IsFolder(folder.Text()));
}

struct EntryCase {
  const char* label;
  std::u16string query;                  // the last component as asked for
  // An empty optional stands for "no such entry", which differs from an entry with an empty name.
  std::optional<std::u16string> stored;  // what the lookup gives
};

TEST(Win32FileSystem, EntryNameGivesTheStoredSpelling) {
  TempFolder folder;
  folder.Write(u"MixedCase.Txt", "a");
  folder.Write(u"変更ファイル　名.txt", "b");
  folder.MakeFolder(u"Sub Folder");
  // Each pattern with a match fits just one of the three entries, so the expected name does not
  // depend on the order in which the system finds them.
  const EntryCase cases[] = {
      {"same spelling", u"MixedCase.Txt", u"MixedCase.Txt"},
      {"other letter case", u"MIXEDCASE.TXT", u"MixedCase.Txt"},
      {"Japanese name", u"変更ファイル　名.TXT", u"変更ファイル　名.txt"},
      {"folder", u"sub folder", u"Sub Folder"},
      {"wildcard gives the match", u"mixed*", u"MixedCase.Txt"},
      {"question mark wildcard", u"?ixedcase.txt", u"MixedCase.Txt"},
      {"wildcard without a match", u"*.none", std::nullopt},
      {"missing", u"missing.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(fs().EntryName(folder.TextOf(c.query)), c.stored);
  }
  // A missing folder on the way and an empty path give the same empty answer as a missing file.
  EXPECT_EQ(fs().EntryName(folder.TextOf(u"missing\\x.txt")), std::nullopt);
  EXPECT_EQ(fs().EntryName(u""), std::nullopt);
}

TEST(Win32FileSystem, ShortPathIsAnEightThreeAliasOfTheSameFile) {
  TempFolder folder;
  // The blanks and the four-letter extension keep this name from being its own 8.3 form, so the
  // short name has to be a different one.
  folder.Write(u"A Long File Name.text", "long");
  folder.Write(u"short.txt", "short");
  const auto shortPath = fs().ShortPath(folder.TextOf(u"A Long File Name.text"));
  ASSERT_TRUE(shortPath);
  ASSERT_TRUE(IsDrivePath(*shortPath));
  const std::u16string shortName = shortPath->substr(shortPath->find_last_of(u'\\') + 1);
  EXPECT_TRUE(win32test::IsShortNameShape(shortName)) << platform::Utf8FromText(shortName);
  // The alias reaches the same file, and looking it up gives the long name back.
  EXPECT_EQ(ReadRaw(*shortPath), "long");
  // The lookup finds the entry by its alias but answers with the long name, so the alias never
  // passes for the stored spelling.
  EXPECT_EQ(fs().EntryName(folder.TextOf(shortName)), u"A Long File Name.text");
  EXPECT_TRUE(fs().CanOpenForReading(folder.TextOf(shortName)));

  const auto already = fs().ShortPath(folder.TextOf(u"short.txt"));
  ASSERT_TRUE(already);
  const std::u16string alreadyName = already->substr(already->find_last_of(u'\\') + 1);
  // A name that already fits 8.3 may come back as stored or in upper case; both count as right,
  // and code that uses ShortPath must not rely on either.
  EXPECT_TRUE(alreadyName == u"short.txt" || alreadyName == u"SHORT.TXT");

  EXPECT_EQ(fs().ShortPath(folder.TextOf(u"missing.txt")), std::nullopt);
}

TEST(Win32FileSystem, CanOpenForReadingOnlyReadableFiles) {
  TempFolder folder;
  folder.Write(u"plain.txt", "x");
  folder.Write(u"読み取り専用.txt", "x");
  folder.Write(u"locked.txt", "x");
  folder.MakeFolder(u"folder");
  ASSERT_TRUE(SetAttributes(folder.TextOf(u"読み取り専用.txt"), FILE_ATTRIBUTE_READONLY));
  // The lock lasts to the end of the test, so every case below runs while it is held.
  LockedFile lock(folder.TextOf(u"locked.txt"));
  ASSERT_TRUE(lock.locked());
  // Windows can take CON and NUL, even with an extension, for devices in whatever folder they are
  // named. Opening such a path may then succeed although the folder holds no such file, yet the
  // expected answer is false.
  const struct {
    const char* label;
    std::u16string name;
    bool readable;
  } cases[] = {
      {"plain file", u"plain.txt", true},
      {"other letter case", u"PLAIN.TXT", true},
      {"read-only file", u"読み取り専用.txt", true},
      {"file locked by another handle", u"locked.txt", false},
      {"folder", u"folder", false},
      {"missing file", u"missing.txt", false},
      {"device name", u"CON", false},
      {"device name with extension", u"nul.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(fs().CanOpenForReading(folder.TextOf(c.name)), c.readable);
  }
  // DeleteFileW refuses a read-only file, so the attribute comes off before the folder is cleaned
  // up.
  SetAttributes(folder.TextOf(u"読み取り専用.txt"), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, CanOpenForReadingLeavesTheFileFree) {
  TempFolder folder;
  folder.Write(u"a.txt", "x");
  ASSERT_TRUE(fs().CanOpenForReading(folder.TextOf(u"a.txt")));
  // No handle is left behind: a handle that shares nothing can still be had.
  LockedFile lock(folder.TextOf(u"a.txt"));
  EXPECT_TRUE(lock.locked());
}

TEST(Win32FileSystem, RenameNeverReplacesAnotherFile) {
  TempFolder folder;
  folder.Write(u"source.txt", "source");
  folder.Write(u"taken.txt", "taken");
  folder.MakeFolder(u"a folder");
  // A second name of the same file: a rename onto it must fail, never report success with both names left.
  ASSERT_TRUE(CreateHardLinkW(Extended(folder.TextOf(u"link.txt")).c_str(),
                              Extended(folder.TextOf(u"source.txt")).c_str(), nullptr));
  // One snapshot serves all the refusals: as no rename may take place, the source keeps its name
  // and each case starts from the same state.
  const auto before = folder.Contents();
  const struct {
    const char* label;
    std::u16string target;
  } refused[] = {
      {"another file", u"taken.txt"},
      {"another file in other letter case", u"TAKEN.TXT"},
      {"a folder", u"a folder"},
      {"a hard link of the same file", u"link.txt"},
      {"a hard link of the same file in other letter case", u"LINK.TXT"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(fs().RenameNoReplace(folder.TextOf(u"source.txt"), folder.TextOf(c.target)).ok());
    EXPECT_EQ(folder.Contents(), before);
  }
  // Three failures without a taken target: an empty target, a missing source and a target in a
  // folder that does not exist. None of them may change the files.
  EXPECT_FALSE(fs().RenameNoReplace(folder.TextOf(u"source.txt"), u"").ok());
  EXPECT_FALSE(fs().RenameNoReplace(folder.TextOf(u"missing.txt"), folder.TextOf(u"new.txt")).ok());
  EXPECT_FALSE(fs().RenameNoReplace(folder.TextOf(u"source.txt"), folder.TextOf(u"missing\\new.txt")).ok());
  EXPECT_EQ(folder.Contents(), before);
}

TEST(Win32FileSystem, RenameGivesTheNewNameAndKeepsTheContent) {
  TempFolder folder;
  folder.Write(u"source.txt", "source");
  folder.Write(u"other.txt", "other");
  // Each rename starts from the name the last one gave. SOURCE.TXT comes last, reached from a name
  // with another ending: straight from source.txt it would be a change of letter case only, which
  // RenameNoReplace refuses.
  const std::u16string names[] = {u"ＦＵＬＬ　ＷＩＤＴＨ.txt", u"ﾊﾝｶｸ.txt", u"source.txt.Tmpらりぃ", u"SOURCE.TXT"};
  std::u16string current = u"source.txt";
  for (const auto& name : names) {
    SCOPED_TRACE(platform::Utf8FromText(name));
    ASSERT_TRUE(fs().RenameNoReplace(folder.TextOf(current), folder.TextOf(name)).ok());
    // The map holds exact spellings and the whole folder, so a leftover old name, a changed letter
    // case or a damaged neighbour fails here.
    EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{name, "source"}, {u"other.txt", "other"}}));
    current = name;
  }
}

// Wine's MoveFileEx reports success for a change of letter case only but keeps the old spelling: the seam
// refuses every case-only rename as taken, says that the target is the file's own entry, and the rename step
// then goes through a free name, which works on both.
TEST(Win32FileSystem, CaseOnlyRenameIsRefusedAsTheSameEntry) {
  TempFolder folder;
  folder.Write(u"readme.txt", "content");
  folder.Write(u"other.txt", "other");
  // The link gives one file two directory entries, which is what separates SameEntry from Identity
  // below.
  ASSERT_TRUE(CreateHardLinkW(Extended(folder.TextOf(u"link.txt")).c_str(),
                              Extended(folder.TextOf(u"readme.txt")).c_str(), nullptr));
  const auto before = folder.Contents();
  // The exact code matters, not just the failure: a caller has to tell a taken name from other
  // errors before it asks SameEntry whose name it is.
  EXPECT_EQ(fs().RenameNoReplace(folder.TextOf(u"readme.txt"), folder.TextOf(u"README.TXT")).error,
            static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(folder.Contents(), before);
  EXPECT_TRUE(fs().SameEntry(folder.TextOf(u"readme.txt"), folder.TextOf(u"README.TXT")));
  // LINK.TXT is the same file under another entry, so the answer is false. Were it true, a rename
  // onto a hard link would look like a mere change of letter case.
  EXPECT_FALSE(fs().SameEntry(folder.TextOf(u"readme.txt"), folder.TextOf(u"LINK.TXT")));
  EXPECT_FALSE(fs().SameEntry(folder.TextOf(u"readme.txt"), folder.TextOf(u"OTHER.TXT")));
  EXPECT_FALSE(fs().SameEntry(folder.TextOf(u"readme.txt"), folder.TextOf(u"missing.txt")));
  // Identity goes by the file and not by the name: the hard link gives an equal value, the other
  // file a different one.
  const auto file = fs().Identity(folder.TextOf(u"readme.txt"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(fs().Identity(folder.TextOf(u"LINK.TXT")), file);
  EXPECT_NE(fs().Identity(folder.TextOf(u"other.txt")), file);
  EXPECT_EQ(fs().Lookup(folder.TextOf(u"readme.txt"))->kind, platform::EntryKind::File);
  EXPECT_FALSE(fs().Lookup(folder.TextOf(u"missing.txt")).has_value());
}

TEST(Win32FileSystem, ResolvedPathGivesOneSpellingPerFile) {
  TempFolder folder;
  folder.MakeFolder(u"a");
  folder.Write(u"a\\f.txt", "f");
  const std::u16string expected = folder.TextOf(u"a\\f.txt");
  // The spellings differ by a "." step, a ".." that takes "a" off again before it is added anew, a
  // doubled separator and a forward slash. All must come out as the same text, so that comparing
  // resolved paths as strings works for them.
  for (const std::u16string spelling : {u"a\\f.txt", u"a\\.\\f.txt", u"a\\..\\a\\f.txt", u"a\\\\f.txt", u"a/f.txt"}) {
    SCOPED_TRACE(platform::Utf8FromText(spelling));
    EXPECT_EQ(platform::ResolvedPath(folder.Text() + u"\\" + spelling), expected);
  }
}

TEST(Win32FileSystem, ErrorTextIsOneLineWithoutAFullStop) {
  // Success has no text, so an empty string means that there is nothing to report.
  EXPECT_TRUE(platform::ErrorText(0).empty());
  // The system's own messages usually end with a full stop and a line break; these checks require
  // that neither is left, so that the text can stand inside a longer line.
  for (const int error : {platform::NotFoundError(), platform::ExistsError(), platform::NameTooLongError(), 0x7FFF}) {
    SCOPED_TRACE(error);
    const std::u16string text = platform::ErrorText(error);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of(u"\r\n"), std::u16string::npos);
    EXPECT_NE(text.back(), u'.');
  }
  EXPECT_TRUE(platform::IsExistsError(platform::ExistsError()));
}

TEST(Win32FileSystem, OrdinaryFileExistsSeesNeitherHiddenNorSystemFiles) {
  TempFolder folder;
  const struct {
    const char* label;
    std::u16string name;
    DWORD attributes;
    bool ordinary;
  } cases[] = {
      {"plain", u"plain.log", FILE_ATTRIBUTE_NORMAL, true},
      {"read-only", u"readonly.log", FILE_ATTRIBUTE_READONLY, true},
      {"archive", u"archive.log", FILE_ATTRIBUTE_ARCHIVE, true},
      {"hidden", u"hidden.log", FILE_ATTRIBUTE_HIDDEN, false},
      {"system", u"system.log", FILE_ATTRIBUTE_SYSTEM, false},
  };
  // The attributes are set after the write, since opening an existing hidden or system file to
  // overwrite it can be refused.
  for (const auto& c : cases) {
    folder.Write(c.name, "x");
    ASSERT_TRUE(SetAttributes(folder.TextOf(c.name), c.attributes));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(fs().OrdinaryFileExists(folder.TextOf(c.name)), c.ordinary);
    SetAttributes(folder.TextOf(c.name), FILE_ATTRIBUTE_NORMAL);
  }
  // A folder does not count as a file, even when its name looks like that of a log.
  folder.MakeFolder(u"folder.log");
  EXPECT_FALSE(fs().OrdinaryFileExists(folder.TextOf(u"folder.log")));
  EXPECT_FALSE(fs().OrdinaryFileExists(folder.TextOf(u"missing.log")));
}

TEST(Win32FileSystem, ListFolderGivesKindsAndHiddenFlags) {
  TempFolder folder;
  folder.Write(u"visible.txt", "");
  folder.Write(u"hidden.txt", "");
  folder.Write(u"system.txt", "");
  folder.Write(u"日本語.txt", "");
  folder.MakeFolder(u"sub");
  ASSERT_TRUE(SetAttributes(folder.TextOf(u"hidden.txt"), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetAttributes(folder.TextOf(u"system.txt"), FILE_ATTRIBUTE_SYSTEM));

  // Not const, because the entries are sorted in place: the test asks for no particular order from
  // ListFolder.
  auto entries = fs().ListFolder(folder.Text());
  ASSERT_TRUE(entries);
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // Listed in the order of the UTF-16 values that the sort uses: "sub" comes before "system" as u
  // is less than y, and the Japanese name comes last. The system file expects hidden to be true
  // although only its system attribute is set.
  const struct {
    std::u16string name;
    EntryKind kind;
    bool hidden;
  } expected[] = {
      {u"hidden.txt", EntryKind::File, true},  {u"sub", EntryKind::Folder, false},
      {u"system.txt", EntryKind::File, true},  {u"visible.txt", EntryKind::File, false},
      {u"日本語.txt", EntryKind::File, false},
  };
  // Fatal, since the loop indexes both lists by the same number. Five entries also means that "."
  // and ".." are left out.
  ASSERT_EQ(entries->size(), std::size(expected));
  for (std::size_t i = 0; i < entries->size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*entries)[i].name, expected[i].name);
    EXPECT_EQ((*entries)[i].kind, expected[i].kind);
    EXPECT_EQ((*entries)[i].hidden, expected[i].hidden);
  }
  // The same folder asked for with a separator at its end.
  const auto again = fs().ListFolder(folder.Text() + u"\\");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), entries->size());

  SetAttributes(folder.TextOf(u"hidden.txt"), FILE_ATTRIBUTE_NORMAL);
  SetAttributes(folder.TextOf(u"system.txt"), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, ListFolderOfAnEmptyFolderAndOfWhatIsNoFolder) {
  TempFolder folder;
  folder.MakeFolder(u"empty");
  folder.Write(u"file.txt", "");
  // An empty folder gives a list without entries, while a file or a missing path gives no list at
  // all; callers can tell the two apart.
  const auto empty = fs().ListFolder(folder.TextOf(u"empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(fs().ListFolder(folder.TextOf(u"file.txt")), std::nullopt);
  EXPECT_EQ(fs().ListFolder(folder.TextOf(u"missing")), std::nullopt);
  EXPECT_TRUE(fs().IsFolder(folder.TextOf(u"empty")));
  EXPECT_FALSE(fs().IsFolder(folder.TextOf(u"file.txt")));
  EXPECT_FALSE(fs().IsFolder(folder.TextOf(u"missing")));
}

TEST(Win32FileSystem, WriteFileAtomicCreatesAndReplaces) {
  TempFolder folder;
  // 3 << 20 is 3 × 1,048,576 = 3,145,728 bytes. The writes go from short to large to empty, so the
  // last one shows that replacing leaves no tail of the longer old content.
  const std::string large(3 << 20, 'L');
  ASSERT_TRUE(fs().WriteFileAtomic(folder.TextOf(u"ログ.LOG"), "first\r\n").ok());
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"ログ.LOG", "first\r\n"}}));
  ASSERT_TRUE(fs().WriteFileAtomic(folder.TextOf(u"ログ.LOG"), large).ok());
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"ログ.LOG", large}}));
  ASSERT_TRUE(fs().WriteFileAtomic(folder.TextOf(u"ログ.LOG"), "").ok());
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"ログ.LOG", ""}}));
  // A name near the length limit of one component still leaves room for the temporary file.
  const std::u16string longest = std::u16string(251, u'n') + u".LOG";
  ASSERT_TRUE(fs().WriteFileAtomic(folder.TextOf(longest), "long").ok());
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"ログ.LOG", ""}, {longest, "long"}}));
}

TEST(Win32FileSystem, WriteFileAtomicThatFailsLeavesTheOldFile) {
  TempFolder folder;
  folder.Write(u"readonly.log", "old read-only");
  folder.Write(u"hidden.log", "old hidden");
  folder.Write(u"locked.log", "old locked");
  folder.MakeFolder(u"folder.log");
  ASSERT_TRUE(SetAttributes(folder.TextOf(u"readonly.log"), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetAttributes(folder.TextOf(u"hidden.log"), FILE_ATTRIBUTE_HIDDEN));
  // Taken before the lock, because locked.log cannot be read while the other handle shares
  // nothing.
  const auto before = folder.Contents();
  {
    // The inner block ends the lock before the contents are compared; without it locked.log could
    // not be read back.
    LockedFile lock(folder.TextOf(u"locked.log"));
    ASSERT_TRUE(lock.locked());
    const struct {
      const char* label;
      std::u16string name;
    } cases[] = {
        {"read-only file", u"readonly.log"},
        {"hidden file, never offered for overwriting", u"hidden.log"},
        {"file held open by another handle", u"locked.log"},
        {"folder", u"folder.log"},
        {"missing folder", u"missing\\new.log"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.label);
      EXPECT_FALSE(fs().WriteFileAtomic(folder.TextOf(c.name), "new").ok());
    }
  }
  // The old contents are all there, and no temporary file is left behind.
  EXPECT_EQ(folder.Contents(), before);
  // The names include folder.log, so this also shows that the failed write left the folder in
  // place.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::u16string>{u"folder.log", u"hidden.log", u"locked.log", u"readonly.log"}));
  SetAttributes(folder.TextOf(u"readonly.log"), FILE_ATTRIBUTE_NORMAL);
  SetAttributes(folder.TextOf(u"hidden.log"), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, FreeBytesOfTheVolume) {
  TempFolder folder;
  folder.Write(u"a.txt", "x");
  // The path may be a folder, a file, a file that does not exist yet or the drive root, which is
  // the first three characters, as in "C:\".
  for (const std::u16string& path :
       {folder.Text(), folder.TextOf(u"a.txt"), folder.TextOf(u"not yet.txt"), folder.Text().substr(0, 3)}) {
    SCOPED_TRACE(platform::Utf8FromText(path));
    const auto free = fs().FreeBytes(path);
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
  }
  // A drive letter that names no drive.
  const DWORD drives = GetLogicalDrives();
  // Bit 0 of the mask is A, so Y is bit 24 and D is bit 3. The first letter whose bit is clear is
  // tried and the loop stops; when all of these letters are in use, nothing is checked.
  for (int letter = 'Y'; letter >= 'D'; --letter) {
    if (drives & (1u << (letter - 'A'))) continue;
    const std::u16string root = {static_cast<char16_t>(letter), u':', u'\\'};
    EXPECT_EQ(fs().FreeBytes(root), std::nullopt);
    break;
  }
}

TEST(Win32FileSystem, CurrentFolderFollowsSetCurrentDir) {
  TempFolder folder;
  folder.MakeFolder(u"作業 フォルダ");
  folder.Write(u"作業 フォルダ\\file.txt", "x");
  // The current folder belongs to the whole process. It is put back at the end, since later tests
  // would inherit it and Windows does not remove a folder that is a process's current one.
  const std::u16string saved = fs().CurrentDir();
  ASSERT_TRUE(fs().SetCurrentDir(folder.TextOf(u"作業 フォルダ")).ok());
  EXPECT_EQ(fs().CurrentDir(), folder.TextOf(u"作業 フォルダ"));
  // Paths without a folder now resolve there.
  EXPECT_EQ(fs().EntryName(u"FILE.TXT"), u"file.txt");
  // A failed change must leave the earlier folder current, which the next line checks.
  EXPECT_FALSE(fs().SetCurrentDir(folder.TextOf(u"missing")).ok());
  EXPECT_EQ(fs().CurrentDir(), folder.TextOf(u"作業 フォルダ"));
  ASSERT_TRUE(fs().SetCurrentDir(saved).ok());
}

// Paths beyond MAX_PATH (260 characters) reach the system in the \\?\ form, which the user never sees.
class Win32LongPaths : public ::testing::Test {
protected:
  // Each level adds 33 characters, so a test folder of 70 characters needs ten levels, "a" to "j",
  // to reach 400. The levels are made one by one, because each folder needs its parent to exist.
  void SetUp() override {
    m_deep = m_folder.Text();
    for (int i = 0; m_deep.size() < 400; ++i) {
      m_deep += u"\\深いフォルダ_folder_with_a_long_name_" + std::u16string(1, static_cast<char16_t>(u'a' + i));
      ASSERT_TRUE(win32test::MakeFolderRaw(m_deep));
    }
  }
  // Runs before m_folder is destroyed, and also when an ASSERT in SetUp has stopped the chain
  // halfway.
  void TearDown() override { win32test::RemoveTreeRaw(m_folder.Text()); }

  TempFolder m_folder;
  std::u16string m_deep;
};

TEST_F(Win32LongPaths, EveryCallWorksBeyondMaxPath) {
  const std::u16string file = m_deep + u"\\Long File Name.txt";
  // Makes sure that the file's path really is over the limit; otherwise the calls below would pass
  // without testing anything special.
  ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH));
  ASSERT_TRUE(fs().WriteFileAtomic(file, "deep").ok());
  EXPECT_EQ(ReadRaw(file), "deep");
  EXPECT_TRUE(fs().IsFolder(m_deep));
  EXPECT_TRUE(fs().OrdinaryFileExists(file));
  EXPECT_TRUE(fs().CanOpenForReading(file));
  EXPECT_EQ(fs().EntryName(m_deep + u"\\LONG FILE NAME.TXT"), u"Long File Name.txt");

  const auto entries = fs().ListFolder(m_deep);
  ASSERT_TRUE(entries);
  // Just one entry: the atomic write has left no temporary file in the deep folder.
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().name, u"Long File Name.txt");

  const auto shortPath = fs().ShortPath(file);
  ASSERT_TRUE(shortPath);
  EXPECT_TRUE(IsDrivePath(*shortPath)) << "no \\\\?\\ prefix reaches the user";
  EXPECT_EQ(ReadRaw(*shortPath), "deep");

  const auto free = fs().FreeBytes(file);
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0u);

  // Source and target are both over the limit, so both have to reach the system in the long form.
  ASSERT_TRUE(fs().RenameNoReplace(file, m_deep + u"\\renamed.txt").ok());
  EXPECT_EQ(ReadRaw(m_deep + u"\\renamed.txt"), "deep");
  EXPECT_FALSE(fs().OrdinaryFileExists(file));
}

TEST_F(Win32LongPaths, CurrentFolderBeyondMaxPathComesBackInTheUsersForm) {
  const std::u16string saved = fs().CurrentDir();
  const auto set = fs().SetCurrentDir(m_deep);
  // A refusal is no failure of the layer, as Windows may limit the current folder even where files
  // can lie deeper. Nothing has to be restored, since the folder was not changed.
  if (!set.ok()) GTEST_SKIP() << "this system keeps the current folder within MAX_PATH";
  EXPECT_EQ(fs().CurrentDir(), m_deep);
  // Has to come before TearDown, which could not remove the tree while its deepest folder is the
  // current one.
  ASSERT_TRUE(fs().SetCurrentDir(saved).ok());
}

}  // namespace
