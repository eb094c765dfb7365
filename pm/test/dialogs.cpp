// The test driver: scripted users for modal dialogs and message boxes.
#include "pm/test/driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QtTest/QTest>
#include <deque>
#include <map>
#include <optional>

#include "pm/base/cp850.h"
#include "pm/win/internal.h"

namespace pmtest {
namespace {

struct State {
  std::map<ULONG, std::deque<Script>> scripts;
  std::deque<ULONG> answers;
  std::vector<MessageBoxRecord> boxes;
  std::vector<std::string> status;
  std::deque<std::optional<std::string>> files;
  std::vector<FileDialogRecord> fileDialogs;
};
State* g_state = nullptr;

void Deliver() { QCoreApplication::sendPostedEvents(); }

pm::Window* Control(HWND dlg, USHORT id) {
  pm::Window* w = pm::FindChild(dlg, id);
  if (!w || !w->widget) ADD_FAILURE() << "dialog has no control " << id;
  return w && w->widget ? w : nullptr;
}

template <class T>
T* Widget(HWND dlg, USHORT id) {
  pm::Window* w = Control(dlg, id);
  T* t = w ? qobject_cast<T*>(w->widget.data()) : nullptr;
  if (w && !t) ADD_FAILURE() << "control " << id << " is not of the kind this action needs";
  return t;
}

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

void Activate(QWidget* w) {
  w->activateWindow();
  QApplication::setActiveWindow(w);
}

}  // namespace

// ---- Dialog ------------------------------------------------------------------

ULONG Dialog::id() const { return WinQueryWindowUShort(hwnd_, QWS_ID); }

void Dialog::flush() const { Deliver(); }

void Dialog::focus(USHORT id) {
  if (pm::Window* w = Control(hwnd_, id)) w->widget->setFocus(Qt::TabFocusReason);
  Deliver();
}

void Dialog::type(USHORT id, std::string_view utf8) {
  pm::Window* w = Control(hwnd_, id);
  if (!w) return;
  w->widget->setFocus(Qt::MouseFocusReason);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = cp850::decode_utf8(utf8, i);
    const QString s = QString::fromUcs4(&c, 1);
    const int key = c < 0x100 ? static_cast<int>(QChar(static_cast<char16_t>(c)).toUpper().unicode()) : Qt::Key_unknown;
    SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : w->widget.data(), key, s);
  }
  Deliver();
}

void Dialog::clear(USHORT id) {
  auto* e = Widget<QLineEdit>(hwnd_, id);
  if (!e) return;
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  SendKey(e, Qt::Key_Backspace, QString());
  Deliver();
}

void Dialog::click(USHORT id) {
  if (pm::Window* w = Control(hwnd_, id)) {
    if (!w->widget->isEnabled()) ADD_FAILURE() << "control " << id << " is disabled and cannot be clicked";
    // Check boxes and radio buttons take clicks on their box and text only.
    QPoint at = w->widget->rect().center();
    if (qobject_cast<QCheckBox*>(w->widget) || qobject_cast<QRadioButton*>(w->widget)) at.setX(qMin(6, at.x()));
    QTest::mouseClick(w->widget, Qt::LeftButton, Qt::NoModifier, at);
  }
  Deliver();
}

void Dialog::check(USHORT id, bool on) {
  auto* b = Widget<QAbstractButton>(hwnd_, id);
  if (!b) return;
  if (qobject_cast<QCheckBox*>(b) && b->isChecked() == on) return;
  click(id);
}

