// The main window: window classes, the standard frame with its client, the
// status line, menus and toolbars, accelerators, the frame formatting
// protocol and the message loop.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "pm/pmframeimpl.h"
#include "store/cp850.h"
#include "pm/pmhelp.h"
#include "pm/pmimpl.h"
#include "pm/pmmenu.h"

namespace pm {

bool ShowSystemMenu(QWidget* w);

namespace {

struct ClassInfo {
  PFNWP proc;
  ULONG style;
};
std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

// The QPointer turns null when Qt deletes the action along with its menu, so users of action test
// it first. A submenu of 0 marks an item without a pull-down.
struct MenuItemRec {
  USHORT id;
  QPointer<QAction> action;
  HWND submenu = 0;
  USHORT style = 0;  // MIS_*
};

// What the layer keeps beside the window record of a frame, client or menu.
struct Extra {
  PVOID user = nullptr;  // QWL_USER
  // Frames.
  ULONG fcf = 0;
  const AccelTable* accel = nullptr;
  bool formatting = false, formatQueued = false;
  // Menus.
  std::vector<MenuItemRec> items;
  bool toolbar = false;
  USHORT resId = 0;
  // Clients.
  QPainter* painter = nullptr;
};
// Erasing one entry of a std::map leaves references to the others valid. MM_DELETEITEM depends on
// that: it holds one menu's items while ForgetMenu erases the entry of a pull-down.
std::map<HWND, Extra>& Extras() {
  static std::map<HWND, Extra> extras;
  return extras;
}
// Looks up without inserting, unlike Extras()[h]. The pointer dies with the entry, so code that
// has sent a message in between looks the handle up again.
Extra* ExtraOf(HWND h) {
  auto it = Extras().find(h);
  return it == Extras().end() ? nullptr : &it->second;
}

PFNMENUHELP g_menuHelp = nullptr;
bool g_quit = false;

// ---- Frame formatting ------------------------------------------------------------

void Apply(const SWP& s, int frameHeight) {
  Window* w = Find(s.hwnd);
  if (!w || !w->widget) return;
  QWidget* q = w->widget;
  if (s.fl & (SWP_SIZE | SWP_MOVE)) {
    const int cx = (s.fl & SWP_SIZE) ? s.cx : q->width();
    const int cy = (s.fl & SWP_SIZE) ? s.cy : q->height();
    const int left = (s.fl & SWP_MOVE) ? s.x : q->x();
    // Qt counts y downwards from the top, the records upwards from the frame's lower edge. In a
    // frame 480 high, y 20 with cy 400 gives top 480 - 20 - 400 = 60.
    const int top = (s.fl & SWP_MOVE) ? frameHeight - s.y - cy : q->y();
    // A frame lower than its menu leaves the client a negative height, which becomes 0 here.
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
  Extra* x = ExtraOf(frame);
  // If a procedure resizes the frame while it answers, resizeEvent leads back here; the flag ends
  // that recursion.
  if (!f || !f->widget || !x || x->formatting) return;
  x->formatting = true;
  const auto n = static_cast<LONG>(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)));
  // The count may come from a subclass, so only 1 to 255 is accepted. The array has exactly this
  // many entries, and the handler of WM_FORMATFRAME must not write past them.
  if (n > 0 && n < 256) {
    std::vector<SWP> swp(static_cast<std::size_t>(n), SWP{});
    f = Find(frame);
    const int width = f ? f->widget->width() : 0, height = f ? f->widget->height() : 0;
    RECTL inside{0, 0, width, height};
    const auto m = static_cast<LONG>(LONGFROMMR(WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(swp.data()), &inside)));
    for (LONG i = 0; i < std::min(m, n); ++i) Apply(swp[static_cast<std::size_t>(i)], height);
  }
  if (Extra* again = ExtraOf(frame)) again->formatting = false;
}

void ScheduleFormat(HWND frame) {
  Extra* x = ExtraOf(frame);
  if (!x || x->formatQueued) return;
  // The flag stays up until the queued call runs, so two controls added in a row cost one layout.
  // A subclass procedure installed in the meantime takes part in it.
  x->formatQueued = true;
  QMetaObject::invokeMethod(
      qApp,
      [frame] {
        if (Extra* again = ExtraOf(frame)) {
          again->formatQueued = false;
          FormatFrame(frame);
        }
      },
      Qt::QueuedConnection);
}

// ---- Widgets ---------------------------------------------------------------------

