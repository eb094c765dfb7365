// The help manager: help instances, their associations with application
// windows, the help tables, and the help window that shows the panels of
// the help library.
#include "pm/help/helpmgr.h"

#include <unistd.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "pm/base/cp850.h"
#include "pm/help/helplib.h"
#include "pm/help/helppath.h"
#include "pm/win/frame.h"
#include "pm/win/internal.h"

namespace pm {
namespace {

// Turns help requests into pages of a help window. A request comes as a message to HelpProc or,
// from F1 and the menu functions, through HelpForWindow, which picks a panel from the help table
// and sends HM_DISPLAY_HELP itself. Show then reads the library if needed, creates the window if
// there is none and hands it the page, and HelpWindow keeps the history and does the drawing. The
// two maps, instances by handle and instance handles by application window, are the shared state.
// An instance must exist before it can be associated, and HM_EXT_HELP needs an associated window.
class HelpWindow;

// The state behind one help handle. HelpWindow keeps a reference to it, so an Instance must stay
// at its address as long as its window lives; the map therefore holds it by pointer.
struct Instance {
  HWND hwnd = 0;
  // Null when the program gave no help table: panels can still be shown by number, but extended
  // help ends in HMERR_NO_EXT_HELP.
  const HELPTABLE* table = nullptr;
  std::string path;  // of the library, UTF-8
  bool showIds = false;
  // Set only after a successful read, so a library that failed to load is tried again at the next
  // request.
  bool read = false;
  pmhelp::Library lib;
  HWND app = 0;  // the application window associated last
  // Page and panel are written by HelpWindow::Render and read back by WinQueryHelpView.
  HelpPage page = HelpPage::None;
  ULONG panel = 0;
  // Becomes null by itself when the widget is deleted; WindowOf then builds a new one.
  QPointer<HelpWindow> window;
};

std::map<HWND, std::unique_ptr<Instance>>& Instances() {
  static std::map<HWND, std::unique_ptr<Instance>> map;
  return map;
}

// A window has at most one instance, but several windows may share the same one.
std::map<HWND, HWND>& Associations() {  // application window -> instance
  static std::map<HWND, HWND> map;
  return map;
}

// Empty means that no folder is set and the library is looked for from the executable.
std::string& Folder() {
  static std::string folder;
  return folder;
}

Instance* FindInstance(HWND h) {
  auto it = Instances().find(h);
  return it == Instances().end() ? nullptr : it->second.get();
}

// Only decodes UTF-8. Nothing is escaped, so plain titles pass through unchanged and must be
// escaped before they go into markup.
QString Html(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The help window's own page on using the help.
const char kUsingHelp[] = R"(<h2>Hilfe benutzen</h2>
<p>Das Hilfefenster zeigt zu jedem Befehl und jedem Dialog des Programms einen Hilfetext.
Links stehen die Titel aller Hilfetexte in alphabetischer Reihenfolge, rechts der gewählte Text.</p>
<h3>Hilfe aufrufen</h3>
<ul>
<li>In jedem Dialog öffnet die Schaltfläche <b>Hilfe</b> oder die Taste <b>F1</b> den Hilfetext zu diesem Dialog.</li>
<li>Ist im Menü ein Eintrag hervorgehoben, zeigt <b>F1</b> die Hilfe zu diesem Menüeintrag.</li>
<li>Im Menü <b>Hilfe</b> finden Sie den <b>Hilfeindex</b>, den Überblick <b>Allgemeines</b> und diese Seite.</li>
</ul>
<h3>Im Hilfefenster</h3>
<ul>
<li>Ein Klick auf einen Titel in der Liste links zeigt dessen Text.</li>
<li>Unterstrichene Wörter im Text sind Verweise: Ein Klick darauf führt zum genannten Thema.</li>
<li><b>Zurück</b> (Alt+Pfeil links) kehrt zum vorher gezeigten Text zurück, <b>Vorwärts</b> (Alt+Pfeil rechts) geht wieder vor.</li>
<li><b>Index</b> zeigt die Liste aller Themen, <b>Hilfe benutzen</b> diese Seite.</li>
<li><b>Esc</b> oder <b>Schließen</b> schließt das Hilfefenster. Ihre Arbeit im Programm wird davon nicht berührt.</li>
</ul>
<p>Das Hilfefenster kann offen bleiben, während Sie weiterarbeiten. Wenn Sie erneut Hilfe aufrufen,
zeigt es den passenden Text.</p>)";

// One entry of the history. The panel is 0 for pages other than Panel, so that comparing both
// members tells whether two entries mean the same page.
struct PageRef {
  HelpPage page;
  ULONG panel;
  bool operator==(const PageRef&) const = default;
};

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(Instance& inst, const QString& title) : inst_(inst) {
    setWindowTitle(title);
    resize(760, 540);
    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    indexButton_ = new QPushButton(QStringLiteral("&Index"), this);
    back_ = new QPushButton(QStringLiteral("&Zurück"), this);
    forward_ = new QPushButton(QStringLiteral("&Vorwärts"), this);
    auto* usingHelp = new QPushButton(QStringLiteral("Hilfe &benutzen"), this);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    for (QPushButton* b : {indexButton_, back_, forward_, usingHelp}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);

    auto* split = new QSplitter(this);
    index_ = new QListWidget(split);
    browser_ = new QTextBrowser(split);
    // Without this the browser would try to load "panel:N" as a document of its own; now it only
    // emits anchorClicked, and Follow decides.
    browser_->setOpenLinks(false);
    split->addWidget(index_);
    split->addWidget(browser_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 530});
    top->addWidget(split, 1);

