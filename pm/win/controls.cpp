// The control kinds of dialog templates: their widgets, messages and
// notifications, one entry of the table kKinds for each kind. List boxes are
// in listbox.cpp.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QValidator>
#include <algorithm>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/win/gpi.h"
#include "pm/win/internal.h"
#include "pm/win/listbox.h"

namespace pm {

void NotifyControl(HWND dlg, USHORT id, USHORT code, MPARAM mp2) {
  WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(id), static_cast<SHORT>(code)), mp2);
}

namespace {

QColor Colour(ULONG rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The template's colours for a control that shows text on its background.
void TextColours(QWidget* w, const DlgControl& c) {
  QPalette p = w->palette();
  if (c.fg != CLR_DEFAULT) p.setColor(QPalette::WindowText, Colour(c.fg));
  if (c.bg != CLR_DEFAULT) {
    p.setColor(QPalette::Window, Colour(c.bg));
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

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

// Focus notifications of entry fields.
class EntryFocus : public QObject {
 public:
  EntryFocus(QObject* parent, HWND dlg, HWND self, USHORT id) : QObject(parent), dlg_(dlg), self_(self), id_(id) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) NotifyControl(dlg_, id_, EN_SETFOCUS, MPFROMHWND(self_));
    if (e->type() == QEvent::FocusOut) NotifyControl(dlg_, id_, EN_KILLFOCUS, MPFROMHWND(self_));
    return QObject::eventFilter(obj, e);
  }

 private:
  HWND dlg_, self_;
  USHORT id_;
};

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
      if (c == me ||
          (c->kind == CtlKind::RadioButton && c->widget && c->widget->isEnabled() && c->widget->isVisibleTo(d->widget)))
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

// ---- The kinds ----------------------------------------------------------------------

// What a kind's widget is made from: the dialog, the control's record and
// its template entry.
struct Making {
  Window& dlg;
  Window& ctl;
  const DlgControl& c;
  QWidget* parent() const { return dlg.widget; }
};

// The text of a control kept in its record, and shown by its widget.
void KeepText(Window& w, const char* text) { w.text = text; }

// Static text.
QWidget* MakeStaticText(const Making& m) {
  QWidget* w = NewStaticText(m.parent(), m.ctl.text, m.c.style);
  TextColours(w, m.c);
  return w;
}
void SetStaticText(Window& w, const char* text) {
  w.text = text;
  static_cast<QLabel*>(w.widget.data())->setText(ToQt(text, true));
}

// Filled rectangle and frame.
QWidget* MakeFilledRect(const Making& m) {
  auto* w = new QWidget(m.parent());
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, m.c.fg == CLR_DEFAULT ? QColor(Qt::darkGray) : Colour(m.c.fg));
  w->setPalette(p);
  return w;
}
QWidget* MakeFrame(const Making& m) {
  auto* f = new QFrame(m.parent());
  f->setFrameStyle(QFrame::Box | QFrame::Plain);
  if (m.c.fg != CLR_DEFAULT) {
    QPalette p = f->palette();
    p.setColor(QPalette::WindowText, Colour(m.c.fg));
    f->setPalette(p);
  }
  return f;
}

// Group box.
QWidget* MakeGroupBox(const Making& m) {
  auto* g = new QGroupBox(ToQt(m.ctl.text, true), m.parent());
  TextColours(g, m.c);
  return g;
}
void SetGroupBoxText(Window& w, const char* text) {
  w.text = text;
  static_cast<QGroupBox*>(w.widget.data())->setTitle(ToQt(text, true));
}

// Entry field.
QWidget* MakeEntryField(const Making& m) {
  const HWND dh = m.dlg.hwnd, self = m.ctl.hwnd;
  const USHORT id = m.c.id;
  const ULONG style = m.c.style;
  auto* e = new QLineEdit(m.parent());
  e->setValidator(new Cp850Validator(e));
  e->setMaxLength(m.c.textLimit ? m.c.textLimit : 32);
  e->setReadOnly((style & ES_READONLY) != 0);
  e->setFrame((style & ES_MARGIN) != 0);
  e->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
  if (m.c.text) e->setText(ToQt(m.c.text));
  QObject::connect(e, &QLineEdit::textChanged, e, [dh, self, id] {
    if (Window* me = Find(self)) me->changed = true;
    NotifyControl(dh, id, EN_CHANGE, MPFROMHWND(self));
  });
  e->installEventFilter(new EntryFocus(e, dh, self, id));
  return e;
}
QLineEdit* Entry(const Window& w) { return static_cast<QLineEdit*>(w.widget.data()); }
void SetEntryText(Window& w, const char* text) { Entry(w)->setText(ToQt(text)); }
std::string EntryText(const Window& w) { return FromQt(Entry(w)->text()); }
MRESULT EntryProc(Window& w, ULONG msg, MPARAM mp1, MPARAM) {
  QLineEdit* e = Entry(w);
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
    default:
      return MRVOID;
  }
}

