// Saves a picture of the X display in $DISPLAY as PNG: the whole screen, or
// one window given by its id (as xdotool prints it) or by its exact title.
//
//   screenshot [--window ID | --window-title TITLE] OUT.png
//
// Runs on Qt's xcb platform whatever QT_QPA_PLATFORM says. Prints the size
// of the picture; exit code 1 when no display, no such window or no file.

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

int fail(const QString& why) {
  std::fprintf(stderr, "screenshot: %s\n", why.toLocal8Bit().constData());
  return 1;
}

// The id of the visible window with exactly this title, or 0.
WId find_window(const QString& title) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"),
                                            QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
  if (!xdotool.waitForFinished(10000) || xdotool.exitStatus() != QProcess::NormalExit) return 0;
  const QStringList ids = QString::fromLocal8Bit(xdotool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  return ids.isEmpty() ? 0 : ids.first().toULongLong();
}

}  // namespace

int main(int argc, char** argv) {
  // Read before Qt sees the arguments: Qt takes some (-title, -name) itself.
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);

  WId window = 0;
  QString out;
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--window") && i + 1 < args.size()) {
      bool ok = false;
      window = args[++i].toULongLong(&ok, 0);
      if (!ok || window == 0) return fail(QStringLiteral("not a window id: ") + args[i]);
    } else if (args[i] == QStringLiteral("--window-title") && i + 1 < args.size()) {
      const QString title = args[++i];
      window = find_window(title);
      if (window == 0) return fail(QStringLiteral("no visible window titled \"") + title + QLatin1Char('"'));
    } else if (out.isEmpty() && !args[i].startsWith(QStringLiteral("--"))) {
      out = args[i];
    } else {
      return fail(QStringLiteral("usage: screenshot [--window ID | --window-title TITLE] OUT.png"));
    }
  }
  if (out.isEmpty()) return fail(QStringLiteral("usage: screenshot [--window ID | --window-title TITLE] OUT.png"));

  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return fail(QStringLiteral("no screen"));
  const QPixmap picture = screen->grabWindow(window);
  if (picture.isNull()) return fail(QStringLiteral("could not grab the window"));
  if (!picture.save(out, "PNG")) return fail(QStringLiteral("could not write ") + out);
  std::printf("%s: %d x %d\n", out.toLocal8Bit().constData(), picture.width(), picture.height());
  return 0;
}
