// The hooks through which the test driver (pm/test) watches and answers what
// the window services show; all of them are empty in the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/win/gpi.h"

class QWidget;

namespace pm {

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
  std::vector<std::string> filters;      // the file types offered, code page 850
};
struct FileChoice {
  std::string name;  // UTF-8, as the user typed or picked it
  ULONG filter = 0;  // the index of the file type chosen
};
// How a test answers a file dialog: with a choice made in its place, or as
// the user of the real dialog.
struct FileAnswer {
  std::optional<FileChoice> choice;  // the name and file type chosen, none to cancel
  // When set, the real dialog opens and this runs inside its modal run,
  // working it as a user would; it must leave the dialog closed.
  std::function<void(QWidget& dialog)> user;
};
struct FontDlgInfo {
  HWND owner;
  std::string title;    // code page 850, as the dialog shows it
  std::string family;   // the family the dialog starts at, UTF-8 as Qt names it
  int points;           // the point size it starts at
  std::string preview;  // the sample text, code page 850
};
struct FontChoice {
  std::string family;  // UTF-8, as the dialog lists it
  int points;
};
// A print queue that the spooler lists in place of the CUPS queues.
struct QueueStandIn {
  std::string name, driver, comment, location;  // code page 850
  std::string file;  // the PDF file its documents go to; empty: it refuses every document
};
struct Hooks {
  std::function<void(HWND dlg)> runModal;      // must leave the dialog dismissed
  std::function<void(HWND dlg)> dialogLoaded;  // WinLoadDlg made this dialog
  std::function<ULONG(const MsgBoxInfo&)> messageBox;
  std::function<void(const char*)> statusText;
  std::function<FileAnswer(const FileDlgInfo&)> fileDialog;
  // The family and size chosen with OK, none to cancel.
  std::function<std::optional<FontChoice>(const FontDlgInfo&)> fontDialog;
  // When set, the spooler lists these queues (none at all, if empty) and
  // nothing of CUPS. Read by printing threads too: set it before printing
  // starts and leave it until the printing has ended.
  std::optional<std::vector<QueueStandIn>> queues;
};
Hooks& TestHooks();

// One drawing operation of a presentation space, as the test driver logs it.
struct GpiRecord {
  enum Kind { Text, PathText, OutlinePath, FillRect, Line, Box } kind;
  LONG x, y;     // text: start point; fill, box: lower left; line: start
  LONG colour;   // colour index (or RGB value) in effect
  FIXED lineWidth;
  std::string text;    // code page 850
  std::string family;  // font family (UTF-8), for text
  double pixelSize;    // font em height, for text
  LONG x2, y2;         // fill, box: upper right, just outside; line: end
};

struct FontRequest {
  LONG lcid;
  FATTRS attrs;
  LONG result;
};

struct FrameHooks {
  std::function<void(const GpiRecord&)> drawn;
  std::function<void(const FontRequest&)> font;
  int screenWidth = 0, screenHeight = 0;  // non-zero: the screen size WinQuerySysValue reports
};
FrameHooks& FrameTestHooks();

// One operation on a printer device context, as the test driver logs it.
struct PrintRecord {
  enum Kind { Open, StartDoc, Text, NewFrame, EndDoc, Close } kind;
  ULONG hdc;            // the device context (0 when DevOpenDC failed)
  LONG x, y;            // Text: start point in page units
  std::string text;     // Text: code page 850; Open: the address; StartDoc: the document's name
  std::string family;   // Text: the font family (UTF-8)
  bool fixedPitch;      // Text: the font is fixed-width
  double charWidth;     // Text: the advance of one character, in page units
  LONG result;          // what the call answered
};
struct PrinterHooks {
  // Called on the thread that prints, one call at a time.
  std::function<void(const PrintRecord&)> printed;
};
PrinterHooks& PrinterTestHooks();

}  // namespace pm
