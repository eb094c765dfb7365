// Frames: window classes, the standard frame with its client, static child
// windows, accelerators and F1, the frame formatting protocol and the
// message loop.
#include "pm/win/frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "pm/win/gpi.h"
#include "pm/win/internal.h"
#include "pm/win/menu.h"
#include "pm/win/testhooks.h"

namespace pm {
namespace {

// Implements top-level frame windows on Qt widgets behind a handle-and-message interface whose y
// axis counts upward. Creating a standard window builds a frame and its client, lays them out by
// asking the frame procedure for positions, and then sends WM_CREATE to the client. Resize, show,
// close and paint events from Qt become messages to the window procedures, while key presses pass
// an application-wide filter first. Class registration must come before window creation. WinGetMsg
// runs Qt's events and ends the loop through a shared quit flag.
struct ClassInfo {
  PFNWP proc;
  ULONG style;
};
std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

// One hook for the whole process. While it is null, F1 outside a menu is treated like an ordinary
// key.
PFNHELPHOOK g_helpHook = nullptr;
bool g_quit = false;

// ---- Frame formatting ------------------------------------------------------------

void Apply(const SWP& s, int frameHeight) {
  // Entries are filled in by window procedures, so a handle that names no window or one without a
  // widget is skipped.
  Window* w = Find(s.hwnd);
  if (!w || !w->widget) return;
  QWidget* q = w->widget;
  if (s.fl & (SWP_SIZE | SWP_MOVE)) {
    const int cx = (s.fl & SWP_SIZE) ? s.cx : q->width();
    const int cy = (s.fl & SWP_SIZE) ? s.cy : q->height();
    const int left = (s.fl & SWP_MOVE) ? s.x : q->x();
    // Turns the lower-left origin into Qt's upper-left one. In a frame 480 high, an entry with y
    // 460 and cy 20 gets top 480 - 460 - 20 = 0, and one with y 0 and cy 460 gets top 20.
    const int top = (s.fl & SWP_MOVE) ? frameHeight - s.y - cy : q->y();
    q->setGeometry(left, top, std::max(cx, 0), std::max(cy, 0));
  }
  if (s.fl & SWP_SHOW) q->show();
  if (s.fl & SWP_HIDE) q->hide();
  if (s.hwndInsertBehind == HWND_TOP) q->raise();
}

// Asks the frame (through its procedure, subclass included) where its
// controls go and puts them there.
void FormatFrame(HWND frame) {
  Window* f = Find(frame);
  // Placing or showing controls can lead back here through resize and show events or a procedure
  // that moves the frame. The flag turns such nested calls into no-ops.
  if (!f || !f->widget || f->formatting) return;
  f->formatting = true;
  const auto n = static_cast<LONG>(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)));
  // The count is the answer of a procedure that may be a subclass, so it is checked before it
  // sizes the array. A frame that reports no controls, or more than 255, is left as it is.
  if (n > 0 && n < 256) {
    std::vector<SWP> swp(static_cast<std::size_t>(n), SWP{});
    // Looked up again because the procedure has just run and may have destroyed the frame.
    f = Find(frame);
    const int width = f ? f->widget->width() : 0, height = f ? f->widget->height() : 0;
    RECTL inside{0, 0, width, height};
    const auto m = static_cast<LONG>(LONGFROMMR(WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(swp.data()), &inside)));
    // The smaller of the two counts keeps the loop inside the array, even if the procedure claims
    // to have filled more entries than it announced. A negative answer places nothing.
    for (LONG i = 0; i < std::min(m, n); ++i) Apply(swp[static_cast<std::size_t>(i)], height);
  }
  if (Window* again = Find(frame)) again->formatting = false;
}

}  // namespace

