// Renders every dialog template to <folder>/dialog_<id>.png without a
// display, with sample values where a dialog shows data.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "exchange/import.h"
#include "ui/shared.h"

namespace {

// Code page 850 takes one byte for a character, so text laid out in fixed columns still lines up
// after the conversion, which UTF-8 umlauts and accents would prevent.
std::string cp850_row(const char* utf8) {
  std::string out;
  cp850::from_utf8(utf8, out);
  return out;
}

// Sample contents, filled in as the dialog's own initialisation would.
void FillSamples(HWND dlg, ULONG id) {
  // Dialogs without a case are drawn as their template and procedure leave them. Literals with
  // characters beyond ASCII need _cp or cp850_row; pure ASCII has the same bytes in both encodings
  // and can be passed as it is.
  switch (id) {
    case DLG_NEWFILE:
      WinSetDlgItemText(dlg, NEWFILE_NAME, "SPANISCH"_cp);
      WinSetDlgItemText(dlg, NEWFILE_LANGUAGE, "Spanisch"_cp);
      WinSetDlgItemText(dlg, NEWFILE_DESCRIPTION, "Grundwortschatz für die Reise"_cp);
      break;
    case DLG_SEARCH:
      WinSetDlgItemText(dlg, SEARCH_TEXT, "Haus"_cp);
      break;
    case DLG_SPECIFY:
      for (USHORT control : {SPECIFY_NEW, SPECIFY_LS, SPECIFY_DATE, SPECIFY_LASTDATE, SPECIFY_SAVE_OPTIONS})
        WinSendDlgItemMsg(dlg, control, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      WinSetDlgItemShort(dlg, SPECIFY_LS_FROM, 3, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_LS_TO, 10, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_FROM_DAY, 28, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_FROM_MONTH, 12, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_FROM_YEAR, 2023, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_TO_DAY, 31, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_TO_MONTH, 12, FALSE);
      WinSetDlgItemShort(dlg, SPECIFY_TO_YEAR, 2024, FALSE);
      break;
    case DLG_EDITVOC: {
      // Rows as the list editor builds them: 79 characters in fixed columns.
      static const char* const rows[] = {
          " 3   5. 3.1998  la casa                          das Haus                      ",
          "10  12.11.2023  el ferrocarril metropolitano->   die Untergrundbahn der Haupt->",
          " 1  28. 2.2024  ¿qué tal?                        wie geht's?                   ",
      };
      // The converted row is a temporary that lives until the end of the full statement, so the
      // pointer is valid for the duration of the call and no longer.
      for (const char* row : rows)
        WinSendDlgItemMsg(dlg, EDITVOC_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(cp850_row(row).c_str()));
      // Items count from 0, so this selects the second row, the one whose long texts end in "->".
      // The total below is typed in by hand and has to follow the number of rows.
      WinSendDlgItemMsg(dlg, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
      WinSetDlgItemText(dlg, EDITVOC_TOTAL, "3");
      break;
    }
    case DLG_CHANGE:
      // 39 characters and a NUL fill a text of the record. The longest sample below has 38
      // characters and shows how a nearly full field looks.
      for (USHORT field :
           {CHANGE_FOREIGN1, CHANGE_FOREIGN2, CHANGE_TRANS1, CHANGE_TRANS2, CHANGE_TRANS3, CHANGE_TRANS4})
        WinSendDlgItemMsg(dlg, field, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
      WinSetDlgItemText(dlg, CHANGE_FOREIGN1, "el ferrocarril metropolitano de Madrid");
      WinSetDlgItemText(dlg, CHANGE_FOREIGN2, "el metro");
      WinSetDlgItemText(dlg, CHANGE_TRANS1, "die Untergrundbahn der Hauptstadt");
      WinSetDlgItemText(dlg, CHANGE_TRANS2, "die U-Bahn");
      WinSetDlgItemText(dlg, CHANGE_TRANS3, "die Metro");
      WinSetDlgItemText(dlg, CHANGE_TRANS4, "");
      WinSendDlgItemMsg(dlg, CHANGE_LS(10), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      WinSetDlgItemText(dlg, CHANGE_INPUT_DAY, "12");
      WinSetDlgItemText(dlg, CHANGE_INPUT_MONTH, "11");
      WinSetDlgItemText(dlg, CHANGE_INPUT_YEAR, "2023");
      WinSetDlgItemText(dlg, CHANGE_LAST_DAY, "28");
      WinSetDlgItemText(dlg, CHANGE_LAST_MONTH, "12");
      WinSetDlgItemText(dlg, CHANGE_LAST_YEAR, "2024");
      // The three counters agree with each other: 234 wrong and 1000 right answers make 1234.
      WinSetDlgItemText(dlg, CHANGE_REPEAT, "1234");
      WinSetDlgItemText(dlg, CHANGE_FALSE, "234");
      WinSetDlgItemText(dlg, CHANGE_TRUE, "1000");
      break;
    case DLG_NEWENTRY:
      WinSetDlgItemText(dlg, NEWENTRY_FOREIGN1, "la casa"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_FOREIGN2, "las casas"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_TRANS1, "das Haus"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_TRANS2, "das Gebäude"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_COUNT, "127");
      WinSetDlgItemText(dlg, NEWENTRY_DATE, "7.3.1998");
      WinSendDlgItemMsg(dlg, NEWENTRY_LS(1), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      break;
    case DLG_QUERY:
      // Stages 1 to 3, 25 questions, a limit on the entry date from the
      // preset of "Beginn" to a day typed in.
      for (int stage = 1; stage <= 3; ++stage)
        WinSendDlgItemMsg(dlg, QUERY_LS(stage), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      // The number field and the slider are set separately, so the same 25 has to stand in both
      // places.
      WinSetDlgItemShort(dlg, QUERY_COUNT, 25, FALSE);
      WinSendDlgItemMsg(dlg, QUERY_SLIDER, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                        MPFROMSHORT(25));
      for (USHORT control : {QUERY_LIMIT, QUERY_ENTRYDATE, QUERY_BEGIN})
        WinSendDlgItemMsg(dlg, control, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      // This dialog runs with WinDefDlgProc, so checking the limit box sets off none of the
      // program's own handling. The controls that belong to the limit have to be enabled here by
      // hand.
      for (USHORT control : {QUERY_DATES_GROUP, QUERY_FROM_LABEL, QUERY_TO_LABEL, QUERY_BEGIN, QUERY_TODAY})
        WinEnableWindow(WinWindowFromID(dlg, control), TRUE);
      WinSetDlgItemText(dlg, QUERY_FROM_DAY, "25");
      WinSetDlgItemText(dlg, QUERY_FROM_MONTH, "10");
      WinSetDlgItemText(dlg, QUERY_FROM_YEAR, "1970");
      WinSetDlgItemText(dlg, QUERY_TO_DAY, "31");
      WinSetDlgItemText(dlg, QUERY_TO_MONTH, "12");
      WinSetDlgItemText(dlg, QUERY_TO_YEAR, "2024");
      break;
    case DLG_DRILL:
      // The third question of a drill of five, German to foreign language,
      // with the totals shown and an answer being typed.
      WinSetDlgItemText(dlg, DRILL_HEADING, "Lernen Deutsch/Fremdsprache");
      WinSetDlgItemText(dlg, DRILL_SHOWN_LABEL, "Deutsche Bedeutung(en)");
      WinSetDlgItemText(dlg, DRILL_SHOWN1, "das Haus");
      WinSetDlgItemText(dlg, DRILL_SHOWN2, "das Gebäude"_cp);
      WinSetDlgItemText(dlg, DRILL_ANSWER, "la ca");
      WinSendDlgItemMsg(dlg, DRILL_SHOW_TOTALS, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      WinSetDlgItemText(dlg, DRILL_RIGHT, "2");
      WinSetDlgItemText(dlg, DRILL_WRONG, "1");
      // Percentages are cut, not rounded: 2 right of 3 answers give 66. The entry's own figures
      // further down follow the same rule, 1 of 3 giving 33.
      WinSetDlgItemText(dlg, DRILL_PERCENT, "66");
      WinSetDlgItemText(dlg, DRILL_REMAINING, "3");
      // The slider shows the same 3 as the field for the remaining questions; change both
      // together.
      WinSendDlgItemMsg(dlg, DRILL_SLIDER, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                        MPFROMSHORT(3));
      WinSetDlgItemText(dlg, DRILL_LS, "4");
      WinSetDlgItemText(dlg, DRILL_LAST, "28.12.2024");
      WinSetDlgItemText(dlg, DRILL_TOTAL_RIGHT, "1");
      WinSetDlgItemText(dlg, DRILL_TOTAL_WRONG, "2");
      WinSetDlgItemText(dlg, DRILL_ENTRY_PERCENT, "33");
      break;
    case DLG_WRONG:
      // After a question German to foreign language: the two foreign forms.
      WinSendDlgItemMsg(dlg, WRONG_FORM1, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
      WinSendDlgItemMsg(dlg, WRONG_FORM2, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
      WinSetDlgItemText(dlg, WRONG_FORM1, "el ferrocarril metropolitano de Madrid");
      WinSetDlgItemText(dlg, WRONG_FORM2, "el metro");
      // The limit is one more than the 39 of the real forms, so that the line of dashes fits in
      // whole. It is set before the text for the same reason.
      for (USHORT field : {WRONG_FORM3, WRONG_FORM4}) {
        WinSendDlgItemMsg(dlg, field, EM_SETTEXTLIMIT, MPFROMSHORT(40), MPVOID);
        WinSetDlgItemText(dlg, field, "----------------------------------------");
      }
      break;
    case DLG_PRINT: {
      for (const char* queue : {"Buero_Laser", "PDF"})
        WinSendDlgItemMsg(dlg, PRINT_DEVICE, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(queue));
      // Inserting items chooses none of them, so the shown text is set separately; it repeats one
      // of the items inserted above, as does the sort order below.
      WinSetDlgItemText(dlg, PRINT_DEVICE, "Buero_Laser");
      WinSetDlgItemText(dlg, PRINT_FONT, "Courier");
      for (const char* order : {SORT_AL, SORT_LS, SORT_ED, SORT_LD, SORT_WI})
        WinSendDlgItemMsg(dlg, PRINT_SORT, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(order));
      WinSetDlgItemText(dlg, PRINT_SORT, SORT_ED);
      WinSetDlgItemText(dlg, PRINT_COPIES, "2");
      break;
    }
    // The lines differ on purpose: a blank one, "Perro" that differs from "perro" in its capital
    // only, a foreign text of 42 characters where a record holds 39, a character that code page
    // 850 lacks, and a word without translation. The last line leaves three columns empty to reach
    // the sixth.
    case DLG_IMPORT: {
      // A tab-separated list in UTF-8 with a line of each verdict but the
      // last, judged against an empty list as the import judges it.
      ImportFile file = Parse_Import(
          "perro\tder Hund\n"
          "el gato\tdie Katze\tder Kater\n"
          "\n"
          "Perro\tder Köter\n"
          "el ferrocarril metropolitano de la capital\tdie Untergrundbahn\n"
          "el oso polar 🐻\tder Eisbär\n"
          "la casa\n"
          "¿qué tal?\twie geht's?\t\t\t\t¿cómo estás?\n");
      // Judging comes before the list and the counters are filled, since both show its result.
      Judge_Import(file, false, false);
      for (const ImportLine& line : file.lines)
        WinSendDlgItemMsg(dlg, IMPORT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(Import_Row(line).c_str()));
      // IMPORT_COUNT(v) gives the control for verdict v, so the loop fills one counter for each
      // value from 0 to IMPORT_VERDICTS - 1.
      for (int v = 0; v < IMPORT_VERDICTS; ++v)
        WinSetDlgItemShort(dlg, IMPORT_COUNT(v), static_cast<USHORT>(file.counts[v]), FALSE);
      WinSetDlgItemText(dlg, IMPORT_FILE, "Datei: Spanisch Grundwortschatz.txt");
      WinSetDlgItemText(dlg, IMPORT_FORMAT, "Form: Liste mit Tabulatoren, Zeichensatz UTF-8");
      break;
    }
    default:
      break;
  }
}

// The learning progress works out what it shows from the list: a list of
// 200 entries spread over the stages as after some weeks of drills, wrong
// answers among the words learnt first, some of them asked on the day of
// the run.
void Sample_Progress_List() {
  // The table is UTF-8 and is converted when an entry is built. Its longest text has 38
  // characters, which still fits a record.
  static const char* const words[][2] = {
      {"la casa", "das Haus"},
      {"el perro", "der Hund"},
      {"el gato", "die Katze"},
      {"la mañana", "der Morgen"},
      {"el niño", "das Kind"},
      {"el árbol", "der Baum"},
      {"la biblioteca", "die Bibliothek"},
      {"la ciudad", "die Stadt"},
      {"la mesa", "der Tisch"},
      {"la montaña", "der Berg"},
      {"la ventana", "das Fenster"},
      {"el cielo", "der Himmel"},
      {"el ferrocarril", "die Eisenbahn"},
      {"el cumpleaños", "der Geburtstag"},
      {"la cerveza", "das Bier"},
      {"el desayuno", "das Frühstück"},
      {"la llave", "der Schlüssel"},
      {"el ayuntamiento", "das Rathaus"},
      {"la muñeca", "das Handgelenk"},
      {"el pañuelo", "das Taschentuch"},
      {"la cigüeña", "der Storch"},
      {"el estornudo", "das Niesen"},
      {"la almohada", "das Kopfkissen"},
      {"el murciélago", "die Fledermaus"},
      {"la servilleta", "die Serviette"},
      {"el destornillador", "der Schraubenzieher"},
      {"la ferretería", "die Eisenwarenhandlung"},
      {"el aparcamiento", "der Parkplatz"},
      {"el ferrocarril metropolitano de Madrid", "die Untergrundbahn der Hauptstadt"},
  };
  constexpr int kWords = static_cast<int>(std::size(words));
  // One number per stage, adding up to 200. The array is indexed by stage - LS_FIRST, so it needs
  // a value for every stage up to LS_LAST.
  constexpr int kPerStage[] = {38, 31, 27, 24, 20, 17, 14, 12, 9, 8};
  Reserve_Pool();
  // A fixed day instead of the clock keeps the pictures the same from run to run. The entries
  // asked "today" below repeat this date, so the two must be changed together.
  Current_Date.day = 14;
  Current_Date.month = 3;
  Current_Date.year = 2025;
  int k = 0;
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    // k is not reset between stages; it numbers the entries through the whole list and drives the
    // words, dates and counters below.
    for (int n = 0; n < kPerStage[stage - LS_FIRST]; ++n, ++k) {
      // The 29 pairs are used in turn: entry 30 gets 30 % 29 = 1, "el perro".
      const std::string foreign = cp850_row(words[k % kWords][0]), german = cp850_row(words[k % kWords][1]);
      // The day stays within 1 to 28 and so exists in every month. Entry 30 gets day 30 % 28 + 1 =
      // 3 and month 30 % 12 + 1 = 7, that is 3.7.2024.
      const voc_date input = {static_cast<USHORT>(k % 28 + 1), static_cast<USHORT>(k % 12 + 1), 2024};
      // When an entry can't be appended the list stays as long as it got. On success z is the new
      // entry, which the lines below fill in.
      if (Append_Entry({foreign, "", german, "", "", ""}, input, stage) == nullptr) return;
      // The hard words are those of the low stages, asked often.
      z->repeat_true = stage * 2 + k % 3;
      // The first 29 entries, all in the first stage with its 38, get 1 to 11 wrong answers, the
      // later ones 0 to 2. Entry 3 has 21 % 11 + 1 = 11, entry 31 has 217 % 11 / 4 = 8 / 4 = 2.
      z->repeat_false = k < kWords ? (k * 7) % 11 + 1 : (k * 7) % 11 / 4;
      z->repeat = z->repeat_true + z->repeat_false;
      // The tests apply in order, so entry 45, divisible by 9 and by 5, counts as never asked.
      // Entry 5 was asked on the day of the run, entry 7 on 8.2.2025; a day of 27 at most always
      // exists in February.
      z->last_repeat = k % 9 == 0   ? NEVER_ASKED
                       : k % 5 == 0 ? voc_date{14, 3, 2025}
                                    : voc_date{static_cast<USHORT>(k % 27 + 1), 2, 2025};
    }
  }
}

}  // namespace

// Exit code 2 means wrong usage, 1 that at least one dialog failed, 0 that every picture was
// written. A failure is counted and the loop goes on, so one run reports all of them.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_dialogs <output folder>\n");
    return 2;
  }
  // Qt reads the platform when it starts, so the variable has to be set before WinInitialize. A
  // value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Bind_Resources();
  hab = WinInitialize(0);
  int failed = 0;
  for (const DlgTemplate* t : DialogTemplates()) {
    const ULONG id = t->id;
    // The learning progress and the due entries show the sample list through
    // their own procedures, "Fällige Vokabeln" with its default options.
    const PFNWP proc = id == DLG_PROGRESS ? Progress_DlgProc : id == DLG_DUE ? Due_DlgProc : WinDefDlgProc;
    // The list is needed before WinLoadDlg, which sends WM_INITDLG to the procedure before it
    // returns. The test of voc_index lets both dialogs share one list, whichever comes first.
    if ((id == DLG_PROGRESS || id == DLG_DUE) && voc_index == 0) Sample_Progress_List();
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, proc, 0, id, nullptr);
    if (!dlg) {
      std::fprintf(stderr, "dialog %lu: cannot be built\n", static_cast<unsigned long>(id));
      ++failed;
      continue;
    }
    // The samples go in after loading, so they replace whatever the initialisation put into the
    // same controls.
    FillSamples(dlg, id);
    WinShowWindow(dlg, TRUE);
    const std::string path = std::string(argv[1]) + "/dialog_" + std::to_string(id) + ".png";
    if (WinSaveWindowImage(dlg, path.c_str())) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      ++failed;
    }
    // Each dialog is destroyed before the next is loaded, even when its picture could not be
    // saved.
    WinDestroyWindow(dlg);
  }
  WinTerminate(hab);
  return failed ? 1 : 0;
}
