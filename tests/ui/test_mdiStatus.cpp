// SPDX-License-Identifier: GPL-3.0-or-later
// The run log pane and the Qt user interface behind Log Copy and Log Save.
#include "ui/mdiStatus.h"

#include "core/res/resAll.h"
#include "kit/OptionsFont.h"
#include "kit/QtUserInterface.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DragSourceList.h"
#include "ui/frmMorvane.h"
#include "ui/mdiFile.h"
#include "ui/mdiOutFile.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QStringDecoder>
#include <QTimer>

#include <fstream>
#include <memory>
#include <sstream>

using uitest::Harness;
using uitest::Q;

namespace {

// The window works on the harness's session, so the Harness has to be declared first and outlive
// the window. A failed load gives only a warning, and the test goes on to its own checks.
std::unique_ptr<ui::frmMorvane> Open(Harness& h) {
  auto window = std::make_unique<ui::frmMorvane>(h.session);
  if (window->MDIForm_Load() != ui::frmMorvane::LoadResult::Windowed) qWarning("the window did not load");
  window->show();
  return window;
}

// Binary mode keeps the \r\n line ends as they are on disk, which the Log Save check relies on. A
// file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Runs the action once the next modal window is up (message box, file dialog).
void OnModal(std::function<void(QWidget*)> action) {
  // Call this before the call that opens the dialog, because that one blocks. The timer fires
  // inside the dialog's own event loop, and the action is captured by value since this function
  // has returned by then.
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
      action(modal);
    } else {
      // Nothing modal is up yet, so it tries again on the next turn of the event loop.
      OnModal(action);
    }
  });
}

}  // namespace

// The tests up to Log Save drive the pane through a Harness, whose user interface gives prepared
// answers and records questions and messages. The later ones use kit::QtUserInterface itself, with
// real dialogs operated through OnModal. Log lines have to be added after Open, because loading
// the window empties the log.
class TestMdiStatus : public QObject {
  Q_OBJECT

private slots:
  // A name with control characters is logged with their pictures; every one of them has a glyph in a family the
  // log list falls back on (the Japanese fonts have none of them, and the list drew boxes).
  void controlPicturesHaveGlyphs() {
    Harness h;
    auto window = Open(h);
    for (QWidget* list :
         {static_cast<QWidget*>(window->Status()->lstKekka), static_cast<QWidget*>(window->File()->lstFile),
          static_cast<QWidget*>(window->OutFile()->lstOutFile)}) {
      const QStringList families = list->font().families();
      QVERIFY2(families.contains(QString::fromUtf16(kit::kControlPicturesFamily)), qPrintable(families.join(u',')));
    }
    const QRawFont pictures = QRawFont::fromFont(QFont(QString::fromUtf16(kit::kControlPicturesFamily)));
    QVERIFY(pictures.isValid());
    // Qt quietly substitutes another font when a family is missing. Comparing the name makes sure
    // that the glyph check below looks at the intended family.
    QCOMPARE(pictures.familyName(), QString::fromUtf16(kit::kControlPicturesFamily));
    // U+2400 to U+2426, 39 characters. QRawFont answers for this one font alone, with no fallback
    // that could hide a missing glyph.
    for (char32_t c = 0x2400; c <= 0x2426; ++c)
      QVERIFY2(pictures.supportsCharacter(c), qPrintable(QString::number(c, 16)));
  }