// Requests the layout for a later turn of the event loop. Several requests before that turn
// collapse into one pass, so creating a row of child windows formats the frame once.
void ScheduleFormat(HWND frame) {
  Window* f = Find(frame);
  if (!f || f->formatQueued) return;
  f->formatQueued = true;
  QMetaObject::invokeMethod(
      qApp,
      [frame] {
        if (Window* again = Find(frame)) {
          // Cleared before formatting, so that a request made during the pass queues another one
          // instead of being lost.
          again->formatQueued = false;
          FormatFrame(frame);
        }
      },
      Qt::QueuedConnection);
}

namespace {

// ---- Widgets ---------------------------------------------------------------------

class FrameWidget : public QWidget {
 public:
  FrameWidget(HWND hwnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), hwnd_(hwnd) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event stops Qt from hiding the window. Whether the close goes ahead is decided
    // by the procedures that receive WM_CLOSE.
    e->ignore();
    WinSendMsg(hwnd_, WM_CLOSE, MPVOID, MPVOID);
  }
  void resizeEvent(QResizeEvent*) override { FormatFrame(hwnd_); }
  void showEvent(QShowEvent*) override { FormatFrame(hwnd_); }

 private:
  HWND hwnd_;
};

class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of an opaque widget, so the WM_PAINT handler has to cover
    // the whole client area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Lends the painter to the window for the length of WM_PAINT, which is how WinBeginPaint comes
    // to draw on the widget and not on an image.
    if (Window* w = Find(hwnd_)) w->painter = &p;
    WinSendMsg(hwnd_, WM_PAINT, MPVOID, MPVOID);
    // The painter lives on this stack frame, so the pointer must not outlast it. The fresh lookup
    // covers a handler that destroyed the window.
    if (Window* w = Find(hwnd_)) w->painter = nullptr;
  }

 private:
  HWND hwnd_;
};

// ---- Keys --------------------------------------------------------------------------

bool Matches(const AccelEntry& a, const QKeyEvent* k) {
  const Qt::KeyboardModifiers mods =
      k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  Qt::KeyboardModifiers want;
  if (a.fs & AF_SHIFT) want |= Qt::ShiftModifier;
  if (a.fs & AF_CONTROL) want |= Qt::ControlModifier;
  if (a.fs & AF_ALT) want |= Qt::AltModifier;
  // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. Meta is in
  // the mask but is never wanted, so holding it rules out every entry.
  if (mods != want) return false;
  // Function keys are mapped by their distance from F1: VK_F1 + 2 is compared with Qt::Key_F1 + 2,
  // which is F3.
  if (a.fs & AF_VIRTUALKEY) return a.key >= VK_F1 && a.key <= VK_F12 && k->key() == Qt::Key_F1 + (a.key - VK_F1);
  if (a.fs & AF_CHAR) {
    // Letters compare without regard to case, as 's' becomes 'S' and is matched with Qt::Key_A +
    // 18. Shift still counts through the modifier check above.
    const int c = std::toupper(a.key & 0xFF);
    if (c >= 'A' && c <= 'Z') return k->key() == Qt::Key_A + (c - 'A');
    return k->key() == c;
  }
  return false;
}

// Gives NULLHANDLE for a widget that belongs to no window of this layer or to one that is not a
// frame.
HWND FrameOf(const QWidget* w) {
  Window* f = Find(HwndOfWidget(w));
  return f && f->type == WinType::Frame ? f->hwnd : NULLHANDLE;
}

