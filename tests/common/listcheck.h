// The record list's invariants checked in a test (testing_common::ListFault).
#pragma once

#include <gtest/gtest.h>

#include "tests/common/entries.h"

namespace testing_common {

// A list of entries: voc_index of them from head, z on the last, then the
// sentinel, linked to itself and still the store's sentinel.
inline void ExpectWellFormed() { EXPECT_EQ(ListFault(), "") << voc_index << " entries"; }

}  // namespace testing_common
