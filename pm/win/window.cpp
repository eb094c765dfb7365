// Window handles, messages, dialogs and their modal runs.
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/dosthread.h"
#include "pm/win/internal.h"
#include "pm/win/menu.h"
#include "pm/win/testhooks.h"

namespace pm {
namespace {

// Every message looks its window up here, a dialog's control by control.
std::unordered_map<HWND, std::unique_ptr<Window>>& Table() {
  // The table owns the windows: erasing an entry deletes its Window. Because each one lies behind
  // a unique_ptr, its address stays the same while the table grows, so references from NewWindow
  // and the pointers in g_found survive later insertions.
  static std::unordered_map<HWND, std::unique_ptr<Window>> table;
  return table;
}
// Counted up by NewWindow and not set back when windows go, so the handle of a destroyed window,
// say in a message still queued, finds nothing instead of a newer window.
HWND g_next = 0x10000;

// The two windows found last: a message looks its dialog and its control up
// several times over. Forgotten whenever windows go.
struct Found {
  HWND hwnd = 0;
  Window* window = nullptr;
};
Found g_found[2];
// The slots hold plain pointers into the table, so this has to run before entries are erased;
// otherwise Find would hand out a deleted Window.
void ForgetFound() { g_found[0] = g_found[1] = Found{}; }

bool Offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// WM_CHAR parameters of a key event; false for keys that carry nothing.
bool CharParams(const QKeyEvent* e, bool up, MPARAM* mp1, MPARAM* mp2) {
  // A key may yield a virtual key, a character or both: Space gives VK_SPACE and the character
  // 0x20, Backspace only VK_BACKSPACE, since its text lies below 0x20.
  USHORT vk = 0;
  switch (e->key()) {
    case Qt::Key_Backspace: vk = VK_BACKSPACE; break;
    case Qt::Key_Tab: vk = VK_TAB; break;
    case Qt::Key_Backtab: vk = VK_BACKTAB; break;
    case Qt::Key_Return: vk = VK_NEWLINE; break;
    case Qt::Key_Enter: vk = VK_ENTER; break;
    case Qt::Key_Escape: vk = VK_ESC; break;
    case Qt::Key_Space: vk = VK_SPACE; break;
    case Qt::Key_PageUp: vk = VK_PAGEUP; break;
    case Qt::Key_PageDown: vk = VK_PAGEDOWN; break;
    case Qt::Key_End: vk = VK_END; break;
    case Qt::Key_Home: vk = VK_HOME; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Insert: vk = VK_INSERT; break;
    case Qt::Key_Delete: vk = VK_DELETE; break;
    case Qt::Key_Shift: vk = VK_SHIFT; break;
    case Qt::Key_Control: vk = VK_CTRL; break;
    case Qt::Key_Alt: vk = VK_ALT; break;
    default:
      if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) vk = static_cast<USHORT>(VK_F1 + (e->key() - Qt::Key_F1));
  }
  USHORT ch = 0;
  // Control characters and DEL are not passed as characters. Ctrl with a letter usually has a text
  // below 0x20, so it ends with vk and ch both 0 and no WM_CHAR is sent.
  const QString t = e->text();
  if (t.size() == 1 && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F) {
    const int b = cp850::from_unicode(t.at(0).unicode());
    if (b >= 0) ch = static_cast<USHORT>(b);
  }
  if (vk == 0 && ch == 0) return false;
  // KC_VIRTUALKEY and KC_CHAR tell the receiver which half of mp2 counts: the character is in the
  // low half, the virtual key in the high one. The flags are the low half of mp1, and
  // WinDefDlgProc unpacks them from there.
  USHORT fs = KC_SCANCODE;
  if (vk) fs |= KC_VIRTUALKEY;
  if (ch) fs |= KC_CHAR;
  if (up) fs |= KC_KEYUP;
  if (e->isAutoRepeat()) fs |= KC_PREVDOWN;
  if (e->modifiers() & Qt::ShiftModifier) fs |= KC_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) fs |= KC_CTRL;
  if (e->modifiers() & Qt::AltModifier) fs |= KC_ALT;
  *mp1 = MPFROMSH2CH(static_cast<SHORT>(fs), 1, static_cast<UCHAR>(e->nativeScanCode()));
  *mp2 = MPFROM2SHORT(static_cast<SHORT>(ch), static_cast<SHORT>(vk));
  return true;
}

