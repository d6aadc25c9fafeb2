// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of dragging renamed files out and dropping files on the target list, with real files.
#include "kit/FileDragData.h"
#include "kit/FileDrop.h"

#include "core/TargetList.h"
#include "platform/Text.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using Paths = std::vector<std::u16string>;
// Registers the type with Qt's meta-type system, through which QTest stores the cells of a data
// table and QFETCH reads them back by type.
Q_DECLARE_METATYPE(Paths)
Q_DECLARE_METATYPE(std::shared_ptr<QMimeData>)

namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

// Paths as a QStringList, so that a failed comparison shows them.
QStringList L(const Paths& paths) {
  QStringList list;
  for (const auto& path : paths) list.append(Q(path));
  return list;
}

// What another program sends: file URLs as Qt makes them from a path.
QList<QUrl> UrlsOf(const Paths& paths) {
  QList<QUrl> urls;
  for (const auto& path : paths) urls.append(QUrl::fromLocalFile(Q(path)));
  return urls;
}

// The renamed-files list as the drag sees it: entries with selected flags, asked at the moment of the request.
struct SelectionModel {
  // Runs parallel to selected: Selected() reads selected[i] for each entry, so the flags must be
  // at least as many as the entries.
  Paths entries;
  std::vector<bool> selected;
  // Counts the calls of Selected(), so that a test can tell when the selection was asked for.
  int requests = 0;
  // Gives the chosen entries in list order, whatever order they were selected in; with no flag set
  // the result is empty.
  Paths Selected() {
    ++requests;
    Paths result;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (selected[i]) result.push_back(entries[i]);
    }
    return result;
  }
};

#ifndef _WIN32
// A name holding a byte that is not UTF-8, as the platform layer carries it.
std::u16string NonUtf8Name() { return platform::TextFromNative("caf\xE9-latin1.txt"); }
#endif

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once for each row.
class TestDragDrop : public QObject {
  Q_OBJECT

private slots:
  void dragOffersNothingButTheFileList();
  void dragCarriesTheSelectionAtTheTimeOfTheRequest_data();
  void dragCarriesTheSelectionAtTheTimeOfTheRequest();
  void dragKeepsANameThatIsNotUtf8();
  void dragAllowsOnlyCopy();
  void dropTakesExactlyLocalFileLists_data();
  void dropTakesExactlyLocalFileLists();
  void dropAddsInOrderAndStopsAtAFullList();

private:
  // Shared by the test functions: the rows made in a _data slot hold full paths in this folder, so
  // the test slot must build its own paths from the same one.
  testsupport::TempFolder m_temp;
};

void TestDragDrop::dragOffersNothingButTheFileList() {
  // The path is only text here, as this test makes no file for it.
  kit::FileDragData data([] { return Paths{u"/x/a.txt"}; });
  QCOMPARE(data.formats(), QStringList{QStringLiteral("text/uri-list")});
  QVERIFY(data.hasUrls());
  // hasText() is true for any URL list inside Qt; what a target can ask for is the format list and its data.
  QVERIFY(!data.hasHtml());
  QVERIFY(!data.hasImage());
  // A target that accepts plain text could otherwise insert the path as text instead of taking the
  // file.
  QVERIFY(!data.hasFormat(QStringLiteral("text/plain")));
  // Asks for the bytes directly, since a target may request a format without looking at the format
  // list first.
  QVERIFY(data.data(QStringLiteral("text/plain")).isEmpty());
  QVERIFY(data.data(QStringLiteral("text/x-moz-url")).isEmpty());
  QVERIFY(data.text().isEmpty());
}

