// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows a later start hands its files to the window already open through a named pipe of the user's SID:
// the window's pipe is the first and only instance, open to the user alone, and a message that is not ours is
// refused without stopping the pipe.
#include "ui/HandOver.h"

#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/frmMorvane.h"

#include <QPushButton>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

using uitest::Harness;
using uitest::Q;

namespace {

// The second start's side, on a thread of its own beside the window's event loop, as the other process would.
bool HandOver(const std::u16string& text, const QString& address) {
  auto sent = std::async(std::launch::async, [text, address] { return ui::HandOverPaths(text, address); });
  if (!QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000))
    return false;
  return sent.get();
}

std::unique_ptr<ui::frmMorvane> OpenListening(Harness& h) {
  auto window = std::make_unique<ui::frmMorvane>(h.session);
  window->EnableHandOver();
  if (window->MDIForm_Load() != ui::frmMorvane::LoadResult::Windowed) return nullptr;
  window->show();
  return window;
}

QStringList Targets(const Harness& h) {
  QStringList paths;
  for (int i = 0; i < h.session.targets.Count(); ++i) paths << Q(h.session.targets.Entry(i));
  return paths;
}

std::wstring Wide(const QString& text) { return text.toStdWString(); }

// The SID of this process's user, as text.
QString UserSidText() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  const bool read = size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  if (!read) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
  const QString sid = QString::fromWCharArray(text);
  LocalFree(text);
  return sid;
}

QString SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (!sid || !ConvertSidToStringSidW(sid, &text)) return QStringLiteral("<none>");
  const QString result = QString::fromWCharArray(text);
  LocalFree(text);
  return result;
}

// A start that speaks its own bytes: what the pipe answered (empty when it closed without an answer).
QByteArray RawExchange(const QString& address, const QByteArray& message) {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  // The pipe serves one start at a time, and is busy until it listens again after the last one.
  for (int attempt = 0; attempt < 100 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
    pipe = CreateFileW(Wide(address).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE &&
        (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(Wide(address).c_str(), 5000)))
      break;
  }
  if (pipe == INVALID_HANDLE_VALUE) return QByteArrayLiteral("<no pipe>");
  DWORD written = 0;
  WriteFile(pipe, message.constData(), DWORD(message.size()), &written, nullptr);
  char answer = 0;
  DWORD read = 0;
  const bool answered = ReadFile(pipe, &answer, 1, &read, nullptr) && read == 1;
  CloseHandle(pipe);
  return answered ? QByteArray(1, answer) : QByteArray();
}

}  // namespace

