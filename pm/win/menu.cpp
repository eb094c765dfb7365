// Menus: menu bars with their pull-downs, toolbars of picture items, and the
// system menu of a dialog.
#include "pm/win/menu.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <map>

#include "pm/base/cp850.h"
#include "pm/win/frame.h"
#include "pm/win/internal.h"

namespace pm {
namespace {

// A row of picture buttons that wraps into more rows when narrow.
class ToolbarWidget : public QWidget {
 public:
  static constexpr int kMargin = 2, kSpacing = 2, kButton = 36;
  explicit ToolbarWidget(QWidget* parent) : QWidget(parent) {}
  void add(QToolButton* b) {
    b->setFixedSize(kButton, kButton);
    buttons_.push_back(b);
  }
  // The gap is added to the usable width because a row of n buttons has only n - 1 gaps. At width
  // 200 that gives (200 - 4 + 2) / 38 = 5 per row, so 7 buttons need 2 rows and 4 + 72 + 2 = 78
  // pixels. An empty or very narrow bar still counts one row or one button per row.
  int heightAt(int width) const {
    const int perRow = std::max(1, (width - 2 * kMargin + kSpacing) / (kButton + kSpacing));
    const int n = static_cast<int>(buttons_.size());
    const int rows = std::max(1, (n + perRow - 1) / perRow);
    return 2 * kMargin + rows * kButton + (rows - 1) * kSpacing;
  }