// Push button, auto check box, auto radio button.
QWidget* MakePushButton(const Making& m) {
  const HWND dh = m.dlg.hwnd, self = m.ctl.hwnd;
  const USHORT id = m.c.id;
  auto* b = new QPushButton(ToQt(m.ctl.text, true), m.parent());
  b->setAutoDefault(false);
  b->setDefault((m.c.style & BS_DEFAULT) != 0);
  if (m.c.style & BS_NOPOINTERFOCUS) b->setFocusPolicy(Qt::TabFocus);
  QObject::connect(b, &QPushButton::clicked, b, [dh, self, id] {
    Window* me = Find(self);
    if (!me) return;
    const MPARAM src = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);
    if (me->style & BS_HELP)
      WinSendMsg(dh, WM_HELP, MPFROMSHORT(static_cast<SHORT>(id)), src);
    else
      WinSendMsg(dh, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(id)), src);
  });
  if (m.c.fg != CLR_DEFAULT || m.c.bg != CLR_DEFAULT) {
    QPalette p = b->palette();
    if (m.c.fg != CLR_DEFAULT) p.setColor(QPalette::ButtonText, Colour(m.c.fg));
    if (m.c.bg != CLR_DEFAULT) p.setColor(QPalette::Button, Colour(m.c.bg));
    b->setPalette(p);
  }
  return b;
}
QWidget* MakeCheckBox(const Making& m) {
  const HWND dh = m.dlg.hwnd, self = m.ctl.hwnd;
  const USHORT id = m.c.id;
  auto* b = new QCheckBox(ToQt(m.ctl.text, true), m.parent());
  QObject::connect(b, &QCheckBox::clicked, b, [dh, self, id] { NotifyControl(dh, id, BN_CLICKED, MPFROMHWND(self)); });
  TextColours(b, m.c);
  return b;
}
QWidget* MakeRadioButton(const Making& m) {
  const HWND dh = m.dlg.hwnd, self = m.ctl.hwnd;
  const USHORT id = m.c.id;
  auto* b = new QRadioButton(ToQt(m.ctl.text, true), m.parent());
  TemplateGroup(m.dlg, m.ctl.index)->addButton(b);
  b->installEventFilter(new RadioKeys(b, self));
  QObject::connect(b, &QRadioButton::clicked, b, [dh, self, id] {
    if (Window* me = Find(self)) CheckRadio(*me);
    NotifyControl(dh, id, BN_CLICKED, MPFROMHWND(self));
  });
  TextColours(b, m.c);
  return b;
}
QAbstractButton* Button(const Window& w) { return static_cast<QAbstractButton*>(w.widget.data()); }
void SetButtonText(Window& w, const char* text) {
  w.text = text;
  Button(w)->setText(ToQt(text, true));
}
MRESULT ButtonProc(Window& w, ULONG msg, MPARAM mp1, MPARAM) {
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
    default:
      return MRVOID;
  }
}