class FrameWidget : public QWidget {
 public:
  FrameWidget(HWND hwnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), hwnd_(hwnd) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps Qt from closing the window itself. The program decides through
    // WM_CLOSE, which StdFrameProc hands to the client; if that ends in WinDefWindowProc, WM_QUIT
    // is posted.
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
    // Qt no longer clears the background before painting, so the client procedure has to fill its
    // whole area in WM_PAINT, or old pixels stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // ClientPainter can hand out this painter only while WM_PAINT is handled. It lives on the
    // stack, so the pointer is cleared afterwards; the second lookup covers a window destroyed by
    // its own procedure.
    if (Extra* x = ExtraOf(hwnd_)) x->painter = &p;
    WinSendMsg(hwnd_, WM_PAINT, MPVOID, MPVOID);
    if (Extra* x = ExtraOf(hwnd_)) x->painter = nullptr;
  }

 private:
  HWND hwnd_;
};

// A row of picture buttons that wraps into more rows when narrow.
class ToolbarWidget : public QWidget {
 public:
  static constexpr int kMargin = 2, kSpacing = 2, kButton = 36;
  explicit ToolbarWidget(QWidget* parent) : QWidget(parent) {}
  void add(QToolButton* b) {
    b->setFixedSize(kButton, kButton);
    buttons_.push_back(b);
  }
  int heightAt(int width) const {
    // One spacing is added because the last button of a row needs none after it. At width 200 this
    // is (200 - 4 + 2) / 38 = 5 per row; 12 buttons then take 3 rows and 4 + 108 + 4 = 116 pixels.
    const int perRow = std::max(1, (width - 2 * kMargin + kSpacing) / (kButton + kSpacing));
    const int n = static_cast<int>(buttons_.size());
    const int rows = std::max(1, (n + perRow - 1) / perRow);
    return 2 * kMargin + rows * kButton + (rows - 1) * kSpacing;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    int x = kMargin, y = kMargin;
    for (QToolButton* b : buttons_) {
      // Has to break rows where heightAt does, or the last row falls outside the bar. The test on
      // x keeps a very narrow bar from wrapping before the first button of a row.
      if (x + kButton > width() - kMargin && x > kMargin) {
        x = kMargin;
        y += kButton + kSpacing;
      }
      b->move(x, y);
      x += kButton + kSpacing;
    }
  }

 private:
  std::vector<QToolButton*> buttons_;
};