void TestDragDrop::dragCarriesTheSelectionAtTheTimeOfTheRequest_data() {
  QTest::addColumn<std::vector<bool>>("selected");
  QTest::addColumn<Paths>("expected");
  // Apart from the first, each name has something a URL must escape. "c%20.txt" holds a real
  // percent sign: left unescaped, it would come back as "c .txt". An unescaped # would cut
  // "e#1.txt" off at the fragment.
  const Paths five{m_temp.TextOf(u"a.txt"), m_temp.TextOf(u"b b.txt"), m_temp.TextOf(u"c%20.txt"),
                   m_temp.TextOf(u"日本語.txt"), m_temp.TextOf(u"e#1.txt")};
  // Flags stand for positions: true at 1 and 3 expects five[1] and five[3].
  QTest::newRow("two of five") << std::vector<bool>{false, true, false, true, false} << Paths{five[1], five[3]};
  QTest::newRow("all five") << std::vector<bool>(5, true) << five;
  // The flags at 0 and 4 must give a.txt before e#1.txt, because list order counts.
  QTest::newRow("last and first") << std::vector<bool>{true, false, false, false, true} << Paths{five[0], five[4]};
  QTest::newRow("none: an empty file list") << std::vector<bool>(5, false) << Paths{};
}

void TestDragDrop::dragCarriesTheSelectionAtTheTimeOfTheRequest() {
  QFETCH(std::vector<bool>, selected);
  QFETCH(Paths, expected);
  // Same names in the same order as in the _data slot, since the flags of a row refer to
  // positions. Nothing is selected yet.
  SelectionModel model{{m_temp.TextOf(u"a.txt"), m_temp.TextOf(u"b b.txt"), m_temp.TextOf(u"c%20.txt"),
                        m_temp.TextOf(u"日本語.txt"), m_temp.TextOf(u"e#1.txt")},
                       std::vector<bool>(5, false)};
  // The callback holds a reference to the model, so the model is declared first and outlives the
  // drag data.
  kit::FileDragData data([&model] { return model.Selected(); });
  QCOMPARE(model.requests, 0);  // nothing is gathered when the drag starts
  // The selection changes only after the drag data exists. A list copied at construction would be
  // empty, and the rows that select something would fail.
  model.selected = selected;

  Paths carried;
  for (const QUrl& url : data.urls()) {
    QVERIFY(kit::IsLocalFileUrl(url));
    carried.push_back(kit::PathOfFileUrl(url));
  }
  QCOMPARE(L(carried), L(expected));
  // How often the data is fetched is left open; it must only have been asked for.
  QVERIFY(model.requests >= 1);

  // The byte form a file manager in another process reads gives the same paths.
  QMimeData received;
  // Passing the raw bytes through a plain QMimeData forces the URLs to be parsed from text again,
  // as no URL objects are handed over.
  received.setData(QStringLiteral("text/uri-list"), data.data(QStringLiteral("text/uri-list")));
  const auto dropped = kit::DroppedPaths(&received);
  if (expected.empty()) {
    QVERIFY(!dropped);  // an empty list is nothing to drop
  } else {
    QVERIFY(dropped);
    QCOMPARE(L(*dropped), L(expected));
  }
}

void TestDragDrop::dragKeepsANameThatIsNotUtf8() {
#ifdef _WIN32
  QSKIP("file names are UTF-16 on Windows");
#else
  // No file is made: only the way from path to bytes and back is tested.
  const std::u16string path = m_temp.TextOf(NonUtf8Name());
  kit::FileDragData data([&path] { return Paths{path}; });
  const QByteArray bytes = data.data(QStringLiteral("text/uri-list"));
  // The lone byte E9 must be escaped as it is. Encoding the letter as UTF-8 would give %C3%A9,
  // which names a different file.
  QVERIFY2(bytes.contains("caf%E9-latin1.txt"), bytes.constData());

  QMimeData received;
  received.setData(QStringLiteral("text/uri-list"), bytes);
  const auto dropped = kit::DroppedPaths(&received);
  QVERIFY(dropped);
  QCOMPARE(dropped->size(), std::size_t(1));
  QVERIFY(dropped->front() == path);
  // Equal text is not the whole claim: the bytes that the system is given to open the file must
  // match too.
  QCOMPARE(platform::NativeFromText(dropped->front()), platform::NativeFromText(path));
#endif
}

