// The test driver: scripted users for modal dialogs and message boxes.
#include "pm/test/driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "pm/base/cp850.h"
#include "pm/base/dosthread.h"
#include "pm/win/internal.h"

namespace pmtest {
namespace {

// Plays the user for modal dialogs, message boxes, and file and font dialogs in GUI tests. A
// Driver fills pm::TestHooks with functions that take scripts and answers from the queues of this
// one shared record and log what the program showed. A test therefore queues its answers before
// the program opens the window they are for. A dialog script gets a Dialog, which works the Qt
// widgets with key and mouse events and reads them back; a file script gets a FileDialog that does
// the same. When the Driver goes, it reports what was queued and never used, then empties the
// hooks.
struct State {
  std::map<ULONG, std::deque<Script>> scripts;
  std::deque<ULONG> answers;
  std::vector<MessageBoxRecord> boxes;
  std::vector<std::string> status;
  std::deque<pm::FileAnswer> files;
  std::vector<FileDialogRecord> fileDialogs;
  std::deque<std::optional<pm::FontChoice>> fonts;
  std::vector<FontDialogRecord> fontDialogs;
  std::vector<std::pair<HWND, ULONG>> loaded;  // dialogs WinLoadDlg made, with their ids
};
// Set by the Driver's constructor and deleted by its destructor. The hooks and the Driver's
// methods use it without a check, so they work only while a Driver lives.
State* g_state = nullptr;

// Hands out events already posted, and does not wait for timers or new window system events; Pause
// and deliverUntil call processEvents for those.
void Deliver() { QCoreApplication::sendPostedEvents(); }

// The control of the dialog; a failure when the dialog has none of that id.
pm::Window* Control(const Dialog& d, USHORT id) {
  // A dialog that is gone and a control that is missing get different messages. ADD_FAILURE
  // records and goes on, so callers must handle the nullptr themselves.
  if (!pm::Find(d.hwnd())) {
    ADD_FAILURE() << "dialog " << d.id() << " no longer exists (asked for its control " << id << ")";
    return nullptr;
  }
  // The widget is a QPointer and turns null when Qt deletes the widget, so a record that is found
  // may still have none.
  pm::Window* w = pm::FindChild(d.hwnd(), id);
  if (!w || !w->widget) {
    ADD_FAILURE() << "dialog " << d.id() << " has no control " << id;
    return nullptr;
  }
  // What the program sent a list box reaches its widget before the test
  // reads or works the widget.
  pm::SettleListBox(*w);
  return w;
}

// Control has already reported a missing control, so the second failure is only for one whose
// widget is of another class. Callers get nullptr either way and report nothing more.
template <class T>
T* Widget(const Dialog& d, USHORT id) {
  pm::Window* w = Control(d, id);
  T* t = w ? qobject_cast<T*>(w->widget.data()) : nullptr;
  if (w && !t) ADD_FAILURE() << "control " << id << " of dialog " << d.id() << " is not of the kind this needs";
  return t;
}

// A list box or drop-down list of the dialog, else a failure.
pm::Window* List(const Dialog& d, USHORT id) {
  pm::Window* w = Control(d, id);
  if (w && w->kind != CtlKind::ListBox && w->kind != CtlKind::DropDown) {
    ADD_FAILURE() << "control " << id << " of dialog " << d.id() << " is no list";
    return nullptr;
  }
  return w;
}

// Sends the event straight to the widget, without the shortcut handling that Strike goes through,
// so typed letters cannot set off a mnemonic.
void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  // The key comes up wherever the focus is now.
  QWidget* up = QApplication::focusWidget();
  if (!up || !up->isVisible()) up = target->isVisible() ? target : nullptr;
  if (up) {
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(up, &release);
  }
}

// activateWindow only asks the window system; setActiveWindow makes Qt treat the window as active
// at once, so focus and shortcuts work for the next key.
void Activate(QWidget* w) {
  w->activateWindow();
  QApplication::setActiveWindow(w);
}

// A key with its modifiers, as the keyboard reports it.
struct Stroke {
  int key = 0;
  Qt::KeyboardModifiers mods;
  QString text;
};

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has. The casts matter for UTF-8 bytes from 0x80 on, since tolower is undefined for negative
// values.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "Ctrl+Shift+Delete", "Alt+S", "Enter", "F1", "a", "Ä": modifiers joined by
// '+', then one key. False for anything else.
bool ParseKeys(std::string_view keys, Stroke* out) {
  // Built up locally and copied out only on success, so a failed parse leaves *out untouched.
  Stroke s;
  std::string_view rest = keys;
  // A '+' at the very end is the key and no separator. "Ctrl++" splits at position 4, leaving "+";
  // there plus + 1 is 1, not below the size of 1, so the loop ends with '+' as the key.
  for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();) {
    const std::string_view mod = rest.substr(0, plus);
    if (Same(mod, "Ctrl"))
      s.mods |= Qt::ControlModifier;
    else if (Same(mod, "Alt"))
      s.mods |= Qt::AltModifier;
    else if (Same(mod, "Shift"))
      s.mods |= Qt::ShiftModifier;
    else
      return false;
    rest.remove_prefix(plus + 1);
  }
  struct Named {
    const char* name;
    int key;
    const char* text;
  };
  // The text is what the key types, empty for keys that only move or switch. These names are tried
  // before function keys and single characters.
  static const Named named[] = {
      {"Enter", Qt::Key_Return, "\r"},    {"Return", Qt::Key_Return, "\r"},   {"Esc", Qt::Key_Escape, "\x1b"},
      {"Escape", Qt::Key_Escape, "\x1b"}, {"Tab", Qt::Key_Tab, "\t"},         {"Space", Qt::Key_Space, " "},
      {"Delete", Qt::Key_Delete, "\x7f"}, {"Del", Qt::Key_Delete, "\x7f"},    {"Backspace", Qt::Key_Backspace, "\b"},
      {"Insert", Qt::Key_Insert, ""},     {"Home", Qt::Key_Home, ""},         {"End", Qt::Key_End, ""},
      {"PageUp", Qt::Key_PageUp, ""},     {"PageDown", Qt::Key_PageDown, ""}, {"Up", Qt::Key_Up, ""},
      {"Down", Qt::Key_Down, ""},         {"Left", Qt::Key_Left, ""},         {"Right", Qt::Key_Right, ""},
  };
  bool found = false;
  for (const Named& n : named) {
    if (Same(rest, n.name)) {
      s.key = n.key;
      s.text = QString::fromLatin1(n.text);
      found = true;
      break;
    }
  }
  // At least two characters are needed, so a lone "F" stays the letter.
  if (!found && rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f')) {
    int f = 0;
    // A character that is no digit sets f to 100, and from 100 on it can never fall back. "F12"
    // gives 1, then 12; "F1x2" gives 1, 100, 100 and is refused below, as is "F0".
    for (char c : rest.substr(1)) f = c >= '0' && c <= '9' && f < 100 ? f * 10 + (c - '0') : 100;
    if (f < 1 || f > 12) return false;
    s.key = Qt::Key_F1 + (f - 1);
    found = true;
  }
  if (!found) {
    // One character: its key is the capital letter, as on the keyboard.
    if (rest.empty()) return false;
    std::size_t i = 0;
    const char32_t c = cp850::decode_utf8(rest, i);
    // If the decoder stopped before the end, there was more than one character. Space and control
    // characters lie below 0x21, so a space must be asked for as "Space"; above 0xFFFF a character
    // does not fit one QChar.
    if (i != rest.size() || c < 0x21 || c > 0xFFFF) return false;
    const QChar ch(static_cast<char16_t>(c));
    s.key = ch.toUpper().unicode();
    // Shift alone decides the case of the text: "A" without Shift types "a", and "Shift+a" types
    // "A". With Ctrl the key carries no text.
    if (!(s.mods & Qt::ControlModifier)) s.text = (s.mods & Qt::ShiftModifier) ? ch.toUpper() : ch.toLower();
  }
  // Shift+Tab comes as the back-tab key.
  if (s.key == Qt::Key_Tab && (s.mods & Qt::ShiftModifier)) s.key = Qt::Key_Backtab;
  *out = s;
  return true;
}

