// Shared fixture of the store tests: a fresh record pool per test, captured
// error messages, and the entries of tests/common to build and read lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "tests/common/listcheck.h"
#include "ui/message.h"

using testing_common::ExpectWellFormed;
using testing_common::ListWords;

inline std::vector<std::string>& captured_messages() {
  static std::vector<std::string> messages;
  return messages;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    captured_messages().clear();
    previous_ = SetMessageHandler([](ULONG, const char* text) { captured_messages().emplace_back(text); });
    ASSERT_EQ(Reserve_Pool(), 0);
  }
  void TearDown() override {
    Release_Pool();
    SetMessageHandler(previous_);
  }

  // Appends an entry with this first foreign form, stage and entry date.
  static vocrecord* add(const char* word, SHORT ls = 1, voc_date input = {1, 1, 2000}) {
    return testing_common::AppendEntry({.foreign1 = word, .ls = ls, .input = input});
  }

  MessageHandler previous_ = nullptr;
};