void Dialog::press(Key key, USHORT id) {
  QWidget* target = nullptr;
  if (id) {
    pm::Window* w = Control(hwnd_, id);
    if (!w) return;
    w->widget->setFocus(Qt::TabFocusReason);
    target = w->widget;
  } else {
    pm::Window* d = pm::Find(hwnd_);
    if (!d || !d->widget) return;
    target = d->widget->focusWidget() ? d->widget->focusWidget() : d->widget.data();
  }
  static const std::map<Key, std::pair<int, QString>> keys = {
      {Key::Enter, {Qt::Key_Return, QStringLiteral("\r")}},
      {Key::Esc, {Qt::Key_Escape, QStringLiteral("\x1b")}},
      {Key::F1, {Qt::Key_F1, QString()}},
      {Key::Delete, {Qt::Key_Delete, QStringLiteral("\x7f")}},
      {Key::Tab, {Qt::Key_Tab, QStringLiteral("\t")}},
      {Key::Space, {Qt::Key_Space, QStringLiteral(" ")}},
      {Key::Up, {Qt::Key_Up, QString()}},
      {Key::Down, {Qt::Key_Down, QString()}},
      {Key::Backspace, {Qt::Key_Backspace, QStringLiteral("\b")}},
  };
  const auto& [code, text] = keys.at(key);
  SendKey(target, code, text);
  Deliver();
}

// The list box and the centre of its row, scrolled into view; nullptr (and
// a failure) when the list has no such row.
static QListWidget* ShowRow(HWND dlg, USHORT id, int row, QPoint* centre) {
  auto* l = Widget<QListWidget>(dlg, id);
  if (!l) return nullptr;
  if (row < 0 || row >= l->count()) {
    ADD_FAILURE() << "list " << id << " has no row " << row;
    return nullptr;
  }
  l->scrollToItem(l->item(row));
  *centre = l->visualItemRect(l->item(row)).center();
  return l;
}

void Dialog::clickRow(USHORT id, int row, bool ctrl) {
  QPoint p;
  QListWidget* l = ShowRow(hwnd_, id, row, &p);
  if (!l) return;
  QTest::mouseClick(l->viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, p);
  Deliver();
}

void Dialog::selectRows(USHORT id, std::initializer_list<int> rows) {
  auto* l = Widget<QListWidget>(hwnd_, id);
  if (!l) return;
  const bool ctrl = l->selectionMode() == QAbstractItemView::ExtendedSelection;
  for (int r : rows) clickRow(id, r, ctrl);
}

void Dialog::doubleClickRow(USHORT id, int row) {
  QPoint p;
  QListWidget* l = ShowRow(hwnd_, id, row, &p);
  if (!l) return;
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  Deliver();
}

void Dialog::rightClick(USHORT id) {
  QWidget* target = nullptr;
  if (id == 0) {
    pm::Window* d = pm::Find(hwnd_);
    target = d ? d->widget.data() : nullptr;
  } else if (pm::Window* w = Control(hwnd_, id)) {
    auto* l = qobject_cast<QListWidget*>(w->widget.data());
    target = l ? l->viewport() : w->widget.data();
  }
  if (target) QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  Deliver();
}

void Dialog::dragSlider(USHORT id, int position) {
  auto* s = Widget<QSlider>(hwnd_, id);
  if (!s) return;
  s->setSliderDown(true);
  s->setSliderPosition(position);
  s->setSliderDown(false);
  Deliver();
}

void Dialog::chooseItem(USHORT id, int index) {
  auto* c = Widget<QComboBox>(hwnd_, id);
  if (!c) return;
  if (index < 0 || index >= c->count()) {
    ADD_FAILURE() << "drop-down list " << id << " has no item " << index;
    return;
  }
  c->setCurrentIndex(index);
  emit c->activated(index);
  Deliver();
}

std::string Dialog::text(USHORT id) const {
  char buf[1024];
  WinQueryDlgItemText(hwnd_, id, sizeof buf, buf);
  return buf;
}

std::string Dialog::shown(USHORT id) const {
  pm::Window* w = Control(hwnd_, id);
  if (!w) return {};
  QWidget* q = w->widget;
  if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(q)) return b->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(q)) return c->currentText().toStdString();
  return q->property("text").toString().toStdString();
}

bool Dialog::checked(USHORT id) const {
  auto* b = Widget<QAbstractButton>(hwnd_, id);
  return b && b->isChecked();
}

bool Dialog::enabled(USHORT id) const { return WinIsWindowEnabled(WinWindowFromID(hwnd_, id)) != FALSE; }

bool Dialog::visible(USHORT id) const { return WinIsWindowVisible(WinWindowFromID(hwnd_, id)) != FALSE; }

