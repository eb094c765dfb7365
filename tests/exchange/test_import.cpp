// The import reader: character sets, line ends, the three forms, quoted
// fields, the verdicts against the list and the file, cutting, swapping,
// the 3000 limit, what is appended, the round trip of an export, and the
// files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "store/dbank.h"
#include "store/export.h"
#include "exchange/import.h"
#include "tests/common/tempdir.h"
#include "tests/store/fixture.h"

namespace {

// Fixture for the import tests. The static helpers run the two stages, parse and judge, and
// flatten results into vectors, while the tests use the fixture's list (add, head, z, voc_index)
// as what the lines are judged against. Entries must therefore be added before judged() is called.
class Import : public StoreTest {
 protected:
  // Parses and judges the bytes against the list as it stands.
  static ImportFile judged(std::string_view bytes, bool cut = false, bool swap = false) {
    // Parsing settles character set, form, lines and fields. Judging then fills in the verdicts,
    // the counts and the texts in record order, and needs the parsed file as its input.
    ImportFile f = Parse_Import(bytes);
    Judge_Import(f, cut, swap);
    return f;
  }
  // One verdict per line in file order, so comparing with an expected vector also checks the
  // number of lines.
  static std::vector<ImportVerdict> verdicts(const ImportFile& f) {
    std::vector<ImportVerdict> out;
    for (const ImportLine& l : f.lines) out.push_back(l.verdict);
    return out;
  }
  // The six texts of an entry in record order.
  static std::vector<std::string> texts_of(const vocrecord* r) {
    // The order here has to match that of ImportLine::texts: both foreign forms first, then the
    // four meanings. The round trip compares the two kinds of vector directly.
    return {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4};
  }
  static std::vector<std::string> texts_of(const ImportLine& l) { return {l.texts.begin(), l.texts.end()}; }
};

// ---- The verdicts --------------------------------------------------------------------

TEST_F(Import, EachVerdictFromASmallFixtureFile) {
  // The only entry in the list. It makes PERRO a duplicate, and it is why voc_index must still be
  // 1 at the end.
  add("perro");
  // The two lengths on either side of the limit: 39 characters are taken, 40 are too long.
  const std::string f39(39, 'f'), f40(40, 'f');
  struct Row {
    std::string line;  // UTF-8, tab-separated
    ImportVerdict verdict;
    const char* why;
  };
  // The order of the rows matters. Gato is a duplicate only because gato was taken before it, and
  // casa is new only because the earlier casa lines were refused: a refused line does not claim
  // its foreign form.
  const std::vector<Row> rows = {
      {"gato\tdie Katze", IMPORT_NEW, "plain"},
      {"PERRO\tder Hund", IMPORT_DUPLICATE, "the list has perro, letter case aside"},
      {"Gato\tder Kater", IMPORT_DUPLICATE, "an earlier line was taken as gato"},
      {f39 + "\tneununddreißig", IMPORT_NEW, "39 characters fit"},
      {"kurz\t" + f40, IMPORT_TOO_LONG, "a German meaning of 40 characters"},
      {"oso\tder Bär\t\t\t\tel oso 🐻", IMPORT_NOT_SHOWABLE, "a character code page 850 lacks"},
      {"campana\tdie Glocke\a", IMPORT_NOT_SHOWABLE, "a control character"},
      {"casa\t", IMPORT_INCOMPLETE, "no German meaning"},
      {"\tdas Haus\tdas Gebäude", IMPORT_INCOMPLETE, "no foreign form"},
      {"mesa\t\tder Tisch", IMPORT_INCOMPLETE, "a second meaning but no first"},
      {"casa\tdas Haus", IMPORT_NEW, "casa was refused above, so it is new here"},
      {"Äpfel\tÄpfel", IMPORT_NEW, "only A to Z are folded"},
      {"äpfel\täpfel", IMPORT_NEW, "so ä differs from Ä"},
  };
  // Each row becomes exactly one line, so row i must come back with line number i + 1.
  std::string file;
  for (const Row& r : rows) file += r.line + "\n";
  const ImportFile f = judged(file);
  EXPECT_EQ(f.format, ImportFormat::Tabs);
  ASSERT_EQ(f.lines.size(), rows.size());
  // Tallied from the expected verdicts rather than written out, so rows can be added freely. At
  // present it comes to 5 new, 2 duplicate, 1 too long, 2 not showable and 3 incomplete, 13 in
  // all.
  std::array<ULONG, IMPORT_VERDICTS> counts{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].why);
    EXPECT_EQ(f.lines[i].number, i + 1);
    EXPECT_EQ(f.lines[i].verdict, rows[i].verdict);
    ++counts[rows[i].verdict];
  }
  EXPECT_EQ(f.counts, counts);
  EXPECT_EQ(voc_index, 1) << "judging changes nothing";
}

