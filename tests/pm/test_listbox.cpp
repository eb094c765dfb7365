// List boxes filled, marked and emptied one message per row, as the list
// editor does with thousands of rows. The list holds such changes back and
// hands them to its widget at once; what it answers, what its widget shows
// and what it reports must stay as if every message had reached the widget.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "tests/common/bound.h"

using pmtest::Dialog;
using pmtest::Driver;

namespace {

constexpr USHORT kList = 50;
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::ListBox, .id = kList, .text = nullptr, .x = 4, .y = 24, .cx = 200, .cy = 100,
     .style = WS_VISIBLE | WS_TABSTOP | LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL, .font = "9.Courier"},
    {.kind = CtlKind::PushButton, .id = 90, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14,
     .style = WS_VISIBLE | WS_TABSTOP | BS_DEFAULT},
};
constexpr DlgTemplate kListDlg = {9201, "Liste"_cp, FS_DLGBORDER, 210, 130, kControls, std::size(kControls)};

// LN_SELECT notifications the dialog received.
int g_selects = 0;

MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kList && SHORT2FROMMP(mp1) == LN_SELECT) ++g_selects;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

SHORT Lm(HWND dlg, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dlg, kList, msg, mp1, mp2)));
}

SHORT Select(HWND dlg, int row, bool on) {
  return Lm(dlg, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(row)), MPFROMSHORT(on ? TRUE : FALSE));
}

std::string Text(HWND dlg, int row) {
  char buf[64];
  Lm(dlg, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<SHORT>(row), sizeof buf), buf);
  return buf;
}

// The marks as the program walks them.
std::vector<int> Walk(HWND dlg) {
  std::vector<int> out;
  const int rows = Lm(dlg, LM_QUERYITEMCOUNT);
  for (SHORT i = Lm(dlg, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST));
       i != LIT_NONE && static_cast<int>(out.size()) <= rows; i = Lm(dlg, LM_QUERYSELECTION, MPFROMSHORT(i)))
    out.push_back(i);
  return out;
}

// The list editor's deletion: the first marked row, again and again; a
// deletion that does not end stops after as many steps as there are rows.
void DeleteMarked(HWND dlg) {
  int steps = Lm(dlg, LM_QUERYITEMCOUNT);
  for (SHORT i = Lm(dlg, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); i != LIT_NONE && steps-- >= 0;
       i = Lm(dlg, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)))
    Lm(dlg, LM_DELETEITEM, MPFROMSHORT(i));
}

void Fill(HWND dlg, int n) {
  for (int i = 0; i < n; ++i) Lm(dlg, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(("Zeile " + std::to_string(i)).c_str()));
}

class ListBox : public testing::Test {
 protected:
  void SetUp() override { g_selects = 0; }
  void Run(pmtest::Script script) {
    driver_.onDialog(kListDlg.id, std::move(script));
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ListProc, 0, kListDlg.id, nullptr);
  }
  testing_common::Bound bound_{RT_DIALOG, kListDlg.id, &kListDlg};
  Driver driver_;
};

// The rows and marks the list should have, changed the plain way.
struct Model {
  std::vector<std::string> rows;
  std::vector<bool> marked;
  std::vector<int> Marks() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < marked.size(); ++i)
      if (marked[i]) out.push_back(static_cast<int>(i));
    return out;
  }
};