bool Dialog::readOnly(USHORT id) const {
  auto* e = Widget<QLineEdit>(hwnd_, id);
  return e && e->isReadOnly();
}

int Dialog::textLimit(USHORT id) const {
  auto* e = Widget<QLineEdit>(hwnd_, id);
  return e ? e->maxLength() : -1;
}

std::vector<int> Dialog::selection(USHORT id) const {
  std::vector<int> out;
  auto* l = Widget<QListWidget>(hwnd_, id);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int Dialog::rowCount(USHORT id) const {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(hwnd_, id, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
}

std::string Dialog::row(USHORT id, int row) const {
  char buf[512];
  WinSendDlgItemMsg(hwnd_, id, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<SHORT>(row), sizeof buf), buf);
  return buf;
}

int Dialog::slider(USHORT id) const {
  auto* s = Widget<QSlider>(hwnd_, id);
  return s ? s->value() : -1;
}

USHORT Dialog::focused() const {
  pm::Window* d = pm::Find(hwnd_);
  if (!d || !d->widget) return 0;
  pm::Window* f = pm::Find(pm::HwndOfWidget(d->widget->focusWidget()));
  return f && f->parent == hwnd_ ? f->id : 0;
}

bool Dialog::dismissed() const {
  pm::Window* d = pm::Find(hwnd_);
  return !d || d->dismissed;
}

ULONG Dialog::result() const {
  pm::Window* d = pm::Find(hwnd_);
  return d ? d->result : DID_ERROR;
}

// ---- Driver --------------------------------------------------------------------

Driver::Driver() {
  if (g_state) ADD_FAILURE() << "only one test driver at a time";
  g_state = new State;
  pm::Hooks& h = pm::TestHooks();
  h.runModal = [](HWND hwnd) {
    pm::Window* d = pm::Find(hwnd);
    const ULONG id = d ? d->id : 0;
    auto& queue = g_state->scripts[id];
    if (queue.empty()) {
      ADD_FAILURE() << "dialog " << id << " started a modal run that no script answers";
      WinDismissDlg(hwnd, DID_ERROR);
      return;
    }
    Script script = std::move(queue.front());
    queue.pop_front();
    const HWND owner = d->owner;
    Activate(d->widget);
    Deliver();
    Dialog dialog(hwnd);
    script(dialog);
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
  h.fileDialog = [](const pm::FileDlgInfo& info) -> std::optional<std::string> {
    g_state->fileDialogs.push_back({info.owner, info.title, info.okButton, info.initial, info.open});
    if (g_state->files.empty()) {
      ADD_FAILURE() << "file dialog \"" << cp850::to_utf8(info.title) << "\" has no queued answer";
      return std::nullopt;
    }
    std::optional<std::string> chosen = g_state->files.front();
    g_state->files.pop_front();
    return chosen;
  };
}

Driver::~Driver() {
  Deliver();
  for (const auto& [id, queue] : g_state->scripts)
    if (!queue.empty()) ADD_FAILURE() << queue.size() << " script(s) for dialog " << id << " never ran";
  if (!g_state->files.empty()) ADD_FAILURE() << g_state->files.size() << " file dialog answer(s) never used";
  if (!g_state->answers.empty())
    ADD_FAILURE() << g_state->answers.size() << " message box answer(s) never used";
  pm::TestHooks() = pm::Hooks{};
  delete g_state;
  g_state = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Driver::onDialog(ULONG id, Script script) { g_state->scripts[id].push_back(std::move(script)); }

void Driver::answer(ULONG mbid) { g_state->answers.push_back(mbid); }

const std::vector<MessageBoxRecord>& Driver::boxes() const { return g_state->boxes; }

const std::vector<std::string>& Driver::statusTexts() const { return g_state->status; }

void Driver::chooseFile(std::string utf8Path) { g_state->files.emplace_back(std::move(utf8Path)); }

void Driver::cancelFileDialog() { g_state->files.emplace_back(std::nullopt); }

const std::vector<FileDialogRecord>& Driver::fileDialogs() const { return g_state->fileDialogs; }

void Driver::flush() const { Deliver(); }

}  // namespace pmtest
