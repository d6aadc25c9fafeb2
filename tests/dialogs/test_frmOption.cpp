// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Options dialog: load, activation, enabling, the silent-run group, initial values, set, cancel, Tip.
#include "DialogFixture.h"
#include "dialogs/frmDefault.h"
#include "dialogs/frmMenuMente.h"
#include "dialogs/frmOption.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using dialogs::frmOption;
using dialogtest::Q;
using dialogtest::Run;

namespace {

using Calls = std::vector<std::pair<QString, bool>>;

// The real dialogs, recording where in the order their tooltips were set.
class RecordedOption : public frmOption {
public:
  RecordedOption(core::Session& session, Calls& calls) : frmOption(session), m_calls(calls) {}
  // Notes the call first and then passes it on, so the real tooltips change too and tests can
  // check both. Being an override, it also catches the dialog's call to itself when the set button
  // changes Tip.
  void SetToolTip(bool on) override {
    m_calls.emplace_back("frmOption", on);
    frmOption::SetToolTip(on);
  }
  // Only a reference: one list is shared by several windows, which is what makes their order
  // visible. The list must outlive them.
  Calls& m_calls;
};
// Records in the same way for the frmDefault window, adding to the shared list under its own name.
class RecordedDefault : public dialogs::frmDefault {
public:
  RecordedDefault(core::Session& session, Calls& calls) : frmDefault(session), m_calls(calls) {}
  void SetToolTip(bool on) override {
    m_calls.emplace_back("frmDefault", on);
    frmDefault::SetToolTip(on);
  }
  Calls& m_calls;
};
// Records in the same way for the alias dialog.
class RecordedMente : public dialogs::frmMenuMente {
public:
  RecordedMente(core::Session& session, Calls& calls) : frmMenuMente(session), m_calls(calls) {}
  void SetToolTip(bool on) override {
    m_calls.emplace_back("frmMenuMente", on);
    frmMenuMente::SetToolTip(on);
  }
  Calls& m_calls;
};

// Gives one digit for each check box in the order silent run, clipboard copy, hiragana, double
// extensions, resize, tooltips. "011111" therefore means that all but the silent run are ticked.
// Hidden boxes are read as well.
QString Checks(const frmOption& dialog) {
  QString text;
  for (const QCheckBox* box :
       {dialog.ckbAuto, dialog.ckbLog, dialog.ckbHira, dialog.ckbDblExp, dialog.ckbResize, dialog.ckbTip}) {
    text += box->isChecked() ? '1' : '0';
  }
  return text;
}

// Returns the position of the checked option button, which is the number kept in AutoExe, or -1 if
// none is checked.
int SelectedMode(const frmOption& dialog) {
  for (std::size_t i = 0; i < dialog.obtExe.size(); ++i) {
    if (dialog.obtExe[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

// A click on the caption: a check box takes clicks on its box and its text, not on the rest of its width.
void Click(QAbstractButton* button) {
  // Takes the middle of the narrower of the real width and the size hint. A box 200 pixels wide
  // with a hint of 120 is clicked at x = 60, which is still on its caption.
  QTest::mouseClick(button, Qt::LeftButton, {},
                    QPoint(std::min(button->width(), button->sizeHint().width()) / 2, button->height() / 2));
}

// Shows the dialog as the Option command does, without waiting in a modal loop.
void Open(frmOption& dialog) {
  dialog.show();
  // A failure here leaves this helper only; the test that called it carries on.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

}  // namespace

// Each test loads a dialog on its own Run, so options and settings start afresh. The dialog copies
// the options into its controls when shown and writes them back only through the set button, and
// most tests check one side of that path.
class TestFrmOption : public QObject {
  Q_OBJECT

private slots:
  void window();
  void captionsAndTooltips_data();
  void captionsAndTooltips();
  void failedLoad();
  void activation_data();
  void activation();
  void everyClickEnablesSet_data();
  void everyClickEnablesSet();
  void silentRunGroupKeepsItsStates();
  void initialValuesThenSet();
  void setWritesTheControls_data();
  void setWritesTheControls();
  void outOfRangeModeStoresZero();
  void cancelChangesNothing();
  void tipChangeReachesNineWindowsInOrder();
  void enterAndEscapeDoNotClose();
  void modalShowingEndsWithTheButtons();
  void unloadSavesPosition();
};

void TestFrmOption::window() {
  Run run;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Option"));
  const Qt::WindowFlags flags = dialog.windowFlags();
  QVERIFY(!(flags & Qt::WindowCloseButtonHint));
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  // The window has a fixed size, given in twips below. At 15 twips to a pixel, as on a 96 dpi
  // screen, 4785 by 3555 comes to 319 by 237 pixels.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  QCOMPARE(dialog.width(), kit::TwipsToPixelsX(4785, &dialog));
  QCOMPARE(dialog.height(), kit::TwipsToPixelsY(3555, &dialog));
  // Buttons in a QDialog are autoDefault unless told otherwise, and Enter would then press one of
  // them.
  for (QPushButton* button : {dialog.btnInit, dialog.btnCancel, dialog.btnOk}) {
    QVERIFY(!button->isDefault() && !button->autoDefault());
  }
  // The option buttons live in the panel and form one exclusive group.
  for (QRadioButton* button : dialog.obtExe) QCOMPARE(button->parentWidget(), dialog.pnlAuto);
  // SelectedMode returns the first checked button. If checking 5 did not release 3, the result
  // would be 3 and the comparison would fail.
  dialog.obtExe[3]->setChecked(true);
  dialog.obtExe[5]->setChecked(true);
  QCOMPARE(SelectedMode(dialog), 5);
}

// The first column is the object name by which the test finds the control, so the option buttons
// must keep names such as obtExe(0).
void TestFrmOption::captionsAndTooltips_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("tooltip");
  QTest::newRow("ckbAuto") << "ckbAuto"
                           << "起動時のファイルは自動的に実行"
                           << "起動時にファイル名を指定した場合、自動的に実行します。（フォームは表示されません）";
  QTest::newRow("ckbLog") << "ckbLog"
                          << "結果をクリップボートにコピー"
                          << "自動実行時、結果を自動的にクリップボートにコピーします";
  QTest::newRow("ckbHira") << "ckbHira"
                           << "ひらがなも変換の対象"
                           << "半角変換時、全角ひらがなも半角カタカナに変換します";
  QTest::newRow("ckbDblExp")
      << "ckbDblExp"
      << "２重拡張子を変換しない"
      << "全角・半角変換時、.LZH.LZH .LZH.ZIP .ZIP.LZH ZIP.ZIP .TAR.GZ .TAR.Z は変換しません（拡張子として認識します）";
  QTest::newRow("ckbResize") << "ckbResize"
                             << "リサイズ時、小フォームも変更"
                             << "小フォームが親フォームにあわせてリサイズされます";
  QTest::newRow("ckbTip") << "ckbTip"
                          << "ＴｏｏｌＴｉｐを表示"
                          << "マウス停止時の説明を表示するかしないかの設定をします";
  QTest::newRow("btnInit") << "btnInit"
                           << "初期値"
                           << "設定を初期設定に戻します";
  QTest::newRow("btnCancel") << "btnCancel"
                             << "ｷｬﾝｾﾙ"
                             << "設定を中断して、閉じます";
  QTest::newRow("btnOk") << "btnOk"
                         << "設定"
                         << "設定を有効にして、閉じます";
  QTest::newRow("obtExe(0)") << "obtExe(0)"
                             << "大文字"
                             << "自動的にファイル名を大文字に変更します";
  QTest::newRow("obtExe(1)") << "obtExe(1)"
                             << "ＬＦＮ除"
                             << "自動的にファイル名をＬＦＮになる場合以外を大文字に変更します";
  QTest::newRow("obtExe(2)") << "obtExe(2)"
                             << "小文字"
                             << "自動的にファイル名を小文字に変更します";
  QTest::newRow("obtExe(3)") << "obtExe(3)"
                             << "ＳＦＮ"
                             << "自動的にファイル名をＳＦＮに変更します";
  QTest::newRow("obtExe(4)") << "obtExe(4)"
                             << "８＋３"
                             << "自動的にファイル名を８＋３形式に変更します";
  QTest::newRow("obtExe(5)") << "obtExe(5)"
                             << "全角"
                             << "自動的にファイル名を全角に変更します";
  QTest::newRow("obtExe(6)") << "obtExe(6)"
                             << "半角"
                             << "自動的にファイル名を半角に変更します";
}

void TestFrmOption::captionsAndTooltips() {
  QFETCH(QString, control);
  QFETCH(QString, caption);
  QFETCH(QString, tooltip);
  Run run;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // Searches by the common base class, since the rows hold check boxes, option buttons and push
  // buttons. A name that does not exist gives a null pointer, which the next check stops.
  auto* button = dialog.findChild<QAbstractButton*>(control);
  QVERIFY(button);
  QCOMPARE(button->text(), caption);
  QCOMPARE(button->toolTip(), tooltip);
  // Turning the tooltips off and on again must bring back the same text, so the dialog cannot rely
  // on the widget to remember it.
  dialog.SetToolTip(false);
  QCOMPARE(button->toolTip(), QString());
  dialog.SetToolTip(true);
  QCOMPARE(button->toolTip(), tooltip);

  // Loaded with tooltips off, the dialog shows none.
  run.session.options.Tip = false;
  // A second dialog is made because this part is about the option as it stands when the window is
  // loaded.
  frmOption quiet(run.session);
  QVERIFY(quiet.LoadWindow());
  QCOMPARE(quiet.findChild<QAbstractButton*>(control)->toolTip(), QString());
}

// A stored position that is not a number makes LoadWindow return false. It has to be in the
// settings before the window is loaded.
void TestFrmOption::failedLoad() {
  Run run;
  run.settings.Put(u"Pelkora's Soft", u"Option_Left", u"not a number");
  frmOption dialog(run.session);
  QVERIFY(!dialog.LoadWindow());
}

// The valid modes are 0 to 6. Both 7 and -1 lie outside and open with mode 0 selected. The
// "checks" column uses the digit order of Checks.
void TestFrmOption::activation_data() {
  QTest::addColumn<bool>("autoRun");
  QTest::addColumn<int>("autoExe");
  QTest::addColumn<bool>("others");  // AutoLog, Hira, DblExp, Resize, Tip
  QTest::addColumn<int>("selected");
  QTest::addColumn<QString>("checks");
  QTest::newRow("nothing stored") << false << 2 << true << 2 << "011111";
  QTest::newRow("silent run with full-width") << true << 5 << true << 5 << "111111";
  QTest::newRow("everything off") << false << 6 << false << 6 << "000000";
  QTest::newRow("mode 7 opens with 0") << true << 7 << true << 0 << "111111";
  QTest::newRow("mode -1 opens with 0") << true << -1 << false << 0 << "100000";
}

void TestFrmOption::activation() {
  QFETCH(bool, autoRun);
  QFETCH(int, autoExe);
  QFETCH(bool, others);
  QFETCH(int, selected);
  QFETCH(QString, checks);
  Run run;
  core::Options& options = run.session.options;
  options.Auto = autoRun;
  options.AutoExe = static_cast<std::int16_t>(autoExe);
  // One value goes to all five options, so with "others" false the row for mode -1 expects
  // "100000", where only the silent run is ticked.
  options.AutoLog = options.Hira = options.DblExp = options.Resize = options.Tip = others;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // A fresh dialog might have the button disabled already. Enabling it first shows that it is the
  // showing that disables it.
  dialog.btnOk->setEnabled(true);  // whatever an earlier showing left
  Open(dialog);

  QCOMPARE(Checks(dialog), checks);
  QCOMPARE(SelectedMode(dialog), selected);
  // The panel and the clipboard box belong to the silent run and are visible only with it; the
  // hiragana box is outside that group. Visibility can be checked only now, because child widgets
  // do not count as visible before their window is shown.
  QCOMPARE(dialog.pnlAuto->isVisible(), autoRun);
  QCOMPARE(dialog.ckbLog->isVisible(), autoRun);
  QVERIFY(dialog.ckbHira->isVisible());
  QVERIFY(!dialog.btnOk->isEnabled());
  QVERIFY(dialog.btnCancel->isEnabled() && dialog.btnInit->isEnabled());
}

void TestFrmOption::everyClickEnablesSet_data() {
  QTest::addColumn<QString>("control");
  // The names serve both as row titles and as object names to search for.
  for (const char* name : {"ckbAuto", "ckbLog", "ckbHira", "ckbDblExp", "ckbResize", "ckbTip", "obtExe(0)", "obtExe(1)",
                           "obtExe(2)", "obtExe(3)", "obtExe(4)", "obtExe(5)", "obtExe(6)", "btnInit"}) {
    QTest::newRow(name) << name;
  }
}

void TestFrmOption::everyClickEnablesSet() {
  QFETCH(QString, control);
  Run run;
  // Without this the panel and the clipboard box would be hidden, and the clicks on them would not
  // be those of a user.
  run.session.options.Auto = true;  // the silent-run group is on screen
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  QVERIFY(!dialog.btnOk->isEnabled());
  auto* button = dialog.findChild<QAbstractButton*>(control);
  // In the row for obtExe(2) this button is already selected, since 2 is the mode when nothing is
  // stored. The click must enable the set button even so, which means that it answers to clicks
  // and not to changes.
  Click(button);
  QVERIFY(dialog.btnOk->isEnabled());
  // Undoing the change does not disable it again.
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    // The second click puts the box back to its first state, and the set button must stay enabled:
    // the dialog does not compare the controls with the stored options.
    Click(box);
    QVERIFY(dialog.btnOk->isEnabled());
  }
  // The next showing disables it again.
  dialog.hide();
  Open(dialog);
  QVERIFY(!dialog.btnOk->isEnabled());
}

void TestFrmOption::silentRunGroupKeepsItsStates() {
  Run run;
  run.session.options.Auto = true;
  // Mode 4 and an unticked clipboard box both differ from the default values, so a reset while the
  // group is hidden would show up.
  run.session.options.AutoExe = 4;
  run.session.options.AutoLog = false;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  QVERIFY(dialog.pnlAuto->isVisible());
  // Noted while the group is visible, to be compared once it is hidden.
  const QRect hiraPlace = dialog.ckbHira->geometry();

  Click(dialog.ckbAuto);
  QVERIFY(!dialog.pnlAuto->isVisible() && !dialog.ckbLog->isVisible());
  QCOMPARE(dialog.ckbHira->geometry(), hiraPlace);  // the rows below keep their places
  Click(dialog.ckbAuto);
  QVERIFY(dialog.pnlAuto->isVisible() && dialog.ckbLog->isVisible());
  // Hiding the group and showing it again has changed neither the mode nor the clipboard box.
  QCOMPARE(SelectedMode(dialog), 4);
  QVERIFY(!dialog.ckbLog->isChecked());

  // Changed while shown, then hidden again and confirmed: the hidden controls are still read.
  Click(dialog.obtExe[3]);
  Click(dialog.ckbLog);
  Click(dialog.ckbAuto);
  Click(dialog.btnOk);
  QVERIFY(!dialog.isVisible());
  // The silent run is stored as off, yet the mode and the clipboard choice made before hiding are
  // stored too. They are there when the silent run is switched on again.
  QCOMPARE(run.session.options.Auto, false);
  QCOMPARE(run.session.options.AutoExe, std::int16_t(3));
  QCOMPARE(run.session.options.AutoLog, true);
}

// Starts from options that all differ from the initial values, presses the initial values button
// and then the set button. This separates what changes in the controls from what reaches the
// options.
void TestFrmOption::initialValuesThenSet() {
  Run run;
  core::Options& options = run.session.options;
  options.Auto = true;
  options.AutoExe = 5;
  options.AutoLog = options.Hira = options.DblExp = options.Resize = options.Tip = false;
  Calls calls;
  // Owns the recorders, while "windows" holds plain pointers to them. Each recorder sits in its
  // own allocation, so its address stays the same when the vector grows.
  std::vector<std::unique_ptr<dialogtest::ToolTipRecorder>> panes;
  frmOption::ToolTipWindows windows;
  // Pairs the address of each pointer in the structure with the name to record, so that one loop
  // can make a recorder and put it in the right place.
  for (auto [slot, name] :
       std::initializer_list<std::pair<kit::CommonWindow**, const char*>>{{&windows.frmDefault, "frmDefault"},
                                                                          {&windows.frmMenuMente, "frmMenuMente"},
                                                                          {&windows.frmMorvane, "frmMorvane"},
                                                                          {&windows.mdiInDir, "mdiInDir"},
                                                                          {&windows.mdiInFile, "mdiInFile"},
                                                                          {&windows.mdiFile, "mdiFile"},
                                                                          {&windows.mdiStatus, "mdiStatus"},
                                                                          {&windows.mdiOutFile, "mdiOutFile"}}) {
    panes.push_back(std::make_unique<dialogtest::ToolTipRecorder>(calls, name));
    *slot = panes.back().get();
  }
  frmOption dialog(run.session);
  // The structure is handed over only after all eight pointers have been filled in.
  dialog.SetToolTipWindows(windows);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);

  Click(dialog.btnInit);
  QVERIFY(dialog.btnOk->isEnabled());
  QCOMPARE(Checks(dialog), QStringLiteral("011111"));
  // The initial values button selects mode 0, whereas options with nothing stored open with mode
  // 2. The two sets of values are not the same, so one cannot stand in for the other.
  QCOMPARE(SelectedMode(dialog), 0);
  // The initial values include the silent run being off, which hides its group at once.
  QVERIFY(!dialog.pnlAuto->isVisible() && !dialog.ckbLog->isVisible());
  // AutoExe is still 5 although the dialog already shows mode 0.
  QCOMPARE(options.AutoExe, std::int16_t(5));  // nothing reaches the Options before the set button
  QCOMPARE(options.Tip, false);

  Click(dialog.btnOk);
  QCOMPARE(options.Auto, false);
  QCOMPARE(options.AutoExe, std::int16_t(0));
  QVERIFY(options.AutoLog && options.Hira && options.DblExp && options.Resize && options.Tip);
  QCOMPARE(calls.size(), std::size_t(8));  // eight others; this dialog's own tooltips are back too
  // Tip went from off to on, so every window must have been told to switch its tooltips on.
  for (const auto& call : calls) QVERIFY(call.second);
  QCOMPARE(dialog.btnOk->toolTip(), QStringLiteral("設定を有効にして、閉じます"));
}

// Each row clicks one control and names the one option that should change. The check boxes start
// ticked, so a click on one of them stores 0.
void TestFrmOption::setWritesTheControls_data() {
  QTest::addColumn<QString>("click");
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("value");
  QTest::newRow("silent run off") << "ckbAuto"
                                  << "Auto" << 0;
  QTest::newRow("mode full-width") << "obtExe(5)"
                                   << "AutoExe" << 5;
  QTest::newRow("mode half-width") << "obtExe(6)"
                                   << "AutoExe" << 6;
  QTest::newRow("no clipboard copy") << "ckbLog"
                                     << "AutoLog" << 0;
  QTest::newRow("hiragana stays") << "ckbHira"
                                  << "Hira" << 0;
  QTest::newRow("double extensions converted") << "ckbDblExp"
                                               << "DblExp" << 0;
  QTest::newRow("no tiling") << "ckbResize"
                             << "Resize" << 0;
  QTest::newRow("no tooltips") << "ckbTip"
                               << "Tip" << 0;
}

void TestFrmOption::setWritesTheControls() {
  QFETCH(QString, click);
  QFETCH(QString, field);
  QFETCH(int, value);
  Run run;
  run.session.options.Auto = true;
  // Mode 1 is neither 5 nor 6, so both rows that choose a mode really change it.
  run.session.options.AutoExe = 1;
  // A copy and not a reference, because the set button changes the options in place.
  const core::Options before = run.session.options;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  // No other windows have been handed over in this test, so in the ckbTip row the set button has
  // to manage without them.
  Click(dialog.findChild<QAbstractButton*>(click));
  Click(dialog.btnOk);
  QVERIFY(!dialog.isVisible());

  const core::Options& after = run.session.options;
  // Pairs each option's new value with its old one, with the yes or no options widened to int so
  // that one loop can handle them all.
  const std::vector<std::pair<QString, std::pair<int, int>>> fields{{"Auto", {after.Auto, before.Auto}},
                                                                    {"AutoExe", {after.AutoExe, before.AutoExe}},
                                                                    {"AutoLog", {after.AutoLog, before.AutoLog}},
                                                                    {"Hira", {after.Hira, before.Hira}},
                                                                    {"DblExp", {after.DblExp, before.DblExp}},
                                                                    {"Resize", {after.Resize, before.Resize}},
                                                                    {"Tip", {after.Tip, before.Tip}}};
  for (const auto& [name, values] : fields) {
    // The named option must have the row's value and the others their old one. For "mode
    // full-width" AutoExe must be 5, while the other six are compared with the copy.
    QCOMPARE(values.first, name == field ? value : values.second);
  }
  // The font and the filter have no control in this dialog and must come through the set button
  // unchanged.
  QVERIFY(after.Font_Name == before.Font_Name && after.Filter == before.Filter);
}

// The stored mode 7 is out of range and opens as 0. Confirming then writes that 0 back, even
// though the user has only touched another option.
void TestFrmOption::outOfRangeModeStoresZero() {
  Run run;
  run.session.options.AutoExe = 7;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  // Some click is needed first, because the set button is disabled until then.
  Click(dialog.ckbHira);
  Click(dialog.btnOk);
  QCOMPARE(run.session.options.AutoExe, std::int16_t(0));
}

void TestFrmOption::cancelChangesNothing() {
  Run run;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  // This click has to come before the one on the mode, because the silent run is off by default
  // and the option buttons are hidden until it is ticked.
  Click(dialog.ckbAuto);
  Click(dialog.obtExe[4]);
  Click(dialog.ckbTip);
  Click(dialog.btnInit);
  Click(dialog.btnCancel);
  QVERIFY(!dialog.isVisible());
  // The session begins with the default options, so comparing with a fresh set of them shows
  // whether any of the clicks got through.
  const core::Options stored = core::DefaultOptions();
  const core::Options& now = run.session.options;
  QVERIFY(now.Auto == stored.Auto && now.AutoExe == stored.AutoExe && now.AutoLog == stored.AutoLog &&
          now.Hira == stored.Hira && now.DblExp == stored.DblExp && now.Resize == stored.Resize &&
          now.Tip == stored.Tip);
  QVERIFY(!dialog.btnOk->toolTip().isEmpty());
  Open(dialog);  // the next showing shows the stored values again
  QCOMPARE(Checks(dialog), QStringLiteral("011111"));
  // Back to the stored mode 2, and neither the 4 that was clicked nor the 0 of the initial values
  // button is left.
  QCOMPARE(SelectedMode(dialog), 2);
}

// Uses two real dialogs that record and six plain recorders. The order is taken from the shared
// list, and the real dialogs also show that their tooltips are in fact gone.
void TestFrmOption::tipChangeReachesNineWindowsInOrder() {
  Run run;
  Calls calls;
  RecordedDefault dflt(run.session, calls);
  RecordedMente mente(run.session, calls);
  QVERIFY(dflt.LoadWindow() && mente.LoadWindow());
  std::vector<std::unique_ptr<dialogtest::ToolTipRecorder>> others;
  for (const char* name : {"frmMorvane", "mdiInDir", "mdiInFile", "mdiFile", "mdiStatus", "mdiOutFile"}) {
    others.push_back(std::make_unique<dialogtest::ToolTipRecorder>(calls, name));
  }
  RecordedOption dialog(run.session, calls);
  // The pointers are matched to the structure's members by position, so they must stand in the
  // same order as there.
  dialog.SetToolTipWindows({&dflt, &mente, others[0].get(), others[1].get(), others[2].get(), others[3].get(),
                            others[4].get(), others[5].get()});
  QVERIFY(dialog.LoadWindow());
  Open(dialog);

  // Confirming without a change of Tip calls no window.
  calls.clear();
  // The first click enables the set button and the second restores the value, so the dialog is
  // confirmed with nothing changed.
  Click(dialog.ckbHira);
  Click(dialog.ckbHira);
  Click(dialog.btnOk);
  QVERIFY(calls.empty());

  // The set button has closed the dialog, so it must be shown again before the next click.
  Open(dialog);
  Click(dialog.ckbTip);
  Click(dialog.btnOk);
  // The dialog's own call comes third, after frmMenuMente and before frmMorvane, although it is
  // not one of the eight windows handed over.
  const Calls expected{{"frmDefault", false}, {"frmMenuMente", false}, {"frmOption", false},
                       {"frmMorvane", false}, {"mdiInDir", false},     {"mdiInFile", false},
                       {"mdiFile", false},    {"mdiStatus", false},    {"mdiOutFile", false}};
  // Comparing the whole list checks the order, the value passed and that no window is called
  // twice.
  QCOMPARE(calls, expected);
  QCOMPARE(run.session.options.Tip, false);
  QCOMPARE(dflt.btnOk->toolTip(), QString());
  QCOMPARE(mente.btnOk->toolTip(), QString());
  QCOMPARE(dialog.btnOk->toolTip(), QString());
  QCOMPARE(dialog.obtExe[6]->toolTip(), QString());
  Open(dialog);  // reopened, it still shows none
  QCOMPARE(dialog.ckbAuto->toolTip(), QString());
}

void TestFrmOption::enterAndEscapeDoNotClose() {
  Run run;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog);
  dialog.activateWindow();
  Click(dialog.ckbDblExp);  // the set button is enabled now
  // The set button is tried while it is enabled, since a disabled one would not react to Enter
  // anyway.
  for (QWidget* focus : std::initializer_list<QWidget*>{dialog.btnOk, dialog.ckbHira, dialog.btnCancel}) {
    focus->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(focus, key);
      QVERIFY2(dialog.isVisible(), qPrintable(focus->objectName()));
    }
  }
  // The box was unticked in the dialog, so a true value shows that no key has written the controls
  // to the options.
  QCOMPARE(run.session.options.DblExp, true);
}

