// The main window as a user meets it: start with and without a file, the
// file commands from keys, menu and toolbar, saving, closing, the end, the
// help commands, the build box and the product information.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/frame.h"
#include "pm/win/menu.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "shell/prodinfo.h"
#include "shell/stline.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/program.h"
#include "tests/common/tempdir.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;

namespace {

// Builds the bytes of a vocabulary file: zero-filled records of VOC_FILE_RECORD bytes, with the
// word at offset 0 of the first one, which is where fremd_vok_1 lies. So vocab(2) is one entry
// "haus" and one empty entry, and vocab(2, "maus") is the same file after head->fremd_vok_1[0] =
// 'm'. With 0 entries the string is empty and the word is not copied; otherwise the word must fit
// into one record.
std::string vocab(int entries, const char* first = "haus") {
  std::string b(static_cast<std::size_t>(entries) * VOC_FILE_RECORD, '\0');
  if (entries > 0) std::memcpy(&b[0], first, std::strlen(first));
  return b;
}

// Collects the texts in the order the boxes came, so that one comparison checks their number,
// order and wording. They are in code page 850, which is why expected texts with umlauts carry
// _cp.
std::vector<std::string> texts(const Driver& d) {
  std::vector<std::string> out;
  for (const auto& b : d.boxes()) out.push_back(b.text);
  return out;
}

}  // namespace

// The program runs in a folder of its own, its current folder.
class MainWin : public testing_common::InProgram {
 protected:
};

TEST_F(MainWin, FirstStartWithoutFileOrProfile) {
  Driver driver;
  // With the last argument false the program finds no LEXITO.INI in its folder, so it has to
  // announce that in a box and write the file itself.
  start(driver, nullptr, false);
  MainWindow win(hwndFrame);
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Es existiert noch keine Parameterdatei - Lege neue Datei an."});
  EXPECT_EQ(driver.boxes()[0].owner, 0u) << "shown while the frame is being made";
  EXPECT_TRUE(fs::exists("LEXITO.INI"));
  EXPECT_EQ(is_file_active, 0);
  EXPECT_EQ(win.text(hwndStatus), " Willkommen zu Lexitorium");
  EXPECT_EQ(win.title(), "LEXITORIUM - ein Vokabeltrainer für OS/2");
  EXPECT_NE(Memory, nullptr);
  EXPECT_GE(Current_Date.year, 2024);
}

TEST_F(MainWin, StartWithAFileReadsItAndSaysSo) {
  // Three records on disk must give a voc_index of 3, although two of them are empty: the entries
  // are counted by file size, not by content.
  std::ofstream("SPANISCH.LXT", std::ios::binary) << vocab(3);
  Driver driver;
  start(driver, "SPANISCH.LXT");
  MainWindow win(hwndFrame);
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(is_file_active, 1);
  EXPECT_EQ(voc_index, 3);
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde geöffnet  Aktive Datei: SPANISCH.LXT"_cp);
  // Tool 115 closes the file and tool 105 opens one, so exactly one of the two can be used at a
  // time; here a file is open.
  EXPECT_TRUE(win.toolEnabled(115));
  EXPECT_FALSE(win.toolEnabled(105));
}

TEST_F(MainWin, StartWithAFileThatCannotBeOpened) {
  Driver driver;
  // No such file was written to the folder. The start must survive that: one box, no active file,
  // and the welcome text stays in the status line.
  start(driver, "FEHLT.LXT");
  MainWindow win(hwndFrame);
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Datei konnte nicht geöffnet werden!"_cp});
  EXPECT_EQ(is_file_active, 0);
  EXPECT_EQ(win.text(hwndStatus), " Willkommen zu Lexitorium");
}

