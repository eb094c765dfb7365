// The standard file and font dialogs on Qt's own (non-native) dialogs, so
// that they speak German with the rest of the program.
#include "pm/win/stddlg.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "pm/base/cp850.h"
#include "pm/win/internal.h"
#include "pm/win/testhooks.h"

using namespace pm;

namespace {

// "*.LXT" offers both cases, since Linux file names keep theirs.
QString NameFilter(const QString& pattern) {
  if (pattern.toLower() == pattern.toUpper()) return pattern;
  return pattern + QLatin1Char(' ') + pattern.toLower();
}

// The ending of a file type's first pattern: "txt" for "Tabelle (*.txt)".
QString TypeEnding(const QString& filter) {
  const int star = filter.indexOf(QLatin1String("*."));
  if (star < 0) return {};
  int end = star + 2;
  while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
  return filter.mid(star + 2, end - star - 2);
}

// The name as program text, or a reason why it cannot be taken.
const char* Accept(const std::string& utf8, FILEDLG* pfild) {
  std::string name;
  if (!cp850::from_utf8(utf8, name)) return "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"_cp;
  if (name.size() >= sizeof pfild->szFullFile) return "Der Dateiname ist zu lang!";
  std::memcpy(pfild->szFullFile, name.c_str(), name.size() + 1);
  return nullptr;
}

// The completer of "Dateiname:". Qt's own names an entry relative to the
// folder shown by cutting that folder's path off as a string: the shown
// folder "Vokabeln" itself became an empty name and its sibling
// "Vokabeln-alt" became "alt". Its list shows both while a full path through
// "Vokabeln" is typed, and Enter then put such a name into the field (from
// the entry chosen, or from a stale one when none was), so the path typed
// was lost and nothing opened. This one names an entry by its path,
// relative only where the user typed a relative name and the entry lies
// inside the folder shown; and Enter while its list shows takes the entry
// chosen with the arrow keys into the field, or else goes to the dialog
// with what the user typed.
class NameCompleter : public QCompleter {
 public:
  NameCompleter(QFileDialog& dlg, const QCompleter& qts) : QCompleter(qts.model(), &dlg), dlg_(dlg) {
    setCaseSensitivity(qts.caseSensitivity());
    setCompletionMode(qts.completionMode());
    setFilterMode(qts.filterMode());
    setModelSorting(qts.modelSorting());
    setMaxVisibleItems(qts.maxVisibleItems());
  }

  QString pathFromIndex(const QModelIndex& entry) const override {
    const QString path = entry.data(QFileSystemModel::FilePathRole).toString();
    if (QDir::isAbsolutePath(completionPrefix())) return path;
    const QString inside = QDir(dlg_.directory().absolutePath()).relativeFilePath(path);
    const bool outside =
        inside == QLatin1String(".") || inside.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(inside);
    return outside ? path : inside;
  }

  // The names of the folders from the root down, as the file system model
  // has them, for a path typed absolute or relative to the folder shown.
  QStringList splitPath(const QString& typed) const override {
    QString path = typed;
    if (!QDir::isAbsolutePath(path)) path = dlg_.directory().absolutePath() + QLatin1Char('/') + path;
    QStringList names = path.split(QLatin1Char('/'));
    names[0] = QStringLiteral("/");
    return names;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The completer watches its list and the field; Enter in its list is ours.
    auto* list = qobject_cast<QAbstractItemView*>(watched);
    const int key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0;
    if (list == nullptr || !list->isVisible() || (key != Qt::Key_Return && key != Qt::Key_Enter))
      return QCompleter::eventFilter(watched, e);
    const QModelIndex entry = list->currentIndex();
    const bool chosen = entry.isValid() && list->selectionModel()->isSelected(entry);
    list->hide();
    auto* entries = qobject_cast<QAbstractProxyModel*>(completionModel());
    if (chosen && entries) {
      if (auto* field = qobject_cast<QLineEdit*>(widget())) field->setText(pathFromIndex(entries->mapToSource(entry)));
    } else {
      static_cast<QDialog&>(dlg_).accept();  // as the default button: a file, a folder, or the dialog's answer
    }
    return true;
  }

