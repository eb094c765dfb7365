// The print settings dialog driven as a user would, on stand-in print queues
// that print into PDF files: the opening, the checks of "~Druck starten" in
// their order, the stored options, the sort before printing, the chosen
// queue and copies, the tone, the font dialog, the keyboard and the help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "pm/base/dosbeep.h"
#include "pm/help/helpmgr.h"
#include "resources/ids.h"
#include "tests/common/listcheck.h"
#include "tests/print/fixture.h"

namespace fs = std::filesystem;
using pm::PrintRecord;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::PrintLog;
using print_test::Entry;
using testing_common::ExpectWellFormed;
using testing_common::ListWords;

namespace {

constexpr ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;  // 16448

const char* const kNoQueue = "Es ist kein Druckertreiber im System installiert!";
// The three texts with an umlaut carry _cp because the program's texts are in code page 850, while
// this source holds them as written. The text above is plain ASCII and reads the same in both.
const char* const kNoDevice = "Bitte wählen Sie einen Drucker aus!"_cp;
const char* const kNoSortOrder = "Bitte wählen Sie eine Sortierfolge aus."_cp;
const char* const kNoCopies = "Bitte wählen Sie mindestens eine Kopie aus."_cp;

// The tones played meanwhile: their length in samples and how often the
// wave crossed zero.
struct Tone {
  std::size_t samples;
  int crossings;
};
// Guards g_tones: note_tone appends under it, and the fixture and the tests take it before they
// clear or read the list.
std::mutex g_tonesLock;
std::vector<Tone> g_tones;

// Stands in for the tone player and keeps two figures instead of the wave. A crossing is a sign
// change between neighbours, with zero counted as positive: 5, -3, -2, 0 gives 2. Fewer than two
// samples give 0. The counting is done before the lock is taken, so the lock is held just for the
// append.
void note_tone(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  const std::lock_guard hold(g_tonesLock);
  g_tones.push_back({samples.size(), crossings});
}

std::vector<std::string> rows_of(const Dialog& d, USHORT id) {
  std::vector<std::string> out;
  for (int i = 0; i < d.rowCount(id); ++i) out.push_back(d.row(id, i));
  return out;
}

// The entry lines drawn, in the order drawn.
std::vector<std::string> printed_lines(const std::vector<PrintRecord>& log) {
  std::vector<std::string> out;
  // The x position tells the entry lines from the page heading and the rule, which start further
  // left. Text drawn at another x is left out, so the result can be compared directly with
  // list_lines().
  for (const PrintRecord& r : log)
    if (r.kind == PrintRecord::Text && r.x == PRINT_LEFT_MARGIN) out.push_back(r.text);
  return out;
}

}  // namespace

// Fixture for the dialog tests: standard options and a fresh list from the base class, plus a tone
// player that records instead of sounding. A test usually adds entries, sets up queues on its own
// Driver, hands a script to print(), and calls jobs_ended() before it looks at the output of a
// job.
class PrintDialog : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The former player is kept so that TearDown can put it back; the player is a setting of the
    // whole process, not of this test.
    previousPlayer_ = DosSetTonePlayer(note_tone);
    const std::lock_guard hold(g_tonesLock);
    // g_tones is global, so tones of an earlier test in the same process would otherwise be
    // counted here.
    g_tones.clear();
  }
  void TearDown() override {
    // Waiting comes before the player is changed back, so that a tone still under way ends with
    // note_tone and not with the restored player.
    DosBeepWait();
    DosSetTonePlayer(previousPlayer_);
    PrintTest::TearDown();
  }

  // Two stand-in queues, "Buero" and "PDF", each printing into its file.
  void two_queues(Driver& driver) {
    // The order matters to the tests: the device list opens on "Buero" as row 0, and
    // chooseItem(PRINT_DEVICE, 1) means "PDF". The different file names show afterwards which
    // queue was used.
    driver.standInQueues({{"Buero", "PSCRIPT.Laser", "Im Buero", "Raum 2", (dir_ / "buero.pdf").string()},
                          {"PDF", "CUPS-PDF", "", "", (dir_ / "pdf.pdf").string()}});
  }

  // Command 405 with this script in the dialog.
  static void print(Driver& driver, pmtest::Script script) {
    // The script has to be queued before the command, because the dialog runs modally inside
    // Print_Vocabulary() and takes its script there. The flush then delivers the messages still
    // waiting, such as status texts.
    driver.onDialog(DLG_PRINT, std::move(script));
    Print_Vocabulary();
    driver.flush();
  }

  // Waits until the jobs started have said "Druck beendet".
  static bool jobs_ended(Driver& driver, int jobs = 1) {
    // Counts over all status texts this driver has logged, not just new ones, and needs the exact
    // number: after a second job on the same driver, jobs must be 2. The text is compared whole,
    // without a file name, since no vocabulary file is open here. After 30 seconds without a match
    // the result is false.
    return driver.deliverUntil(
        [&] {
          int n = 0;
          for (const std::string& s : driver.statusTexts()) n += s == "Druck beendet";
          return n == jobs;
        },
        30000);
  }

  PFNTONEPLAYER previousPlayer_ = nullptr;
};