// List box (listbox.cpp).
QWidget* MakeListBox(const Making& m) { return NewListBox(m.parent(), m.dlg.hwnd, m.ctl.hwnd, m.c.id, m.c.style); }

// Drop-down list: editable with a read-only field, so that any text can be
// shown.
QWidget* MakeDropDown(const Making& m) {
  const HWND dh = m.dlg.hwnd, self = m.ctl.hwnd;
  const USHORT id = m.c.id;
  auto* cb = new QComboBox(m.parent());
  cb->setEditable(true);
  cb->lineEdit()->setReadOnly(true);
  cb->setInsertPolicy(QComboBox::NoInsert);
  if (m.c.text) cb->setEditText(ToQt(m.c.text));
  QObject::connect(cb, &QComboBox::activated, cb,
                   [dh, self, id] { NotifyControl(dh, id, CBN_LBSELECT, MPFROMHWND(self)); });
  return cb;
}
QComboBox* Combo(const Window& w) { return static_cast<QComboBox*>(w.widget.data()); }
void SetDropDownText(Window& w, const char* text) { Combo(w)->setEditText(ToQt(text)); }
std::string DropDownText(const Window& w) { return FromQt(Combo(w)->currentText()); }
MRESULT DropDownItems(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) { return DropDownProc(Combo(w), msg, mp1, mp2); }

// Slider: the arm at one of the template's increments, 0 to increments - 1.
QWidget* MakeSlider(const Making& m) {
  const HWND dh = m.dlg.hwnd;
  const USHORT id = m.c.id;
  auto* s = new QSlider(Qt::Horizontal, m.parent());
  s->setRange(0, std::max(1, static_cast<int>(m.c.increments)) - 1);
  s->setPageStep(10);
  s->setTickPosition(QSlider::NoTicks);
  QObject::connect(s, &QSlider::valueChanged, s, [dh, s, id](int v) {
    if (!s->isSliderDown()) NotifyControl(dh, id, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(v)));
  });
  QObject::connect(s, &QSlider::sliderMoved, s,
                   [dh, id](int v) { NotifyControl(dh, id, SLN_SLIDERTRACK, MPFROMLONG(static_cast<ULONG>(v))); });
  QObject::connect(s, &QSlider::sliderReleased, s,
                   [dh, s, id] { NotifyControl(dh, id, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(s->value()))); });
  return s;
}
MRESULT SliderProc(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* s = static_cast<QSlider*>(w.widget.data());
  if (msg == SLM_SETSLIDERINFO && SHORT1FROMMP(mp1) == SMA_SLIDERARMPOSITION) {
    const QSignalBlocker block(s);
    s->setValue(std::clamp(static_cast<int>(static_cast<SHORT>(SHORT1FROMMP(mp2))), 0, s->maximum()));
    return MRFROMLONG(TRUE);
  }
  if (msg == SLM_QUERYSLIDERINFO) return MRFROMLONG(static_cast<ULONG>(s->value()));
  return MRVOID;
}

// A control that the dialog paints: each paint, a grab of its image
// included, becomes WM_DRAWITEM to the dialog with a presentation space on
// the widget's painter. Its text is its name for screen readers.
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
QWidget* MakeOwnerDraw(const Making& m) {
  QWidget* w = new OwnerDrawn(m.parent(), m.dlg.hwnd, m.ctl.hwnd, m.c.id);
  w->setAccessibleName(ToQt(m.ctl.text));
  return w;
}
void SetOwnerDrawText(Window& w, const char* text) {
  w.text = text;
  w.widget->setAccessibleName(ToQt(text));
}

