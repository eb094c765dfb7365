// The import as the user meets it: the open dialog "Vokabeln importieren",
// the dialog "Import prüfen" with its rows, counts and check boxes,
// "~Übernehmen", cancelling, files that cannot be read and the help.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "store/dbank.h"
#include "exchange/import.h"
#include "exchange/importdlg.h"
#include "store/vocfile.h"
#include "tests/common/bound.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/tempdir.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

namespace {

// Every entry's bytes up to the link, in list order.
std::vector<std::string> snapshot() {
  std::vector<std::string> out;
  const vocrecord* r = head;
  // The length is passed explicitly, so zero bytes inside a record count in the comparison too.
  // The walk is bounded by voc_index, so an empty list gives an empty snapshot without a look at
  // head.
  for (LONG i = 0; i < voc_index; ++i, r = r->next) out.emplace_back(reinterpret_cast<const char*>(r), VOC_LINK_OFFSET);
  return out;
}

// The two status texts, in order, that an import without result leaves. Tests compare the whole
// list of texts, so a missing, extra or swapped text fails as well.
const std::vector<std::string> kNotImported = {"Vokabeln importieren", "Vokabeln wurden nicht importiert"};

}  // namespace

// Gives the tests a common start: an active file, a fixed date and a list with the single entry
// perro - der Hund. The duplicate verdicts below rest on that entry, and the expected totals of
// entries start from 1.
class ImportDialog : public testing_common::WithFrame {
 protected:
  void SetUp() override {
    WithFrame::SetUp();
    // These are globals, so they are set anew for each test. The count must be 0 before add()
    // runs, and the import refuses to start without an active file.
    voc_index = 0;
    is_file_active = 1;
    // Cleared first, then set to 7 March 1998, the date that imported entries must carry as their
    // input date.
    Current_Date = {};
    Current_Date.day = 7;
    Current_Date.month = 3;
    Current_Date.year = 1998;
    add("perro", "der Hund");
  }
  static void add(const char* foreign, const char* german) {
    // ASSERT_NE leaves this helper on failure, not its caller. As SetUp calls it, a fatal failure
    // here still keeps the test body from running.
    ASSERT_NE(testing_common::AppendEntry({.foreign1 = foreign, .trans1 = german, .ls = 4}), nullptr);
  }
  // A file in the test's folder; the name to choose in the file dialog.
  std::string file(const char* name, std::string_view bytes) {
    write(dir_ / name, bytes);
    return (dir_ / name).string();
  }
};

