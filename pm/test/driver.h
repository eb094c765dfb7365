// Test driver for dialogs on Qt's offscreen platform.
//
// A test creates one Driver, says what the user does when a dialog starts
// its modal run (onDialog), queues the answers of message boxes (answer),
// runs the program code, and then reads the logs of message boxes and status
// texts. Scripts run inside WinProcessDlg; a dialog that is still open when
// its script returns fails the test and is dismissed with DID_ERROR, so
// nothing ever waits for input. Dialogs opened from a script run their own
// scripts (nested runs). A dialog loaded while the driver lives must be
// destroyed before it ends, and every action or reading of a control the
// dialog does not have fails the test.
//
// Texts read from controls and logs are program text (code page 850), to be
// compared with "..."_cp literals; typed text is given in UTF-8, as the user
// types characters.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pm/win/pmwin.h"
#include "pm/win/testhooks.h"

class QWidget;

namespace pmtest {

// Puts Qt on the offscreen platform, starts the window system and runs every
// test; the result of main().
int RunAllTests(int argc, char** argv);

// The keys of Dialog::press(Key): shorthands for the names of the same keys.
enum class Key { Enter, Esc, F1, Delete, Tab, Space, Up, Down, Backspace };

struct MessageBoxRecord {
  HWND owner;
  std::string title, text;  // code page 850
  ULONG id, style;
  std::vector<std::string> buttons;  // as shown, UTF-8, '&' before the mnemonic
  ULONG answer;
};

struct FileDialogRecord {
  HWND owner;
  std::string title, okButton, initial;  // code page 850
  bool open;                             // open dialog, else save-as
  std::vector<std::string> filters;      // the file types offered, code page 850, in order
};

// What a font dialog showed when it opened.
struct FontDialogRecord {
  HWND owner;
  std::string title;    // code page 850
  std::string family;   // the family selected at the start, UTF-8 as Qt names it
  int points;           // the point size selected at the start
  std::string preview;  // the sample text, code page 850
};

// The dialog a script works on. Control ids refer to this dialog; an id
// the dialog does not have fails the test, for actions and readings alike.
class Dialog {
 public:
  explicit Dialog(HWND hwnd);
  HWND hwnd() const { return hwnd_; }
  ULONG id() const { return id_; }

  // User actions. Each ends by delivering the messages posted meanwhile.
  void type(USHORT id, std::string_view utf8);  // focus the field, then key presses
  void clear(USHORT id);                        // focus the field, select all, delete
  void click(USHORT id);                        // mouse button 1 on the control
  void check(USHORT id, bool on = true);        // clicks a check box if it differs; clicks a radio button
  void focus(USHORT id);                        // as by the Tab key
  // Presses and releases a key on the control (0: the focused one) as a
  // user does: modifiers first, then the key, each let go in turn. Written
  // as "Enter", "Esc", "Tab", "Shift+Tab", "F1", "Delete", "Ctrl+Delete",
  // "Alt+S", "Space", "Up", "a", "Ä". The key passes Qt's shortcut handling,
  // so Alt and a letter work the mnemonic of that letter ('~' in the
  // template); a button it clicks has been clicked when press returns.
  void press(std::string_view keys, USHORT id = 0);
  void press(Key key, USHORT id = 0);
  void clickRow(USHORT id, int row, bool ctrl = false);
  void selectRows(USHORT id, std::initializer_list<int> rows);  // ctrl+click on each row
  void doubleClickRow(USHORT id, int row);
  void rightClick(USHORT id);                // mouse button 2 on the control (or the dialog for 0)
  void dragSlider(USHORT id, int position);  // drag the arm and let go
  void chooseItem(USHORT id, int index);     // pick an item of a drop-down list

  // What the user sees.
  std::string text(USHORT id) const;   // code page 850, as WinQueryWindowText
  std::string shown(USHORT id) const;  // UTF-8, as Qt shows it
  bool checked(USHORT id) const;
  bool enabled(USHORT id) const;
  bool visible(USHORT id) const;
  bool readOnly(USHORT id) const;
  int textLimit(USHORT id) const;
  std::vector<int> selection(USHORT id) const;
  int rowCount(USHORT id) const;
  std::string row(USHORT id, int row) const;  // code page 850; a row the list lacks fails the test
  int slider(USHORT id) const;
  USHORT focused() const;  // id of the control with the focus, 0 for none
  bool dismissed() const;
  ULONG result() const;

  void flush() const;  // deliver posted messages

 private:
  HWND hwnd_;
  ULONG id_;
};

using Script = std::function<void(Dialog&)>;

// The real file dialog in a script given to Driver::useFileDialog, worked
// as its user works it. Keys go where the window system sends them: to the
// list of completions of "Dateiname:" while it shows, else to the control
// with the focus. A message box of the dialog's own (a name not found) is
// read and closed with its default button. The dialog does not watch its
// folders for changes, which other tests would make.
class FileDialog {
 public:
  explicit FileDialog(QWidget& dialog) : dialog_(dialog) {}

  // Types into "Dateiname:" a character at a time, waiting msPerKey after
  // each, in which the dialog works as it does while a person types (looks
  // up the names and shows their list).
  void type(std::string_view utf8, int msPerKey = 0);
  void press(std::string_view keys);  // as Dialog::press, then waits 100 ms as a user would
  void pause(int ms);                 // lets the dialog work, as between a person's keys

  std::string name() const;                                         // the text of "Dateiname:", UTF-8
  std::string folder() const;                                       // the folder shown
  bool listShown() const;                                           // the list of completions shows
  std::vector<std::string> listed() const;                          // what it lists, UTF-8
  bool open() const;                                                // the dialog still shows
  const std::vector<std::string>& boxes() const { return boxes_; }  // texts of its message boxes, UTF-8