 protected:
  // Must wrap at the same place as heightAt, or buttons would fall outside the height the frame
  // was told. At width 200 the fifth button ends at 190 and fits within 198, while the sixth would
  // end at 228 and starts a new row.
  void resizeEvent(QResizeEvent*) override {
    int x = kMargin, y = kMargin;
    for (QToolButton* b : buttons_) {
      // The test on x keeps the first button of a row where it is even if the bar is narrower than
      // one button; otherwise each button would first skip a row.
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

// ---- Items ---------------------------------------------------------------------

MenuItemRec* FindItem(HWND menu, USHORT id, bool submenus) {
  Window* m = Find(menu);
  if (!m) return nullptr;
  // The menu's own items are tried before any submenu, so with duplicate ids the outer one wins.
  // The pointer returned leads into the items vector and is good only until items are added or
  // erased.
  for (MenuItemRec& it : m->items)
    if (it.id == id) return &it;
  if (submenus)
    for (MenuItemRec& it : m->items)
      if (it.submenu)
        if (MenuItemRec* found = FindItem(it.submenu, id, true)) return found;
  return nullptr;
}

// The menu that holds item id and its place there.
bool Locate(HWND menu, USHORT id, bool submenus, HWND* in, std::size_t* pos) {
  // Searches in the same order as FindItem but yields the holding menu and index, which reporting
  // a position and erasing need. The outputs are written only on success.
  Window* m = Find(menu);
  if (!m) return false;
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].id == id) {
      *in = menu;
      *pos = i;
      return true;
    }
  if (submenus)
    for (const MenuItemRec& it : m->items)
      if (it.submenu && Locate(it.submenu, id, true, in, pos)) return true;
  return false;
}

// Separators count too, since BuildItems records them like other items.
ULONG ItemCount(HWND menu) {
  Window* m = Find(menu);
  return m ? static_cast<ULONG>(m->items.size()) : 0;
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_SETITEMATTR: {
      MenuItemRec* it = FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      if (!it || !it->action) return MRFROMLONG(FALSE);
      const USHORT mask = SHORT1FROMMP(mp2), attrs = SHORT2FROMMP(mp2);
      // Only MIA_DISABLED has an effect: mask and attributes both set greys the item, mask set
      // with attributes 0 enables it. Other bits are ignored and the result is still TRUE.
      if (mask & MIA_DISABLED) it->action->setEnabled(!(attrs & MIA_DISABLED));
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: {
      MenuItemRec* it = FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      if (!it || !it->action) return MRFROMLONG(0);
      const USHORT attrs = it->action->isEnabled() ? 0 : MIA_DISABLED;
      return MRFROMLONG(attrs & SHORT1FROMMP(mp2));
    }
    case MM_QUERYITEMCOUNT:
      return MRFROMLONG(ItemCount(hwnd));
    case MM_QUERYITEM: {
      HWND in = NULLHANDLE;
      std::size_t pos = 0;
      auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
      if (!out || !Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &in, &pos)) return MRFROMLONG(FALSE);
      // The item may sit in a submenu, so it is read from the menu Locate found, and pos is its
      // place there rather than in hwnd.
      const MenuItemRec& it = Find(in)->items[pos];
      *out = MENUITEM{static_cast<SHORT>(pos), it.style,
                      static_cast<USHORT>(it.action && !it.action->isEnabled() ? MIA_DISABLED : 0), it.id,
                      it.submenu, 0};
      return MRFROMLONG(TRUE);
    }
    case MM_ITEMIDFROMPOSITION: {
      Window* m = Find(hwnd);
      // Read as signed, so that 0xFFFF becomes -1 and is turned away by the range check along with
      // places past the end.
      const auto pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return MRFROMSHORT(MIT_ERROR);
      return MRFROMSHORT(static_cast<SHORT>(m->items[pos].id));
    }
    case MM_DELETEITEM: {
      HWND in = NULLHANDLE;
      std::size_t pos = 0;
      if (Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &in, &pos)) {
        std::vector<MenuItemRec>& items = Find(in)->items;
        if (items[pos].submenu) {
          // ForgetMenu destroys only the menus below this one, so the submenu's own window has to
          // be destroyed separately afterwards.
          ForgetMenu(items[pos].submenu);
          WinDestroyWindow(items[pos].submenu);
        }
        // Read only after the submenu's window is destroyed, because a submenu's action is its
        // QMenu's menuAction and belongs to that QMenu. Deleting a null pointer does nothing.
        delete items[pos].action.data();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(pos));
      }
      // Counts the menu that got the message: removing an item from one of its submenus, or naming
      // an unknown id, leaves the number unchanged.
      return MRFROMLONG(ItemCount(hwnd));
    }
    case WM_ADJUSTWINDOWPOS: {
      auto* s = static_cast<SWP*>(mp1);
      if (!s) return MRFROMLONG(0);
      // The height follows from the width offered in cx, because menu bars and toolbars wrap; the
      // caller has to fill in cx first.
      s->cy = MenuHeight(hwnd, s->cx);
      return MRFROMLONG(s->fl);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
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

// One style serves all pull-downs. QWidget::setStyle does not take ownership, so the application
// owns it; the QPointer turns null when the application goes, and a later one gets a fresh style.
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
  return m.hwnd;
}

// Fills a menu window's items from the template; pull-downs get windows of
// their own (id = the item's id) that are announced with WM_INITMENU.
void BuildItems(HWND menuHwnd, HWND owner, const MenuItemTemplate* items, std::size_t count, QMenuBar* bar,
                QMenu* pulldown, ULONG commandMsg = WM_COMMAND) {
  // Exactly one of bar and pulldown is expected: the bar for the top level of a menu bar, the
  // pull-down for everything below it and for the system menu.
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
      // Sent, not posted, so the owner has finished greying or changing items before the pull-down
      // appears. The lambda keeps handles and the id, not pointers into the template or the window
      // record.
      QObject::connect(m, &QMenu::aboutToShow, m, [owner, subHwnd, id] {
        WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(static_cast<SHORT>(id)), MPFROMHWND(subHwnd));
      });
      // The recursion hands commandMsg on, so that items at any depth report with the same message
      // as the top level.
      BuildItems(subHwnd, owner, t.items, t.count, nullptr, m, commandMsg);
      rec.action = m->menuAction();
      rec.submenu = subHwnd;
    } else {
      const QString text = ToQt(t.text ? t.text : "", true);
      rec.action = pulldown ? pulldown->addAction(text) : bar->addAction(text);
      const USHORT id = t.id;
      QObject::connect(rec.action, &QAction::triggered, rec.action, [owner, id, commandMsg] {
        // Posted, so the owner handles the command after Qt has finished with the click and the
        // closing menu.
        WinPostMsg(owner, commandMsg, MPFROMSHORT(static_cast<SHORT>(id)), MPFROM2SHORT(CMDSRC_MENU, FALSE));
      });
    }
    // ActiveMenuItem reads the id back from here; an action without this data is not taken for an
    // item.
    rec.action->setData(QVariant::fromValue<uint>(t.id));
    Find(menuHwnd)->items.push_back(rec);
  }
}