    connect(indexButton_, &QPushButton::clicked, this, [this] { Go({HelpPage::Index, 0}); });
    connect(usingHelp, &QPushButton::clicked, this, [this] { Go({HelpPage::UsingHelp, 0}); });
    connect(back_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(forward_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // These must come after the labels are set: setting a button's text replaces its shortcut with
    // the one marked by the ampersand.
    back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // Closing only hides the widget, since WA_DeleteOnClose is not set here; page and history are
    // still there when help is asked for again.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { QWidget::close(); });
    // Activation covers the keyboard. On platforms where a single click also activates, both
    // signals arrive, and Go sees the second as the same page and adds no history entry.
    connect(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Pick(item); });
    connect(index_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Pick(item); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
  }

  // Fills the index list from the library, in alphabetical order of titles.
  void FillIndex() {
    // Runs once both the window and the library exist: from EnsureLibrary if the window came
    // first, from WindowOf if the library did.
    index_->clear();
    std::vector<const pmhelp::Panel*> panels;
    for (const auto& [id, p] : inst_.lib.panels) panels.push_back(&p);
    // Compared as decoded text by the rules of the locale; comparing the UTF-8 bytes would put
    // titles that begin with an umlaut behind Z.
    std::sort(panels.begin(), panels.end(), [](const pmhelp::Panel* a, const pmhelp::Panel* b) {
      return Html(a->title).localeAwareCompare(Html(b->title)) < 0;
    });
    for (const pmhelp::Panel* p : panels) {
      auto* item = new QListWidgetItem(Html(p->title), index_);
      // Rows are ordered by title, so the panel number travels with the item; Pick and Render rely
      // on it.
      item->setData(Qt::UserRole, static_cast<uint>(p->id));
    }
  }

  // Shows a page and records it. Asking for the current page again redraws it without a new entry.
  // Otherwise the entries ahead of the position are dropped first: with A, B, C and one step back,
  // pos_ is 1, the history is cut to two entries, and D makes it A, B, D with pos_ 2. At the start
  // pos_ is -1, which cuts to length 0.
  void Go(PageRef ref) {
    if (pos_ >= 0 && history_[static_cast<std::size_t>(pos_)] == ref) {
      Render(ref);
      return;
    }
    history_.resize(static_cast<std::size_t>(pos_ + 1));
    history_.push_back(ref);
    pos_ = static_cast<int>(history_.size()) - 1;
    Render(ref);
  }

  // The anchor of the page shown that leads to the panel, clicked.
  bool ClickLinkTo(ULONG panel) {
    // Must match the form of the links in the page exactly, for example "panel:4474".
    const QString href = QStringLiteral("panel:%1").arg(panel);
    for (QTextBlock b = browser_->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorHref() == href) {
          // Takes the same path as a mouse click. Follow may replace the document at once, which
          // invalidates both iterators, so the loop must be left right after this.
          emit browser_->anchorClicked(QUrl(href));
          return true;
        }
    return false;
  }

  QString PlainText() const { return browser_->toPlainText(); }
  QString Title() const { return title_; }
  int IndexEntries() const { return index_->count(); }

 private:
  // Moves within the history without changing it; a step past either end is ignored.
  void Step(int delta) {
    const int to = pos_ + delta;
    if (to < 0 || to >= static_cast<int>(history_.size())) return;
    pos_ = to;
    Render(history_[static_cast<std::size_t>(pos_)]);
  }

  void Pick(QListWidgetItem* item) {
    if (item) Go({HelpPage::Panel, item->data(Qt::UserRole).toUInt()});
  }

  // For "panel:4474" the scheme is "panel" and the path "4474". Other schemes and numbers the
  // library lacks are ignored, which also keeps Render from being asked for an unknown panel.
  void Follow(const QUrl& url) {
    if (url.scheme() != QLatin1String("panel")) return;
    const ULONG id = url.path().toUInt();
    if (inst_.lib.panels.count(id)) Go({HelpPage::Panel, id});
  }

  // Draws a page and leaves the history alone; pos_ must already be set, because the buttons are
  // enabled from it. A Panel page must name a panel of the library, since at() throws otherwise;
  // Show and Follow check this, and Pick takes its numbers from the library's own list.
  void Render(PageRef ref) {
    inst_.page = ref.page;
    inst_.panel = ref.panel;
    // Selecting a row below is not a choice of the user, so the list stays silent meanwhile. A new
    // case must not return early, or the list would remain blocked.
    index_->blockSignals(true);
    index_->clearSelection();
    switch (ref.page) {
      case HelpPage::Panel: {
        const pmhelp::Panel& p = inst_.lib.panels.at(ref.panel);
        std::string html = pmhelp::PanelHtml(inst_.lib, p);
        if (inst_.showIds) html += "<p><small>Hilfetext " + std::to_string(p.id) + "</small></p>";
        browser_->setHtml(Html(html));
        title_ = Html(p.title);
        // The row has to be searched by panel number, as the list is sorted by title.
        for (int i = 0; i < index_->count(); ++i)
          if (index_->item(i)->data(Qt::UserRole).toUInt() == ref.panel) {
            index_->setCurrentRow(i);
            index_->scrollToItem(index_->item(i));
          }
        break;
      }
      case HelpPage::Index: {
        title_ = QStringLiteral("Hilfeindex");
        QString html = QStringLiteral("<h2>Hilfeindex</h2><p>Alle Themen dieser Hilfe:</p><ul>");
        // Built from the list, so the page has the same order and needs FillIndex to have run. The
        // number is filled in before the title, so a title containing "%1" is not taken for a
        // placeholder.
        for (int i = 0; i < index_->count(); ++i)
          html += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>")
                      .arg(index_->item(i)->data(Qt::UserRole).toUInt())
                      .arg(index_->item(i)->text().toHtmlEscaped());
        browser_->setHtml(html + QStringLiteral("</ul>"));
        index_->setFocus();
        break;
      }
      case HelpPage::UsingHelp:
      case HelpPage::None:
        title_ = QStringLiteral("Hilfe benutzen");
        browser_->setHtml(QString::fromUtf8(kUsingHelp));
        break;
    }
    index_->blockSignals(false);
    // With three entries and pos_ 2, back is enabled and forward is not, as 2 + 1 is not below 3.
    back_->setEnabled(pos_ > 0);
    forward_->setEnabled(pos_ + 1 < static_cast<int>(history_.size()));
  }

  Instance& inst_;
  QPushButton* indexButton_;
  QPushButton* back_;
  QPushButton* forward_;
  QListWidget* index_;
  QTextBrowser* browser_;
  QString title_;
  std::vector<PageRef> history_;
  // Index of the page shown in history_, or -1 while nothing has been shown.
  int pos_ = -1;
};

// The library is read when help is first asked for.
ULONG EnsureLibrary(Instance& inst) {
  // Returns 0 at once when the library is already loaded, so later changes to the file are not
  // noticed by this instance.
  if (inst.read) return 0;
  std::string error;
  if (!pmhelp::ReadLibrary(inst.path, inst.lib, error)) {
    std::fprintf(stderr, "help library: %s\n", error.c_str());
    // The file was there when the instance was created but may have gone since, so the two causes
    // are told apart here.
    return std::filesystem::exists(inst.path) ? HMERR_LIBRARY_UNREADABLE : HMERR_LIBRARY_NOT_FOUND;
  }
  inst.read = true;
  // The window can be older than the library, because the page on using the help opens without it.
  if (inst.window) inst.window->FillIndex();
  return 0;
}

// Returns the instance's window, creating it on first use or after the old widget was deleted. The
// handle's Window record is pointed at the new widget.
HelpWindow& WindowOf(Instance& inst) {
  if (!inst.window) {
    Window* w = Find(inst.hwnd);
    inst.window = new HelpWindow(inst, ToQt(w ? w->text : std::string()));
    inst.window->setProperty("pm_hwnd", QVariant::fromValue<HWND>(inst.hwnd));
    if (w) w->widget = inst.window.data();
    if (inst.read) inst.window->FillIndex();
  }
  return *inst.window;
}

// Shows the page; 0 or the reason it cannot be shown.
ULONG Show(Instance& inst, PageRef ref) {
  // The page on using the help is built in and works even when the library is missing or damaged.
  // For other pages the checks come before WindowOf, so a failed request opens no window and
  // leaves the page shown as it was.
  if (ref.page != HelpPage::UsingHelp) {
    if (ULONG rc = EnsureLibrary(inst)) return rc;
    if (ref.page == HelpPage::Panel && !inst.lib.panels.count(ref.panel)) return HMERR_PANEL_NOT_FOUND;
  }
  HelpWindow& win = WindowOf(inst);
  win.Go(ref);
  // Opened from a modal dialog, the help window must still take input:
  // it counts as a transient child of that dialog.
  win.winId();
  // The winId call above forces the native window into being; before the first show windowHandle()
  // would otherwise be null and the parent could not be set.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &win && win.windowHandle())
    win.windowHandle()->setTransientParent(modal->windowHandle());
  win.show();
  win.raise();
  win.activateWindow();
  return 0;
}

// Finds the table entry by the window's id, not its handle; the first match counts. Null without a
// table, a window or a matching entry.
const HELPTABLEENTRY* EntryFor(const Instance& inst, HWND app) {
  if (!inst.table || !app) return nullptr;
  const USHORT id = WinQueryWindowUShort(app, QWS_ID);
  for (std::size_t i = 0; i < inst.table->count; ++i)
    if (inst.table->entries[i].idAppWindow == id) return &inst.table->entries[i];
  return nullptr;
}

MRESULT HelpProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Instance* inst = FindInstance(hwnd);
  if (!inst) return MRVOID;
  ULONG rc = 0;
  switch (msg) {
    case HM_DISPLAY_HELP:
      // Tested first because HM_RESOURCEID is itself 0: two zeros would otherwise fall into the
      // next branch as a bad panel number. With mp1 4474, an mp2 of 0 shows that panel and an mp2
      // of 1 gives HMERR_BAD_PARAMETER.
      if (LONGFROMMP(mp1) == 0 && LONGFROMMP(mp2) == 0)
        rc = Show(*inst, {HelpPage::UsingHelp, 0});
      else if (LONGFROMMP(mp2) != HM_RESOURCEID || LONGFROMMP(mp1) == 0)
        rc = HMERR_BAD_PARAMETER;
      else
        rc = Show(*inst, {HelpPage::Panel, LONGFROMMP(mp1)});
      break;
    case HM_EXT_HELP: {
      // The window associated last may have been destroyed in the meantime.
      if (!inst->app || !Find(inst->app)) {
        rc = HMERR_NO_HELP_IN_CHAIN;
        break;
      }
      const HELPTABLEENTRY* e = EntryFor(*inst, inst->app);
      rc = e ? Show(*inst, {HelpPage::Panel, e->idExtPanel}) : HMERR_NO_EXT_HELP;
      break;
    }
    case HM_HELP_INDEX:
      rc = Show(*inst, {HelpPage::Index, 0});
      break;
    case WM_DESTROY:
      std::erase_if(Associations(), [hwnd](const auto& a) { return a.second == hwnd; });
      // Frees the Instance that inst points to, so nothing after this may use it.
      Instances().erase(hwnd);
      return MRVOID;
    default:
      return MRVOID;
  }
  return MRFROMLONG(rc);
}

// The panel of a menu item of the application window (item nullptr: the
// window's extended help), from the help table of the instance that the
// window or its owner chain is associated with.
ULONG HelpForWindow(HWND hwndApp, const USHORT* item) {
  // The window in the owner chain that carries the association decides.
  HWND app = hwndApp;
  while (app != NULLHANDLE && app != HWND_DESKTOP && !Associations().count(app)) app = WinQueryWindow(app, QW_OWNER);
  const HWND hHelp = WinQueryHelpInstance(hwndApp);
  Instance* inst = FindInstance(hHelp);
  if (!inst) return HMERR_NO_HELP_IN_CHAIN;
  // The entry belongs to the window that carries the association, not the one F1 was pressed in: a
  // dialog owned by the main frame gets the main frame's panels.
  const HELPTABLEENTRY* e = EntryFor(*inst, app);
  if (!e) return HMERR_NO_EXT_HELP;
  // The extended panel is the default; a matching item of the subtable replaces it, and if an item
  // is listed twice the last one counts.
  ULONG panel = e->idExtPanel;
  if (const auto* sub = item ? ResourceOf<HELPSUBTABLE>(RT_HELPSUBTABLE, e->idSubTable) : nullptr)
    for (std::size_t i = 0; i < sub->count; ++i)
      if (sub->items[i].idItem == *item) panel = sub->items[i].idPanel;
  // Sent as a message, so HelpProc checks the panel and its return code becomes the result.
  return LONGFROMMR(WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMLONG(panel), MPFROMLONG(HM_RESOURCEID)));
}