// The top-level widget of a dialog. Keys that no control takes arrive here
// and go to the dialog procedure as WM_CHAR.
class DialogWidget : public QWidget {
 public:
  DialogWidget(HWND hwnd, QWidget* parent) : QWidget(parent, Qt::Dialog), hwnd_(hwnd) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override { Char(e, false); }
  void keyReleaseEvent(QKeyEvent* e) override { Char(e, true); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) WinSendMsg(hwnd_, WM_BUTTON2CLICK, MPVOID, MPVOID);
    e->accept();
  }
  void closeEvent(QCloseEvent* e) override {
    // Qt must not close the widget by itself. The dialog procedure decides, and by default
    // WM_CLOSE becomes a WM_COMMAND with DID_CANCEL, which dismisses the dialog.
    e->ignore();
    WinSendMsg(hwnd_, WM_CLOSE, MPVOID, MPVOID);
  }

 private:
  void Char(QKeyEvent* e, bool up) {
    MPARAM mp1, mp2;
    // The procedure may destroy the dialog here. This widget still outlives the call, because
    // WinSendMsg counts the running dispatch and WinDestroyWindow then defers the deletion.
    if (CharParams(e, up, &mp1, &mp2)) WinSendMsg(hwnd_, WM_CHAR, mp1, mp2);
    e->accept();
  }
  HWND hwnd_;
};

// Dialog units from the dialog font: a quarter of the average character
// width across, an eighth of the character height up.
struct Units {
  // Pixels for one dialog unit, kept as fractions so that rounding happens only once, in X and Y.
  // If the 52 letters measure 364 pixels, cx is 364 / 52 / 4 = 1.75 and X(10) is 17.5 + 0.5, cut
  // to 18.
  double cx, cy;
  explicit Units(const QFont& f) {
    QFontMetrics fm(f);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    cx = fm.horizontalAdvance(letters) / 52.0 / 4.0;
    cy = fm.height() / 8.0;
  }
  int X(int du) const { return static_cast<int>(du * cx + 0.5); }
  int Y(int du) const { return static_cast<int>(du * cy + 0.5); }
};

}  // namespace

Window& NewWindow(WinType type) {
  auto w = std::make_unique<Window>();
  w->hwnd = g_next++;
  w->type = type;
  Window& ref = *w;
  Table()[ref.hwnd] = std::move(w);
  return ref;
}

Window* Find(HWND hwnd) {
  // The pointer is tested first, since an empty slot has handle 0 and would otherwise match a
  // search for 0.
  if (g_found[0].window && g_found[0].hwnd == hwnd) return g_found[0].window;
  if (g_found[1].window && g_found[1].hwnd == hwnd) {
    std::swap(g_found[0], g_found[1]);
    return g_found[0].window;
  }
  auto it = Table().find(hwnd);
  if (it == Table().end()) return nullptr;
  // The newest find goes to slot 0 and pushes the former one to slot 1, so a dialog and one of its
  // controls can alternate without a table lookup. Handles that are not found are not remembered.
  g_found[1] = g_found[0];
  g_found[0] = {hwnd, it->second.get()};
  return g_found[0].window;
}

