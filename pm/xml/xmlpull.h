// A pull reader of XML documents for the plain readers of outside formats
// (the KVTML import): the elements, their attributes and their text, one
// token at a time. The header is plain C++; the reading is Qt's XML stream
// reader behind it.
//
// What it never does: fetch anything (an external DTD or entity is never
// read), expand an entity declared in the document (a DTD that declares
// entities ends the reading), or follow elements deeper than XML_MAX_DEPTH.
// Entities that XML itself defines (&amp; &lt; &gt; &quot; &apos;),
// character references and CDATA sections come out as text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

constexpr int XML_MAX_DEPTH = 64;

class XmlPull {
 public:
  enum Token { Start, End, Text, Done, Failed };

  // Reads the document's bytes in the encoding its declaration or byte
  // order mark gives (UTF-8 without either). The bytes must outlive the
  // reader.
  explicit XmlPull(std::string_view document);
  ~XmlPull();
  XmlPull(const XmlPull&) = delete;
  XmlPull& operator=(const XmlPull&) = delete;

  // The next element start, element end or piece of text; Done at the end
  // of a well-formed document, Failed (for good) at the first fault.
  // Comments, processing instructions and a DTD without entity
  // declarations are passed over.
  Token Next();

  const std::string& Name() const;  // Start, End: the element's local name (UTF-8)
  // Start: the value of the attribute of that local name (UTF-8), empty
  // when the element has none.
  std::string Attribute(std::string_view name) const;
  const std::string& Chars() const;  // Text: the characters (UTF-8)
  int Depth() const;                 // elements open; a Start counts its own
  unsigned long Line() const;        // line of the document where the token ends
  const std::string& Error() const;  // Failed: what was wrong (English, for logs and tests)

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