QPixmap PixmapOf(ULONG id) {
  const BitmapResource* b = ResourceBitmap(id);
  if (!b) return {};
  QImage img(b->width, b->height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  // Qt reads the top byte of a colour as its opacity, so it is set to full. Only 16 colours are
  // loaded, so pixel values have to lie within 0 to 15.
  for (int i = 0; i < 16; ++i) colours.push_back(0xFF000000u | b->palette[i]);
  img.setColorTable(colours);
  // Copied row by row because QImage pads each scan line to a multiple of 4 bytes: a picture 33
  // wide takes 36 bytes a line there, but 33 in the resource.
  for (int y = 0; y < b->height; ++y)
    std::memcpy(img.scanLine(y), b->pixels + static_cast<std::ptrdiff_t>(y) * b->width,
                static_cast<std::size_t>(b->width));
  return QPixmap::fromImage(img);
}

// ---- Keys --------------------------------------------------------------------------

bool Matches(const AccelEntry& a, const QKeyEvent* k) {
  const Qt::KeyboardModifiers mods =
      k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  Qt::KeyboardModifiers want;
  if (a.fs & AF_SHIFT) want |= Qt::ShiftModifier;
  if (a.fs & AF_CONTROL) want |= Qt::ControlModifier;
  if (a.fs & AF_ALT) want |= Qt::AltModifier;
  if (mods != want) return false;
  // Qt numbers its function keys in sequence, so VK_F1 + 2 meets Qt::Key_F3. Virtual keys outside
  // F1 to F12 match nothing.
  if (a.fs & AF_VIRTUALKEY) return a.key >= VK_F1 && a.key <= VK_F12 && k->key() == Qt::Key_F1 + (a.key - VK_F1);
  if (a.fs & AF_CHAR) {
    // Qt names letter keys by the capital whatever Shift does, so 's' and 'S' in the table both
    // mean Key_A + 18. For other printable ASCII characters Qt's key code equals the character
    // code.
    const int c = std::toupper(a.key & 0xFF);
    if (c >= 'A' && c <= 'Z') return k->key() == Qt::Key_A + (c - 'A');
    return k->key() == c;
  }
  return false;
}

HWND FrameOf(const QWidget* w) {
  Window* f = Find(HwndOfWidget(w));
  return f && f->type == WinType::Frame ? f->hwnd : NULLHANDLE;
}

// Accelerators of the frame whose window has the key, and F1 on a
// highlighted menu item. Both come before the focus window sees the key.
class KeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Installed on the application, the filter sees events for objects of many kinds. Qt offers a
    // key press to the native window object before the widget; the widget test lets that first
    // pass go by.
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier) {
      QAction* a = nullptr;
      if (auto* m = qobject_cast<QMenu*>(w)) a = m->activeAction();
      if (auto* b = qobject_cast<QMenuBar*>(w)) a = b->activeAction();
      Window* menu = a ? Find(HwndOfWidget(w)) : nullptr;
      if (menu && a->data().isValid()) {
        const auto item = static_cast<USHORT>(a->data().toUInt());
        if (g_menuHelp)
          g_menuHelp(menu->owner, item);
        else
          WinHelpForMenuItem(menu->owner, item);
        return true;
      }
    }
    // Swallowed only if a system menu really opened. In a frame window Alt+Space goes on to the
    // accelerator table.
    if (k->key() == Qt::Key_Space && k->modifiers() == Qt::AltModifier && ShowSystemMenu(w)) return true;
    const HWND frame = FrameOf(w->window());
    const Extra* x = frame ? ExtraOf(frame) : nullptr;
    if (!x || !x->accel) return false;
    for (std::size_t i = 0; i < x->accel->count; ++i) {
      const AccelEntry& a = x->accel->entries[i];
      if (Matches(a, k)) {
        // The command is posted, not sent, so it runs after this key event is finished. Returning
        // true keeps the key from the focus window.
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
  static QPointer<KeyFilter> filter;
  if (filter) return;
  filter = new KeyFilter(qApp);
  qApp->installEventFilter(filter);
}

// ---- Procedures --------------------------------------------------------------------

MenuItemRec* FindItem(HWND menu, USHORT id, bool submenus) {
  Extra* x = ExtraOf(menu);
  if (!x) return nullptr;
  // The menu's own items come before those of its pull-downs, so an id used twice finds the outer
  // one. The pointer returned leads into a vector and is good only until items are added or
  // removed.
  for (MenuItemRec& it : x->items)
    if (it.id == id) return &it;
  if (submenus)
    for (MenuItemRec& it : x->items)
      if (it.submenu)
        if (MenuItemRec* found = FindItem(it.submenu, id, true)) return found;
  return nullptr;
}

// The menu that holds item id and its place there.
bool Locate(HWND menu, USHORT id, bool submenus, HWND* in, std::size_t* pos) {
  Extra* x = ExtraOf(menu);
  if (!x) return false;
  for (std::size_t i = 0; i < x->items.size(); ++i)
    if (x->items[i].id == id) {
      *in = menu;
      *pos = i;
      return true;
    }
  if (submenus)
    for (const MenuItemRec& it : x->items)
      if (it.submenu && Locate(it.submenu, id, true, in, pos)) return true;
  return false;
}

void ForgetMenu(HWND menu);

int MenuHeight(HWND menu, int width) {
  Window* w = Find(menu);
  Extra* x = ExtraOf(menu);
  if (!w || !w->widget || !x) return 0;
  // The cast relies on WinLoadMenu, which sets the toolbar flag only together with a
  // ToolbarWidget.
  if (x->toolbar) return static_cast<ToolbarWidget*>(w->widget.data())->heightAt(width);
  if (auto* bar = qobject_cast<QMenuBar*>(w->widget.data())) return bar->heightForWidth(width);
  return w->widget->sizeHint().height();
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_SETITEMATTR: {
      MenuItemRec* it = FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      if (!it || !it->action) return MRFROMLONG(FALSE);
      const USHORT mask = SHORT1FROMMP(mp2), attrs = SHORT2FROMMP(mp2);
      // Only MIA_DISABLED has an effect: mask and value 0x4000 grey the item, mask 0x4000 with
      // value 0 enables it. The result is TRUE for a found item even if the mask names other
      // attributes.
      if (mask & MIA_DISABLED) it->action->setEnabled(!(attrs & MIA_DISABLED));
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: {
      MenuItemRec* it = FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      if (!it || !it->action) return MRFROMLONG(0);
      const USHORT attrs = it->action->isEnabled() ? 0 : MIA_DISABLED;
      return MRFROMLONG(attrs & SHORT1FROMMP(mp2));
    }
    case MM_QUERYITEMCOUNT: {
      Extra* x = ExtraOf(hwnd);
      return MRFROMLONG(x ? static_cast<ULONG>(x->items.size()) : 0);
    }
    case MM_QUERYITEM: {
      HWND in = NULLHANDLE;
      std::size_t pos = 0;
      auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
      if (!out || !Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &in, &pos)) return MRFROMLONG(FALSE);
      const MenuItemRec& it = ExtraOf(in)->items[pos];
      *out = MENUITEM{static_cast<SHORT>(pos), it.style,
                      static_cast<USHORT>(it.action && !it.action->isEnabled() ? MIA_DISABLED : 0), it.id,
                      it.submenu, 0};
      return MRFROMLONG(TRUE);
    }
    case MM_ITEMIDFROMPOSITION: {
      Extra* x = ExtraOf(hwnd);
      const auto pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (!x || pos < 0 || static_cast<std::size_t>(pos) >= x->items.size()) return MRFROMSHORT(MIT_ERROR);
      // Ids from 0x8000 up turn negative as SHORT, 0x8004 to -32764 for one, so a caller has to
      // cast back to USHORT.
      return MRFROMSHORT(static_cast<SHORT>(x->items[pos].id));
    }
    case MM_DELETEITEM: {
      HWND in = NULLHANDLE;
      std::size_t pos = 0;
      if (Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &in, &pos)) {
        std::vector<MenuItemRec>& items = ExtraOf(in)->items;
        // The pull-down goes first, then the action, and the list entry last, since the steps
        // before still read items[pos].
        if (items[pos].submenu) {
          ForgetMenu(items[pos].submenu);
          WinDestroyWindow(items[pos].submenu);
        }
        delete items[pos].action.data();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(pos));
      }
      // Counts the menu that was asked, not the one that held the item: removing an entry from a
      // pull-down through a bar of 5 titles returns 5. An unknown id returns the count unchanged.
      Extra* x = ExtraOf(hwnd);
      return MRFROMLONG(x ? static_cast<ULONG>(x->items.size()) : 0);
    }
    case WM_ADJUSTWINDOWPOS: {
      auto* s = static_cast<SWP*>(mp1);
      if (!s) return MRFROMLONG(0);
      // Reads cx and writes only cy, so the caller sets the width first. A frame subclass can
      // learn this way how tall a wrapped toolbar is before placing it.
      s->cy = MenuHeight(hwnd, s->cx);
      return MRFROMLONG(s->fl);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Drops the records of a menu and of the pull-downs under it, and destroys the pull-downs'
// windows. The window of the menu passed in is left to the caller. A handle without a record is
// passed over.
void ForgetMenu(HWND menu) {
  Extra* x = ExtraOf(menu);
  if (!x) return;
  std::vector<HWND> subs;
  for (const MenuItemRec& it : x->items)
    if (it.submenu) subs.push_back(it.submenu);
  for (HWND s : subs) {
    ForgetMenu(s);
    WinDestroyWindow(s);
  }
  Extras().erase(menu);
}

// Knows two controls, the client and the menu that holds FID_MENU. A subclass that adds a toolbar
// or status line raises the count and fills further array entries.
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
      // Works from the top edge down: with 640 by 480 inside and a menu 22 high, the menu gets y
      // 458 and the client y 0 with height 458. Without a menu the client takes all 480.
      LONG top = r->yTop;
      ULONG n = 0;
      if (menu) {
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
      if (client) return WinSendMsg(client, msg, mp1, mp2);
      break;
    case WM_DESTROY:
      if (Window* f = Find(hwnd)) {
        // Runs over a copy, since ForgetMenu destroys windows and may thereby change the child
        // list. Entries in Extras are not tied to the widgets; left here they would outlive the
        // frame.
        for (HWND c : std::vector<HWND>(f->children)) {
          ForgetMenu(c);
          Extras().erase(c);
        }
      }
      Extras().erase(hwnd);
      return MRVOID;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Greyed items of pull-downs can still be highlighted, so that F1 explains
// them too.
class MenuStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// QWidget::setStyle does not take ownership, so one style is shared by the pull-downs and given to
// qApp. After a new application start the QPointer is null and another is made.
QStyle* PulldownStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new MenuStyle;
    style->setParent(qApp);
  }
  return style;
}