Window* FindChild(HWND dlg, ULONG id) {
  Window* d = Find(dlg);
  if (!d) return nullptr;
  // The control found last is asked for again most of the time, as when a
  // list is filled row by row.
  if (d->lastFound < d->children.size()) {
    // lastFound is only a hint: children may have been removed since, which shifts the positions,
    // so the id is compared before the hint is believed.
    Window* c = Find(d->children[d->lastFound]);
    if (c && c->id == id) return c;
  }
  for (std::size_t i = 0; i < d->children.size(); ++i) {
    Window* c = Find(d->children[i]);
    if (c && c->id == id) {
      d->lastFound = i;
      return c;
    }
  }
  return nullptr;
}

HWND HwndOfWidget(const QWidget* w) {
  // Qt may report a widget inside a control, such as the viewport of a list, which has no handle
  // of its own. The nearest ancestor carrying one is the window meant; 0 when there is none.
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property("pm_hwnd");
    if (v.isValid()) return v.value<HWND>();
  }
  return 0;
}

QString ToQt(std::string_view text, bool mnemonic) {
  if (!mnemonic) {
    // One character for each byte from a table, written in place: list
    // rows come here thousands at a time.
    static constexpr auto kUnicode = [] {
      std::array<char16_t, 256> t{};
      for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(cp850::to_unicode(static_cast<unsigned char>(b)));
      return t;
    }();
    // The string starts uninitialised, so the loop must write every unit; it does, as one byte
    // makes exactly one char16_t.
    QString s(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (unsigned char b : text) *out++ = kUnicode[b];
    return s;
  }
  // With mnemonics, '~' becomes Qt's '&' and a literal '&' is doubled so that Qt shows it: "~Ein &
  // Aus" turns into "&Ein && Aus". The result can therefore be longer than the text.
  QString s;
  s.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char b : text) {
    if (mnemonic && b == '~') {
      s += QLatin1Char('&');
    } else if (mnemonic && b == '&') {
      s += QLatin1String("&&");
    } else {
      s += QChar(static_cast<char16_t>(cp850::to_unicode(b)));
    }
  }
  return s;
}

