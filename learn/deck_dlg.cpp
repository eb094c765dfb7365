// Flash cards (dialog 2600) and the choice of four (dialog 2700), and the
// dialog that chooses what both ask (dialog 2500, titled "Karteikarten" or
// "Auswahlabfrage"). Every answer is booked as the drill books it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "learn/deck.h"
#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/message.h"
#include "ui/shared.h"

static_assert(GERMAN_TO_FOREIGN == 0 && FOREIGN_TO_GERMAN == 1);

namespace {

// What the choosing dialog starts: its title, the options it shows and
// stores, and the dialog that asks.
struct Deck_Kind {
  const char* title;
  Deck_Options* options;
  ULONG dialog;  // DLG_CARDS or DLG_CHOICE
};
const Deck_Kind kCards = {"Karteikarten", &card_options, DLG_CARDS};
const Deck_Kind kChoice = {"Auswahlabfrage", &choice_options, DLG_CHOICE};

// The run of one flash-card or choice dialog.
struct Deck_Run {
  std::vector<vocrecord*> entries;  // in the order of asking
  USHORT direction = GERMAN_TO_FOREIGN;
  std::size_t at = 0;  // the entry on screen
  LONG right = 0, wrong = 0;
  // The choice of four: every entry of the file in a random order, the
  // answers on the buttons and the place of the right one.
  std::vector<const vocrecord*> file;
  std::vector<std::string> choices;
  std::size_t right_place = 0;
};
std::unique_ptr<Deck_Run> g_run;  // of the dialog that is open
const Deck_Kind* g_kind = nullptr;
bool filling = false;  // while the choosing dialog fills its fields

// ---- Choosing ------------------------------------------------------------------------------

// The options as the fields stand; false with the field that is wrong and
// its message when one is.
bool Read_Choice(HWND hwnd, Deck_Options& o, USHORT* field, const char** problem) {
  o = *g_kind->options;
  o.richtung = Is_Checked(hwnd, CHOOSE_FOREIGN_GERMAN) ? FOREIGN_TO_GERMAN : GERMAN_TO_FOREIGN;
  o.welche = Is_Checked(hwnd, CHOOSE_ALL) ? DECK_ALL : Is_Checked(hwnd, CHOOSE_STAGES) ? DECK_STAGES : DECK_DUE;
  o.zufall = Is_Checked(hwnd, CHOOSE_RANDOM) ? 1 : 0;
  const LONG from = Read_Whole_Number(hwnd, CHOOSE_FROM, LS_FIRST, LS_LAST);
  const LONG to = Read_Whole_Number(hwnd, CHOOSE_TO, LS_FIRST, LS_LAST);
  const LONG most = Read_Whole_Number(hwnd, CHOOSE_MAX, DECK_COUNT_MIN, DECK_COUNT_MAX);
  if (o.welche == DECK_STAGES) {
    if (from < 0) {
      *field = CHOOSE_FROM;
      *problem = "Lernstatus von: Der Lernstatus muß eine ganze Zahl von 1 bis 10 sein!"_cp;
      return false;
    }
    if (to < 0) {
      *field = CHOOSE_TO;
      *problem = "Lernstatus bis: Der Lernstatus muß eine ganze Zahl von 1 bis 10 sein!"_cp;
      return false;
    }
    if (from > to) {
      *field = CHOOSE_FROM;
      *problem = "Lernstatus von: Der erste Lernstatus darf nicht größer sein als der zweite!"_cp;
      return false;
    }
  }
  if (from >= 0 && to >= 0 && from <= to) {
    o.von = static_cast<USHORT>(from);
    o.bis = static_cast<USHORT>(to);
  }
  if (most < 0) {
    *field = CHOOSE_MAX;
    *problem = "Höchstens: Die Zahl der Fragen muß zwischen 1 und 300 liegen!"_cp;
    return false;
  }
  o.hoechstens = static_cast<USHORT>(most);
  return true;
}

std::vector<LONG> Chosen(const Deck_Options& o) {
  return Choose_Deck(head, voc_index, o, Day_Of(Current_Date), due_options, deck_random);
}

// "Ausgewählt:" as the fields stand; "-" while one of them is wrong.
void Show_Chosen(HWND hwnd) {
  Deck_Options o;
  USHORT field;
  const char* problem;
  if (Read_Choice(hwnd, o, &field, &problem)) {
    o.zufall = 0;  // the order does not change the count
    Show_Number(hwnd, CHOOSE_COUNT, static_cast<long long>(Chosen(o).size()));
  } else
    WinSetDlgItemText(hwnd, CHOOSE_COUNT, "-");
}

void Choose_InitDlg(HWND hwnd) {
  const Deck_Options& o = *g_kind->options;
  filling = true;
  WinSetWindowText(hwnd, g_kind->title);
  Set_Check(hwnd, o.richtung == FOREIGN_TO_GERMAN ? CHOOSE_FOREIGN_GERMAN : CHOOSE_GERMAN_FOREIGN, true);
  Set_Check(hwnd, o.welche == DECK_ALL ? CHOOSE_ALL : o.welche == DECK_STAGES ? CHOOSE_STAGES : CHOOSE_DUE, true);
  WinSetDlgItemShort(hwnd, CHOOSE_FROM, o.von, FALSE);
  WinSetDlgItemShort(hwnd, CHOOSE_TO, o.bis, FALSE);
  Set_Check(hwnd, CHOOSE_RANDOM, o.zufall != 0);
  WinSetDlgItemShort(hwnd, CHOOSE_MAX, o.hoechstens, FALSE);
  filling = false;
  Show_Chosen(hwnd);
}

// "~Beginnen": a wrong field is refused with a box naming it; with nothing
// chosen the dialog stays; else the options are stored and the cards or
// questions follow.
void Begin_Deck(HWND hwnd) {
  Deck_Options o;
  USHORT field;
  const char* problem;
  if (!Read_Choice(hwnd, o, &field, &problem)) {
    DisplayMessageOwned(hwnd, problem);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, field));
    return;
  }
  const std::vector<LONG> positions = Chosen(o);
  if (positions.empty()) {
    Show_Information(hwnd, "Keine Vokabeln ausgewählt."_cp);
    return;
  }
  if (g_kind->dialog == DLG_CHOICE) {
    std::vector<const vocrecord*> file;
    const vocrecord* r = head;
    for (LONG i = 0; i < voc_index; ++i, r = r->next) file.push_back(r);
    if (!Has_Two_Answers(file, o.richtung)) {
      Show_Information(hwnd, "Für eine Auswahlabfrage braucht die Datei mindestens zwei verschiedene Antworten."_cp);
      return;
    }
  }
  *g_kind->options = o;
  WinDismissDlg(hwnd, 1);
  const HWND asking = Open_Deck(g_kind->dialog, o.richtung, positions);
  WinProcessDlg(asking);
  Close_Deck(asking);
}