// Where a key comes up: wherever the focus is now.
QWidget* ReleaseTarget(QWidget* pressed) {
  // The pressed widget may be null, as the key may have deleted it. Gives nullptr when neither the
  // focus widget nor the pressed one is visible.
  QWidget* up = QApplication::focusWidget();
  if (!up || !up->isVisible()) up = pressed && pressed->isVisible() ? pressed : nullptr;
  return up;
}

// The key goes down and up as from the keyboard: modifiers first, each with
// those already held, then the key, through Qt's shortcut handling (so Alt
// and a letter reach the control whose mnemonic it is); the key and then
// the modifiers come up where the focus is by then.
void Strike(QWidget* target, const Stroke& s) {
  // Pressed in this order and released in reverse. For "Ctrl+Shift+Delete", Shift goes down with
  // nothing held, Ctrl with Shift held, and Delete with both; then Delete, Ctrl and Shift come up.
  static const std::pair<Qt::KeyboardModifier, int> order[] = {
      {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
  // Any of these events can close the dialog and delete the widget, so it is held by QPointer and
  // tested before each further key.
  QPointer<QWidget> down(target);
  Qt::KeyboardModifiers held;
  for (const auto& [mod, key] : order) {
    if (!(s.mods & mod) || !down) continue;
    QTest::simulateEvent(down, true, key, held, QString(), false);
    held |= mod;
  }
  if (down) QTest::simulateEvent(down, true, s.key, s.mods, s.text, false);
  QWidget* up = ReleaseTarget(down);
  // When the key closed the window and nothing visible is left, no release is sent at all.
  if (!up) return;
  QPointer<QWidget> release(up);
  QTest::simulateEvent(up, false, s.key, s.mods, s.text, false);
  for (auto it = std::rbegin(order); it != std::rend(order); ++it) {
    if (!(s.mods & it->first) || !release) continue;
    QTest::simulateEvent(release, false, it->second, held, QString(), false);
    held &= ~it->first;
  }
}

// A button pressed by its mnemonic shows itself down for a moment and is
// clicked after that; waits for the click as a user would.
void AwaitClicks(HWND dlg) {
  // Looks the dialog up by handle on each call, because the awaited click may destroy it; a dialog
  // that is gone counts as having no button down, which ends the wait.
  auto anyDown = [dlg] {
    pm::Window* d = pm::Find(dlg);
    if (!d) return false;
    for (HWND h : d->children) {
      pm::Window* c = pm::Find(h);
      auto* b = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr;
      if (b && b->isDown()) return true;
    }
    return false;
  };
  QElapsedTimer waited;
  waited.start();
  // Events must run here, since the button is let go by a timer. Two seconds is the limit, so a
  // stuck button fails the test and does not hang it.
  while (anyDown() && waited.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (anyDown()) ADD_FAILURE() << "a button of dialog " << WinQueryWindowUShort(dlg, QWS_ID) << " stays pressed";
}

}  // namespace

// ---- Dialog ------------------------------------------------------------------

Dialog::Dialog(HWND hwnd) : hwnd_(hwnd), id_(WinQueryWindowUShort(hwnd, QWS_ID)) {}

void Dialog::flush() const { Deliver(); }

// With the tab reason Qt's line edit selects its whole text, so keys typed next replace what was
// there.
void Dialog::focus(USHORT id) {
  if (pm::Window* w = Control(*this, id)) w->widget->setFocus(Qt::TabFocusReason);
  Deliver();
}

void Dialog::type(USHORT id, std::string_view utf8) {
  pm::Window* w = Control(*this, id);
  if (!w) return;
  // The mouse reason leaves the text unselected, so typing adds to it at the cursor. A field that
  // already has the focus keeps its selection, so after focus() the first key replaces the text.
  w->widget->setFocus(Qt::MouseFocusReason);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = cp850::decode_utf8(utf8, i);
    const QString s = QString::fromUcs4(&c, 1);
    // Qt's key codes for Latin-1 letters are the codes of the capitals, so 'a' (0x61) gives 0x41.
    // Beyond that range only the text counts.
    const int key = c < 0x100 ? static_cast<int>(QChar(static_cast<char16_t>(c)).toUpper().unicode()) : Qt::Key_unknown;
    // The focus is looked up for every character, as a key may move it; later characters then go
    // to the new place, as a person's would.
    SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : w->widget.data(), key, s);
  }
  Deliver();
}