TEST_F(Import, DuplicatesFollowTheRuleOfTheNewEntriesDialog) {
  // What the dialog refuses by SearchDoubleVoc the import calls "schon
  // vorhanden", and only that.
  for (const char* w : {"perro", "Gato", "la casa", "ÜBER"_cp, "a~b"}) add(w);
  // Every probe is judged in a file of its own, so only the list can make it a duplicate, never an
  // earlier probe.
  const char* probes[] = {"PERRO", "gato", "La Casa", "la casa ", "über", "ÜBER", "A~B", "perros"};
  for (const char* p : probes) {
    SCOPED_TRACE(p);
    const ImportFile f = judged(std::string(p) + ";Bedeutung\n");
    ASSERT_EQ(f.lines.size(), 1u);
    // SearchDoubleVoc returns 0 for a form it refuses. It is asked about the text the parser
    // produced, not the raw probe, so trimmed blanks and the change to code page 850 affect both
    // sides alike.
    const bool refused = SearchDoubleVoc(f.lines[0].texts[IMPORT_FOREIGN1].c_str()) == 0;
    EXPECT_EQ(f.lines[0].verdict == IMPORT_DUPLICATE, refused);
  }
  // The second foreign form takes no part.
  EXPECT_EQ(judged("hund;der Hund;;;;perro\n").lines[0].verdict, IMPORT_NEW);
}

TEST_F(Import, NoRoomBeyond3000Entries) {
  // Leaves exactly two free places. The names w0, w1 and so on are all different and supply the
  // duplicates w5 and w1 used below.
  for (int i = 0; i < VOC_MAX - 2; ++i) ASSERT_NE(add(std::string("w").append(std::to_string(i)).c_str()), nullptr);
  // Only lines that would be new use up room. a and b take the two places, the duplicate w5 and
  // the line without a foreign form take none, and so c and d are the ones left without room.
  const ImportFile f = judged("a;1\nw5;dup\nb;2\nc;3\n;leer\nd;4\n");
  EXPECT_EQ(verdicts(f), (std::vector<ImportVerdict>{IMPORT_NEW, IMPORT_DUPLICATE, IMPORT_NEW, IMPORT_NO_ROOM,
                                                     IMPORT_INCOMPLETE, IMPORT_NO_ROOM}));
  EXPECT_EQ(f.counts[IMPORT_NO_ROOM], 2u);
  // Set to true beforehand so that the check below proves Append_Import wrote the flag. It ends
  // false because the lines without room were already sorted out by the judging and are not
  // attempted.
  bool full = true;
  EXPECT_EQ(Append_Import(f, {1, 2, 2024}, &full), 2);
  EXPECT_FALSE(full);
  EXPECT_EQ(voc_index, VOC_MAX);
  ExpectWellFormed();
  // z is the last entry of the list, so b and not c or d was the last one appended.
  EXPECT_STREQ(z->fremd_vok_1, "b");
  // With the list full every line that would be new has no room.
  const ImportFile g = judged("x;y\nw1;dup\n");
  EXPECT_EQ(verdicts(g), (std::vector<ImportVerdict>{IMPORT_NO_ROOM, IMPORT_DUPLICATE}));
}