// A menu window of the layer for a Qt menu.
HWND NewMenu(USHORT id, HWND parent, HWND owner, QMenu* widget) {
  Window& m = NewWindow(WinType::Menu);
  m.id = id;
  m.proc = MenuProc;
  m.parent = parent;
  m.owner = owner;
  m.widget = widget;
  widget->setProperty("pm_hwnd", QVariant::fromValue<HWND>(m.hwnd));
  // Creates the empty record. BuildItems uses ExtraOf on the new menu without a null test, so this
  // has to happen first.
  Extras()[m.hwnd];
  return m.hwnd;
}

// Fills a menu window's items from the template; pull-downs get windows of
// their own (id = the item's id) that are announced with WM_INITMENU.
void BuildItems(HWND menuHwnd, HWND owner, const MenuItemTemplate* items, std::size_t count, QMenuBar* bar,
                QMenu* pulldown, ULONG commandMsg = WM_COMMAND) {
  // One of bar and pulldown is set: bar for the top level of a menu bar, pulldown for the levels
  // below and for the system menu.
  for (std::size_t i = 0; i < count; ++i) {
    const MenuItemTemplate& t = items[i];
    MenuItemRec rec{t.id, nullptr, 0, t.style};
    if (t.style & MIS_SEPARATOR) {
      rec.action = pulldown ? pulldown->addSeparator() : bar->addSeparator();
    } else if (t.style & MIS_SUBMENU) {
      const QString title = ToQt(t.text ? t.text : "", true);
      QMenu* m = pulldown ? pulldown->addMenu(title) : bar->addMenu(title);
      m->setStyle(PulldownStyle());
      const HWND subHwnd = NewMenu(t.id, menuHwnd, owner, m);
      const USHORT id = t.id;
      // Sent, not posted, so the owner can grey or change items before the pull-down appears.
      QObject::connect(m, &QMenu::aboutToShow, m, [owner, subHwnd, id] {
        WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(static_cast<SHORT>(id)), MPFROMHWND(subHwnd));
      });
      BuildItems(subHwnd, owner, t.items, t.count, nullptr, m, commandMsg);
      rec.action = m->menuAction();
      rec.submenu = subHwnd;
    } else {
      const QString text = ToQt(t.text ? t.text : "", true);
      rec.action = pulldown ? pulldown->addAction(text) : bar->addAction(text);
      const USHORT id = t.id;
      QObject::connect(rec.action, &QAction::triggered, rec.action, [owner, id, commandMsg] {
        WinPostMsg(owner, commandMsg, MPFROMSHORT(static_cast<SHORT>(id)), MPFROM2SHORT(CMDSRC_MENU, FALSE));
      });
    }
    rec.action->setData(QVariant::fromValue<uint>(t.id));
    ExtraOf(menuHwnd)->items.push_back(rec);
  }
}

}  // namespace

