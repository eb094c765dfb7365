// Reading the help library and turning its panels into HTML.
#include "pm/help/helplib.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace pmhelp {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// ".. panel N "Title"" -> id and title.
bool PanelLine(std::string_view line, ULONG& id, std::string& title) {
  // The caller must have checked the ".. panel" prefix: substr throws on a shorter line.
  std::string rest(Trim(line.substr(std::string_view(".. panel").size())));
  char* end = nullptr;
  const unsigned long n = std::strtoul(rest.c_str(), &end, 10);
  if (end == rest.c_str() || n == 0 || n > 0xFFFF) return false;
  // end points into rest, so the remainder is copied to a new string before rest is overwritten.
  rest = std::string(Trim(std::string_view(end)));
  if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return false;
  id = static_cast<ULONG>(n);
  title = rest.substr(1, rest.size() - 2);
  return !Trim(title).empty();
}

// Walks the inline markup of a text: calls text(s) for each run of plain
// text between markup, bold(on) at each "**", link(id, shownText) for each
// link. False on an unclosed link or bold, or a link that is no panel number.
template <class Text, class Bold, class Link>
bool Inline(std::string_view s, Text text, Bold bold, Link link) {
  // The callbacks run in text order while the walk goes on, so those before a fault have already
  // been called when it returns false. An unclosed bold shows only at the end.
  bool inBold = false;
  std::size_t i = 0;
  std::size_t plain = 0;  // where the plain text not yet given to text starts
  auto flush = [&] {
    if (plain < i) text(s.substr(plain, i - plain));
  };
  // Whether the two characters at i are c twice.
  auto pair = [&s, &i](char c) { return s[i] == c && i + 1 < s.size() && s[i + 1] == c; };
  // The next '*' and '[' from i on, each searched for again only once passed.
  std::size_t star = 0, bracket = 0;
  while (i < s.size()) {
    if (pair('*')) {
      flush();
      inBold = !inBold;
      bold(inBold);
      i += 2;
      plain = i;
    } else if (pair('[')) {
      const auto close = s.find("]]", i + 2);
      if (close == std::string_view::npos) return false;
      const std::string_view inner = s.substr(i + 2, close - i - 2);
      const auto bar = inner.find('|');
      // Without a bar the whole inner text is the number. "[[12|Setup]]" gives 12 and "Setup";
      // "[[12 |Setup]]" is refused, as nothing may follow the digits.
      const std::string num(inner.substr(0, bar));
      char* end = nullptr;
      const unsigned long n = std::strtoul(num.c_str(), &end, 10);
      if (num.empty() || *end != '\0' || n == 0 || n > 0xFFFF) return false;
      // i still stands at the "[[" here, so this hands out just the text before the link.
      flush();
      link(static_cast<ULONG>(n), bar == std::string_view::npos ? std::string_view() : inner.substr(bar + 1));
      i = close + 2;
      plain = i;
    } else {  // plain text up to the next character that may start markup
      // A position of npos is never searched for again, which keeps the walk linear. Searching
      // from i + 1 steps over a single '*' or '[': in "a*b**c**" the walk stops at 1, goes on to 3
      // and then flushes "a*b" as one run.
      if (star <= i) star = s.find('*', i + 1);
      if (bracket <= i) bracket = s.find('[', i + 1);
      i = std::min({star, bracket, s.size()});
    }
  }
  flush();
  return !inBold;
}

// Appends s with the characters HTML gives a meaning escaped.
void AppendEscaped(std::string& out, std::string_view s) {
  // For "a<b" the run "a" is copied, then the entity, and run moves to 2; the last append adds
  // "b", or nothing when run has reached the end.
  std::size_t run = 0;  // the start of the characters taken as they are
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char* entity;
    switch (s[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      default: continue;
    }
    out.append(s, run, i - run);
    out += entity;
    run = i + 1;
  }
  out.append(s, run);
}

std::string LinkText(const Library& lib, ULONG id, std::string_view shown) {
  // The link's own text comes first, then the target's title, then the bare number when there is
  // no such panel.
  if (!shown.empty()) return std::string(shown);
  auto it = lib.panels.find(id);
  return it != lib.panels.end() ? it->second.title : std::to_string(id);
}

void AppendInlineHtml(std::string& out, const Library& lib, std::string_view s) {
  // The result is dropped because ParseLibrary has already refused blocks that Inline cannot walk.
  // A link to a panel that the library lacks keeps its text but gets no anchor.
  Inline(
      s, [&](std::string_view t) { AppendEscaped(out, t); }, [&](bool on) { out += on ? "<b>" : "</b>"; },
      [&](ULONG id, std::string_view shown) {
        const bool known = lib.panels.count(id) != 0;
        if (known) out.append("<a href=\"panel:").append(std::to_string(id)).append("\">");
        AppendEscaped(out, LinkText(lib, id, shown));
        if (known) out += "</a>";
      });
}

}  // namespace

