// Face names of the program's fonts and the families that show them.
#include <QFontDatabase>
#include <map>

#include "pm/win/internal.h"

namespace pm {

FaceMatch MatchFace(std::string_view name) {
  QString face = ToQt(name).trimmed();
  FaceMatch m;
  // Repeats until a pass removes nothing, as the words may come in either order: "Helv Italic
  // Bold" loses " Bold" in the first pass and " Italic" only in the second.
  for (bool more = true; more;) {
    more = false;
    for (const char* word : {" Italic", " Bold", " Oblique"}) {
      const QLatin1String w(word);
      if (face.endsWith(w, Qt::CaseInsensitive)) {
        face.chop(w.size());
        (word[1] == 'B' ? m.bold : m.italic) = true;
        more = true;
      }
    }
  }
  // The faces the program asks for by name, and the metric-compatible
  // Liberation faces that stand in for them.
  static const std::map<QString, QString> substitutes = {
      {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
      {QStringLiteral("tms rmn"), QStringLiteral("Liberation Serif")},
      {QStringLiteral("helv"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
      {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
      {QStringLiteral("system monospaced"), QStringLiteral("Liberation Mono")},
  };
  const QStringList families = QFontDatabase::families();
  auto installed = [&families](const QString& f) { return families.contains(f, Qt::CaseInsensitive); };
  if (!face.isEmpty() && installed(face)) {
    m.family = face;
  } else if (auto it = substitutes.find(face.toLower()); it != substitutes.end() && installed(it->second)) {
    m.family = it->second;
  }
  return m;
}

// Reads "points.face": "10.Helv Bold" gives 10 points, bold. A null name or one without a dot
// yields the fallback unchanged.
QFont FontFromName(const char* name, const QFont& fallback) {
  if (!name) return fallback;
  const std::string_view s = name;
  const auto dot = s.find('.');
  if (dot == std::string_view::npos) return fallback;
  int points = 0;
  for (char c : s.substr(0, dot)) points = c >= '0' && c <= '9' ? points * 10 + (c - '0') : points;
  const FaceMatch m = MatchFace(s.substr(dot + 1));
  QFont f = fallback;
  if (!m.family.isEmpty()) f.setFamily(m.family);
  if (points > 0) f.setPointSize(points);
  // Set even when false, so a bold or italic fallback does not pass its style on.
  f.setItalic(m.italic);
  f.setBold(m.bold);
  return f;
}

}  // namespace pm