TEST_F(Import, CuttingMakesTooLongLinesNewAndMayMakeThemDuplicates) {
  const std::string a =
      "Donaudampfschifffahrtsgesellschaftskapit"
      "än";  // 42 characters
  const std::string b =
      "Donaudampfschifffahrtsgesellschaftskapit"
      "änsmütze";
  // Lines one and three are too long in the foreign form, line two in its German meaning, so
  // cutting is tried on both sides of an entry.
  const std::string file = a + ";der Kapitän\n" + "kurz;" + std::string(60, 'x') + "\n" + b + ";die Mütze\n";
  const ImportFile whole = judged(file);
  EXPECT_EQ(verdicts(whole), (std::vector<ImportVerdict>{IMPORT_TOO_LONG, IMPORT_TOO_LONG, IMPORT_TOO_LONG}));

  const ImportFile cut = judged(file, true);
  // Cut to 39 characters the third line's foreign form equals the first's.
  EXPECT_EQ(verdicts(cut), (std::vector<ImportVerdict>{IMPORT_NEW, IMPORT_NEW, IMPORT_DUPLICATE}));
  // Cutting by bytes is right here although the source is UTF-8: the first 40 characters are plain
  // ASCII and the ä is only the 41st.
  EXPECT_EQ(cut.lines[0].texts[IMPORT_FOREIGN1], a.substr(0, 39));
  EXPECT_EQ(cut.lines[1].texts[IMPORT_TRANS1], std::string(39, 'x'));
  // Append_Import takes over the new lines only, so the line that became a duplicate by cutting is
  // left out and two remain.
  EXPECT_EQ(Append_Import(cut, {1, 1, 2024}), 2);
  EXPECT_EQ(std::string(head->fremd_vok_1), a.substr(0, 39));
  EXPECT_EQ(std::string(z->trans_1), std::string(39, 'x'));
  // A text of 39 characters still needs its closing zero, which sits at index 39.
  EXPECT_EQ(z->trans_1[39], '\0');
}

TEST_F(Import, SwappingExchangesTheFirstTwoColumnsOfAList) {
  // A list's columns are first foreign form, four meanings, second foreign form. That is why home,
  // in the sixth column, ends up second in record order.
  const char* list = "das Haus\thouse\tdas Gebäude\t\t\thome\n";
  const ImportFile plain = judged(list);
  EXPECT_EQ(texts_of(plain.lines[0]),
            (std::vector<std::string>{"das Haus", "home", "house", "das Geb\x84ude", "", ""}));
  // Only columns one and two change places. The second meaning and the second foreign form stay
  // where they were.
  const ImportFile swapped = judged(list, false, true);
  EXPECT_EQ(texts_of(swapped.lines[0]),
            (std::vector<std::string>{"house", "home", "das Haus", "das Geb\x84ude", "", ""}));
  // The export's order is fixed: nothing to swap.
  const ImportFile exported = judged("Haus~~~~house~~\r\n", false, true);
  EXPECT_EQ(exported.format, ImportFormat::Export);
  EXPECT_EQ(texts_of(exported.lines[0]), (std::vector<std::string>{"house", "", "Haus", "", "", ""}));
}

// ---- Character sets, line ends, forms, quoting -----------------------------------------

