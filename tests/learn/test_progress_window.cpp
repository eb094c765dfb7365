// The learning progress window (dialog 2300, "Lernstand") driven as a user
// would: what it shows of a list built in memory, the chart it paints, how
// it closes, saving the chart as a picture and a failure to write it, its
// help; and its menu item in the running program.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/help/helplib.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/gpi.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "shell/help.h"
#include "shell/lexito.h"
#include "shell/stline.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/program.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;

namespace {

constexpr voc_date kToday = {7, 3, 2025};  // Current_Date of these tests
constexpr voc_date kNever = {1, 1, 1};
constexpr ULONG kError = MB_OK | MB_ERROR | MB_MOVEABLE;  // 16448
static_assert(kError == 16448);
constexpr unsigned kBarColour = 0x828ED2;

struct Entry {
  const char* foreign;  // code page 850
  const char* trans;
  SHORT ls = 1;
  LONG wrong = 0;
  LONG right = 0;
  voc_date last = kNever;
};

void add(const Entry& e) {
  ASSERT_NE(testing_common::AppendEntry({.foreign1 = e.foreign,
                                         .trans1 = e.trans,
                                         .ls = e.ls,
                                         .input = {1, 1, 2024},
                                         .last = e.last,
                                         .repeat = e.wrong + e.right,
                                         .wrong = e.wrong,
                                         .right = e.right,
                                         .status = 22}),
            nullptr);
}

// Every entry's bytes as the file holds them.
std::string list_bytes() {
  std::string out;
  for (const vocrecord* r : testing_common::ListRecords())
    out.append(reinterpret_cast<const char*>(r), offsetof(vocrecord, next));
  return out;
}

std::vector<std::string> rows(const Dialog& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.rowCount(PROGRESS_MISSED); ++i) out.push_back(d.row(PROGRESS_MISSED, i));
  return out;
}

// A row as the list shows it: two columns of 30 characters and two blanks
// each, then the wrong and right answers and the stage. A text longer than
// its column is given cut, as the row shows it.
std::string row(const std::string& foreign, const std::string& trans, const char* numbers) {
  return foreign + std::string(32 - foreign.size(), ' ') + trans + std::string(32 - trans.size(), ' ') + numbers;
}

// What the chart of dialog hwnd draws, in its own pixels (y upward).
struct Chart {
  LONG width = 0, height = 0;
  std::vector<pm::GpiRecord> texts, boxes, lines;
  // The text drawn whose middle is nearest to column, among those at y.
  const pm::GpiRecord* text_at(LONG y, LONG column) const {
    const pm::GpiRecord* best = nullptr;
    for (const auto& t : texts)
      if (t.y == y && (!best || std::abs(t.x - column) < std::abs(best->x - column))) best = &t;
    return best;
  }
};

// The frame stand-in shows status texts as the frame does.
MRESULT ShowStatusText(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_STATUSTEXT) {
    Status_Text(static_cast<const char*>(mp1));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

Chart paint_chart(HWND dlg, const fs::path& png) {
  Chart c;
  RECTL r{};
  const HWND chart = WinWindowFromID(dlg, PROGRESS_CHART);
  EXPECT_TRUE(WinQueryWindowRect(chart, &r));
  c.width = r.xRight;
  c.height = r.yTop;
  pmtest::GpiLog log;
  EXPECT_TRUE(WinSaveWindowImage(chart, png.string().c_str()));
  for (const pm::GpiRecord& g : log.drawn()) {
    if (g.kind == pm::GpiRecord::Text) c.texts.push_back(g);
    if (g.kind == pm::GpiRecord::Box) c.boxes.push_back(g);
    if (g.kind == pm::GpiRecord::Line) c.lines.push_back(g);
  }
  return c;
}

}  // namespace

// A list in memory, today's date, an open file, and a frame that shows
// status texts, with the main window's id so that a help instance can be
// made for it.
class ProgressWindow : public testing_common::WithFrame {
 protected:
  ProgressWindow() : WithFrame(ID_MAINWINDOW, ShowStatusText) {}