// Works in two passes: the lines are first gathered into panels and blocks, then each finished
// block is walked for its links. On failure lib is left empty. open is true only after a block was
// added, so blocks.back() exists whenever it is used.
bool ParseLibrary(const std::string& text, Library& lib, std::string& error) {
  lib.panels.clear();
  std::size_t at = 0;  // the start of the next line
  int lineNo = 0;
  Panel* cur = nullptr;
  bool open = false;  // the last block takes more lines
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    lib.panels.clear();
    return false;
  };
  while (at < text.size()) {
    // A last line without a line end runs to the end of the text; at then passes the size and ends
    // the loop.
    const std::size_t nl = std::min(text.find('\n', at), text.size());
    std::string_view raw(text.data() + at, nl - at);
    at = nl + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Only a '#' in the first column counts. open stays as it is, so a paragraph goes on after
    // such a line.
    if (StartsWith(raw, "#")) continue;
    if (StartsWith(raw, "..")) {
      ULONG id = 0;
      std::string title;
      if (!StartsWith(raw, ".. panel ") || !PanelLine(raw, id, title)) return fail("not a panel line");
      // Must come before the insertion, since operator[] would hand back the existing panel and
      // mix the two.
      if (lib.panels.count(id)) return fail("panel " + std::to_string(id) + " twice");
      cur = &lib.panels[id];
      cur->id = id;
      cur->title = title;
      open = false;
      continue;
    }
    const std::string_view line = Trim(raw);
    if (line.empty()) {
      open = false;
      continue;
    }
    if (!cur) return fail("text before the first panel");
    // The markers are looked for in the trimmed line, so they may be indented; a marker with
    // nothing after it has lost its blank and counts as ordinary text.
    if (StartsWith(line, "== ")) {
      cur->blocks.push_back({BlockKind::Heading, std::string(Trim(line.substr(3)))});
      open = false;
    } else if (StartsWith(line, "- ")) {
      cur->blocks.push_back({BlockKind::ListItem, std::string(Trim(line.substr(2)))});
      open = true;
    } else if (StartsWith(line, "> ")) {
      cur->blocks.push_back({BlockKind::Note, std::string(Trim(line.substr(2)))});
      open = true;
    } else if (open && (cur->blocks.back().kind != BlockKind::ListItem || StartsWith(raw, "  "))) {
      // A list item goes on only in lines indented by two blanks, other open blocks in any plain
      // line. After "- one", the line "  two" gives "one two", while an unindented "two" starts a
      // paragraph.
      cur->blocks.back().text.append(1, ' ').append(line);
    } else {
      cur->blocks.push_back({BlockKind::Paragraph, std::string(line)});
      open = true;
    }
  }
  // Done after the lines because markup may span the joined lines of a block. Targets without a
  // panel and repeated ones are recorded too.
  for (auto& entry : lib.panels) {
    Panel& panel = entry.second;
    for (const Block& b : panel.blocks) {
      if (!Inline(
              b.text, [](std::string_view) {}, [](bool) {},
              [&](ULONG target, std::string_view) { panel.links.push_back(target); })) {
        lineNo = 0;
        return fail("panel " + std::to_string(panel.id) + ": unclosed ** or [[ in \"" + b.text.substr(0, 40) + "\"");
      }
    }
  }
  if (lib.panels.empty()) return fail("no panels");
  return true;
}

bool ReadLibrary(const std::string& path, Library& lib, std::string& error) {
  // Binary mode leaves line ends as they are; ParseLibrary strips the '\r'. If opening or reading
  // fails, lib keeps its old content, unlike after a failed parse.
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
  std::string html = "<h2>";
  AppendEscaped(html, panel.title);
  html += "</h2>\n";
  bool inList = false;
  for (const Block& b : panel.blocks) {
    // Neighbouring list items share one <ul>, which the first block of another kind closes before
    // its own tags.
    if (b.kind != BlockKind::ListItem && inList) {
      html += "</ul>\n";
      inList = false;
    }
    const char* open = "<p>";  // the tags around the block
    const char* close = "</p>\n";
    switch (b.kind) {
      case BlockKind::Paragraph: break;
      case BlockKind::Heading:
        open = "<h3>";
        close = "</h3>\n";
        break;
      case BlockKind::Note:
        open = "<table width=\"100%\" cellpadding=\"6\" bgcolor=\"#fff6c8\"><tr><td>";
        close = "</td></tr></table>\n";
        break;
      case BlockKind::ListItem:
        // Written straight to html, so that it comes ahead of the <li> appended below the switch.
        if (!inList) html += "<ul>\n";
        inList = true;
        open = "<li>";
        close = "</li>\n";
        break;
    }
    html += open;
    AppendInlineHtml(html, lib, b.text);
    html += close;
  }
  // Closes a list that ends the panel, as no later block does it.
  if (inList) html += "</ul>\n";
  return html;
}

std::string PlainText(const Library& lib, const std::string& marked) {
  std::string out;
  // Nothing is escaped and bold marks vanish: "See **[[5|Setup]]**" gives "See Setup". With broken
  // markup, out keeps what came before the fault.
  Inline(
      marked, [&](std::string_view t) { out += t; }, [](bool) {},
      [&](ULONG id, std::string_view shown) { out += LinkText(lib, id, shown); });
  return out;
}

}  // namespace pmhelp