TEST_F(Import, CharacterSetsAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    ImportCode code;
  };
  const std::string utf8 = "Bär;der Bär\n\nStraße;die Straße\n";
  // The same text in code page 850, with ä as 84 and ß as E1. The literal is split after \xe1
  // because a hex escape swallows every hex digit that follows, and the e would be one.
  const std::string cp =
      "B\x84r;der B\x84r\n\nStra\xe1"
      "e;die Stra\xe1"
      "e\n";
  auto crlf = [](std::string s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  // The variants differ only in bytes, not in content, so one set of expectations serves them all.
  // The last one checks that a final line without a line end is not lost.
  const Case cases[] = {
      {"UTF-8, LF", utf8, ImportCode::Utf8},
      {"UTF-8, CR LF", crlf(utf8), ImportCode::Utf8},
      {"UTF-8 with byte order mark, LF", "\xEF\xBB\xBF" + utf8, ImportCode::Utf8Bom},
      {"UTF-8 with byte order mark, CR LF", "\xEF\xBB\xBF" + crlf(utf8), ImportCode::Utf8Bom},
      {"code page 850, LF", cp, ImportCode::Cp850},
      {"code page 850, CR LF", crlf(cp), ImportCode::Cp850},
      {"code page 850, no line end at the end", cp.substr(0, cp.size() - 1), ImportCode::Cp850},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportFile f = judged(c.bytes);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.format, ImportFormat::Semicolons);
    ASSERT_EQ(f.lines.size(), 2u) << "the empty line is skipped";
    EXPECT_EQ(f.lines[0].number, 1u);
    EXPECT_EQ(f.lines[1].number, 3u);
    // Texts are held in code page 850 whatever the file was written in, so UTF-8 input must give
    // these same bytes.
    EXPECT_EQ(texts_of(f.lines[0]), (std::vector<std::string>{"B\x84r", "", "der B\x84r", "", "", ""}));
    EXPECT_EQ(texts_of(f.lines[1]), (std::vector<std::string>{"Stra\xe1"
                                                              "e",
                                                              "",
                                                              "die Stra\xe1"
                                                              "e",
                                                              "", "", ""}));
    EXPECT_EQ(verdicts(f), (std::vector<ImportVerdict>{IMPORT_NEW, IMPORT_NEW}));
  }
  // A byte order mark before bytes that are no UTF-8: what cannot be read
  // is not shown as something else.
  const ImportFile broken = judged(
      "\xEF\xBB\xBF"
      "B\x84r;Bär\n");
  // The byte order mark settles the character set. The lone 84 is invalid UTF-8, yet the reader
  // does not fall back to code page 850, where it would be a good ä.
  EXPECT_EQ(broken.code, ImportCode::Utf8Bom);
  EXPECT_EQ(verdicts(broken), (std::vector<ImportVerdict>{IMPORT_NOT_SHOWABLE}));
}

