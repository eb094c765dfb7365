// List boxes, and the item messages that drop-down lists share with them.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "pm/win/listbox.h"

namespace pm {
namespace {

// The program fills, marks and empties a list box one message per row, up to
// thousands of rows in a row. Handed to the widget one at a time, each of
// those would make Qt insert, select or remove a row with all that follows
// (signals, ranges of the selection, the layout of every row), which turns
// quadratic. So a list box holds back the rows appended, the marks set and
// the rows deleted by messages, answers from what it holds, and hands it all
// to its widget in one go: when a message needs the widget itself, before
// the widget handles any event, and at the latest once the events at hand
// are handled.

// Which of the widget's rows are still there while deletions are held back:
// a Fenwick tree of one count per row, so that a row's place among those
// left and back are found in a few steps.
class RowsLeft {
 public:
  bool Empty() const { return tree_.empty(); }
  void Clear() { tree_.clear(); }
  // All n rows there.
  void Reset(int n) {
    tree_.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) tree_[i] = i & -i;
  }
  void Remove(int row) {
    for (int i = row + 1; i < static_cast<int>(tree_.size()); i += i & -i) --tree_[i];
  }
  // The rows left above row.
  int Above(int row) const {
    int sum = 0;
    for (int i = row; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }
  // The widget row that is the k-th (from 0) of those left.
  int Find(int k) const {
    const int n = static_cast<int>(tree_.size()) - 1;
    int pos = 0;
    int step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2) {
      if (pos + step <= n && tree_[pos + step] <= k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    return pos;
  }

 private:
  std::vector<int> tree_;
};

// Marked rows as ranges first -> last, apart and not touching.
class Marks {
 public:
  bool Empty() const { return ranges_.empty(); }
  void Clear() { ranges_.clear(); }
  const std::map<int, int>& Ranges() const { return ranges_; }
  int Last() const { return ranges_.empty() ? -1 : ranges_.rbegin()->second; }

  void Add(int first, int last) {
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin() && std::prev(it)->second + 1 >= first) {
      --it;
      it->second = std::max(it->second, last);
    } else {
      it = ranges_.emplace_hint(it, first, last);
    }
    for (auto next = std::next(it); next != ranges_.end() && next->first <= it->second + 1;) {
      it->second = std::max(it->second, next->second);
      next = ranges_.erase(next);
    }
  }

  void Remove(int row) {
    auto it = ranges_.upper_bound(row);
    if (it == ranges_.begin()) return;
    --it;
    const int first = it->first, last = it->second;
    if (last < row) return;
    if (first == row && last == row) {
      ranges_.erase(it);
    } else if (first == row) {
      auto node = ranges_.extract(it);
      node.key() = row + 1;
      ranges_.insert(std::move(node));
    } else {
      it->second = row - 1;
      if (row < last) ranges_.emplace(row + 1, last);
    }
  }

  // The first marked row after row (-1: the first of all); -1 when none.
  int After(int row) const {
    auto it = ranges_.upper_bound(row);
    if (it != ranges_.begin() && std::prev(it)->second > row) return row + 1;
    return it == ranges_.end() ? -1 : it->first;
  }

 private:
  std::map<int, int> ranges_;
};

// A row is one line of text, cut off at the right edge as a list box cuts
// it. Qt's items lay their text out for wrapping and measure it again for an
// ellipsis, which took most of the time of painting a row. The style still
// draws the row's ground, its mark and the focus frame.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    // The margin Qt's items keep on either side of their text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w).adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
    painter->save();
    // Latin text reads the same without ligatures or kerning, and draws
    // faster without them.
    QFont font = o.font;
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter->setFont(font);
    painter->setPen(
        o.palette.color(group, (o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(r, Qt::IntersectClip);
    painter->drawText(QPointF(r.left(), r.top() + (r.height() - o.fontMetrics.height()) / 2 + o.fontMetrics.ascent()),
                      text);
    painter->restore();
  }
};

const QEvent::Type kSettleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// While something is held back, the rows the program sees are the widget's
// first base_ rows less those deleted, then the rows appended. Marks and
// deletions are kept by "slot": a widget row below base_, or base_ + j for
// the appended row j; a slot keeps its number until the hand-over.
class ListBox : public QListWidget {
 public:
  ListBox(QWidget* parent, HWND dlg, HWND self, USHORT id) : QListWidget(parent), dlg_(dlg), self_(self), id_(id) {}

  // Answers a message from what the list holds, holding back what it
  // changes; false when the widget itself must answer it.
  bool Answer(ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result);
  // Hands over what is held back.
  void Settle();
  // The widget's rows or marks changed otherwise: what the list knew of its
  // marks no longer holds.
  void Forget() {
    if (!settling_ && !held_) marksKnown_ = false;
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == kSettleEvent) {
      posted_ = false;
      Settle();
      return true;
    }
    if (held_ && e->type() != QEvent::Paint) Settle();
    return QListWidget::event(e);
  }
  bool viewportEvent(QEvent* e) override {
    if (held_ && e->type() != QEvent::Paint) Settle();
    return QListWidget::viewportEvent(e);
  }

 private:
  int Left() const { return base_ - static_cast<int>(gone_.size()); }
  int Rows() const { return held_ ? Left() + static_cast<int>(added_.size()) : count(); }
  int SlotOf(int row) const {
    if (row >= Left()) return base_ + (row - Left());
    return left_.Empty() ? row : left_.Find(row);
  }
  int RowOf(int slot) const {
    if (slot >= base_) return Left() + (slot - base_);
    return left_.Empty() ? slot : left_.Above(slot);
  }
  // While nothing is held back, the slots are the widget's rows.
  void Begin() {
    if (!held_) base_ = count();
  }
  void Hold() {
    held_ = true;
    if (!posted_) {
      posted_ = true;
      QCoreApplication::postEvent(this, new QEvent(kSettleEvent));
    }
  }
  // The marks, read from the widget when the list does not know them.
  void KnowMarks() {
    if (marksKnown_) return;
    marks_.Clear();
    for (const QItemSelectionRange& r : selectionModel()->selection())
      if (r.isValid()) marks_.Add(r.top(), r.bottom());
    marksKnown_ = true;
  }
  void Drop() {
    held_ = marksDirty_ = moved_ = false;
    added_.clear();
    gone_.clear();
    left_.Clear();
  }

  HWND dlg_, self_;
  USHORT id_;
  bool held_ = false;      // something is held back
  bool posted_ = false;    // the hand-over is queued
  bool settling_ = false;  // the hand-over is going on
  int base_ = 0;
  QStringList added_;      // rows appended
  std::vector<int> gone_;  // widget rows deleted
  RowsLeft left_;          // the widget rows left, once rows are deleted
  Marks marks_;            // by slot; true to the rows while marksKnown_
  bool marksKnown_ = false;
  bool marksDirty_ = false;  // the widget's marks differ from marks_
  bool moved_ = false;       // deletions took marks away or moved them
};

bool ListBox::Answer(ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  const SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  // A list of one mark keeps Qt's own ways: selecting a row clears the
  // others, and deleting the marked row marks the next.
  const bool single = selectionMode() == QAbstractItemView::SingleSelection;
  Begin();
  switch (msg) {
    case LM_INSERTITEM: {
      const int n = Rows();
      if (index >= 0 && index < n) return false;  // between rows: the widget inserts it
      const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
      added_.append(ToQt(t ? t : ""));
      Hold();
      *result = MRFROMSHORT(static_cast<SHORT>(n));
      return true;
    }
    case LM_DELETEITEM: {
      const int n = Rows();
      if (single || (index >= Left() && index < n)) return false;  // an appended row: after the hand-over
      if (index >= 0 && index < n) {
        KnowMarks();
        if (left_.Empty()) left_.Reset(base_);
        const int slot = SlotOf(index);
        if (marks_.Last() >= slot) moved_ = true;  // a mark goes, or the marks below move up
        marks_.Remove(slot);
        left_.Remove(slot);
        gone_.push_back(slot);
        Hold();
        *result = MRFROMSHORT(static_cast<SHORT>(n - 1));
      } else {
        *result = MRFROMSHORT(static_cast<SHORT>(n));
      }
      return true;
    }
    case LM_DELETEALL: {
      const bool marked = moved_ || (marksKnown_ ? !marks_.Empty() : selectionModel()->hasSelection());
      Drop();
      {
        const QSignalBlocker block(this);
        clear();
      }
      base_ = 0;
      marks_.Clear();
      marksKnown_ = true;
      if (marked) NotifyControl(dlg_, id_, LN_SELECT, MPFROMHWND(self_));
      *result = MRFROMLONG(TRUE);
      return true;
    }
    case LM_QUERYITEMCOUNT:
      *result = MRFROMSHORT(static_cast<SHORT>(Rows()));
      return true;
    case LM_SELECTITEM: {
      if (single) return false;
      const bool on = LONGFROMMP(mp2) != 0;
      *result = MRFROMLONG(TRUE);
      if (index == LIT_NONE) {
        if (on) return true;
        marks_.Clear();
        marksKnown_ = marksDirty_ = true;
        Hold();
        return true;
      }
      if (index < 0 || index >= Rows()) {
        *result = MRFROMLONG(FALSE);
        return true;
      }
      KnowMarks();
      const int slot = SlotOf(index);
      if (on)
        marks_.Add(slot, slot);
      else
        marks_.Remove(slot);
      marksDirty_ = true;
      Hold();
      return true;
    }
    case LM_QUERYSELECTION: {
      const int n = Rows();
      if (index >= n) {
        *result = MRFROMSHORT(LIT_NONE);
        return true;
      }
      KnowMarks();
      const int slot = marks_.After(index < 0 ? -1 : SlotOf(index));
      *result = MRFROMSHORT(static_cast<SHORT>(slot < 0 ? LIT_NONE : RowOf(slot)));
      return true;
    }
    default:
      return false;
  }
}

void ListBox::Settle() {
  if (!held_ || settling_) return;
  settling_ = true;
  const bool moved = moved_;
  // Where marks change, the list is drawn anew once, afterwards: while they
  // change, the view does not work out what to draw again range by range.
  const bool drawing = (marksDirty_ || !gone_.empty()) && updatesEnabled();
  if (drawing) setUpdatesEnabled(false);
  {
    const QSignalBlocker block(this);  // the program's own changes report nothing themselves
    QItemSelectionModel* sm = selectionModel();
    const bool deleted = !gone_.empty();
    const QModelIndex was = sm->currentIndex();
    int current = -1;
    if (deleted && was.isValid()) {
      // A deleted current row passes to the row above, else to the first
      // row left, as when Qt deletes it.
      const int above = left_.Above(was.row());
      if (left_.Above(was.row() + 1) > above)
        current = above;
      else if (above > 0)
        current = above - 1;
      else if (Left() > 0)
        current = 0;
    }
    if (deleted) {
      // Rows without marks and without a current row go without anything
      // to follow: one removal for each run of deleted rows, from the
      // bottom up.
      sm->clear();
      std::sort(gone_.begin(), gone_.end());
      for (std::size_t hi = gone_.size(); hi > 0;) {
        std::size_t lo = hi - 1;
        while (lo > 0 && gone_[lo - 1] == gone_[lo] - 1) --lo;
        model()->removeRows(gone_[lo], static_cast<int>(hi - lo));
        hi = lo;
      }
    }
    if (!added_.isEmpty()) addItems(added_);
    if (marksDirty_ || deleted) {
      QItemSelection marked;
      auto range = [this, &marked](int first, int last) {
        marked.append(QItemSelectionRange(model()->index(first, 0), model()->index(last, 0)));
      };
      int first = -1, last = -2;
      for (const auto& [a, b] : marks_.Ranges()) {
        const int from = RowOf(a);
        if (from != last + 1) {
          if (first >= 0) range(first, last);
          first = from;
        }
        last = RowOf(b);
      }
      if (first >= 0) range(first, last);
      // First away, then anew: Qt compares an old and a new selection range
      // by range, which would be slow for many scattered marks.
      if (sm->hasSelection()) sm->clearSelection();
      if (!marked.isEmpty()) sm->select(marked, QItemSelectionModel::Select);
    }
    if (deleted && was.isValid())
      sm->setCurrentIndex(current >= 0 ? model()->index(current, 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  if (drawing) setUpdatesEnabled(true);
  Drop();
  marksKnown_ = false;
  settling_ = false;
  if (moved) NotifyControl(dlg_, id_, LN_SELECT, MPFROMHWND(self_));
}

// List boxes and drop-down lists share the item messages.
struct Items {
  QListWidget* list = nullptr;
  QComboBox* combo = nullptr;
  int count() const { return list ? list->count() : combo->count(); }
  QString text(int i) const { return list ? list->item(i)->text() : combo->itemText(i); }
  void insert(int i, const QString& s) {
    if (list)
      list->insertItem(i, s);
    else
      combo->insertItem(i, s);
  }
  void remove(int i) {
    if (list)
      delete list->takeItem(i);
    else
      combo->removeItem(i);
  }
  void clear() {
    if (list)
      list->clear();
    else
      combo->clear();
  }
  bool selected(int i) const { return list ? list->item(i)->isSelected() : combo->currentIndex() == i; }
};

MRESULT ItemProc(Items items, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const int n = items.count();
  switch (msg) {
    case LM_INSERTITEM: {
      const int at = index < 0 || index > n ? n : index;
      const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
      items.insert(at, ToQt(t ? t : ""));
      return MRFROMSHORT(static_cast<SHORT>(at));
    }
    case LM_DELETEITEM:
      if (index >= 0 && index < n) items.remove(index);
      return MRFROMSHORT(static_cast<SHORT>(items.count()));
    case LM_DELETEALL:
      items.clear();
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMCOUNT:
      return MRFROMSHORT(static_cast<SHORT>(n));
    case LM_SELECTITEM: {
      const bool on = LONGFROMMP(mp2) != 0;
      if (items.combo) {
        if (index >= 0 && index < n && on) items.combo->setCurrentIndex(index);
        return MRFROMLONG(TRUE);
      }
      QListWidget* l = items.list;
      const QSignalBlocker block(l);
      if (index == LIT_NONE) {
        if (!on) l->clearSelection();
        return MRFROMLONG(TRUE);
      }
      if (index < 0 || index >= n) return MRFROMLONG(FALSE);
      if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        if (on)
          l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
          l->item(index)->setSelected(false);
      } else {
        l->item(index)->setSelected(on);
      }
      return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION: {
      for (int i = index == LIT_FIRST ? 0 : index + 1; i < n; ++i)
        if (items.selected(i)) return MRFROMSHORT(static_cast<SHORT>(i));
      return MRFROMSHORT(LIT_NONE);
    }
    case LM_QUERYITEMTEXTLENGTH:
      if (index < 0 || index >= n) return MRFROMSHORT(-1);
      return MRFROMSHORT(static_cast<SHORT>(FromQt(items.text(index)).size()));
    case LM_QUERYITEMTEXT: {
      char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
      const int size = SHORT2FROMMP(mp1);
      if (!buf || size <= 0) return MRFROMSHORT(0);
      const std::string t = index >= 0 && index < n ? FromQt(items.text(index)) : std::string();
      const std::size_t len = std::min(t.size(), static_cast<std::size_t>(size - 1));
      std::memcpy(buf, t.data(), len);
      buf[len] = '\0';
      return MRFROMSHORT(static_cast<SHORT>(len));
    }
    case LM_SETTOPINDEX:
      if (items.list && index >= 0 && index < n)
        items.list->scrollToItem(items.list->item(index), QAbstractItemView::PositionAtTop);
      return MRFROMLONG(TRUE);
    default:
      return MRVOID;
  }
}

// Focus, Enter and mouse button 2, on the list and on its viewport.
class ListFilter : public QObject {
 public:
  ListFilter(QObject* parent, HWND dlg, HWND self, USHORT id) : QObject(parent), dlg_(dlg), self_(self), id_(id) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
        NotifyControl(dlg_, id_, LN_SETFOCUS, MPFROMHWND(self_));
        break;
      case QEvent::FocusOut:
        NotifyControl(dlg_, id_, LN_KILLFOCUS, MPFROMHWND(self_));
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          NotifyControl(dlg_, id_, LN_ENTER, MPFROMHWND(self_));
          return true;
        }
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        // Mouse button 2 leaves the selection alone and is reported on release.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
          if (e->type() == QEvent::MouseButtonRelease) NotifyControl(dlg_, id_, WM_BUTTON2CLICK, MPFROMHWND(self_));
          return true;
        }
        break;
      default:
        break;
    }
    return QObject::eventFilter(obj, e);
  }

