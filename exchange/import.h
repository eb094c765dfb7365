// The import of word lists: a file read into lines of up to six texts, each
// line judged against the list and the lines before it, and the lines judged
// new appended as new entries.
//
// A text file is UTF-8 (with or without a byte order mark) or, when its bytes
// are not valid UTF-8, code page 850. Its lines end in LF or CR LF; empty
// lines are skipped. Each file has one of these forms:
// - the program's own export: the four German meanings and the two foreign
//   forms, each followed by "~" (store/export.h);
// - a list separated by tabs, or
// - a list separated by semicolons: the foreign form, the German meaning,
//   three more German meanings, the second foreign form; columns behind the
//   sixth are left out. A field in double quotes may hold the separator, and
//   "" in it stands for one quote; blanks around a field are dropped.
// The export's form is taken when most lines end in "~" with six of them;
// otherwise the separator is the tab when at least as many lines hold a tab
// as a semicolon, else the semicolon.
//
// A list may begin with header lines as flash-card programs write them,
// lines starting with "#": "#separator:" (Tab, Comma, Semicolon, Pipe, Space
// or the character itself) sets the separator, "#html:true" turns each field
// from HTML into text (tags dropped, "<br>" a blank, the entities &nbsp;
// &amp; &lt; &gt; &quot; &#N; &#xN; decoded, media references such as
// "[sound:x.mp3]" dropped), "#guid column:", "#notetype column:", "#deck
// column:" and "#tags column:" name columns (from 1) that are left out
// before the six are taken. Other header lines, "#columns:" among them, are
// passed over.
//
// A KVTML 2.0 file (a document whose root is <kvtml version="2.0">, whatever
// its name) is read as XML through pugixml, in UTF-8 (with or without a
// byte order mark), in UTF-16 with a byte order mark in either order, or in
// ISO-8859-1 where its declaration says so; no entity is expanded and
// nothing outside the file is read. Each entry is a line. Its
// identifiers name the columns: the German one is the identifier whose
// locale or name says German ("de", "de_DE", "German", "Deutsch", any case),
// the foreign one the first other identifier; without a German identifier
// the first is foreign and the second German. An entry's last translation
// of the foreign identifier gives the foreign form (the KDE trainers keep the
// last one too), one before it the second foreign form; the last
// translation of the German identifier gives the German meaning, those
// before it meanings 2 to 4 in turn. The grade of that foreign translation
// (asked from the German side, else its first) gives the learning state: grade 0 stage 1,
// otherwise grade + 1 up to 10; count and errorcount the answers; date the
// last query. Everything else in the file is passed over.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/base/os2def.h"
#include "store/dbank.h"

// What the import reads at most: bigger files, and files of more non-empty
// lines, are refused whole. An export of a full list is well below both.
constexpr std::size_t IMPORT_MAX_BYTES = 2 * 1024 * 1024;
constexpr std::size_t IMPORT_MAX_LINES = 10000;
// Characters of a field kept for showing and cutting; its length counts all.
constexpr std::size_t IMPORT_KEPT = 64;

enum class ImportCode { Utf8, Utf8Bom, Cp850, Utf16 };
// Separated: a list whose header names a separator other than tab and
// semicolon.
enum class ImportFormat { Export, Tabs, Semicolons, Separated, Kvtml };

// The verdicts. A line is checked in this order: "unvollständig" (no first
// foreign form or no first German meaning; in the export's form also a line
// of other than six texts), "nicht darstellbar", "zu lang", "schon
// vorhanden", "kein Platz"; a line that passes every check is new.
enum ImportVerdict : int {
  IMPORT_NEW,              // "neu"
  IMPORT_DUPLICATE,        // "schon vorhanden"
  IMPORT_TOO_LONG,         // "zu lang"
  IMPORT_NOT_SHOWABLE,     // "nicht darstellbar"
  IMPORT_INCOMPLETE,       // "unvollständig"
  IMPORT_NO_ROOM,          // "kein Platz"
  IMPORT_VERDICTS
};
// The verdict's text (code page 850).
const char* Import_Verdict_Text(ImportVerdict verdict);

// A field as the file has it, in program text.
struct ImportField {
  std::string text;        // the first IMPORT_KEPT characters
  std::size_t length = 0;  // characters in all
  // A character that code page 850 lacks (or a control character): in
  // text it stands as the byte 0xFE.
  bool unshowable = false;
};