TEST_F(Import, TheFormIsRecognisedPerFile) {
  struct Case {
    const char* name;
    const char* bytes;
    ImportFormat format;
  };
  // The form belongs to the whole file. One damaged line does not stop it being an export, tabs
  // win over a stray semicolon, a single tilde does not make an export, and a file without any
  // separator counts as semicolons.
  const Case cases[] = {
      {"export", "Haus~~~~house~~\r\nBaum~~~~tree~~\r\n", ImportFormat::Export},
      {"export with a damaged line", "Haus~~~~house~~\r\nBaum~~~~tree~~\r\nBlatt~~~", ImportFormat::Export},
      {"tabs", "house\tHaus\ntree\tBaum\n", ImportFormat::Tabs},
      {"tabs with a semicolon in a text", "house\tHaus; Gebäude\ntree\tBaum\n", ImportFormat::Tabs},
      {"semicolons", "house;Haus\ntree;Baum\n", ImportFormat::Semicolons},
      {"semicolons with a tilde", "house;Haus~\ntree;Baum\n", ImportFormat::Semicolons},
      {"one column", "house\ntree\n", ImportFormat::Semicolons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing alone decides the form, so no judging is needed here.
    EXPECT_EQ(Parse_Import(c.bytes).format, c.format);
  }
  // The damaged line of an export is incomplete, the others are whole.
  const ImportFile f = judged(cases[1].bytes);
  EXPECT_EQ(verdicts(f), (std::vector<ImportVerdict>{IMPORT_NEW, IMPORT_NEW, IMPORT_INCOMPLETE}));
  // A line of seven texts cannot be told apart: incomplete as well.
  EXPECT_EQ(judged("a~b~c~d~e~f~\na~b~c~d~e~f~g~\nx~~~~y~~\n").lines[1].verdict, IMPORT_INCOMPLETE);
}

TEST_F(Import, QuotedFieldsFollowTheUsualRules) {
  struct Case {
    const char* name;
    const char* line;
    std::vector<std::string> texts;  // record order, code page 850
  };
  // Quotes count only when they open a field, after leading blanks. Inside them blanks are kept
  // and a doubled quote stands for one. With eight columns the sixth, f, becomes the second
  // foreign form and g and h are dropped.
  const Case cases[] = {
      {"a semicolon inside quotes",
       "casa;\"Haus; Gebäude\";das Heim",
       {"casa", "", "Haus; Geb\x84ude", "das Heim", "", ""}},
      {"doubled quotes", "\"say \"\"hi\"\"\";\"sag \"\"hallo\"\"\"", {"say \"hi\"", "", "sag \"hallo\"", "", "", ""}},
      {"blanks around fields", "  casa  ;  \" das Haus \"  ; x ", {"casa", "", " das Haus ", "x", "", ""}},
      {"a quote inside an unquoted field", "it's;es ist \"so\"", {"it's", "", "es ist \"so\"", "", "", ""}},
      {"a quote left open ends with the line", "casa;\"das Haus;Heim", {"casa", "", "das Haus;Heim", "", "", ""}},
      {"six columns and more", "a;b;c;d;e;f;g;h", {"a", "f", "b", "c", "d", "e"}},
      {"a tab inside quotes in a tab list",
       "casa\t\"das\tHaus\"\tHeim\nx\ty",
       {"casa", "",
        "das\xFE"
        "Haus",
        "Heim", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportFile f = judged(c.line);
    // At least one, not exactly one, since the tab case carries a second line.
    ASSERT_GE(f.lines.size(), 1u);
    EXPECT_EQ(texts_of(f.lines[0]), c.texts);
  }
  // A tab inside a text cannot be stored.
  EXPECT_EQ(judged(cases[6].line).lines[0].verdict, IMPORT_NOT_SHOWABLE);
}

// ---- Appending -----------------------------------------------------------------------

TEST_F(Import, AppendedEntriesAreStoredAsTheNewEntriesDialogStoresThem) {
  add("perro");
  // Bytes of a reused block behind the texts must not survive.
  ASSERT_EQ(Create_Record(APPEND), 0);
  std::memset(z, 0x55, offsetof(vocrecord, next));
  Delete_Record(2);
  const ImportFile f = judged("gato;die Katze;der Kater;;;los gatos\nperro;der Hund\nrana;der Frosch\n");
  // perro is already in the list, so two of the three lines are added and the list grows from one
  // entry to three.
  EXPECT_EQ(Append_Import(f, {24, 12, 2023}), 2);
  ASSERT_EQ(voc_index, 3);
  ExpectWellFormed();
  // Get_Pointer returns the entry voc_position stands on. Position 2 is gato, the first appended
  // one, and z is the last, so both new records are checked below.
  voc_position = 2;
  const vocrecord* r = Get_Pointer();
  EXPECT_EQ(texts_of(r), (std::vector<std::string>{"gato", "los gatos", "die Katze", "der Kater", "", ""}));
  EXPECT_STREQ(z->fremd_vok_1, "rana");
  for (const vocrecord* e : {r, static_cast<const vocrecord*>(z)}) {
    EXPECT_EQ(e->input.day, 24);
    EXPECT_EQ(e->input.month, 12);
    EXPECT_EQ(e->input.year, 2023);
    // The learning data must start fresh: the counters at zero and the last repetition at 1.1.1,
    // with only the input date taken from the argument.
    EXPECT_EQ(e->ls, 1);
    EXPECT_EQ(e->repeat, 0);
    EXPECT_EQ(e->repeat_false, 0);
    EXPECT_EQ(e->repeat_true, 0);
    EXPECT_EQ(e->last_repeat.day, 1);
    EXPECT_EQ(e->last_repeat.month, 1);
    EXPECT_EQ(e->last_repeat.year, 1);
    EXPECT_EQ(e->status, 22);
    const char* bytes = reinterpret_cast<const char*>(e);
    // Looks at the rest of the first text, from its closing zero up to VOC_TEXT, where bytes of 55
    // would show that the block was not cleared. The index runs from the start of the record, so
    // fremd_vok_1 must be its first member.
    for (std::size_t i = std::strlen(e->fremd_vok_1); i < VOC_TEXT; ++i) ASSERT_EQ(bytes[i], '\0') << i;
  }
}

TEST_F(Import, AppendIntoAnEmptyListStartsTheList) {
  // With no entry to link to, the first line has to become head and the second follow it, in file
  // order.
  const ImportFile f = judged("uno;eins\ndos;zwei\n");
  EXPECT_EQ(Append_Import(f, {1, 1, 2024}), 2);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"uno", "dos"}));
  ExpectWellFormed();
}