// Selects everything and presses Backspace instead of setting the text, so the change takes the
// path of a user's edit. A read-only field therefore keeps its text.
void Dialog::clear(USHORT id) {
  auto* e = Widget<QLineEdit>(*this, id);
  if (!e) return;
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  SendKey(e, Qt::Key_Backspace, QString());
  Deliver();
}

void Dialog::click(USHORT id) {
  if (pm::Window* w = Control(*this, id)) {
    if (!w->widget->isEnabled())
      ADD_FAILURE() << "control " << id << " of dialog " << id_ << " is disabled and cannot be clicked";
    // Check boxes and radio buttons take clicks on their box and text only.
    QPoint at = w->widget->rect().center();
    // In a box 200 pixels wide the centre is at x = 99 and the click goes to x = 6; in one 10 wide
    // the centre, 4, is kept.
    if (qobject_cast<QCheckBox*>(w->widget) || qobject_cast<QRadioButton*>(w->widget)) at.setX(qMin(6, at.x()));
    QTest::mouseClick(w->widget, Qt::LeftButton, Qt::NoModifier, at);
  }
  Deliver();
}

void Dialog::check(USHORT id, bool on) {
  auto* b = Widget<QAbstractButton>(*this, id);
  if (!b) return;
  // A click toggles a check box, so one already in the wanted state is left alone. Other buttons
  // are clicked whatever their state, and for them the value of on is not looked at.
  if (qobject_cast<QCheckBox*>(b) && b->isChecked() == on) return;
  click(id);
}

