// The XML pull reader: documents and the tokens they give, or where and why
// they are refused.
#include "pm/base/xmlpull.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The tokens of a document in one line: <name> for a start, </name> for an
// end, the text in brackets, and at a failure "!" and the error.
std::string Tokens(std::string_view doc) {
  XmlPull xml(doc);
  std::string out;
  // The bound turns a reader that never reaches Done or Failed into a failed comparison instead of
  // a test that hangs. The row 64 elements deep needs 129 calls, 64 starts, 64 ends and Done, so
  // 10000 leaves ample room.
  for (int n = 0; n < 10000; ++n) {
    switch (xml.Next()) {
      case XmlPull::Start:
        // Attributes are left out of the line, so the tables tell whether a start tag was accepted
        // but not what its values became. AttributesAreNormalisedAndFoundByName and
        // EncodingsComeOutAsUtf8 look at the values.
        out += "<" + xml.Name() + ">";
        break;
      case XmlPull::End:
        // An empty-element tag gives two tokens, a Start and then an End with the same name, so
        // <a/> comes out as <a></a>.
        out += "</" + xml.Name() + ">";
        break;
      case XmlPull::Text:
        // The brackets show where one Text token stops and the next begins: text split in two
        // would read [x][y] and not match [xy].
        out += "[" + xml.Chars() + "]";
        break;
      case XmlPull::Done:
        return out;
      case XmlPull::Failed:
        // What was given before the failure stays in front of the "!", so an expected string also
        // fixes how far the reader got.
        return out + "!" + xml.Error();
    }
  }
  // No expected string holds this ending, so running into the bound fails the comparison in either
  // table.
  return out + " (no end)";
}

// depth elements in each other: their start tags, then their end tags.
std::string Starts(int depth) {
  // The tags carry no attributes and no blanks, so the source looks just like what Tokens writes
  // for it. Starts(64) + Ends(64) can therefore serve as both the document and its expected
  // tokens.
  std::string tags;
  for (int i = 0; i < depth; ++i) tags += "<e>";
  return tags;
}
// Separate from Starts because the case 65 deep expects 64 start tags and then an error, with no
// end tags between them.
std::string Ends(int depth) {
  std::string tags;
  for (int i = 0; i < depth; ++i) tags += "</e>";
  return tags;
}

// Each entity names the one before it twice, so l1 stands for two copies of "ha", l2 for four and
// l29 for 2^29, which is 1 GiB of text from a document of less than a kilobyte. The expected error
// is about the declaration and has no <a> before it, so the refusal must come before the reference
// in the root is reached.
std::string Laughs() {
  std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n <!ENTITY l0 \"ha\">\n";
  // Starts at 1 because l0, which has no predecessor to refer to, is already in the opening
  // string.
  for (int i = 1; i < 30; ++i)
    doc += " <!ENTITY l" + std::to_string(i) + " \"&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";\">\n";
  return doc + "]>\n<a>&l29;</a>\n";
}

// One row of a table: a label for the failure message, the document, and the line that Tokens must
// give for it.
struct Case {
  const char* what;
  // The document is a std::string so that it can hold zero bytes. Such a row has to pass the
  // length as well, as the NUL row does with 8, since conversion from a bare literal stops at the
  // first zero.
  std::string doc, tokens;
};