// A toolbar: one picture button per item. The item's text names the button
// for the user (tooltip) and for screen readers.
void BuildToolbar(HWND menuHwnd, HWND owner, const MenuTemplate& t, ToolbarWidget* bar) {
  for (std::size_t i = 0; i < t.count; ++i) {
    const USHORT item = t.items[i].id;
    const QString name = ToQt(t.items[i].text ? t.items[i].text : "");
    auto* action = new QAction(QIcon(BitmapPixmap(item)), name, bar);
    action->setData(QVariant::fromValue<uint>(item));
    QObject::connect(action, &QAction::triggered, action, [owner, item] {
      WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(item)), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    });
    auto* button = new QToolButton(bar);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(32, 32));
    // Clicking a button leaves the keyboard focus in the window the user was working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setProperty("pm_item", QVariant::fromValue<uint>(item));
    bar->add(button);
    Find(menuHwnd)->items.push_back({item, action, 0, t.items[i].style});
  }
}

}  // namespace

QPixmap BitmapPixmap(ULONG id) {
  const auto* b = ResourceOf<BitmapResource>(RT_BITMAP, id);
  if (!b) return {};
  QImage img(b->width, b->height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  // The palette entries get full alpha, as a QRgb with alpha 0 would be drawn transparent. Each
  // pixel byte is an index into these 16 colours.
  for (int i = 0; i < 16; ++i) colours.push_back(0xFF000000u | b->palette[i]);
  img.setColorTable(colours);
  // Copied row by row because QImage pads each line to a multiple of 4 bytes: a picture 30 wide
  // takes 32 bytes per line there but 30 in the resource.
  for (int y = 0; y < b->height; ++y)
    std::memcpy(img.scanLine(y), b->pixels + static_cast<std::ptrdiff_t>(y) * b->width,
                static_cast<std::size_t>(b->width));
  return QPixmap::fromImage(img);
}

int MenuHeight(HWND menu, int width) {
  Window* w = Find(menu);
  if (!w || !w->widget) return 0;
  // The flag set by WinLoadMenu decides the cast: ToolbarWidget has no Q_OBJECT, so qobject_cast
  // could not tell it apart.
  if (w->toolbar) return static_cast<ToolbarWidget*>(w->widget.data())->heightAt(width);
  if (auto* bar = qobject_cast<QMenuBar*>(w->widget.data())) return bar->heightForWidth(width);
  return w->widget->sizeHint().height();
}

// Destroys the submenus depth first but not the menu itself, which is left to the caller. The
// handles are collected beforehand, so the loop does not walk the items while windows are being
// destroyed.
void ForgetMenu(HWND menu) {
  Window* m = Find(menu);
  if (!m) return;
  std::vector<HWND> subs;
  for (const MenuItemRec& it : m->items)
    if (it.submenu) subs.push_back(it.submenu);
  for (HWND s : subs) {
    ForgetMenu(s);
    WinDestroyWindow(s);
  }
}

bool ActiveMenuItem(const QWidget* w, HWND* owner, USHORT* item) {
  // Stays null for a null widget, for other kinds of widget and when nothing is highlighted; the
  // function then returns false and leaves the outputs alone.
  QAction* a = nullptr;
  if (auto* m = qobject_cast<const QMenu*>(w)) a = m->activeAction();
  if (auto* b = qobject_cast<const QMenuBar*>(w)) a = b->activeAction();
  Window* menu = a ? Find(HwndOfWidget(w)) : nullptr;
  if (!menu || !a->data().isValid()) return false;
  *owner = menu->owner;
  *item = static_cast<USHORT>(a->data().toUInt());
  return true;
}

// A dialog's border keeps its size, so only moving and closing can be
// chosen; the other window commands stand greyed, as a fixed window has them.
HWND SystemMenuOf(HWND dlg) {
  Window* d = Find(dlg);
  if (!d || d->type != WinType::Dialog || !(d->style & FS_SYSMENU) || !d->widget) return NULLHANDLE;
  // Each dialog's menu is built on first request and kept. An entry whose menu window no longer
  // exists fails the Find and is replaced by a new menu.
  static std::map<HWND, HWND> menus;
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

  // This outer menu is never opened itself; it only holds the SC_SYSMENU item whose pull-down
  // ShowSystemMenu pops up. As a child of the dialog's widget it goes away with it.
  auto* root = new QMenu(d->widget);
  const HWND menu = NewMenu(FID_SYSMENU, dlg, dlg, root);
  BuildItems(menu, dlg, kSystem, std::size(kSystem), nullptr, root, WM_SYSCOMMAND);
  // The TRUE is needed because the commands sit one level down, in the pull-down of SC_SYSMENU.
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
  // Point (0, 0) is the corner of the client area, so the menu opens below the title bar. popup
  // returns at once and does not wait for a choice.
  m->popup(w->window()->mapToGlobal(QPoint(0, 0)));
  return true;
}

}  // namespace pm

