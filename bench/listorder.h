// The record list's order, kept aside so that a benchmark can put the list
// back in it before every sort.
#pragma once

#include <cstddef>
#include <vector>

#include "store/dbank.h"

namespace bench {

inline std::vector<vocrecord*> ListOrder() {
  std::vector<vocrecord*> order;
  for (vocrecord* r = head; r != schluss; r = r->next) order.push_back(r);
  return order;
}

// Links the records in this order again, the sentinel behind the last.
inline void Relink(const std::vector<vocrecord*>& order) {
  for (std::size_t i = 0; i + 1 < order.size(); ++i) order[i]->next = order[i + 1];
  order.back()->next = schluss;
  head = order.front();
  z = order.back();
}

}  // namespace bench