TEST(XmlPull, WellFormedDocumentsGiveTheirTokens) {
  // Several rows pin down rules that are easy to lose. CR LF and a lone CR each become one line
  // feed, inside CDATA too. Comments and instructions give no token and do not split the text
  // around them. In the internal subset, a '>' or '%' within a quoted default is plain data, and
  // an entity declaration inside a comment does not count as one.
  const Case cases[] = {
      {"an empty element", "<a/>", "<a></a>"},
      {"prolog and epilog", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!-- c -->\n<?pi data?>"
                            "<a>x</a>\n<!--end-->\n<?p?>\n",
       "<a>[x]</a>"},
      {"blanks in tags", "<a >x</a\n>", "<a>[x]</a>"},
      {"white space between elements is text", "<a>\n <b/>\n</a>", "<a>[\n ]<b></b>[\n]</a>"},
      {"the predefined entities", "<a>&amp;&lt;&gt;&quot;&apos;</a>", "<a>[&<>\"']</a>"},
      {"character references", "<a>&#65;&#x42;&#xe9;&#x20AC;&#x1F600;&#9;</a>", "<a>[ABé€😀\t]</a>"},
      {"text, references, CDATA, comments and instructions join",
       "<a>x<![CDATA[<b>&amp;]]>y&amp;z<!--c-->w<?p?>v</a>", "<a>[x<b>&amp;y&zwv]</a>"},
      {"an empty CDATA section is no text", "<a><![CDATA[]]></a>", "<a></a>"},
      {"a comment alone is no text", "<a><!-- c --></a>", "<a></a>"},
      {"line ends", "<a>1\r\n2\r3\n4<![CDATA[\r\n5\r]]></a>", "<a>[1\n2\n3\n4\n5\n]</a>"},
      {"a bracket or two in text", "<a>]] ] ]></a>", "<a>[]] ] ]>]</a>"},
      {"names", "<a-1.b_c:d><_x/><\xC3\xA4\xE2\x82\xAC/></a-1.b_c:d>",
       "<a-1.b_c:d><_x></_x><\xC3\xA4\xE2\x82\xAC></\xC3\xA4\xE2\x82\xAC></a-1.b_c:d>"},
      {"an external DTD, never read", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "<a></a>"},
      {"a public DTD", "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" 'http://example.org/kvtml2.dtd'>\n<kvtml/>",
       "<kvtml></kvtml>"},
      {"an internal subset without entities",
       "<!DOCTYPE a [\n<!ELEMENT a (#PCDATA|b)*>\n<!ATTLIST a x CDATA \"v>w%\">\n<!-- <!ENTITY no \"\"> -->\n"
       "<?pi?>\n<!NOTATION n SYSTEM \"n\">\n]>\n<a/>",
       "<a></a>"},
      {"64 elements deep", Starts(64) + Ends(64), Starts(64) + Ends(64)},
      {"a DOCTYPE without anything", "<!DOCTYPE a><a/>", "<a></a>"},
  };
  for (const Case& c : cases) {
    // All rows share the one EXPECT below, so the trace is what names the failing row. EXPECT lets
    // the remaining rows run after a mismatch.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tokens(c.doc), c.tokens);
  }
}