// A long run of every message in a random order, with the events handled
// now and then: each answer as the model says, and the widget showing the
// model once the events at hand are handled.
TEST_F(ListBox, AnswersAndWidgetFollowEveryMessageInAnyOrder) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    auto* widget = qobject_cast<QListWidget*>(pm::FindChild(h, kList)->widget.data());
    ASSERT_NE(widget, nullptr);
    Model m;
    std::mt19937 rng(1405);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int made = 0;
    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int n = static_cast<int>(m.rows.size());
      const int what = pick(100);
      if (what < 25 || n < 3) {  // rows at the end, one or a burst
        for (int k = what < 3 ? 15 : 1; k > 0; --k) {
          const std::string t = "Zeile \x84" + std::to_string(made++);
          ASSERT_EQ(Lm(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t.c_str())), static_cast<int>(m.rows.size()));
          m.rows.push_back(t);
          m.marked.push_back(false);
        }
      } else if (what < 29) {  // a row between others
        const int at = pick(n + 1);
        const std::string t = "Mitte " + std::to_string(made++);
        ASSERT_EQ(Lm(h, LM_INSERTITEM, MPFROMSHORT(static_cast<SHORT>(at)), MPFROMP(t.c_str())), at);
        m.rows.insert(m.rows.begin() + at, t);
        m.marked.insert(m.marked.begin() + at, false);
      } else if (what < 39) {  // a row away, now and then one that is not there
        const int at = pick(n + 2) - 1;
        const bool there = at >= 0 && at < n;
        if (there) {
          m.rows.erase(m.rows.begin() + at);
          m.marked.erase(m.marked.begin() + at);
        }
        ASSERT_EQ(Lm(h, LM_DELETEITEM, MPFROMSHORT(static_cast<SHORT>(at))), static_cast<int>(m.rows.size()));
      } else if (what < 62) {  // a mark on or off, or a run of marks
        const bool on = what < 55;
        const int from = pick(n);
        const int to = what < 42 ? std::min(n - 1, from + pick(12)) : from;
        for (int row = from; row <= to; ++row) {
          EXPECT_EQ(Select(h, row, on), TRUE);
          m.marked[row] = on;
        }
      } else if (what < 64) {  // no marks
        Select(h, LIT_NONE, false);
        std::fill(m.marked.begin(), m.marked.end(), false);
      } else if (what < 65) {  // a row that is not there
        EXPECT_EQ(Select(h, n, true), FALSE);
      } else if (what < 77) {  // the next mark after a row
        const int from = pick(n + 1) - 1;
        const std::vector<int> marks = m.Marks();
        const auto next = std::upper_bound(marks.begin(), marks.end(), from);
        EXPECT_EQ(Lm(h, LM_QUERYSELECTION, MPFROMSHORT(static_cast<SHORT>(from))),
                  next == marks.end() ? LIT_NONE : *next);
      } else if (what < 83) {
        const int row = pick(n);
        EXPECT_EQ(Text(h, row), m.rows[row]);
      } else if (what < 88) {
        EXPECT_EQ(Lm(h, LM_QUERYITEMCOUNT), n);
      } else if (what < 90) {  // the list editor's deletion
        DeleteMarked(h);
        for (int i = n - 1; i >= 0; --i) {
          if (!m.marked[i]) continue;
          m.rows.erase(m.rows.begin() + i);
          m.marked.erase(m.marked.begin() + i);
        }
      } else if (what < 91) {
        EXPECT_EQ(Lm(h, LM_DELETEALL), TRUE);
        m = Model{};
      } else if (what < 96) {  // the events at hand handled: the widget shows it all
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(widget->count(), n);
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(pm::FromQt(widget->item(i)->text()), m.rows[i]) << "row " << i;
          ASSERT_EQ(widget->item(i)->isSelected(), m.marked[i]) << "row " << i;
        }
      } else {  // the marks walked, and the marks the widget shows
        EXPECT_EQ(Walk(h), m.Marks());
        EXPECT_EQ(d.selection(kList), m.Marks());
      }
    }
    EXPECT_EQ(d.rowCount(kList), static_cast<int>(m.rows.size()));
    EXPECT_EQ(d.selection(kList), m.Marks());
    EXPECT_GT(g_selects, 0) << "deleting marked rows was never reported";
    d.press(pmtest::Key::Esc);
  });
}

TEST_F(ListBox, DeletingTheMarkedRowsKeepsTheOthersAndReportsTheChange) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 40);
    for (int row : {0, 3, 4, 5, 17, 38, 39}) Select(h, row, true);
    d.flush();
    EXPECT_EQ(g_selects, 0) << "marks set by the program are not reported";
    d.selectRows(kList, {10});  // and one by the user
    EXPECT_EQ(g_selects, 1);
    EXPECT_EQ(Walk(h), (std::vector<int>{0, 3, 4, 5, 10, 17, 38, 39}));
    DeleteMarked(h);
    EXPECT_EQ(Lm(h, LM_QUERYITEMCOUNT), 32);
    d.flush();
    EXPECT_GT(g_selects, 1) << "the marks that went were not reported";
    std::vector<std::string> left;
    for (int i = 0; i < 32; ++i) left.push_back(d.row(kList, i));
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
      if (i != 0 && (i < 3 || i > 5) && i != 10 && i != 17 && i < 38) expected.push_back("Zeile " + std::to_string(i));
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(Walk(h).empty());
    EXPECT_TRUE(d.selection(kList).empty());
    d.press(pmtest::Key::Esc);
  });
}

