// Shared fixture of the store tests: a fresh record pool per test, captured
// error messages, and helpers to build and read lists.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "store/dbank.h"
#include "ui/message.h"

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

  // Appends an entry the way the new-entries dialog does.
  static vocrecord* add(const char* word, SHORT ls = 1, voc_date input = {1, 1, 2000}) {
    if (Create_Record(voc_index == 0 ? NEW_LIST : APPEND) != 0) return nullptr;
    std::memset(z, 0, offsetof(vocrecord, next));
    std::strncpy(z->fremd_vok_1, word, VOC_TEXT - 1);
    z->ls = ls;
    z->input = input;
    z->last_repeat = {1, 1, 1};
    return z;
  }

  // fremd_vok_1 of every entry from head, voc_index of them.
  static std::vector<std::string> words() {
    std::vector<std::string> out;
    const vocrecord* r = head;
    for (LONG i = 0; i < voc_index; ++i, r = r->next) out.emplace_back(r->fremd_vok_1);
    return out;
  }

  // The invariants of a non-empty list: voc_index entries from head, then
  // the sentinel (linked to itself), and z on the last entry.
  static void expect_well_formed() {
    ASSERT_GE(voc_index, 1);
    const vocrecord* r = head;
    for (LONG i = 1; i < voc_index; ++i) {
      ASSERT_NE(r, schluss) << "list ends early at " << i;
      r = r->next;
    }
    EXPECT_EQ(r, z);
    EXPECT_EQ(r->next, schluss);
    EXPECT_EQ(schluss->next, schluss);
    EXPECT_EQ(Get_schluss(), schluss);
  }

  MessageHandler previous_ = nullptr;
};