 private:
  QFileDialog& dlg_;
};

// The sample field of Qt's font dialog: the line edit in its group box.
QLineEdit* SampleField(const QFontDialog& dlg) {
  for (QLineEdit* e : dlg.findChildren<QLineEdit*>())
    if (qobject_cast<QGroupBox*>(e->parentWidget())) return e;
  return nullptr;
}

// The family the font dialog starts at: the one in the buffer, where a face
// name of the program stands for the family that shows it.
QString StartFamily(const FONTDLG& fd) {
  if (fd.pszFamilyname == nullptr || fd.usFamilyBufLen == 0) return {};
  const std::string_view given(fd.pszFamilyname, strnlen(fd.pszFamilyname, fd.usFamilyBufLen));
  if (given.empty()) return {};
  const FaceMatch m = MatchFace(given);
  return m.family.isEmpty() ? ToQt(given) : m.family;
}

// Writes the family into the caller's buffer as program text, cut to fit.
void PutFamily(const QString& family, FONTDLG* pfntd) {
  if (pfntd->pszFamilyname == nullptr || pfntd->usFamilyBufLen == 0) return;
  std::string name = FromQt(family);
  name.resize(std::min<std::size_t>(name.size(), pfntd->usFamilyBufLen - 1u));
  std::memcpy(pfntd->pszFamilyname, name.c_str(), name.size() + 1);
}

}  // namespace

HWND WinFileDlg(HWND, HWND hwndOwner, FILEDLG* pfild) {
  if (pfild == nullptr || !QApplication::instance()) return 0;
  const bool open = (pfild->fl & FDS_SAVEAS_DIALOG) == 0;
  const QString initial = ToQt(pfild->szFullFile);
  const bool pattern = initial.contains(QLatin1Char('*')) || initial.contains(QLatin1Char('?'));

  FileDlgInfo info{hwndOwner,
                   pfild->pszTitle ? pfild->pszTitle : "",
                   pfild->pszOKButton ? pfild->pszOKButton : "",
                   pfild->szFullFile,
                   open,
                   {}};
  QStringList filters;
  for (const PCSZ* f = pfild->papszFilters; f && *f; ++f) {
    info.filters.emplace_back(*f);
    filters << ToQt(*f);
  }
  Window* owner = Find(hwndOwner);
  QFileDialog dlg(owner && owner->widget ? owner->widget->window() : nullptr, ToQt(info.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dlg.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!info.okButton.empty()) dlg.setLabelText(QFileDialog::Accept, ToQt(info.okButton));
  dlg.setDirectory(QDir::current());
  // The file list gives its columns the width of what they show, the name
  // the rest, and the places beside it room for their names.
  dlg.resize(dlg.sizeHint().expandedTo(QSize(800, 460)));
  if (auto* list = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (auto* split = dlg.findChild<QSplitter*>(QStringLiteral("splitter"))) split->setSizes({160, 640});
  if (auto* field = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); field && field->completer())
    field->setCompleter(new NameCompleter(dlg, *field->completer()));
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (!open) {
      // Another type: the name typed so far takes its ending.
      QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
        QLineEdit* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString ending = TypeEnding(filter);
        if (name == nullptr || ending.isEmpty() || name->text().isEmpty()) return;
        QString text = name->text();
        const int dot = text.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) text.truncate(dot);
        name->setText(text + QLatin1Char('.') + ending);
      });
    }
  }
  if (pattern && filters.isEmpty())
    dlg.setNameFilter(NameFilter(initial));
  else if (!pattern && !initial.isEmpty())
    dlg.selectFile(initial);

  // A name the program cannot hold is refused and the dialog comes again.
  for (;;) {
    FileAnswer answer;
    if (TestHooks().fileDialog) answer = TestHooks().fileDialog(info);
    std::optional<FileChoice> chosen = answer.choice;
    if (!TestHooks().fileDialog || answer.user) {
      if (answer.user) QTimer::singleShot(0, &dlg, [&dlg, &answer] { answer.user(dlg); });
      if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        const qsizetype type = filters.indexOf(dlg.selectedNameFilter());
        chosen = FileChoice{dlg.selectedFiles().front().toStdString(), static_cast<ULONG>(type < 0 ? 0 : type)};
      }
    }
    if (!chosen) {
      pfild->lReturn = DID_CANCEL;
      return 1;
    }
    pfild->ulFilter = chosen->filter;
    const char* refused = Accept(chosen->name, pfild);
    if (refused == nullptr) {
      pfild->lReturn = DID_OK;
      return 1;
    }
    WinMessageBox(HWND_DESKTOP, hwndOwner, refused, pfild->pszTitle, FDLG_MESSAGE_ID, MB_OK | MB_WARNING | MB_MOVEABLE);
  }
}