TEST_F(Import, TheExportOfAListImportsBackToTheSameTexts) {
  struct Entry {
    std::vector<const char*> texts;  // record order, UTF-8
  };
  // Chosen for what could go wrong on the way: all six texts filled, umlauts, gaps between
  // meanings, a semicolon and quotes inside texts, and a foreign form of the full 39 characters.
  const std::vector<Entry> entries = {
      {{"la casa", "las casas", "das Haus", "das Gebäude", "die Wohnung", "das Heim"}},
      {{"Straße", "", "die Straße", "", "", ""}},
      {{"über", "", "über; oberhalb", "", "", "\"hinüber\""}},
      {{"ÄÖÜ äöü ß", "", "¿qué?", "", "Müßiggang", ""}},
      {{"abcdefghijklmnopqrstuvwxyz0123456789ABC", "", "x\ty", "", "", ""}},
  };
  // The last entry holds a tab, which the entry fields would never take:
  // it is the one that cannot come back.
  std::vector<std::vector<std::string>> stored;
  for (const Entry& e : entries) {
    vocrecord* r = add("");
    // The texts are written straight into the record, past any check on input, which is how the
    // tab gets in. The pointers are in record order to match Entry::texts, and strcpy needs every
    // text to fit its field.
    char* fields[] = {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4};
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) {
      std::string t;
      // from_utf8 fails on the tab, so that text is taken over as it is, which is right because it
      // is plain ASCII.
      if (!cp850::from_utf8(e.texts[i], t)) t = e.texts[i];  // the tab
      std::strcpy(fields[i], t.c_str());
      texts.push_back(t);
    }
    stored.push_back(texts);
  }
  // The export must be made before the pool is released, since the records are gone afterwards.
  // This string and the copies in stored are what the second half works with.
  const std::string text = Export_Text();

  // Into an empty list.
  Release_Pool();
  ASSERT_EQ(Reserve_Pool(), 0);
  voc_index = 0;
  const ImportFile f = judged(text);
  EXPECT_EQ(f.format, ImportFormat::Export);
  EXPECT_EQ(f.code, ImportCode::Cp850);
  EXPECT_EQ(verdicts(f),
            (std::vector<ImportVerdict>{IMPORT_NEW, IMPORT_NEW, IMPORT_NEW, IMPORT_NEW, IMPORT_NOT_SHOWABLE}));
  EXPECT_EQ(Append_Import(f, {1, 1, 2024}), 4);
  // Walks the four imported entries from head in list order. The fifth stored entry has no
  // counterpart because of its tab.
  const vocrecord* r = head;
  for (std::size_t i = 0; i < 4; ++i, r = r->next) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts_of(r), stored[i]);
  }
}