TEST_F(MainWin, OpenIsRefusedWhileAFileIsOpenAndCloseWhileNone) {
  std::ofstream("A.LXT", std::ios::binary) << vocab(1);
  Driver driver;
  start(driver, "A.LXT");
  MainWindow win(hwndFrame);
  // The state is looked at only after flush, when the command behind the key has run.
  win.key("Ctrl+O");
  driver.flush();
  win.key("F2");
  driver.flush();
  EXPECT_EQ(texts(driver), std::vector<std::string>(2, "Es ist bereits eine Datei geöffnet!"_cp));
  EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
  EXPECT_EQ(is_file_active, 1);
  EXPECT_STREQ(Current_File_Only, "A.LXT");

  // Closing succeeds without a box, which the total at the end relies on: two refusals while the
  // file is open, none here, then one each for Alt+F3 and Ctrl+S without a file, which makes 4.
  win.key("Alt+F3");

  driver.flush();
  EXPECT_EQ(is_file_active, 0);
  win.key("Alt+F3");
  driver.flush();
  win.key("Ctrl+S");
  driver.flush();
  EXPECT_EQ(texts(driver).back(), "Es ist keine Datei aktiv!");
  EXPECT_EQ(driver.boxes().size(), 4u);
}

TEST_F(MainWin, OpenNewSaveAndCloseFromMenuToolbarAndKeys) {
  std::ofstream("VOK.LXT", std::ios::binary) << vocab(2);
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);

  // The answer to the file dialog is laid down before the command, because the command does not
  // come back until its dialog has ended.
  driver.chooseFile((dir_ / "VOK.LXT").string());
  EXPECT_TRUE(win.choose(105));
  driver.flush();
  EXPECT_EQ(is_file_active, 1);
  EXPECT_EQ(voc_index, 2);
  EXPECT_TRUE(win.toolEnabled(210));
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde geöffnet  Aktive Datei: VOK.LXT"_cp);

  // Ctrl+S: the backup of the file on disk first, then the list.
  head->fremd_vok_1[0] = 'm';
  win.key("Ctrl+S");
  driver.flush();
  EXPECT_EQ(read("VOK.bak"), vocab(2));
  EXPECT_EQ(read("VOK.LXT"), vocab(2, "maus"));
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde gesichert  Aktive Datei: VOK.LXT");

  // Closing writes the list without a backup and discards it.
  head->fremd_vok_1[0] = 'l';
  win.clickTool(115);
  driver.flush();
  EXPECT_EQ(read("VOK.LXT"), vocab(2, "laus"));
  // The backup still says "haus" from the Ctrl+S before. Had closing made a backup, it would hold
  // "maus", the content on disk just before the list with "laus" was written.
  EXPECT_EQ(read("VOK.bak"), vocab(2));
  EXPECT_EQ(is_file_active, 0);
  EXPECT_EQ(voc_index, 0);
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde geschlossen  Aktive Datei: keine");
  EXPECT_FALSE(win.toolEnabled(115));
  EXPECT_TRUE(win.toolEnabled(105));

  // New file through F2: the status text comes before the dialog.
  driver.onDialog(800, [](Dialog& d) {
    // The name is typed without an extension; the file on disk must still be called NEU.LXT.
    d.type(801, "NEU");
    d.press(Key::Enter);
  });
  win.key("F2");
  driver.flush();
  EXPECT_TRUE(fs::exists("NEU.LXT"));
  EXPECT_EQ(is_file_active, 1);
  const auto& st = driver.statusTexts();
  // This has to be an ASSERT: with fewer than two status texts, st.size() - 2 would wrap around
  // and index far outside the vector.
  ASSERT_GE(st.size(), 2u);
  // rfind with position 0 finds the text only at the very start, so this is a test for a prefix;
  // the rest of the status line is left open.
  EXPECT_EQ(st[st.size() - 2].rfind("Neue Datei erstellen", 0), 0u);
  EXPECT_EQ(st.back(), "Datei wurde angelegt  Aktive Datei: NEU.LXT");
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(MainWin, AFailedWriteKeepsTheFileOpenOnSaveCloseAndExit) {
  std::ofstream("VOK.LXT", std::ios::binary) << vocab(2);
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  // Two entries from the file and 40 added in memory make the 42 that voc_index must still show
  // after each failed write.
  for (int i = 0; i < 40; ++i) ASSERT_NE(testing_common::AppendRecord(vocrecord{}), nullptr);
  // Runs in the child process of EXPECT_EXIT, because the lowered file size limit would otherwise
  // hold for the tests that follow. Expectations that fail in the child would not reach the
  // parent, so the three results are gathered in flags and handed over as the exit code.
  const auto fail_writes = [&] {
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error instead, and that error is what the program has to
    // handle.
    signal(SIGXFSZ, SIG_IGN);
    // Room for the backup of two entries and for LEXITO.INI, not for 42 entries.
    const rlimit fsize{8 * VOC_FILE_RECORD, 8 * VOC_FILE_RECORD};
    setrlimit(RLIMIT_FSIZE, &fsize);
    const std::size_t boxes = driver.boxes().size();
    win.key("Ctrl+S");
    driver.flush();  // error box, no status text
    const bool save_ok =
        driver.boxes().size() == boxes + 1 && win.text(hwndStatus).find("gesichert") == std::string::npos;
    win.key("Alt+F3");
    driver.flush();  // error box, the file stays open
    const bool close_ok = is_file_active == 1 && voc_index == 42;
    // Yes is laid down for the question only. The write after it fails, so the program must
    // neither discard the list nor release Memory.
    driver.answer(MBID_YES);
    win.key("Alt+X");
    driver.flush();  // the question, then the error box; the program goes on
    const bool exit_ok = is_file_active == 1 && voc_index == 42 && Memory != nullptr;
    // _Exit leaves without destructors and exit handlers, so the child does not tear down the
    // window and the test folder it shares with the parent.
    std::_Exit(save_ok && close_ok && exit_ok ? 0 : 1);
  };
  EXPECT_EXIT(fail_writes(), testing::ExitedWithCode(0), "");
  // The parent reads the file the child tried to overwrite: it must still hold the two old
  // entries, neither cut short nor partly replaced.
  EXPECT_EQ(read("VOK.LXT"), vocab(2));
}