std::string FromQt(const QString& s) {
  // Since characters may be dropped, the result can be shorter than s, and positions in one do not
  // carry over to the other.
  std::string out;
  out.reserve(static_cast<std::size_t>(s.size()));
  for (QChar c : s) {
    const int b = cp850::from_unicode(c.unicode());
    // Fields accept only what code page 850 holds; anything else cannot be
    // represented and is left out rather than turned into '?'.
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

Hooks& TestHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace pm

using namespace pm;

// ---- Start -------------------------------------------------------------------

namespace {

// Messages may be posted from any thread; the lock keeps a post from meeting
// the application half destroyed at the end.
std::shared_mutex& PostLock() {
  static std::shared_mutex lock;
  return lock;
}
// Guarded by PostLock: posts read it under the shared lock, WinInitialize and WinTerminate set it
// under the exclusive one.
bool g_postsClosed = false;

}  // namespace

HAB WinInitialize(ULONG) {
  {
    const std::unique_lock hold(PostLock());
    g_postsClosed = false;
  }
  if (!QApplication::instance()) {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three
    // have to be static.
    static int argc = 1;
    static char name[] = "lexitorium";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* tr = new QTranslator(qApp);
    // If the translation cannot be loaded, the start goes on and Qt's own texts stay untranslated.
    // The translator belongs to the application and is deleted with it.
    if (tr->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(tr);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
  }
  return 1;
}

BOOL WinTerminate(HAB) {
  // Threads of the program (print jobs) finish their work first; after them
  // nothing may post any more.
  DosWaitAllThreads();
  {
    // The exclusive lock is granted only once no post is between its check of g_postsClosed and
    // its use of the application object.
    const std::unique_lock hold(PostLock());
    g_postsClosed = true;
  }
  // Widgets have to be gone before the QApplication is. A dialog with a parent widget is left out,
  // because Qt deletes child widgets together with their parent.
  for (auto& [h, w] : Table())
    if (w->type == WinType::Dialog && w->widget && !w->widget->parentWidget()) delete w->widget;
  ForgetFound();
  Table().clear();
  delete QApplication::instance();
  return TRUE;
}

// ---- Messages ------------------------------------------------------------------

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return MRVOID;
  // A count and not a flag, since a procedure may send its own window further messages.
  // WinDestroyWindow reads it to see whether the widget may still be in use further up the stack.
  ++w->dispatch;
  MRESULT r = w->proc(hwnd, msg, mp1, mp2);
  // The procedure may have destroyed its window, which leaves w dangling, so the window is looked
  // up again before the count goes down.
  if (Window* again = Find(hwnd)) --again->dispatch;
  return r;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Held until the message is queued, so that WinTerminate cannot delete the application in
  // between. Posts take it shared and do not block one another.
  const std::shared_lock hold(PostLock());
  if (hwnd == NULLHANDLE || g_postsClosed || !QCoreApplication::instance()) return FALSE;
  // The handle is not looked up here, as the table has no lock; that happens on the application's
  // thread at delivery. TRUE therefore only means queued: a message to a window gone by then is
  // dropped. Only the values of mp1 and mp2 are kept, so anything they point to must live until
  // delivery.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [=] {
        // WM_QUIT never reaches a window procedure; it ends the message loop.
        if (msg == WM_QUIT)
          QuitPosted();
        else
          WinSendMsg(hwnd, msg, mp1, mp2);
      },
      Qt::QueuedConnection);
  return TRUE;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // An unknown id gives NULLHANDLE, which WinSendMsg answers with MRVOID, so the caller cannot
  // tell a missing control from an empty answer.
  return WinSendMsg(WinWindowFromID(hwndDlg, id), msg, mp1, mp2);
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  // The new procedure needs the old one to pass on the messages it does not handle itself.
  PFNWP old = w->proc;
  w->proc = proc;
  return old;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* d = Find(hwnd);
  if (!d) return MRVOID;
  switch (msg) {
    case WM_COMMAND:
      // By default every command ends the dialog with its id as the result. A procedure whose
      // button should leave the dialog open must handle that WM_COMMAND itself.
      WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return MRVOID;
    case WM_CLOSE:
      // Sent as a command rather than dismissed directly, so that the dialog's own procedure sees
      // a close exactly as it sees Escape and can refuse it.
      WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return MRVOID;
    case WM_SYSCOMMAND:  // from the system menu
      if (SHORT1FROMMP(mp1) == SC_CLOSE) WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      // The WM_CLOSE above may have destroyed the dialog, but then the command is not SC_MOVE and
      // the test stops before it touches d.
      if (SHORT1FROMMP(mp1) == SC_MOVE && d->widget && d->widget->windowHandle())
        d->widget->windowHandle()->startSystemMove();
      return MRVOID;
    case WM_CHAR: {
      const USHORT fs = SHORT1FROMMP(mp1);
      const USHORT vk = SHORT2FROMMP(mp2);
      // Releases and plain characters skip this block and go on to the owner, even the release of
      // an Enter or Escape whose press was used here.
      if (!(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY)) {
        if (vk == VK_NEWLINE || vk == VK_ENTER) {
          // The focused push button, or else the default button.
          Window* target = nullptr;
          if (d->widget) {
            HWND f = HwndOfWidget(d->widget->focusWidget());
            Window* fw = Find(f);
            if (fw && fw->parent == hwnd && fw->kind == CtlKind::PushButton) target = fw;
          }
          // Without a focused push button, the first one in template order that has BS_DEFAULT is
          // taken. If there is none either, Enter still counts as used and does not reach the
          // owner.
          for (std::size_t i = 0; !target && i < d->children.size(); ++i) {
            Window* c = Find(d->children[i]);
            if (c && c->kind == CtlKind::PushButton && (c->style & BS_DEFAULT)) target = c;
          }
          if (target) PressButton(*target);
          return MRFROMLONG(TRUE);
        }
        if (vk == VK_ESC) {
          WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
          return MRFROMLONG(TRUE);
        }
        if (vk == VK_F1) {
          Window* fw = d->widget ? Find(HwndOfWidget(d->widget->focusWidget())) : nullptr;
          // Help names the focused control by its id, or 0 when the focus is on none of this
          // dialog's controls.
          const SHORT id = fw && fw->parent == hwnd ? static_cast<SHORT>(fw->id) : 0;
          WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
          return MRFROMLONG(TRUE);
        }
      }
      // Keys the dialog does not use go on to its owner.
      if (d->owner != NULLHANDLE && d->owner != HWND_DESKTOP && Find(d->owner))
        return WinSendMsg(d->owner, WM_CHAR, mp1, mp2);
      return MRVOID;
    }
    default:
      return MRVOID;
  }
}