// Everything the layer does for one kind of control.
struct CtlKindInfo {
  CtlKind kind;
  QWidget* (*make)(const Making&);  // the widget, with its notifications wired
  void (*setText)(Window&, const char*) = KeepText;
  std::string (*text)(const Window&) = nullptr;                     // nullptr: the text kept in the record
  MRESULT (*answer)(Window&, ULONG msg, MPARAM, MPARAM) = nullptr;  // nullptr: answers nothing
  bool takesInput = false;    // takes the focus (by tab when the template says WS_TABSTOP)
  bool namedByLabel = false;  // shows no text of its own to name it by (labels.cpp)
  bool namesOthers = false;   // its text is the label or group of other controls
};

// clang-format off
constexpr CtlKindInfo kKinds[] = {
    {.kind = CtlKind::StaticText, .make = MakeStaticText, .setText = SetStaticText, .namesOthers = true},
    {.kind = CtlKind::FilledRect, .make = MakeFilledRect},
    {.kind = CtlKind::Frame, .make = MakeFrame},
    {.kind = CtlKind::GroupBox, .make = MakeGroupBox, .setText = SetGroupBoxText, .namesOthers = true},
    {.kind = CtlKind::EntryField, .make = MakeEntryField, .setText = SetEntryText, .text = EntryText,
     .answer = EntryProc, .takesInput = true, .namedByLabel = true},
    {.kind = CtlKind::PushButton, .make = MakePushButton, .setText = SetButtonText, .answer = ButtonProc,
     .takesInput = true},
    {.kind = CtlKind::CheckBox, .make = MakeCheckBox, .setText = SetButtonText, .answer = ButtonProc,
     .takesInput = true},
    {.kind = CtlKind::RadioButton, .make = MakeRadioButton, .setText = SetButtonText, .answer = ButtonProc,
     .takesInput = true},
    {.kind = CtlKind::ListBox, .make = MakeListBox, .answer = ListBoxProc, .takesInput = true, .namedByLabel = true},
    {.kind = CtlKind::DropDown, .make = MakeDropDown, .setText = SetDropDownText, .text = DropDownText,
     .answer = DropDownItems, .takesInput = true, .namedByLabel = true},
    {.kind = CtlKind::Slider, .make = MakeSlider, .answer = SliderProc, .takesInput = true, .namedByLabel = true},
    {.kind = CtlKind::OwnerDraw, .make = MakeOwnerDraw, .setText = SetOwnerDrawText},
};
// clang-format on
static_assert(std::size(kKinds) == static_cast<std::size_t>(CtlKind::OwnerDraw) + 1, "one entry for every kind");
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
      return true;
    }(),
    "the entries in the order of CtlKind");

const CtlKindInfo& Info(CtlKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

}  // namespace

bool TakesInput(CtlKind kind) { return Info(kind).takesInput; }
bool NamedByLabel(CtlKind kind) { return Info(kind).namedByLabel; }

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
  const CtlKindInfo& k = Info(c.kind);
  QWidget* w = k.make(Making{dlg, ctl, c});
  w->setFont(FontFromName(c.font, dlgFont));
  // Controls that only show something never take the focus; the others take
  // it by tab only when the template says so (a push button that the mouse
  // leaves the focus alone takes it by tab or not at all).
  if (!k.takesInput)
    w->setFocusPolicy(Qt::NoFocus);
  else if (!(c.style & WS_TABSTOP))
    w->setFocusPolicy(w->focusPolicy() == Qt::TabFocus ? Qt::NoFocus : Qt::ClickFocus);
  w->setGeometry(r);
  return w;
}

void SetControlText(Window& w, const char* text) {
  if (!w.widget) return;
  const CtlKindInfo& k = Info(w.kind);
  k.setText(w, text);
  if (k.namesOthers)
    if (const Window* d = Find(w.parent)) NameControls(*d);
}

std::string ControlText(const Window& w) {
  if (!w.widget) return {};
  const CtlKindInfo& k = Info(w.kind);
  return k.text ? k.text(w) : w.text;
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
  const CtlKindInfo& k = Info(w.kind);
  return k.answer ? k.answer(w, msg, mp1, mp2) : MRVOID;
}

}  // namespace pm