 private:
  HWND dlg_, self_;
  USHORT id_;
};

}  // namespace

QWidget* NewListBox(QWidget* parent, HWND dlg, HWND self, USHORT id, ULONG style) {
  auto* l = new ListBox(parent, dlg, self, id);
  if (style & LS_EXTENDEDSEL)
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (style & LS_MULTIPLESEL)
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  else
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setHorizontalScrollBarPolicy((style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  l->setUniformItemSizes(true);
  l->setItemDelegate(new RowDelegate(l));
  QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                   [dlg, self, id] { NotifyControl(dlg, id, LN_SELECT, MPFROMHWND(self)); });
  QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, l, [l] { l->Forget(); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                   [dlg, self, id] { NotifyControl(dlg, id, LN_ENTER, MPFROMHWND(self)); });
  auto* f = new ListFilter(l, dlg, self, id);
  l->installEventFilter(f);
  l->viewport()->installEventFilter(f);
  return l;
}

MRESULT ListBoxProc(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* l = static_cast<ListBox*>(w.widget.data());
  MRESULT r = MRVOID;
  if (l->Answer(msg, mp1, mp2, &r)) return r;
  l->Settle();
  r = ItemProc(Items{l, nullptr}, msg, mp1, mp2);
  if (msg == LM_INSERTITEM || msg == LM_DELETEITEM || msg == LM_SELECTITEM) l->Forget();
  return r;
}

MRESULT DropDownProc(QComboBox* combo, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return ItemProc(Items{nullptr, combo}, msg, mp1, mp2);
}

void SettleListBox(Window& w) {
  if (w.kind == CtlKind::ListBox && w.widget) static_cast<ListBox*>(w.widget.data())->Settle();
}

}  // namespace pm