  void SetUp() override {
    WithFrame::SetUp();
    Current_Date = DATETIME{};
    Current_Date.day = static_cast<UCHAR>(kToday.day);
    Current_Date.month = static_cast<UCHAR>(kToday.month);
    Current_Date.year = kToday.year;
    hHelp = 0;
    is_file_active = 1;
    std::strcpy(Current_File_Only, "SPANISCH.LXT");
    due_options = DUE_DEFAULT_OPTIONS;
  }
  void TearDown() override {
    is_file_active = 0;
    WithFrame::TearDown();
  }

  // Runs the window through its command; the script is what the user does.
  static void open(Driver& driver, pmtest::Script script) {
    driver.onDialog(DLG_PROGRESS, std::move(script));
    EXPECT_EQ(Show_Progress(), 0);
  }

  // Eleven entries: stages 1 to 10 and one of a hand-edited file, never
  // asked, asked today and before, with wrong answers and a tie.
  static void fixture_list() {
    add({"la casa", "das Haus", 1, 2, 1, {6, 3, 2025}});
    add({"el árbol"_cp, "der Baum", 1});
    add({"el ferrocarril metropolitano de Madrid", "die Untergrundbahn der Hauptstadt", 2, 5, 5, kToday});
    add({"la mañana"_cp, "der Morgen", 3, 5, 1, kToday});
    add({"el perro", "der Hund", 3, 0, 6, {7, 3, 2024}});
    add({"el gato", "die Katze", 4, 5, 1, {1, 2, 2025}});
    add({"la mesa", "der Tisch", 4});
    add({"la ciudad", "die Stadt", 4, 1, 9, kToday});
    add({"el cielo", "der Himmel", 10, 0, 12, {2, 3, 2025}});
    add({"la llave", "der Schlüssel"_cp, 12, 7, 0, kToday});
    add({"el niño"_cp, "das Kind", 8});
  }
};