void Dialog::press(std::string_view keys, USHORT id) {
  Stroke stroke;
  if (!ParseKeys(keys, &stroke)) {
    ADD_FAILURE() << "no key \"" << keys << "\"";
    return;
  }
  pm::Window* d = pm::Find(hwnd_);
  if (!d || !d->widget) {
    ADD_FAILURE() << "dialog " << id_ << " no longer exists (key " << keys << ")";
    return;
  }
  QWidget* target = nullptr;
  if (id) {
    pm::Window* w = Control(*this, id);
    if (!w) return;
    w->widget->setFocus(Qt::TabFocusReason);
    target = w->widget;
  } else {
    // QWidget::focusWidget gives the child that has, or last asked for, the focus in this window
    // even while the window is inactive; the dialog itself takes the key when there is none.
    target = d->widget->focusWidget() ? d->widget->focusWidget() : d->widget.data();
  }
  // Keys go to the active window, and its mnemonics are the ones that count.
  if (d->widget->isVisible() && QApplication::activeWindow() != d->widget) Activate(d->widget);
  Strike(target, stroke);
  // The key may have pressed a button by its mnemonic, whose click comes later; without the wait
  // the script would go on before the program has seen it.
  AwaitClicks(hwnd_);
  Deliver();
}

void Dialog::press(Key key, USHORT id) {
  // at() throws for a Key that is not listed, so a new Key value needs an entry here with a name
  // ParseKeys knows.
  static const std::map<Key, const char*> names = {
      {Key::Enter, "Enter"}, {Key::Esc, "Esc"}, {Key::F1, "F1"},     {Key::Delete, "Delete"},       {Key::Tab, "Tab"},
      {Key::Space, "Space"}, {Key::Up, "Up"},   {Key::Down, "Down"}, {Key::Backspace, "Backspace"},
  };
  press(names.at(key), id);
}

// The list box and the centre of its row, scrolled into view; nullptr (and
// a failure) when the list has no such row.
static QListWidget* ShowRow(const Dialog& d, USHORT id, int row, QPoint* centre) {
  auto* l = Widget<QListWidget>(d, id);
  if (!l) return nullptr;
  if (row < 0 || row >= l->count()) {
    ADD_FAILURE() << "list " << id << " of dialog " << d.id() << " has no row " << row;
    return nullptr;
  }
  // Must come before the rectangle is read: visualItemRect is in viewport coordinates and changes
  // with scrolling. For the same reason callers send their clicks to the viewport, not to the
  // list.
  l->scrollToItem(l->item(row));
  *centre = l->visualItemRect(l->item(row)).center();
  return l;
}

void Dialog::clickRow(USHORT id, int row, bool ctrl) {
  QPoint p;
  QListWidget* l = ShowRow(*this, id, row, &p);
  if (!l) return;
  QTest::mouseClick(l->viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, p);
  Deliver();
}

void Dialog::selectRows(USHORT id, std::initializer_list<int> rows) {
  auto* l = Widget<QListWidget>(*this, id);
  if (!l) return;
  // In an extended selection a plain click would drop the rows before it, so Ctrl is held and each
  // click toggles its row: {0, 2} adds both, but a row already selected is taken out. In other
  // modes the clicks are plain.
  const bool ctrl = l->selectionMode() == QAbstractItemView::ExtendedSelection;
  for (int r : rows) clickRow(id, r, ctrl);
}

void Dialog::doubleClickRow(USHORT id, int row) {
  QPoint p;
  QListWidget* l = ShowRow(*this, id, row, &p);
  if (!l) return;
  // A real double click starts with a full single click, which also selects the row, so the
  // program sees that one first.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  Deliver();
}

void Dialog::rightClick(USHORT id) {
  // An id of 0 means the dialog's own surface. A list is clicked on its viewport, which is where
  // its mouse events arrive.
  QWidget* target = nullptr;
  if (id == 0) {
    pm::Window* d = pm::Find(hwnd_);
    target = d ? d->widget.data() : nullptr;
    if (!target) ADD_FAILURE() << "dialog " << id_ << " no longer exists (right click)";
  } else if (pm::Window* w = Control(*this, id)) {
    auto* l = qobject_cast<QListWidget*>(w->widget.data());
    target = l ? l->viewport() : w->widget.data();
  }
  if (target) QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  Deliver();
}

