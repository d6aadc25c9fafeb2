// SPDX-License-Identifier: GPL-3.0-or-later
// The window in English: captions that fit the conversion buttons, the full wording in their tooltips, and no
// Japanese left in any caption, menu or dialog.
#include "core/res/Language.h"
#include "core/res/resMorvane.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/frmMorvane.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

using uitest::Harness;
using uitest::Q;

namespace {

// Kana, kanji and the full-width forms: what an English window must not show.
bool HoldsJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// The texts a person reads on a widget: its title, caption, tooltip and those of its actions.
QStringList TextsOf(QWidget* widget) {
  QStringList texts{widget->windowTitle(), widget->toolTip()};
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
  return texts;
}

}  // namespace

class TestEnglish : public QObject {
  Q_OBJECT

private slots:
  void init() { core::SetTextLanguage(core::Language::English); }
  void cleanup() { core::SetTextLanguage(core::Language::Japanese); }

  void theButtonsFitTheirCaptionsAndTellTheRestInTooltips() {
    Harness h;
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), ui::frmMorvane::LoadResult::Windowed);
    window->show();
    const QStringList captions{"Upper", "Up 8.3", "Lower", "SFN", "8+3", "Wide", "Narrow"};
    for (int i = 0; i < 7; ++i) {
      QPushButton* button = window->btnExe[i];
      QCOMPARE(button->text(), captions[i]);
      // 855 twips, about 57 pixels at 96 dpi: the caption within the button, a few pixels of frame each side.
      QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) <= button->width() - 6,
               qPrintable(captions[i]));
      QVERIFY(button->toolTip().size() > button->text().size());
      QVERIFY(button->toolTip().startsWith(Q(resMorvane::ResText(std::int16_t(20 + i)))));
    }
  }

  void noJapaneseInAnyCaptionMenuOrDialog() {
    Harness h;
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), ui::frmMorvane::LoadResult::Windowed);
    window->show();
    int seen = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      QList<QWidget*> widgets = top->findChildren<QWidget*>();
      widgets << top;
      for (QWidget* widget : widgets) {
        for (const QString& text : TextsOf(widget)) {
          // The font sample shows Japanese on purpose: it is what the chosen font looks like.
          if (text.startsWith(QStringLiteral("AaBbYyZz"))) continue;
          ++seen;
          QVERIFY2(!HoldsJapanese(text), qPrintable(widget->objectName() + QStringLiteral(": ") + text));
        }
      }
    }
    QVERIFY(seen > 50);
  }
};

MORVANE2_UI_TEST_MAIN(TestEnglish)
#include "test_english.moc"