// ---- Asking --------------------------------------------------------------------------------

// The texts of one side of an entry that are not empty: the German
// meanings, or the foreign forms.
std::vector<std::string> Side(const vocrecord& r, bool german) {
  const char* texts[4];
  int n = 2;
  if (german) {
    texts[0] = r.trans_1, texts[1] = r.trans_2, texts[2] = r.trans_3, texts[3] = r.trans_4;
    n = 4;
  } else {
    texts[0] = r.fremd_vok_1, texts[1] = r.fremd_vok_2;
  }
  std::vector<std::string> side;
  for (int i = 0; i < n; ++i)
    if (texts[i][0] != '\0') side.emplace_back(Entry_Text(texts[i]));
  return side;
}

// The side that is asked about: the German one when asking German to
// foreign language.
std::vector<std::string> Question(const vocrecord& r) { return Side(r, g_run->direction == GERMAN_TO_FOREIGN); }
std::vector<std::string> Answers(const vocrecord& r) { return Side(r, g_run->direction != GERMAN_TO_FOREIGN); }

void Show_Lines(HWND hwnd, USHORT (*id)(int), const std::vector<std::string>& lines) {
  for (int i = 0; i < 4; ++i)
    WinSetDlgItemText(hwnd, id(i), static_cast<std::size_t>(i) < lines.size() ? lines[i].c_str() : "");
}