// ---- Queries and changes ----------------------------------------------------------

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  // Answered before the children are searched, so a control that had this id would not be found.
  if (id == FID_SYSMENU) return SystemMenuOf(hwndParent);
  Window* c = FindChild(hwndParent, id);
  return c ? c->hwnd : NULLHANDLE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  Window* w = Find(hwnd);
  return w && index == QWS_ID ? w->id : 0;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  Window* w = Find(hwnd);
  if (!w) return NULLHANDLE;
  if (cmd == QW_OWNER) return w->owner;
  if (cmd == QW_PARENT) return w->parent ? w->parent : HWND_DESKTOP;
  return NULLHANDLE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
  Window* w = Find(hwnd);
  if (!w || !w->widget || !prcl) return FALSE;
  *prcl = {0, 0, w->widget->width(), w->widget->height()};
  return TRUE;
}

static std::string TextOf(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return {};
  // A dialog's title is kept as program text, so it comes back byte for byte; the text of a
  // control is asked for afresh each time.
  return w->type == WinType::Dialog ? w->text : ControlText(*w);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBuffer, PCH buffer) {
  if (!buffer || cchBuffer <= 0) return 0;
  const std::string t = TextOf(hwnd);
  // One byte is kept for the NUL: a text of 10 bytes in a buffer of 8 is cut to 7, and 7 is
  // returned. WinQueryWindowTextLength gives the full length without the NUL, so a buffer needs
  // one more.
  const std::size_t n = std::min(t.size(), static_cast<std::size_t>(cchBuffer - 1));
  std::memcpy(buffer, t.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

LONG WinQueryWindowTextLength(HWND hwnd) { return static_cast<LONG>(TextOf(hwnd).size()); }

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG id, LONG cchBuffer, PSZ buffer) {
  HWND c = WinWindowFromID(hwndDlg, id);
  if (!c) {
    // A missing control leaves an empty string, so the caller does not go on with whatever was in
    // the buffer before.
    if (buffer && cchBuffer > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(c, cchBuffer, buffer));
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!text) text = "";
  if (w->type == WinType::Dialog) {
    w->text = text;
    if (w->widget) w->widget->setWindowTitle(ToQt(w->text));
  } else {
    SetControlText(*w, text);
  }
  return TRUE;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG id, PCSZ text) {
  return WinSetWindowText(WinWindowFromID(hwndDlg, id), text);
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG id, USHORT value, BOOL fSigned) {
  // The longest text is "-32768", 7 bytes with its NUL. The value 65535 is written as "-1" when
  // signed and as "65535" when not.
  char buf[8];
  if (fSigned)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<SHORT>(value)));
  else
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(value));
  return WinSetDlgItemText(hwndDlg, id, buf);
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG id, PSHORT result, BOOL fSigned) {
  HWND c = WinWindowFromID(hwndDlg, id);
  if (!c || !result) return FALSE;
  // Accepted are spaces, one sign, digits and spaces again, and nothing else. On any failure
  // *result stays as it was.
  const std::string t = TextOf(c);
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    if (t[i] == '-' && !fSigned) return FALSE;
    neg = t[i] == '-';
    ++i;
  }
  long v = 0;
  const std::size_t digits = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i] - '0');
    // Tested after each digit, so v cannot overflow however long the text is: it reaches at most
    // 65535 * 10 + 9 before the test.
    if (v > 65535) return FALSE;
    ++i;
  }
  if (i == digits) return FALSE;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i != t.size()) return FALSE;
  if (neg) v = -v;
  // The sign is already applied, so signed "-32768" passes and "32768" does not. An unsigned value
  // above 32767 is stored with the same bits, 40000 as -25536, and the caller has to read it back
  // as USHORT.
  if (fSigned ? (v < -32768 || v > 32767) : v > 65535) return FALSE;
  *result = static_cast<SHORT>(v);
  return TRUE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->setEnabled(enable != FALSE);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  // Qt also reports a control as disabled while its dialog is disabled.
  return w && w->widget && w->widget->isEnabled() ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  // Remembered because Qt still calls such a widget visible, while WinIsWindowVisible has to
  // answer FALSE as long as updates are held.
  w->updateHeld = !enable;
  w->widget->setUpdatesEnabled(enable != FALSE);
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  if (show) {
    // Showing a window also ends a hold by WinEnableWindowUpdate; otherwise it would be shown but
    // not painted.
    w->updateHeld = false;
    w->widget->setUpdatesEnabled(true);
  }
  w->widget->setVisible(show != FALSE);
  if (show) w->widget->update();
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->widget || w->updateHeld) return FALSE;
  if (w->type == WinType::Dialog || w->type == WinType::Frame) return w->widget->isVisible() ? TRUE : FALSE;
  Window* d = Find(w->parent);
  // A control is judged relative to its dialog, so it counts as visible even before the dialog
  // itself is shown, as during WM_INITDLG. Dialogs and frames above must really be shown.
  return d && d->widget && w->widget->isVisibleTo(d->widget) ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND, HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

