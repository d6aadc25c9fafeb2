// SPDX-License-Identifier: GPL-3.0-or-later
// The raw command line after the program's name, the program's folder, and output through pipes on Windows.
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/win32/Process_win32.h"

#include "tests/platform/win32/Win32TestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <thread>

namespace {

using win32test::Wide;

// The label also becomes the end of the test's name through the lambda below, so two labels may
// not differ only in punctuation or blanks.
struct SplitCase {
  const char* label;
  std::u16string commandLine;
  std::u16string arguments;
};

class Win32ArgumentText : public ::testing::TestWithParam<SplitCase> {};

// The text expected starts at the first character after the program's name and the blanks or tabs
// behind it. Everything from there on stays as written, inner quotes, doubled blanks and trailing
// blanks included.
TEST_P(Win32ArgumentText, TextAfterTheProgramsName) {
  EXPECT_EQ(platform::win32::ArgumentTextOf(GetParam().commandLine), GetParam().arguments);
}

// The name ends in one of two ways. If it opens with a quote, the next quote ends it, or the end
// of the line if there is none. Otherwise the first blank or tab ends it and a quote is just a
// character, so C:\a"b\m.exe" x leaves x.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Win32ArgumentText,
    ::testing::Values(
        SplitCase{"quoted program with quoted paths",
                  u"\"C:\\Program Files\\Morvane2\\morvane2.exe\" \"C:\\My Files\\a b.txt\" C:\\x.txt",
                  u"\"C:\\My Files\\a b.txt\" C:\\x.txt"},
        SplitCase{"unquoted program", u"C:\\Morvane2\\morvane2.exe /U", u"/U"},
        SplitCase{"blanks and tabs after the name skipped, the rest kept", u"m.exe \t  a  \"b c\"  ", u"a  \"b c\"  "},
        SplitCase{"tab ends an unquoted name", u"m.exe\tC:\\a.txt", u"C:\\a.txt"},
        SplitCase{"text right after the closing quote", u"\"C:\\m.exe\"C:\\a.txt", u"C:\\a.txt"},
        SplitCase{"quote inside an unquoted name is ordinary", u"C:\\a\"b\\m.exe\" x", u"x"},
        SplitCase{"quoted name never closed takes everything", u"\"C:\\My Programs\\m.exe C:\\a.txt", u""},
        SplitCase{"empty quoted name", u"\"\" C:\\a.txt", u"C:\\a.txt"},
        SplitCase{"program only", u"\"C:\\Program Files\\m.exe\"", u""},
        SplitCase{"program and blanks only", u"m.exe   ", u""}, SplitCase{"empty command line", u"", u""},
        SplitCase{"Japanese paths", u"\"C:\\ツール\\m.exe\" \"D:\\日本語　フォルダ\\変更.txt\"",
                  u"\"D:\\日本語　フォルダ\\変更.txt\""}),
    [](const auto& info) {
      // GoogleTest wants letters, digits and underscores in a parameter's name, so "tab ends an
      // unquoted name" turns into tab_ends_an_unquoted_name. The cast is needed because isalnum is
      // undefined for negative char values.
      std::string name;
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Reads a pipe to its end on its own thread, so that a child writing much to both pipes never blocks.
class PipeReader {
public:
  PipeReader() {
    // Both ends are created inheritable, since the child can use the write end as its output only
    // if it inherits it. The read end is then taken out of inheritance and stays with this
    // process.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    CreatePipe(&m_read, &m_write, &inherit, 0);
    SetHandleInformation(m_read, HANDLE_FLAG_INHERIT, 0);
  }
  ~PipeReader() {
    // The order matters: closing the write end lets a running reader reach the end of the pipe,
    // and the read handle may go only after the thread that uses it has been joined.
    CloseWrite();
    if (m_thread.joinable()) m_thread.join();
    CloseHandle(m_read);
  }
  HANDLE write() const { return m_write; }
  // Call this after the child has been created. It gives up this process's copy of the write end,
  // which the child must have inherited by then. While that copy stayed open, ReadFile would never
  // report the end of the pipe.
  void Start() {
    CloseWrite();
    m_thread = std::thread([this] {
      char buffer[4096];
      DWORD got = 0;
      while (ReadFile(m_read, buffer, sizeof buffer, &got, nullptr) && got > 0) m_bytes.append(buffer, got);
    });
  }
  // The join waits until the write handles are all closed. After it the thread no longer touches
  // m_bytes, so no lock is needed.
  std::string Finish() {
    if (m_thread.joinable()) m_thread.join();
    return m_bytes;
  }

private:
  // Clearing the handle makes a second call do nothing, as when the destructor runs after Start.
  void CloseWrite() {
    if (m_write) CloseHandle(m_write);
    m_write = nullptr;
  }
  HANDLE m_read = nullptr;
  HANDLE m_write = nullptr;
  std::string m_bytes;
  std::thread m_thread;
};

struct ChildOutput {
  // This value stays when the program could not be started, so a test that expects 0 fails.
  DWORD exitCode = 0xFFFFFFFF;
  std::string out, err;
};

// Starts a program with exactly this raw command line and collects what it writes.
ChildOutput RunChild(const std::u16string& program, const std::u16string& commandLine) {
  PipeReader out, err;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out.write();
  startup.hStdError = err.write();
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line it is given, so it gets a buffer of its own
  // that can be changed.
  std::wstring line = Wide(commandLine);
  ChildOutput result;
  // The program is passed apart from the command line, so Windows does not have to find it by
  // parsing the line under test. Handle inheritance must be on for the pipes to reach the child.
  if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process))
    return result;
  // Both readers run before the wait. A child that filled a pipe nobody reads would block and
  // never end.
  out.Start();
  err.Start();
  // A child still running after 60 seconds gives the exit code STILL_ACTIVE (259), which is not
  // the 0 the test expects.
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.out = out.Finish();
  result.err = err.Finish();
  return result;
}

