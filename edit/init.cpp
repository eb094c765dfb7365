// The initialisers of the editing dialogs.
#include "edit/edit.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"

// ---- New entries (dialog 900) ------------------------------------------------

void Init_Entry_DlgProc(HWND hwnd, DATETIME date) {
  char text[20];  // "65535.255.255" at most
  std::snprintf(text, sizeof text, "%u.%u.%u", static_cast<unsigned>(date.day), static_cast<unsigned>(date.month),
                static_cast<unsigned>(date.year));
  WinSetDlgItemText(hwnd, NEWENTRY_DATE, text);
  WinSendDlgItemMsg(hwnd, NEWENTRY_LS(LS_FIRST), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  for (USHORT id :
       {NEWENTRY_TRANS1, NEWENTRY_TRANS2, NEWENTRY_FOREIGN1, NEWENTRY_FOREIGN2, NEWENTRY_TRANS3, NEWENTRY_TRANS4})
    WinSendDlgItemMsg(hwnd, id, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
  // The count field 932 stays empty until the first entry is stored.
}

void Update_Form(HWND hwnd) {
  for (USHORT id :
       {NEWENTRY_TRANS1, NEWENTRY_TRANS2, NEWENTRY_TRANS3, NEWENTRY_TRANS4, NEWENTRY_FOREIGN2, NEWENTRY_FOREIGN1})
    WinSetDlgItemText(hwnd, id, "");
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, NEWENTRY_FOREIGN1));
}

// ---- The list editor: its rows ------------------------------------------------

namespace {

// A text in a column of 30 characters: up to 28 characters filled up with
// blanks, a longer one cut to 28 and marked with "->".
void append_column(char*& out, const char* text) {
  const std::size_t len = strnlen(text, VOC_TEXT - 1);
  if (len <= 28) {
    std::memcpy(out, text, len);
    std::memset(out + len, ' ', 30 - len);
  } else {
    std::memcpy(out, text, 28);
    std::memcpy(out + 28, "->", 2);
  }
  out += 30;
}

// A number in decimal, in two places when it has one digit: below 10 (and
// from 0) after a blank.
void append_two(char*& out, long value) {
  if (value >= 0 && value < 10) *out++ = ' ';
  out = std::to_chars(out, out + 12, value).ptr;
}

// The row of an entry: stage, entry date, first foreign form and first
// German meaning in fixed columns, for the list's fixed-width font. A list
// of 3000 rows is built at every sort, so no formatted print here. A row
// takes at most 27 + 63 characters and its NUL.
void format_row(const vocrecord* r, char* row) {
  char* out = row;
  append_two(out, r->ls);
  *out++ = ' ';
  *out++ = ' ';
  append_two(out, r->input.day);
  *out++ = '.';
  append_two(out, r->input.month);
  *out++ = '.';
  out = std::to_chars(out, out + 6, r->input.year).ptr;
  *out++ = ' ';
  *out++ = ' ';
  append_column(out, r->fremd_vok_1);
  std::memcpy(out, "   ", 3);
  out += 3;
  append_column(out, r->trans_1);
  *out = '\0';
}

}  // namespace

void Edit_Voc_InitDlg(HWND hwnd) {
  WinSendDlgItemMsg(hwnd, EDITVOC_LIST, LM_DELETEALL, MPVOID, MPVOID);
  if (voc_index > 0) Get_z();
  char row[96];
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    format_row(r, row);
    WinSendDlgItemMsg(hwnd, EDITVOC_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(row));
  }
  const MRESULT rows = WinSendDlgItemMsg(hwnd, EDITVOC_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID);
  WinSetDlgItemShort(hwnd, EDITVOC_TOTAL, SHORT1FROMMR(rows), TRUE);
}

// ---- Changing one entry: showing and storing it -------------------------------

namespace {

// The text fields and the record fields they show.
struct TextField {
  USHORT id;
  char (vocrecord::*field)[VOC_TEXT];
};
constexpr TextField kTexts[] = {
    {CHANGE_FOREIGN1, &vocrecord::fremd_vok_1}, {CHANGE_FOREIGN2, &vocrecord::fremd_vok_2},
    {CHANGE_TRANS1, &vocrecord::trans_1},       {CHANGE_TRANS2, &vocrecord::trans_2},
    {CHANGE_TRANS3, &vocrecord::trans_3},       {CHANGE_TRANS4, &vocrecord::trans_4},
};

// Text to number as atoi reads it: leading blanks, an optional sign, then
// digits up to the first other character; no digits give 0. Numbers beyond
// the 32-bit range stop at its ends instead of wrapping round.
LONG text_to_long(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > static_cast<long long>(INT32_MAX) + 1) break;  // beyond either end; the rest changes nothing
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

// The number in the first `chars` characters of a field.
LONG read_number(HWND hwnd, USHORT id, LONG chars) {
  char text[64];
  WinQueryDlgItemText(hwnd, id, chars + 1, text);
  return text_to_long(text);
}

// A date field: its first `chars` characters, stored as typed.
USHORT read_date_part(HWND hwnd, USHORT id, LONG chars) { return static_cast<USHORT>(read_number(hwnd, id, chars)); }

// A counter field is read whole: a counter of any size that was shown comes
// back unchanged.
LONG read_counter(HWND hwnd, USHORT id) { return read_number(hwnd, id, 63); }

void show_number(HWND hwnd, USHORT id, long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", value);
  WinSetDlgItemText(hwnd, id, text);
}

}  // namespace

void Init_ChangeVoc_Dlg(HWND hwnd) {
  Get_Pointer();
  for (const TextField& t : kTexts) WinSendDlgItemMsg(hwnd, t.id, EM_SETTEXTLIMIT, MPFROMSHORT(VOC_TEXT - 1), MPVOID);
}