HWND WinQueryFocus(HWND) { return HwndOfWidget(QApplication::focusWidget()); }

// ---- Dialogs ----------------------------------------------------------------------

HWND WinLoadDlg(HWND, HWND hwndOwner, PFNWP proc, HMODULE, ULONG id, PVOID createParams) {
  const auto* t = ResourceOf<DlgTemplate>(RT_DIALOG, id);
  if (!t || !QApplication::instance()) return NULLHANDLE;
  Window& d = NewWindow(WinType::Dialog);
  const HWND hwnd = d.hwnd;
  d.id = static_cast<USHORT>(t->id);
  d.style = t->style;
  d.proc = proc ? proc : WinDefDlgProc;
  d.owner = hwndOwner;
  d.tmpl = t;
  d.text = t->title ? t->title : "";

  Window* ownerWin = Find(hwndOwner);
  // The owner may be a control, so its top-level window becomes the parent widget. The dialog then
  // stays above that window.
  QWidget* ownerWidget = ownerWin && ownerWin->widget ? ownerWin->widget->window() : nullptr;
  auto* w = new DialogWidget(hwnd, ownerWidget);
  d.widget = w;
  w->setProperty("pm_hwnd", QVariant::fromValue<HWND>(hwnd));
  w->setWindowTitle(ToQt(d.text));
  const QFont font(QStringLiteral("Liberation Sans"), 9);
  w->setFont(font);
  const Units u(font);
  const int width = u.X(t->cx), height = u.Y(t->cy);
  w->setFixedSize(width, height);

  for (std::size_t i = 0; i < t->count; ++i) {
    const DlgControl& c = t->controls[i];
    Window& ctl = NewWindow(WinType::Control);
    ctl.kind = c.kind;
    ctl.id = c.id;
    ctl.style = c.style;
    ctl.proc = ControlProc;
    ctl.parent = hwnd;
    ctl.owner = hwnd;
    ctl.index = static_cast<int>(i);
    ctl.text = c.text ? c.text : "";
    // The children stand in template order; the tab order, the search for the default button and
    // the choice of the first focus all rely on it.
    Find(hwnd)->children.push_back(ctl.hwnd);
    // Both edges are rounded, not the width, so that neighbours meet exactly. At 1.75 pixels a
    // unit, a control at x 2 with width 1 runs from 4 to 5, where one at x 3 begins; a width
    // rounded by itself would be 2 and overlap it.
    const int left = u.X(c.x), right = u.X(c.x + c.cx);
    // Templates count y upwards from the bottom edge, Qt downwards from the top. At 2 pixels a
    // unit in a dialog 200 high, y 10 and height 14 give bottom 180 and top 152.
    const int top = height - u.Y(c.y + c.cy), bottom = height - u.Y(c.y);
    QWidget* cw = CreateControl(*Find(hwnd), ctl, c, font, QRect(left, top, right - left, bottom - top));
    ctl.widget = cw;
    cw->setProperty("pm_hwnd", QVariant::fromValue<HWND>(ctl.hwnd));
    if (c.style & WS_DISABLED) cw->setEnabled(false);
    // Hiding must be explicit: a child hidden this way stays hidden when the dialog is shown
    // later, while the others appear with it.
    cw->setVisible((c.style & WS_VISIBLE) != 0);
  }
  NameControls(*Find(hwnd));
  // Tab order is template order.
  QWidget* prev = nullptr;
  for (HWND h : Find(hwnd)->children) {
    Window* c = Find(h);
    if (!c->widget || c->widget->focusPolicy() == Qt::NoFocus) continue;
    if (prev) QWidget::setTabOrder(prev, c->widget);
    prev = c->widget;
  }
  if (ownerWidget) {
    w->move(ownerWidget->geometry().center() - QPoint(width / 2, height / 2));
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    w->move(s->availableGeometry().center() - QPoint(width / 2, height / 2));
  }

  if (TestHooks().dialogLoaded) TestHooks().dialogLoaded(hwnd);
  // A nonzero answer means that the procedure has set the focus itself. The dialog is complete by
  // now but not yet shown, so the procedure can fill its controls unseen.
  if (!WinSendMsg(hwnd, WM_INITDLG, MPVOID, createParams)) {
    // The procedure left the focus to us: the first control that takes it.
    if (Window* dw = Find(hwnd)) {
      for (HWND h : dw->children) {
        Window* c = Find(h);
        // isVisibleTo and not isVisible, because the dialog is still hidden here and no control
        // would pass the other test.
        if (c && c->widget && c->widget->isEnabled() && c->widget->isVisibleTo(dw->widget) &&
            (c->widget->focusPolicy() & Qt::TabFocus)) {
          c->widget->setFocus(Qt::TabFocusReason);
          break;
        }
      }
    }
  }
  // The procedure may have destroyed the dialog during WM_INITDLG. One that was merely dismissed
  // there is still returned, and WinProcessDlg then gives its result.
  return Find(hwnd) ? hwnd : NULLHANDLE;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  Window* d = Find(hwndDlg);
  if (!d || d->type != WinType::Dialog || !d->widget) return DID_ERROR;
  // The dialog takes the keyboard, and the window that had it gets it back
  // when the dialog is gone, as a window manager would see to; where there is
  // none (Xvfb, the run command's VNC display) nothing else would.
  const QPointer<QWidget> previous = QApplication::activeWindow();
  // A dialog dismissed before its run, for instance in WM_INITDLG, is not shown at all and goes
  // straight to its result.
  if (!d->dismissed) {
    d->widget->setWindowModality(Qt::ApplicationModal);
    d->widget->show();
    d->widget->activateWindow();
    if (TestHooks().runModal) {
      TestHooks().runModal(hwndDlg);
    } else if (Offscreen()) {
      // Nobody could ever answer this dialog.
      std::fprintf(stderr, "dialog %u has no one to answer it on the offscreen platform\n",
                   static_cast<unsigned>(d->id));
      WinDismissDlg(hwndDlg, DID_ERROR);
    } else {
      QEventLoop loop;
      // The loop lives on this stack frame. WinDismissDlg and WinDestroyWindow end it through this
      // pointer, which is cleared after the run if the dialog still exists.
      d->loop = &loop;
      loop.exec();
      if (Window* again = Find(hwndDlg)) again->loop = nullptr;
    }
  }
  d = Find(hwndDlg);
  // Destroyed during its run: the result went with the window, so there is only DID_ERROR to
  // report.
  if (!d) return DID_ERROR;
  if (d->widget) d->widget->hide();
  if (previous && previous->isVisible() && previous != d->widget) previous->activateWindow();
  return d->result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG result) {
  Window* d = Find(hwndDlg);
  if (!d || d->type != WinType::Dialog) return FALSE;
  // Dismissing only hides the dialog and records the result. The window and its controls remain
  // until WinDestroyWindow, so their contents can still be read after the modal run.
  d->dismissed = true;
  d->result = result;
  if (d->widget) d->widget->hide();
  if (d->loop) d->loop->quit();
  return TRUE;
}