TEST_F(ProgressWindow, OpeningShowsTheFiguresOfTheList) {
  fixture_list();
  const std::string before = list_bytes();
  Driver driver;
  bool shown = false;
  open(driver, [&](Dialog& d) {
    shown = true;
    EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndFrame);
    EXPECT_EQ(d.text(PROGRESS_TOTAL), "11");
    EXPECT_EQ(d.text(PROGRESS_NEVER), "3");
    EXPECT_EQ(d.text(PROGRESS_TODAY), "4");
    // Due by the default intervals: the three never asked, "la casa" (a day
    // at stage 1), "el perro" (a year at stage 3), "el gato" (34 days at 4).
    EXPECT_EQ(d.text(PROGRESS_DUE), "6");
    EXPECT_TRUE(d.visible(PROGRESS_OUTSIDE));
    EXPECT_TRUE(d.visible(PROGRESS_OUTSIDE_LABEL));
    EXPECT_EQ(d.text(PROGRESS_OUTSIDE), "1");
    EXPECT_EQ(d.text(PROGRESS_CHART),
              "Vokabeln je Lernstatus: LS 1: 2, LS 2: 1, LS 3: 2, LS 4: 3, LS 5: 0, LS 6: 0, LS 7: 0, LS 8: 1, "
              "LS 9: 0, LS 10: 1");
    // Seven wrong first; the three with five wrong by their share of right
    // answers (1/6 twice, in list order, then 1/2); the one without a wrong
    // answer is not listed.
    EXPECT_EQ(rows(d),
              (std::vector<std::string>{
                  row("la llave", "der Schlüssel"_cp, "     7        0   12"),
                  row("la mañana"_cp, "der Morgen", "     5        1    3"),
                  row("el gato", "die Katze", "     5        1    4"),
                  row("el ferrocarril metropolitano->", "die Untergrundbahn der Haupt->", "     5        5    2"),
                  row("la casa", "das Haus", "     2        1    1"),
                  row("la ciudad", "die Stadt", "     1        9    4"),
              }));
    EXPECT_EQ(d.focused(), PROGRESS_CLOSE);
    d.press(Key::Esc);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(list_bytes(), before) << "the window changes no entry";
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ProgressWindow, HeuteFaelligCountsByTheStoredOptionsOfFaelligeVokabeln) {
  fixture_list();
  const struct {
    const char* what;
    void (*change)(Due_Options&);
    const char* due;
  } rows[] = {
      {"without the never asked", [](Due_Options& o) { o.nie_abgefragte = 0; }, "3"},
      {"stage 4 after 40 days: \"el gato\" is not due", [](Due_Options& o) { o.intervall[3] = 40; }, "5"},
      {"stage 1 (and 12) after one day: \"la llave\", asked today, is not due",
       [](Due_Options& o) { o.intervall[0] = 1; }, "6"},
      {"stage 1 after two days", [](Due_Options& o) { o.intervall[0] = 2; }, "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    due_options = DUE_DEFAULT_OPTIONS;
    row.change(due_options);
    Driver driver;
    open(driver, [&](Dialog& d) {
      EXPECT_EQ(d.text(PROGRESS_DUE), row.due);
      d.press(Key::Esc);
    });
  }
}

TEST_F(ProgressWindow, TheColumnHeadingsStandOverTheirColumns) {
  fixture_list();
  Driver driver;
  open(driver, [](Dialog& d) {
    const std::string heading = d.text(PROGRESS_MISSED_HEAD);
    const std::string first = d.row(PROGRESS_MISSED, 0);
    EXPECT_EQ(heading.find("Deutsche Bedeutung"), first.find("der Schl"));
    // The numbers end where their headings end.
    EXPECT_EQ(heading.find("Falsch") + 5, first.find('7'));
    EXPECT_EQ(heading.find("Richtig") + 6, first.find('0', 64));
    EXPECT_EQ(heading.size(), first.size());
    d.press(Key::Esc);
  });
}

TEST_F(ProgressWindow, EscTheCloseButtonAndEnterEachCloseTheWindow) {
  add({"la casa", "das Haus", 2, 1, 0});
  const std::vector<std::pair<const char*, std::function<void(Dialog&)>>> ways = {
      {"Esc", [](Dialog& d) { d.press(Key::Esc); }},
      {"~Schließen", [](Dialog& d) { d.click(PROGRESS_CLOSE); }},
      {"Enter", [](Dialog& d) { d.press(Key::Enter); }},
      {"Enter after Tab to the list",
       [](Dialog& d) {
         d.focus(PROGRESS_MISSED);
         d.press(Key::Enter);
         EXPECT_FALSE(d.dismissed()) << "Enter in the list leaves the window open";
         d.click(PROGRESS_CLOSE);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.first);
    Driver driver;
    bool closed = false;
    open(driver, [&](Dialog& d) {
      way.second(d);
      closed = d.dismissed();
      EXPECT_EQ(d.result(), 1u);
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(driver.fileDialogs().empty());
  }
}

TEST_F(ProgressWindow, AltSMovesBetweenTheTwoButtonsOfSAndEnterPressesTheOneWithTheFocus) {
  // "Als Bild ~speichern..." and "~Schließen" share their letter: Alt+S
  // presses neither, it takes the focus from one to the other.
  add({"la casa", "das Haus", 2, 1, 0});
  Driver driver;
  driver.cancelFileDialog();
  std::vector<USHORT> focus;
  open(driver, [&](Dialog& d) {
    for (int i = 0; i < 3; ++i) {
      d.press("Alt+S");
      focus.push_back(d.focused());
    }
    EXPECT_FALSE(d.dismissed());
    EXPECT_TRUE(driver.fileDialogs().empty());
    if (d.focused() != PROGRESS_SAVE) d.press("Alt+S");
    d.press(Key::Enter);
    EXPECT_EQ(driver.fileDialogs().size(), 1u) << "Enter on the save button";
    EXPECT_FALSE(d.dismissed());
    d.press("Alt+S");
    EXPECT_EQ(d.focused(), PROGRESS_CLOSE);
    d.press(Key::Enter);
    EXPECT_TRUE(d.dismissed());
  });
  ASSERT_EQ(focus.size(), 3u);
  EXPECT_NE(focus[0], focus[1]);
  EXPECT_EQ(focus[0], focus[2]);
  for (USHORT f : focus) EXPECT_TRUE(f == PROGRESS_SAVE || f == PROGRESS_CLOSE) << f;
}

TEST_F(ProgressWindow, WithoutAnOpenFileTheCommandOnlySaysSo) {
  is_file_active = 0;
  Driver driver;
  EXPECT_EQ(Show_Progress(), 0);
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es ist keine Datei aktiv!");
  EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
}

TEST_F(ProgressWindow, AnEmptyListShowsZerosAnEmptyListAndBarsOfNothing) {
  Driver driver;
  open(driver, [this](Dialog& d) {
    EXPECT_EQ(d.text(PROGRESS_TOTAL), "0");
    EXPECT_EQ(d.text(PROGRESS_NEVER), "0");
    EXPECT_EQ(d.text(PROGRESS_TODAY), "0");
    EXPECT_EQ(d.text(PROGRESS_DUE), "0");
    EXPECT_FALSE(d.visible(PROGRESS_OUTSIDE));
    EXPECT_FALSE(d.visible(PROGRESS_OUTSIDE_LABEL));
    EXPECT_EQ(d.rowCount(PROGRESS_MISSED), 0);
    const Chart c = paint_chart(d.hwnd(), dir_ / "leer.png");
    EXPECT_TRUE(c.boxes.empty());
    int zeros = 0;
    for (const auto& t : c.texts) zeros += t.text == "0";
    EXPECT_EQ(zeros, 10);
    d.press(Key::Esc);
  });
}

TEST_F(ProgressWindow, TheChartHasABarForEachStageWithItsCountOverItAndTheStageUnderIt) {
  // 8, 4, 0, 2, 1 entries in stages 1 to 5, none above, one outside.
  const int counts[] = {8, 4, 0, 2, 1, 0, 0, 0, 0, 0};
  for (int stage = 1; stage <= 10; ++stage)
    for (int n = 0; n < counts[stage - 1]; ++n) add({"x", "y", static_cast<SHORT>(stage)});
  add({"z", "w", 0});
  Driver driver;
  open(driver, [&](Dialog& d) {
    const Chart c = paint_chart(d.hwnd(), dir_ / "bild.png");
    // The caption, then the count and the stage of each of the ten slots.
    ASSERT_FALSE(c.texts.empty());
    EXPECT_EQ(c.texts.front().text, "Vokabeln je Lernstatus");
    // One row of stage numbers at the bottom, "1" to "10" from left to right.
    LONG label_y = c.height;
    for (const auto& t : c.texts) label_y = std::min(label_y, t.y);
    std::vector<const pm::GpiRecord*> labels;
    for (const auto& t : c.texts)
      if (t.y == label_y) labels.push_back(&t);
    ASSERT_EQ(labels.size(), 10u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->text, std::to_string(i + 1));
      if (i > 0) {
        EXPECT_GT(labels[i]->x, labels[i - 1]->x);
      }
    }
    // A filled bar and its outline for each stage with entries, on one base
    // line above the stage numbers; as high as its count allows against the
    // tallest.
    std::vector<pm::GpiRecord> fills;
    for (const auto& b : c.boxes)
      if (static_cast<unsigned>(b.colour) == kBarColour) fills.push_back(b);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(c.boxes.size(), 8u);
    const LONG base = fills[0].y, tallest = fills[0].y2 - fills[0].y;
    EXPECT_GT(base, label_y);
    EXPECT_GE(tallest, c.height / 3);
    const int with_bars[] = {1, 2, 4, 5};
    for (std::size_t k = 0; k < fills.size(); ++k) {
      const int stage = with_bars[k];
      SCOPED_TRACE("stage " + std::to_string(stage));
      const pm::GpiRecord& bar = fills[k];
      EXPECT_EQ(bar.y, base);
      const double expected = tallest * counts[stage - 1] / 8.0;
      EXPECT_NEAR(bar.y2 - bar.y, expected, 1.0);
      // Under the bar, its stage; over it, its count, each centred on it.
      const LONG middle = (bar.x + bar.x2) / 2;
      const pm::GpiRecord* label = labels[static_cast<std::size_t>(stage - 1)];
      EXPECT_LT(label->x, middle);
      EXPECT_GT(label->x, bar.x - 1);
      const pm::GpiRecord* count = nullptr;
      for (const auto& t : c.texts)
        if (t.y > bar.y2 && t.x >= bar.x && t.x < middle && (!count || t.y < count->y)) count = &t;
      ASSERT_NE(count, nullptr);
      EXPECT_EQ(count->text, std::to_string(counts[stage - 1]));
      EXPECT_LT(count->y, bar.y2 + c.height / 8) << "right over the bar";
    }
    // The stages without entries: no bar, a 0 right over the base line in
    // the stage's slot.
    const LONG half_slot = (labels[1]->x - labels[0]->x) / 2;
    for (int stage : {3, 6, 7, 8, 9, 10}) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      const pm::GpiRecord* label = labels[static_cast<std::size_t>(stage - 1)];
      int zeros = 0;
      for (const auto& t : c.texts)
        zeros += t.text == "0" && t.y > base && t.y < base + c.height / 8 && std::abs(t.x - label->x) < half_slot;
      EXPECT_EQ(zeros, 1);
    }
    // Everything inside the chart.
    for (const auto& t : c.texts) {
      EXPECT_GE(t.x, 0);
      EXPECT_GT(t.y, 0);
      EXPECT_LT(t.y, c.height);
    }
    for (const auto& b : c.boxes) {
      EXPECT_GE(b.x, 0);
      EXPECT_LE(b.x2, c.width);
      EXPECT_LE(b.y2, c.height);
    }
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0].y, base - 1) << "the base line right under the bars";
    d.press(Key::Esc);
  });
}

TEST_F(ProgressWindow, SavingWritesAPngOfTheChart) {
  fixture_list();
  const fs::path target = dir_ / "Lernstand SPANISCH.png";
  Driver driver;
  driver.chooseFile(target.string());
  RECTL chart{};
  HWND dialog = 0;
  std::vector<pm::GpiRecord> bars;
  open(driver, [&](Dialog& d) {
    dialog = d.hwnd();
    WinQueryWindowRect(WinWindowFromID(d.hwnd(), PROGRESS_CHART), &chart);
    pmtest::GpiLog log;
    d.click(PROGRESS_SAVE);
    for (const auto& g : log.drawn())
      if (g.kind == pm::GpiRecord::Box && static_cast<unsigned>(g.colour) == kBarColour) bars.push_back(g);
    EXPECT_FALSE(d.dismissed()) << "the window stays open";
    d.press(Key::Esc);
  });
  ASSERT_EQ(driver.fileDialogs().size(), 1u);
  const pmtest::FileDialogRecord& f = driver.fileDialogs()[0];
  EXPECT_FALSE(f.open);
  EXPECT_EQ(f.title, "Lernstand als Bild speichern");
  EXPECT_EQ(f.okButton, "Speichern");
  EXPECT_EQ(f.initial, "SPANISCH.png");
  EXPECT_EQ(f.owner, dialog);
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(driver.statusTexts(),
            std::vector<std::string>{"Lernstand als Bild gespeichert  Aktive Datei: SPANISCH.LXT"});

  const std::string bytes = read(target);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"));
  EXPECT_EQ(image.width(), chart.xRight);
  EXPECT_EQ(image.height(), chart.yTop);
  // The picture is the chart: a white ground, and the bar colour inside
  // each bar that was painted.
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  ASSERT_EQ(bars.size(), 6u);  // stages 1, 2, 3, 4, 8, 10
  for (const auto& b : bars) {
    const int middle = (b.x + b.x2) / 2, row = image.height() - 1 - (b.y + b.y2) / 2;
    EXPECT_EQ(image.pixel(middle, row) & 0xFFFFFF, kBarColour) << "bar at " << b.x;
  }
}

TEST_F(ProgressWindow, AFailureToWriteThePictureShowsAnErrorBoxAndTheWindowStays) {
  add({"la casa", "das Haus", 2, 1, 0});
  fs::create_directory(dir_ / "ordner");
  const std::vector<fs::path> targets = {dir_ / "fehlt" / "bild.png", dir_ / "ordner"};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    Driver driver;
    driver.chooseFile(target.string());
    HWND dialog = 0;
    open(driver, [&](Dialog& d) {
      dialog = d.hwnd();
      d.click(PROGRESS_SAVE);
      EXPECT_FALSE(d.dismissed());
      d.press(Key::Esc);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    const pmtest::MessageBoxRecord& b = driver.boxes()[0];
    EXPECT_EQ(b.title, "Fehler!");
    EXPECT_EQ(b.text, "Das Bild konnte nicht gespeichert werden:\n" + target.string());
    EXPECT_EQ(b.style, kError);
    EXPECT_EQ(b.id, ID_MESSAGEBOX);
    EXPECT_EQ(b.owner, dialog);
    EXPECT_FALSE(fs::is_regular_file(target));
    for (const std::string& s : driver.statusTexts()) EXPECT_EQ(s.find("gespeichert"), std::string::npos);
  }
}

TEST_F(ProgressWindow, ACancelledFileDialogWritesNothing) {
  add({"la casa", "das Haus", 2, 1, 0});
  Driver driver;
  driver.cancelFileDialog();
  open(driver, [](Dialog& d) {
    d.click(PROGRESS_SAVE);
    EXPECT_FALSE(d.dismissed());
    d.press(Key::Esc);
  });
  EXPECT_EQ(driver.fileDialogs().size(), 1u);
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_TRUE(listing().empty());
}

TEST_F(ProgressWindow, HelpShowsTheLearningProgressPanel) {
  WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
  Create_Help_Instance();
  ASSERT_NE(hHelp, 0u);
  Driver driver;
  std::vector<ULONG> panels;
  open(driver, [&panels](Dialog& d) {
    d.click(PROGRESS_HELP);
    HELPVIEW v;
    EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
    panels.push_back(v.idPanel);
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.title, "Lernstand");
    WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMLONG(4474), MPFROMLONG(HM_RESOURCEID));
    d.press(Key::F1);
    EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
    panels.push_back(v.idPanel);
    EXPECT_FALSE(d.dismissed());
    d.press(Key::Esc);
  });
  EXPECT_EQ(panels, (std::vector<ULONG>{HELP_PROGRESS, HELP_PROGRESS}));
  EXPECT_TRUE(driver.boxes().empty());
  WinDestroyHelpInstance(hHelp);
  hHelp = 0;
  WinSetHelpLibraryFolder(nullptr);

  // The panel says what the window shows and leads to the stage's own panel.
  pmhelp::Library lib;
  std::string error;
  ASSERT_TRUE(pmhelp::ReadLibrary(std::string(LEXITO_HLP_DIR) + "/LEXITO.HLP", lib, error)) << error;
  ASSERT_TRUE(lib.panels.count(HELP_PROGRESS));
  const pmhelp::Panel& p = lib.panels.at(HELP_PROGRESS);
  EXPECT_NE(std::find(p.links.begin(), p.links.end(), 50020u), p.links.end());
  std::string text;
  for (const pmhelp::Block& b : p.blocks) text += pmhelp::PlainText(lib, b.text) + "\n";
  for (const char* words : {"Insgesamt", "Noch nie abgefragt", "Heute abgefragt", "Als Bild speichern"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
}

// ---- In the running program ------------------------------------------------------------

class ProgressCommand : public testing_common::InProgram {
 protected:
};

TEST_F(ProgressCommand, WithoutAFileTheMenuItemIsDisabled) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  EXPECT_EQ(win.menuText(CMD_PROGRESS), "&Lernstand...");
  EXPECT_FALSE(win.choose(CMD_PROGRESS));
  driver.flush();
  EXPECT_FALSE(win.menuEnabled(CMD_PROGRESS));
  EXPECT_TRUE(driver.boxes().empty()) << "no window, no message";
  EXPECT_EQ(win.toolItems().size(), 10u) << "no toolbar button of its own";
}

TEST_F(ProgressCommand, WithAFileTheMenuItemOpensTheWindowOnTheFilesEntries) {
  // Two entries of stage 2, never asked.
  std::string file;
  for (const char* word : {"uno", "dos"}) {
    const vocrecord r = testing_common::MakeRecord({.foreign1 = word, .ls = 2, .input = {}});
    std::string record(VOC_FILE_RECORD, '\0');
    std::memcpy(record.data(), &r, VOC_LINK_OFFSET);
    file += record;
  }
  write("VOK.LXT", file);
  Driver driver;
  int opened = 0;
  driver.onDialog(DLG_PROGRESS, [&](Dialog& d) {
    ++opened;
    EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndFrame);
    EXPECT_EQ(d.text(PROGRESS_TOTAL), "2");
    EXPECT_EQ(d.text(PROGRESS_NEVER), "2");
    EXPECT_EQ(d.text(PROGRESS_CHART).substr(0, 40), "Vokabeln je Lernstatus: LS 1: 0, LS 2: 2");
    d.press(Key::Esc);
  });
  start(driver, "VOK.LXT");
  ASSERT_EQ(is_file_active, 1);
  MainWindow win(hwndFrame);
  EXPECT_TRUE(win.choose(CMD_PROGRESS));
  driver.flush();
  EXPECT_TRUE(win.menuEnabled(CMD_PROGRESS));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(read("VOK.LXT"), file) << "nothing written";
}
