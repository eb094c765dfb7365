// The new-file dialog, the open dialog, the export, the error box and the
// help of the dialog, driven as a user would.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "pm/win/stddlg.h"
#include "store/dbank.h"
#include "exchange/exchange.h"
#include "exchange/exportdlg.h"
#include "store/filedlg.h"
#include "store/vocfile.h"
#include "tests/common/bound.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/programhelp.h"
#include "tests/common/tempdir.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

namespace {

const ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;

}  // namespace

// Each test runs in a folder of its own, its current folder.
class FileDialogs : public testing_common::WithFrame {
 protected:
  // Current_File gets a known text so that a test can prove a cancelled or refused dialog left it
  // alone, and is_file_active starts at 0 so that a 1 can only come from the code under test.
  void SetUp() override {
    WithFrame::SetUp();
    is_file_active = 0;
    std::strcpy(Current_File, "vorher");
    Current_File_Only[0] = '\0';
  }
  // WinDlgBox is modal and returns only once the dialog is dismissed, so the steps given to
  // onDialog must be registered before this call and must end by closing the dialog.
  static ULONG new_file() { return WinDlgBox(HWND_DESKTOP, hwndFrame, New_File_DlgProc, 0, 800, nullptr); }
};

TEST_F(FileDialogs, NewFileAppendsLxtToTheTypedName) {
  // The ending is appended without a look at what was typed, so VOK.LXT becomes VOK.LXT.LXT. The
  // name on disk is UTF-8 while Current_File_Only holds code page 850, where the Ü is the single
  // byte 9A; its literal is split because the b that follows is a hex digit.
  struct {
    const char* typed;  // UTF-8, as typed
    const char* file;   // on disk
    const char* part;   // Current_File_Only, code page 850
  } cases[] = {
      {"ABC", "ABC.LXT", "ABC.LXT"},
      {"VOK.LXT", "VOK.LXT.LXT", "VOK.LXT.LXT"},
      {"Übung", "Übung.LXT",
       "\x9a"
       "bung.LXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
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
    EXPECT_TRUE(fs::exists(c.file));
    if (fs::exists(c.file)) {
      // A new file has no header: zero bytes on disk stand for an empty list, as voc_index 0
      // confirms below.
      EXPECT_EQ(fs::file_size(c.file), 0u);
    }
    EXPECT_EQ(is_file_active, 1);
    EXPECT_EQ(voc_index, 0);
    EXPECT_STREQ(Current_File_Only, c.part);
    EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Datei wurde angelegt"});
    EXPECT_TRUE(driver.boxes().empty());
  }
}

// One dialog goes through three steps: a name that is too short, a name whose file exists, and the
// cancel button. Each refusal must leave the dialog open so that the next step can run in it.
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
  // Cancelling returns 1 just as a successful creation does, so a caller has to look at
  // is_file_active to learn whether a file was made.
  EXPECT_EQ(new_file(), 1u);
  EXPECT_EQ(is_file_active, 0);
  EXPECT_FALSE(fs::exists("AB.LXT"));
  std::string kept;
  std::getline(std::ifstream("DAS.LXT"), kept);
  EXPECT_EQ(kept, "keep");
  EXPECT_TRUE(driver.statusTexts().empty());
}