TEST_F(ImportDialog, ShowsEveryLineWithItsVerdictAndTakesTheNewOnes) {
  Driver driver;
  // Five lines, one for each case: a line with two translations, a duplicate that differs in its
  // capital, an empty line, a line without a translation and one with a character outside ASCII.
  driver.chooseFile(file("Wörter.txt", "gato\tdie Katze\tder Kater\nPerro\tder Hund\n\ncasa\n\xC3\xB1u\tdas Gnu\n"));
  // The handler has to be in place before Import_Vocabulary, which opens the dialog and comes back
  // after it is dismissed. The checks after that call therefore see the finished import.
  driver.onDialog(DLG_IMPORT, [&](Dialog& d) {
    EXPECT_EQ(d.text(IMPORT_FILE), "Datei: Wörter.txt"_cp);
    EXPECT_EQ(d.text(IMPORT_FORMAT), "Form: Liste mit Tabulatoren, Zeichensatz UTF-8");
    // The empty third line gets no row but still counts in the numbering: casa is shown as 4 and
    // ñu as 5, though they are the third and fourth rows.
    ASSERT_EQ(d.rowCount(IMPORT_LIST), 4);
    EXPECT_EQ(d.row(IMPORT_LIST, 0), "    1  neu                gato - die Katze / der Kater");
    EXPECT_EQ(d.row(IMPORT_LIST, 1), "    2  schon vorhanden    Perro - der Hund");
    EXPECT_EQ(d.row(IMPORT_LIST, 2), "    4  unvollständig      casa - "_cp);
    EXPECT_EQ(d.row(IMPORT_LIST, 3), "    5  neu                ñu - das Gnu"_cp);
    // In the order of ImportVerdict. The two ones are the duplicate Perro and the incomplete casa;
    // together with the two new lines they make up the four rows.
    const char* counts[] = {"2", "1", "0", "0", "1", "0"};
    for (int v = 0; v < IMPORT_VERDICTS; ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(d.text(IMPORT_COUNT(v)), counts[v]);
      EXPECT_EQ(d.text(IMPORT_COUNT_LABEL(v)), Import_Verdict_Text(static_cast<ImportVerdict>(v)));
    }
    EXPECT_FALSE(d.checked(IMPORT_CUT));
    EXPECT_FALSE(d.checked(IMPORT_SWAP));
    EXPECT_TRUE(d.enabled(IMPORT_SWAP));
    EXPECT_EQ(d.focused(), IMPORT_TAKE) << "Enter takes the lines";
    EXPECT_EQ(voc_index, 1) << "nothing changes before \"~Übernehmen\"";
    d.press(Key::Enter);
    EXPECT_TRUE(d.dismissed());
  });
  Import_Vocabulary();
  driver.flush();

  ASSERT_EQ(driver.fileDialogs().size(), 1u);
  const auto& asked = driver.fileDialogs()[0];
  EXPECT_EQ(asked.title, "Vokabeln importieren");
  EXPECT_EQ(asked.okButton, "Importieren");
  EXPECT_EQ(asked.initial, "") << "no name: the dialog starts in the current folder";
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.owner, hwndFrame);
  EXPECT_EQ(asked.filters, (std::vector<std::string>{"Vokabellisten (*.txt *.csv *.tsv *.kvtml)", "Alle Dateien (*)"}));

  // One entry from SetUp and the two new lines; the duplicate and the incomplete line are left
  // out.
  ASSERT_EQ(voc_index, 3);
  // Positions count from 1: perro keeps the first place, and the imported lines follow in the
  // order of the file, so gato is at 2.
  voc_position = 2;
  const vocrecord* gato = Get_Pointer();
  EXPECT_STREQ(gato->fremd_vok_1, "gato");
  EXPECT_STREQ(gato->trans_2, "der Kater");
  // The file held ñ as the two UTF-8 bytes C3 B1; the list keeps it as the single byte A4 of code
  // page 850.
  EXPECT_STREQ(z->fremd_vok_1, "\xA4u");
  // The cast gives both elements one type, without which the braced list of the loop has no type
  // to deduce.
  for (const vocrecord* r : {gato, static_cast<const vocrecord*>(z)}) {
    EXPECT_EQ(r->input.day, 7);
    EXPECT_EQ(r->input.month, 3);
    EXPECT_EQ(r->input.year, 1998);
    EXPECT_EQ(r->ls, 1);
    EXPECT_EQ(r->status, 22);
    EXPECT_EQ(r->last_repeat.year, 1);
  }
  EXPECT_EQ(driver.statusTexts(), (std::vector<std::string>{"Vokabeln importieren", "2 Vokabeln importiert"}));
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ImportDialog, TheCheckBoxesJudgeTheLinesAnewAtOnce) {
  // 45 characters, six more than the 39 that a text can keep.
  const std::string longHouse(45, 'h');
  Driver driver;
  // Unswapped, the long text is the translation of the first line and "der Hund" is the foreign
  // form of the second. Swapped, the long text becomes the foreign form and the second line
  // collides with the entry perro.
  driver.chooseFile(file("liste.csv", "das Haus;" + longHouse + "\nder Hund;perro\n"));
  driver.onDialog(DLG_IMPORT, [&](Dialog& d) {
    EXPECT_EQ(d.text(IMPORT_FORMAT), "Form: Liste mit Semikolons, Zeichensatz UTF-8");
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_TOO_LONG)), "1");
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_NEW)), "1") << "\"der Hund\" is a new foreign form before the swap";

    d.press("Alt+S");  // "~Spalten tauschen"
    EXPECT_TRUE(d.checked(IMPORT_SWAP));
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_DUPLICATE)), "1") << "swapped, perro is in the list";
    // Swapping moves the long text to the other column, where it is still too long, so this count
    // stays.
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_TOO_LONG)), "1");
    EXPECT_EQ(d.row(IMPORT_LIST, 1), "    2  schon vorhanden    perro - der Hund");

    d.press("Alt+K");  // "Zu lange Texte ~kürzen"
    EXPECT_TRUE(d.checked(IMPORT_CUT));
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_TOO_LONG)), "0");
    // Both settings now apply together: the first line, swapped and cut to 39 characters, has
    // become new, while the second stays a duplicate.
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_NEW)), "1");
    EXPECT_EQ(d.row(IMPORT_LIST, 0), "    1  neu                " + std::string(39, 'h') + " - das Haus");

    // Clearing the box brings the verdict back, so lines are judged from their full texts and not
    // from what an earlier cut left. It is checked again below because without the cut no line
    // would be new.
    d.check(IMPORT_CUT, false);
    EXPECT_EQ(d.text(IMPORT_COUNT(IMPORT_TOO_LONG)), "1");
    d.check(IMPORT_CUT, true);
    d.click(IMPORT_TAKE);
    EXPECT_TRUE(d.dismissed());
  });
  Import_Vocabulary();
  driver.flush();
  ASSERT_EQ(voc_index, 2);
  EXPECT_EQ(std::string(z->fremd_vok_1), std::string(39, 'h'));
  EXPECT_STREQ(z->trans_1, "das Haus");
  EXPECT_EQ(driver.statusTexts().back(), "1 Vokabeln importiert");

  // An export has no columns to swap.
  driver.chooseFile(file("export.txt", "Haus~~~~house~~\r\n"));
  driver.onDialog(DLG_IMPORT, [&](Dialog& d) {
    EXPECT_EQ(d.text(IMPORT_FORMAT), "Form: Export von Lexitorium (Texte mit ~), Zeichensatz UTF-8");
    EXPECT_FALSE(d.enabled(IMPORT_SWAP));
    d.click(IMPORT_CANCEL);
  });
  Import_Vocabulary();
}

