// A resource of a test's own, bound over the program's for the life of the
// object.
#pragma once

#include "pm/base/dosres.h"

namespace testing_common {

class Bound {
 public:
  Bound(ULONG type, ULONG id, const void* data) : res_{type, id, data} { DosBindResources(&res_, 1); }
  ~Bound() { DosUnbindResources(&res_); }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

 private:
  RESOURCE res_;
};

}  // namespace testing_common
