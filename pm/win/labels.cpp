// What screen readers call the controls of a dialog. Buttons, check boxes,
// radio buttons, static texts and group boxes say their own text; entry
// fields, drop-down lists, sliders and list boxes have none, so the layer
// names each of them by its label, the static text the user reads before it.
//
// The templates place a label beside or above its fields, and not always
// before them in template order (the fields of "Neue Vokabeln eingeben"
// come first, their two labels after them), so the label is found by where
// the controls stand. Looking no further than 8 dialog units from the
// control's edges, its label is
//
//  1. the nearest control to the left on the same row, if it is a label;
//  2. else the nearest controls above, overlapping the control's width and
//     on one row, if they are all labels (the column headings above a list
//     are read together, left to right);
//  3. else the nearest control to the right on the same row, if it is a
//     label ("Anzahl der Abfragen" stands right of its counter);
//  4. else the label of the field it follows on its row (day, month and
//     year; the count beside a slider);
//  5. else the label of the field above it at the same left edge (a column
//     of fields under one label).
//
// A label is a static text with at least one letter (the dots between day,
// month and year are not). Controls inside a group box see only what is in
// the same group box; a group box is no label, and a rectangle or frame is
// one only in the sense that it stands in the way, unless the control lies
// on it. A control that finds no label inside a group box is named by the
// group box. Where several controls of one kind share a label, they are
// numbered in template order: "Vokabel 1" and "Vokabel 2". The mnemonic
// marker '~' is left out.
//
// Every control that takes the focus inside a group box carries the group
// box's text as its description, so that a radio button "1" is read as
// "1, Lernstatus".
//
// The names follow the labels: when the program sets the text of a static
// text or group box, the dialog's controls are named anew.
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "pm/win/internal.h"

namespace pm {
namespace {

constexpr int kSlack = 2;   // dialog units by which edges that meet may overlap
constexpr int kBeside = 8;  // dialog units: how far a label or a field that shares it may stand

struct Rect {
  int x, y, right, top;  // dialog units, y upwards
  int Middle() const { return (y + top) / 2; }
};

bool Inside(const Rect& a, const Rect& b) { return a.x >= b.x && a.y >= b.y && a.right <= b.right && a.top <= b.top; }
bool SameRow(const Rect& a, const Rect& b) {
  return (b.y <= a.Middle() && a.Middle() <= b.top) || (a.y <= b.Middle() && b.Middle() <= a.top);
}
bool Overlapping(const Rect& a, const Rect& b) { return a.x < b.right && b.x < a.right; }

// Program text as read aloud: without '~', runs of blanks as one.
QString Spoken(const std::string& text) { return ToQt(text).remove(QLatin1Char('~')).simplified(); }

class Layout {
 public:
  explicit Layout(const Window& dlg) {
    for (std::size_t i = 0; i < dlg.children.size(); ++i) {
      const DlgControl& c = dlg.tmpl->controls[i];
      const Window* w = Find(dlg.children[i]);
      ctl_.push_back({c.kind, {c.x, c.y, c.x + c.cx, c.y + c.cy}, w ? w->text : std::string(), -1});
    }
    // The innermost group box around each control.
    for (Ctl& c : ctl_) {
      for (int g = 0; g < Count(); ++g) {
        const Ctl& box = ctl_[g];
        if (&box == &c || box.kind != CtlKind::GroupBox || !Inside(c.rect, box.rect)) continue;
        if (c.group < 0 || Inside(box.rect, ctl_[c.group].rect)) c.group = g;
      }
    }
  }

  int Count() const { return static_cast<int>(ctl_.size()); }
  CtlKind Kind(int i) const { return ctl_[i].kind; }
  int Group(int i) const { return ctl_[i].group; }
  const std::string& Text(int i) const { return ctl_[i].text; }

  // The labels of control i, left to right; empty when it has none.
  std::vector<int> Labels(int i, int depth = 0) const {
    const int left = Left(i), right = Right(i);
    const std::vector<int> above = Above(i);
    if (left >= 0 && IsLabel(left)) return {left};
    if (!above.empty() && std::all_of(above.begin(), above.end(), [this](int o) { return IsLabel(o); })) return above;
    if (right >= 0 && IsLabel(right)) return {right};
    if (depth > 8) return {};  // each step leads left or up; this only guards against odd templates
    if (left >= 0 && NamedByLabel(Kind(left))) return Labels(left, depth + 1);
    const bool column = above.size() == 1 && std::abs(ctl_[above[0]].rect.x - ctl_[i].rect.x) <= kSlack;
    if (column && NamedByLabel(Kind(above[0]))) return Labels(above[0], depth + 1);
    return {};
  }