TEST_F(MainWin, ExitAsksFirstAndWritesTheFileWithoutBackup) {
  std::ofstream("VOK.LXT", std::ios::binary) << vocab(1);
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  // The change exists only in memory. The file therefore shows whether the exit wrote anything:
  // "haus" after No, "maus" after Yes.
  head->fremd_vok_1[0] = 'm';

  driver.answer(MBID_NO);
  win.key("Alt+X");
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Wollen Sie wirklich schon aufhören?"_cp);
  EXPECT_EQ(driver.boxes()[0].title, "Verlassen des Programms");
  EXPECT_EQ(driver.boxes()[0].style, 16404u);
  EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
  EXPECT_EQ(read("VOK.LXT"), vocab(1));
  EXPECT_EQ(is_file_active, 1);
  EXPECT_NE(Memory, nullptr);

  // Changed in memory only, so that the profile read back at the end proves that the exit writes
  // the options as well as the vocabulary.
  lexitorium_options.qo.anz_abfragen = 17;
  driver.answer(MBID_YES);
  win.close();
  driver.flush();  // the window's close button asks the same
  // One question for each attempt to leave and nothing more, so writing the file and the profile
  // brought no error box.
  EXPECT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(read("VOK.LXT"), vocab(1, "maus"));
  EXPECT_FALSE(fs::exists("VOK.bak"));
  EXPECT_EQ(Memory, nullptr);
  // The options are set back to their defaults first; otherwise the 17 still in memory would pass
  // the check even if Read_Options had read nothing.
  Load_Std_Options();
  EXPECT_EQ(Read_Options(0), OPTIONS_READ);
  EXPECT_EQ(lexitorium_options.qo.anz_abfragen, 17);
}

