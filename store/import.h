// The import of word lists: a text file read into lines of up to six texts,
// each line judged against the list and the lines before it, and the lines
// judged new appended as new entries.
//
// A file is UTF-8 (with or without a byte order mark) or, when its bytes are
// not valid UTF-8, code page 850. Its lines end in LF or CR LF; empty lines
// are skipped. Each file has one of three forms:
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
#pragma once

#include <array>
#include <cstddef>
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

enum class ImportCode { Utf8, Utf8Bom, Cp850 };
enum class ImportFormat { Export, Tabs, Semicolons };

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

struct ImportLine {
  ULONG number = 0;                   // line of the file, from 1
  std::array<ImportField, 6> fields;  // the first six fields, in the file's order
  std::size_t count = 0;              // fields the line has (for the export: pieces between the "~")
  // Judged:
  ImportVerdict verdict = IMPORT_NEW;
  std::array<std::string, 6> texts;  // what an entry would get, in record order
  std::array<bool, 6> more{};        // the field is longer than what texts shows of it
};

struct ImportFile {
  ImportCode code = ImportCode::Utf8;
  ImportFormat format = ImportFormat::Semicolons;
  std::vector<ImportLine> lines;  // the non-empty lines, at most IMPORT_MAX_LINES
  bool tooManyLines = false;      // the file has more non-empty lines than that
  std::array<ULONG, IMPORT_VERDICTS> counts{};  // lines of each verdict, after Judge_Import
};

// Splits the bytes of a file into lines and fields. Never fails; the work is
// linear in the bytes.
ImportFile Parse_Import(std::string_view bytes);

enum class ImportRead { Ok, CannotRead, TooBig, NotText, TooManyLines, Empty };
// Reads the file name (program text) and parses it. A file that is no
// regular file or cannot be read, a file of more than IMPORT_MAX_BYTES or
// IMPORT_MAX_LINES non-empty lines, a file with a NUL byte (not text) and a
// file without a non-empty line are refused.
ImportRead Read_Import_File(PCSZ name, ImportFile& file);
// The message of a refusal (code page 850); nullptr for Ok.
const char* Import_Read_Message(ImportRead result);

// Judges every line in file order and counts the verdicts. A text of more
// than 39 characters is cut to 39 when cut is set; swap exchanges the first
// two columns of a tab or semicolon list. A line's first foreign form that
// equals, by strcmpi, the first foreign form of an entry of the list or of
// an earlier line judged new is "schon vorhanden"; new lines beyond 3000
// entries are "kein Platz".
void Judge_Import(ImportFile& file, bool cut, bool swap);

// Appends the lines judged new, in file order, as the new-entries dialog
// stores an entry: entered on date, learning stage 1, counters 0, never
// asked, status 22. Returns the number appended; when the record pool runs
// out the rest is left and *full is set.
LONG Append_Import(const ImportFile& file, voc_date date, bool* full = nullptr);

// The row the preview shows for a judged line (code page 850): number,
// verdict, the foreign forms and the German meanings.
std::string Import_Row(const ImportLine& line);