 private:
  struct Ctl {
    CtlKind kind;
    Rect rect;
    std::string text;
    int group;  // the innermost group box around it, -1 for none
  };

  bool IsLabel(int i) const {
    if (Kind(i) != CtlKind::StaticText) return false;
    return std::any_of(Text(i).begin(), Text(i).end(), [](char ch) {
      const unsigned b = static_cast<unsigned char>(ch), lower = b | 0x20u;
      return b >= 0x80 || (lower >= 'a' && lower <= 'z');
    });
  }

  // Whether control o counts when looking around control i.
  bool Counts(int i, int o) const {
    if (o == i) return false;
    const Ctl& c = ctl_[o];
    switch (c.kind) {
      case CtlKind::GroupBox:
        return false;
      case CtlKind::StaticText:
        return IsLabel(o) && c.group == ctl_[i].group;
      case CtlKind::FilledRect:
      case CtlKind::Frame:
        return !Inside(ctl_[i].rect, c.rect);  // in the way, unless the control lies on it
      default:
        return c.group == ctl_[i].group;
    }
  }

  template <class Where, class Nearer>
  int Nearest(int i, Where where, Nearer nearer) const {
    int best = -1;
    for (int o = 0; o < Count(); ++o)
      if (Counts(i, o) && where(ctl_[o].rect) && (best < 0 || nearer(ctl_[o].rect, ctl_[best].rect))) best = o;
    return best;
  }

  // The nearest control on the row of control i, to its left or right; -1
  // for none.
  int Left(int i) const {
    const Rect& r = ctl_[i].rect;
    return Nearest(
        i, [&r](const Rect& o) { return o.right <= r.x + kSlack && r.x - o.right <= kBeside && SameRow(o, r); },
        [](const Rect& a, const Rect& b) { return a.right > b.right; });
  }
  int Right(int i) const {
    const Rect& r = ctl_[i].rect;
    return Nearest(
        i, [&r](const Rect& o) { return o.x >= r.right - kSlack && o.x - r.right <= kBeside && SameRow(o, r); },
        [](const Rect& a, const Rect& b) { return a.x < b.x; });
  }

  // The nearest controls above control i that overlap its width, on one
  // row, left to right.
  std::vector<int> Above(int i) const {
    const Rect& r = ctl_[i].rect;
    const auto over = [&r](const Rect& o) {
      return o.y >= r.top - kSlack && o.y - r.top <= kBeside && Overlapping(o, r);
    };
    const int nearest = Nearest(i, over, [](const Rect& a, const Rect& b) { return a.y < b.y; });
    std::vector<int> row;
    if (nearest < 0) return row;
    for (int o = 0; o < Count(); ++o)
      if (Counts(i, o) && over(ctl_[o].rect) && std::abs(ctl_[o].rect.y - ctl_[nearest].rect.y) <= kSlack)
        row.push_back(o);
    std::sort(row.begin(), row.end(), [this](int a, int b) { return ctl_[a].rect.x < ctl_[b].rect.x; });
    return row;
  }

  std::vector<Ctl> ctl_;
};

}  // namespace

void NameControls(const Window& dlg) {
  if (!dlg.tmpl || dlg.children.size() != dlg.tmpl->count) return;
  const Layout layout(dlg);
  // The label of each control named by one (the group box for those that
  // only have that), and how many controls of a kind share it.
  struct Naming {
    std::vector<int> labels;
    int number = 0;
  };
  std::vector<Naming> naming(static_cast<std::size_t>(layout.Count()));
  std::map<std::pair<std::vector<int>, CtlKind>, int> sharing;
  for (int i = 0; i < layout.Count(); ++i) {
    if (!NamedByLabel(layout.Kind(i))) continue;
    Naming& n = naming[i];
    n.labels = layout.Labels(i);
    if (n.labels.empty() && layout.Group(i) >= 0) n.labels = {layout.Group(i)};
    if (!n.labels.empty()) n.number = ++sharing[{n.labels, layout.Kind(i)}];
  }
  for (int i = 0; i < layout.Count(); ++i) {
    Window* w = Find(dlg.children[i]);
    if (!w || !w->widget) continue;
    const Naming& n = naming[i];
    QString name;
    if (NamedByLabel(layout.Kind(i))) {
      for (int l : n.labels) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + Spoken(layout.Text(l));
      if (!n.labels.empty() && sharing.at({n.labels, layout.Kind(i)}) > 1) name += QStringLiteral(" %1").arg(n.number);
      w->widget->setAccessibleName(name);
    }
    if (TakesInput(layout.Kind(i)) && layout.Group(i) >= 0) {
      const QString group = Spoken(layout.Text(layout.Group(i)));
      w->widget->setAccessibleDescription(group == name ? QString() : group);
    }
  }
}

}  // namespace pm