HWND WinFontDlg(HWND, HWND hwndOwner, FONTDLG* pfntd) {
  if (pfntd == nullptr || !QApplication::instance()) return 0;
  if (!TestHooks().fontDialog && QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "the font dialog has no one to answer it on the offscreen platform\n");
    return 0;
  }
  Window* owner = Find(hwndOwner);
  QWidget* ownerWidget = owner && owner->widget ? owner->widget->window() : nullptr;
  QFontDialog dlg(ownerWidget);
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  if (pfntd->pszTitle) dlg.setWindowTitle(ToQt(pfntd->pszTitle));

  QFont start = QApplication::font();
  if (const QString family = StartFamily(*pfntd); !family.isEmpty()) start.setFamily(family);
  if (pfntd->fxPointSize > 0) start.setPointSizeF(pfntd->fxPointSize / 65536.0);
  dlg.setCurrentFont(start);

  QLineEdit* sample = SampleField(dlg);
  if (sample) {
    if (pfntd->pszPreview) sample->setText(ToQt(pfntd->pszPreview));
    QPalette p = sample->palette();
    unsigned rgb = 0;
    if (ColourOfIndex(pfntd->clrFore, &rgb)) p.setColor(QPalette::Text, QColor::fromRgb(rgb));
    if (ColourOfIndex(pfntd->clrBack, &rgb)) p.setColor(QPalette::Base, QColor::fromRgb(rgb));
    sample->setPalette(p);
  }
  if (pfntd->fl & FNTS_CENTER) {
    dlg.adjustSize();
    QRect area;
    if (ownerWidget)
      area = ownerWidget->geometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
      area = s->availableGeometry();
    if (area.isValid()) dlg.move(area.center() - dlg.rect().center());
  }

  std::optional<QFont> chosen;
  if (TestHooks().fontDialog) {
    const QFont shown = dlg.currentFont();
    const FontDlgInfo info{hwndOwner, FromQt(dlg.windowTitle()), shown.family().toStdString(), shown.pointSize(),
                           sample ? FromQt(sample->text()) : std::string()};
    if (std::optional<FontChoice> c = TestHooks().fontDialog(info)) {
      // As the user leaves it: the family and size picked in the lists.
      dlg.setCurrentFont(QFont(QString::fromStdString(c->family), c->points));
      chosen = dlg.currentFont();
    }
  } else if (dlg.exec() == QDialog::Accepted) {
    chosen = dlg.selectedFont();
  }
  if (!chosen) {
    pfntd->lReturn = DID_CANCEL;
    return 1;
  }
  PutFamily(chosen->family(), pfntd);
  pfntd->fxPointSize = static_cast<FIXED>(std::lround(chosen->pointSizeF() * 65536.0));
  pfntd->lReturn = DID_OK;
  return 1;
}
