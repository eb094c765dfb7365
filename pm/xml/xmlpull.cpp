#include "pm/xml/xmlpull.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace {

// UTF-8 of a view into the reader, into a buffer that is reused; names and
// most texts are ASCII, which needs no conversion of its own.
void ToUtf8(QStringView view, std::string& out) {
  out.clear();
  for (QChar c : view) {
    if (c.unicode() >= 0x80) {
      const QByteArray utf8 = view.toUtf8();
      out.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
      return;
    }
    out += static_cast<char>(c.unicode());
  }
}

}  // namespace

struct XmlPull::Impl {
  QXmlStreamReader reader;
  std::string name, chars, error;
  bool charsMade = false;  // chars holds the text of the current token
  int depth = 0;
  bool over = false;

  Token fail(std::string why) {
    over = true;
    error = std::move(why);
    return Failed;
  }
};

XmlPull::XmlPull(std::string_view document) : impl_(std::make_unique<Impl>()) {
  // The reader keeps its own copy of the bytes it is given.
  impl_->reader.addData(QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size())));
  // Nothing declared in the document is expanded (a DTD with declarations
  // is refused below); this bounds what could be all the same.
  impl_->reader.setEntityExpansionLimit(0);
  // The formats read have no namespaces; names are taken as they stand.
  impl_->reader.setNamespaceProcessing(false);
}

XmlPull::~XmlPull() = default;

XmlPull::Token XmlPull::Next() {
  Impl& m = *impl_;
  if (m.over) return m.error.empty() ? Done : Failed;
  for (;;) {
    switch (m.reader.readNext()) {
      case QXmlStreamReader::StartElement:
        if (++m.depth > XML_MAX_DEPTH) return m.fail("elements nested too deeply");
        ToUtf8(m.reader.name(), m.name);
        return Start;
      case QXmlStreamReader::EndElement:
        --m.depth;
        ToUtf8(m.reader.name(), m.name);
        return End;
      case QXmlStreamReader::Characters:
        m.charsMade = false;  // made when asked for
        return Text;
      case QXmlStreamReader::DTD:
        if (!m.reader.entityDeclarations().isEmpty() || !m.reader.notationDeclarations().isEmpty())
          return m.fail("a DTD with declarations");
        continue;
      case QXmlStreamReader::EntityReference:  // an entity the reader did not resolve
        return m.fail("an undeclared entity: " + m.reader.name().toString().toStdString());
      case QXmlStreamReader::EndDocument:
        m.over = true;
        return Done;
      case QXmlStreamReader::Invalid:
        return m.fail(m.reader.errorString().toStdString());
      default:  // the document's start, comments, processing instructions
        continue;
    }
  }
}

const std::string& XmlPull::Name() const { return impl_->name; }

std::string XmlPull::Attribute(std::string_view name) const {
  const QStringView value =
      impl_->reader.attributes().value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  return value.toString().toStdString();
}

const std::string& XmlPull::Chars() const {
  if (!impl_->charsMade) {
    ToUtf8(impl_->reader.text(), impl_->chars);
    impl_->charsMade = true;
  }
  return impl_->chars;
}

int XmlPull::Depth() const { return impl_->depth; }

unsigned long XmlPull::Line() const { return static_cast<unsigned long>(impl_->reader.lineNumber()); }

const std::string& XmlPull::Error() const { return impl_->error; }