std::string Utf8(const std::u16string& text) { return platform::Utf8FromText(text); }

class Win32ChildProcess : public ::testing::Test {
protected:
  // The probe program, copied into a folder whose name needs quoting and holds Japanese.
  void SetUp() override {
    // The probe is built under a plain name and copied, so that the child's own path has a blank
    // and Japanese in it. A failed copy is fatal here, and GoogleTest then skips the test's body.
    const std::u16string built = platform::ProgramDir() + u"\\win32_argument_probe.exe";
    m_folder.MakeFolder(u"プログラム フォルダ");
    m_dir = m_folder.TextOf(u"プログラム フォルダ");
    m_probe = m_dir + u"\\probe.exe";
    ASSERT_TRUE(CopyFileW(Wide(built).c_str(), Wide(m_probe).c_str(), TRUE)) << "the probe is built next to the test";
  }

  testsupport::TempFolder m_folder;
  std::u16string m_dir;
  std::u16string m_probe;
};

TEST_F(Win32ChildProcess, ArgumentTextAndProgramDirComeFromTheWideCommandLine) {
  // The probe is expected to print three lines: the raw argument text, its own folder, and the
  // arguments split and bracketed. In the first case the blank before the first argument goes,
  // while the two between the arguments stay in the raw text.
  const struct {
    const char* label;
    std::u16string arguments;  // as written after the quoted program name
    std::u16string expected;
    std::u16string each;  // the arguments one by one, each in brackets
  } cases[] = {
      {"quoted paths with blanks", u" \"C:\\A B\\変更.txt\"  C:\\x.txt", u"\"C:\\A B\\変更.txt\"  C:\\x.txt",
       u"[C:\\A B\\変更.txt][C:\\x.txt]"},
      {"switch", u" /U", u"/U", u"[/U]"},
      {"characters outside the code page", u" C:\\Ελληνικά\\😀.txt", u"C:\\Ελληνικά\\😀.txt", u"[C:\\Ελληνικά\\😀.txt]"},
      {"nothing", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ChildOutput child = RunChild(m_probe, u"\"" + m_probe + u"\"" + c.arguments);
    EXPECT_EQ(child.exitCode, 0u);
    // Output through a pipe is UTF-8, whatever the system's code page.
    EXPECT_EQ(child.out, Utf8(c.expected + u"\n" + m_dir + u"\n" + c.each + u"\n"));
    EXPECT_EQ(child.err, Utf8(u"標準エラー\n"));
  }
}

TEST(Win32Process, ProgramDirIsTheTestsOwnFolder) {
  // The size check comes first because dir[1] and back() need characters to look at. The folder
  // must come without a closing backslash, since callers append one with the file's name, as the
  // last check does.
  const std::u16string dir = platform::ProgramDir();
  ASSERT_GE(dir.size(), 3u);
  EXPECT_EQ(dir[1], u':');
  EXPECT_NE(dir.back(), u'\\');
  EXPECT_NE(GetFileAttributesW(Wide(dir + u"\\win32_argument_probe.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