// F1 in a frame (pm/win/frame.h).
void HelpHook(HWND frame, USHORT mode, USHORT item) {
  // The item is passed on only in menu mode. The return code is dropped, so F1 without matching
  // help shows nothing.
  if (mode == HLPM_MENU)
    HelpForWindow(frame, &item);
  else
    HelpForWindow(frame, nullptr);
}

}  // namespace
}  // namespace pm

using namespace pm;

std::string WinQueryHelpLibraryPath(PCSZ libraryName) {
  const std::string name = cp850::to_utf8(libraryName ? libraryName : "");
  if (name.find('/') != std::string::npos) return name;
  if (!Folder().empty()) return Folder() + "/" + name;
  char link[4096];
  // readlink does not terminate the text, hence the string is built from the length n. If the link
  // cannot be read, the bare name is returned, relative to the current folder.
  const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
  if (n <= 0) return name;
  return pmhelp::LibraryPathBeside(std::string(link, static_cast<std::size_t>(n)), name);
}

// Affects only lookups made afterwards; an existing instance keeps the path found at its creation.
void WinSetHelpLibraryFolder(const char* folder) { Folder() = folder ? folder : ""; }

HWND WinCreateHelpInstance(HAB, HELPINIT* init) {
  if (!init) return NULLHANDLE;
  // Cleared first, so that 0 remains on success; each failure below sets its own code before
  // returning.
  init->ulReturnCode = 0;
  if (!QApplication::instance() || !init->pszHelpLibraryName || !*init->pszHelpLibraryName) {
    init->ulReturnCode = HMERR_BAD_PARAMETER;
    return NULLHANDLE;
  }
  const HELPTABLE* table = nullptr;
  if (init->phtHelpTable != 0) {
    // HELPTABLE_RESOURCE(9999) is 0xFFFF270F: the upper half passes this test and the lower half,
    // 0x270F, is the id 9999. A plain 9999 is refused.
    if ((init->phtHelpTable >> 16) != 0xFFFF) {
      init->ulReturnCode = HMERR_BAD_PARAMETER;
      return NULLHANDLE;
    }
    table = ResourceOf<HELPTABLE>(RT_HELPTABLE, init->phtHelpTable & 0xFFFF);
    bool complete = table != nullptr;
    // Starting from complete keeps a missing table from being dereferenced, and the loop stops at
    // the first subtable that is not found.
    for (std::size_t i = 0; complete && i < table->count; ++i)
      complete = ResourceOf<HELPSUBTABLE>(RT_HELPSUBTABLE, table->entries[i].idSubTable) != nullptr;
    if (!complete) {
      init->ulReturnCode = HMERR_NO_HELP_TABLE;
      return NULLHANDLE;
    }
  }
  // Found now, read at the first request.
  const std::string path = WinQueryHelpLibraryPath(init->pszHelpLibraryName);
  std::error_code ec;
  // With the error code argument a file system error does not throw but counts as not found.
  if (!std::filesystem::is_regular_file(path, ec)) {
    init->ulReturnCode = HMERR_LIBRARY_NOT_FOUND;
    return NULLHANDLE;
  }

  // The instance is a window of its own so that help messages can be sent to its handle; the help
  // widget comes later, in WindowOf.
  Window& w = NewWindow(WinType::Dialog);
  w.proc = HelpProc;
  w.text = init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "";
  auto inst = std::make_unique<Instance>();
  inst->hwnd = w.hwnd;
  inst->table = table;
  inst->path = path;
  inst->showIds = init->fShowPanelId != 0;
  // HelpProc ignores handles that are not in this map, so the instance answers messages only from
  // here on.
  Instances()[w.hwnd] = std::move(inst);
  // One hook serves all instances, since it finds the right one from the window F1 was pressed in.
  WinSetHelpHook(HelpHook);
  return w.hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelp) {
  // Keeps the call from destroying an ordinary window. The maps are cleaned up in HelpProc on
  // WM_DESTROY.
  if (!FindInstance(hwndHelp)) return FALSE;
  return WinDestroyWindow(hwndHelp);
}

BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndApp) {
  if (!Find(hwndApp)) return FALSE;
  if (hwndHelp == NULLHANDLE) {
    Associations().erase(hwndApp);
    return TRUE;
  }
  Instance* inst = FindInstance(hwndHelp);
  if (!inst) return FALSE;
  // Replaces an earlier association of this window. F1 goes by this map, while HM_EXT_HELP uses
  // inst->app, the window associated last.
  Associations()[hwndApp] = hwndHelp;
  inst->app = hwndApp;
  return TRUE;
}

HWND WinQueryHelpInstance(HWND hwnd) {
  // The limit of 64 steps ends the search even if the owners form a circle. The window itself is
  // tried first, and an association whose instance no longer exists is passed over in favour of
  // the owner's.
  for (int depth = 0; hwnd != NULLHANDLE && hwnd != HWND_DESKTOP && depth < 64; ++depth) {
    auto it = Associations().find(hwnd);
    if (it != Associations().end() && FindInstance(it->second)) return it->second;
    hwnd = WinQueryWindow(hwnd, QW_OWNER);
  }
  return NULLHANDLE;
}

ULONG WinHelpForMenuItem(HWND hwndApp, USHORT idItem) { return HelpForWindow(hwndApp, &idItem); }

ULONG WinHelpForWindow(HWND hwndApp) { return HelpForWindow(hwndApp, nullptr); }

BOOL WinQueryHelpView(HWND hwndHelp, HELPVIEW* view) {
  Instance* inst = FindInstance(hwndHelp);
  if (!inst || !view) return FALSE;
  *view = HELPVIEW{};
  view->fLibraryRead = inst->read ? TRUE : FALSE;
  if (Window* w = Find(hwndHelp)) view->windowTitle = cp850::to_utf8(w->text);
  // Until a page has been shown there is no widget, and only the library flag and the title are
  // filled in.
  if (!inst->window) return TRUE;
  view->fVisible = inst->window->isVisible() ? TRUE : FALSE;
  view->page = inst->page;
  // A closed window still reports its last page, with fVisible FALSE.
  view->idPanel = inst->page == HelpPage::Panel ? inst->panel : 0;
  view->title = inst->window->Title().toStdString();
  view->text = inst->window->PlainText().toStdString();
  view->windowTitle = inst->window->windowTitle().toStdString();
  view->indexEntries = inst->window->IndexEntries();
  return TRUE;
}

BOOL WinHelpFollowLink(HWND hwndHelp, ULONG idPanel) {
  Instance* inst = FindInstance(hwndHelp);
  return inst && inst->window && inst->window->ClickLinkTo(idPanel) ? TRUE : FALSE;
}
