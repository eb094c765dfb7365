// Exchange with other vocabulary programs: the import of KVTML 2.0 files and
// of lists with flash-card header lines, the two files written for other
// programs, both round trips, hostile XML, and the example files of
// KWordQuiz.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange/import.h"
#include "pm/base/cp850.h"
#include "store/dbank.h"
#include "tests/common/tempdir.h"
#include "tests/store/fixture.h"

namespace {

// The helpers shared by the tests below. They are static because they work on the global word list
// and on values, not on fixture members. Texts are compared as UTF-8, so the expected strings can
// be written plainly in the source.
class Exchange : public StoreTest {
 protected:
  // Parses straight from memory and judges at once. The caller gets no ImportRead result; a test
  // that checks why a file was refused calls Read_Import_Bytes or Read_Import_File instead.
  static ImportFile judged(std::string_view bytes, bool swap = false) {
    ImportFile f = Parse_Import(bytes);
    Judge_Import(f, false, swap);
    return f;
  }
  // The six texts of a line or an entry, record order, UTF-8.
  static std::vector<std::string> texts(const ImportLine& l) {
    std::vector<std::string> out;
    for (const std::string& t : l.texts) out.push_back(cp850::to_utf8(t));
    return out;
  }
  // Gives the same order as the overload for ImportLine: two foreign forms at 0 and 1, four
  // meanings at 2 to 5. Index 2 is therefore the first meaning in both.
  static std::vector<std::string> texts(const vocrecord* r) {
    std::vector<std::string> out;
    for (const char* t : {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4})
      out.push_back(cp850::to_utf8(t));
    return out;
  }
  // An entry of UTF-8 texts in record order.
  static vocrecord* entry(std::vector<const char*> utf8, SHORT ls = 1) {
    // The entry is added with an empty text first and its six fields are then overwritten in
    // place, so the links and the stage set by add stay as they are.
    vocrecord* r = add("", ls);
    char* fields[] = {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4};
    // Reads exactly six texts, so a caller must pass six, with "" for an empty field.
    for (std::size_t i = 0; i < 6; ++i) {
      std::string t;
      // from_utf8 refuses a text with a tab, and the UTF-8 bytes are then copied unchanged. Such a
      // text must otherwise be plain ASCII, as in "ja\tjawohl", or the field would hold bytes that
      // are not code page 850.
      if (!cp850::from_utf8(utf8[i], t)) t = utf8[i];  // a tab stays a tab
      // Copies without a length check: the converted text and its final zero must fit the field.
      // The longest texts used here have 39 characters.
      std::strcpy(fields[i], t.c_str());
    }
    return r;
  }
  // Gives a test a fresh list in mid-run. A failed ASSERT_EQ leaves only this function, so the
  // caller goes on running after it.
  static void empty_list() {
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    voc_index = 0;
  }
};

// A KVTML document of these identifiers (name, locale) and entries (inner XML).
std::string kvtml(std::vector<std::pair<std::string, std::string>> ids, const std::string& entries) {
  // The position in ids becomes the identifier's id, which is what the numbers passed to tr refer
  // to. Names and locales go in unescaped, so they must already be valid XML.
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n <identifiers>\n";
  for (std::size_t i = 0; i < ids.size(); ++i)
    doc += "  <identifier id=\"" + std::to_string(i) + "\"><name>" + ids[i].first + "</name><locale>" + ids[i].second +
           "</locale></identifier>\n";
  return doc + " </identifiers>\n <entries>\n" + entries + " </entries>\n</kvtml>\n";
}

// The text is not escaped, which lets tests pass entities and CDATA sections through. The inner
// XML follows the text element inside the translation; the grade tests put their grade there.
std::string tr(int id, const std::string& text, const std::string& inner = "") {
  return "<translation id=\"" + std::to_string(id) + "\"><text>" + text + "</text>" + inner + "</translation>";
}

// ---- Recognition ---------------------------------------------------------------------

TEST_F(Exchange, EachFormIsRecognisedByItsContent) {
  // One row per form. Every row holds exactly one line of data, so a header line taken for data,
  // or a data line taken for a header, changes the line count and fails the case.
  struct Case {
    const char* what;
    std::string bytes;
    ImportFormat format;
    char separator;
    bool headers, html;
  };
  const std::string doc =
      kvtml({{"English", "en"}, {"German", "de"}}, "<entry>" + tr(0, "one") + tr(1, "eins") + "</entry>");
  const Case cases[] = {
      {"KVTML", doc, ImportFormat::Kvtml, ';', false, false},
      {"KVTML with blanks and a byte order mark", "\xEF\xBB\xBF\n  " + doc, ImportFormat::Kvtml, ';', false, false},
      {"XML with another root is a list", "<html><kvtml/></html>;x\n", ImportFormat::Semicolons, ';', false, false},
      {"a list that names kvtml", "one;<kvtml version=\"2.0\">\n", ImportFormat::Semicolons, ';', false, false},
      {"tabs without headers", "one\teins\n", ImportFormat::Tabs, '\t', false, false},
      {"headers, tab", "#separator:Tab\n#html:true\none\teins\n", ImportFormat::Tabs, '\t', true, true},
      {"headers, comma", "#separator:Comma\none,eins\n", ImportFormat::Separated, ',', true, false},
      {"headers, semicolon", "#separator:semicolon\none;eins\n", ImportFormat::Semicolons, ';', true, false},
      {"headers, pipe", "#separator:PIPE\none|eins\n", ImportFormat::Separated, '|', true, false},
      {"headers, space", "#separator:Space\none eins\n", ImportFormat::Separated, ' ', true, false},
      {"headers, the character", "#separator:/\none/eins\n", ImportFormat::Separated, '/', true, false},
      {"headers without a separator", "#html:false\none\teins\n", ImportFormat::Tabs, '\t', true, false},
      {"the export", "eins~~~~one~~\r\n", ImportFormat::Export, ';', false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportFile f = judged(c.bytes);
    EXPECT_EQ(f.format, c.format);
    EXPECT_FALSE(f.broken);
    // The separator has meaning for lists only. The ';' in the KVTML and export rows merely fills
    // the column and is not compared.
    if (c.format != ImportFormat::Kvtml && c.format != ImportFormat::Export) {
      EXPECT_EQ(f.separator, c.separator);
    }
    EXPECT_EQ(f.headers, c.headers);
    EXPECT_EQ(f.html, c.html);
    ASSERT_EQ(f.lines.size(), 1u);
    // Semicolon lists and the export are left out because their rows do not all hold "one" and
    // "eins" in this order: one has XML text in its first column, and the export row starts with
    // the German word.
    if (c.format == ImportFormat::Kvtml || c.format == ImportFormat::Tabs || c.format == ImportFormat::Separated) {
      EXPECT_EQ(f.lines[0].texts[IMPORT_FOREIGN1], "one");
      EXPECT_EQ(f.lines[0].texts[IMPORT_TRANS1], "eins");
    }
  }
}

// ---- KVTML ---------------------------------------------------------------------------------

TEST_F(Exchange, TheGermanIdentifierByLocaleOrNameAndTheFallback) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> ids;
    const char *foreign, *german;  // the texts taken: each identifier's text is its own number
    const char *foreignName, *germanName;
  };
  // Locales match without regard to case and with a region after '-' or '_', so "DE_at" and
  // "de-CH" count as German. The first match wins, by locale or by name: in the Latin row "GERMAN"
  // with locale "xx" beats the later "Deutsch" with "de". The foreign side is then the first
  // identifier that is not the German one. "Danish" with "da" shows that a leading d is not
  // enough.
  const Case cases[] = {
      {{{"Englisch", "en"}, {"Sprache", "de"}}, "t0", "t1", "Englisch", "Sprache"},
      {{{"Sprache", "DE_at"}, {"English", "en"}}, "t1", "t0", "English", "Sprache"},
      {{{"French", "fr"}, {"Spanish", "es"}, {"x", "de-CH"}}, "t0", "t2", "French", "x"},
      {{{"English", "English"}, {"German", "German"}}, "t0", "t1", "English", "German"},
      {{{"deutsch", ""}, {"Italiano", "it"}}, "t1", "t0", "Italiano", "deutsch"},
      {{{"Latein", "la"}, {"GERMAN", "xx"}, {"Deutsch", "de"}}, "t0", "t1", "Latein", "GERMAN"},
      {{{"State", "State"}, {"Capital", "Capital"}}, "t0", "t1", "State", "Capital"},  // none: first, second
      {{{"Dutch", "nl"}, {"Danish", "da"}, {"Greek", "el"}}, "t0", "t1", "Dutch", "Danish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.foreignName) + " / " + c.germanName);
    std::string entry = "<entry>";
    // Builds the text "t" plus the identifier's number, so the text found in a field tells which
    // identifier it was taken from: "t2" can only come from the third one.
    for (std::size_t i = 0; i < c.ids.size(); ++i)
      entry += tr(static_cast<int>(i), std::string(1, 't') += std::to_string(i));
    const ImportFile f = judged(kvtml(c.ids, entry + "</entry>"));
    ASSERT_EQ(f.format, ImportFormat::Kvtml);
    EXPECT_EQ(f.foreignName, c.foreignName);
    EXPECT_EQ(f.germanName, c.germanName);
    // Counts the identifiers the document declares, including those that feed neither side: three
    // in the French, Spanish and de-CH row.
    EXPECT_EQ(f.identifiers, c.ids.size());
    EXPECT_EQ(f.entries, 1u);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].texts[IMPORT_FOREIGN1], c.foreign);
    EXPECT_EQ(f.lines[0].texts[IMPORT_TRANS1], c.german);
  }
}

