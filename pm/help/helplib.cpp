// Reading the help library and turning its panels into HTML.
#include "pm/help/helplib.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pmhelp {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// ".. panel N "Title"" -> id and title.
bool PanelLine(const std::string& line, ULONG& id, std::string& title) {
  std::string rest = Trim(line.substr(std::string(".. panel").size()));
  char* end = nullptr;
  const unsigned long n = std::strtoul(rest.c_str(), &end, 10);
  if (end == rest.c_str() || n == 0 || n > 0xFFFF) return false;
  rest = Trim(std::string(end));
  if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return false;
  id = static_cast<ULONG>(n);
  title = rest.substr(1, rest.size() - 2);
  return !Trim(title).empty();
}

// Walks the inline markup of a text: calls text(s) for plain pieces, bold(on)
// at each "**", link(id, shownText) for each link. False on an unclosed link
// or bold, or a link that is no panel number.
template <class Text, class Bold, class Link>
bool Inline(const std::string& s, Text text, Bold bold, Link link) {
  bool inBold = false;
  std::size_t i = 0;
  std::string plain;
  auto flush = [&] {
    if (!plain.empty()) text(plain);
    plain.clear();
  };
  // Whether the two characters at i are c twice.
  auto pair = [&s, &i](char c) { return s[i] == c && i + 1 < s.size() && s[i + 1] == c; };
  while (i < s.size()) {
    if (pair('*')) {
      flush();
      inBold = !inBold;
      bold(inBold);
      i += 2;
    } else if (pair('[')) {
      const auto close = s.find("]]", i + 2);
      if (close == std::string::npos) return false;
      const std::string inner = s.substr(i + 2, close - i - 2);
      const auto bar = inner.find('|');
      const std::string num = inner.substr(0, bar);
      char* end = nullptr;
      const unsigned long n = std::strtoul(num.c_str(), &end, 10);
      if (num.empty() || *end != '\0' || n == 0 || n > 0xFFFF) return false;
      flush();
      link(static_cast<ULONG>(n), bar == std::string::npos ? std::string() : inner.substr(bar + 1));
      i = close + 2;
    } else {  // plain text up to the next character that may start markup
      const std::size_t next = std::min(s.find_first_of("*[", i + 1), s.size());
      plain.append(s, i, next - i);
      i = next;
    }
  }
  flush();
  return !inBold;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string LinkText(const Library& lib, ULONG id, const std::string& shown) {
  if (!shown.empty()) return shown;
  auto it = lib.panels.find(id);
  return it != lib.panels.end() ? it->second.title : std::to_string(id);
}

std::string InlineHtml(const Library& lib, const std::string& s) {
  std::string out;
  Inline(
      s, [&](const std::string& t) { out += Escape(t); }, [&](bool on) { out += on ? "<b>" : "</b>"; },
      [&](ULONG id, const std::string& shown) {
        const std::string t = Escape(LinkText(lib, id, shown));
        if (lib.panels.count(id))
          out += "<a href=\"panel:" + std::to_string(id) + "\">" + t + "</a>";
        else
          out += t;
      });
  return out;
}

}  // namespace

bool ParseLibrary(const std::string& text, Library& lib, std::string& error) {
  lib.panels.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  Panel* cur = nullptr;
  bool open = false;  // the last block takes more lines
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    lib.panels.clear();
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (StartsWith(raw, "#")) continue;
    if (StartsWith(raw, "..")) {
      ULONG id = 0;
      std::string title;
      if (!StartsWith(raw, ".. panel ") || !PanelLine(raw, id, title)) return fail("not a panel line");
      if (lib.panels.count(id)) return fail("panel " + std::to_string(id) + " twice");
      cur = &lib.panels[id];
      cur->id = id;
      cur->title = title;
      open = false;
      continue;
    }
    const std::string line = Trim(raw);
    if (line.empty()) {
      open = false;
      continue;
    }
    if (!cur) return fail("text before the first panel");
    if (StartsWith(line, "== ")) {
      cur->blocks.push_back({BlockKind::Heading, Trim(line.substr(3))});
      open = false;
    } else if (StartsWith(line, "- ")) {
      cur->blocks.push_back({BlockKind::ListItem, Trim(line.substr(2))});
      open = true;
    } else if (StartsWith(line, "> ")) {
      cur->blocks.push_back({BlockKind::Note, Trim(line.substr(2))});
      open = true;
    } else if (open && (cur->blocks.back().kind != BlockKind::ListItem || StartsWith(raw, "  "))) {
      cur->blocks.back().text += ' ' + line;
    } else {
      cur->blocks.push_back({BlockKind::Paragraph, line});
      open = true;
    }
  }
  for (auto& entry : lib.panels) {
    Panel& panel = entry.second;
    for (const Block& b : panel.blocks) {
      if (!Inline(
              b.text, [](const std::string&) {}, [](bool) {},
              [&](ULONG target, const std::string&) { panel.links.push_back(target); })) {
        lineNo = 0;
        return fail("panel " + std::to_string(panel.id) + ": unclosed ** or [[ in \"" + b.text.substr(0, 40) + "\"");
      }
    }
  }
  if (lib.panels.empty()) return fail("no panels");
  return true;
}

bool ReadLibrary(const std::string& path, Library& lib, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return ParseLibrary(ss.str(), lib, error);
}

std::string PanelHtml(const Library& lib, const Panel& panel) {
  std::string html = "<h2>" + Escape(panel.title) + "</h2>\n";
  bool inList = false;
  for (const Block& b : panel.blocks) {
    if (b.kind != BlockKind::ListItem && inList) {
      html += "</ul>\n";
      inList = false;
    }
    switch (b.kind) {
      case BlockKind::Paragraph: html += "<p>" + InlineHtml(lib, b.text) + "</p>\n"; break;
      case BlockKind::Heading: html += "<h3>" + InlineHtml(lib, b.text) + "</h3>\n"; break;
      case BlockKind::Note:
        html += "<table width=\"100%\" cellpadding=\"6\" bgcolor=\"#fff6c8\"><tr><td>" + InlineHtml(lib, b.text) +
                "</td></tr></table>\n";
        break;
      case BlockKind::ListItem:
        if (!inList) html += "<ul>\n";
        inList = true;
        html += "<li>" + InlineHtml(lib, b.text) + "</li>\n";
        break;
    }
  }
  if (inList) html += "</ul>\n";
  return html;
}

std::string PlainText(const Library& lib, const std::string& marked) {
  std::string out;
  Inline(
      marked, [&](const std::string& t) { out += t; }, [](bool) {},
      [&](ULONG id, const std::string& shown) { out += LinkText(lib, id, shown); });
  return out;
}

}  // namespace pmhelp
