// KVTML 2.0, the files of the KDE trainers (Parley, KWordQuiz), read and
// written through pugixml: the import's reader and the file that "Für
// andere Programme exportieren" writes.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange/formats.h"
#include "pm/base/cp850.h"
#include "store/dbank.h"

namespace exchange {
namespace {

// ---- Reading ----------------------------------------------------------------------

bool says_german(std::string_view value) {
  const std::string v = Lower(value);
  return v == "de" || v.starts_with("de_") || v.starts_with("de-") || v == "german" || v == "deutsch";
}

// A number of up to nine digits; -1 for anything else.
long whole_number(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  if (s.empty() || s.size() > 9) return -1;
  long n = 0;
  for (char d : s) {
    if (d < '0' || d > '9') return -1;
    n = n * 10 + (d - '0');
  }
  return n;
}

// "YYYY-MM-DD..." as a day; never asked for anything else.
voc_date kvtml_date(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return NEVER_ASKED;
  const long y = whole_number(s.substr(0, 4)), m = whole_number(s.substr(5, 2)), d = whole_number(s.substr(8, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return NEVER_ASKED;
  return {static_cast<USHORT>(d), static_cast<USHORT>(m), static_cast<USHORT>(y)};
}

struct KvGrade {
  std::string from;
  long grade = 0, count = 0, errors = 0;
  voc_date date = NEVER_ASKED;
};
struct KvTranslation {
  std::string id, text;
  std::vector<KvGrade> grades;
};
struct KvIdentifier {
  std::string id, name, locale;
};

ImportState state_of(const KvGrade& g) {
  ImportState s;
  s.stage = static_cast<SHORT>(g.grade <= 0 ? LS_FIRST : std::min<long>(g.grade + 1, LS_LAST));
  s.wrong = g.errors;
  s.right = g.count > g.errors ? g.count - g.errors : 0;
  s.last = g.date;
  return s;
}

// The text of a character reference's digits ("233", "xE9"); false for
// one that is none.
bool append_reference(std::string& out, std::string_view digits) {
  const bool hex = digits.starts_with('x');
  const long n = Reference_Number(hex ? digits.substr(1) : digits, hex);
  if (n <= 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return false;
  cp850::append_utf8(out, static_cast<char32_t>(n));
  return true;
}

// Text as the document has it, with its references resolved: the five
// that XML predefines and characters by number. pugixml leaves a reference
// to an entity it does not know as it stands; such a document is not
// well-formed here (it would take a declaration, and those are refused),
// so the reader resolves the references itself and says false for any
// other.
bool resolve(std::string_view raw, std::string& out) {
  static constexpr std::pair<std::string_view, char> kPredefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t amp = raw.find('&', i);
    out.append(raw.substr(i, amp == std::string_view::npos ? raw.size() - i : amp - i));
    if (amp == std::string_view::npos) break;
    const std::size_t semi = raw.find(';', amp);
    if (semi == std::string_view::npos) return false;
    const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
    const auto known =
        std::find_if(std::begin(kPredefined), std::end(kPredefined), [name](const auto& p) { return p.first == name; });
    if (known != std::end(kPredefined))
      out += known->second;
    else if (name.empty() || name[0] != '#' || !append_reference(out, name.substr(1)))
      return false;
    i = semi + 1;
  }
  return true;
}

// Whether the document type declares entities, outside its comments.
bool declares_entities(std::string_view doctype) {
  for (std::size_t i = 0; i < doctype.size();) {
    const std::size_t comment = doctype.find("<!--", i), entity = doctype.find("<!ENTITY", i);
    if (entity == std::string_view::npos) return false;
    if (comment == std::string_view::npos || entity < comment) return true;
    const std::size_t end = doctype.find("-->", comment + 4);
    if (end == std::string_view::npos) return false;
    i = end + 3;
  }
  return false;
}

// Whether every character data and attribute of the document resolves.
bool all_resolve(pugi::xml_node root) {
  std::string scratch;
  for (pugi::xml_node n = root; n;) {
    // An element's value is the character data embedded in it.
    if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_element) && !resolve(n.value(), scratch)) return false;
    for (pugi::xml_attribute a : n.attributes())
      if (!resolve(a.value(), scratch)) return false;
    scratch.clear();
    // Depth first, without recursion.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != root && !n.next_sibling()) n = n.parent();
    n = n != root ? n.next_sibling() : pugi::xml_node();
  }
  return true;
}

// The text of an element of a document whose references resolve: its
// character data, embedded or not, and CDATA sections.
std::string text(pugi::xml_node element) {
  std::string text;
  resolve(element.value(), text);
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_cdata)
      text += n.value();
    else if (n.type() == pugi::node_pcdata)
      resolve(n.value(), text);
  }
  return text;
}

