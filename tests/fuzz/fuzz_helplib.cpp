// Feeds arbitrary bytes as the help library LEXITO.HLP to its reader (from
// memory: reading the file adds nothing but the stream) and
// turns every panel it reads into HTML and every block into plain text,
// checking that no text of the file reaches the HTML as markup.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pm/help/helplib.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

using fuzz::check;

// Whether html holds only the tags and entities PanelHtml writes: every '<'
// opens one of them, every '>' closes one, every '&' starts an entity.
bool only_our_markup(std::string_view html) {
  static constexpr std::string_view kTags[] = {
      "<h2>", "</h2>", "<h3>", "</h3>", "<p>",  "</p>", "<b>", "</b>", "<ul>", "</ul>", "<li>", "</li>", "</a>",
      "<table width=\"100%\" cellpadding=\"6\" bgcolor=\"#fff6c8\"><tr><td>", "</td></tr></table>"};
  static constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;"};
  static constexpr std::string_view kLink = "<a href=\"panel:";
  std::size_t i = 0;
  auto take = [&](std::string_view s) {  // s[0] is html[i]: the second character rules most out
    if (html.size() - i < s.size() || html[i + 1] != s[1] || html.substr(i, s.size()) != s) return false;
    i += s.size();
    return true;
  };
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      if (take(kLink)) {
        const std::size_t digits = i;
        while (i < html.size() && html[i] >= '0' && html[i] <= '9') ++i;
        if (i == digits || !take("\">")) return false;
        continue;
      }
      bool tag = false;
      for (std::string_view t : kTags) tag = tag || take(t);
      if (!tag) return false;
    } else if (c == '&') {
      bool entity = false;
      for (std::string_view e : kEntities) entity = entity || take(e);
      if (!entity) return false;
    } else if (c == '>' || c == '"') {
      return false;
    } else {  // up to the next of the four, without a search call for each character
      ++i;
      while (i < html.size() && html[i] != '<' && html[i] != '>' && html[i] != '&' && html[i] != '"') ++i;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pmhelp::Library lib;
  std::string error;
  if (!pmhelp::ParseLibrary(std::string(reinterpret_cast<const char*>(data), size), lib, error)) {
    check(!error.empty() && lib.panels.empty(), "a refusal without a message, or with panels");
    return 0;
  }
  check(!lib.panels.empty(), "a library without panels");
  for (const auto& [id, panel] : lib.panels) {
    check(panel.id == id && id > 0 && id <= 0xFFFF, "a panel under another number");
    check(!panel.title.empty(), "a panel without a title");
    const std::string html = pmhelp::PanelHtml(lib, panel);
    check(html.rfind("<h2>", 0) == 0, "a panel's HTML without its title");
    check(only_our_markup(html), "text of the file taken as markup");
    for (const pmhelp::Block& b : panel.blocks) {
      const std::string plain = pmhelp::PlainText(lib, b.text);
      check(plain.find("**") == std::string::npos || b.text.find("[[") != std::string::npos,
            "bold markup left in plain text");
    }
  }
  return 0;
}
