// Inside the window services: the layer's window records and their Qt
// widgets. Only the layer's own sources (pm/win, pm/help, pm/test) include
// this.
#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/base/dosres.h"
#include "pm/win/gpi.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"

class QAction;
class QEventLoop;
class QKeyEvent;
class QPainter;
class QPixmap;

namespace pm {

enum class WinType { Dialog, Control, Frame, Client, Menu };

// An item of a menu window.
struct MenuItemRec {
  USHORT id;
  QPointer<QAction> action;
  HWND submenu = 0;
  USHORT style = 0;  // MIS_*
};

struct Window {
  HWND hwnd = 0;
  WinType type = WinType::Control;
  CtlKind kind = CtlKind::StaticText;  // controls only
  USHORT id = 0;
  ULONG style = 0;
  PFNWP proc = nullptr;
  HWND parent = 0;  // the dialog of a control
  HWND owner = 0;
  QPointer<QWidget> widget;
  std::string text;      // title, or the text of a static text, button or group box
  int dispatch = 0;      // procedure calls in progress
  PVOID user = nullptr;  // the window word QWL_USER

  // Dialogs.
  const DlgTemplate* tmpl = nullptr;
  std::vector<HWND> children;  // in template order
  std::size_t lastFound = 0;   // the place in children that FindChild found last
  bool dismissed = false;
  ULONG result = 0;
  QEventLoop* loop = nullptr;

  // Controls.
  int index = 0;  // place in the template
  bool changed = false;
  bool updateHeld = false;

  // Frames.
  ULONG fcf = 0;  // FCF_*
  const AccelTable* accel = nullptr;
  bool formatting = false, formatQueued = false;

  // Clients: the painter while WM_PAINT is handled.
  QPainter* painter = nullptr;

  // Menus.
  std::vector<MenuItemRec> items;
  bool toolbar = false;
  USHORT resId = 0;
};

// A new window record with a fresh handle, found by Find until destroyed.
Window& NewWindow(WinType type);
// WM_QUIT was posted: the message loop ends (frame.cpp).
void QuitPosted();

Window* Find(HWND hwnd);
Window* FindChild(HWND dlg, ULONG id);
// The layer window whose widget (or one of its ancestors below the dialog)
// is w; 0 when none.
HWND HwndOfWidget(const QWidget* w);

// Program text <-> Qt text. With mnemonic, '~' becomes Qt's '&' and a
// literal '&' is doubled.
QString ToQt(std::string_view cp850, bool mnemonic = false);
std::string FromQt(const QString& s);

// The resource of a type and id bound to the program, or nullptr.
template <class T>
const T* ResourceOf(ULONG type, ULONG id) {
  const void* data = nullptr;
  DosGetResource(0, type, id, &data);
  return static_cast<const T*>(data);
}

// Controls (controls.cpp).
QWidget* CreateControl(Window& dlg, Window& ctl, const DlgControl& c, const QFont& dlgFont, const QRect& r);
// A static text widget with the DT_* alignment of style.
QWidget* NewStaticText(QWidget* parent, const std::string& text, ULONG style);
MRESULT ControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A list box holds back the rows and marks that the program changes by
// messages and hands them to its widget at once, at the latest when the
// events at hand are handled; this hands them over now, for anything that
// reads the widget itself.
void SettleListBox(Window& w);  // listbox.cpp
void SetControlText(Window& w, const char* text);
std::string ControlText(const Window& w);
// The controls of the group that the control at place index belongs to.
std::vector<Window*> GroupOf(const Window& dlg, int index);
// Presses a push button as a click would.
void PressButton(Window& w);
// Whether a kind of control takes the focus, and whether it is named by its
// label for screen readers, having no text of its own.
bool TakesInput(CtlKind kind);
bool NamedByLabel(CtlKind kind);
// Gives the dialog's entry fields, drop-down lists, sliders and list boxes
// the text of their labels as names for screen readers, and the controls in
// a group box its text as description (labels.cpp).
void NameControls(const Window& dlg);

// Fonts (fonts.cpp). The family and style of a face name such as "Times New
// Roman Italic" or "Tms Rmn": an installed family of that name, or the
// Liberation face that stands in for it; family is empty when neither is
// installed.
struct FaceMatch {
  QString family;
  bool italic = false, bold = false;
};
FaceMatch MatchFace(std::string_view face);
// A dialog font name "18.Tms Rmn" (points, a dot, the face); fallback where
// the name or the face is unknown, in the size and style asked for.
QFont FontFromName(const char* name, const QFont& fallback);

// Frames (frame.cpp): lays the frame out again once the events at hand are
// handled.
void ScheduleFormat(HWND frame);

// Menus (menu.cpp).
// The picture of bitmap resource id, empty when there is none.
QPixmap BitmapPixmap(ULONG id);
// The height the menu bar or toolbar needs at the given width.
int MenuHeight(HWND menu, int width);
// Forgets a menu window and its pull-downs.
void ForgetMenu(HWND menu);
// The highlighted item of a menu bar or pull-down widget and the owner of
// its menu; false when w is no menu or nothing is highlighted.
bool ActiveMenuItem(const QWidget* w, HWND* owner, USHORT* item);
// The system menu of a dialog with FS_SYSMENU, made when it is first asked
// for; 0 for other windows.
HWND SystemMenuOf(HWND dlg);
// Opens the system menu of the dialog that holds w; false when it has none.
bool ShowSystemMenu(QWidget* w);

// Printing (printer.cpp): presentation spaces of printer device contexts
// have handles of their own, and GpiCharStringAt hands their text on.
bool IsPrinterPs(HPS hps);
LONG PrinterCharStringAt(HPS hps, const POINTL* pptl, LONG cchString, PCSZ text);

// Qt's colour of a colour index; false for an unknown index.
bool ColourOfIndex(LONG index, unsigned* rgb);

}  // namespace pm
