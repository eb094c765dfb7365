// The text export: one line per entry, in list order, the four German
// meanings and the two foreign forms each followed by "~", lines ending in
// CR LF, the bytes in code page 850, no header. An empty list gives no text.
#pragma once

#include <string>

// The whole text of the export of the list from head.
std::string Export_Text();
