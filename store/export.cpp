/*
 * Walks the list by voc_index, not to the sentinel; six texts of 39 characters plus "~" and CR LF
 * fill exactly the 242 bytes reserved per entry.
 */
#include "store/export.h"

#include "store/dbank.h"

std::string Export_Text() {
  std::string text;
  text.reserve(static_cast<std::size_t>(voc_index) * (6 * VOC_TEXT + 2));
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    for (const char* field : {r->trans_1, r->trans_2, r->trans_3, r->trans_4, r->fremd_vok_1, r->fremd_vok_2}) {
      text += Entry_Text(field);
      text += '~';
    }
    text += "\r\n";
  }
  return text;
}