TEST_F(FileDialogs, OpenDialogLoadsTheChosenFile) {
  // A file is plain records of VOC_FILE_RECORD bytes, so twice that length loads as two entries.
  // The first foreign form sits at the start of a record, and the zero bytes behind haus end the
  // text.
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

// Code page 850 has no euro sign, so the chosen name cannot be converted. The dialog reports that
// and asks again, which is why a second answer, the cancel, has to be queued to end it.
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

TEST_F(FileDialogs, ErrorBoxBelongsToTheFrameOrToNoOneBeforeItExists) {
  Driver driver;
  DisplayMessage("Ungenügender Hauptspeicher!"_cp);
  // The handle is put back before the first assertion, so a failing ASSERT cannot leave the tests
  // after this one or the clean-up without a frame.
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

// The first dialog shows the panel and no box; the second, opened after the library is lost, gets
// the box. The order matters, since the library is not brought back.
TEST_F(FileDialogs, HelpShowsPanel10010OrSaysItFailed) {
  testing_common::ProgramHelp help;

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
  help.loseLibrary();
  driver.onDialog(800, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_FALSE(d.dismissed());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Hilfe - Fehler");
    EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
    d.click(806);
  });
  new_file();
}

// ---- Export -----------------------------------------------------------------------

class Export : public FileDialogs {
 protected:
  // FileDialogs::SetUp runs first because it clears is_file_active and overwrites Current_File.
  // Extract_Filename then works from the path just copied, so Current_File_Only becomes
  // VOKABELN.LXT, the name the proposals are built from.
  void SetUp() override {
    FileDialogs::SetUp();
    std::strcpy(Current_File, (dir_.path() / "VOKABELN.LXT").c_str());
    Extract_Filename();
    is_file_active = 1;
    for (const char* w : {"house", "Straße"_cp})
      ASSERT_NE(testing_common::AppendEntry({.foreign1 = w, .trans1 = "Haus"}), nullptr);
  }
  // Four ~ follow Haus: its own and those of three empty meanings. Two follow the foreign form:
  // its own and that of the empty second form. The lines are 17 and 18 bytes, 35 together.
  static constexpr const char* kText =
      "Haus~~~~house~~\r\nHaus~~~~Stra\xe1"
      "e~~\r\n";
};

TEST_F(Export, ProposesTheNameWithTxtAndWritesTheList) {
  Driver driver;
  driver.chooseFile((dir_.path() / "VOKABELN.txt").string());
  EXPECT_EQ(Export_File_To_Disk(hwndFrame), 0);
  ASSERT_EQ(driver.fileDialogs().size(), 1u);
  const auto& f = driver.fileDialogs()[0];
  EXPECT_EQ(f.title, "Vokabeldatei exportieren");
  EXPECT_EQ(f.okButton, "Exportieren");
  EXPECT_EQ(f.initial, "VOKABELN.txt") << "no folder: the dialog starts in the current one";
  EXPECT_FALSE(f.open);
  EXPECT_EQ(f.owner, hwndFrame);
  EXPECT_EQ(read("VOKABELN.txt"), kText);
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(Export, CancellingWritesNothingAndAnExistingFileIsReplacedWhole) {
  // 5000 bytes are far more than the 35 of the export, so writing over the start without cutting
  // the file would leave a tail of x.
  write("ALT.txt", std::string(5000, 'x'));
  {
    Driver driver;
    driver.cancelFileDialog();
    EXPECT_EQ(Export_File_To_Disk(hwndFrame), -1);
  }
  EXPECT_EQ(listing(), (std::set<std::string>{"ALT.txt"}));
  Driver driver;
  driver.chooseFile((dir_.path() / "ALT.txt").string());
  EXPECT_EQ(Export_File_To_Disk(hwndFrame), 0);
  EXPECT_EQ(read("ALT.txt"), kText);
  EXPECT_EQ(listing(), (std::set<std::string>{"ALT.txt"}));
}

TEST_F(Export, NamesTooLongForTheExportAreRefused) {
  {
    // The name part of the open file: 79 characters pass, 80 do not.
    Driver driver;
    // 76 letters and .LXT make 80 characters, one too many. The refusal comes before any file
    // dialog opens.
    std::strcpy(Current_File_Only, (std::string(76, 'n') + ".LXT").c_str());
    EXPECT_EQ(Export_File_To_Disk(hwndFrame), -1);
    EXPECT_TRUE(driver.fileDialogs().empty());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text,
              "Der Name der Vokabeldatei ist für den Export zu lang (höchstens 79 Zeichen)!"_cp);
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
  }
  std::strcpy(Current_File_Only, "VOKABELN.LXT");
  // The name chosen: 199 characters pass, 200 do not.
  const std::string folder = dir_.path().string() + "/";
  for (std::size_t length : {199u, 200u}) {
    SCOPED_TRACE(length);
    Driver driver;
    // Pads the whole path, folder included, to exactly 199 or 200 characters. The folder's own
    // path must be shorter than 199, or the unsigned subtraction would wrap.
    const std::string name = folder + std::string(length - folder.size(), 'e');
    driver.chooseFile(name);
    const bool fits = length <= 199;
    EXPECT_EQ(Export_File_To_Disk(hwndFrame), fits ? 0 : -1);
    EXPECT_EQ(fs::exists(name), fits);
    EXPECT_EQ(driver.boxes().size(), fits ? 0u : 1u);
    if (!fits) {
      EXPECT_EQ(driver.boxes()[0].text,
                "Der gewählte Dateiname ist für den Export zu lang (höchstens 199 Zeichen)!"_cp);
    }
  }
}

TEST_F(Export, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  const std::string old(300, 'o');
  write("ALT.txt", old);
  // A file-size limit below the export's size makes the write fail, even as
  // root; the child process reports what it saw.
  const auto export_over_the_limit = [this] {
    // The default action of SIGXFSZ ends the process. Ignored, the signal lets the write fail with
    // an error that the export can report.
    signal(SIGXFSZ, SIG_IGN);
    // The export is 35 bytes, so 30 cuts it short. Soft and hard limit are both set, and they bind
    // only the child process.
    const rlimit fsize{30, 30};
    setrlimit(RLIMIT_FSIZE, &fsize);
    Driver driver;
    driver.chooseFile((dir_.path() / "ALT.txt").string());
    // Results go into bools because a failed EXPECT in the child would not count in the parent;
    // only the exit code reaches it.
    const bool failed = Export_File_To_Disk(hwndFrame) == -1;
    const bool told = driver.boxes().size() == 1 &&
                      driver.boxes()[0].text == "Exportierte Datei konnte nicht geschlossen werden" &&
                      driver.boxes()[0].title == "Fehler" && driver.boxes()[0].id == 263;
    // _Exit runs no destructors or exit handlers, so the child does not clean up the folder that
    // the parent checks next.
    std::_Exit(failed && told ? 0 : 1);
  };
  EXPECT_EXIT(export_over_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read("ALT.txt"), old);
  EXPECT_EQ(listing(), (std::set<std::string>{"ALT.txt"}));
}

// ---- Export for other programs -----------------------------------------------------

using ExchangeExport = Export;

// The alias of Export gives these tests a suite name of their own with the same set-up. The
// proposed name ends in .txt in both rounds; the second round picks the other type and a name of
// its own through chooseFile.
TEST_F(ExchangeExport, OffersTheTwoTypesAndWritesTheOneChosen) {
  for (ULONG type : {EXCHANGE_TABLE, EXCHANGE_KVTML}) {
    SCOPED_TRACE(type);
    Driver driver;
    const char* name = type == EXCHANGE_TABLE ? "VOKABELN.txt" : "andere.kvtml";
    driver.chooseFile((dir_.path() / name).string(), type);
    EXPECT_EQ(Exchange_File_To_Disk(hwndFrame), 0);
    ASSERT_EQ(driver.fileDialogs().size(), 1u);
    const auto& f = driver.fileDialogs()[0];
    EXPECT_EQ(f.title, "Vokabeln für andere Programme exportieren"_cp);
    EXPECT_EQ(f.okButton, "Exportieren");
    EXPECT_EQ(f.initial, "VOKABELN.txt") << "no folder: the dialog starts in the current one";
    EXPECT_FALSE(f.open);
    EXPECT_EQ(f.owner, hwndFrame);
    EXPECT_EQ(f.filters, (std::vector<std::string>{"Tabelle mit Tabulatoren (*.txt)", "KVTML 2.0 (*.kvtml)"}));
    // This compares the file with the program's own generators, so it proves only which one was
    // written. The literal beginnings after the loop check the formats themselves.
    EXPECT_EQ(read(name), type == EXCHANGE_TABLE ? Exchange_Table_Text() : Exchange_Kvtml_Text("VOKABELN.LXT"));
    EXPECT_TRUE(driver.boxes().empty());
  }
  EXPECT_EQ(read("VOKABELN.txt").substr(0, 15), "#separator:tab\n");
  EXPECT_EQ(read("andere.kvtml").substr(0, 5), "<?xml");
}

TEST_F(ExchangeExport, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  const std::string old(300, 'o');
  write("ALT.kvtml", old);
  // As for the export: a file-size limit below the file's size.
  const auto export_over_the_limit = [this] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fsize{30, 30};
    setrlimit(RLIMIT_FSIZE, &fsize);
    Driver driver;
    driver.chooseFile((dir_.path() / "ALT.kvtml").string(), EXCHANGE_KVTML);
    const bool failed = Exchange_File_To_Disk(hwndFrame) == -1;
    const bool told = driver.boxes().size() == 1 &&
                      driver.boxes()[0].text == "Die Datei konnte nicht geschrieben werden!" &&
                      driver.boxes()[0].title == "Fehler" && driver.boxes()[0].style == kErrorStyle &&
                      driver.boxes()[0].owner == hwndFrame;
    std::_Exit(failed && told ? 0 : 1);
  };
  EXPECT_EXIT(export_over_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read("ALT.kvtml"), old);
  // A folder that does not exist.
  Driver driver;
  // The folder fehlt is not created by the test, so the file cannot be opened at all. The listing
  // afterwards shows that the export does not make the folder either.
  driver.chooseFile((dir_.path() / "fehlt" / "x.txt").string());
  EXPECT_EQ(Exchange_File_To_Disk(hwndFrame), -1);
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Die Datei konnte nicht geschrieben werden!");
  EXPECT_EQ(listing(), (std::set<std::string>{"ALT.kvtml"}));
}
