// The new-file dialog, the open dialog, the error box and the status line,
// driven as a user would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "pm/win/stddlg.h"
#include "shell/stline.h"
#include "store/dbank.h"
#include "store/filedlg.h"
#include "store/vocfile.h"
#include "tests/common/bound.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

namespace {

// Stands in for the main frame: it hands status texts to the status line
// handler, as the frame does, and holds the status line (id 254).
constexpr DlgControl kFrameControls[] = {
    {.kind = CtlKind::StaticText, .id = 254, .text = " Willkommen zu Lexitorium"_cp, .x = 0, .y = 0, .cx = 300,
     .cy = 10, .style = WS_VISIBLE | DT_VCENTER},
};
constexpr DlgTemplate kFrame = {9100, "Rahmen"_cp, FS_DLGBORDER, 300, 40, kFrameControls, std::size(kFrameControls)};

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_STATUSTEXT) {
    Status_Text(static_cast<const char*>(PVOIDFROMMP(mp1)));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

const ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;

}  // namespace

class FileDialogs : public ::testing::Test {
 protected:
  testing_common::Bound frameTemplate_{RT_DIALOG, kFrame.id, &kFrame};
  void SetUp() override {
    char tmpl[] = "/tmp/lexitorium-dlg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    hwndFrame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, FrameProc, 0, kFrame.id, nullptr);
    ASSERT_NE(hwndFrame, 0u);
    hwndStatus = WinWindowFromID(hwndFrame, 254);
    Init_Message_Box();
    ASSERT_EQ(Reserve_Pool(), 0);
    is_file_active = 0;
    std::strcpy(Current_File, "vorher");
    Current_File_Only[0] = '\0';
  }
  void TearDown() override {
    Release_Pool();
    SetMessageHandler(nullptr);
    WinDestroyWindow(hwndFrame);
    hwndFrame = hwndStatus = 0;
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }
  static std::string status_line() {
    char text[200];
    WinQueryWindowText(hwndStatus, sizeof text, text);
    return text;
  }
  static ULONG new_file() { return WinDlgBox(HWND_DESKTOP, hwndFrame, New_File_DlgProc, 0, 800, nullptr); }

  fs::path dir_, old_cwd_;
};

TEST_F(FileDialogs, NewFileAppendsLxtToTheTypedName) {
  struct {
    const char* typed;  // UTF-8, as typed
    const char* file;   // on disk
    const char* part;   // Current_File_Only, code page 850
  } cases[] = {
      {"ABC", "ABC.LXT", "ABC.LXT"},
      {"VOK.LXT", "VOK.LXT.LXT", "VOK.LXT.LXT"},
      {"Übung", "Übung.LXT", "\x9a" "bung.LXT"},
  };
  for (const auto& c : cases) {
    Driver driver;
    is_file_active = 0;
    driver.onDialog(800, [&](Dialog& d) {
      d.type(801, c.typed);
      d.click(805);
      EXPECT_TRUE(d.dismissed());
      EXPECT_EQ(d.result(), 1u);
    });
    EXPECT_EQ(new_file(), 1u);
    driver.flush();
    EXPECT_TRUE(fs::exists(c.file)) << c.file;
    EXPECT_EQ(fs::file_size(c.file), 0u);
    EXPECT_EQ(is_file_active, 1);
    EXPECT_EQ(voc_index, 0);
    EXPECT_STREQ(Current_File_Only, c.part);
    EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{std::string("Datei wurde angelegt  Aktive Datei: ") + c.part});
    EXPECT_EQ(status_line(), std::string("Datei wurde angelegt  Aktive Datei: ") + c.part);
    EXPECT_TRUE(driver.boxes().empty());
  }
}

TEST_F(FileDialogs, NewFileRefusesShortNamesAndExistingFiles) {
  std::ofstream("DAS.LXT") << "keep";
  Driver driver;
  driver.onDialog(800, [&](Dialog& d) {
    d.type(801, "AB");
    d.click(805);
    EXPECT_FALSE(d.dismissed());
    EXPECT_EQ(d.focused(), 801);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Kein gültiger Dateiname!"_cp);
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_EQ(driver.boxes()[0].style, kErrorStyle);
    EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());

    d.clear(801);
    d.type(801, "DAS");
    d.click(805);
    EXPECT_FALSE(d.dismissed());
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].text, "Datei konnte nicht geöffnet werden!"_cp);
    EXPECT_EQ(driver.boxes()[1].owner, hwndFrame);
    EXPECT_EQ(driver.boxes()[1].id, 263u);

    d.press(Key::Esc);  // Esc is ignored
    EXPECT_FALSE(d.dismissed());
    d.click(806);  // "A~bbrechen"
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_EQ(new_file(), 1u);
  EXPECT_EQ(is_file_active, 0);
  EXPECT_FALSE(fs::exists("AB.LXT"));
  std::string kept;
  std::getline(std::ifstream("DAS.LXT"), kept);
  EXPECT_EQ(kept, "keep");
  EXPECT_TRUE(driver.statusTexts().empty());
}