TEST_F(Exchange, SwappingExchangesTheTwoIdentifiers) {
  const std::string doc =
      kvtml({{"State", "State"}, {"Capital", "Capital"}},
            "<entry>" + tr(0, "TX") + tr(0, "Texas") + tr(1, "Hauptstadt") + tr(1, "Austin") + "</entry>");
  // Neither identifier is German, so State is foreign and Capital takes the German side. Within
  // each side the last translation fills the first field, hence "Texas" before "TX".
  ImportFile f = judged(doc);
  EXPECT_EQ(texts(f.lines[0]), (std::vector<std::string>{"Texas", "TX", "Austin", "Hauptstadt", "", ""}));
  // Judges the same parsed file a second time, without parsing again. Judge_Import must therefore
  // build the texts anew from what the parse kept, and not add to or depend on the result of the
  // earlier call.
  Judge_Import(f, false, true);
  EXPECT_EQ(texts(f.lines[0]), (std::vector<std::string>{"Austin", "Hauptstadt", "Texas", "TX", "", ""}));
}

TEST_F(Exchange, FurtherTranslationsFillTheMeaningsAndTheSecondForm) {
  const std::string doc =
      kvtml({{"Spanish", "es"}, {"Deutsch", "de"}, {"French", "fr"}},
            "<entry>" + tr(0, "el hogar") + tr(1, "das Gebäude") + tr(2, "la maison") + tr(0, "la morada") + tr(1, "") +
                tr(1, "das Heim") + tr(1, "die Bude") + tr(0, "la casa") + tr(1, "das Haus") + "</entry>\n" +
                "<entry>" + tr(0, "sí") + "<translation id=\"1\"><comment>kein Text</comment></translation></entry>\n" +
                "<entry>" + tr(0, "no") + tr(1, "nein", "<image>a.png</image><sound>b.ogg</sound>") + "</entry>\n");
  // In the first entry the foreign side has "el hogar", "la morada", "la casa": the last becomes
  // form 1, the first form 2, and "la morada" is dropped. The German side has five: "das Haus"
  // becomes meaning 1, then "das Gebäude", the empty one and "das Heim" follow, and "die Bude" is
  // dropped. The French translation belongs to neither side.
  const ImportFile f = judged(doc);
  ASSERT_EQ(f.lines.size(), 3u);
  // The last translation of each side is its first field, as the KDE
  // trainers read it; those before it follow in turn. The third foreign
  // form and a fifth meaning have no field; an empty translation keeps its
  // place.
  EXPECT_EQ(texts(f.lines[0]),
            (std::vector<std::string>{"la casa", "el hogar", "das Haus", "das Gebäude", "", "das Heim"}));
  EXPECT_EQ(f.lines[0].verdict, IMPORT_NEW);
  // A translation with a comment but no text element counts as empty, which leaves this entry
  // without a German side.
  EXPECT_EQ(f.lines[1].verdict, IMPORT_INCOMPLETE);
  // Image and sound elements add nothing to the text of the translation that holds them.
  EXPECT_EQ(texts(f.lines[2]), (std::vector<std::string>{"no", "", "nein", "", "", ""}));
  // For KVTML the number is the entry's position in the document, counted from 1; for lists it is
  // the line in the file.
  EXPECT_EQ(f.lines[2].number, 3u);
}