void Show_Counts(HWND hwnd, const char* what, USHORT progress, USHORT right, const char* rightText, USHORT wrong,
                 const char* wrongText) {
  char text[80];
  std::snprintf(text, sizeof text, "%s %zu von %zu", what, g_run->at + 1, g_run->entries.size());
  WinSetDlgItemText(hwnd, progress, text);
  std::snprintf(text, sizeof text, "%s: %ld", rightText, static_cast<long>(g_run->right));
  WinSetDlgItemText(hwnd, right, text);
  std::snprintf(text, sizeof text, "%s: %ld", wrongText, static_cast<long>(g_run->wrong));
  WinSetDlgItemText(hwnd, wrong, text);
}

// Books the answer on the entry on screen; Position is that entry, as
// dialog 1900 shows it.
void Book(bool right) {
  vocrecord* r = g_run->entries[g_run->at];
  Position = r;
  if (right) {
    ++g_run->right;
    Book_Right_Answer(*r);
  } else {
    ++g_run->wrong;
    Book_Wrong_Answer(*r);
  }
}

// "~Beenden" and Esc ask as the drill asks; true when the user leaves.
bool Leave() {
  return WinMessageBox(HWND_DESKTOP, hwndFrame, "Wollen Sie die Abfrage wirklich abbrechen?",
                       "Verlassen des Abfragemodus", ID_MESSAGEBOX, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_YES;
}

void Focus(HWND hwnd, USHORT id) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id)); }

// ---- Flash cards -----------------------------------------------------------------------------

void Show_Card(HWND hwnd) {
  const vocrecord& r = *g_run->entries[g_run->at];
  Show_Counts(hwnd, "Karte", CARD_PROGRESS, CARD_RIGHT, "Gewusst", CARD_WRONG, "Nicht gewusst");
  Show_Lines(hwnd, CARD_QUESTION, Question(r));
  Show_Lines(hwnd, CARD_ANSWER, {});
  WinEnableWindow(WinWindowFromID(hwnd, CARD_REVEAL), TRUE);
  WinEnableWindow(WinWindowFromID(hwnd, CARD_KNOWN), FALSE);
  WinEnableWindow(WinWindowFromID(hwnd, CARD_UNKNOWN), FALSE);
  Focus(hwnd, CARD_REVEAL);
}

void Reveal(HWND hwnd) {
  Show_Lines(hwnd, CARD_ANSWER, Answers(*g_run->entries[g_run->at]));
  WinEnableWindow(WinWindowFromID(hwnd, CARD_KNOWN), TRUE);
  WinEnableWindow(WinWindowFromID(hwnd, CARD_UNKNOWN), TRUE);
  Focus(hwnd, CARD_KNOWN);
  WinEnableWindow(WinWindowFromID(hwnd, CARD_REVEAL), FALSE);
}

// The card is booked; then the next one, or the end with its totals.
void Card_Answered(HWND hwnd, bool known) {
  Book(known);
  if (++g_run->at < g_run->entries.size()) {
    Show_Card(hwnd);
    return;
  }
  char text[120];
  std::snprintf(text, sizeof text, "%zu Karten: %ld gewusst, %ld nicht gewusst.", g_run->entries.size(),
                static_cast<long>(g_run->right), static_cast<long>(g_run->wrong));
  Show_Information(hwnd, text);
  WinDismissDlg(hwnd, 1);
}

bool Revealed(HWND hwnd) { return WinIsWindowEnabled(WinWindowFromID(hwnd, CARD_KNOWN)); }

// ---- The choice of four ---------------------------------------------------------------------

