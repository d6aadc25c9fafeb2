// SPDX-License-Identifier: GPL-3.0-or-later
// A later start hands its files to the window already open: through the user's own socket, at once or when the
// run under way ends, and only as far as the target list has room.
#include "ui/HandOver.h"

#include "core/Session.h"
#include "core/res/resMorvane.h"
#include "platform/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/frmMorvane.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>

using uitest::Harness;
using uitest::Q;

namespace {

// The second start's side, on a thread of its own beside the window's event loop, as the other process would.
bool HandOver(const std::u16string& text, const QString& address) {
  auto sent = std::async(std::launch::async, [text, address] { return ui::HandOverPaths(text, address); });
  (void)QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
  return sent.get();
}

// A private runtime folder for the duration of a test.
struct RuntimeFolder {
  QTemporaryDir folder;
  QByteArray before = qgetenv("XDG_RUNTIME_DIR");
  RuntimeFolder() {
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
  }
  ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", before); }
};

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

}  // namespace

class TestHandOver : public QObject {
  Q_OBJECT

private slots:
  void theAddressNeedsAFolderOfTheUsersAlone_data() {
    QTest::addColumn<int>("permissions");  // -1: the variable names no folder
    QTest::addColumn<bool>("usable");
    QTest::newRow("user only") << 0700 << true;
    QTest::newRow("group may enter") << 0750 << false;
    QTest::newRow("anyone may write") << 0777 << false;
    QTest::newRow("no such folder") << -1 << false;
  }
  void theAddressNeedsAFolderOfTheUsersAlone() {
    QFETCH(int, permissions);
    QFETCH(bool, usable);
    RuntimeFolder runtime;
    QString folder = runtime.folder.path();
    if (permissions < 0) {
      folder += QStringLiteral("/missing");
    } else {
      QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(permissions)) == 0);
    }
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    QCOMPARE(ui::HandOverAddress().isEmpty(), !usable);
    if (usable) QCOMPARE(ui::HandOverAddress(), folder + QStringLiteral("/morvane2-handover"));
  }

  // Absolute, quoted and relative paths (made absolute where the second start was started) all arrive.
  void aSecondStartAddsItsFilesToTheOpenWindow() {
    RuntimeFolder runtime;
    Harness h;
    auto window = OpenListening(h);
    QVERIFY(window);
    QCOMPARE(h.session.targets.Count(), 0);
    testsupport::TempFolder files;
    for (const char16_t* name : {u"a.txt", u"b b.txt", u"c.txt"}) files.Write(name, "x");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Q(files.Text())));
    // The second start's command line, as it makes its argument text.
    const QByteArray a = QFile::encodeName(Q(files.TextOf(u"a.txt"))),
                     b = QFile::encodeName(Q(files.TextOf(u"b b.txt")));
    char program[] = "morvane2", relative[] = "c.txt";
    char* argv[] = {program, const_cast<char*>(a.constData()), const_cast<char*>(b.constData()), relative, nullptr};
    const std::u16string text = platform::ArgumentText(4, argv);
    QDir::setCurrent(before);
    const bool taken = HandOver(text, ui::HandOverAddress());
    QVERIFY(taken);
    QTRY_COMPARE(h.session.targets.Count(), 3);
    QCOMPARE(Targets(h),
             QStringList({Q(files.TextOf(u"a.txt")), Q(files.TextOf(u"b b.txt")), Q(files.TextOf(u"c.txt"))}));
    QVERIFY(window->btnExe[0]->isEnabled());
  }

  // Nobody listens: the start keeps its files and opens its own window.
  void withoutAWindowNothingIsTaken() {
    RuntimeFolder runtime;
    testsupport::TempFolder files;
    files.Write(u"a.txt", "x");
    QVERIFY(!ui::HandOverPaths(files.TextOf(u"a.txt"), ui::HandOverAddress()));
    // An unmatched quote is this start's to refuse.
    Harness h;
    auto window = OpenListening(h);
    QVERIFY(window);
    QVERIFY(!HandOver(u"\"" + files.TextOf(u"a.txt"), ui::HandOverAddress()));
    QCOMPARE(h.session.targets.Count(), 0);
  }

  // A socket left by a window that ended without closing it is taken over; a listening one is not.
  void aStaleSocketIsReplacedALiveOneKept() {
    RuntimeFolder runtime;
    const QString address = ui::HandOverAddress();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(address);
    std::memcpy(place.sun_path, name.constData(), size_t(name.size()));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&place), sizeof place) == 0);
    ::close(fd);
    QVERIFY(QFile::exists(address));

    std::vector<std::u16string> received;
    ui::HandOverServer first([&](const std::vector<std::u16string>& paths) { received = paths; });
    QVERIFY(first.Listen(address));
    ui::HandOverServer second([](const std::vector<std::u16string>&) {});
    QVERIFY(!second.Listen(address));
    QVERIFY(HandOver(u"/x/y.txt", address));
    QTRY_COMPARE(received.size(), std::size_t(1));
    QCOMPARE(Q(received[0]), QStringLiteral("/x/y.txt"));
    // Only the user may connect.
    QCOMPARE(
        QFile::permissions(address) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
        QFile::Permissions());
  }

  // During a run the files wait; they are added once it ends.
  void duringARunTheFilesComeAfterIt() {
    Harness h;
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), ui::frmMorvane::LoadResult::Windowed);
    window->show();
    testsupport::TempFolder files;
    files.Write(u"RUN.TXT", "x");
    files.Write(u"later.txt", "y");
    QVERIFY(h.session.targets.Gaibu_ListInAdd(files.TextOf(u"RUN.TXT")));
    int countDuringRun = -1;
    QTimer::singleShot(0, window.get(), [&] {
      window->HandOverReceived({files.TextOf(u"later.txt")});
      countDuringRun = h.session.targets.Count();
    });
    window->RunConversion(core::ConvMode::Lower);
    QCOMPARE(countDuringRun, 1);
    QCOMPARE(Targets(h), QStringList({Q(files.TextOf(u"later.txt"))}));
  }

  // A full list takes no more and says so, as for the command line.
  void aFullListGivesItsMessage() {
    Harness h;
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), ui::frmMorvane::LoadResult::Windowed);
    testsupport::TempFolder files;
    for (int i = 0; i < 1000; ++i) {
      const std::u16string name = u"f" + QString::number(i).toStdU16String() + u".txt";
      files.Write(name, "x");
      QVERIFY(h.session.targets.Gaibu_ListInAdd(files.TextOf(name)));
    }
    files.Write(u"extra.txt", "x");
    window->HandOverReceived({files.TextOf(u"extra.txt")});
    QCOMPARE(h.session.targets.Count(), 1000);
    QVERIFY(!h.ui.messages.empty());
    QCOMPARE(Q(h.ui.messages.back()), Q(resMorvane::ResText(3100)));
  }
};

MORVANE2_UI_TEST_MAIN(TestHandOver)
#include "test_handOver.moc"