// ---- Rows of the preview -----------------------------------------------------------------

TEST_F(Import, RowsShowNumberVerdictFormsAndMeanings) {
  const ImportFile f = judged("\n\ncasa;das Haus;das Heim;;;casas\nmesa;\n" + std::string(70, 'x') + ";lang\n");
  ASSERT_EQ(f.lines.size(), 3u);
  // The number is right-aligned to 5 places and the verdict padded to 19, so the texts line up.
  // Forms and meanings are joined by a slash, and empty ones are left out.
  EXPECT_EQ(Import_Row(f.lines[0]), "    3  neu                casa / casas - das Haus / das Heim");
  EXPECT_EQ(Import_Row(f.lines[1]), "    4  unvollst\x84ndig      mesa - ");
  // Of the 70 characters only IMPORT_KEPT are held, and the dots mark that there were more.
  EXPECT_EQ(Import_Row(f.lines[2]), "    5  zu lang            " + std::string(IMPORT_KEPT, 'x') + "... - lang");
}

// ---- Files -------------------------------------------------------------------------------

class ImportFiles : public Import {
 protected:
  // googletest builds a new fixture for every test, so each one has its own folder.
  testing_common::TempDir dir_;
  std::string path(const char* name) const { return (dir_ / name).string(); }
};

TEST_F(ImportFiles, AReadableFileIsParsed) {
  testing_common::TempDir::write(dir_ / "Wörter.txt", "casa\tdas Haus\r\n");
  std::string name;
  // The file on disk has a UTF-8 name, but Read_Import_File expects the name in code page 850, so
  // the ö has to be converted first.
  ASSERT_TRUE(cp850::from_utf8(path("Wörter.txt"), name));
  ImportFile f;
  EXPECT_EQ(Read_Import_File(name.c_str(), f), ImportRead::Ok);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.format, ImportFormat::Tabs);
  // fields holds the columns in file order as parsed. Nothing has been judged here, so texts is
  // not used.
  EXPECT_EQ(f.lines[0].fields[1].text, "das Haus");
}