TEST_F(PrintDialog, OpensWithTheQueuesInTheSpoolersOrderAndTheStoredOptions) {
  add_words(3);
  // Copies and sort order differ from the standard values (1 and SORT_AL), so the dialog can only
  // show them if it reads the stored options.
  lexitorium_options.po.count_copies = 3;
  std::strcpy(lexitorium_options.po.sortier_folge, SORT_WI);
  std::strcpy(lexitorium_options.po.device, "PDF");  // not chosen: the list starts on the first queue
  Driver driver;
  driver.standInQueues({{"Zeta", "", "", "", ""}, {"Alpha", "", "", "", ""}, {"Mitte", "", "", "", ""}});
  PrintLog log;
  print(driver, [](Dialog& d) {
    EXPECT_EQ(rows_of(d, PRINT_DEVICE), (std::vector<std::string>{"Zeta", "Alpha", "Mitte"}));
    EXPECT_EQ(d.text(PRINT_DEVICE), "Zeta");
    EXPECT_EQ(rows_of(d, PRINT_SORT), (std::vector<std::string>{SORT_AL, SORT_LS, SORT_ED, SORT_LD, SORT_WI}));
    EXPECT_EQ(d.shown(PRINT_SORT), "Wissensstand ↑");
    EXPECT_EQ(d.text(PRINT_COPIES), "3");
    EXPECT_EQ(d.text(PRINT_FONT), "Courier");
    EXPECT_TRUE(d.readOnly(PRINT_FONT));
    EXPECT_EQ(d.textLimit(PRINT_FONT), 45);
    EXPECT_EQ(d.rowCount(PRINT_PAPER), 0);
    EXPECT_EQ(d.text(PRINT_PAPER), "");
    EXPECT_FALSE(d.checked(PRINT_SAVE_OPTIONS));
    EXPECT_EQ(d.focused(), PRINT_COPIES);
    d.click(PRINT_CANCEL);
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_TRUE(driver.boxes().empty());
  // This one text comes from the command itself. No "Druck beendet" follows it, and the empty
  // print log below agrees that cancelling started no job.
  EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Drucken der Vokabel-Datei"});
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"wort001", "wort002", "wort003"}));
}

TEST_F(PrintDialog, WithoutAnyQueueOnlyTheMessageShowsAndTheDialogIsGone) {
  add_words(3);
  Driver driver;
  driver.standInQueues({});
  PrintLog log;
  // Called directly and not through print(), which would queue a script that no dialog ever takes.
  Print_Vocabulary();  // the dialog ends while it opens: no modal run, no script
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, kNoQueue);
  EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
  EXPECT_EQ(driver.boxes()[0].style, kErrorStyle);
  EXPECT_EQ(driver.boxes()[0].id, ID_MESSAGEBOX);
  EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Drucken der Vokabel-Datei"});
  EXPECT_TRUE(log.records().empty());
}