void Dialog::dragSlider(USHORT id, int position) {
  auto* s = Widget<QSlider>(*this, id);
  if (!s) return;
  // Only while the slider is down does Qt report a new position as a drag (sliderMoved); letting
  // go then reports the release.
  s->setSliderDown(true);
  s->setSliderPosition(position);
  s->setSliderDown(false);
  Deliver();
}

void Dialog::chooseItem(USHORT id, int index) {
  auto* c = Widget<QComboBox>(*this, id);
  if (!c) return;
  if (index < 0 || index >= c->count()) {
    ADD_FAILURE() << "drop-down list " << id << " of dialog " << id_ << " has no item " << index;
    return;
  }
  c->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so it is
  // emitted by hand. This happens even if the item was already the current one.
  emit c->activated(index);
  Deliver();
}

// Asks with the call the program itself would use, into a buffer of 1024 bytes; shown() reads the
// Qt widget instead.
std::string Dialog::text(USHORT id) const {
  if (!Control(*this, id)) return {};
  char buf[1024];
  WinQueryDlgItemText(hwnd_, id, sizeof buf, buf);
  return buf;
}

// Gives the widget's text as UTF-8, so a button's mnemonic shows as Qt's '&'. Widgets of other
// classes are asked for their "text" property, which gives an empty string if they have none.
std::string Dialog::shown(USHORT id) const {
  pm::Window* w = Control(*this, id);
  if (!w) return {};
  QWidget* q = w->widget;
  if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(q)) return b->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(q)) return c->currentText().toStdString();
  return q->property("text").toString().toStdString();
}

bool Dialog::checked(USHORT id) const {
  auto* b = Widget<QAbstractButton>(*this, id);
  return b && b->isChecked();
}

bool Dialog::enabled(USHORT id) const {
  pm::Window* w = Control(*this, id);
  return w && WinIsWindowEnabled(w->hwnd) != FALSE;
}

bool Dialog::visible(USHORT id) const {
  pm::Window* w = Control(*this, id);
  return w && WinIsWindowVisible(w->hwnd) != FALSE;
}

bool Dialog::readOnly(USHORT id) const {
  auto* e = Widget<QLineEdit>(*this, id);
  return e && e->isReadOnly();
}

int Dialog::textLimit(USHORT id) const {
  auto* e = Widget<QLineEdit>(*this, id);
  return e ? e->maxLength() : -1;
}

std::vector<int> Dialog::selection(USHORT id) const {
  std::vector<int> out;
  auto* l = Widget<QListWidget>(*this, id);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int Dialog::rowCount(USHORT id) const {
  pm::Window* w = List(*this, id);
  // The count is the low 16 bits of the reply, read as signed: 0xFFFF comes out as -1 and not as
  // 65535.
  return w ? static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(w->hwnd, LM_QUERYITEMCOUNT, MPVOID, MPVOID))) : 0;
}

std::string Dialog::row(USHORT id, int row) const {
  pm::Window* w = List(*this, id);
  if (!w) return {};
  if (row < 0 || row >= static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(w->hwnd, LM_QUERYITEMCOUNT, MPVOID, MPVOID)))) {
    ADD_FAILURE() << "list " << id << " of dialog " << id_ << " has no row " << row;
    return {};
  }
  char buf[512];
  // The first parameter packs the row in the low half and the buffer size, 512, in the high half.
  WinSendMsg(w->hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<SHORT>(row), sizeof buf), buf);
  return buf;
}

int Dialog::slider(USHORT id) const {
  auto* s = Widget<QSlider>(*this, id);
  return s ? s->value() : -1;
}

USHORT Dialog::focused() const {
  pm::Window* d = pm::Find(hwnd_);
  if (!d || !d->widget) return 0;
  // The focus may be on a widget inside a control; HwndOfWidget climbs to the control's own
  // window. The parent test below gives 0 for the dialog itself and for windows of other dialogs.
  pm::Window* f = pm::Find(pm::HwndOfWidget(d->widget->focusWidget()));
  return f && f->parent == hwnd_ ? f->id : 0;
}

bool Dialog::dismissed() const {
  pm::Window* d = pm::Find(hwnd_);
  // A dialog already destroyed counts as dismissed, so the modal hook can ask this after any
  // script.
  return !d || d->dismissed;
}

ULONG Dialog::result() const {
  pm::Window* d = pm::Find(hwnd_);
  // The result goes with the window record, so it must be read before the dialog is destroyed;
  // after that this gives DID_ERROR.
  return d ? d->result : DID_ERROR;
}

