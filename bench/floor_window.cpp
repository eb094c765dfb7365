// The floor of the start-up benchmark: the least a Qt Widgets main window of
// the same kind as Lexitorium's costs to start and to hold in memory. Menu
// bar, a toolbar of ten 32 x 32 pictures, a status line and a painted client,
// at the fixed size of the program's frame (screen / 1.6 x screen / 1.8).
//
//   floor_window [--window-title TITLE] [ignored arguments]
//
// Other arguments (the benchmark passes a vocabulary file) are ignored.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

#include <cstring>

namespace {

const char* const kDefaultTitle = "Lexitorium-Grundlinie - ein Vergleichsfenster für den Start";

class Client : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(204, 204, 204));
    QFont font("Liberation Serif");
    font.setPointSize(80);
    font.setItalic(true);
    p.setRenderHint(QPainter::Antialiasing);
    const QString text = QStringLiteral("Lexitorium");
    QPainterPath path;
    const QFontMetrics fm(font);
    const QPointF origin((width() - fm.horizontalAdvance(text)) / 2.0, (height() + fm.ascent() - fm.descent()) / 2.0);
    path.addText(origin, font, text);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(64, 64, 64));
    p.drawPath(path);
  }
};

// A 16-colour picture of its own for each of the ten buttons.
QIcon picture(int n) {
  static const Qt::GlobalColor colours[] = {Qt::darkBlue,  Qt::darkGreen, Qt::darkCyan, Qt::darkRed, Qt::darkMagenta,
                                            Qt::darkYellow, Qt::blue,     Qt::green,    Qt::red,     Qt::magenta};
  QPixmap pm(32, 32);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(colours[n % 10]);
  p.drawRect(4 + n % 3, 4 + n % 4, 22, 22);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::number(n + 1));
  return QIcon(pm);
}

}  // namespace

int main(int argc, char** argv) {
  // Read before Qt sees the arguments: Qt takes some (-title, -name) itself.
  QString title = QString::fromUtf8(kDefaultTitle);
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--window-title") == 0) title = QString::fromLocal8Bit(argv[i + 1]);
  QApplication app(argc, argv);

  QMainWindow window;
  window.setWindowTitle(title);
  window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);

  const char* const menus[][4] = {
      {"&Datei", "Ö&ffnen\tStrg+O", "&Neu\tF2", "E&xit\tAlt+X"},
      {"&Bearbeiten", "&Neu Einträge\tStrg+N", "&Vokabeln bearbeiten\tStrg+B", nullptr},
      {"&Abfragen", "&Deutsch-Fremdsprache\tF5", "&Fremdsprache-Deutsch\tF6", nullptr},
      {"&Hilfe", "Hilfe&index", "&Allgemeines", "&Produktinformation"},
  };
  for (const auto& m : menus) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(m[0]));
    for (int i = 1; i < 4 && m[i]; ++i) menu->addAction(QString::fromUtf8(m[i]));
  }

  QToolBar* tools = window.addToolBar(QStringLiteral("Werkzeuge"));
  tools->setMovable(false);
  tools->setIconSize(QSize(32, 32));
  for (int n = 0; n < 10; ++n) tools->addAction(picture(n), QString::number(n + 1));

  window.setStatusBar(new QStatusBar);
  window.statusBar()->addWidget(new QLabel(QStringLiteral(" Willkommen")));
  window.setCentralWidget(new Client);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int w = static_cast<int>(screen.width() / 1.6);
  const int h = static_cast<int>(screen.height() / 1.8);
  window.setFixedSize(w, h);
  window.move(200, screen.height() - 200 - h);
  window.show();
  return QApplication::exec();
}
