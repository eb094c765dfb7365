// What the readers of the outside formats share inside exchange/: the
// decoding of a field into program text, and the reading side of each
// format, which exchange/import.cpp chooses between.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/import.h"

namespace exchange {

// ---- Fields (fields.cpp) ----------------------------------------------------------

// Whether the bytes are UTF-8 throughout.
bool Valid_Utf8(std::string_view s);
// The raw bytes of a field in the file's code as program text: the first
// IMPORT_KEPT characters, the length of all, and whether any character
// cannot be stored.
void Decode_Field(std::string_view raw, ImportCode code, ImportField& f);
// A-Z as a-z, the rest as it is.
std::string Lower(std::string_view s);
// The number that the digits of a character reference give ("233", or
// "E9" in hex); -1 when they are none (empty, more than eight, no digits).
long Reference_Number(std::string_view digits, bool hex);

// ---- The program's own export, as the import reads it (tilde.cpp) ----------------

// A line of the export: six texts, each followed by "~".
bool Export_Shaped(std::string_view line);
// The texts between the "~" of the line; a text behind the last "~" counts
// as a field too, an empty one does not.
void Split_Export(std::string_view line, ImportCode code, ImportLine& out);

// ---- Tables with header lines (table.cpp) ---------------------------------------------

// What the header lines of a list say.
struct ListHeaders {
  char separator = 0;  // 0: none named
  bool html = false;
  std::vector<bool> skipped;  // columns left out, from 0
  bool skips(std::size_t column) const { return column < skipped.size() && skipped[column]; }
};
// Takes in one header line ("#key:value").
void Header_Line(std::string_view line, ListHeaders& h);
// The text of an HTML field, in the file's code: tags dropped ("<br>" a
// blank), entities decoded, "[sound:...]" dropped, blanks at the ends off.
std::string Html_Text(std::string_view raw, ImportCode code);

// ---- Lists separated by tabs or semicolons (list.cpp) -----------------------------------

// A list line: fields between separators, quoted fields as usual; the
// columns the headers leave out are not counted. raw is room for a field.
void Split_List(std::string_view line, const ListHeaders& h, char separator, ImportCode code, ImportLine& out,
                std::string& raw);

// ---- KVTML 2.0 (kvtml.cpp) ----------------------------------------------------------------

// Reads an XML document whose root is "kvtml" into file (format, code,
// identifiers, entries as lines); false when the bytes are no such
// document. A document that is not well-formed, is no KVTML 2.0 or
// declares entities of its own is taken and marked broken.
bool Read_Kvtml(std::string_view bytes, ImportFile& file);

}  // namespace exchange