// Returns a reference, so it cannot signal a missing control with null: it records the failure and
// throws ControlMissing, which the modal hook catches around a dialog script.
QWidget& Control(HWND dlg, USHORT id) {
  pm::Window* d = pm::Find(dlg);
  pm::Window* w = d ? pm::FindChild(dlg, id) : nullptr;
  if (!w || !w->widget) {
    if (d)
      ADD_FAILURE() << "dialog " << d->id << " has no control " << id;
    else
      ADD_FAILURE() << "handle " << dlg << " is no window (asked for its control " << id << ")";
    throw ControlMissing{};
  }
  pm::SettleListBox(*w);
  return *w->widget;
}

// ---- FileDialog ----------------------------------------------------------------

namespace {

// This is the object name Qt's own file dialog gives its name field; the result is nullptr when
// the dialog has no such child.
QLineEdit* NameField(QWidget& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QAbstractItemView* Completions(QWidget& dialog) {
  QLineEdit* field = NameField(dialog);
  return field && field->completer() ? field->completer()->popup() : nullptr;
}

// Lets the dialog work for this long, as it does between a person's keys.
void Pause(int ms) {
  // The body runs before the time is checked, so even 0 ms handles events once.
  QElapsedTimer waited;
  waited.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Deliver();
  } while (waited.elapsed() < ms);
}

}  // namespace

void FileDialog::strike(std::string_view keys) {
  Stroke stroke;
  if (!ParseKeys(keys, &stroke)) {
    ADD_FAILURE() << "no key \"" << keys << "\"";
    return;
  }
  // An open list of completions is a popup and takes the keys first, then the focus widget; the
  // name field is the last resort.
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) target = NameField(dialog_);
  // The dialog's own boxes run modally inside the key; each is read and
  // closed with its default button.
  QTimer boxes;
  // A message box opened by the key runs its own event loop inside Strike, so only a timer can
  // reach it. Other modal widgets, such as the file dialog itself, fail the cast and are left
  // alone. The timer is local and stops when strike returns.
  QObject::connect(&boxes, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    boxes_.push_back(box->text().toStdString());
    QAbstractButton* b = box->defaultButton();
    if (!b) b = box->escapeButton();
    if (b)
      b->click();
    else
      box->reject();
  });
  boxes.start(20);
  Strike(target, stroke);
  Deliver();
}

void FileDialog::type(std::string_view utf8, int msPerKey) {
  if (QLineEdit* field = NameField(dialog_)) field->setFocus(Qt::MouseFocusReason);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t c = cp850::decode_utf8(utf8, i);
    // The bytes of one character become a key name for strike, and a space needs its name because
    // ParseKeys refuses the bare character. "Ab c" is struck as "Shift+A", "b", "Space", "c".
    std::string key(utf8.substr(start, i - start));
    if (c == ' ') key = "Space";
    // A capital letter comes with Shift, as from the keyboard.
    if (c < 0x10000 && QChar(static_cast<char16_t>(c)).isUpper()) key = "Shift+" + key;
    strike(key);
    Pause(msPerKey);
  }
}

void FileDialog::press(std::string_view keys) {
  strike(keys);
  Pause(100);
}

void FileDialog::pause(int ms) { Pause(ms); }

std::string FileDialog::name() const {
  QLineEdit* field = NameField(dialog_);
  return field ? field->text().toStdString() : std::string();
}

std::string FileDialog::folder() const {
  auto* dlg = qobject_cast<QFileDialog*>(&dialog_);
  return dlg ? dlg->directory().absolutePath().toStdString() : std::string();
}

bool FileDialog::listShown() const {
  QAbstractItemView* list = Completions(dialog_);
  return list && list->isVisible();
}

std::vector<std::string> FileDialog::listed() const {
  std::vector<std::string> rows;
  QAbstractItemView* list = Completions(dialog_);
  if (!list || !list->model()) return rows;
  // Reads the model and not the screen, so rows may be given while the list is hidden; listShown
  // tells the two apart.
  for (int r = 0; r < list->model()->rowCount(); ++r)
    rows.push_back(list->model()->index(r, 0).data().toString().toStdString());
  return rows;
}

bool FileDialog::open() const { return dialog_.isVisible(); }

// ---- Driver --------------------------------------------------------------------