TEST_F(ImportFiles, FilesThatCannotBeTakenAreRefusedWithTheirMessage) {
  namespace fs = std::filesystem;
  // The length is given because a string built from the literal alone would end before the zero
  // byte. It is 11: nine characters, the line feed and the zero.
  testing_common::TempDir::write(dir_ / "nul.txt", std::string("casa;Haus\n\0", 11));
  testing_common::TempDir::write(dir_ / "big.txt", std::string(IMPORT_MAX_BYTES + 1, 'a'));
  // Exactly IMPORT_MAX_BYTES long with its line feed, so the limit itself is still allowed and one
  // byte more is not.
  testing_common::TempDir::write(dir_ / "max.txt", std::string(IMPORT_MAX_BYTES - 1, 'a') + "\n");
  std::string lines;
  // Runs once more than the limit. Each round adds a text line and an empty one, and since
  // limit.txt is accepted with as many empty lines on top, only the text lines count.
  for (std::size_t i = 0; i <= IMPORT_MAX_LINES; ++i) lines += "w;x\n\n";
  testing_common::TempDir::write(dir_ / "lines.txt", lines);
  // Each round is 5 bytes, so this drops exactly one text line and its empty line.
  testing_common::TempDir::write(dir_ / "limit.txt", lines.substr(5));  // exactly the limit
  testing_common::TempDir::write(dir_ / "empty.txt", "\r\n\n\r\n");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);  // a writer never comes: must not hang
  struct Case {
    const char* name;
    ImportRead result;
    const char* message;
  };
  const Case cases[] = {
      {"missing.txt", ImportRead::CannotRead, "Die Datei konnte nicht gelesen werden!"},
      {"folder", ImportRead::CannotRead, "Die Datei konnte nicht gelesen werden!"},
      {"pipe", ImportRead::CannotRead, "Die Datei konnte nicht gelesen werden!"},
      {"nul.txt", ImportRead::NotText, "Die Datei ist keine Textdatei und kann nicht importiert werden!"},
      {"big.txt", ImportRead::TooBig, "Die Datei ist zu groß für den Import (höchstens 2 MB)!"},
      {"lines.txt", ImportRead::TooManyLines, "Die Datei hat zu viele Zeilen für den Import (höchstens 10000)!"},
      {"empty.txt", ImportRead::Empty, "Die Datei enthält keine Zeilen zum Importieren!"},
      {"max.txt", ImportRead::Ok, nullptr},
      {"limit.txt", ImportRead::Ok, nullptr},
  };
  // One entry in the list, so that the check at the end of each round shows that reading leaves
  // the list alone.
  add("perro");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFile f;
    EXPECT_EQ(Read_Import_File(path(c.name).c_str(), f), c.result);
    // Files that cannot be read have no bytes to pass on, and opening the pipe here without a
    // writer would block the test. Files that are too big are left out as well.
    if (c.result != ImportRead::CannotRead && c.result != ImportRead::TooBig) {
      // The bytes of a file already read are judged alike.
      ImportFile g;
      EXPECT_EQ(Read_Import_Bytes(testing_common::TempDir::read(path(c.name)), g), c.result);
      EXPECT_EQ(g.lines.size(), f.lines.size());
    }
    const char* message = Import_Read_Message(c.result);
    if (c.message) {
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(cp850::to_utf8(message), c.message);
    } else {
      // Success has no message, so a null pointer is the expected answer and must not be passed to
      // to_utf8.
      EXPECT_EQ(message, nullptr);
    }
    EXPECT_EQ(voc_index, 1);
  }
  ImportFile f;
  ASSERT_EQ(Read_Import_File(path("limit.txt").c_str(), f), ImportRead::Ok);
  EXPECT_EQ(f.lines.size(), IMPORT_MAX_LINES);
}

TEST_F(Import, ALineOfMegabytesIsReadInLinearTime) {
  // Together the three lines are 31905 bytes longer than IMPORT_MAX_BYTES. Parse_Import takes them
  // all the same, as it is called directly and not through the file reader.
  std::string bytes = "x;" + std::string(IMPORT_MAX_BYTES - 100, 'y') + "\n";
  // Many separators and many quotes are the other two ways to make a line costly: 2000 semicolons
  // give 2001 fields, and 30000 quotes are mostly doubled ones within one field.
  bytes += std::string(2000, ';') + "\n" + std::string(30000, '"') + "\n";
  const auto start = std::chrono::steady_clock::now();
  ImportFile f = judged(bytes);
  const auto took = std::chrono::steady_clock::now() - start;
  // A generous bound for one pass over some two million bytes, but far too little for work that
  // grows with the square of the length.
  EXPECT_LT(took, std::chrono::seconds(2));
  ASSERT_EQ(f.lines.size(), 3u);
  // length counts the whole field while text keeps only its first IMPORT_KEPT characters. The
  // verdict rests on the full length, so memory stays small and the line is still known to be too
  // long.
  EXPECT_EQ(f.lines[0].fields[1].length, IMPORT_MAX_BYTES - 100);
  EXPECT_EQ(f.lines[0].fields[1].text.size(), IMPORT_KEPT);
  EXPECT_EQ(f.lines[0].verdict, IMPORT_TOO_LONG);
  EXPECT_EQ(f.lines[1].count, 2001u);
  EXPECT_EQ(f.lines[1].verdict, IMPORT_INCOMPLETE);
  // The same parsed file is judged again with cutting on. The new verdicts replace the old ones
  // without another parse, and the kept characters are enough for the 39 that are stored.
  Judge_Import(f, true, false);
  EXPECT_EQ(f.lines[0].verdict, IMPORT_NEW);
  EXPECT_EQ(f.lines[0].texts[IMPORT_TRANS1], std::string(39, 'y'));
}

}  // namespace