// Accelerators of the frame whose window has the key, F1 on a highlighted
// menu item or elsewhere in the frame, and Alt+Space for the system menu of
// a dialog. All come before the focus window sees the key.
class KeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Installed on the application, so it sees events for all objects and must sort out key presses
  // on widgets first. Returning true consumes the key, and returning false lets it travel on to
  // the focus widget.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Space && k->modifiers() == Qt::AltModifier && ShowSystemMenu(w)) return true;
    if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier) {
      HWND owner = NULLHANDLE;
      USHORT item = 0;
      // The menu item is asked for before the frame, so the more specific help wins. The key is
      // consumed here even when no hook is set.
      if (ActiveMenuItem(w, &owner, &item)) {
        if (g_helpHook) g_helpHook(owner, HLPM_MENU, item);
        return true;
      }
      if (const HWND frame = FrameOf(w->window()); frame && g_helpHook) {
        g_helpHook(frame, HLPM_WINDOW, 0);
        return true;
      }
    }
    const HWND frame = FrameOf(w->window());
    const Window* f = Find(frame);
    if (!f || !f->accel) return false;
    for (std::size_t i = 0; i < f->accel->count; ++i) {
      const AccelEntry& a = f->accel->entries[i];
      if (Matches(a, k)) {
        // Posted and not sent, so the command runs after this key event has been dealt with. The
        // first matching entry in table order wins.
        WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(a.cmd)), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
      }
    }
    return false;
  }
};

// Once per application object: the filter goes with it when the window
// system is ended, and a new start installs it again.
void InstallKeyFilter() {
  // The filter is a child of qApp, so it is deleted with it and the QPointer turns null. That is
  // what lets a later application object get its own filter.
  static QPointer<KeyFilter> filter;
  if (filter) return;
  filter = new KeyFilter(qApp);
  qApp->installEventFilter(filter);
}

// The count and the entries filled below both follow from the same two handles, so they agree. A
// control added to one case must be added to the other.
MRESULT StdFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
  const HWND menu = WinWindowFromID(hwnd, FID_MENU);
  switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
      return MRFROMLONG((client ? 1 : 0) + (menu ? 1 : 0));
    case WM_FORMATFRAME: {
      auto* swp = static_cast<SWP*>(mp1);
      const auto* r = static_cast<const RECTL*>(mp2);
      if (!swp || !r) return MRFROMLONG(0);
      const LONG width = r->xRight - r->xLeft;
      LONG top = r->yTop;
      ULONG n = 0;
      if (menu) {
        // The menu takes its height off the top and the client gets the rest. With an inside of
        // 640 by 480 and a menu 20 high, the menu is at y 460 and the client at y 0 with height
        // 460.
        const LONG h = MenuHeight(menu, width);
        swp[n++] = {r->xLeft, top - h, width, h, SWP_SIZE | SWP_MOVE | SWP_SHOW, HWND_TOP, menu};
        top -= h;
      }
      if (client)
        swp[n++] = {r->xLeft, r->yBottom, width, top - r->yBottom, SWP_SIZE | SWP_MOVE | SWP_SHOW, HWND_BOTTOM, client};
      return MRFROMLONG(n);
    }
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_HELP:
      return WinSendMsg(client, msg, mp1, mp2);
    case WM_CLOSE:
      // The client may refuse to close by not passing the message on. A frame without a client
      // falls through to the default procedure, which posts WM_QUIT.
      if (client) return WinSendMsg(client, msg, mp1, mp2);
      break;
    case WM_DESTROY:
      if (Window* f = Find(hwnd))
        for (HWND c : std::vector<HWND>(f->children)) ForgetMenu(c);
      return MRVOID;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void QuitPosted() { g_quit = true; }

}  // namespace pm

using namespace pm;

// Qt keeps the real event queue, so the handle is just a token that says an application object
// exists.
HMQ WinCreateMsgQueue(HAB, LONG) { return QApplication::instance() ? 1 : 0; }

BOOL WinDestroyMsgQueue(HMQ hmq) { return hmq ? TRUE : FALSE; }

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP proc, ULONG classStyle, ULONG) {
  if (!className || !*className || !proc) return FALSE;
  // Registering a name again replaces its entry. Windows already created keep the procedure that
  // was copied into them.
  Classes()[className] = {proc, classStyle};
  return TRUE;
}