void TestFrmOption::modalShowingEndsWithTheButtons() {
  Run run;
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // Queued before exec(), which does not return until a button ends the showing. The timer fires
  // inside its event loop.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.ckbResize->click();
    dialog.btnOk->click();
  });
  dialog.exec();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(run.session.options.Resize, false);

  // Resize is now stored as false, so this click ticks the box. Cancel must drop that change, and
  // the value stays false.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.ckbResize->click();
    dialog.btnCancel->click();
  });
  dialog.exec();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(run.session.options.Resize, false);
}

// Loads the window from one usable and one unusable coordinate and checks what unloading writes
// back to the settings.
void TestFrmOption::unloadSavesPosition() {
  Run run;
  run.settings.Put(u"Pelkora's Soft", u"Option_Left", u"1500");
  run.settings.Put(u"Pelkora's Soft", u"Option_Top", u"-1");  // outside the screen: 1000
  frmOption dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // Writes the position back to the settings. The dialog has not been shown, so the saved values
  // come from loading alone.
  dialog.UnloadWindow();
  const auto left = run.settings.Get(u"Pelkora's Soft", u"Option_Left");
  const auto top = run.settings.Get(u"Pelkora's Soft", u"Option_Top");
  // Either value may be absent, so this check has to come before they are dereferenced.
  QVERIFY(left && top);
  // The digits are plain ASCII, so copying them character by character into a narrow string for
  // stod loses nothing. The position passes through whole pixels and may come back slightly off;
  // 15 twips is one pixel at 96 dpi.
  QVERIFY(std::abs(std::stod(std::string(left->begin(), left->end())) - 1500) <= 15);
  QVERIFY(std::abs(std::stod(std::string(top->begin(), top->end())) - 1000) <= 15);
}

// Supplies main() with the application object that widgets need. The moc output follows because
// the test class is declared in this source file.
QTEST_MAIN(TestFrmOption)
#include "test_frmOption.moc"