// The text of answer button n: "~1 Haus", and a tail after it.
std::string Label(std::size_t n, const std::string& answer, const char* tail = "") {
  char number[8];
  std::snprintf(number, sizeof number, "~%zu ", n + 1);
  std::string label = number;
  label += answer;
  label += tail;
  return label;
}

void Show_Choice(HWND hwnd) {
  const vocrecord& r = *g_run->entries[g_run->at];
  Show_Counts(hwnd, "Frage", CHOICE_PROGRESS, CHOICE_RIGHT, "Richtig", CHOICE_WRONG, "Falsch");
  Show_Lines(hwnd, CHOICE_QUESTION, Question(r));
  g_run->choices = Choices_For(r, g_run->file, g_run->direction, deck_random, &g_run->right_place);
  for (int n = 0; n < 4; ++n) {
    const HWND button = WinWindowFromID(hwnd, CHOICE_BUTTON(n));
    const bool shown = static_cast<std::size_t>(n) < g_run->choices.size();
    const std::string text = shown ? Label(static_cast<std::size_t>(n), g_run->choices[n]) : std::string();
    WinSetWindowText(button, text.c_str());
    WinEnableWindow(button, shown);
    WinShowWindow(button, shown);
  }
  WinSetDlgItemText(hwnd, CHOICE_VERDICT, "");
  Focus(hwnd, CHOICE_BUTTON(0));
}

// A choice: right is booked at once; a wrong one first shows which it was
// and which is right, then is booked with dialog 1900. Then the next
// question, or the end with its totals.
void Chosen_Answer(HWND hwnd, std::size_t n) {
  if (n >= g_run->choices.size()) return;
  const bool right = n == g_run->right_place;
  if (!right) {
    const HWND button = WinWindowFromID(hwnd, CHOICE_BUTTON(static_cast<int>(n)));
    const std::string wrong = Label(n, g_run->choices[n], " (falsch)");
    WinSetWindowText(button, wrong.c_str());
    WinEnableWindow(button, FALSE);
    std::string verdict = "Richtig ist: ";
    verdict += g_run->choices[g_run->right_place];
    WinSetDlgItemText(hwnd, CHOICE_VERDICT, verdict.c_str());
  }
  Book(right);
  if (++g_run->at < g_run->entries.size()) {
    Show_Choice(hwnd);
    return;
  }
  char text[120];
  std::snprintf(text, sizeof text, "%zu Fragen: %ld richtig, %ld falsch.", g_run->entries.size(),
                static_cast<long>(g_run->right), static_cast<long>(g_run->wrong));
  Show_Information(hwnd, text);
  WinDismissDlg(hwnd, 1);
}

// The key of a character message: the character typed, 0 for none or a
// key going up.
char Typed(MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_KEYUP) || !(fs & KC_CHAR) || (fs & (KC_ALT | KC_CTRL))) return 0;
  return static_cast<char>(SHORT1FROMMP(mp2));
}

LONG Start_Deck(const Deck_Kind& kind) {
  if (!Check_File_Active()) return 0;
  g_kind = &kind;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndClient, Choose_DlgProc, 0, DLG_CHOOSE, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  g_kind = nullptr;
  return 0;
}

}  // namespace

HWND Open_Deck(ULONG dialog, USHORT direction, const std::vector<LONG>& positions) {
  auto run = std::make_unique<Deck_Run>();
  run->direction = direction;
  std::vector<vocrecord*> at(static_cast<std::size_t>(voc_index) + 1);
  vocrecord* r = head;
  for (LONG i = 1; i <= voc_index; ++i, r = r->next) at[static_cast<std::size_t>(i)] = r;
  for (LONG p : positions) run->entries.push_back(at[static_cast<std::size_t>(p)]);
  if (dialog == DLG_CHOICE) {
    run->file.assign(at.begin() + 1, at.end());
    std::shuffle(run->file.begin(), run->file.end(), deck_random);
  }
  g_run = std::move(run);
  status = direction;  // dialog 1900 shows the side that was asked for
  return WinLoadDlg(HWND_DESKTOP, hwndFrame, dialog == DLG_CARDS ? Cards_DlgProc : Choice_DlgProc, 0,
                    static_cast<ULONG>(dialog), nullptr);
}

