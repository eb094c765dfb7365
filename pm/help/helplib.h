// The help library file: a UTF-8 text of panels, each opened by a line
//
//   .. panel 4474 "Title of the panel"
//
// and followed by its text in a small markup:
//
//   # ...              a comment line (only at the start of a line)
//   (blank line)       ends a paragraph, list or heading
//   == Heading         a heading inside the panel
//   - item             an item of a bulleted list; following lines that
//                      begin with two blanks continue the item
//   > text             a note, set off from the text
//   **bold**           bold text (keys, labels of buttons and fields)
//   [[10010]]          a link to panel 10010, shown with that panel's title
//   [[10010|text]]     a link to panel 10010, shown as text
//
// Plain C++: the reader and the HTML it makes need no toolkit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pm/base/os2def.h"

namespace pmhelp {

enum class BlockKind { Paragraph, Heading, ListItem, Note };

struct Block {
  BlockKind kind;
  std::string text;  // inline markup still in it, lines joined by blanks
};

struct Panel {
  ULONG id = 0;
  std::string title;
  std::vector<Block> blocks;
  std::vector<ULONG> links;  // targets in the order they appear
};

struct Library {
  std::map<ULONG, Panel> panels;
};

// Reads the library text. On a damaged text returns false with a message
// naming the line.
bool ParseLibrary(const std::string& text, Library& lib, std::string& error);
// Reads the library file; false when it cannot be read or is damaged.
bool ReadLibrary(const std::string& path, Library& lib, std::string& error);

// The panel as an HTML body. Links are "panel:N"; a link to a panel the
// library lacks is shown as plain text.
std::string PanelHtml(const Library& lib, const Panel& panel);
// The text of a block without its markup (link titles filled in).
std::string PlainText(const Library& lib, const std::string& marked);

}  // namespace pmhelp