HWND WinCreateStdWindow(HWND, ULONG frameStyle, ULONG* pflCreate, PCSZ clientClass, PCSZ title, ULONG clientStyle,
                        HMODULE, ULONG resId, HWND* phwndClient) {
  if (phwndClient) *phwndClient = NULLHANDLE;
  if (!QApplication::instance()) return NULLHANDLE;
  const ULONG fcf = pflCreate ? *pflCreate : 0;
  PFNWP clientProc = nullptr;
  if (clientClass) {
    auto it = Classes().find(clientClass);
    // An unknown class fails here, before a frame exists that would have to be taken down again.
    if (it == Classes().end()) return NULLHANDLE;
    clientProc = it->second.proc;
  }
  InstallKeyFilter();

  Window& f = NewWindow(WinType::Frame);
  const HWND frame = f.hwnd;
  f.proc = StdFrameProc;
  f.style = frameStyle;
  f.id = static_cast<USHORT>(resId);
  f.text = title ? title : "";
  f.fcf = fcf;
  if (fcf & FCF_ACCELTABLE) f.accel = ResourceOf<AccelTable>(RT_ACCELTABLE, resId);

  // The customize hint switches off Qt's default decorations, leaving those the FCF flags ask for.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (fcf & FCF_TITLEBAR) flags |= Qt::WindowTitleHint;
  if (fcf & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (fcf & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
  if (fcf & FCF_MAXBUTTON) flags |= Qt::WindowMaximizeButtonHint;
  auto* fw = new FrameWidget(frame, flags);
  f.widget = fw;
  fw->setProperty("pm_hwnd", QVariant::fromValue<HWND>(frame));
  fw->setWindowTitle(ToQt(f.text));
  if (fcf & FCF_ICON) {
    const QPixmap icon = BitmapPixmap(resId);
    if (!icon.isNull()) fw->setWindowIcon(QIcon(icon));
  }
  // Until the program sizes it: a place the shell would choose.
  const QSize start(640, 480);
  if (fcf & FCF_SIZEBORDER)
    fw->resize(start);
  else
    fw->setFixedSize(start);

  HWND client = NULLHANDLE;
  if (clientProc) {
    Window& c = NewWindow(WinType::Client);
    client = c.hwnd;
    c.id = FID_CLIENT;
    c.proc = clientProc;
    c.style = clientStyle;
    c.parent = frame;
    c.owner = frame;
    auto* cw = new ClientWidget(client, fw);
    c.widget = cw;
    cw->setProperty("pm_hwnd", QVariant::fromValue<HWND>(client));
    // The client has to be in the child list before formatting, because the frame procedure finds
    // it by its id.
    Find(frame)->children.push_back(client);
    // Laid out before WM_CREATE so that the client already has its real size when the handler asks
    // for it.
    FormatFrame(frame);
    if (LONGFROMMR(WinSendMsg(client, WM_CREATE, MPVOID, MPVOID))) {
      WinDestroyWindow(frame);
      return NULLHANDLE;
    }
  }
  // The WM_CREATE handler may have destroyed the frame itself and still returned 0.
  if (!Find(frame)) return NULLHANDLE;
  if (phwndClient) *phwndClient = client;
  if (frameStyle & WS_VISIBLE) fw->show();
  return frame;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND, ULONG id, PVOID, PVOID) {
  if (!windowClass || std::strcmp(windowClass, WC_STATIC) != 0) return NULLHANDLE;
  Window* p = Find(hwndParent);
  if (!p || !p->widget) return NULLHANDLE;
  QWidget* pw = p->widget;
  Window& w = NewWindow(WinType::Control);
  w.kind = CtlKind::StaticText;
  w.id = static_cast<USHORT>(id);
  w.style = style;
  w.proc = ControlProc;
  w.parent = hwndParent;
  w.owner = hwndOwner;
  w.text = text ? text : "";
  auto* l = static_cast<QFrame*>(NewStaticText(pw, w.text, style));
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Same flip as for frame controls: in a parent 400 high, y 10 and cy 20 give top 370.
  l->setGeometry(x, pw->height() - y - cy, cx, cy);
  l->setProperty("pm_hwnd", QVariant::fromValue<HWND>(w.hwnd));
  l->setVisible((style & WS_VISIBLE) != 0);
  w.widget = l;
  const HWND h = w.hwnd;
  Find(hwndParent)->children.push_back(h);
  // Deferred, so the caller can finish setting up the child before the frame procedure is asked
  // about it.
  if (Find(hwndParent)->type == WinType::Frame) ScheduleFormat(hwndParent);
  return h;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
  if (msg == WM_CLOSE) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
  return MRVOID;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  Window* w = Find(hwnd);
  if (index != QWL_USER || !w) return FALSE;
  // Stores the bare pointer. What it points to stays the caller's to keep alive and to free.
  w->user = p;
  return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window* w = Find(hwnd);
  return index == QWL_USER && w ? w->user : nullptr;
}

LONG WinQuerySysValue(HWND, LONG index) {
  const FrameHooks& h = FrameTestHooks();
  QScreen* s = QGuiApplication::primaryScreen();
  // A nonzero size from the test hooks overrides the real screen. Without a primary screen the
  // answer is 0.
  if (index == SV_CXSCREEN) return h.screenWidth ? h.screenWidth : s ? s->geometry().width() : 0;
  if (index == SV_CYSCREEN) return h.screenHeight ? h.screenHeight : s ? s->geometry().height() : 0;
  return 0;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  QWidget* q = w->widget;
  const bool frame = w->type == WinType::Frame;
  if (frame) {
    if (fl & SWP_SIZE) {
      if (w->fcf & FCF_SIZEBORDER)
        q->resize(cx, cy);
      else
        q->setFixedSize(cx, cy);
    }
    // Must follow the resize, since the flip uses the new height. On a screen 1080 high, y 100 and
    // a height of 480 give top 500.
    if (fl & SWP_MOVE) q->move(x, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - y - q->height());
  } else if (fl & (SWP_SIZE | SWP_MOVE)) {
    const int ph = q->parentWidget() ? q->parentWidget()->height() : 0;
    const int w2 = (fl & SWP_SIZE) ? cx : q->width(), h2 = (fl & SWP_SIZE) ? cy : q->height();
    const int left = (fl & SWP_MOVE) ? x : q->x();
    const int top = (fl & SWP_MOVE) ? ph - y - h2 : q->y();
    q->setGeometry(left, top, w2, h2);
  }
  if (fl & SWP_SHOW) q->show();
  if (fl & SWP_HIDE) q->hide();
  if (fl & SWP_ACTIVATE) {
    q->raise();
    q->activateWindow();
    QApplication::setActiveWindow(q->window());
  }
  // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
  // and sends none when the size stays the same.
  if (frame) FormatFrame(hwnd);
  return TRUE;
}

BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
  // With a quit already pending the wait is skipped, as there might be no further event to end it.
  if (!g_quit && QCoreApplication::instance()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Objects given to deleteLater are normally freed by a running Qt event loop. The program's
    // own loop takes that place, so they are flushed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (pqmsg) *pqmsg = QMSG{};
  if (g_quit || !QCoreApplication::instance()) {
    // The flag is used up by the call that reports it, so a later message loop can run again.
    g_quit = false;
    if (pqmsg) pqmsg->msg = WM_QUIT;
    return FALSE;
  }
  return TRUE;
}

MRESULT WinDispatchMsg(HAB, const QMSG* pqmsg) {
  // The window system's events were handled inside WinGetMsg; only a
  // message the program built itself is left to deliver.
  if (!pqmsg || pqmsg->msg == WM_NULL || !pqmsg->hwnd) return MRVOID;
  return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

PFNHELPHOOK WinSetHelpHook(PFNHELPHOOK hook) {
  const PFNHELPHOOK old = g_helpHook;
  g_helpHook = hook;
  return old;
}