void QuitPosted() { g_quit = true; }

// A dialog's border keeps its size, so only moving and closing can be
// chosen; the other window commands stand greyed, as a fixed window has them.
HWND SystemMenuOf(HWND dlg) {
  Window* d = Find(dlg);
  if (!d || d->type != WinType::Dialog || !(d->style & FS_SYSMENU) || !d->widget) return NULLHANDLE;
  static std::map<HWND, HWND> menus;
  // The menu is built once per dialog. Its widget is a child of the dialog's, so a remembered
  // handle may be dead; then a new menu is built.
  if (auto it = menus.find(dlg); it != menus.end() && Find(it->second)) return it->second;

  static constexpr MenuItemTemplate kCommands[] = {
      {SC_RESTORE, MIS_TEXT, "~Wiederherstellen", nullptr, 0},
      {SC_MOVE, MIS_TEXT, "~Verschieben", nullptr, 0},
      {SC_SIZE, MIS_TEXT, "~Größe ändern"_cp, nullptr, 0},
      {SC_MINIMIZE, MIS_TEXT, "Mi~nimieren", nullptr, 0},
      {SC_MAXIMIZE, MIS_TEXT, "Ma~ximieren", nullptr, 0},
      {0, MIS_SEPARATOR, nullptr, nullptr, 0},
      {SC_CLOSE, MIS_TEXT, "~Schließen\tAlt+F4"_cp, nullptr, 0},
  };
  static constexpr MenuItemTemplate kSystem[] = {{SC_SYSMENU, MIS_SUBMENU, "", kCommands, std::size(kCommands)}};

  auto* root = new QMenu(d->widget);
  const HWND menu = NewMenu(FID_SYSMENU, dlg, dlg, root);
  BuildItems(menu, dlg, kSystem, std::size(kSystem), nullptr, root, WM_SYSCOMMAND);
  // TRUE extends the search to submenus, as these items sit in the pull-down and not in the root
  // menu.
  for (USHORT id : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(static_cast<SHORT>(id), TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  menus[dlg] = menu;
  return menu;
}

// Opens a dialog's system menu under its top left corner.
bool ShowSystemMenu(QWidget* w) {
  const HWND menu = SystemMenuOf(HwndOfWidget(w->window()));
  MENUITEM item{};
  if (!menu || !WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(static_cast<SHORT>(SC_SYSMENU), FALSE), &item)) return false;
  Window* pulldown = Find(item.hwndSubMenu);
  auto* m = pulldown ? qobject_cast<QMenu*>(pulldown->widget.data()) : nullptr;
  if (!m) return false;
  m->popup(w->window()->mapToGlobal(QPoint(0, 0)));
  return true;
}

QPainter* ClientPainter(HWND hwnd) {
  Extra* x = ExtraOf(hwnd);
  return x ? x->painter : nullptr;
}

}  // namespace pm

