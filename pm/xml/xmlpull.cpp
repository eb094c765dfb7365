#include "pm/xml/xmlpull.h"

#include <QByteArray>
#include <QXmlStreamReader>

struct XmlPull::Impl {
  QXmlStreamReader reader;
  std::string name, chars, error;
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
}

XmlPull::~XmlPull() = default;

XmlPull::Token XmlPull::Next() {
  Impl& m = *impl_;
  if (m.over) return m.error.empty() ? Done : Failed;
  for (;;) {
    switch (m.reader.readNext()) {
      case QXmlStreamReader::StartElement:
        if (++m.depth > XML_MAX_DEPTH) return m.fail("elements nested too deeply");
        m.name = m.reader.name().toString().toStdString();
        return Start;
      case QXmlStreamReader::EndElement:
        --m.depth;
        m.name = m.reader.name().toString().toStdString();
        return End;
      case QXmlStreamReader::Characters:
        m.chars = m.reader.text().toString().toStdString();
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

const std::string& XmlPull::Chars() const { return impl_->chars; }

int XmlPull::Depth() const { return impl_->depth; }

unsigned long XmlPull::Line() const { return static_cast<unsigned long>(impl_->reader.lineNumber()); }

const std::string& XmlPull::Error() const { return impl_->error; }