void ShowDS_Change_Dlg(HWND hwnd) {
  const vocrecord* r = Get_Pointer();
  for (const TextField& t : kTexts) WinSetDlgItemText(hwnd, t.id, r->*t.field);
  // A stage outside 1 to 10 checks no button of the group.
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage)
    WinSendDlgItemMsg(hwnd, CHANGE_LS(stage), BM_SETCHECK, MPFROMSHORT(stage == r->ls ? 1 : 0), MPVOID);
  show_number(hwnd, CHANGE_INPUT_DAY, r->input.day);
  show_number(hwnd, CHANGE_INPUT_MONTH, r->input.month);
  show_number(hwnd, CHANGE_INPUT_YEAR, r->input.year);
  show_number(hwnd, CHANGE_LAST_DAY, r->last_repeat.day);
  show_number(hwnd, CHANGE_LAST_MONTH, r->last_repeat.month);
  show_number(hwnd, CHANGE_LAST_YEAR, r->last_repeat.year);
  show_number(hwnd, CHANGE_REPEAT, r->repeat);
  show_number(hwnd, CHANGE_FALSE, r->repeat_false);
  show_number(hwnd, CHANGE_TRUE, r->repeat_true);
}

void Save_Change_Dlg(HWND hwnd) {
  vocrecord* r = Position;
  for (const TextField& t : kTexts) WinQueryDlgItemText(hwnd, t.id, VOC_TEXT, r->*t.field);
  // With no stage checked (an entry whose stage lies outside 1 to 10) the
  // stage stays as it was.
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage)
    if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, CHANGE_LS(stage), BM_QUERYCHECK, MPVOID, MPVOID)) == 1)
      r->ls = static_cast<SHORT>(stage);
  r->input.day = read_date_part(hwnd, CHANGE_INPUT_DAY, 2);
  r->input.month = read_date_part(hwnd, CHANGE_INPUT_MONTH, 2);
  r->input.year = read_date_part(hwnd, CHANGE_INPUT_YEAR, 4);
  r->last_repeat.day = read_date_part(hwnd, CHANGE_LAST_DAY, 2);
  r->last_repeat.month = read_date_part(hwnd, CHANGE_LAST_MONTH, 2);
  r->last_repeat.year = read_date_part(hwnd, CHANGE_LAST_YEAR, 4);
  r->repeat = read_counter(hwnd, CHANGE_REPEAT);
  r->repeat_false = read_counter(hwnd, CHANGE_FALSE);
  r->repeat_true = read_counter(hwnd, CHANGE_TRUE);
}

// ---- Marking by conditions (dialog 2000) ----

namespace {

// The controls that "Bestimmtes Datum" and "Bestimmter Lernstatus" govern;
// their labels stay enabled.
constexpr USHORT kSpecifyDateGroup[] = {SPECIFY_ENTRYDATE,  SPECIFY_LASTDATE,  SPECIFY_FROM_DAY,
                                        SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR, SPECIFY_TO_DAY,
                                        SPECIFY_TO_MONTH,   SPECIFY_TO_YEAR,   SPECIFY_DATE_GROUP};
constexpr USHORT kSpecifyStageGroup[] = {SPECIFY_LS_FROM, SPECIFY_LS_GROUP, SPECIFY_LS_TO};

void Check(HWND hwnd, USHORT id) { WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(1), MPVOID); }

void Show_Date(HWND hwnd, USHORT dayId, USHORT monthId, USHORT yearId, const voc_date& date) {
  WinSetDlgItemShort(hwnd, dayId, date.day, FALSE);
  WinSetDlgItemShort(hwnd, monthId, date.month, FALSE);
  WinSetDlgItemShort(hwnd, yearId, date.year, FALSE);
}

}  // namespace

void Enable_Specify_Group(HWND hwnd, USHORT checkBox, BOOL enable) {
  if (checkBox == SPECIFY_DATE) {
    for (USHORT id : kSpecifyDateGroup) WinEnableWindow(WinWindowFromID(hwnd, id), enable);
  } else if (checkBox == SPECIFY_LS) {
    for (USHORT id : kSpecifyStageGroup) WinEnableWindow(WinWindowFromID(hwnd, id), enable);
  }
}

// Every opening starts from the saved default. The range fields of a
// condition that is off stay empty.
void Init_Specify_Tag(HWND hwnd) {
  tag_options = Tag_Options{};
  tag_options = lexitorium_options.to;

  if (tag_options.tag_date == 0) Enable_Specify_Group(hwnd, SPECIFY_DATE, FALSE);
  if (tag_options.tag_LS == 0) Enable_Specify_Group(hwnd, SPECIFY_LS, FALSE);

  if (tag_options.tag_new_voc == 1) Check(hwnd, SPECIFY_NEW);
  if (tag_options.tag_LS == 1) {
    Check(hwnd, SPECIFY_LS);
    WinSetDlgItemShort(hwnd, SPECIFY_LS_FROM, tag_options.LS_from, FALSE);
    WinSetDlgItemShort(hwnd, SPECIFY_LS_TO, tag_options.LS_to, FALSE);
  }
  if (tag_options.tag_date == 1) {
    Check(hwnd, SPECIFY_DATE);
    Show_Date(hwnd, SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR, tag_options.date_from);
    Show_Date(hwnd, SPECIFY_TO_DAY, SPECIFY_TO_MONTH, SPECIFY_TO_YEAR, tag_options.date_to);
  }
  if (tag_options.tag_entrydate == 1) Check(hwnd, SPECIFY_ENTRYDATE);
  if (tag_options.tag_lastdate == 1) Check(hwnd, SPECIFY_LASTDATE);
}