Driver::Driver() {
  if (g_state) ADD_FAILURE() << "only one test driver at a time";
  g_state = new State;
  pm::Hooks& h = pm::TestHooks();
  h.runModal = [](HWND hwnd) {
    pm::Window* d = pm::Find(hwnd);
    const ULONG id = d ? d->id : 0;
    // Looking up an id without scripts adds an empty queue, which the destructor passes over.
    auto& queue = g_state->scripts[id];
    if (queue.empty()) {
      ADD_FAILURE() << "dialog " << id << " started a modal run that no script answers";
      // The hook must leave the dialog dismissed, so every way out that fails dismisses it too.
      WinDismissDlg(hwnd, DID_ERROR);
      return;
    }
    // Taken off the queue before it runs, so a script that makes the program open the same dialog
    // again gets the next script.
    Script script = std::move(queue.front());
    queue.pop_front();
    // Read now because the script may destroy the dialog and its record with it.
    const HWND owner = d->owner;
    Activate(d->widget);
    Deliver();
    Dialog dialog(hwnd);
    try {
      script(dialog);
    } catch (const ControlMissing&) {
      // The failure is in the test's record; the dialog goes as one left open.
    }
    Deliver();
    if (!dialog.dismissed()) {
      ADD_FAILURE() << "dialog " << id << " is still open after its script";
      WinDismissDlg(hwnd, DID_ERROR);
    }
    // The owner's window is active again, as after a real modal run.
    if (pm::Window* o = pm::Find(owner); o && o->widget) Activate(o->widget->window());
  };
  h.messageBox = [](const pm::MsgBoxInfo& info) {
    const bool onlyOk = info.results.size() == 1 && info.results[0] == MBID_OK;
    ULONG answer = MBID_OK;
    // A box with only an OK button needs no answer and takes one from the queue only if MBID_OK is
    // next. With MBID_YES in front, such a box gets MBID_OK and the MBID_YES waits for the next
    // question.
    if (!onlyOk || (!g_state->answers.empty() && g_state->answers.front() == MBID_OK)) {
      if (g_state->answers.empty()) {
        ADD_FAILURE() << "message box \"" << cp850::to_utf8(info.text) << "\" has no queued answer";
        answer = MBID_ERROR;
      } else {
        answer = g_state->answers.front();
        g_state->answers.pop_front();
        if (std::find(info.results.begin(), info.results.end(), answer) == info.results.end()) {
          ADD_FAILURE() << "message box \"" << cp850::to_utf8(info.text) << "\" has no button for answer " << answer;
          answer = MBID_ERROR;
        }
      }
    }
    g_state->boxes.push_back({info.owner, info.title, info.text, info.id, info.style, info.buttons, answer});
    return answer;
  };
  h.statusText = [](const char* text) { g_state->status.emplace_back(text); };
  h.fileDialog = [](const pm::FileDlgInfo& info) -> pm::FileAnswer {
    // Logged before the answer is looked for, so the test can still read what was shown when the
    // answer fails.
    g_state->fileDialogs.push_back({info.owner, info.title, info.okButton, info.initial, info.open, info.filters});
    if (g_state->files.empty()) {
      ADD_FAILURE() << "file dialog \"" << cp850::to_utf8(info.title) << "\" has no queued answer";
      return {};
    }
    pm::FileAnswer answer = std::move(g_state->files.front());
    g_state->files.pop_front();
    const std::optional<pm::FileChoice>& chosen = answer.choice;
    // Filter 0 is accepted even if the dialog has no file types. With three types 0 to 2 are valid
    // and 3 fails. An answer that carries a script has no choice and skips this test.
    if (chosen && chosen->filter > 0 && chosen->filter >= info.filters.size()) {
      ADD_FAILURE() << "file dialog \"" << cp850::to_utf8(info.title) << "\" has no file type " << chosen->filter;
      return {};
    }
    return answer;
  };
  h.fontDialog = [](const pm::FontDlgInfo& info) -> std::optional<pm::FontChoice> {
    g_state->fontDialogs.push_back({info.owner, info.title, info.family, info.points, info.preview});
    if (g_state->fonts.empty()) {
      ADD_FAILURE() << "font dialog \"" << cp850::to_utf8(info.title) << "\" has no queued answer";
      return std::nullopt;
    }
    std::optional<pm::FontChoice> chosen = g_state->fonts.front();
    g_state->fonts.pop_front();
    // The user picks from what the dialog lists.
    if (chosen && !QFontDatabase::families().contains(QString::fromStdString(chosen->family))) {
      ADD_FAILURE() << "font dialog lists no family \"" << chosen->family << "\"";
      return std::nullopt;
    }
    if (chosen && chosen->points < 1) {
      ADD_FAILURE() << "font dialog has no point size " << chosen->points;
      return std::nullopt;
    }
    return chosen;
  };
  // The id is kept with the handle because it cannot be asked for once the window is gone.
  h.dialogLoaded = [](HWND hwnd) { g_state->loaded.emplace_back(hwnd, WinQueryWindowUShort(hwnd, QWS_ID)); };
}