using namespace pm;

HMQ WinCreateMsgQueue(HAB, LONG) { return QApplication::instance() ? 1 : 0; }

BOOL WinDestroyMsgQueue(HMQ hmq) { return hmq ? TRUE : FALSE; }

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP proc, ULONG classStyle, ULONG) {
  if (!className || !*className || !proc) return FALSE;
  // Registering a name again replaces its entry. Existing clients keep the procedure they were
  // created with.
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
  Extra& x = Extras()[frame];
  x.fcf = fcf;
  if (fcf & FCF_ACCELTABLE) x.accel = ResourceAccelTable(resId);

  // CustomizeWindowHint switches off Qt's default decorations, so the frame asks for just those
  // added below.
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
    const QPixmap icon = PixmapOf(resId);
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
    Extras()[client];
    Find(frame)->children.push_back(client);
    // Laid out before WM_CREATE, so the client procedure already finds a real size, 640 by 480 as
    // long as there is no menu and the start size holds.
    FormatFrame(frame);
    if (LONGFROMMR(WinSendMsg(client, WM_CREATE, MPVOID, MPVOID))) {
      WinDestroyWindow(frame);
      return NULLHANDLE;
    }
  }
  if (!Find(frame)) return NULLHANDLE;
  // Set only after WM_CREATE, so during that message the caller's variable is still 0 and the
  // client procedure has to use its own hwnd.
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
  auto* l = new QLabel(ToQt(w.text, true), pw);
  Qt::Alignment a = (style & DT_CENTER) ? Qt::AlignHCenter : (style & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  a |= (style & DT_VCENTER) ? Qt::AlignVCenter : (style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  l->setAlignment(a);
  l->setTextFormat(Qt::PlainText);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setGeometry(x, pw->height() - y - cy, cx, cy);
  l->setProperty("pm_hwnd", QVariant::fromValue<HWND>(w.hwnd));
  l->setVisible((style & WS_VISIBLE) != 0);
  w.widget = l;
  const HWND h = w.hwnd;
  Find(hwndParent)->children.push_back(h);
  // The layout is queued, so a status line created with size 0 gets its place later, from a frame
  // procedure that may be subclassed right after this call.
  if (Find(hwndParent)->type == WinType::Frame) ScheduleFormat(hwndParent);
  return h;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
  if (msg == WM_CLOSE) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
  return MRVOID;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  if (index != QWL_USER || !Find(hwnd)) return FALSE;
  // Makes a record for windows that have none yet, such as static controls. The Find test before
  // it keeps dead handles from gaining one.
  Extras()[hwnd].user = p;
  return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Extra* x = ExtraOf(hwnd);
  return index == QWL_USER && x ? x->user : nullptr;
}

LONG WinQuerySysValue(HWND, LONG index) {
  const FrameHooks& h = FrameTestHooks();
  QScreen* s = QGuiApplication::primaryScreen();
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
    const Extra* e = ExtraOf(hwnd);
    if (fl & SWP_SIZE) {
      // setFixedSize moves the limits along; plain resize would be held at the old fixed size.
      if (e && (e->fcf & FCF_SIZEBORDER))
        q->resize(cx, cy);
      else
        q->setFixedSize(cx, cy);
    }
    // Comes after sizing because the new height is needed: on a screen 1080 high, y 200 and a
    // height of 600 put the top at 280.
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
  // Qt holds back the resize event of a hidden widget until it is shown, so the layout is asked
  // for here.
  if (frame) FormatFrame(hwnd);
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
  Window* w = Find(hwnd);
  if (!w || !w->widget || !prcl) return FALSE;
  *prcl = {0, 0, w->widget->width(), w->widget->height()};
  return TRUE;
}

BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
  // The flag is tested before waiting: with WM_QUIT already posted, the wait for further events
  // could block for good.
  if (!g_quit && QCoreApplication::instance()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Without a running exec() loop, processEvents leaves objects marked with deleteLater
    // undeleted, so they are cleared out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The message handed out is empty, and WinDispatchMsg passes over it because hwnd is 0.
  if (pqmsg) *pqmsg = QMSG{};
  if (g_quit || !QCoreApplication::instance()) {
    // Lowered again so that a later message loop can run.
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

HWND WinLoadMenu(HWND hwndOwner, HMODULE, ULONG id) {
  const MenuTemplate* t = ResourceMenu(id);
  if (!t || !QApplication::instance()) return NULLHANDLE;
  Window* o = Find(hwndOwner);
  const bool onFrame = o && o->type == WinType::Frame && o->widget;
  QWidget* parent = onFrame ? o->widget.data() : nullptr;
  // all_of is true for an empty list, so the count is tested too. An empty menu, or one with a
  // single item that is no picture, becomes a menu bar.
  const bool pictures = t->count > 0 && std::all_of(t->items, t->items + t->count, [](const MenuItemTemplate& i) {
                          return (i.style & MIS_BITMAP) != 0;
                        });

  Window& m = NewWindow(WinType::Menu);
  const HWND menu = m.hwnd;
  m.proc = MenuProc;
  m.owner = hwndOwner;
  m.parent = onFrame ? hwndOwner : NULLHANDLE;
  m.id = static_cast<USHORT>(id);
  Extra& x = Extras()[menu];
  x.resId = static_cast<USHORT>(id);
  x.toolbar = pictures;

  if (pictures) {
    auto* bar = new ToolbarWidget(parent);
    m.widget = bar;
    for (std::size_t i = 0; i < t->count; ++i) {
      const USHORT item = t->items[i].id;
      auto* action = new QAction(QIcon(PixmapOf(item)), QString(), bar);
      action->setData(QVariant::fromValue<uint>(item));
      QObject::connect(action, &QAction::triggered, action, [hwndOwner, item] {
        WinPostMsg(hwndOwner, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(item)), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      });
      auto* button = new QToolButton(bar);
      button->setDefaultAction(action);
      button->setIconSize(QSize(32, 32));
      button->setFocusPolicy(Qt::NoFocus);
      button->setProperty("pm_item", QVariant::fromValue<uint>(item));
      bar->add(button);
      Extras()[menu].items.push_back({item, action, 0});
    }
  } else {
    auto* bar = new QMenuBar(parent);
    // Keeps the bar inside the frame on platforms with a global menu bar; the formatting protocol
    // could not place it otherwise.
    bar->setNativeMenuBar(false);
    m.widget = bar;
    BuildItems(menu, hwndOwner, t->items, t->count, bar, nullptr);
  }
  Window* again = Find(menu);
  again->widget->setProperty("pm_hwnd", QVariant::fromValue<HWND>(menu));
  if (onFrame) {
    // The newest menu is the frame's menu bar.
    if (Window* old = FindChild(hwndOwner, FID_MENU)) old->id = ExtraOf(old->hwnd) ? ExtraOf(old->hwnd)->resId : 0;
    // Has to follow the renaming above, which finds the old menu by FID_MENU. Loading 255 and then
    // 256 gives the first its id 255 back, where a subclass can find it.
    again->id = FID_MENU;
    Find(hwndOwner)->children.push_back(menu);
    again->widget->show();
    ScheduleFormat(hwndOwner);
  }
  return menu;
}

void WinSetMenuHelpHook(PFNMENUHELP hook) { g_menuHelp = hook; }