TEST_F(FileDialogs, OpenDialogLoadsTheChosenFile) {
  std::string two(2 * VOC_FILE_RECORD, '\0');
  std::memcpy(&two[0], "haus", 4);
  std::ofstream("SPANISCH.LXT", std::ios::binary) << two;
  Driver driver;
  driver.chooseFile((dir_ / "SPANISCH.LXT").string());
  FileOpen();
  ASSERT_EQ(driver.fileDialogs().size(), 1u);
  const auto& asked = driver.fileDialogs()[0];
  EXPECT_EQ(asked.title, "Vokabeldatei laden");
  EXPECT_EQ(asked.okButton, "Laden");
  EXPECT_EQ(asked.initial, "*.LXT");
  EXPECT_EQ(asked.owner, hwndFrame);
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(is_file_active, 1);
  EXPECT_EQ(voc_index, 2);
  EXPECT_STREQ(head->fremd_vok_1, "haus");
  EXPECT_EQ(std::string(Current_File), (dir_ / "SPANISCH.LXT").string());
  EXPECT_STREQ(Current_File_Only, "SPANISCH.LXT");
}

TEST_F(FileDialogs, CancellingTheOpenDialogChangesNothing) {
  Driver driver;
  driver.cancelFileDialog();
  FileOpen();
  EXPECT_EQ(driver.fileDialogs().size(), 1u);
  EXPECT_EQ(is_file_active, 0);
  EXPECT_STREQ(Current_File, "vorher");
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(FileDialogs, ANameTheProgramCannotHoldIsRefusedAndAskedAgain) {
  Driver driver;
  driver.chooseFile((dir_ / "Preis€.LXT").string());
  driver.cancelFileDialog();
  FileOpen();
  EXPECT_EQ(driver.fileDialogs().size(), 2u);
  ASSERT_EQ(driver.boxes().size(), 1u);
  // The file dialog's own box, under its title.
  EXPECT_EQ(driver.boxes()[0].title, "Vokabeldatei laden");
  EXPECT_EQ(driver.boxes()[0].id, FDLG_MESSAGE_ID);
  EXPECT_EQ(driver.boxes()[0].text, "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"_cp);
  EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
  EXPECT_EQ(is_file_active, 0);
  EXPECT_STREQ(Current_File, "vorher");
}

TEST_F(FileDialogs, StatusLineShowsTheActiveFileOrKeine) {
  Driver driver;
  std::strcpy(Current_File, "/home/anna/VOK/SPANISCH.LXT");
  Extract_Filename();
  is_file_active = 1;
  PostStatusText("Vokabel-Datei wurde gesichert");
  driver.flush();
  EXPECT_EQ(status_line(), "Vokabel-Datei wurde gesichert  Aktive Datei: SPANISCH.LXT");

  is_file_active = 0;
  // Posted from another thread, shown on the user-interface thread.
  std::thread([] { PostStatusText("Vokabel-Datei wurde geschlossen"); }).join();
  driver.flush();
  EXPECT_EQ(status_line(), "Vokabel-Datei wurde geschlossen  Aktive Datei: keine");
  EXPECT_STREQ(Current_File_Only, "keine");

  // A text too long for the line is cut, never overflows.
  const std::string long_text(150, 'x');
  Status_Text(long_text.c_str());
  EXPECT_EQ(std::strlen(ausgabe), sizeof ausgabe - 1);
  EXPECT_EQ(status_line(), std::string(99, 'x'));
  EXPECT_EQ(driver.statusTexts().size(), 3u);
}

TEST_F(FileDialogs, ErrorBoxBelongsToTheFrameOrToNoOneBeforeItExists) {
  Driver driver;
  DisplayMessage("Ungenügender Hauptspeicher!"_cp);
  const HWND frame = hwndFrame;
  hwndFrame = 0;
  DisplayMessage("Could Not Create Main Window");
  hwndFrame = frame;
  ASSERT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(driver.boxes()[0].owner, frame);
  EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
  EXPECT_EQ(driver.boxes()[0].style, 16448u);
  EXPECT_EQ(driver.boxes()[0].id, 263u);
  EXPECT_EQ(driver.boxes()[0].text, "Ungenügender Hauptspeicher!"_cp);
  EXPECT_EQ(driver.boxes()[1].owner, 0u);
}

TEST_F(FileDialogs, HelpWithoutAHelpInstanceDoesNothing) {
  Driver driver;
  hHelp = 0;
  driver.onDialog(800, [](Dialog& d) {
    d.press(Key::F1);
    d.click(809);
    EXPECT_FALSE(d.dismissed());
    d.click(806);
  });
  new_file();
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(FileDialogs, HelpShowsPanel10010OrSaysItFailed) {
  // A copy of the library that can be taken away after the instance exists.
  fs::copy_file(fs::path(LEXITO_HLP_DIR) / "LEXITO.HLP", dir_ / "LEXITO.HLP");
  WinSetHelpLibraryFolder(dir_.c_str());
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = HELPTABLE_RESOURCE(9999);
  init.pszHelpWindowTitle = "Hilfe";
  init.pszHelpLibraryName = "LEXITO.HLP";
  hHelp = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(hHelp, 0u);

  Driver driver;
  driver.onDialog(800, [&](Dialog& d) {
    d.click(809);
    HELPVIEW view;
    ASSERT_TRUE(WinQueryHelpView(hHelp, &view));
    EXPECT_TRUE(view.fVisible);
    EXPECT_EQ(view.idPanel, 10010u);
    EXPECT_TRUE(driver.boxes().empty());
    d.click(806);
  });
  new_file();

  // Without its library the panel cannot be shown: "Hilfe - Fehler", and
  // the dialog stays open.
  WinDestroyHelpInstance(hHelp);
  hHelp = WinCreateHelpInstance(hab, &init);
  fs::remove(dir_ / "LEXITO.HLP");
  driver.onDialog(800, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_FALSE(d.dismissed());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Hilfe - Fehler");
    EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
    d.click(806);
  });
  new_file();
  WinDestroyHelpInstance(hHelp);
  hHelp = 0;
  WinSetHelpLibraryFolder(nullptr);
}