Driver::~Driver() {
  // Lets work already posted finish first, as it may still use queued answers or close dialogs
  // counted below.
  Deliver();
  for (const auto& [id, queue] : g_state->scripts)
    if (!queue.empty()) ADD_FAILURE() << queue.size() << " script(s) for dialog " << id << " never ran";
  if (!g_state->files.empty()) ADD_FAILURE() << g_state->files.size() << " file dialog answer(s) never used";
  if (!g_state->fonts.empty()) ADD_FAILURE() << g_state->fonts.size() << " font dialog answer(s) never used";
  if (!g_state->answers.empty()) ADD_FAILURE() << g_state->answers.size() << " message box answer(s) never used";
  // Dialogs are destroyed by whoever loaded them; one left over is cleaned
  // up here, so that the next test starts without it.
  for (const auto& [hwnd, id] : g_state->loaded) {
    if (!pm::Find(hwnd)) continue;
    ADD_FAILURE() << "dialog " << id << " was loaded and never destroyed";
    WinDestroyWindow(hwnd);
  }
  // Print jobs may still use the stand-in queues.
  DosWaitAllThreads();
  // The hooks go before the state, as their functions use g_state. The queues live in the hooks
  // too, so the threads must have ended by now.
  pm::TestHooks() = pm::Hooks{};
  delete g_state;
  g_state = nullptr;
  // A plain sendPostedEvents can leave deleteLater requests waiting; asking for them by type
  // deletes those widgets now, so they do not last into the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Driver::standInQueues(std::vector<pm::QueueStandIn> queues) { pm::TestHooks().queues = std::move(queues); }

// Scripts are kept per dialog id and run in the order they were added, one for each modal run.
void Driver::onDialog(ULONG id, Script script) { g_state->scripts[id].push_back(std::move(script)); }

// One queue serves all message boxes, so the answers must be added in the order in which the
// questions will come.
void Driver::answer(ULONG mbid) { g_state->answers.push_back(mbid); }

const std::vector<MessageBoxRecord>& Driver::boxes() const { return g_state->boxes; }

const std::vector<std::string>& Driver::statusTexts() const { return g_state->status; }

void Driver::chooseFile(std::string utf8Path, ULONG fileType) {
  g_state->files.push_back({pm::FileChoice{std::move(utf8Path), fileType}, {}});
}

// Cancelling is an answer with neither choice nor script. It must be queued like any other, since
// an empty queue is a failure.
void Driver::cancelFileDialog() { g_state->files.push_back({}); }

void Driver::useFileDialog(FileScript script) {
  g_state->files.push_back({std::nullopt, [script = std::move(script)](QWidget& dialog) {
                              // A folder that changes makes the list of completions start
                              // over; other tests change folders beside this one's while it
                              // types, so the dialog of a test does not watch them.
                              if (auto* model = dialog.findChild<QFileSystemModel*>())
                                model->setOption(QFileSystemModel::DontWatchForChanges);
                              // Without an active window Qt has no focus widget, and the script's
                              // keys would miss the field they are meant for.
                              Activate(&dialog);
                              Deliver();
                              FileDialog user(dialog);
                              script(user);
                              if (user.open()) {
                                ADD_FAILURE() << "the file dialog is still open after its script";
                                // Closes the dialog as a cancel, so that the program does not wait
                                // for it forever.
                                static_cast<QDialog&>(dialog).reject();
                              }
                            }});
}

const std::vector<FileDialogRecord>& Driver::fileDialogs() const { return g_state->fileDialogs; }

void Driver::chooseFont(std::string familyUtf8, int points) {
  g_state->fonts.emplace_back(pm::FontChoice{std::move(familyUtf8), points});
}

// Queues an empty choice, which the hook returns as a cancel; with no entry at all the hook would
// report a failure.
void Driver::cancelFontDialog() { g_state->fonts.emplace_back(std::nullopt); }

const std::vector<FontDialogRecord>& Driver::fontDialogs() const { return g_state->fontDialogs; }

bool Driver::deliverUntil(std::function<bool()> condition, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    // Events are delivered and the condition tested before the time is checked, so it is tried
    // once even with a timeout of 0. The short sleep further down leaves time to other threads.
    Deliver();
    QCoreApplication::processEvents();
    if (condition()) return true;
    if (waited.elapsed() >= timeoutMs) {
      ADD_FAILURE() << "what the test waits for did not come within " << timeoutMs << " ms";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Driver::flush() const { Deliver(); }

}  // namespace pmtest