// The error texts are compared in full, so rewording a message in the reader means changing its
// rows here. Text gathered before an error is not given: <a>x&nbsp;</a> expects "<a>!..." without
// [x], because the Text token was not finished yet.
TEST(XmlPull, EverythingElseFailsWithItsReason) {
  // Builds a0 to a19 and then a7 again, so the repeated name is neither next to its first use nor
  // the first of the list. The two values differ, which shows that the name alone makes the
  // duplicate.
  std::string manyAttributes = "<a";
  for (int i = 0; i < 20; ++i) manyAttributes += " a" + std::to_string(i) + "=''";
  manyAttributes += " a7='x'/>";
  // The rows with bad bytes expect no <a> in front of the error, even where the byte follows a
  // complete root element, because characters and encoding are checked before the first token. A
  // faulty reference such as &#0; is found later, after <a> has been given. A hex escape takes in
  // every hex digit that follows it, which is why the long-run row splits its literal after \x1F.
  const Case cases[] = {
      // Entities: only XML's own are known, none is declared.
      {"billion laughs", Laughs(), "!an entity declaration in the DTD"},
      {"an external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "!an entity declaration in the DTD"},
      {"a parameter entity", "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;]><a/>", "!an entity declaration in the DTD"},
      {"a parameter entity reference", "<!DOCTYPE a [%p;]><a/>", "!a parameter entity reference in the DTD"},
      {"a parameter entity in a declaration", "<!DOCTYPE a [<!ELEMENT a %p;>]><a/>",
       "!a parameter entity reference in the DTD"},
      {"other markup in the DTD", "<!DOCTYPE a [<![INCLUDE[]]>]><a/>", "!markup the DTD may not hold"},
      {"an unclosed DTD", "<!DOCTYPE a [<!ELEMENT a ANY>", "!a DTD without its end"},
      {"an unclosed DOCTYPE", "<!DOCTYPE a SYSTEM 'a.dtd'", "!a malformed DOCTYPE"},
      {"an undeclared entity", "<a>x&nbsp;</a>", "<a>!an undeclared entity: nbsp"},
      {"an entity in an attribute", "<a x='&e;'/>", "!an undeclared entity: e"},
      {"'&' alone", "<a>fish & chips;</a>", "<a>!a malformed reference"},
      {"'&' without ';'", "<a>&amp</a>", "<a>!'&' without its ';'"},
      {"reference to 0", "<a>&#0;</a>", "<a>!a reference to a character XML does not allow"},
      {"reference to a control character", "<a>&#x1;</a>", "<a>!a reference to a character XML does not allow"},
      {"reference to a surrogate", "<a>&#xD800;</a>", "<a>!a reference to a character XML does not allow"},
      {"reference to U+FFFE", "<a>&#xFFFE;</a>", "<a>!a reference to a character XML does not allow"},
      {"reference beyond Unicode", "<a>&#x110000;</a>", "<a>!a reference to a character XML does not allow"},
      {"a huge reference", "<a>&#99999999999999999999;</a>", "<a>!a reference to a character XML does not allow"},
      {"a reference without digits", "<a>&#x;</a>", "<a>!a malformed character reference"},
      {"a decimal reference with a letter", "<a>&#12a;</a>", "<a>!a malformed character reference"},
      {"an upper-case X", "<a>&#X41;</a>", "<a>!a malformed character reference"},
      // Elements.
      {"65 elements deep", Starts(65) + Ends(65), Starts(64) + "!elements nested deeper than 64"},
      {"a mismatched end tag", "<a><b></a></b>", "<a><b>!the end tag of a where b ends"},
      {"an end tag longer than the start", "<a></ab>", "<a>!the end tag of ab where a ends"},
      {"an end tag first", "</a>", "!an end tag without its start"},
      {"an unclosed element", "<a><b></b>", "<a><b></b>!the document ends before the end tag of a"},
      {"two roots", "<a/><b/>", "<a></a>!a second root element"},
      {"text after the root", "<a/>x", "<a></a>!text after the root element"},
      {"text before the root", "x<a/>", "!text before the root element"},
      {"a reference before the root", "&amp;<a/>", "!text before the root element"},
      {"CDATA outside the root", "<a/><![CDATA[x]]>", "<a></a>!markup that is not read outside the root element"},
      {"no root", "<!-- nothing -->", "!no root element"},
      {"an empty document", "", "!no root element"},
      {"a name beginning with a digit", "<1a/>", "!'<' not followed by a name"},
      {"a name beginning with '-'", "<a><-b/></a>", "<a>!'<' not followed by a name"},
      {"'< '", "<a>< b</a>", "<a>!'<' not followed by a name"},
      {"a DOCTYPE after the root", "<a/><!DOCTYPE a>", "<a></a>!markup that is not read outside the root element"},
      {"two DOCTYPEs", "<!DOCTYPE a><!DOCTYPE a><a/>", "!markup that is not read outside the root element"},
      {"a DOCTYPE inside the root", "<a><!DOCTYPE a></a>", "<a>!markup that is not read inside an element"},
      {"a start tag without its end", "<a x='1'", "!a start tag without its end"},
      // Attributes.
      {"an attribute twice", "<a x='1' x=\"2\"/>", "!an attribute given twice"},
      {"an attribute twice among many", manyAttributes, "!an attribute given twice"},
      {"an unquoted value", "<a x=1/>", "!an attribute value without quotes"},
      {"'<' in a value", "<a x='<'/>", "!'<' in an attribute value"},
      {"attributes without a blank between", "<a x='1'y='2'/>", "!a malformed start tag"},
      {"an attribute without '='", "<a x/>", "!an attribute without '='"},
      {"an unclosed value", "<a x='1/>", "!an attribute value without its end"},
      {"'/' not before '>'", "<a / >", "!a malformed start tag"},
      // Text, comments, instructions.
      {"']]>' in text", "<a>x]]>y</a>", "<a>!']]>' in text"},
      {"'--' in a comment", "<a><!-- a -- b --></a>", "<a>!'--' in a comment"},
      {"'-' before the comment's end", "<!-- a ---><a/>", "!'--' in a comment"},
      {"an unclosed comment", "<a><!-- x</a>", "<a>!a comment without its end"},
      {"an unclosed CDATA section", "<a><![CDATA[x</a>", "<a>!a CDATA section without its end"},
      {"an unclosed instruction", "<a><?pi x</a>", "<a>!a processing instruction without its end"},
      {"an instruction without a target", "<? x?><a/>", "!a processing instruction without a target"},
      {"a declaration after the start", "<a/><?xml version='1.0'?>", "<a></a>!an XML declaration that is not at the start"},
      {"a declaration after a blank", "\n<?xml version='1.0'?><a/>", "!an XML declaration that is not at the start"},
      {"target xml in another case", "<a><?XmL x?></a>", "<a>!an XML declaration that is not at the start"},
      {"a declaration without version", "<?xml encoding='UTF-8'?><a/>", "!an XML declaration without version 1.x"},
      {"version 2.0", "<?xml version='2.0'?><a/>", "!an XML declaration without version 1.x"},
      {"a bad standalone", "<?xml version='1.0' standalone='maybe'?><a/>", "!standalone is neither yes nor no"},
      {"a declaration out of order", "<?xml version='1.0' standalone='no' encoding='UTF-8'?><a/>",
       "!a malformed XML declaration"},
      {"other markup", "<a><!ELEMENT a ANY></a>", "<a>!markup that is not read inside an element"},
      // Characters and encodings.
      {"invalid UTF-8", "<a>\xC3\x28</a>", "!invalid UTF-8"},
      {"overlong UTF-8", "<a>\xC0\xAF</a>", "!invalid UTF-8"},
      {"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>", "!invalid UTF-8"},
      {"beyond Unicode in UTF-8", "<a>\xF4\x90\x80\x80</a>", "!invalid UTF-8"},
      {"UTF-8 cut off", "<a/>\xE2\x82", "!invalid UTF-8"},
      {"a lone continuation byte", "<a>\x80</a>", "!invalid UTF-8"},
      {"U+FFFF", "<a>\xEF\xBF\xBF</a>", "!a character XML does not allow"},
      {"a control character", "<a>\x01</a>", "!a control character"},
      {"a control character in a long run", "<abcdefgh>abcdefgh\x1F""abcdefgh</abcdefgh>", "!a control character"},
      {"a NUL", std::string("<a>\0</a>", 8), "!a control character"},
      {"an encoding not read", "<?xml version='1.0' encoding='Shift_JIS'?><a/>",
       "!an encoding that is not read: Shift_JIS"},
      {"UTF-16 declared without its mark", "<?xml version='1.0' encoding='UTF-16'?><a/>",
       "!an encoding that is not read: UTF-16"},
      {"a malformed encoding name", "<?xml version='1.0' encoding='UTF 8'?><a/>", "!a malformed encoding name"},
      {"US-ASCII with a byte beyond it", "<?xml version='1.0' encoding='US-ASCII'?><a>\xC3\xA4</a>",
       "!a byte that is not US-ASCII"},
      {"a UTF-8 mark with another encoding declared", "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><a/>",
       "!the declared encoding ISO-8859-1 is not the byte order mark's"},
      {"UTF-16 of an odd length", "\xFF\xFE<\0a\0/\0>\0\n", "!invalid UTF-16"},
      {"an unpaired surrogate in UTF-16", std::string("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18), "!invalid UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tokens(c.doc), c.tokens);
  }
}

// Deeper than any stack would allow if the reader recursed.
TEST(XmlPull, AHundredThousandOpenElementsFailAtTheLimit) {
  std::string doc;
  for (int i = 0; i < 100000; ++i) doc += "<a>";
  XmlPull xml(doc);
  // Counts the start tags accepted before the loop meets another token. That token is kept in t,
  // declared outside the loop, so that it can be checked afterwards.
  int starts = 0;
  XmlPull::Token t;
  while ((t = xml.Next()) == XmlPull::Start) ++starts;
  EXPECT_EQ(t, XmlPull::Failed);
  // The element at the limit is still given and the next one is refused. This test follows the
  // constant, whereas the tables spell the limit out as 64 and 65, so a new limit has to be
  // entered there too.
  EXPECT_EQ(starts, XML_MAX_DEPTH);
  EXPECT_EQ(xml.Next(), XmlPull::Failed);  // for good
}

TEST(XmlPull, AttributesAreNormalisedAndFoundByName) {
  // A tab, LF, CR LF or CR written directly in a value becomes one space, with CR LF counting
  // once, so x has four spaces and not five. The same characters written as references in y are
  // kept as they are. Either kind of quote may stand inside a value delimited by the other.
  XmlPull xml("<a x=\"1\t2\n3\r\n4\r5\" y='&#10;&#9;&#13;' z=\"&lt;&amp;'\" q='\"'>text</a>");
  ASSERT_EQ(xml.Next(), XmlPull::Start);
  EXPECT_EQ(xml.Attribute("x"), "1 2 3 4 5");
  EXPECT_EQ(xml.Attribute("y"), "\n\t\r");
  EXPECT_EQ(xml.Attribute("z"), "<&'");
  EXPECT_EQ(xml.Attribute("q"), "\"");
  // A name the tag does not have gives an empty string and no failure; the next check shows that
  // names are matched with regard to case.
  EXPECT_EQ(xml.Attribute("w"), "");
  EXPECT_EQ(xml.Attribute("X"), "");
  ASSERT_EQ(xml.Next(), XmlPull::Text);
  // Moving on to the next token drops the attributes, so a caller has to read them before it calls
  // Next again.
  EXPECT_EQ(xml.Attribute("x"), "");  // a start tag's only
}

TEST(XmlPull, DepthCountsTheElementsOpen) {
  XmlPull xml("<a><b/>t</a>");
  // Depth is the state after the token: a Start already counts its own element and an End no
  // longer does, so b gives 2 and then 1. The last two rows show that Done repeats when Next is
  // called past the end.
  const std::pair<XmlPull::Token, int> want[] = {
      {XmlPull::Start, 1}, {XmlPull::Start, 2}, {XmlPull::End, 1}, {XmlPull::Text, 1},
      {XmlPull::End, 0},   {XmlPull::Done, 0},  {XmlPull::Done, 0}};
  for (const auto& [token, depth] : want) {
    // Next has to come before Depth, since it is the call that moves the reader on.
    EXPECT_EQ(xml.Next(), token);
    EXPECT_EQ(xml.Depth(), depth);
  }
}

TEST(XmlPull, LinesCountLfCrLfAndCr) {
  {
    XmlPull xml("<a>\n<b>\r\n<c>\r</c>&bad;</b></a>");
    const std::pair<XmlPull::Token, unsigned long> want[] = {
        {XmlPull::Start, 1}, {XmlPull::Text, 2}, {XmlPull::Start, 2}, {XmlPull::Text, 3},
        {XmlPull::Start, 3}, {XmlPull::Text, 4}, {XmlPull::End, 4},   {XmlPull::Failed, 4}};
    for (const auto& [token, line] : want) {
      EXPECT_EQ(xml.Next(), token);
      EXPECT_EQ(xml.Line(), line);
    }
  }
  {
    XmlPull xml("<a>\n\n \xFF</a>");  // found before the first token, told at its line
    EXPECT_EQ(xml.Next(), XmlPull::Failed);
    EXPECT_EQ(xml.Error(), "invalid UTF-8");
    EXPECT_EQ(xml.Line(), 3u);
  }
  {
    XmlPull xml("<?xml version='1.0'?>\r\n<a>\r\n\r\n</b>");
    EXPECT_EQ(xml.Next(), XmlPull::Start);
    EXPECT_EQ(xml.Next(), XmlPull::Text);
    EXPECT_EQ(xml.Next(), XmlPull::Failed);
    EXPECT_EQ(xml.Line(), 4u);
  }
}

// Writes the byte order mark and then each 16-bit unit as two bytes, low byte first when little is
// set. The euro sign, U+20AC, becomes AC 20 in little endian and 20 AC in big endian. A character
// beyond U+FFFF is already a surrogate pair in the view, and its two units keep their order either
// way.
std::string Utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    // Appending single characters keeps the zero bytes that ASCII letters have in UTF-16;
    // appending them as C strings would lose them.
    out += little ? lo : hi;
    out += little ? hi : lo;
  }
  return out;
}