void Close_Deck(HWND dlg) {
  WinDestroyWindow(dlg);
  g_run.reset();
}

LONG Start_Cards() { return Start_Deck(kCards); }
LONG Start_Choice() { return Start_Deck(kChoice); }

MRESULT Choose_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Choose_InitDlg(hwnd);
      return MRVOID;
    case WM_HELP:
      Dialog_Help(HELP_CHOOSE);
      return MRVOID;
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (filling) return MRVOID;
      const bool field = (id == CHOOSE_FROM || id == CHOOSE_TO || id == CHOOSE_MAX) && code == EN_CHANGE;
      if (field || code == BN_CLICKED) Show_Chosen(hwnd);
      return MRVOID;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case CHOOSE_START:  // "~Beginnen", also Enter
          Begin_Deck(hwnd);
          break;
        case CHOOSE_CANCEL:  // "~Abbrechen"
        case DID_CANCEL:     // Esc and closing the window
          WinDismissDlg(hwnd, 0);
          break;
        default:
          break;
      }
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT Cards_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Show_Card(hwnd);
      return MRFROMLONG(TRUE);  // the focus is set
    case WM_HELP:
      Dialog_Help(HELP_CARDS);
      return MRVOID;
    case WM_CHAR: {
      // J and N answer a card whose answer shows.
      const char c = Typed(mp1, mp2);
      if ((c == 'j' || c == 'J' || c == 'n' || c == 'N') && Revealed(hwnd)) {
        Card_Answered(hwnd, c == 'j' || c == 'J');
        return MRFROMLONG(TRUE);
      }
      break;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case CARD_REVEAL:  // "~Aufdecken", also Enter and Space
          if (!Revealed(hwnd)) Reveal(hwnd);
          break;
        case CARD_KNOWN:  // "~Gewusst"
          if (Revealed(hwnd)) Card_Answered(hwnd, true);
          break;
        case CARD_UNKNOWN:  // "~Nicht gewusst"
          if (Revealed(hwnd)) Card_Answered(hwnd, false);
          break;
        case CARD_END:    // "~Beenden"
        case DID_CANCEL:  // Esc and closing the window: the card on screen stays unbooked
          if (Leave())
            WinDismissDlg(hwnd, 1);
          else
            Focus(hwnd, Revealed(hwnd) ? CARD_KNOWN : CARD_REVEAL);
          break;
        default:
          break;
      }
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT Choice_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Show_Choice(hwnd);
      return MRFROMLONG(TRUE);  // the focus is set
    case WM_HELP:
      Dialog_Help(HELP_CHOICE);
      return MRVOID;
    case WM_CHAR: {
      // The keys 1 to 4 choose as their buttons do.
      const char c = Typed(mp1, mp2);
      if (c >= '1' && c <= '4') {
        const auto n = static_cast<std::size_t>(c - '1');
        if (n < g_run->choices.size() && WinIsWindowEnabled(WinWindowFromID(hwnd, CHOICE_BUTTON(static_cast<int>(n)))))
          Chosen_Answer(hwnd, n);
        return MRFROMLONG(TRUE);
      }
      break;
    }
    case WM_COMMAND: {
      const USHORT id = SHORT1FROMMP(mp1);
      if (id >= CHOICE_BUTTON(0) && id <= CHOICE_BUTTON(3)) {
        Chosen_Answer(hwnd, static_cast<std::size_t>(id - CHOICE_BUTTON(0)));
      } else if (id == CHOICE_END || id == DID_CANCEL) {
        if (Leave())
          WinDismissDlg(hwnd, 1);
        else
          Focus(hwnd, CHOICE_BUTTON(0));
      }
      return MRVOID;
    }
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
