// The control kinds of dialog templates: their widgets, messages and
// notifications.
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QValidator>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/win/gpi.h"
#include "pm/win/internal.h"

namespace pm {
namespace {

void Notify(HWND dlg, USHORT id, USHORT code, MPARAM mp2) {
  WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(id), static_cast<SHORT>(code)), mp2);
}

QColor Colour(ULONG rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Lets through only what code page 850 can hold (no control characters).
class Cp850Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (c.unicode() < 0x20 || cp850::from_unicode(c.unicode()) < 0) return Invalid;
    return Acceptable;
  }
};

// Focus, mouse button 2 and Enter for entry fields and list boxes.
class ControlFilter : public QObject {
 public:
  ControlFilter(QObject* parent, HWND dlg, HWND self, USHORT id, CtlKind kind)
      : QObject(parent), dlg_(dlg), self_(self), id_(id), kind_(kind) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    const bool list = kind_ == CtlKind::ListBox;
    switch (e->type()) {
      case QEvent::FocusIn:
        if (kind_ == CtlKind::EntryField) Notify(dlg_, id_, EN_SETFOCUS, MPFROMHWND(self_));
        if (list) Notify(dlg_, id_, LN_SETFOCUS, MPFROMHWND(self_));
        break;
      case QEvent::FocusOut:
        if (kind_ == CtlKind::EntryField) Notify(dlg_, id_, EN_KILLFOCUS, MPFROMHWND(self_));
        if (list) Notify(dlg_, id_, LN_KILLFOCUS, MPFROMHWND(self_));
        break;
      case QEvent::KeyPress:
        if (list) {
          auto* k = static_cast<QKeyEvent*>(e);
          if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Notify(dlg_, id_, LN_ENTER, MPFROMHWND(self_));
            return true;
          }
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        // Mouse button 2 leaves the selection alone and is reported on release.
        if (list && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
          if (e->type() == QEvent::MouseButtonRelease) Notify(dlg_, id_, WM_BUTTON2CLICK, MPFROMHWND(self_));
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
  CtlKind kind_;
};

// ---- List boxes ---------------------------------------------------------------------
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
  bool held_ = false;        // something is held back
  bool posted_ = false;      // the hand-over is queued
  bool settling_ = false;    // the hand-over is going on
  int base_ = 0;
  QStringList added_;        // rows appended
  std::vector<int> gone_;    // widget rows deleted
  RowsLeft left_;            // the widget rows left, once rows are deleted
  Marks marks_;              // by slot; true to the rows while marksKnown_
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
      if (marked) Notify(dlg_, id_, LN_SELECT, MPFROMHWND(self_));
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
  if (moved) Notify(dlg_, id_, LN_SELECT, MPFROMHWND(self_));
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

MRESULT ItemProc(Window& w, Items items, ULONG msg, MPARAM mp1, MPARAM mp2) {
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
      (void)w;
      return MRVOID;
  }
}

// Checks one auto radio button and clears the others of its group. When the
// group takes part in the tab order, the checked button becomes its tab
// stop, so that Tab enters the group there.
void CheckRadio(Window& w) {
  Window* d = Find(w.parent);
  if (!d) return;
  std::vector<Window*> radios;
  for (Window* c : GroupOf(*d, w.index))
    if (c->kind == CtlKind::RadioButton && c->widget) radios.push_back(c);
  bool tabbed = false;
  for (Window* c : radios) tabbed = tabbed || (c->widget->focusPolicy() & Qt::TabFocus);
  for (Window* c : radios) {
    static_cast<QRadioButton*>(c->widget.data())->setChecked(c == &w);
    if (!tabbed) continue;
    const int policy = c->widget->focusPolicy();
    c->widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(c == &w ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
  }
}

// The arrow keys on an auto radio button move to the next (right, down) or
// previous (left, up) radio button of its group in template order, round
// the end, and check it: the keyboard's way to choose within a group.
class RadioKeys : public QObject {
 public:
  RadioKeys(QObject* parent, HWND self) : QObject(parent), self_(self) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(obj, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    int step = 0;
    if (k->key() == Qt::Key_Right || k->key() == Qt::Key_Down) step = 1;
    if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Up) step = -1;
    if (step == 0 || (k->modifiers() & ~Qt::KeypadModifier)) return QObject::eventFilter(obj, e);
    Window* me = Find(self_);
    Window* d = me ? Find(me->parent) : nullptr;
    if (!d || !d->widget) return true;
    std::vector<Window*> radios;
    for (Window* c : GroupOf(*d, me->index))
      if (c == me || (c->kind == CtlKind::RadioButton && c->widget && c->widget->isEnabled() &&
                      c->widget->isVisibleTo(d->widget)))
        radios.push_back(c);
    const int n = static_cast<int>(radios.size());
    const int at = static_cast<int>(std::find(radios.begin(), radios.end(), me) - radios.begin());
    if (n < 2) return true;
    Window* next = radios[static_cast<std::size_t>((at + step + n) % n)];
    const QPointer<QWidget> target = next->widget;
    target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (target) static_cast<QRadioButton*>(target.data())->click();
    return true;
  }

 private:
  HWND self_;
};

// A control that the dialog paints: each paint, a grab of its image
// included, becomes WM_DRAWITEM to the dialog with a presentation space on
// the widget's painter.
class OwnerDrawn : public QWidget {
 public:
  OwnerDrawn(QWidget* parent, HWND dlg, HWND self, USHORT id) : QWidget(parent), dlg_(dlg), self_(self), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    Window* me = Find(self_);
    if (!me) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    me->painter = &p;
    OWNERITEM item{self_, 0, {}};
    item.hps = WinBeginPaint(self_, 0, &item.rclItem);
    WinSendMsg(dlg_, WM_DRAWITEM, MPFROMSHORT(static_cast<SHORT>(id_)), MPFROMP(&item));
    WinEndPaint(item.hps);
    if (Window* again = Find(self_)) again->painter = nullptr;
  }