TEST_F(Exchange, AGradeGivesStageCountersAndLastQuery) {
  // Takes every value as text, so a case can leave the date empty or give it without a time of
  // day. The fromid names the identifier the question was asked from.
  auto grade = [](const char* from, const char* g, const char* count, const char* errors, const char* date) {
    return std::string("<grade fromid=\"") + from + "\"><currentgrade>" + g + "</currentgrade><count>" + count +
           "</count><errorcount>" + errors + "</errorcount><date>" + date + "</date></grade>";
  };
  struct Case {
    const char* what;
    std::string foreign, german;  // inner XML of each translation
    // Empty when the entry brings no learning state; it is then stored with the defaults of
    // ImportState.
    std::optional<ImportState> state;
  };
  // The stage is the grade plus 1, held at 10: grade 3 gives 4, grade 12 gives 10. Right answers
  // are count minus errors, not below 0: 7 and 2 give 5 right, while 1 and 4 give 0 right and 4
  // wrong. Dates are stored as day, month, year. Only grades on the foreign translation count, and
  // among these the one with the German identifier's id in fromid is preferred.
  const Case cases[] = {
      {"grade 3", grade("1", "3", "7", "2", "2024-03-05T10:20:30"), "", ImportState{4, 5, 2, {5, 3, 2024}}},
      {"grade 0 is stage 1", grade("1", "0", "1", "1", "2023-12-31T00:00:00"), "",
       ImportState{1, 0, 1, {31, 12, 2023}}},
      {"grade 12 stops at 10", grade("1", "12", "30", "0", "2020-02-29"), "", ImportState{10, 30, 0, {29, 2, 2020}}},
      {"more errors than answers", grade("1", "1", "1", "4", "2024-01-01"), "", ImportState{2, 0, 4, {1, 1, 2024}}},
      {"no date: never asked", grade("1", "2", "3", "1", ""), "", ImportState{3, 2, 1, NEVER_ASKED}},
      {"the grade asked from German comes first",
       grade("2", "7", "9", "9", "2001-01-01") + grade("1", "1", "2", "0", "2022-06-07"), "",
       ImportState{2, 2, 0, {7, 6, 2022}}},
      {"else the first", grade("5", "5", "5", "0", "2021-05-05"), "", ImportState{6, 5, 0, {5, 5, 2021}}},
      {"the German side's grade is not the foreign one's", "", grade("0", "5", "5", "0", "2021-05-05"), std::nullopt},
      {"no grade: a new entry", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Append_Import adds to the list, and the checks below read the entry at head, so each case
    // needs an empty list.
    empty_list();
    const ImportFile f = judged(kvtml({{"Spanish", "es"}, {"German", "de"}},
                                      "<entry>" + tr(0, "casa", c.foreign) + tr(1, "Haus", c.german) + "</entry>"));
    ASSERT_EQ(f.lines.size(), 1u);
    ASSERT_EQ(f.lines[0].state.has_value(), c.state.has_value());
    ASSERT_EQ(Append_Import(f, {9, 9, 2025}), 1);
    const vocrecord& r = *head;
    // Without a grade the expected values are the defaults of ImportState, so the same checks
    // cover graded and new entries.
    const ImportState want = c.state.value_or(ImportState{});
    EXPECT_EQ(r.ls, want.stage);
    EXPECT_EQ(r.repeat_true, want.right);
    EXPECT_EQ(r.repeat_false, want.wrong);
    // The total is the sum of the two counters, not the count from the file: with count 1 and 4
    // errors it is 4.
    EXPECT_EQ(r.repeat, want.right + want.wrong);
    EXPECT_TRUE(Same_Day(r.last_repeat, want.last));
    // The day of input is the date handed to Append_Import, even for an entry that brings an older
    // last query with it.
    EXPECT_TRUE(Same_Day(r.input, {9, 9, 2025}));
    EXPECT_EQ(r.status, STATUS_NEW_ENTRY);
  }
}

TEST_F(Exchange, XmlEntitiesAndCdataAsXmlSays) {
  // The ñ is written once in decimal (241) and once in hexadecimal (F1); both must give the same
  // letter.
  const ImportFile f = judged(kvtml({{"Español", "es"}, {"Deutsch", "de"}},
                                    "<entry>" + tr(0, "a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#241;&#xF1;") +
                                        tr(1, "<![CDATA[<b>fett</b> & mehr]]>") + "</entry>"));
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(texts(f.lines[0])[0], "a & b <c> \"d\" 'e' ññ");
  // Tags inside CDATA are plain characters and stay. The tag removal for lists with an html header
  // does not apply to KVTML.
  EXPECT_EQ(texts(f.lines[0])[2], "<b>fett</b> & mehr");
  // Identifier names are kept in code page 850 like the texts, where ñ is the single byte A4.
  EXPECT_EQ(f.foreignName, "Espa\xA4ol");
}

// UTF-8 as UTF-16 code units with a byte order mark, in either order.
std::string utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    // decode_utf8 moves i past the character it reads, which is why the loop has no step of its
    // own.
    const char32_t c = cp850::decode_utf8(utf8, i);
    // Writes one 16-bit unit per character and makes no surrogate pairs, so the input must stay
    // below U+10000. ñ (U+00F1) becomes F1 00 with the little end first and 00 F1 with the big end
    // first.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// The same document in UTF-16 of both byte orders and in ISO-8859-1 reads
// as its UTF-8 twin; a list in UTF-16 is no text the import takes.
TEST_F(Exchange, XmlInTheEncodingItDeclaresReadsAsItsUtf8Twin) {
  // Only the declaration varies, so a difference between two results can come only from the
  // encoding. The first entry has a grade and the second has none, which covers both kinds of
  // state.
  auto doc = [](const std::string& declaration) {
    return declaration +
           "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>Español</name></identifier>"
           "<identifier id=\"1\"><name>Deutsch</name><locale>de</locale></identifier></identifiers>"
           "<entries><entry>" +
           tr(0, "niño",
              "<grade fromid=\"1\"><currentgrade>2</currentgrade><count>3</count>"
              "<errorcount>1</errorcount><date>2024-02-03</date></grade>") +
           tr(1, "Kind &amp; Straße") + "</entry><entry>" + tr(0, "señor") + tr(1, "Herr") +
           "</entry></entries></kvtml>";
  };
  const std::string twin = doc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  std::string latin1;
  // Goes through code page 850 to reach ISO-8859-1: each byte is turned into its Unicode number,
  // which equals the ISO-8859-1 byte for numbers below 256. ñ goes from A4 to F1. This holds only
  // while the document uses characters that exist in both sets.
  ASSERT_TRUE(cp850::from_utf8(doc("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), latin1));
  for (char& c : latin1) c = static_cast<char>(cp850::to_unicode(static_cast<unsigned char>(c)));  // all below 256
  ImportFile expected;
  ASSERT_EQ(Read_Import_Bytes(twin, expected), ImportRead::Ok);
  Judge_Import(expected, false, false);
  ASSERT_EQ(expected.lines.size(), 2u);
  ASSERT_TRUE(expected.lines[0].state.has_value());
  // The ISO-8859-1 document is expected to report Utf8, like its twin, so the code sets only the
  // UTF-16 files apart.
  const struct {
    const char* what;
    std::string bytes;
    ImportCode code;
  } cases[] = {
      {"UTF-16, little end first", utf16(doc("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), false), ImportCode::Utf16},
      {"UTF-16, big end first", utf16(doc("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), true), ImportCode::Utf16},
      {"UTF-16 without a declaration", utf16(doc(""), false), ImportCode::Utf16},
      {"ISO-8859-1", latin1, ImportCode::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportFile f;
    ASSERT_EQ(Read_Import_Bytes(c.bytes, f), ImportRead::Ok);
    Judge_Import(f, false, false);
    EXPECT_EQ(f.format, ImportFormat::Kvtml);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.foreignName, expected.foreignName);
    EXPECT_EQ(f.germanName, expected.germanName);
    ASSERT_EQ(f.lines.size(), expected.lines.size());
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
      // Compares the stored bytes rather than their UTF-8 form, so the conversion to code page 850
      // must agree as well.
      EXPECT_EQ(f.lines[i].texts, expected.lines[i].texts);
      EXPECT_EQ(f.lines[i].verdict, expected.lines[i].verdict);
      ASSERT_EQ(f.lines[i].state.has_value(), expected.lines[i].state.has_value());
      if (f.lines[i].state) {
        EXPECT_EQ(f.lines[i].state->stage, expected.lines[i].state->stage);
        EXPECT_EQ(f.lines[i].state->right, expected.lines[i].state->right);
        EXPECT_TRUE(Same_Day(f.lines[i].state->last, expected.lines[i].state->last));
      }
    }
  }
  // Checks the twin against a literal text. The comparisons above would also hold if every
  // encoding were misread in the same way.
  EXPECT_EQ(cp850::to_utf8(expected.lines[0].texts[IMPORT_TRANS1]), "Kind & Straße");
  ImportFile list;
  EXPECT_EQ(Read_Import_Bytes(utf16("niño\tKind\n", false), list), ImportRead::NotText);
  // The same UTF-16 wrapping gives BadKvtml instead of NotText once the content begins as KVTML,
  // even though this document is cut off. What the file is gets decided before its XML is found to
  // be incomplete.
  EXPECT_EQ(Read_Import_Bytes(utf16("<kvtml version=\"2.0\"><entries>", true), list), ImportRead::BadKvtml);
}

// Files that would make a careless reader fetch, expand or recurse.
TEST_F(Exchange, HostileKvtmlIsRefusedOrReadWithinTheLimits) {
  testing_common::TempDir dir;
  const std::string head = "<?xml version=\"1.0\"?>\n";
  // Each entity stands for two copies of the one before it, so l29 would unfold to 2^29 times
  // "ha", which is 1 GiB from a file of a few kilobytes. The size limit on the file cannot stop
  // this; the declarations have to be refused.
  std::string laughs = head + "<!DOCTYPE kvtml [\n <!ENTITY l0 \"ha\">\n";
  for (int i = 1; i < 30; ++i)
    laughs +=
        " <!ENTITY l" + std::to_string(i) + " \"&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";\">\n";
  laughs +=
      "]>\n<kvtml version=\"2.0\"><entries><entry>" + tr(0, "&l29;") + tr(1, "x") + "</entry></entries></kvtml>\n";
  // 100000 open elements inside one another, none of them closed. A reader that calls itself for
  // every level could run out of stack before it notices the missing end tags.
  std::string deep = head + "<kvtml version=\"2.0\"><entries><entry>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  deep += "</kvtml>";
  // Ten MiB of text must lie above IMPORT_MAX_BYTES for this case to give TooBig. If the limit is
  // raised that far, this size has to grow with it.
  const std::string big = "<kvtml version=\"2.0\"><entries><entry>" + tr(0, std::string(10 * 1024 * 1024, 'x')) +
                          "</entry></entries></kvtml>";
  // The 200 bytes held back make room for the markup and the word "lang", which take 161 bytes
  // here. The file ends 39 bytes below the limit and must still be read; longer markup in this
  // document has to stay within that margin.
  const std::string large = "<kvtml version=\"2.0\"><entries><entry>" +
                            tr(0, std::string(IMPORT_MAX_BYTES - 200, 'x')) + tr(1, "lang") +
                            "</entry></entries></kvtml>";
  std::string many = "<kvtml version=\"2.0\"><entries>";
  // The <= makes one entry more than the limit allows. The entries are empty to keep the file
  // small, because the expected result is TooManyLines and not TooBig.
  for (std::size_t i = 0; i <= IMPORT_MAX_LINES; ++i) many += "<entry/>";
  many += "</entries></kvtml>";
  struct Case {
    const char* name;
    std::string bytes;
    ImportRead result;
  };
  // The external and the undeclared entity are both refused outright, so no row ends with a
  // reference left unresolved in a text. A well-formed document without entries is Empty, which is
  // kept apart from BadKvtml.
  const Case cases[] = {
      {"external.kvtml",
       head + "<!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<kvtml version=\"2.0\"><entries><entry>" +
           tr(0, "&x;") + tr(1, "y") + "</entry></entries></kvtml>",
       ImportRead::BadKvtml},
      {"undeclared.kvtml", "<kvtml version=\"2.0\"><entries><entry>" + tr(0, "&x;") + "</entry></entries></kvtml>",
       ImportRead::BadKvtml},
      {"laughs.kvtml", laughs, ImportRead::BadKvtml},
      {"deep.kvtml", deep, ImportRead::BadKvtml},
      {"version1.kvtml", "<kvtml version=\"1.0\"><e><o>casa</o><t>Haus</t></e></kvtml>", ImportRead::BadKvtml},
      {"broken.kvtml", "<kvtml version=\"2.0\"><entries><entry>" + tr(0, "a") + "</entries>", ImportRead::BadKvtml},
      {"big.kvtml", big, ImportRead::TooBig},
      {"many.kvtml", many, ImportRead::TooManyLines},
      {"large.kvtml", large, ImportRead::Ok},
      {"none.kvtml", "<kvtml version=\"2.0\"><entries/></kvtml>", ImportRead::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_common::TempDir::write(dir / c.name, c.bytes);
    ImportFile f;
    EXPECT_EQ(Read_Import_File((dir / c.name).c_str(), f), c.result);
    // Both sides are truth values, so this demands that they differ: there is no message exactly
    // when the result is Ok.
    EXPECT_NE(Import_Read_Message(c.result) == nullptr, c.result != ImportRead::Ok);
    // Holds after refused reads too: whatever lines are left in f, no field keeps more than
    // IMPORT_KEPT bytes of its text.
    for (const ImportLine& l : f.lines)
      for (const ImportField& field : l.fields) EXPECT_LE(field.text.size(), IMPORT_KEPT);
  }
  ImportFile f;
  ASSERT_EQ(Read_Import_File((dir / "large.kvtml").c_str(), f), ImportRead::Ok);
  Judge_Import(f, false, false);
  ASSERT_EQ(f.lines.size(), 1u);
  // The stored text is cut at IMPORT_KEPT, but the length still tells the full size in the file.
  // That is how the field can be judged too long although its text was shortened.
  EXPECT_EQ(f.lines[0].fields[0].length, IMPORT_MAX_BYTES - 200);
  EXPECT_EQ(f.lines[0].verdict, IMPORT_TOO_LONG);
  EXPECT_EQ(cp850::to_utf8(Import_Read_Message(ImportRead::BadKvtml)),
            "Die KVTML-Datei kann nicht importiert werden: Sie ist kein fehlerfreies KVTML 2.0 oder deklariert eigene "
            "Entitäten!");
}

// ---- Lists with header lines ------------------------------------------------------------------

TEST_F(Exchange, HeaderLinesSetTheSeparatorAndLeaveColumnsOut) {
  const ImportFile f = judged(
      "#separator:Pipe\n#guid column:1\n#tags column:4\n#deck column:x\n#unbekannt:was\n#columns:a|b|c|d\n\n"
      "g1|casa|Haus|Nomen|Gebäude\n"
      "# a line of data that begins with #|Raute\n");
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0].number, 8u);
  EXPECT_EQ(texts(f.lines[0]), (std::vector<std::string>{"casa", "", "Haus", "Gebäude", "", ""}));
  // Past the header block a leading # is ordinary text. Here it stands in column 1, which the guid
  // header leaves out, so "Raute" is the only text that remains.
  EXPECT_EQ(texts(f.lines[1]), (std::vector<std::string>{"Raute", "", "", "", "", ""}));
  EXPECT_EQ(f.lines[1].verdict, IMPORT_INCOMPLETE);
}

TEST_F(Exchange, HtmlFieldsBecomeText) {
  struct Case {
    const char *html, *text;
  };
  // A br in any of its spellings becomes a blank, while other tags and sound marks vanish without
  // one. The tag name is compared as a whole, so "bring" is not taken for br. Blanks from nbsp at
  // both ends are dropped.
  const Case cases[] = {
      {"<b>la casa</b>", "la casa"},
      {"eins<br>zwei<BR/>drei<br />vier", "eins zwei drei vier"},
      {"&nbsp;a&nbsp;b&nbsp;", "a b"},
      {"&amp;&lt;&gt;&quot;", "&<>\""},
      {"&#228;&#xe4;&#XC4;", "ääÄ"},
      {"Ton[sound:wort.mp3] danach", "Ton danach"},
      {"<img src=\"a.png\">Bild", "Bild"},
      {"&uuml; &#; &#xZZ; & a", "&uuml; &#; &#xZZ; & a"},  // no entity of ours: as it stands
      {"a < b", "a < b"},                                  // no tag without its end
      {"<span style=\"color: red\">rot</span>", "rot"},
      {"<bring>x</bring>", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    // The "w" fills the foreign side, so the text under test lands in index 2, the first meaning.
    const ImportFile f = judged(std::string("#html:true\nw\t") + c.html + "\n");
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(texts(f.lines[0])[2], c.text);
    // Without the header the text stands as it is.
    EXPECT_EQ(texts(judged(std::string("#html:false\nw\t") + c.html + "\n").lines[0])[2], c.html);
  }
  // A character of a numbered entity that code page 850 lacks is not showable.
  EXPECT_EQ(judged("#html:true\nw\t&#x1F43B;\n").lines[0].verdict, IMPORT_NOT_SHOWABLE);
  // In a code page 850 file an entity gives its code page 850 byte.
  EXPECT_EQ(judged("#html:true\n\x84w\t&#228;\n").lines[0].texts[IMPORT_TRANS1], "\x84");
}

TEST_F(Exchange, AFlashCardExportWrittenByHand) {
  // Opened in binary so that line ends reach the parser exactly as they stand in the file.
  std::ifstream in(std::string(LEXITO_IMPORT_SEEDS) + "/flashcards-html.txt", std::ios::binary);
  ASSERT_TRUE(in);
  // The empty braces make the end iterator, and the outer braces keep the line from being read as
  // a function declaration.
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const ImportFile f = judged(bytes);
  EXPECT_EQ(f.format, ImportFormat::Tabs);
  EXPECT_TRUE(f.headers);
  EXPECT_TRUE(f.html);
  ASSERT_EQ(f.lines.size(), 4u);
  // "&uuml;" stays as written, since among named entities only a few are replaced, while the ß and
  // ä of the third row come out as letters.
  const std::vector<std::vector<std::string>> want = {
      {"la casa", "", "das Haus", "", "", ""},
      {"la puerta", "", "die T&uuml;r das Tor", "", "", ""},
      {"<el> & \"yo\"", "", "ähnlich ß", "", "", ""},
      {"señor", "", "der Herr", "", "", ""},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts(f.lines[i]), want[i]);
    EXPECT_EQ(f.lines[i].verdict, IMPORT_NEW);
  }
}

// ---- The files for other programs -----------------------------------------------------------

class ExchangeFiles : public Exchange {
 protected:
  // Two entries with umlauts, empty fields and a tab in a text; the first
  // asked, the second never.
  void SetUp() override {
    // The base class must set up the list first, because entry adds to it.
    Exchange::SetUp();
    vocrecord* r = entry({"la señora", "", "die Frau", "", "die Dame", ""}, 3);
    r->repeat_true = 4;
    r->repeat_false = 2;
    r->repeat = 6;
    r->last_repeat = {7, 3, 2024};
    // Chosen for the awkward cases of both writers: quotes, a # at the start, a tab, and blanks at
    // both ends. The fourth meaning is filled while the second and third are empty, so their
    // places must be kept.
    entry({"\"sí\"", "# sí", "ja\tjawohl", "", "", " über "});
  }
};

TEST_F(ExchangeFiles, TheTableByteForByte) {
  // The second form comes after the four meanings, unlike in record order. A text is quoted when
  // it holds quotes, begins with # or has blanks at its ends, and quotes inside it are doubled.
  // The tab in "ja\tjawohl" becomes a blank, as it would otherwise start a new column.
  EXPECT_EQ(Exchange_Table_Text(),
            "#separator:tab\n#html:false\n"
            "#columns:Fremdsprache\tDeutsch\tBedeutung 2\tBedeutung 3\tBedeutung 4\tZweite Form\tLernstatus\n"
            "la señora\tdie Frau\t\tdie Dame\t\t\t3\n"
            "\"\"\"sí\"\"\"\tja jawohl\t\t\t\" über \"\t\"# sí\"\t1\n");
}

TEST_F(ExchangeFiles, TheKvtmlFileByteForByte) {
  // Within each side the first field is written last, matching the import, which takes the last
  // translation as the first field. Empty meanings are written out only when a later one is
  // filled: "die Dame" is meaning 3 and needs one empty place before it, " über " is meaning 4 and
  // needs two. Stage 3 goes out as grade 2. The second entry, at stage 1 and never asked, gets no
  // grade.
  EXPECT_EQ(Exchange_Kvtml_Text("SPANISCH.LXT"),
            R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
  <information>
    <generator>Lexitorium</generator>
    <title>SPANISCH.LXT</title>
  </information>
  <identifiers>
    <identifier id="0">
      <name>Fremdsprache</name>
    </identifier>
    <identifier id="1">
      <name>Deutsch</name>
      <locale>de</locale>
    </identifier>
  </identifiers>
  <entries>
    <entry id="0">
      <translation id="0">
        <text>la señora</text>
        <grade fromid="1">
          <currentgrade>2</currentgrade>
          <count>6</count>
          <errorcount>2</errorcount>
          <date>2024-03-07T00:00:00</date>
        </grade>
      </translation>
      <translation id="1">
        <text></text>
      </translation>
      <translation id="1">
        <text>die Dame</text>
      </translation>
      <translation id="1">
        <text>die Frau</text>
      </translation>
    </entry>
    <entry id="1">
      <translation id="0">
        <text># sí</text>
      </translation>
      <translation id="0">
        <text>"sí"</text>
      </translation>
      <translation id="1">
        <text></text>
      </translation>
      <translation id="1">
        <text></text>
      </translation>
      <translation id="1">
        <text> über </text>
      </translation>
      <translation id="1">
        <text>ja jawohl</text>
      </translation>
    </entry>
  </entries>
</kvtml>
)");
  // Markup characters are escaped.
  empty_list();
  // This text would break the document if written raw; the title is checked as well because it
  // comes from the caller.
  entry({"a<b>&c", "", "x", "", "", ""});
  EXPECT_NE(Exchange_Kvtml_Text("T&T").find("<title>T&amp;T</title>"), std::string::npos);
  EXPECT_NE(Exchange_Kvtml_Text("").find("<text>a&lt;b&gt;&amp;c</text>"), std::string::npos);
}

TEST_F(ExchangeFiles, BothRoundTripsGiveBackTheTextsAndKvtmlTheLearningState) {
  // Entries of every kind: all six texts, quotes, blanks, # at the start,
  // the longest texts, asked and never asked.
  entry({"la casa", "las casas", "das Haus", "das Gebäude", "die Wohnung", "das Heim"}, 10);
  entry({"Straße", "", "die Straße", "", "", "\"hinüber\""});
  entry({"#uno", " dos", "tres ", "", "\"", "ÄÖÜ äöü ß ¿qué?"}, 2);
  // The temporary strings live until the call ends, which is enough because entry copies them into
  // the record.
  entry({std::string(39, 'x').c_str(), "", std::string(39, 'y').c_str(), "", "", ""});
  // Both files are written before the loop, which empties the list at the start of each pass.
  const std::string table = Exchange_Table_Text(), doc = Exchange_Kvtml_Text("liste");
  struct Stored {
    std::vector<std::string> texts;
    SHORT ls;
    LONG right, wrong;
    voc_date last;
  };
  // Full copies are needed, since empty_list releases the records and pointers to them would no
  // longer be valid.
  std::vector<Stored> stored;
  // schluss marks the end of the list and is not an entry itself, so the loop stops before reading
  // it.
  for (const vocrecord* r = head; r != schluss; r = r->next)
    stored.push_back({texts(r), r->ls, r->repeat_true, r->repeat_false, r->last_repeat});
  stored[1].texts[2] = "ja jawohl";  // the tab came out as a blank

  for (const std::string* file : {&table, &doc}) {
    const bool kvtml = file == &doc;
    SCOPED_TRACE(kvtml ? "KVTML" : "table");
    empty_list();
    const ImportFile f = judged(*file);
    EXPECT_EQ(f.format, kvtml ? ImportFormat::Kvtml : ImportFormat::Tabs);
    ASSERT_EQ(f.lines.size(), stored.size());
    // With the two entries from SetUp there are six. Appending fewer would mean a line was judged
    // unfit, and the walk below would then compare the wrong pairs.
    EXPECT_EQ(Append_Import(f, {1, 2, 2025}), static_cast<LONG>(stored.size()));
    const vocrecord* r = head;
    for (const Stored& s : stored) {
      SCOPED_TRACE(s.texts[0]);
      EXPECT_EQ(texts(r), s.texts);
      if (kvtml) {
        // Stage 10 of "la casa" must survive although that entry was never asked. The writer
        // therefore cannot leave out the grade merely because the date is missing.
        EXPECT_EQ(r->ls, s.ls);
        EXPECT_EQ(r->repeat_true, s.right);
        EXPECT_EQ(r->repeat_false, s.wrong);
        EXPECT_EQ(r->repeat, s.right + s.wrong);
        EXPECT_TRUE(Same_Day(r->last_repeat, s.last));
      } else {
        // The table has a column with the stage, but the import does not take it over: entries
        // from a list start as new ones.
        EXPECT_EQ(r->ls, LS_FIRST);
        EXPECT_TRUE(Never_Asked(*r));
      }
      r = r->next;
    }
    ExpectWellFormed();
  }
}

// ---- KWordQuiz's examples ---------------------------------------------------------------------

// The folder of the examples that Debian's kwordquiz package ships; build.sh
// test unpacks them (LEXITO_KVTML_EXAMPLES overrides).
std::string examples() {
  // An empty variable counts as unset, so the path built into the program is used then too.
  const char* env = std::getenv("LEXITO_KVTML_EXAMPLES");
  return env && *env ? env : LEXITO_KVTML_EXAMPLES;
}

TEST_F(Exchange, KWordQuizExamplesImport) {
  namespace fs = std::filesystem;
  // Only example.kvtml decides whether the test is skipped. If it is there and one of the other
  // files is not, the test fails at the read.
  if (!fs::exists(fs::path(examples()) / "example.kvtml"))
    GTEST_SKIP() << "no KWordQuiz examples in " << examples()
                 << " (bash build.sh test unpacks them from Debian's kwordquiz package)";
  struct Case {
    const char* file;
    const char *foreignName, *germanName;
    std::size_t entries;
    const char *foreign, *german;  // of the first entry
  };
  // The last two files have no German side and use the fallback of first and second identifier.
  // The brackets in the lawyer sentence are part of the text and must come through unchanged.
  const Case cases[] = {
      {"example.kvtml", "English", "German", 9, "one", "ein"},
      {"fill_in_the_blank.kvtml", "English", "Deutsch", 15, "the lawyer reads the newspaper",
       "der Rechtsanwalt liest [die Zeitung]"},
      {"french_verbs.kvtml", "French", "English", 35, "je suis", "I am"},  // no German: the first is foreign
      {"us_states_and_capitals.kvtml", "State", "Capital", 50, "Alabama", "Montgomery"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ImportFile f;
    ASSERT_EQ(Read_Import_File((fs::path(examples()) / c.file).c_str(), f), ImportRead::Ok);
    Judge_Import(f, false, false);
    EXPECT_EQ(f.format, ImportFormat::Kvtml);
    EXPECT_EQ(f.foreignName, c.foreignName);
    EXPECT_EQ(f.germanName, c.germanName);
    EXPECT_EQ(f.identifiers, 2u);
    EXPECT_EQ(f.entries, c.entries);
    EXPECT_EQ(f.lines.size(), c.entries);
    // Only this file is expected to have every entry judged new. For the others the number of
    // lines is checked, not how they are judged.
    if (std::string(c.file) == "example.kvtml") {
      EXPECT_EQ(f.counts[IMPORT_NEW], c.entries);
    }
    // Stops here if nothing was read, as the next two checks reach into the first line.
    ASSERT_FALSE(f.lines.empty());
    EXPECT_EQ(f.lines[0].texts[IMPORT_FOREIGN1], c.foreign);
    EXPECT_EQ(f.lines[0].texts[IMPORT_TRANS1], c.german);
  }
}

}  // namespace