 private:
  void strike(std::string_view keys);
  QWidget& dialog_;
  std::vector<std::string> boxes_;
};

using FileScript = std::function<void(FileDialog&)>;

// The widget of control id of window dlg, for a test that looks at it
// directly. When dlg is no window or has no such control, the test fails
// with both named and ControlMissing is thrown: it ends the test, or the
// script it comes from, whose dialog is then dismissed as a dialog left open.
struct ControlMissing {};
QWidget& Control(HWND dlg, USHORT id);

class Driver {
 public:
  Driver();
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The next modal run of dialog id runs this script (one script per run,
  // in the order given).
  void onDialog(ULONG id, Script script);
  // The answer to the next message box that offers a choice. A box with only
  // an OK button answers OK by itself unless MBID_OK is next in the queue.
  void answer(ULONG mbid);

  // What the user does in the next file dialog: choose this name (UTF-8, as
  // typed or picked) with the file type of that index among those offered,
  // or cancel. One answer per dialog shown, in order.
  void chooseFile(std::string utf8Path, ULONG fileType = 0);
  void cancelFileDialog();
  // The next file dialog opens for real, and the script works it as its
  // user. A dialog the script leaves open fails the test and is cancelled.
  void useFileDialog(FileScript script);

  // What the user does in the next font dialog: pick this family (UTF-8, one
  // that the dialog lists) in this point size and press OK, or cancel. One
  // answer per dialog shown, in order; a font dialog without an answer fails
  // the test and is cancelled.
  void chooseFont(std::string familyUtf8, int points);
  void cancelFontDialog();

  // From now on, while the driver lives, the spooler lists these queues and
  // no CUPS queue (none at all for an empty list). A queue with a file
  // prints into that PDF file; one without refuses every document. The
  // driver ends only after every print job has ended.
  void standInQueues(std::vector<pm::QueueStandIn> queues);

  const std::vector<MessageBoxRecord>& boxes() const;
  const std::vector<std::string>& statusTexts() const;  // code page 850
  const std::vector<FileDialogRecord>& fileDialogs() const;
  const std::vector<FontDialogRecord>& fontDialogs() const;
  void flush() const;  // deliver posted messages

  // Delivers posted messages, those that other threads post included, until
  // the condition holds; true then. After timeoutMs without it the test
  // fails and the result is false.
  bool deliverUntil(std::function<bool()> condition, int timeoutMs = 5000);
};

// The program's main frame, driven as a user would: keys, menus, toolbar,
// the close button; and what the user sees of it.
class MainWindow {
 public:
  explicit MainWindow(HWND hwndFrame) : frame_(hwndFrame) {}

  // Presses and releases keys on the focused window of the frame, written
  // as "F2", "Ctrl+O", "Alt+X", "Alt+F3".
  void key(std::string_view keys);
  // Opens the pull-down that holds the item (WM_INITMENU first) and clicks
  // the item. Returns whether the item was enabled when the pull-down
  // opened; the pull-down is closed afterwards either way. A failure when
  // no pull-down holds the item.
  bool choose(USHORT item);
  // Opens the item's pull-down, highlights the item and presses F1.
  void helpOn(USHORT item);
  void clickTool(USHORT item);  // mouse button 1 on a toolbar button
  void close();                 // the window's close button

  bool menuEnabled(USHORT item) const;  // as the item stands in the menu bar or its pull-downs
  bool toolEnabled(USHORT item) const;
  std::string menuText(USHORT item) const;  // UTF-8 as Qt shows it ('&' before the mnemonic, tab, shortcut text)
  std::vector<USHORT> toolItems() const;    // toolbar items from left to right, top to bottom
  std::string text(HWND child) const;       // a child's text (the status line's), code page 850

  // A child's place in pixels from the frame's top left.
  struct Rect {
    int x, y, cx, cy;
  };
  Rect place(HWND child) const;
  Rect frameSize() const;   // 0, 0, width, height of the frame's inside
  Rect framePlace() const;  // the frame's top left on the screen, and its size
  bool resizable() const;   // the user can change the size (sizing border)
  bool maximisable() const;
  std::string title() const;  // UTF-8

  bool save(const char* pngPath) const;
  void flush() const;

 private:
  HWND frame_;
};

// While it lives: every drawing operation and font request of presentation
// spaces is logged.
class GpiLog {
 public:
  GpiLog();
  ~GpiLog();
  GpiLog(const GpiLog&) = delete;
  GpiLog& operator=(const GpiLog&) = delete;
  const std::vector<pm::GpiRecord>& drawn() const { return drawn_; }
  const std::vector<pm::FontRequest>& fonts() const { return fonts_; }
  void clear() {
    drawn_.clear();
    fonts_.clear();
  }

 private:
  std::vector<pm::GpiRecord> drawn_;
  std::vector<pm::FontRequest> fonts_;
};

// While it lives: every operation on a printer device context is logged,
// from whichever thread prints.
class PrintLog {
 public:
  PrintLog();
  ~PrintLog();
  PrintLog(const PrintLog&) = delete;
  PrintLog& operator=(const PrintLog&) = delete;
  std::vector<pm::PrintRecord> records() const;  // a copy of the log so far

 private:
  struct Shared;
  Shared* shared_;
};

// While it lives, WinQuerySysValue reports this screen size.
class FakeScreen {
 public:
  FakeScreen(int width, int height);
  ~FakeScreen();
  FakeScreen(const FakeScreen&) = delete;
  FakeScreen& operator=(const FakeScreen&) = delete;
};

}  // namespace pmtest