 private:
  HWND dlg_, self_;
  USHORT id_;
};

QAbstractButton* Button(Window& w) { return qobject_cast<QAbstractButton*>(w.widget.data()); }

// Radio buttons exclude each other within their template group, which the
// layer sees to itself (CheckRadio): each group is a button group that
// leaves that to us. The buttons stay auto-exclusive radio buttons, which is
// what screen readers go by; the arrow keys are RadioKeys'.
QButtonGroup* TemplateGroup(const Window& dlg, int index) {
  int first = index;
  while (first > 0 && dlg.tmpl && !(dlg.tmpl->controls[first].style & WS_GROUP)) --first;
  const QString name = QStringLiteral("pm_group_%1").arg(first);
  auto* g = dlg.widget->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
  if (!g) {
    g = new QButtonGroup(dlg.widget);
    g->setObjectName(name);
    g->setExclusive(false);
  }
  return g;
}

}  // namespace

QWidget* NewStaticText(QWidget* parent, const std::string& text, ULONG style) {
  auto* l = new QLabel(ToQt(text, true), parent);
  Qt::Alignment a = (style & DT_CENTER) ? Qt::AlignHCenter : (style & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  a |= (style & DT_VCENTER) ? Qt::AlignVCenter : (style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  l->setAlignment(a);
  l->setWordWrap((style & DT_WORDBREAK) != 0);
  l->setTextFormat(Qt::PlainText);
  return l;
}

std::vector<Window*> GroupOf(const Window& dlg, int index) {
  std::vector<Window*> out;
  const int n = static_cast<int>(dlg.children.size());
  if (index < 0 || index >= n) return out;
  int first = index;
  while (first > 0) {
    Window* c = Find(dlg.children[first]);
    if (c && (c->style & WS_GROUP)) break;
    --first;
  }
  for (int i = first; i < n; ++i) {
    Window* c = Find(dlg.children[i]);
    if (!c) continue;
    if (i > first && (c->style & WS_GROUP)) break;
    out.push_back(c);
  }
  return out;
}

void PressButton(Window& w) {
  if (auto* b = qobject_cast<QPushButton*>(w.widget.data())) b->click();
}

QWidget* CreateControl(Window& dlg, Window& ctl, const DlgControl& c, const QFont& dlgFont, const QRect& r) {
  QWidget* parent = dlg.widget;
  const HWND dh = dlg.hwnd, self = ctl.hwnd;
  const USHORT id = c.id;
  QWidget* w = nullptr;
  switch (c.kind) {
    case CtlKind::StaticText:
      w = NewStaticText(parent, ctl.text, c.style);
      break;
    case CtlKind::FilledRect: {
      w = new QWidget(parent);
      w->setAutoFillBackground(true);
      QPalette p = w->palette();
      p.setColor(QPalette::Window, c.fg == CLR_DEFAULT ? QColor(Qt::darkGray) : Colour(c.fg));
      w->setPalette(p);
      break;
    }
    case CtlKind::Frame: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Box | QFrame::Plain);
      if (c.fg != CLR_DEFAULT) {
        QPalette p = f->palette();
        p.setColor(QPalette::WindowText, Colour(c.fg));
        f->setPalette(p);
      }
      w = f;
      break;
    }
    case CtlKind::GroupBox:
      w = new QGroupBox(ToQt(ctl.text, true), parent);
      break;
    case CtlKind::EntryField: {
      auto* e = new QLineEdit(parent);
      e->setValidator(new Cp850Validator(e));
      e->setMaxLength(c.textLimit ? c.textLimit : 32);
      e->setReadOnly((c.style & ES_READONLY) != 0);
      e->setFrame((c.style & ES_MARGIN) != 0);
      e->setAlignment((c.style & ES_CENTER) ? Qt::AlignHCenter : (c.style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
      QObject::connect(e, &QLineEdit::textChanged, e, [dh, self, id] {
        if (Window* me = Find(self)) me->changed = true;
        Notify(dh, id, EN_CHANGE, MPFROMHWND(self));
      });
      e->installEventFilter(new ControlFilter(e, dh, self, id, c.kind));
      w = e;
      break;
    }
    case CtlKind::PushButton: {
      auto* b = new QPushButton(ToQt(ctl.text, true), parent);
      b->setAutoDefault(false);
      b->setDefault((c.style & BS_DEFAULT) != 0);
      if (c.style & BS_NOPOINTERFOCUS) b->setFocusPolicy(Qt::TabFocus);
      QObject::connect(b, &QPushButton::clicked, b, [dh, self, id] {
        Window* me = Find(self);
        if (!me) return;
        const MPARAM src = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);
        if (me->style & BS_HELP)
          WinSendMsg(dh, WM_HELP, MPFROMSHORT(static_cast<SHORT>(id)), src);
        else
          WinSendMsg(dh, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(id)), src);
      });
      w = b;
      break;
    }
    case CtlKind::CheckBox: {
      auto* b = new QCheckBox(ToQt(ctl.text, true), parent);
      QObject::connect(b, &QCheckBox::clicked, b, [dh, self, id] { Notify(dh, id, BN_CLICKED, MPFROMHWND(self)); });
      w = b;
      break;
    }
    case CtlKind::RadioButton: {
      auto* b = new QRadioButton(ToQt(ctl.text, true), parent);
      TemplateGroup(dlg, ctl.index)->addButton(b);
      b->installEventFilter(new RadioKeys(b, self));
      QObject::connect(b, &QRadioButton::clicked, b, [dh, self, id] {
        if (Window* me = Find(self)) CheckRadio(*me);
        Notify(dh, id, BN_CLICKED, MPFROMHWND(self));
      });
      w = b;
      break;
    }
    case CtlKind::ListBox: {
      auto* l = new ListBox(parent, dh, self, id);
      if (c.style & LS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      else if (c.style & LS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
      else
        l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setHorizontalScrollBarPolicy((c.style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      l->setUniformItemSizes(true);
      QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                       [dh, self, id] { Notify(dh, id, LN_SELECT, MPFROMHWND(self)); });
      QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, l, [l] { l->Forget(); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                       [dh, self, id] { Notify(dh, id, LN_ENTER, MPFROMHWND(self)); });
      auto* f = new ControlFilter(l, dh, self, id, c.kind);
      l->installEventFilter(f);
      l->viewport()->installEventFilter(f);
      w = l;
      break;
    }
    case CtlKind::DropDown: {
      auto* cb = new QComboBox(parent);
      // Editable with a read-only field, so that any text can be shown.
      cb->setEditable(true);
      cb->lineEdit()->setReadOnly(true);
      cb->setInsertPolicy(QComboBox::NoInsert);
      QObject::connect(cb, &QComboBox::activated, cb, [dh, self, id] { Notify(dh, id, CBN_LBSELECT, MPFROMHWND(self)); });
      w = cb;
      break;
    }
    case CtlKind::Slider: {
      auto* s = new QSlider(Qt::Horizontal, parent);
      s->setRange(0, 99);
      s->setPageStep(10);
      s->setTickPosition(QSlider::NoTicks);
      QObject::connect(s, &QSlider::valueChanged, s, [dh, s, id](int v) {
        if (!s->isSliderDown()) Notify(dh, id, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(v)));
      });
      QObject::connect(s, &QSlider::sliderMoved, s,
                       [dh, id](int v) { Notify(dh, id, SLN_SLIDERTRACK, MPFROMLONG(static_cast<ULONG>(v))); });
      QObject::connect(s, &QSlider::sliderReleased, s,
                       [dh, s, id] { Notify(dh, id, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(s->value()))); });
      w = s;
      break;
    }
    case CtlKind::OwnerDraw:
      w = new OwnerDrawn(parent, dh, self, id);
      w->setAccessibleName(ToQt(ctl.text));
      break;
  }
  w->setFont(FontFromName(c.font, dlgFont));
  if (c.kind == CtlKind::StaticText || c.kind == CtlKind::GroupBox || c.kind == CtlKind::CheckBox ||
      c.kind == CtlKind::RadioButton) {
    QPalette p = w->palette();
    if (c.fg != CLR_DEFAULT) p.setColor(QPalette::WindowText, Colour(c.fg));
    if (c.bg != CLR_DEFAULT) {
      p.setColor(QPalette::Window, Colour(c.bg));
      w->setAutoFillBackground(true);
    }
    w->setPalette(p);
  }
  if (c.kind == CtlKind::PushButton && (c.fg != CLR_DEFAULT || c.bg != CLR_DEFAULT)) {
    QPalette p = w->palette();
    if (c.fg != CLR_DEFAULT) p.setColor(QPalette::ButtonText, Colour(c.fg));
    if (c.bg != CLR_DEFAULT) p.setColor(QPalette::Button, Colour(c.bg));
    w->setPalette(p);
  }
  // Controls that only show something never take the focus; the others take
  // it by tab only when the template says so.
  const bool input = c.kind == CtlKind::EntryField || c.kind == CtlKind::PushButton || c.kind == CtlKind::CheckBox ||
                     c.kind == CtlKind::RadioButton || c.kind == CtlKind::ListBox || c.kind == CtlKind::DropDown ||
                     c.kind == CtlKind::Slider;
  if (!input)
    w->setFocusPolicy(Qt::NoFocus);
  else if (!(c.style & WS_TABSTOP))
    w->setFocusPolicy(Qt::ClickFocus);
  if (c.kind == CtlKind::PushButton && (c.style & BS_NOPOINTERFOCUS))
    w->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
  w->setGeometry(r);
  if (c.text && (c.kind == CtlKind::EntryField || c.kind == CtlKind::DropDown)) {
    const QSignalBlocker block(w);
    if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setText(ToQt(c.text));
    else
      static_cast<QComboBox*>(w)->setEditText(ToQt(c.text));
  }
  return w;
}

void SettleListBox(Window& w) {
  if (w.kind == CtlKind::ListBox && w.widget) static_cast<ListBox*>(w.widget.data())->Settle();
}

void SetControlText(Window& w, const char* text) {
  if (!w.widget) return;
  switch (w.kind) {
    case CtlKind::EntryField: {
      auto* e = static_cast<QLineEdit*>(w.widget.data());
      e->setText(ToQt(text));
      break;
    }
    case CtlKind::DropDown:
      static_cast<QComboBox*>(w.widget.data())->setEditText(ToQt(text));
      break;
    case CtlKind::StaticText:
      w.text = text;
      static_cast<QLabel*>(w.widget.data())->setText(ToQt(text, true));
      break;
    case CtlKind::GroupBox:
      w.text = text;
      static_cast<QGroupBox*>(w.widget.data())->setTitle(ToQt(text, true));
      break;
    case CtlKind::PushButton:
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
      w.text = text;
      static_cast<QAbstractButton*>(w.widget.data())->setText(ToQt(text, true));
      break;
    case CtlKind::OwnerDraw:
      w.text = text;
      w.widget->setAccessibleName(ToQt(text));
      break;
    default:
      w.text = text;
      break;
  }
}

std::string ControlText(const Window& w) {
  if (!w.widget) return {};
  switch (w.kind) {
    case CtlKind::EntryField:
      return FromQt(static_cast<QLineEdit*>(w.widget.data())->text());
    case CtlKind::DropDown:
      return FromQt(static_cast<QComboBox*>(w.widget.data())->currentText());
    default:
      return w.text;
  }
}

MRESULT ControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* wp = Find(hwnd);
  if (!wp || !wp->widget) return MRVOID;
  Window& w = *wp;
  if (msg == BM_QUERYCHECKINDEX) {
    // Any control of a group answers: the checked radio button's place,
    // counted from the group's first control.
    Window* d = Find(w.parent);
    if (!d) return MRFROMSHORT(-1);
    const std::vector<Window*> group = GroupOf(*d, w.index);
    for (std::size_t i = 0; i < group.size(); ++i) {
      Window* c = group[i];
      if (c->kind == CtlKind::RadioButton && c->widget && static_cast<QRadioButton*>(c->widget.data())->isChecked())
        return MRFROMSHORT(static_cast<SHORT>(i));
    }
    return MRFROMSHORT(-1);
  }
  switch (w.kind) {
    case CtlKind::EntryField: {
      auto* e = static_cast<QLineEdit*>(w.widget.data());
      switch (msg) {
        case EM_SETTEXTLIMIT:
          e->setMaxLength(std::max(0, static_cast<int>(static_cast<SHORT>(SHORT1FROMMP(mp1)))));
          return MRFROMLONG(TRUE);
        case EM_SETREADONLY: {
          const BOOL was = e->isReadOnly();
          e->setReadOnly(LONGFROMMP(mp1) != 0);
          return MRFROMLONG(was);
        }
        case EM_QUERYREADONLY:
          return MRFROMLONG(e->isReadOnly());
        case EM_QUERYCHANGED: {
          const bool was = w.changed;
          w.changed = false;
          return MRFROMLONG(was);
        }
        case EM_SETSEL: {
          const int first = SHORT1FROMMP(mp1), last = SHORT2FROMMP(mp1);
          e->setSelection(first, std::max(0, last - first));
          return MRFROMLONG(TRUE);
        }
      }
      return MRVOID;
    }
    case CtlKind::PushButton:
    case CtlKind::CheckBox:
    case CtlKind::RadioButton: {
      QAbstractButton* b = Button(w);
      switch (msg) {
        case BM_CLICK:
          b->click();
          return MRVOID;
        case BM_QUERYCHECK:
          return MRFROMSHORT(b->isChecked() ? 1 : 0);
        case BM_SETCHECK: {
          const SHORT was = b->isChecked() ? 1 : 0;
          const bool on = SHORT1FROMMP(mp1) != 0;
          if (w.kind == CtlKind::RadioButton && on)
            CheckRadio(w);
          else
            b->setChecked(on);
          return MRFROMSHORT(was);
        }
        case BM_SETDEFAULT:
          if (w.kind == CtlKind::PushButton) {
            if (LONGFROMMP(mp1))
              w.style |= BS_DEFAULT;
            else
              w.style &= ~BS_DEFAULT;
            static_cast<QPushButton*>(b)->setDefault(LONGFROMMP(mp1) != 0);
          }
          return MRFROMLONG(TRUE);
      }
      break;
    }
    case CtlKind::ListBox: {
      auto* l = static_cast<ListBox*>(w.widget.data());
      MRESULT r = MRVOID;
      if (l->Answer(msg, mp1, mp2, &r)) return r;
      l->Settle();
      r = ItemProc(w, Items{l, nullptr}, msg, mp1, mp2);
      if (msg == LM_INSERTITEM || msg == LM_DELETEITEM || msg == LM_SELECTITEM) l->Forget();
      return r;
    }
    case CtlKind::DropDown:
      return ItemProc(w, Items{nullptr, static_cast<QComboBox*>(w.widget.data())}, msg, mp1, mp2);
    case CtlKind::Slider: {
      auto* s = static_cast<QSlider*>(w.widget.data());
      if (msg == SLM_SETSLIDERINFO && SHORT1FROMMP(mp1) == SMA_SLIDERARMPOSITION) {
        const QSignalBlocker block(s);
        s->setValue(std::clamp(static_cast<int>(static_cast<SHORT>(SHORT1FROMMP(mp2))), 0, 99));
        return MRFROMLONG(TRUE);
      }
      if (msg == SLM_QUERYSLIDERINFO) return MRFROMLONG(static_cast<ULONG>(s->value()));
      return MRVOID;
    }
    default:
      break;
  }
  return MRVOID;
}

}  // namespace pm
