// Inside the window services: the list box (listbox.cpp) and the item
// messages it shares with drop-down lists, for the table of control kinds in
// controls.cpp.
#pragma once

#include "pm/win/internal.h"

class QComboBox;

namespace pm {

// WM_CONTROL from control id with notification code to the dialog.
void NotifyControl(HWND dlg, USHORT id, USHORT code, MPARAM mp2);

// A list box of the template's LS_* style that reports to dialog dlg as
// control self.
QWidget* NewListBox(QWidget* parent, HWND dlg, HWND self, USHORT id, ULONG style);
MRESULT ListBoxProc(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2);
// The LM_* messages of a drop-down list.
MRESULT DropDownProc(QComboBox* combo, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