class TestHandOverPipe : public QObject {
  Q_OBJECT

private slots:
  void thePipeIsNamedAfterTheUserAndTheSession() {
    const QString sid = UserSidText();
    QVERIFY(sid.startsWith(QStringLiteral("S-1-")));
    DWORD session = 0;
    QVERIFY(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    QCOMPARE(ui::HandOverAddress(),
             QStringLiteral("\\\\.\\pipe\\morvane2-handover-") + sid + QLatin1Char('-') + QString::number(session));
  }

  // Quoted paths with blanks and Japanese names arrive as they were given, in their order.
  void aSecondStartAddsItsFilesToTheOpenWindow() {
    Harness h;
    auto window = OpenListening(h);
    QVERIFY(window);
    testsupport::TempFolder files;
    for (const char16_t* name : {u"a.txt", u"b b.txt", u"日本語.txt"}) files.Write(name, "x");
    const std::u16string text =
        files.TextOf(u"a.txt") + u" \"" + files.TextOf(u"b b.txt") + u"\" " + files.TextOf(u"日本語.txt");
    QVERIFY(HandOver(text, ui::HandOverAddress()));
    QTRY_COMPARE(h.session.targets.Count(), 3);
    QCOMPARE(Targets(h),
             QStringList({Q(files.TextOf(u"a.txt")), Q(files.TextOf(u"b b.txt")), Q(files.TextOf(u"日本語.txt"))}));
    QVERIFY(window->btnExe[0]->isEnabled());
    // The next start is served by the same pipe.
    files.Write(u"d.txt", "x");
    QVERIFY(HandOver(files.TextOf(u"d.txt"), ui::HandOverAddress()));
    QTRY_COMPARE(h.session.targets.Count(), 4);
  }

  // Nobody listens: the start keeps its files and opens its own window; an unmatched quote is its own to refuse.
  void withoutAWindowNothingIsTaken() {
    testsupport::TempFolder files;
    files.Write(u"a.txt", "x");
    QVERIFY(!ui::HandOverPaths(files.TextOf(u"a.txt"), ui::HandOverAddress()));
    Harness h;
    auto window = OpenListening(h);
    QVERIFY(window);
    QVERIFY(!HandOver(u"\"" + files.TextOf(u"a.txt"), ui::HandOverAddress()));
    QCOMPARE(h.session.targets.Count(), 0);
  }

  // While a window listens nobody else can make the pipe, a second window included; a pipe of the name made
  // before the window keeps the window from listening.
  void theWindowsPipeIsTheFirstAndOnlyInstance() {
    const QString address = ui::HandOverAddress();
    {
      std::vector<std::u16string> received;
      ui::HandOverServer first([&](const std::vector<std::u16string>& paths) { received = paths; });
      QVERIFY(first.Listen(address));
      ui::HandOverServer second([](const std::vector<std::u16string>&) {});
      QVERIFY(!second.Listen(address));
      const HANDLE other = CreateNamedPipeW(Wide(address).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                            PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
      if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
      QVERIFY(other == INVALID_HANDLE_VALUE);
      QVERIFY(HandOver(u"C:\\x\\y.txt", address));
      QTRY_COMPARE(received.size(), std::size_t(1));
      QCOMPARE(Q(received[0]), QStringLiteral("C:\\x\\y.txt"));
    }
    const HANDLE squatter = CreateNamedPipeW(Wide(address).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                             PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    QVERIFY(squatter != INVALID_HANDLE_VALUE);
    ui::HandOverServer late([](const std::vector<std::u16string>&) {});
    QVERIFY(!late.Listen(address));
    CloseHandle(squatter);
  }

  // One entry in the pipe's access list: the user's, who owns it.
  void onlyTheUserMayOpenThePipe() {
    ui::HandOverServer server([](const std::vector<std::u16string>&) {});
    QVERIFY(server.Listen(ui::HandOverAddress()));
    const HANDLE pipe = CreateFileW(Wide(ui::HandOverAddress()).c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(pipe != INVALID_HANDLE_VALUE);
    PSID owner = nullptr;
    ACL* dacl = nullptr;
    PSECURITY_DESCRIPTOR ownerDescriptor = nullptr, descriptor = nullptr;
    const DWORD ownerError = GetSecurityInfo(pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                             nullptr, nullptr, &ownerDescriptor);
    const DWORD error = GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                        nullptr, &descriptor);
    CloseHandle(pipe);
    QCOMPARE(ownerError, DWORD(ERROR_SUCCESS));
    QCOMPARE(error, DWORD(ERROR_SUCCESS));
    const QString sid = UserSidText();
    QCOMPARE(SidText(owner), sid);
    QVERIFY(dacl);
    QCOMPARE(int(dacl->AceCount), 1);
    void* ace = nullptr;
    QVERIFY(GetAce(dacl, 0, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    QCOMPARE(int(allowed->Header.AceType), int(ACCESS_ALLOWED_ACE_TYPE));
    QCOMPARE(SidText(reinterpret_cast<PSID>(&allowed->SidStart)), sid);
    LocalFree(descriptor);
    LocalFree(ownerDescriptor);
  }

  // Bytes that are not our message are refused or dropped, and the pipe goes on serving the next start.
  void aForeignMessageIsRefused() {
    std::vector<std::u16string> received;
    ui::HandOverServer server([&](const std::vector<std::u16string>& paths) { received = paths; });
    const QString address = ui::HandOverAddress();
    QVERIFY(server.Listen(address));
    QCOMPARE(RawExchange(address, QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n")), QByteArray());
    // Our header, but a body of one byte: no list of UTF-16 paths.
    QCOMPARE(RawExchange(address, QByteArray("MV2H\x01\x00\x00\x00x", 9)), QByteArray("n"));
    QVERIFY(HandOver(u"C:\\z.txt", address));
    QTRY_COMPARE(received.size(), std::size_t(1));
    QCOMPARE(Q(received[0]), QStringLiteral("C:\\z.txt"));
  }
};

MORVANE2_UI_TEST_MAIN(TestHandOverPipe)
#include "test_handOverPipe.moc"