// The texts of an entry in the order of the record.
enum ImportText { IMPORT_FOREIGN1, IMPORT_FOREIGN2, IMPORT_TRANS1, IMPORT_TRANS2, IMPORT_TRANS3, IMPORT_TRANS4 };

// The learning state an entry brings along (KVTML's grade).
struct ImportState {
  SHORT stage = LS_FIRST;
  LONG right = 0, wrong = 0;
  voc_date last = NEVER_ASKED;
};

// KVTML's sides of a line: texts 0-3 of the fields are the foreign
// identifier's, 4-7 the German one's.
constexpr std::size_t IMPORT_SIDE = 4;

struct ImportLine {
  ULONG number = 0;  // line of the file, from 1; KVTML: entry, from 1
  // A list's first six fields (export, list) in the file's order; KVTML's
  // two sides of four texts.
  std::array<ImportField, 2 * IMPORT_SIDE> fields;
  std::size_t count = 0;  // fields the line has (for the export: pieces between the "~")
  // KVTML: the learning state of each side's first translation, if graded.
  std::array<std::optional<ImportState>, 2> states;
  // Judged:
  ImportVerdict verdict = IMPORT_NEW;
  std::array<std::string, 6> texts;  // what an entry would get, in record order
  std::array<bool, 6> more{};        // the field is longer than what texts shows of it
  std::optional<ImportState> state;  // the learning state it brings; none: a new entry's
};

struct ImportFile {
  ImportCode code = ImportCode::Utf8;
  ImportFormat format = ImportFormat::Semicolons;
  char separator = ';';  // of a list
  bool headers = false;  // a list with header lines
  bool html = false;     // its fields are HTML
  // KVTML: the names of the foreign and the German identifier (program
  // text), the entries and identifiers in the file; broken when the file is
  // no well-formed KVTML 2.0 or declares entities.
  std::string foreignName, germanName;
  ULONG entries = 0, identifiers = 0;
  bool broken = false;
  std::vector<ImportLine> lines;  // the non-empty lines (KVTML: entries), at most IMPORT_MAX_LINES
  bool tooManyLines = false;      // the file has more non-empty lines than that
  std::array<ULONG, IMPORT_VERDICTS> counts{};  // lines of each verdict, after Judge_Import
};

// Splits the bytes of a file into lines and fields. Never fails; the work is
// linear in the bytes.
ImportFile Parse_Import(std::string_view bytes);

enum class ImportRead { Ok, CannotRead, TooBig, NotText, TooManyLines, Empty, BadKvtml };
// Reads the file name (program text) and parses it. A file that is no
// regular file or cannot be read, a file of more than IMPORT_MAX_BYTES or
// IMPORT_MAX_LINES non-empty lines (entries), a file with a NUL byte (not
// text), a file without a non-empty line (entry) and a broken KVTML file are
// refused.
ImportRead Read_Import_File(PCSZ name, ImportFile& file);
// The same for the bytes of a file already read (size aside).
ImportRead Read_Import_Bytes(std::string_view bytes, ImportFile& file);
// The message of a refusal (code page 850); nullptr for Ok.
const char* Import_Read_Message(ImportRead result);

// Judges every line in file order and counts the verdicts. A text of more
// than 39 characters is cut to 39 when cut is set; swap exchanges the first
// two columns of a list, or the two identifiers of a KVTML file. A line's first foreign form that
// equals, by strcmpi, the first foreign form of an entry of the list or of
// an earlier line judged new is "schon vorhanden"; new lines beyond 3000
// entries are "kein Platz".
void Judge_Import(ImportFile& file, bool cut, bool swap);

// Appends the lines judged new, in file order, as the new-entries dialog
// stores an entry: entered on date, learning stage 1, counters 0, never
// asked, status 22; a line with a learning state takes its stage, counters
// and last query. Returns the number appended; when the record pool runs
// out the rest is left and *full is set.
LONG Append_Import(const ImportFile& file, voc_date date, bool* full = nullptr);

// The row the preview shows for a judged line (code page 850): number,
// verdict, the foreign forms and the German meanings.
std::string Import_Row(const ImportLine& line);