// The text of the last child of that name, as KDE's trainers take it.
std::string last(pugi::xml_node parent, const char* name) {
  pugi::xml_node found;
  for (pugi::xml_node n : parent.children(name)) found = n;
  return found ? text(found) : std::string();
}

std::string attribute(pugi::xml_node element, const char* name) {
  std::string value;
  resolve(element.attribute(name).value(), value);
  return value;
}

// ---- Writing ------------------------------------------------------------------------

// A text of the list as UTF-8 for the document; control characters, which
// XML cannot hold, as blanks.
std::string xml_text(std::string_view field) {
  std::string text = cp850::to_utf8(field);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

void translation(pugi::xml_node entry, const char* id, std::string_view text, const vocrecord* graded) {
  pugi::xml_node tr = entry.append_child("translation");
  tr.append_attribute("id") = id;
  tr.append_child("text").text() = xml_text(text).c_str();
  if (!graded) return;
  const vocrecord& r = *graded;
  pugi::xml_node grade = tr.append_child("grade");
  grade.append_attribute("fromid") = "1";
  grade.append_child("currentgrade").text() = r.ls - 1;
  grade.append_child("count").text() = static_cast<long long>(r.repeat_true) + r.repeat_false;
  grade.append_child("errorcount").text() = static_cast<long long>(r.repeat_false);
  if (!Never_Asked(r)) {
    char date[32];
    std::snprintf(date, sizeof date, "%04u-%02u-%02uT00:00:00", r.last_repeat.year, r.last_repeat.month,
                  r.last_repeat.day);
    grade.append_child("date").text() = date;
  }
}

struct String_Writer : pugi::xml_writer {
  std::string& out;
  explicit String_Writer(std::string& o) : out(o) {}
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

bool Read_Kvtml(std::string_view bytes, ImportFile& file) {
  pugi::xml_document doc;
  // The only character data of an element is kept in the element, which
  // halves the nodes of a KVTML document.
  const unsigned options =
      (pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata) & ~pugi::parse_escapes;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
  const pugi::xml_node root = doc.document_element();
  const bool named = std::strcmp(root.name(), "kvtml") == 0;
  if (!named && (parsed || bytes.find("<kvtml") == std::string_view::npos)) return false;
  file.format = ImportFormat::Kvtml;
  if (!parsed) {
    file.broken = true;
    return true;
  }
  bool broken = !all_resolve(root);
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    broken = broken || (n.type() == pugi::node_doctype && declares_entities(n.value()));
  const std::string version = attribute(root, "version");
  if (broken || (version != "2" && !version.starts_with("2."))) {
    file.broken = true;
    return true;
  }

  std::vector<KvIdentifier> ids;
  for (pugi::xml_node list : root.children("identifiers"))
    for (pugi::xml_node id : list.children("identifier"))
      ids.push_back({attribute(id, "id"), last(id, "name"), last(id, "locale")});
  std::vector<std::vector<KvTranslation>> entries;
  for (pugi::xml_node list : root.children("entries")) {
    for (pugi::xml_node entry : list.children("entry")) {
      ++file.entries;
      if (entries.size() == IMPORT_MAX_LINES) {
        file.tooManyLines = true;
        continue;
      }
      std::vector<KvTranslation>& translations = entries.emplace_back();
      for (pugi::xml_node tr : entry.children("translation")) {
        KvTranslation& t = translations.emplace_back();
        t.id = attribute(tr, "id");
        t.text = last(tr, "text");
        for (pugi::xml_node grade : tr.children("grade")) {
          KvGrade& g = t.grades.emplace_back();
          g.from = attribute(grade, "fromid");
          for (pugi::xml_node leaf : grade.children()) {
            const std::string_view name = leaf.name();
            if (name == "currentgrade" || name == "currentgradeint")
              g.grade = whole_number(text(leaf));
            else if (name == "count")
              g.count = std::max(whole_number(text(leaf)), 0L);
            else if (name == "errorcount")
              g.errors = std::max(whole_number(text(leaf)), 0L);
            else if (name == "date")
              g.date = kvtml_date(text(leaf));
          }
        }
      }
    }
  }

  // The columns: the German identifier and the first other one.
  file.identifiers = static_cast<ULONG>(ids.size());
  std::size_t german = ids.size(), foreign = ids.size();
  for (std::size_t i = 0; i < ids.size() && german == ids.size(); ++i)
    if (says_german(ids[i].locale) || says_german(ids[i].name)) german = i;
  if (german == ids.size()) {
    foreign = 0;
    german = 1;
  } else {
    foreign = german == 0 ? 1 : 0;
  }
  const std::string foreignId = foreign < ids.size() ? ids[foreign].id : std::to_string(foreign);
  const std::string germanId = german < ids.size() ? ids[german].id : std::to_string(german);
  auto name = [&ids](std::size_t i) {
    if (i >= ids.size()) return std::string();
    ImportField f;
    Decode_Field(ids[i].name.empty() ? ids[i].locale : ids[i].name, ImportCode::Utf8, f);
    return f.text;
  };
  file.foreignName = name(foreign);
  file.germanName = name(german);

  file.lines.resize(entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    ImportLine& line = file.lines[e];
    line.number = static_cast<ULONG>(e + 1);
    // The translations of each side in the order of the file. Where a side
    // has several, the KDE trainers keep the last one as the entry's word,
    // and so does the import: the last one is the first column of its side,
    // the ones before it fill the columns behind it in turn.
    std::vector<const KvTranslation*> side_of[2];
    for (const KvTranslation& tr : entries[e]) {
      const int side = tr.id == foreignId ? 0 : tr.id == germanId ? 1 : -1;
      if (side >= 0) side_of[side].push_back(&tr);
    }
    line.count = 0;
    for (int side = 0; side < 2; ++side) {
      const std::vector<const KvTranslation*>& all = side_of[side];
      if (all.empty()) continue;
      const KvTranslation& main = *all.back();
      if (!main.grades.empty()) {
        const std::string& other = side == 0 ? germanId : foreignId;
        const auto g =
            std::find_if(main.grades.begin(), main.grades.end(), [&](const KvGrade& k) { return k.from == other; });
        line.states[side] = state_of(g == main.grades.end() ? main.grades.front() : *g);
      }
      const std::size_t taken = std::min(all.size(), IMPORT_SIDE);
      Decode_Field(main.text, ImportCode::Utf8, line.fields[side * IMPORT_SIDE]);
      for (std::size_t k = 1; k < taken; ++k)
        Decode_Field(all[k - 1]->text, ImportCode::Utf8, line.fields[side * IMPORT_SIDE + k]);
      line.count += static_cast<ULONG>(taken);
    }
  }
  return true;
}

}  // namespace exchange

std::string Exchange_Kvtml_Text(const std::string& title) {
  using exchange::translation;
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype).set_value("kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\"");
  pugi::xml_node kvtml = doc.append_child("kvtml");
  kvtml.append_attribute("version") = "2.0";
  pugi::xml_node information = kvtml.append_child("information");
  information.append_child("generator").text() = "Lexitorium";
  information.append_child("title").text() = exchange::xml_text(title).c_str();
  pugi::xml_node identifiers = kvtml.append_child("identifiers");
  pugi::xml_node foreign = identifiers.append_child("identifier");
  foreign.append_attribute("id") = "0";
  foreign.append_child("name").text() = "Fremdsprache";
  pugi::xml_node german = identifiers.append_child("identifier");
  german.append_attribute("id") = "1";
  german.append_child("name").text() = "Deutsch";
  german.append_child("locale").text() = "de";
  pugi::xml_node entries = kvtml.append_child("entries");
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    pugi::xml_node entry = entries.append_child("entry");
    entry.append_attribute("id") = static_cast<long long>(i);
    // Where a side has more than one translation, a KDE trainer keeps the
    // last one as the word: the second form and meanings 2 to 4 come first,
    // the foreign form and the first meaning last.
    if (r->fremd_vok_2[0] != '\0') translation(entry, "0", Entry_Text(r->fremd_vok_2), nullptr);
    // Only an entry as new as a new one (never asked, stage 1) has no grade.
    translation(entry, "0", Entry_Text(r->fremd_vok_1), Never_Asked(*r) && r->ls == LS_FIRST ? nullptr : r);
    const char* meanings[] = {r->trans_2, r->trans_3, r->trans_4};
    std::size_t more = 0;  // meanings 2 to 4 up to the last one that is not empty
    for (std::size_t m = 0; m < 3; ++m)
      if (meanings[m][0] != '\0') more = m + 1;
    for (std::size_t m = 0; m < more; ++m) translation(entry, "1", Entry_Text(meanings[m]), nullptr);
    translation(entry, "1", Entry_Text(r->trans_1), nullptr);
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(voc_index) * 500 + 1000);  // the bytes of an entry with all its texts
  exchange::String_Writer writer(text);
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return text;
}