TEST_F(PrintDialog, TheChecksRunInTheOrderDeviceSortOrderCopies) {
  add_words(3);
  struct Row {
    const char* device;  // nullptr: as the dialog opened, the first queue
    const char* sort;    // nullptr: as the dialog opened
    const char* copies;  // typed over the shown number
    const char* message;
  };
  // The first two rows have several faults at once, and the one message expected shows which check
  // comes first. The later rows have a single fault each, with the copies typed as zero, nothing,
  // a letter or too large a number.
  const Row rows[] = {
      {"", "", "0", kNoDevice},
      {nullptr, "", "0", kNoSortOrder},
      {nullptr, "", "1", kNoSortOrder},
      {nullptr, nullptr, "0", kNoCopies},
      {nullptr, nullptr, "", kNoCopies},
      {nullptr, nullptr, "x", kNoCopies},
      {nullptr, nullptr, "00", kNoCopies},
      {nullptr, nullptr, "70000", kNoCopies},  // no count of copies can be that large
      {nullptr, nullptr, "40000", kNoCopies},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.copies) + (row.device ? " no device" : "") + (row.sort ? " no sort order" : ""));
    const Print_Options stored = lexitorium_options.po;
    // A new driver for each row, so that the box and status logs checked below hold this row
    // alone.
    Driver driver;
    two_queues(driver);
    PrintLog log;
    print(driver, [&](Dialog& d) {
      if (row.device) WinSetDlgItemText(d.hwnd(), PRINT_DEVICE, row.device);
      if (row.sort) WinSetDlgItemText(d.hwnd(), PRINT_SORT, row.sort);
      // The box is ticked on purpose: if the options were stored before the checks had passed, the
      // comparison with the copy taken above would show it.
      d.check(PRINT_SAVE_OPTIONS);
      d.clear(PRINT_COPIES);
      d.type(PRINT_COPIES, row.copies);
      d.click(PRINT_START);
      EXPECT_FALSE(d.dismissed());
      d.press(Key::Enter);  // the default button, the same check again
      EXPECT_FALSE(d.dismissed());
      d.click(PRINT_CANCEL);
    });
    // One box for the click and one for Enter. Each refusal leaves the dialog open, so the same
    // check can run again.
    ASSERT_EQ(driver.boxes().size(), 2u);
    for (const auto& b : driver.boxes()) {
      EXPECT_EQ(b.text, row.message);
      EXPECT_EQ(b.title, "Fehler!");
      EXPECT_EQ(b.style, kErrorStyle);
    }
    EXPECT_TRUE(log.records().empty());
    EXPECT_EQ(std::memcmp(&lexitorium_options.po, &stored, sizeof stored), 0) << "a refused start stores nothing";
    EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Drucken der Vokabel-Datei"});
  }
}

TEST_F(PrintDialog, AnEmptySortOrderIsReportedBeforeTheCopiesWhichComeOnceOneIsChosen) {
  add_words(3);
  // Both settings are bad from the start, this time through the stored options and not by typing.
  lexitorium_options.po.sortier_folge[0] = '\0';
  lexitorium_options.po.count_copies = 0;
  Driver driver;
  two_queues(driver);
  PrintLog log;
  print(driver, [&](Dialog& d) {
    EXPECT_EQ(d.text(PRINT_SORT), "");
    EXPECT_EQ(d.text(PRINT_COPIES), "0");
    d.press(Key::Enter);
    // A failed ASSERT inside a script returns from the lambda only; the test itself goes on after
    // print().
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, kNoSortOrder);
    d.chooseItem(PRINT_SORT, 1);
    d.press(Key::Enter);
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].text, kNoCopies);
    d.clear(PRINT_COPIES);
    d.type(PRINT_COPIES, "1");
    d.press(Key::Enter);
    EXPECT_TRUE(d.dismissed());
  });
  ASSERT_TRUE(jobs_ended(driver));
  EXPECT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(printed_lines(log.records()).size(), 3u);
}