  void theListFollowsTheLog() {
    Harness h;
    auto window = Open(h);
    QListView* list = window->Status()->lstKekka;
    for (const auto* line : {u"[ C:\\a.txt ]", u"　ファイル名を", u"　[ A.TXT ]"}) h.session.log.ListInAdd(line);
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("　ファイル名を"));
    // The current row moves along with each added line, so after three lines it is row 2.
    QCOMPARE(list->currentIndex().row(), 2);  // the newest line
    window->Status()->mnuDel->trigger();
    QCOMPARE(list->model()->rowCount(), 0);
    QCOMPARE(h.session.log.Count(), 0);
    QCOMPARE(window->Status()->mnuDel->text(), Q(resAll::ResText(2008)));
  }

  void theLogIsEmptiedWhenTheWindowLoads() {
    Harness h;
    // Added before the window opens, as if an earlier run had left it behind.
    h.session.log.ListInAdd(u"left over");
    auto window = Open(h);
    QCOMPARE(h.session.log.Count(), 0);
  }

  // The pane's inner size in twips and where lstKekka goes (the height kept when there is no room).
  void layout_data() {
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<int>("innerHeight");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("listHeight");
    // A margin of 60 twips on each side: 2400 - 120 = 2280 wide and 2160 - 120 = 2040 high.
    QTest::newRow("2400 x 2160") << 2400 << 2160 << true << 2280 << 2040;
    // The two margins use up the whole width, so the list is not touched at all; the two zeros are
    // not read.
    QTest::newRow("width 120") << 120 << 2160 << false << 0 << 0;
    // Too little height alone does not stop the move: position and width are set, and -1 stands
    // for the height the list had before.
    QTest::newRow("height 120") << 2400 << 120 << true << 2280 << -1;
  }
  void layout() {
    QFETCH(int, innerWidth);
    QFETCH(int, innerHeight);
    QFETCH(bool, moves);
    QFETCH(int, listWidth);
    QFETCH(int, listHeight);
    Harness h;
    h.Put(u"Resize", u"False");
    auto window = Open(h);
    ui::mdiStatus* pane = window->Status();
    QListView* list = pane->lstKekka;
    // A geometry that no row leads to, so both a move and a missing move can be told apart from
    // it.
    list->setGeometry(33, 34, 35, 36);
    const QRect before = list->geometry();
    const QMargins frame = pane->contentsMargins();
    // The rows give the inner size, while resize() takes the outer one, so the frame's margins are
    // added.
    pane->resize(kit::TwipsToPixelsX(innerWidth, pane) + frame.left() + frame.right(),
                 kit::TwipsToPixelsY(innerHeight, pane) + frame.top() + frame.bottom());
    QTest::qWait(1);
    // Checks the starting point first: if the pane did not reach the wanted inner size, the
    // comparison below would mean nothing.
    QCOMPARE(pane->Client()->size(),
             QSize(kit::TwipsToPixelsX(innerWidth, pane), kit::TwipsToPixelsY(innerHeight, pane)));
    if (!moves) {
      QCOMPARE(list->geometry(), before);
      return;
    }
    const int height = listHeight < 0 ? before.height() : kit::TwipsToPixelsY(listHeight, pane);
    // At 96 dpi (15 twips to a pixel) the first row gives position 4, 4 and size 152 x 136.
    QCOMPARE(list->geometry(), QRect(kit::TwipsToPixelsX(60, pane), kit::TwipsToPixelsY(60, pane),
                                     kit::TwipsToPixelsX(listWidth, pane), height));
  }

  void theRightButtonOpensThePopUp_data() {
    QTest::addColumn<bool>("onList");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right on the list") << true << int(Qt::RightButton) << true;
    QTest::newRow("right on the background") << false << int(Qt::RightButton) << true;
    QTest::newRow("left on the list") << true << int(Qt::LeftButton) << false;
  }
  void theRightButtonOpensThePopUp() {
    QFETCH(bool, onList);
    QFETCH(int, button);
    QFETCH(bool, opens);
    Harness h;
    h.Put(u"Resize", u"False");
    auto window = Open(h);
    ui::mdiStatus* pane = window->Status();
    // An item view receives its mouse events through its viewport, so the press is sent there and
    // not to the list itself.
    QWidget* surface = onList ? pane->lstKekka->viewport() : pane->Client();
    // The list covers nearly the whole pane; this point lies in the narrow margin at its left,
    // just above the lower edge.
    const QPoint at = onList ? QPoint(5, 5) : QPoint(1, pane->Client()->height() - 2);
    QTest::mousePress(surface, Qt::MouseButton(button), {}, at);
    QCOMPARE(pane->mnuPopup->isVisible(), opens);
    pane->mnuPopup->hide();
  }

  // Log Save through the menu: what the user answers and what lands on disk.
  void logSave_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("existing");  // the file's content before, "-" for none
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<QString>("content");  // "-" for no file
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("messages");
    const QStringList lines{"[ a ]", "　全て終了しました"};
    // Every line ends in \r\n, the last one too.
    const QString written = QStringLiteral("[ a ]\r\n　全て終了しました\r\n");
    QTest::newRow("new file") << lines << "-" << true << false << written << 0 << 0;
    QTest::newRow("existing, Yes") << lines << "old" << true << false << written << 1 << 0;
    QTest::newRow("existing, No") << lines << "old" << false << false << "old" << 1 << 0;
    // An empty log writes no file, even though a file name is at hand.
    QTest::newRow("empty log") << QStringList() << "-" << true << false << "-" << 0 << 0;
    // The failure shows only when writing, so the user gets one message and no question.
    QTest::newRow("folder missing") << lines << "-" << true << true << "-" << 0 << 1;
  }
  void logSave() {
    QFETCH(QStringList, lines);
    QFETCH(QString, existing);
    QFETCH(bool, answer);
    QFETCH(bool, unwritable);
    QFETCH(QString, content);
    QFETCH(int, questions);
    QFETCH(int, messages);
    Harness h;
    testsupport::TempFolder folder;
    if (existing != u"-") folder.Write(u"run.LOG", existing.toStdString());
    auto window = Open(h);
    // The lines go in after Open; added earlier, they would be gone by the time of the save.
    for (const QString& line : lines) h.session.log.ListInAdd(line.toStdU16String());
    h.ui.answer = answer;
    h.ui.saveName = unwritable ? folder.TextOf(u"missing") + u"/run.LOG" : folder.TextOf(u"run.LOG");
    window->mnuLogSave->trigger();
    QCOMPARE(int(h.ui.questions.size()), questions);
    // The overwrite question comes from Log Save itself, which is why the file dialog tested
    // further down must not ask one of its own.
    if (questions) QCOMPARE(Q(h.ui.questions[0]), Q(resAll::ResText(5100)));
    QCOMPARE(int(h.ui.messages.size()), messages);
    if (messages) QCOMPARE(Q(h.ui.messages[0]), Q(resAll::ResText(5101)));
    const auto path = folder.NativeOf(u"run.LOG");
    QCOMPARE(std::filesystem::exists(path), content != u"-");
    // Written in the system's code page (CP932 on a Japanese Windows), read back with the system's own decoder.
    if (content != u"-") {
      QCOMPARE(QStringDecoder(QStringConverter::System).decode(QByteArray::fromStdString(Read(path))), content);
    }
  }

  void theFiltersOfTheSaveDialog() {
    // The text alternates between description and pattern. A description that already carries its
    // pattern in brackets is taken as it is.
    QCOMPARE(kit::QtUserInterface::FileDialogFilters(u"LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*"),
             QStringList({"LogFile(*.LOG)", "全てのファイル(*.*)"}));
    // Without brackets the pattern is appended, as Qt reads it from there. The last part, odd, has
    // no pattern after it and is dropped.
    QCOMPARE(kit::QtUserInterface::FileDialogFilters(u"Text|*.txt|odd"), QStringList({"Text (*.txt)"}));
    QCOMPARE(kit::QtUserInterface::FileDialogSuffix(u".LOG"), QStringLiteral("LOG"));
  }

  void theSaveDialogAsksNothingAndAddsTheSuffix() {
    testsupport::TempFolder folder;
    folder.Write(u"old.LOG", "old");
    kit::QtUserInterface qtUi;
    QString suffix;
    QStringList filters;
    // Starts with the value that fails, so the test cannot pass if the action never reaches the
    // dialog.
    bool confirms = true;
    OnModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return;
      suffix = dialog->defaultSuffix();
      filters = dialog->nameFilters();
      confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      // The name is given without a suffix and must come back as old.LOG. That file exists, so an
      // overwrite question would have to appear here if the dialog asked one.
      dialog->selectFile(Q(folder.TextOf(u"old")));
      // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
      // file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = qtUi.SaveFileName(u".LOG", u"LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*");
    QCOMPARE(suffix, QStringLiteral("LOG"));
    QCOMPARE(filters, QStringList({"LogFile(*.LOG)", "全てのファイル(*.*)"}));
    QVERIFY(!confirms);
    QVERIFY(chosen.has_value());
    QCOMPARE(Q(*chosen), Q(folder.TextOf(u"old.LOG")));
  }

  void theSystemClipboard() {
    kit::QtUserInterface qtUi;
    qtUi.SetClipboard(u"一行目\r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("一行目\r\n"));
    // An empty text must replace the earlier one and not leave it on the clipboard.
    qtUi.SetClipboard(u"");
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  }

  void messageBoxesHaveTheirButtons_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("result");
    // A plain message returns nothing, so the result stays at the false that answer starts with.
    QTest::newRow("message") << false << int(QMessageBox::Ok) << false;
    QTest::newRow("question, Yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("question, No") << true << int(QMessageBox::No) << false;
  }
  void messageBoxesHaveTheirButtons() {
    QFETCH(bool, question);
    QFETCH(int, press);
    QFETCH(bool, result);
    kit::QtUserInterface qtUi;
    QMessageBox::StandardButtons buttons;
    QString text, title;
    OnModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return;
      buttons = box->standardButtons();
      text = box->text();
      title = box->windowTitle();
      // Everything is read before the click, because the click closes the box and lets the blocked
      // call return.
      box->button(QMessageBox::StandardButton(press))->click();
    });
    bool answer = false;
    if (question) {
      answer = qtUi.Question(u"上書きしますか");
    } else {
      qtUi.Message(u"セーブできませんでした。");
    }
    QCOMPARE(answer, result);
    // Compares the full set of buttons, so an additional one such as Cancel would fail the test.
    QCOMPARE(buttons, question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(text, question ? QStringLiteral("上書きしますか") : QStringLiteral("セーブできませんでした。"));
    QVERIFY(title.isEmpty());
  }
};

MORVANE2_UI_TEST_MAIN(TestMdiStatus)
#include "test_mdiStatus.moc"
