// A pull reader of XML documents for the plain readers of outside formats
// (the KVTML import): the elements, their attributes and their text, one
// token at a time, in plain C++.
//
// It reads well-formed XML 1.0 and ends with Failed at anything else. What
// it never does: fetch anything (an external DTD or entity is never read),
// expand an entity declared in the document (a DTD that declares entities
// ends the reading), or follow elements deeper than XML_MAX_DEPTH. The
// entities that XML itself defines (&amp; &lt; &gt; &quot; &apos;),
// character references and CDATA sections come out as text; line ends come
// out as LF, and tabs and line ends in attribute values as blanks, as XML
// says. A DTD is passed over unread beyond what it declares: attribute
// defaults declared in it are not applied.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr int XML_MAX_DEPTH = 64;

class XmlPull {
 public:
  enum Token { Start, End, Text, Done, Failed };

  // Reads the document's bytes: UTF-8 (with or without a byte order mark),
  // UTF-16 with its byte order mark, or the ISO-8859-1 or US-ASCII that its
  // declaration names; any other encoding is refused. The bytes must
  // outlive the reader. Characters that the encoding or XML does not allow
  // anywhere in the document fail the reading at the first token.
  explicit XmlPull(std::string_view document);
  XmlPull(const XmlPull&) = delete;
  XmlPull& operator=(const XmlPull&) = delete;

  // The next element start, element end or text; Done at the end of a
  // well-formed document, Failed (for good) at the first fault. An empty
  // element gives a Start and an End. Comments, processing instructions and
  // a DTD without entity declarations are passed over. A Text holds all the
  // characters up to the next tag (text, references and CDATA sections
  // joined, across comments and processing instructions) and is never
  // empty; white space between the elements is text as well.
  Token Next();

  const std::string& Name() const { return name_; }  // Start, End: the element's name as written (UTF-8)
  // Start: the value of the attribute of that name (UTF-8), empty when the
  // element has none.
  std::string Attribute(std::string_view name) const;
  const std::string& Chars() const { return chars_; }  // Text: the characters (UTF-8)
  int Depth() const { return static_cast<int>(open_.size()); }  // elements open; a Start counts its own
  unsigned long Line() const;  // line of the document where the token ends (at Failed: where the fault is)
  const std::string& Error() const { return error_; }  // Failed: what was wrong (English, for logs and tests)

 private:
  struct Attr {
    std::string_view name;
    std::string value;
  };

  bool stop(std::size_t at, std::string why);  // the fault at doc_[at]; false
  Token fail(std::size_t at, std::string why);
  bool start_document(std::string_view bytes);
  bool declaration(std::string& encoding);
  bool characters_allowed();
  bool name(std::string_view& out);
  bool space();
  bool literal(std::string_view& out);
  bool reference(std::size_t& i, std::size_t end, std::string& out);
  bool append_chars(std::size_t begin, std::size_t end, std::string& out, bool attribute);
  bool comment();
  bool instruction();
  bool doctype();
  bool text();
  Token start_tag();
  Token end_tag();
  char at(std::size_t i) const { return i < doc_.size() ? doc_[i] : '\0'; }
  bool ahead(std::string_view s) const { return doc_.compare(pos_, s.size(), s) == 0; }

  std::string converted_;  // the document in UTF-8 when it came in another encoding
  std::string_view doc_;   // what is read: the bytes given or converted_
  std::size_t pos_ = 0;    // where the reading stands
  std::vector<std::string_view> open_;  // names of the elements open, in doc_
  std::vector<Attr> attrs_;             // the current start tag's, reused
  std::size_t attrCount_ = 0;
  std::vector<std::string_view> sorted_;  // names of many attributes, to find a duplicate
  std::string name_, chars_, error_;
  bool rootSeen_ = false, doctypeSeen_ = false, emptyElement_ = false, over_ = false;
  mutable std::size_t linePos_ = 0;  // Line() has counted up to here
  mutable unsigned long line_ = 1;
};