TEST_F(ImportDialog, CancellingChangesNothing) {
  // Neither gato nor rana is in the list, nor are their translations, so both lines could be taken
  // with or without the swap. An unchanged list is thus due to the cancelling.
  const std::string name = file("liste.txt", "gato;die Katze\nrana;der Frosch\n");
  const std::vector<std::string> before = snapshot();
  struct Way {
    const char* what;
    std::function<void(Dialog&)> cancel;
  };
  const Way ways[] = {
      {"the button", [](Dialog& d) { d.click(IMPORT_CANCEL); }},
      {"Esc", [](Dialog& d) { d.press(Key::Esc); }},
      {"Alt+A", [](Dialog& d) { d.press("Alt+A"); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    // A fresh driver for each way, so that boxes() below tells of this round alone.
    Driver driver;
    driver.chooseFile(name);
    driver.onDialog(DLG_IMPORT, [&](Dialog& d) {
      // Both settings are changed first, to show that judging the lines anew leaves the list alone
      // too.
      d.check(IMPORT_CUT);
      d.check(IMPORT_SWAP);
      w.cancel(d);
      EXPECT_TRUE(d.dismissed());
      EXPECT_EQ(d.result(), 0u);
    });
    // Called directly instead of through Import_Vocabulary, to see the return value: -1 for a
    // cancelled import.
    EXPECT_EQ(Import_File_From_Disk(hwndFrame), -1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(driver.boxes().empty());
  }
  // Cancelling the file dialog: not even "Import prüfen" comes.
  Driver driver;
  driver.cancelFileDialog();
  Import_Vocabulary();
  driver.flush();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(driver.statusTexts(), kNotImported);
}

TEST_F(ImportDialog, AFileThatCannotBeReadGivesAnErrorBoxAndChangesNothing) {
  fs::create_directory(dir_ / "Ordner");
  struct Case {
    std::string name;
    const char* message;  // UTF-8
  };
  // The files are written while this table is built. A missing file and a folder share one
  // message, and the last file is a single byte over the limit.
  const Case cases[] = {
      {(dir_ / "fehlt.txt").string(), "Die Datei konnte nicht gelesen werden!"},
      {(dir_ / "Ordner").string(), "Die Datei konnte nicht gelesen werden!"},
      {file("VOK.LXT", std::string(VOC_FILE_RECORD, '\0')),
       "Die Datei ist keine Textdatei und kann nicht importiert werden!"},
      {file("leer.txt", ""), "Die Datei enthält keine Zeilen zum Importieren!"},
      {file("riesig.txt", std::string(IMPORT_MAX_BYTES + 1, 'x')),
       "Die Datei ist zu groß für den Import (höchstens 2 MB)!"},
  };
  const std::vector<std::string> before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver driver;
    driver.chooseFile(c.name);
    Import_Vocabulary();
    driver.flush();
    ASSERT_EQ(driver.boxes().size(), 1u);
    // Box texts are in code page 850, so they are converted before the comparison; otherwise
    // "enthält" and "groß" would not match.
    EXPECT_EQ(cp850::to_utf8(driver.boxes()[0].text), c.message);
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
    EXPECT_EQ(driver.boxes()[0].style, MB_OK | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(driver.statusTexts(), kNotImported);
  }
}

TEST_F(ImportDialog, NeedsAnOpenFile) {
  // Takes back what SetUp set. The refusal comes before the file dialog and leaves no status text,
  // unlike a cancelled or failed import.
  is_file_active = 0;
  Driver driver;
  Import_Vocabulary();
  driver.flush();
  EXPECT_TRUE(driver.fileDialogs().empty());
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es ist keine Datei aktiv!");
  EXPECT_TRUE(driver.statusTexts().empty());
}

TEST_F(ImportDialog, HelpShowsPanel10035) {
  // Set before the help instance is created, so that the library named below is looked for in this
  // folder.
  WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = HELPTABLE_RESOURCE(9999);
  init.pszHelpWindowTitle = "Hilfe";
  init.pszHelpLibraryName = "LEXITO.HLP";
  hHelp = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(hHelp, 0u);
  Driver driver;
  driver.chooseFile(file("liste.txt", "gato;die Katze\n"));
  driver.onDialog(DLG_IMPORT, [&](Dialog& d) {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(byKey ? "F1" : "the button");
      WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMLONG(HELP_NEWFILE), MPFROMLONG(HM_RESOURCEID));  // another panel first
      if (byKey)
        d.press(Key::F1);
      else
        d.click(IMPORT_HELP);
      HELPVIEW view;
      ASSERT_TRUE(WinQueryHelpView(hHelp, &view));
      EXPECT_TRUE(view.fVisible);
      EXPECT_EQ(view.idPanel, HELP_IMPORT);
      // Help must leave the dialog open: the second round and the cancelling after the loop still
      // need it.
      EXPECT_FALSE(d.dismissed());
    }
    d.click(IMPORT_CANCEL);
  });
  Import_Vocabulary();
  EXPECT_TRUE(driver.boxes().empty());
  WinDestroyHelpInstance(hHelp);
  // hHelp is a global, so it must not keep the destroyed handle for the tests that follow; the
  // library folder is reset for the same reason.
  hHelp = 0;
  WinSetHelpLibraryFolder(nullptr);
}