TEST_F(MainWin, HelpCommandsShowTheirPages) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  struct {
    USHORT command;
    HelpPage page;
    ULONG panel;
  } cases[] = {{705, HelpPage::Index, 0}, {710, HelpPage::Panel, 4474}, {715, HelpPage::UsingHelp, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.command));
    EXPECT_TRUE(win.choose(c.command));
    HELPVIEW view;
    EXPECT_TRUE(WinQueryHelpView(hHelp, &view));
    EXPECT_TRUE(view.fVisible);
    EXPECT_EQ(view.page, c.page);
    // The panel number counts only for a page of the kind Panel; the 0 in the other two rows is
    // just a filler and is not compared.
    if (c.page == HelpPage::Panel) {
      EXPECT_EQ(view.idPanel, c.panel);
    }
  }
  win.clickTool(710);
  driver.flush();
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(MainWin, WithoutTheHelpLibraryTheProgramRunsOn) {
  // The test's own folder holds no help library. It must be set before start, since the help
  // instance is made while the program starts.
  WinSetHelpLibraryFolder(dir_.path().c_str());
  Driver driver;
  start(driver);
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Fehler -> WinCreateHelpInstance"});
  EXPECT_EQ(hHelp, 0u);
  MainWindow win(hwndFrame);
  win.choose(710);  // no help instance: no effect, no message
  EXPECT_EQ(driver.boxes().size(), 1u);
}