TEST_F(PrintDialog, OptionenSichernStoresTheOptionsOnlyWhenTicked) {
  add_words(3);
  // Each round starts again from the standard options, so what the ticked round stores cannot come
  // from the round before.
  for (bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "ticked" : "not ticked");
    Load_Std_Options();
    const Print_Options stored = lexitorium_options.po;
    Driver driver;
    two_queues(driver);
    print(driver, [&](Dialog& d) {
      d.chooseItem(PRINT_DEVICE, 1);
      d.chooseItem(PRINT_SORT, 2);
      d.clear(PRINT_COPIES);
      d.type(PRINT_COPIES, "2");
      if (ticked) d.check(PRINT_SAVE_OPTIONS);
      d.click(PRINT_START);
    });
    ASSERT_TRUE(jobs_ended(driver));
    // What the job was given is the working copy either way.
    EXPECT_EQ(print_options.count_copies, 2);
    EXPECT_STREQ(print_options.sortier_folge, SORT_ED);
    EXPECT_STREQ(print_options.device, "PDF");
    // Stored are the choices; the queue record of the job is set after.
    const Print_Options& expected = ticked ? print_options : stored;
    EXPECT_EQ(lexitorium_options.po.count_copies, expected.count_copies);
    EXPECT_STREQ(lexitorium_options.po.sortier_folge, expected.sortier_folge);
    EXPECT_STREQ(lexitorium_options.po.device, expected.device);
    // These four fields must keep their former values in both rounds: the script leaves font and
    // paper alone, and the job's own fields must not get into the stored options.
    EXPECT_STREQ(lexitorium_options.po.font, stored.font);
    EXPECT_STREQ(lexitorium_options.po.papersize, stored.papersize);
    EXPECT_EQ(lexitorium_options.po.pspool, stored.pspool);
    EXPECT_EQ(lexitorium_options.po.hwnd_wait, stored.hwnd_wait);
    // The next opening shows what is stored, with the box unticked again.
    print(driver, [&](Dialog& d) {
      EXPECT_EQ(d.text(PRINT_SORT), ticked ? SORT_ED : SORT_AL);
      EXPECT_EQ(d.text(PRINT_COPIES), ticked ? "2" : "1");
      EXPECT_EQ(d.text(PRINT_DEVICE), "Buero");
      EXPECT_FALSE(d.checked(PRINT_SAVE_OPTIONS));
      d.click(PRINT_CANCEL);
    });
  }
}

TEST_F(PrintDialog, EachSortOrderSortsTheListForGoodAndPrintsItSo) {
  // Five entries whose five keys give five different orders.
  const Entry entries[] = {
      {"delta", "vier", 3, {5, 5, 2005}},   {"alpha", "eins", 5, {1, 1, 2001}}, {"echo", "fuenf", 1, {3, 3, 2003}},
      {"charlie", "drei", 4, {4, 4, 2004}}, {"bravo", "zwei", 2, {2, 2, 2002}},
  };
  struct Knowledge {
    voc_date last;
    LONG repeat, right;
  };
  // Row i belongs to entries[i]. With four askings each, delta has 25 percent right, alpha 75,
  // charlie 100 and bravo 50; echo was never asked, has the date 1.1.1 and comes first in both
  // orders that use these values.
  const Knowledge known[] = {
      {{9, 9, 2009}, 4, 1}, {{8, 8, 2008}, 4, 3}, {{1, 1, 1}, 0, 0}, {{7, 7, 2007}, 4, 4}, {{6, 6, 2006}, 4, 2}};
  struct Row {
    int item;
    std::vector<std::string> order;
  };
  const Row rows[] = {
      {0, {"alpha", "bravo", "charlie", "delta", "echo"}},  // Alphabetisch, ascending
      {1, {"echo", "bravo", "delta", "charlie", "alpha"}},  // Lernstatus, ascending
      {2, {"delta", "charlie", "echo", "bravo", "alpha"}},  // Eingabedatum, newest first
      {3, {"echo", "bravo", "charlie", "alpha", "delta"}},  // Letzte Abfrage, never asked first
      {4, {"echo", "delta", "bravo", "alpha", "charlie"}},  // Wissensstand, ascending
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    // Sorting changes the list itself, so each order starts from a new pool filled in the same
    // unsorted sequence.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
      vocrecord* r = add(entries[i]);
      r->last_repeat = known[i].last;
      r->repeat = known[i].repeat;
      r->repeat_true = known[i].right;
    }
    Driver driver;
    two_queues(driver);
    PrintLog log;
    print(driver, [&](Dialog& d) {
      d.chooseItem(PRINT_SORT, row.item);
      d.click(PRINT_START);
    });
    ASSERT_TRUE(jobs_ended(driver));
    EXPECT_EQ(ListWords(), row.order);
    // The list stays whole, and an entry added now goes behind the last one.
    ExpectWellFormed();
    EXPECT_EQ(std::string(z->fremd_vok_1), row.order.back());
    // list_lines() is read after the job, so this compares the paper with the order the sort left
    // in the list.
    EXPECT_EQ(printed_lines(log.records()), list_lines());
  }
}

