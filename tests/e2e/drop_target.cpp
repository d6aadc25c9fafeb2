// SPDX-License-Identifier: GPL-3.0-or-later
// e2e_drop_target: a window that takes drops the way a file manager would (a move whenever the source allows
// one) and writes what it received, for the desktop session test to check a drag out of morvane2.
//
// Usage: e2e_drop_target --title TEXT --result FILE [--at X,Y]
// After every drop FILE is written anew with one block per drop so far:
//   drop=N
//   formats=<the offered formats, separated by blanks>
//   possible=<the actions the source allows, e.g. "copy" or "copy,move">
//   proposed=<the action the source proposed>
//   accepted=<the action this target took>
//   url=<each URL, fully encoded, in the order of the data>
//   text=<the data's plain text, line breaks shown as \n; empty when it has none>
// The files themselves are never touched.
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>

namespace {

QString ActionName(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return QStringLiteral("copy");
    case Qt::MoveAction: return QStringLiteral("move");
    case Qt::LinkAction: return QStringLiteral("link");
    default: return QStringLiteral("none");
  }
}

QString ActionsName(Qt::DropActions actions) {
  QStringList names;
  for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
    if (actions & action) names << ActionName(action);
  }
  return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(','));
}

// What a file manager does: a move when it may, else what the source proposed.
Qt::DropAction Choose(const QDropEvent* event) {
  if (event->possibleActions() & Qt::MoveAction) return Qt::MoveAction;
  return event->proposedAction();
}

class TargetWindow : public QLabel {
public:
  TargetWindow(const QString& title, const QString& result, QPoint at) : m_result(result) {
    setWindowTitle(title);
    setText(QStringLiteral("drop target\nno drop yet"));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: #30a050; color: white; font-size: 14px;"));
    setFixedSize(260, 200);
    setAcceptDrops(true);
    move(at);
  }

protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!event->mimeData()->hasUrls()) return;  // the no-drop pointer
    event->setDropAction(Choose(event));
    event->accept();
  }

  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Choose(event));
    event->accept();
  }

  void dropEvent(QDropEvent* event) override {
    const QMimeData* data = event->mimeData();
    QString block = QStringLiteral("drop=%1\n").arg(m_drops + 1);
    block += QStringLiteral("formats=%1\n").arg(data->formats().join(QLatin1Char(' ')));
    block += QStringLiteral("possible=%1\n").arg(ActionsName(event->possibleActions()));
    block += QStringLiteral("proposed=%1\n").arg(ActionName(event->proposedAction()));
    const Qt::DropAction chosen = Choose(event);
    event->setDropAction(chosen);
    event->accept();
    block += QStringLiteral("accepted=%1\n").arg(ActionName(chosen));
    for (const QUrl& url : data->urls()) {
      block += QStringLiteral("url=%1\n").arg(QString::fromLatin1(url.toEncoded()));
    }
    QString text = data->text();
    text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    block += QStringLiteral("text=%1\n").arg(text);
    ++m_drops;
    m_text += block;
    std::fprintf(stderr, "e2e_drop_target: drop %d, %d URL(s), accepted %s\n", m_drops, int(data->urls().size()),
                 qPrintable(ActionName(chosen)));
    setText(QStringLiteral("drop target\n%1 drop(s), %2 URL(s) last").arg(m_drops).arg(data->urls().size()));
    QSaveFile file(m_result);
    if (!file.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "e2e_drop_target: cannot write %s\n", qPrintable(m_result));
      return;
    }
    file.write(m_text.toUtf8());
    file.commit();
  }

private:
  QString m_result;
  QString m_text;
  int m_drops = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  QString title = QStringLiteral("e2e drop target");
  QString result;
  QPoint at(0, 0);
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--title")) {
      title = args[i + 1];
    } else if (args[i] == QLatin1String("--result")) {
      result = args[i + 1];
    } else if (args[i] == QLatin1String("--at")) {
      const QStringList xy = args[i + 1].split(QLatin1Char(','));
      if (xy.size() == 2) at = QPoint(xy[0].toInt(), xy[1].toInt());
    }
  }
  if (result.isEmpty() || args.size() % 2 == 0) {
    std::fprintf(stderr, "usage: e2e_drop_target --title TEXT --result FILE [--at X,Y]\n");
    return 2;
  }
  TargetWindow window(title, result, at);
  window.show();
  return app.exec();
}