void TestDragDrop::dragAllowsOnlyCopy() {
  QWidget source;
  SelectionModel model{{u"/x/a.txt"}, {true}};
  kit::StartFileDrag(&source, [&model] { return model.Selected(); });
  // The drag object lives on as the source's child until the event loop deletes it.
  QPointer<QDrag> drag = source.findChild<QDrag*>();
  QVERIFY(drag);
  // Compares the whole set of actions, so a move or link offered beside the copy fails as well.
  QCOMPARE(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
  QVERIFY(drag->mimeData());
  QCOMPARE(drag->mimeData()->formats(), QStringList{QStringLiteral("text/uri-list")});
  QCOMPARE(drag->mimeData()->urls().size(), 1);
}

void TestDragDrop::dropTakesExactlyLocalFileLists_data() {
  QTest::addColumn<std::shared_ptr<QMimeData>>("data");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<Paths>("expected");

  m_temp.Write(u"one.txt", "1");
  m_temp.Write(u"two words.txt", "2");
  m_temp.Write(u"漢字かな.txt", "3");
  // Percent sign, space, # and & have a meaning or need escaping in URLs, so this name shows
  // whether they survive.
  m_temp.Write(u"100% #1;&.txt", "4");
  m_temp.MakeFolder(u"folder");
  // Neither the order of writing nor alphabetical order, so a result that was sorted or read from
  // the disk would not match.
  const Paths files{m_temp.TextOf(u"two words.txt"), m_temp.TextOf(u"one.txt"), m_temp.TextOf(u"漢字かな.txt"),
                    m_temp.TextOf(u"100% #1;&.txt")};

  // A QMimeData is a QObject and cannot be copied, while table cells are; the shared pointer lets
  // the row hold it.
  auto withUrls = [](const QList<QUrl>& urls) {
    auto data = std::make_shared<QMimeData>();
    data->setUrls(urls);
    return data;
  };
  QTest::newRow("files in drop order") << withUrls(UrlsOf(files)) << true << files;
  QTest::newRow("a folder") << withUrls(UrlsOf({m_temp.TextOf(u"folder")})) << true << Paths{m_temp.TextOf(u"folder")};
  // This function never creates gone.txt: whether a list is accepted depends on its URLs, not on
  // the files being there.
  QTest::newRow("a path that has gone") << withUrls(UrlsOf({m_temp.TextOf(u"gone.txt")})) << true
                                        << Paths{m_temp.TextOf(u"gone.txt")};
#ifndef _WIN32
  {
    const std::string native = platform::NativeFromText(m_temp.TextOf(u"one.txt"));
    // A file URL with the host localhost means this machine, just like one with no host, so it is
    // accepted; the same path under another host is refused.
    QUrl localhost = QUrl::fromLocalFile(QString::fromStdString(native));
    localhost.setHost(QStringLiteral("localhost"));
    QTest::newRow("host localhost") << withUrls({localhost}) << true << Paths{m_temp.TextOf(u"one.txt")};
    QUrl foreign = localhost;
    foreign.setHost(QStringLiteral("fileserver.example"));
    QTest::newRow("another machine's file") << withUrls({foreign}) << false << Paths{};

    m_temp.Write(NonUtf8Name(), "5");
    auto raw = std::make_shared<QMimeData>();
    const std::string folder = platform::NativeFromText(m_temp.Text());
    // Written by hand because a QString cannot carry the lone byte E9. The folder is escaped
    // except for its slashes, and the line ends in CR LF as the uri-list format asks.
    raw->setData(QStringLiteral("text/uri-list"),
                 "file://" + QByteArray::fromStdString(folder).toPercentEncoding("/") + "/caf%E9-latin1.txt\r\n");
    QTest::newRow("a name that is not UTF-8") << raw << true << Paths{m_temp.TextOf(NonUtf8Name())};
  }
#endif
  auto text = std::make_shared<QMimeData>();
  text->setText(Q(files[0]));
  QTest::newRow("plain text naming a file") << text << false << Paths{};
  QTest::newRow("a web link") << withUrls({QUrl(QStringLiteral("https://example.com/a.txt"))}) << false << Paths{};
  // One foreign URL refuses the whole list; the local file beside it is not taken alone.
  QTest::newRow("files mixed with a web link")
      << withUrls({QUrl::fromLocalFile(Q(files[0])), QUrl(QStringLiteral("https://example.com/a.txt"))}) << false
      << Paths{};
  QTest::newRow("an empty file list") << withUrls({}) << false << Paths{};
  // The empty pointer reaches both functions as null, which must count as nothing to drop.
  QTest::newRow("no data") << std::shared_ptr<QMimeData>() << false << Paths{};
}

void TestDragDrop::dropTakesExactlyLocalFileLists() {
  QFETCH(std::shared_ptr<QMimeData>, data);
  QFETCH(bool, accepted);
  QFETCH(Paths, expected);
  // The quick question and the actual reading must agree on each row, or a drop could be offered
  // and then yield nothing.
  QCOMPARE(kit::OffersLocalFiles(data.get()), accepted);
  const auto paths = kit::DroppedPaths(data.get());
  QCOMPARE(paths.has_value(), accepted);
  if (paths) QCOMPARE(L(*paths), L(expected));
}

void TestDragDrop::dropAddsInOrderAndStopsAtAFullList() {
  testsupport::TempFolder temp;
  for (const auto* name : {u"c.txt", u"a.txt", u"b.txt", u"d.txt", u"e.txt"}) temp.Write(name, "x");
  temp.MakeFolder(u"sub");
  testsupport::RecordingUi recording;
  core::TargetList targets(recording);

  QMimeData threeAndAFolder;
  // Five URLs give three entries: the folder and the second c.txt are passed over without a
  // message, and c, a, b keep the order of the drop. The call still returns true.
  threeAndAFolder.setUrls(UrlsOf({temp.TextOf(u"c.txt"), temp.TextOf(u"sub"), temp.TextOf(u"a.txt"),
                                  temp.TextOf(u"c.txt"), temp.TextOf(u"b.txt")}));
  QVERIFY(kit::AddDroppedFiles(&threeAndAFolder, targets));
  Paths entries;
  for (int i = 0; i < targets.Count(); ++i) entries.push_back(targets.Entry(i));
  QCOMPARE(L(entries), L({temp.TextOf(u"c.txt"), temp.TextOf(u"a.txt"), temp.TextOf(u"b.txt")}));
  QVERIFY(recording.messages.empty());

  QMimeData text;
  text.setText(Q(temp.TextOf(u"d.txt")));
  QVERIFY(!kit::AddDroppedFiles(&text, targets));
  QCOMPARE(targets.Count(), 3);

  // Room for two more: the third is refused with the message, and nothing after it is tried.
  targets.RefreshForm();
  // The 998 names take positions 0 to 997, so the list must have been emptied before; two places
  // are left up to 1000.
  for (int i = 0; i < 998; ++i) {
    const std::string number = std::to_string(i);
    // The digits are ASCII, so widening each char to char16_t gives the right text.
    QVERIFY(targets.ListInAdd(u"elsewhere-" + std::u16string(number.begin(), number.end())));
  }
  QMimeData five;
  five.setUrls(UrlsOf({temp.TextOf(u"a.txt"), temp.TextOf(u"b.txt"), temp.TextOf(u"c.txt"), temp.TextOf(u"d.txt"),
                       temp.TextOf(u"e.txt")}));
  // a.txt and b.txt take positions 998 and 999, then c.txt is refused and the result is false,
  // although two files were added.
  QVERIFY(!kit::AddDroppedFiles(&five, targets));
  QCOMPARE(targets.Count(), 1000);
  QVERIFY(targets.Entry(998) == temp.TextOf(u"a.txt"));
  QVERIFY(targets.Entry(999) == temp.TextOf(u"b.txt"));
  // One message for three files without a place: going on to d.txt and e.txt would have reported
  // more.
  QCOMPARE(recording.messages.size(), std::size_t(1));
  QVERIFY(recording.messages[0] == u"一度で実行できるファイル数は最大１０００までです。");
}

QTEST_MAIN(TestDragDrop)
#include "test_dragdrop.moc"