BOOL WinDestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  WinSendMsg(hwnd, WM_DESTROY, MPVOID, MPVOID);
  // The procedure may have destroyed the window itself while handling WM_DESTROY; then the work is
  // done.
  w = Find(hwnd);
  if (!w) return TRUE;
  if (w->loop) w->loop->quit();
  QPointer<QWidget> widget = w->widget;
  // Deleting a widget whose event handler is still on the stack would crash on return. The parent
  // counts too: a button's click may have sent its dialog the very command that destroys the
  // button. This is worked out before the entries go, since the counts lie in them.
  const bool busy = w->dispatch > 0 || (w->parent && Find(w->parent) && Find(w->parent)->dispatch > 0);
  std::vector<HWND> gone = w->children;
  gone.push_back(hwnd);
  if (Window* p = Find(w->parent)) std::erase(p->children, hwnd);
  // From here on w must not be used, as the loop below deletes it; what is still needed was copied
  // above.
  ForgetFound();
  for (HWND h : gone) Table().erase(h);
  if (widget) {
    // The window leaves the screen at once, even where its deletion has to wait for the event
    // loop.
    widget->hide();
    if (busy)
      widget->deleteLater();
    else
      delete widget;
  }
  return TRUE;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP proc, HMODULE hmod, ULONG id, PVOID createParams) {
  HWND h = WinLoadDlg(hwndParent, hwndOwner, proc, hmod, id, createParams);
  if (!h) return DID_ERROR;
  // The result is fetched before the dialog is destroyed, because it is stored in the window.
  const ULONG r = WinProcessDlg(h);
  WinDestroyWindow(h);
  return r;
}

void WinNoteStatusText(PCSZ text) {
  if (TestHooks().statusText) TestHooks().statusText(text ? text : "");
}

BOOL WinSaveWindowImage(HWND hwnd, PCSZ pngPath) {
  Window* w = Find(hwnd);
  if (!w || !w->widget || !pngPath) return FALSE;
  for (HWND h : w->children)
    if (Window* c = Find(h)) SettleListBox(*c);
  // Encoded in memory and written as the vocabulary file is, so that a
  // failure leaves a file of that name as it was.
  QByteArray png;
  QBuffer buffer(&png);
  // The widget is rendered and encoded completely before the file is touched, and each failure up
  // to here returns without writing.
  if (!buffer.open(QIODevice::WriteOnly) || !w->widget->grab().save(&buffer, "PNG")) return FALSE;
  return DosReplaceFile(pngPath, png.constData(), static_cast<ULONG>(png.size())) == NO_ERROR ? TRUE : FALSE;
}