TEST(XmlPull, EncodingsComeOutAsUtf8) {
  // The declaration says UTF-16 without a byte order, so the same text serves both rows and the
  // mark from Utf16 decides. Without a mark, this declaration is refused in the table of failures.
  const std::u16string utf16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a x=\"ü\">€\U0001D11E</a>";
  // Only the text differs from row to row; x is ü in all of them, written in the row's own
  // encoding or, for US-ASCII, as a reference. References name Unicode characters whatever the
  // encoding, so the ISO-8859-1 row can hold a euro sign that its bytes could not express.
  const struct {
    const char* what;
    std::string doc;
    std::string text;
  } cases[] = {
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><a x='\xC3\xBC'>\xC3\xA4</a>",
       "\xC3\xA4"},
      {"UTF-16 LE", Utf16(utf16, true), "€\U0001D11E"},
      {"UTF-16 BE", Utf16(utf16, false), "€\U0001D11E"},
      {"UTF-16 without a declaration", Utf16(u"<a x='ü'>ß</a>", true), "ß"},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a x='\xFC'>\xE4\xDF&#x20AC;</a>", "äß€"},
      {"latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>\n<a x='\xFC'>\xE4</a>", "ä"},
      {"US-ASCII", "<?xml version='1.0' encoding='US-ASCII'?><a x='&#xFC;'>&#228;</a>", "ä"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XmlPull xml(c.doc);
    // ASSERT leaves the whole test, so the rows after a failing one are not tried. The checks that
    // follow would mean nothing without a start tag, and the streamed error tells why there was
    // none.
    ASSERT_EQ(xml.Next(), XmlPull::Start) << xml.Error();
    EXPECT_EQ(xml.Attribute("x"), "ü");
    ASSERT_EQ(xml.Next(), XmlPull::Text);
    EXPECT_EQ(xml.Chars(), c.text);
    EXPECT_EQ(xml.Next(), XmlPull::End);
    // Shows that the converted document ends cleanly after the root, with no stray bytes left over
    // from the conversion.
    EXPECT_EQ(xml.Next(), XmlPull::Done);
  }
}

}  // namespace