TEST_F(PrintDialog, AStoredSortOrderThatIsNoneOfTheFiveLeavesTheListUnsorted) {
  add({"zulu", "z", 9, {1, 1, 2001}});
  add({"alpha", "a", 1, {1, 1, 2024}});
  // Taken before printing, so it holds the original order. Alphabet, stage and input date would
  // each put "alpha" first, which makes a sort by one of them visible. The text is not empty, so
  // the check for a sort order lets it through.
  const std::vector<std::string> lines = list_lines();
  std::strcpy(lexitorium_options.po.sortier_folge, "Alphabetisch");  // without its arrow
  Driver driver;
  two_queues(driver);
  PrintLog log;
  print(driver, [&](Dialog& d) {
    EXPECT_EQ(d.text(PRINT_SORT), "Alphabetisch");
    d.click(PRINT_START);
    EXPECT_TRUE(d.dismissed());
  });
  ASSERT_TRUE(jobs_ended(driver));
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"zulu", "alpha"}));
  EXPECT_EQ(printed_lines(log.records()), lines);
}

TEST_F(PrintDialog, PrintsOnTheChosenQueueAsManyCopiesAsAskedAfterATone) {
  // A page holds 52 entry lines, so 53 entries are the smallest list that needs a second page.
  add_words(53);
  Driver driver;
  two_queues(driver);
  PrintLog log;
  print(driver, [&](Dialog& d) {
    d.chooseItem(PRINT_DEVICE, 1);
    d.clear(PRINT_COPIES);
    d.type(PRINT_COPIES, "2");
    d.click(PRINT_START);
    EXPECT_TRUE(d.dismissed());
    EXPECT_EQ(d.result(), 1u);
  });
  ASSERT_TRUE(jobs_ended(driver));
  const std::vector<PrintRecord> records = log.records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().kind, PrintRecord::Open);
  EXPECT_EQ(records.front().text, "PDF");
  EXPECT_EQ(print_options.pspool, 1u);
  // A NewFrame record stands between two pages, so the count starts at 1 for the first page: three
  // of them make four pages.
  int pages = 1;
  for (const PrintRecord& r : records) pages += r.kind == PrintRecord::NewFrame;
  EXPECT_EQ(pages, 4);  // two copies of two pages
  std::vector<std::string> twice = list_lines();
  const std::vector<std::string> once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(printed_lines(records), twice);
  EXPECT_TRUE(fs::exists(dir_ / "pdf.pdf"));
  EXPECT_FALSE(fs::exists(dir_ / "buero.pdf"));

  // One tone of 1000 Hz for 500 ms: 500 waves cross zero about 1000 times.
  DosBeepWait();
  // Taken only after the wait: note_tone needs the same lock, and holding it while waiting could
  // block the very tone waited for.
  const std::lock_guard hold(g_tonesLock);
  ASSERT_EQ(g_tones.size(), 1u);
  EXPECT_EQ(g_tones[0].samples, BEEP_SAMPLE_RATE / 2);
  EXPECT_NEAR(g_tones[0].crossings, 1000, 4);
}

TEST_F(PrintDialog, EscLeavesItOpenAndTheKeyboardAloneStartsPrinting) {
  add_words(3);
  Driver driver;
  two_queues(driver);
  PrintLog log;
  print(driver, [&](Dialog& d) {
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    WinSendMsg(d.hwnd(), WM_CLOSE, MPVOID, MPVOID);  // the close command of the system menu
    EXPECT_FALSE(d.dismissed());
    // Copies first, then the device list, the font button and the sort list.
    EXPECT_EQ(d.focused(), PRINT_COPIES);
    // Selects the number shown, so that the typed digit replaces it and is not added to it.
    d.press("Ctrl+A");
    d.type(PRINT_COPIES, "1");
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), PRINT_DEVICE);
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), PRINT_CHANGE_FONT);
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), PRINT_SORT);
    // One step down from the standard order SORT_AL, the first row, chooses SORT_LS without
    // opening the list.
    d.press(Key::Down);
    EXPECT_STREQ(d.text(PRINT_SORT).c_str(), SORT_LS);
    d.press("Alt+D");
    EXPECT_TRUE(d.dismissed());
  });
  ASSERT_TRUE(jobs_ended(driver));
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(printed_lines(log.records()).size(), 3u);

  // "~Abbrechen" by its letter.
  print(driver, [&](Dialog& d) {
    d.press("Alt+A");
    EXPECT_TRUE(d.dismissed());
  });
}

