// The control kinds of dialog templates: their widgets, messages and
// notifications.
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QValidator>
#include <algorithm>
#include <cstring>

#include "pm/base/cp850.h"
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
      auto* l = new QListWidget(parent);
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
    case CtlKind::ListBox:
      return ItemProc(w, Items{static_cast<QListWidget*>(w.widget.data()), nullptr}, msg, mp1, mp2);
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