TEST_F(ListBox, TheUserMarksOverMarksHeldBackAndIsReported) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 12);
    for (int row = 2; row <= 5; ++row) Select(h, row, true);
    // A plain click on a row marks that row alone.
    d.clickRow(kList, 7);
    EXPECT_EQ(g_selects, 1);
    EXPECT_EQ(Walk(h), (std::vector<int>{7}));
    d.selectRows(kList, {1});
    EXPECT_EQ(g_selects, 2);
    EXPECT_EQ(Walk(h), (std::vector<int>{1, 7}));
    // The program marks on from what the user left.
    Select(h, 3, true);
    Select(h, 7, false);
    EXPECT_EQ(Walk(h), (std::vector<int>{1, 3}));
    EXPECT_EQ(d.selection(kList), (std::vector<int>{1, 3}));
    EXPECT_EQ(g_selects, 2);
    d.press(pmtest::Key::Esc);
  });
}

// A key reaching the widget while deletions are held back finds the rows
// and the current row where the deletions leave them: a deleted current row
// passes to the row above, as it does in Qt.
TEST_F(ListBox, AKeyFindsTheRowsAndTheCurrentRowAfterDeletionsHeldBack) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    auto* widget = qobject_cast<QListWidget*>(pm::FindChild(h, kList)->widget.data());
    ASSERT_NE(widget, nullptr);
    Fill(h, 10);
    d.clickRow(kList, 6);
    Select(h, 2, true);
    Select(h, 3, true);
    DeleteMarked(h);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    ASSERT_EQ(widget->count(), 7);
    ASSERT_NE(widget->currentItem(), nullptr);
    EXPECT_EQ(widget->currentItem()->text().toStdString(), "Zeile 7");
    EXPECT_EQ(Walk(h), (std::vector<int>{4}));
    d.press(pmtest::Key::Esc);
  });
}

TEST_F(ListBox, DeletingAllRowsReportsOnlyMarksThatGo) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 6);
    Select(h, 4, true);
    EXPECT_EQ(Lm(h, LM_DELETEALL), TRUE);
    EXPECT_EQ(g_selects, 1);
    EXPECT_EQ(Lm(h, LM_QUERYITEMCOUNT), 0);
    EXPECT_EQ(Lm(h, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
    Fill(h, 3);
    EXPECT_EQ(Lm(h, LM_DELETEALL), TRUE);
    d.flush();
    EXPECT_EQ(g_selects, 1);
    EXPECT_EQ(d.rowCount(kList), 0);
    d.press(pmtest::Key::Esc);
  });
}

// Each row is drawn as one line of text on the ground of its state: a marked
// row in the highlight's colours, the others in the list's, the text inside
// the row's own height from the left margin on.
TEST_F(ListBox, RowsShowTheirTextOnTheGroundOfTheirMark) {
  Run([](Dialog& d) {
    const HWND h = d.hwnd();
    auto* widget = qobject_cast<QListWidget*>(pm::FindChild(h, kList)->widget.data());
    ASSERT_NE(widget, nullptr);
    Lm(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("Haus"));
    Lm(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("WWWWWWWW"));
    Select(h, 1, true);
    d.flush();
    ASSERT_TRUE(widget->item(1)->isSelected());
    const QPalette::ColorGroup group = widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    struct Row {
      int row;
      QColor ground, text;
    };
    const Row rows[] = {
        {0, widget->palette().color(group, QPalette::Base), widget->palette().color(group, QPalette::Text)},
        {1, widget->palette().color(group, QPalette::Highlight),
         widget->palette().color(group, QPalette::HighlightedText)}};
    // Asking for a row's place lays the rows out, which the widget does
    // otherwise only when the events at hand are handled.
    ASSERT_FALSE(widget->visualItemRect(widget->item(1)).isEmpty());
    const QImage image = widget->viewport()->grab().toImage();
    for (const Row& r : rows) {
      SCOPED_TRACE(r.row);
      const QRect rect = widget->visualItemRect(widget->item(r.row));
      EXPECT_EQ(image.pixelColor(rect.left() + 1, rect.center().y()), r.ground);
      // Pixels nearer the text's colour than the ground's, none of them left
      // of the margin.
      const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      };
      int text = 0, leftmost = rect.right();
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
          if (const QColor c = image.pixelColor(x, y); distance(c, r.text) < distance(c, r.ground)) {
            ++text;
            leftmost = std::min(leftmost, x);
          }
      EXPECT_GT(text, 10);
      EXPECT_GE(leftmost, rect.left() + 2);
      EXPECT_LE(leftmost, rect.left() + 10);
    }
    d.press(pmtest::Key::Esc);
  });
}

}  // namespace