TEST_F(MainWin, BuildInformationBox) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  win.key("Ctrl+L");
  driver.flush();
  // The reference taken next needs an existing box, so the test stops here if none was shown.
  ASSERT_EQ(driver.boxes().size(), 1u);
  const auto& box = driver.boxes()[0];
  EXPECT_EQ(box.title, "Compile Date & Time");
  EXPECT_EQ(box.style, 16432u);
  EXPECT_EQ(box.owner, hwndClient);
  // Three-letter month, day right-aligned in two places, year; hh:mm:ss.
  EXPECT_TRUE(std::regex_match(box.text, std::regex("Datum: (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                    "[ 123][0-9] [0-9]{4}  Zeit: [0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
      << box.text;
}

TEST_F(MainWin, ProductInformationWithItsTrimmedSystemMenu) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  for (Key close : {Key::Enter, Key::Esc}) {
    SCOPED_TRACE(close == Key::Enter ? "closed with Enter" : "closed with Esc");
    // The handler is set before the command in each pass, and its checks run while the box is
    // open. Enter and Esc must both end it with the same result, 1.
    driver.onDialog(265, [&](Dialog& d) {
      EXPECT_EQ(d.text(266), "Lexitorium");
      EXPECT_EQ(d.text(258), "Der Vokabeltrainer für OS/2"_cp);
      EXPECT_EQ(d.text(257), "Ver. 0.87");
      EXPECT_EQ(d.focused(), DID_ERROR);
      // The system menu of a window is a bar with the single item SC_SYSMENU; the entries the user
      // sees are in that item's submenu. Its handle comes from MM_QUERYITEM, and the count and the
      // ids must be asked of it, not of the bar.
      const HWND list = [&] {
        MENUITEM item{};
        WinSendMsg(WinWindowFromID(d.hwnd(), FID_SYSMENU), MM_QUERYITEM,
                   MPFROM2SHORT(static_cast<SHORT>(SC_SYSMENU), FALSE), MPFROMP(&item));
        return item.hwndSubMenu;
      }();
      // Only what a fixed-size box can do, and no separators.
      std::vector<USHORT> ids;
      const auto n = static_cast<SHORT>(LONGFROMMR(WinSendMsg(list, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
      for (SHORT i = 0; i < n; ++i)
        ids.push_back(SHORT1FROMMR(WinSendMsg(list, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID)));
      // Comparing the whole list checks the order too, and a separator left behind would show up
      // as an additional id.
      EXPECT_EQ(ids, (std::vector<USHORT>{SC_MOVE, SC_CLOSE}));
      d.press(close);
      EXPECT_TRUE(d.dismissed());
      EXPECT_EQ(d.result(), 1u);
    });
    EXPECT_TRUE(win.choose(720));
  }
}

TEST_F(MainWin, SetSysMenuLeavesAMenuOfEnabledEntriesAlone) {
  Driver driver;
  start(driver);
  driver.onDialog(265, [&](Dialog& d) {
    MENUITEM item{};
    const HWND sys = WinWindowFromID(d.hwnd(), FID_SYSMENU);
    WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(static_cast<SHORT>(SC_SYSMENU), FALSE), MPFROMP(&item));
    // The mask MIA_DISABLED with the value 0 clears that attribute, so the move entry is enabled
    // when SetSysMenu looks at the menu again. The count must stay at 2, for move and close.
    WinSendMsg(item.hwndSubMenu, MM_SETITEMATTR, MPFROM2SHORT(static_cast<SHORT>(SC_MOVE), FALSE),
               MPFROM2SHORT(MIA_DISABLED, 0));
    SetSysMenu(d.hwnd());  // already trimmed: nothing more goes
    EXPECT_EQ(LONGFROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 2u);
    // The close entry ends the box like OK.
    WinSendMsg(d.hwnd(), WM_SYSCOMMAND, MPFROMSHORT(static_cast<SHORT>(SC_CLOSE)), MPVOID);
    EXPECT_TRUE(d.dismissed());
  });
  // Called directly instead of through the menu; the handler above runs inside this call, while
  // the box is open.
  ProdInfo();
}

TEST_F(MainWin, ExportNeedsAFileAndSaysHowItWent) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  win.key("Ctrl+E");
  driver.flush();
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Es ist keine Datei aktiv!"});
  // The missing file is noticed before the file dialog, so the user is not asked for a name in
  // vain.
  EXPECT_TRUE(driver.fileDialogs().empty());

  std::ofstream("SPANISCH.LXT", std::ios::binary) << vocab(2);
  driver.chooseFile("SPANISCH.LXT");
  win.key("Ctrl+O");
  driver.flush();
  // A cancelled dialog is not an error: the status line says that nothing was exported, and no box
  // appears.
  driver.cancelFileDialog();
  EXPECT_TRUE(win.choose(CMD_EXPORT));
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde nicht exportiert  Aktive Datei: SPANISCH.LXT");
  driver.chooseFile("SPANISCH.txt");
  win.key("Ctrl+E");
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde exportiert  Aktive Datei: SPANISCH.LXT");
  // Each entry becomes one line ending in CR LF with six tildes. The first has "haus" after the
  // fourth tilde and two more behind it; the empty second entry leaves just the six.
  EXPECT_EQ(read("SPANISCH.txt"), "~~~~haus~~\r\n~~~~~~\r\n");
}

TEST_F(MainWin, TheExportForOtherProgramsNeedsAFileAndSaysHowItWent) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  // Unlike Ctrl+E, which brings a box without a file, this command cannot be chosen at all then,
  // so choose returns false and no box follows.
  EXPECT_FALSE(win.choose(CMD_EXCHANGE)) << "greyed without a file";
  EXPECT_EQ(win.menuText(CMD_EXCHANGE), "Für &andere Programme exportieren...") << "no shortcut";

  std::ofstream("SPANISCH.LXT", std::ios::binary) << vocab(1, "perro");
  driver.chooseFile("SPANISCH.LXT");
  win.key("Ctrl+O");
  driver.flush();
  driver.cancelFileDialog();
  EXPECT_TRUE(win.choose(CMD_EXCHANGE));
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde nicht exportiert  Aktive Datei: SPANISCH.LXT");
  driver.chooseFile("SPANISCH.kvtml", 1);
  EXPECT_TRUE(win.choose(CMD_EXCHANGE));
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "Vokabel-Datei wurde exportiert  Aktive Datei: SPANISCH.LXT");
  EXPECT_NE(read("SPANISCH.kvtml").find("<text>perro</text>"), std::string::npos);
  // Three dialogs came up: opening the file, the cancelled export and the finished one. Index 1 is
  // therefore the first export dialog.
  ASSERT_EQ(driver.fileDialogs().size(), 3u);
  EXPECT_EQ(driver.fileDialogs()[1].title, "Vokabeln für andere Programme exportieren"_cp);
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(MainWin, TheDrillCommandsNeedAFileAndOpenTheQuerySelection) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  win.key("F5");
  driver.flush();
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Es ist keine Datei aktiv!"});
  EXPECT_FALSE(win.toolEnabled(CMD_QUERY_FOREIGN_GERMAN));

  std::ofstream("SPANISCH.LXT", std::ios::binary) << vocab(2);
  driver.chooseFile("SPANISCH.LXT");
  win.key("Ctrl+O");
  driver.flush();
  EXPECT_TRUE(win.toolEnabled(CMD_QUERY_FOREIGN_GERMAN));
  const struct {
    const char* how;
    const char* status;
  } rows[] = {{"F5", "Abfrage Deutsch-Fremd"}, {"F6", "Abfrage Fremd-Deutsch"}, {"tool", "Abfrage Fremd-Deutsch"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    // The checks in the handler run only if the dialog opens. Without this flag a command that did
    // nothing would pass unnoticed.
    bool opened = false;
    driver.onDialog(DLG_QUERY, [&](Dialog& d) {
      opened = true;
      // Checked inside the dialog, so the status text must be set before the dialog opens. Only
      // its beginning is compared.
      EXPECT_EQ(win.text(hwndStatus).rfind(row.status, 0), 0u) << win.text(hwndStatus);
      d.press(Key::Esc);
    });
    // The toolbar button carries the command of F6, foreign to German, and so expects the same
    // status text.
    if (std::string(row.how) == "tool")
      win.clickTool(CMD_QUERY_FOREIGN_GERMAN);
    else
      win.key(row.how);
    driver.flush();
    EXPECT_TRUE(opened);
  }
}

TEST_F(MainWin, ImportNeedsAFileAndSaysHowItWent) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  EXPECT_FALSE(win.choose(CMD_IMPORT)) << "greyed without a file";
  EXPECT_EQ(win.menuText(CMD_IMPORT), "&Importieren...") << "no shortcut";

  std::ofstream("SPANISCH.LXT", std::ios::binary) << vocab(1, "perro");
  // Of the two lines only "gato" is new: "Perro" differs from the existing "perro" in case alone
  // and is passed over. That gives "1 Vokabeln importiert" and a voc_index of 1 + 1 = 2.
  std::ofstream("liste.txt") << "gato\tdie Katze\nPerro\tder Hund\n";
  driver.chooseFile("SPANISCH.LXT");
  win.key("Ctrl+O");
  driver.flush();
  driver.chooseFile("liste.txt");
  // Esc in the import dialog comes after the file was chosen, yet the list must stay at its one
  // entry.
  driver.onDialog(DLG_IMPORT, [](Dialog& d) { d.press(Key::Esc); });
  EXPECT_TRUE(win.choose(CMD_IMPORT));
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "Vokabeln wurden nicht importiert  Aktive Datei: SPANISCH.LXT");
  EXPECT_EQ(voc_index, 1);

  driver.chooseFile("liste.txt");
  driver.onDialog(DLG_IMPORT, [](Dialog& d) { d.press(Key::Enter); });
  EXPECT_TRUE(win.choose(CMD_IMPORT));
  driver.flush();
  EXPECT_EQ(win.text(hwndStatus), "1 Vokabeln importiert  Aktive Datei: SPANISCH.LXT");
  ASSERT_EQ(voc_index, 2);
  EXPECT_STREQ(z->fremd_vok_1, "gato");
  EXPECT_TRUE(driver.boxes().empty());
}
