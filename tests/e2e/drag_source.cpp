// SPDX-License-Identifier: GPL-3.0-or-later
// e2e_drag_source: a window that offers the given files as a drag (text/uri-list) once the mouse is pressed on
// it, for the desktop session test to carry onto morvane2 through the window system's own drag and drop.
//
// Usage: e2e_drag_source --title TEXT --result FILE [--at X,Y] [--actions copy|copy,move] [--default copy|move]
//        [--linger SECONDS] PATH...
// After the drag the action the drop target took ("copy", "move", "link" or "none") is written to FILE. The
// program stays a while longer (--linger SECONDS, default 20), since on X11 the target fetches the file list
// from the source after the drop; the test ends it sooner by its process id.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTimer>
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

Qt::DropAction ActionFromName(const QString& name) {
  if (name == QLatin1String("copy")) return Qt::CopyAction;
  if (name == QLatin1String("move")) return Qt::MoveAction;
  if (name == QLatin1String("link")) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

struct Arguments {
  QString title = QStringLiteral("e2e drag source");
  QString result;
  QPoint at{0, 0};
  Qt::DropActions actions = Qt::CopyAction;
  Qt::DropAction defaultAction = Qt::CopyAction;
  int lingerSeconds = 20;
  QList<QUrl> urls;
};

bool Parse(const QStringList& args, Arguments& out) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == QLatin1String("--title") && hasValue) {
      out.title = args[++i];
    } else if (arg == QLatin1String("--result") && hasValue) {
      out.result = args[++i];
    } else if (arg == QLatin1String("--at") && hasValue) {
      const QStringList xy = args[++i].split(QLatin1Char(','));
      if (xy.size() != 2) return false;
      out.at = QPoint(xy[0].toInt(), xy[1].toInt());
    } else if (arg == QLatin1String("--actions") && hasValue) {
      out.actions = {};
      for (const QString& name : args[++i].split(QLatin1Char(','))) {
        const Qt::DropAction action = ActionFromName(name);
        if (action == Qt::IgnoreAction) return false;
        out.actions |= action;
      }
    } else if (arg == QLatin1String("--default") && hasValue) {
      out.defaultAction = ActionFromName(args[++i]);
      if (out.defaultAction == Qt::IgnoreAction) return false;
    } else if (arg == QLatin1String("--linger") && hasValue) {
      bool ok = false;
      out.lingerSeconds = args[++i].toInt(&ok);
      if (!ok || out.lingerSeconds < 0) return false;
    } else if (arg.startsWith(QLatin1String("--"))) {
      return false;
    } else {
      out.urls.append(QUrl::fromLocalFile(QFileInfo(arg).absoluteFilePath()));
    }
  }
  return !out.result.isEmpty() && !out.urls.isEmpty() && (out.actions & out.defaultAction);
}

// The whole window is the handle: a press anywhere starts the drag, as a file manager's icon would.
class SourceWindow : public QLabel {
public:
  explicit SourceWindow(const Arguments& args) : m_args(args) {
    setWindowTitle(args.title);
    setText(QStringLiteral("drag source\n%1 file(s)").arg(args.urls.size()));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: #3060c0; color: white; font-size: 14px;"));
    setFixedSize(220, 160);
    move(args.at);
  }

protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || m_started) return;
    m_started = true;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(m_args.urls);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(m_args.actions, m_args.defaultAction);
    WriteResult(ActionName(action));
    setText(QStringLiteral("drag source\ndragged: %1").arg(ActionName(action)));
    QTimer::singleShot(m_args.lingerSeconds * 1000, qApp, &QApplication::quit);
  }

private:
  void WriteResult(const QString& action) {
    QSaveFile file(m_args.result);
    if (!file.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "e2e_drag_source: cannot write %s\n", qPrintable(m_args.result));
      return;
    }
    file.write(QStringLiteral("action=%1\n").arg(action).toUtf8());
    file.commit();
  }

  Arguments m_args;
  bool m_started = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Arguments args;
  if (!Parse(QApplication::arguments(), args)) {
    std::fprintf(stderr,
                 "usage: e2e_drag_source --title TEXT --result FILE [--at X,Y] [--actions copy,move] "
                 "[--default copy|move] [--linger SECONDS] PATH...\n");
    return 2;
  }
  SourceWindow window(args);
  window.show();
  return app.exec();
}
