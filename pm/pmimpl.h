// Inside the window services: the layer's window records and their Qt
// widgets. Only pm/*.cpp include this.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/pmres.h"
#include "pm/pmwin.h"

class QEventLoop;

namespace pm {

enum class WinType { Dialog, Control, Frame, Client, Menu };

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
  std::string text;  // title, or the text of a static text, button or group box
  int dispatch = 0;  // procedure calls in progress

  // Dialogs.
  const DlgTemplate* tmpl = nullptr;
  std::vector<HWND> children;  // in template order
  bool dismissed = false;
  ULONG result = 0;
  QEventLoop* loop = nullptr;

  // Controls.
  int index = 0;  // place in the template
  bool changed = false;
  bool updateHeld = false;
};

// A new window record with a fresh handle, found by Find until destroyed.
Window& NewWindow(WinType type);
// WM_QUIT was posted: the message loop ends (pmframe.cpp).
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

// Hooks of the test driver; empty in the program.
struct MsgBoxInfo {
  HWND owner;
  std::string title, text;  // code page 850
  ULONG id, style;
  std::vector<std::string> buttons;  // as shown, UTF-8 with Qt's '&'
  std::vector<ULONG> results;        // the answer of each button
};
struct FileDlgInfo {
  HWND owner;
  std::string title, okButton, initial;  // code page 850
  bool open;                             // open dialog, else save-as
};
struct Hooks {
  std::function<void(HWND dlg)> runModal;  // must leave the dialog dismissed
  std::function<ULONG(const MsgBoxInfo&)> messageBox;
  std::function<void(const char*)> statusText;
  // The chosen name (UTF-8, as the user typed or picked it), none to cancel.
  std::function<std::optional<std::string>(const FileDlgInfo&)> fileDialog;
};
Hooks& TestHooks();

// Controls (pmctl.cpp).
QWidget* CreateControl(Window& dlg, Window& ctl, const DlgControl& c, const QFont& dlgFont, const QRect& r);
MRESULT ControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void SetControlText(Window& w, const char* text);
std::string ControlText(const Window& w);
// The controls of the group that the control at place index belongs to.
std::vector<Window*> GroupOf(const Window& dlg, int index);
// Presses a push button as a click would.
void PressButton(Window& w);
QFont FontFromName(const char* name, const QFont& fallback);

}  // namespace pm