using namespace pm;

HWND WinLoadMenu(HWND hwndOwner, HMODULE, ULONG id) {
  const auto* t = ResourceOf<MenuTemplate>(RT_MENU, id);
  if (!t || !QApplication::instance()) return NULLHANDLE;
  Window* o = Find(hwndOwner);
  const bool onFrame = o && o->type == WinType::Frame && o->widget;
  QWidget* parent = onFrame ? o->widget.data() : nullptr;
  // The count is checked because all_of is true for an empty range; a template without items
  // becomes a menu bar, not a toolbar.
  const bool pictures = t->count > 0 && std::all_of(t->items, t->items + t->count, [](const MenuItemTemplate& i) {
                          return (i.style & MIS_BITMAP) != 0;
                        });

  Window& m = NewWindow(WinType::Menu);
  const HWND menu = m.hwnd;
  m.proc = MenuProc;
  m.owner = hwndOwner;
  m.parent = onFrame ? hwndOwner : NULLHANDLE;
  m.id = static_cast<USHORT>(id);
  m.resId = static_cast<USHORT>(id);
  m.toolbar = pictures;
  if (pictures) {
    auto* bar = new ToolbarWidget(parent);
    m.widget = bar;
    BuildToolbar(menu, hwndOwner, *t, bar);
  } else {
    auto* bar = new QMenuBar(parent);
    // Keeps the bar inside the window on every platform, where the frame can measure and place it.
    bar->setNativeMenuBar(false);
    m.widget = bar;
    BuildItems(menu, hwndOwner, t->items, t->count, bar, nullptr);
  }
  m.widget->setProperty("pm_hwnd", QVariant::fromValue<HWND>(menu));
  if (onFrame) {
    // The newest menu is the frame's menu bar.
    if (Window* old = FindChild(hwndOwner, FID_MENU)) old->id = old->resId;
    // The former holder has to give up FID_MENU first. Loading menu 10 and then 20 on one frame
    // leaves 10 under its own id 10 and 20 as FID_MENU, with 20 kept in resId for the next change.
    m.id = FID_MENU;
    Find(hwndOwner)->children.push_back(menu);
    // A child widget created after its parent became visible stays hidden until it is shown.
    m.widget->show();
    ScheduleFormat(hwndOwner);
  }
  return menu;
}
