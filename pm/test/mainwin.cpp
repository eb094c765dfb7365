// The test driver's main window: keys, menus, toolbar and what they show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>

#include "pm/test/driver.h"
#include "pm/win/frame.h"
#include "pm/win/internal.h"
#include "pm/win/menu.h"

namespace pmtest {
namespace {

// Handles the events already posted in Qt without entering an event loop, so it never waits for
// input. The actions below end with it so that a test reads the state after posted messages have
// taken effect.
void Deliver() { QCoreApplication::sendPostedEvents(); }

// ADD_FAILURE marks the test as failed but does not stop it, so every caller must still check for
// nullptr.
QWidget* FrameWidget(HWND frame) {
  pm::Window* f = pm::Find(frame);
  if (!f || !f->widget) ADD_FAILURE() << "no frame window " << frame;
  return f && f->widget ? f->widget.data() : nullptr;
}

QMenuBar* MenuBar(HWND frame) {
  pm::Window* m = pm::Find(WinWindowFromID(frame, FID_MENU));
  // The cast gives nullptr when the window under FID_MENU is not a menu bar, which then counts as
  // having none.
  auto* bar = m ? qobject_cast<QMenuBar*>(m->widget.data()) : nullptr;
  if (!bar) ADD_FAILURE() << "the frame has no menu bar";
  return bar;
}

// The action of a menu item and the pull-down that holds it (nullptr for
// the items of the bar itself).
QAction* FindAction(const QList<QAction*>& actions, USHORT item, QMenu** holder, QMenu* in) {
  for (QAction* a : actions) {
    // The isValid test matters for item 0: an action without data also converts to 0 and would
    // match.
    if (a->data().isValid() && a->data().toUInt() == item) {
      *holder = in;
      return a;
    }
    // Searches depth first. A title is compared before its own pull-down is entered, so a title's
    // holder is the menu it stands in, not the one it opens.
    if (a->menu())
      if (QAction* found = FindAction(a->menu()->actions(), item, holder, a->menu())) return found;
  }
  return nullptr;
}

QAction* MenuAction(HWND frame, USHORT item, QMenu** holder) {
  QMenuBar* bar = MenuBar(frame);
  QMenu* in = nullptr;
  QAction* a = bar ? FindAction(bar->actions(), item, &in, nullptr) : nullptr;
  if (bar && !a) ADD_FAILURE() << "the menu bar has no item " << item;
  // FindAction writes through its holder pointer unconditionally on a match, so it gets a local
  // here; callers that only read the action may pass nullptr.
  if (holder) *holder = in;
  return a;
}

std::vector<QToolButton*> ToolButtons(HWND frame) {
  std::vector<QToolButton*> out;
  QWidget* f = FrameWidget(frame);
  if (!f) return out;
  for (QToolButton* b : f->findChildren<QToolButton*>())
    if (b->property("pm_item").isValid()) out.push_back(b);
  // Rows first, then places within a row: buttons at (30,0), (0,24) and (0,0) come out as (0,0),
  // (30,0), (0,24).
  std::sort(out.begin(), out.end(), [](QToolButton* a, QToolButton* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return out;
}

QToolButton* ToolButton(HWND frame, USHORT item) {
  for (QToolButton* b : ToolButtons(frame))
    if (b->property("pm_item").toUInt() == item) return b;
  ADD_FAILURE() << "the toolbar has no item " << item;
  return nullptr;
}

void Activate(QWidget* w) {
  w->activateWindow();
  // activateWindow only asks the window system; this call makes the window Qt's active one at
  // once, so focus is settled before keys are sent.
  QApplication::setActiveWindow(w);
}

// Opens the pull-down as a click on its title in the menu bar does.
bool OpenPulldown(HWND frame, QMenu* m) {
  QMenuBar* bar = MenuBar(frame);
  if (!bar || !m) return false;
  Activate(bar->window());
  bar->setActiveAction(m->menuAction());
  Deliver();
  if (!m->isVisible()) ADD_FAILURE() << "the pull-down did not open";
  return m->isVisible();
}

void ClosePulldown(HWND frame, QMenu* m) {
  m->hide();
  // Hiding the menu is not enough: the title would stay the bar's active action.
  if (QMenuBar* bar = MenuBar(frame)) bar->setActiveAction(nullptr);
  Deliver();
}

}  // namespace

void MainWindow::flush() const { Deliver(); }

void MainWindow::key(std::string_view keys) {
  QWidget* f = FrameWidget(frame_);
  if (!f) return;
  const QKeySequence seq = QKeySequence::fromString(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
  if (seq.isEmpty()) {
    ADD_FAILURE() << "no key \"" << keys << "\"";
    return;
  }
  // Only the first combination counts; of "Ctrl+K, Ctrl+B" just Ctrl+K is pressed.
  const QKeyCombination kc = seq[0];
  Activate(f);
  QWidget* target = f->focusWidget() ? f->focusWidget() : f;
  const int k = kc.key();
  // Letters carry text unless Ctrl is held: "Alt+X" gives Key_X with "x", while "Ctrl+O" and "F2"
  // give an empty text.
  const QString text = (k >= Qt::Key_A && k <= Qt::Key_Z && !(kc.keyboardModifiers() & Qt::ControlModifier))
                           ? QString(QChar(k)).toLower()
                           : QString();
  QKeyEvent press(QEvent::KeyPress, k, kc.keyboardModifiers(), text);
  // Sent straight to the widget, past Qt's shortcut map. A key the widget does not accept goes on
  // to its parents, up to the window.
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, kc.keyboardModifiers(), text);
  // The press may have moved the focus or destroyed the target, so the focus widget is looked up
  // afresh for the release.
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : f, &release);
  Deliver();
}

bool MainWindow::choose(USHORT item) {
  QMenu* m = nullptr;
  QAction* a = MenuAction(frame_, item, &m);
  if (!a) return false;
  if (!m) {
    ADD_FAILURE() << "item " << item << " is a title of the menu bar, not an item of a pull-down";
    return false;
  }
  if (!OpenPulldown(frame_, m)) return false;
  // The user sees the state only now that the pull-down is open, and
  // clicks anyway; a greyed item must do nothing.
  const bool enabled = a->isEnabled();
  // The click goes to the item's place in the open menu rather than triggering the action, so Qt
  // itself decides whether a greyed item reacts.
  QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
  Deliver();
  // An enabled item closes its pull-down when clicked, so one still open is a failure. After a
  // greyed item it is expected to be open and is just closed.
  if (m->isVisible()) {
    if (enabled) ADD_FAILURE() << "the pull-down stayed open after the click on item " << item;
    ClosePulldown(frame_, m);
  }
  // This is the state read before the click; the command may have changed the item since.
  return enabled;
}

void MainWindow::helpOn(USHORT item) {
  QMenu* m = nullptr;
  QAction* a = MenuAction(frame_, item, &m);
  if (!a || !m || !OpenPulldown(frame_, m)) return;
  // The highlight must be set before F1 is sent, as it tells which item the help is for.
  m->setActiveAction(a);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(m, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(m, &release);
  Deliver();
  ClosePulldown(frame_, m);
}

void MainWindow::clickTool(USHORT item) {
  if (QToolButton* b = ToolButton(frame_, item)) QTest::mouseClick(b, Qt::LeftButton);
  Deliver();
}

void MainWindow::close() {
  // The frame can refuse the close event; the outcome is not reported here.
  if (QWidget* f = FrameWidget(frame_)) f->close();
  Deliver();
}

// Does not open the pull-down, so a state the program sets only on opening is not refreshed first;
// choose() returns that one.
bool MainWindow::menuEnabled(USHORT item) const {
  QAction* a = MenuAction(frame_, item, nullptr);
  return a && a->isEnabled();
}

bool MainWindow::toolEnabled(USHORT item) const {
  QToolButton* b = ToolButton(frame_, item);
  return b && b->isEnabled();
}

std::string MainWindow::menuText(USHORT item) const {
  QAction* a = MenuAction(frame_, item, nullptr);
  return a ? a->text().toStdString() : std::string();
}

std::vector<USHORT> MainWindow::toolItems() const {
  std::vector<USHORT> ids;
  for (QToolButton* b : ToolButtons(frame_)) ids.push_back(static_cast<USHORT>(b->property("pm_item").toUInt()));
  return ids;
}

std::string MainWindow::text(HWND child) const {
  if (!pm::Find(child)) ADD_FAILURE() << "no window " << child << " in the frame";
  char buf[256];
  // The buffer includes the terminating zero, so a longer text is cut to 255 bytes.
  WinQueryWindowText(child, sizeof buf, buf);
  return buf;
}

MainWindow::Rect MainWindow::place(HWND child) const {
  pm::Window* w = pm::Find(child);
  QWidget* f = FrameWidget(frame_);
  if (!w || !w->widget || !f) {
    ADD_FAILURE() << "no window " << child << " in the frame";
    return {};
  }
  // Qt coordinates: y grows downwards from the frame's top, unlike PM's bottom-left origin. The
  // frame must be an ancestor of the child.
  const QPoint at = w->widget->mapTo(f, QPoint(0, 0));
  return {at.x(), at.y(), w->widget->width(), w->widget->height()};
}

MainWindow::Rect MainWindow::frameSize() const {
  QWidget* f = FrameWidget(frame_);
  return f ? Rect{0, 0, f->width(), f->height()} : Rect{};
}

MainWindow::Rect MainWindow::framePlace() const {
  QWidget* f = FrameWidget(frame_);
  return f ? Rect{f->x(), f->y(), f->width(), f->height()} : Rect{};
}

bool MainWindow::resizable() const {
  QWidget* f = FrameWidget(frame_);
  // A window of fixed size has equal minimum and maximum sizes.
  return f && f->minimumSize() != f->maximumSize();
}

bool MainWindow::maximisable() const {
  QWidget* f = FrameWidget(frame_);
  return f && (f->windowFlags() & Qt::WindowMaximizeButtonHint);
}

std::string MainWindow::title() const {
  QWidget* f = FrameWidget(frame_);
  return f ? f->windowTitle().toStdString() : std::string();
}

bool MainWindow::save(const char* pngPath) const {
  // Pending changes are delivered first so that the picture shows them.
  Deliver();
  return WinSaveWindowImage(frame_, pngPath) != FALSE;
}

// ---- Logs and the screen ------------------------------------------------------------

GpiLog::GpiLog() {
  // The hooks hold this object's address, so it must stay in place and clear them when it ends.
  // There is one set of hooks: a second GpiLog takes over the logging, and the end of either stops
  // it.
  pm::FrameTestHooks().drawn = [this](const pm::GpiRecord& r) { drawn_.push_back(r); };
  pm::FrameTestHooks().font = [this](const pm::FontRequest& r) { fonts_.push_back(r); };
}

GpiLog::~GpiLog() {
  pm::FrameTestHooks().drawn = nullptr;
  pm::FrameTestHooks().font = nullptr;
}

FakeScreen::FakeScreen(int width, int height) {
  pm::FrameTestHooks().screenWidth = width;
  pm::FrameTestHooks().screenHeight = height;
}

FakeScreen::~FakeScreen() {
  // Resets to 0 rather than to the earlier values, so after a nested FakeScreen the outer size is
  // not restored.
  pm::FrameTestHooks().screenWidth = 0;
  pm::FrameTestHooks().screenHeight = 0;
}

}  // namespace pmtest