TEST_F(PrintDialog, AendernShowsTheChosenFamilyAndTheFontDialogStartsThereNextTime) {
  add_words(1);
  Driver driver;
  two_queues(driver);
  // Sets the answer the font dialog will give when the button opens it; it has to be in place
  // before the script clicks.
  driver.chooseFont("Liberation Serif", 12);
  print(driver, [&](Dialog& d) {
    d.click(PRINT_CHANGE_FONT);
    EXPECT_EQ(d.text(PRINT_FONT), "Liberation Serif");
    EXPECT_FALSE(d.dismissed());
    d.click(PRINT_CANCEL);
  });
  driver.cancelFontDialog();
  print(driver, [&](Dialog& d) {
    // The family chosen before was in the working copy, which the cancel threw away; the field
    // shows the stored font again. The font dialog keeps its own memory of the last choice, as
    // checked below.
    EXPECT_EQ(d.text(PRINT_FONT), "Courier");
    d.press("Alt+Ä");
    EXPECT_EQ(d.text(PRINT_FONT), "Courier");  // cancelled: nothing changes
    d.click(PRINT_CANCEL);
  });
  const auto& shown = driver.fontDialogs();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& f : shown) {
    EXPECT_EQ(f.title, "Auswahl der Schriftart");
    EXPECT_EQ(f.preview, "Lexitorium");
    // Still 10 the second time, although 12 points were chosen in the first dialog: the family is
    // remembered, the size is not.
    EXPECT_EQ(f.points, 10);
  }
  EXPECT_EQ(shown[1].family, "Liberation Serif");
  EXPECT_NE(shown[0].owner, NULLHANDLE);
}

TEST_F(PrintDialog, HelpShowsPanel40005OrSaysItFailed) {
  testing_common::TempDir dir;
  // A copy in a folder of its own, because the second half of the test deletes the library.
  fs::copy_file(fs::path(LEXITO_HLP_DIR) / "LEXITO.HLP", dir / "LEXITO.HLP");
  WinSetHelpLibraryFolder(dir.path().c_str());
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = HELPTABLE_RESOURCE(9999);
  init.pszHelpWindowTitle = "Hilfe";
  init.pszHelpLibraryName = "LEXITO.HLP";
  hHelp = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(hHelp, 0u);
  // Gives the number of the panel on view, or 0 when there is no view or it is hidden.
  auto shown = [] {
    HELPVIEW view;
    return WinQueryHelpView(hHelp, &view) && view.fVisible ? view.idPanel : 0u;
  };
  add_words(1);
  Driver driver;
  two_queues(driver);
  print(driver, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_EQ(shown(), 40005u);
    // Moves the help window to another panel first. Without this, 40005 could still be standing
    // there from F1 and Alt+H would prove nothing.
    WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMLONG(20010), MPFROMSHORT(HM_RESOURCEID));
    d.press("Alt+H");
    EXPECT_EQ(shown(), 40005u);
    EXPECT_FALSE(d.dismissed());
    d.click(PRINT_CANCEL);
  });
  EXPECT_TRUE(driver.boxes().empty());

  // Without its library the panel cannot be shown.
  WinDestroyHelpInstance(hHelp);
  // A new instance, which has not shown a panel yet. The library is deleted after it is created
  // and before help is asked for, so the failure comes when the panel is to be shown, and the
  // dialog must stay open after it.
  hHelp = WinCreateHelpInstance(hab, &init);
  fs::remove(dir / "LEXITO.HLP");
  print(driver, [&](Dialog& d) {
    d.click(PRINT_HELP);
    EXPECT_FALSE(d.dismissed());
    d.click(PRINT_CANCEL);
  });
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Hilfe - Fehler");
  WinDestroyHelpInstance(hHelp);
  // The help handle and the library folder are global; both are reset so that later tests do not
  // use a destroyed instance or the deleted folder.
  hHelp = 0;
  WinSetHelpLibraryFolder(nullptr);
}
