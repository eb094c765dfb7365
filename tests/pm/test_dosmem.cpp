// Memory regions and the sub-allocator of the record pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pm/base/dosfile.h"
#include "pm/base/dosmem.h"

namespace {

// Both sizes are multiples of 8, so rounding up to the granule leaves them unchanged, and two
// scratch blocks fill one record's hole exactly (2 * 200 = 400). The address and capacity checks
// below rest on both facts.
constexpr ULONG kRecord = 400;
constexpr ULONG kScratch = 200;

TEST(DosAllocMem, RefusesBadArguments) {
  struct Case {
    const char* what;
    bool null_ppb;
    ULONG cb;
    ULONG flags;
  };
  const Case cases[] = {
      {"size 0", false, 0, fALLOC},
      {"no access flag", false, 4096, PAG_COMMIT},
      {"unknown flag", false, 4096, fALLOC | 0x100},
      {"null result pointer", true, 4096, fALLOC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pointing p at itself gives it a known non-null value, so a refused call that wrote to its
    // result would show. In the null_ppb case p is not passed at all.
    PVOID p = &p;
    EXPECT_EQ(DosAllocMem(c.null_ppb ? nullptr : &p, c.cb, c.flags), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(p, &p);
  }
}

TEST(DosAllocMem, RegionIsUsableWithAndWithoutCommit) {
  for (const ULONG flags : {fALLOC, PAG_READ | PAG_WRITE}) {
    SCOPED_TRACE(flags == fALLOC ? "committed" : "not committed");
    PVOID p = nullptr;
    // 12388 bytes end 100 bytes into a fourth 4096-byte page, so reading and writing up to
    // bytes[cb - 1] also covers the partly used last page.
    const ULONG cb = 3 * 4096 + 100;
    EXPECT_EQ(DosAllocMem(&p, cb, flags), NO_ERROR);
    EXPECT_NE(p, nullptr);
    // EXPECT_NE does not stop the test, so a failed allocation has to be skipped here before bytes
    // is dereferenced.
    if (p == nullptr) continue;
    auto* bytes = static_cast<unsigned char*>(p);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[cb - 1], 0);
    std::memset(bytes, 0xA5, cb);
    EXPECT_EQ(bytes[cb / 2], 0xA5);
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  }
}

TEST(DosFreeMem, RefusesWhatItDidNotHandOut) {
  PVOID p = nullptr;
  ASSERT_EQ(DosAllocMem(&p, 8192, fALLOC), NO_ERROR);
  int local = 0;
  EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_PARAMETER);
  // Only the start address of a region may be freed, not one further in. The successful free that
  // follows shows that the refused calls left the region allocated.
  EXPECT_EQ(DosFreeMem(static_cast<char*>(p) + 4096), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  EXPECT_EQ(DosFreeMem(p), ERROR_INVALID_PARAMETER);
}

TEST(DosAllocMem, ManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::mutex m;
  int failures = 0;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        PVOID p = nullptr;
        // The && skips DosFreeMem when the allocation fails, so each round adds at most one
        // failure.
        const bool ok = DosAllocMem(&p, 4096, fALLOC) == NO_ERROR && DosFreeMem(p) == NO_ERROR;
        if (!ok) {
          std::lock_guard<std::mutex> g(m);
          ++failures;
        }
      }
    });
  }
  // The threads hold references to m and failures, so they must all end before failures is read
  // without the lock and before both go out of scope.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
}

// A region prepared for sub-allocation with room for exactly `blocks` blocks
// of 400 bytes.
class SubHeap : public ::testing::Test {
 protected:
  static constexpr ULONG kBlocks = 10;
  static constexpr ULONG kSize = SUBALLOC_OVERHEAD + kBlocks * kRecord;

  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_EQ(DosAllocMem(&base_, kSize, PAG_READ | PAG_WRITE), NO_ERROR);
    ASSERT_EQ(DosSubSetMem(base_, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, kSize), NO_ERROR);
  }
  void TearDown() override {
    // The heap is ended before the region that holds its bookkeeping is freed. The result is not
    // checked, because a test that stops early may already have ended the heap.
    DosSubUnsetMem(base_);
    EXPECT_EQ(DosFreeMem(base_), NO_ERROR);
  }

  // Offsets count from the start of the region, not from the first block, so record i lies at
  // SUBALLOC_OVERHEAD + i * kRecord. There is no range check: at(kSize) is the address just past
  // the end.
  char* at(ULONG off) const { return static_cast<char*>(base_) + off; }

  // A refusal is recorded as a non-fatal failure and null is returned, so the calling test carries
  // on.
  PVOID take(ULONG cb) {
    PVOID p = nullptr;
    EXPECT_EQ(DosSubAllocMem(base_, &p, cb), NO_ERROR) << cb;
    return p;
  }

  // Takes blocks of cb bytes until the heap refuses; returns them.
  std::vector<PVOID> drain(ULONG cb) {
    // Blocks are kept in the order they were handed out and stay allocated. Afterwards the heap
    // has no hole of cb bytes left, though smaller ones may remain.
    std::vector<PVOID> got;
    for (;;) {
      PVOID p = nullptr;
      const APIRET rc = DosSubAllocMem(base_, &p, cb);
      if (rc != NO_ERROR) {
        EXPECT_EQ(rc, ERROR_DOSSUB_NOMEM);
        return got;
      }
      got.push_back(p);
    }
  }

  PVOID base_ = nullptr;
};

TEST_F(SubHeap, ExactCapacityThenNoMemWithResultUntouched) {
  std::vector<PVOID> blocks;
  for (ULONG i = 0; i < kBlocks; ++i) {
    blocks.push_back(take(kRecord));
    // Each block gets its own value, 1 to 10, and is checked only after all are filled, so an
    // overlap would show as a neighbour's value.
    std::memset(blocks.back(), static_cast<int>(i + 1), kRecord);
  }
  // Blocks lie back to back behind the bookkeeping, each its own 400 bytes.
  for (ULONG i = 0; i < kBlocks; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    EXPECT_EQ(blocks[i], at(SUBALLOC_OVERHEAD + i * kRecord));
    const auto* b = static_cast<const unsigned char*>(blocks[i]);
    EXPECT_TRUE(std::all_of(b, b + kRecord, [&](unsigned char c) { return c == i + 1; }));
  }
  PVOID sentinel = &sentinel;
  EXPECT_EQ(DosSubAllocMem(base_, &sentinel, kRecord), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(sentinel, &sentinel);
  // 8 bytes is the smallest block after rounding, so this refusal shows that not even one granule
  // is left over.
  EXPECT_EQ(DosSubAllocMem(base_, &sentinel, 8), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(sentinel, &sentinel);
}

// The suite name differs from SubHeap because gtest does not allow TEST and TEST_F to share one
// suite.
TEST(SubHeapPool, RecordPoolHoldsAllButOneOfItsRawBlocks) {
  // The program's pool: 816000 bytes, 400 per record; the bookkeeping costs
  // exactly one of the 2040 blocks the bytes would give.
  const ULONG size = 816000;
  PVOID base = nullptr;
  ASSERT_EQ(DosAllocMem(&base, size, PAG_READ | PAG_WRITE), NO_ERROR);
  ASSERT_EQ(DosSubSetMem(base, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, size), NO_ERROR);
  ULONG n = 0;
  PVOID p = nullptr;
  while (DosSubAllocMem(base, &p, kRecord) == NO_ERROR) ++n;
  // 2039 * 400 = 815600, which leaves 400 bytes for the bookkeeping and any unused rest.
  EXPECT_EQ(n, 2039u);
  EXPECT_EQ(DosSubUnsetMem(base), NO_ERROR);
  EXPECT_EQ(DosFreeMem(base), NO_ERROR);
}

TEST_F(SubHeap, SizesRoundUpToTheGranule) {
  // Each distance between neighbours shows the rounded size of the earlier block: 1 becomes 8, 9
  // becomes 16, 8 stays 8. With the last 1 the four blocks use 40 bytes, the amount subtracted in
  // the final request.
  const char* a = static_cast<char*>(take(1));
  const char* b = static_cast<char*>(take(9));
  const char* c = static_cast<char*>(take(8));
  const char* d = static_cast<char*>(take(1));
  EXPECT_EQ(b - a, 8);
  EXPECT_EQ(c - b, 16);
  EXPECT_EQ(d - c, 8);
  // The rest of the heap is still one block.
  EXPECT_NE(take(kBlocks * kRecord - 40), nullptr);
}

TEST_F(SubHeap, FreedBlockIsReusedInPlace) {
  std::vector<PVOID> blocks = drain(kRecord);
  ASSERT_EQ(blocks.size(), kBlocks);
  EXPECT_EQ(DosSubFreeMem(base_, blocks[4], kRecord), NO_ERROR);
  EXPECT_EQ(take(kRecord), blocks[4]);
  EXPECT_TRUE(drain(kRecord).empty());
}

TEST_F(SubHeap, FreeingInAnyOrderMergesBackIntoOneBlock) {
  // The orders exercise different merges. Ascending joins each block to the free space in front of
  // it, descending to the space behind. In the third order, freeing 2 after 1 and 3 has to join
  // both sides at once.
  const std::vector<std::vector<ULONG>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
      {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
      {1, 3, 5, 7, 9, 0, 2, 4, 6, 8},
      {4, 5, 3, 6, 2, 7, 1, 8, 0, 9},
      {0, 9, 2, 7, 4, 5, 6, 3, 8, 1},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE("freed in the order " + ::testing::PrintToString(order));
    std::vector<PVOID> blocks = drain(kRecord);
    EXPECT_EQ(blocks.size(), kBlocks);
    if (blocks.size() != kBlocks) continue;
    for (const ULONG i : order) EXPECT_EQ(DosSubFreeMem(base_, blocks[i], kRecord), NO_ERROR) << "block " << i;
    // Only a fully merged free list has room for the whole heap at once.
    PVOID whole = nullptr;
    EXPECT_EQ(DosSubAllocMem(base_, &whole, kBlocks * kRecord), NO_ERROR);
    EXPECT_EQ(whole, at(SUBALLOC_OVERHEAD));
    if (whole != nullptr) {
      // All orders run on the same heap, so the whole block must go back or the next round would
      // find nothing to drain.
      EXPECT_EQ(DosSubFreeMem(base_, whole, kBlocks * kRecord), NO_ERROR);
    }
  }
}

TEST_F(SubHeap, MixedRecordAndScratchBlocks) {
  // 400 | 200 | 200 | 400 ... the heap is filled exactly.
  PVOID r1 = take(kRecord);
  PVOID s1 = take(kScratch);
  PVOID s2 = take(kScratch);
  PVOID r2 = take(kRecord);
  std::vector<PVOID> rest = drain(kRecord);
  // The four blocks above take 400 + 200 + 200 + 400 = 1200 bytes, the room of three records.
  EXPECT_EQ(rest.size(), kBlocks - 3);
  PVOID none = nullptr;
  EXPECT_EQ(DosSubAllocMem(base_, &none, kScratch), ERROR_DOSSUB_NOMEM);

  // Two neighbouring scratch blocks give back room for one record.
  EXPECT_EQ(DosSubFreeMem(base_, s1, kScratch), NO_ERROR);
  // The hole is only 200 bytes while s2 is still in use. Once s2 is freed too, the merged hole
  // starts at s1, which is where the record must land.
  EXPECT_EQ(DosSubAllocMem(base_, &none, kRecord), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(DosSubFreeMem(base_, s2, kScratch), NO_ERROR);
  EXPECT_EQ(take(kRecord), s1);

  // A record gives room for two scratch blocks.
  EXPECT_EQ(DosSubFreeMem(base_, r2, kRecord), NO_ERROR);
  EXPECT_EQ(take(kScratch), r2);
  EXPECT_EQ(take(kScratch), static_cast<char*>(r2) + kScratch);
  EXPECT_EQ(DosSubAllocMem(base_, &none, kScratch), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(r1, at(SUBALLOC_OVERHEAD));
}

TEST_F(SubHeap, FirstFitTakesTheLowestHoleThatFits) {
  std::vector<PVOID> blocks = drain(kRecord);
  ASSERT_EQ(blocks.size(), kBlocks);
  // Holes: one record at 2, two records at 5..6.
  ASSERT_EQ(DosSubFreeMem(base_, blocks[2], kRecord), NO_ERROR);
  ASSERT_EQ(DosSubFreeMem(base_, blocks[5], kRecord), NO_ERROR);
  ASSERT_EQ(DosSubFreeMem(base_, blocks[6], kRecord), NO_ERROR);
  // 800 bytes do not fit the 400-byte hole at 2, so the search must pass it and use the merged
  // hole at 5..6. That leaves block 2 as the only hole, and the two scratch blocks split it from
  // the front.
  EXPECT_EQ(take(2 * kRecord), blocks[5]);
  EXPECT_EQ(take(kScratch), blocks[2]);
  EXPECT_EQ(take(kScratch), static_cast<char*>(blocks[2]) + kScratch);
}

TEST_F(SubHeap, RefusedFreesChangeNothing) {
  std::vector<PVOID> blocks = drain(kRecord);
  ASSERT_EQ(blocks.size(), kBlocks);
  ASSERT_EQ(DosSubFreeMem(base_, blocks[3], kRecord), NO_ERROR);
  ASSERT_EQ(DosSubFreeMem(base_, blocks[7], kRecord), NO_ERROR);

  int local = 0;
  struct Case {
    const char* what;
    PVOID pb;
    ULONG cb;
    APIRET rc;
  };
  // Records 3 and 7 are free, at heap offsets 1200 and 2800. A range that touches free space is an
  // overlap, even when it starts in a used block: blocks[2] with 800 bytes covers 800 to 1600 and
  // so reaches record 3. A bad address gives ERROR_INVALID_PARAMETER, while a valid start with
  // size 0 or an end past the heap gives ERROR_DOSSUB_BADSIZE: blocks[9] with 800 bytes would end
  // at 4400 of 4000.
  const Case cases[] = {
      {"double free", blocks[3], kRecord, ERROR_DOSSUB_OVERLAP},
      {"inside a free block", at(SUBALLOC_OVERHEAD + 7 * kRecord + 8), 8, ERROR_DOSSUB_OVERLAP},
      {"runs into the free block behind", blocks[2], 2 * kRecord, ERROR_DOSSUB_OVERLAP},
      {"starts inside the free block in front", at(SUBALLOC_OVERHEAD + 3 * kRecord + 200), kRecord,
       ERROR_DOSSUB_OVERLAP},
      {"foreign pointer", &local, sizeof local, ERROR_INVALID_PARAMETER},
      {"the bookkeeping", base_, 8, ERROR_INVALID_PARAMETER},
      {"just past the heap", at(kSize), kRecord, ERROR_INVALID_PARAMETER},
      {"misaligned", at(SUBALLOC_OVERHEAD + 4), kRecord, ERROR_INVALID_PARAMETER},
      {"null", nullptr, kRecord, ERROR_INVALID_PARAMETER},
      {"size 0", blocks[0], 0, ERROR_DOSSUB_BADSIZE},
      {"runs past the heap", blocks[9], 2 * kRecord, ERROR_DOSSUB_BADSIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DosSubFreeMem(base_, c.pb, c.cb), c.rc);
  }

  // Exactly the two holes are free, nothing else.
  std::vector<PVOID> again = drain(kRecord);
  EXPECT_EQ(again, (std::vector<PVOID>{blocks[3], blocks[7]}));
}

TEST_F(SubHeap, UnpreparedOrEndedRegionIsRefused) {
  PVOID other = nullptr;
  ASSERT_EQ(DosAllocMem(&other, 4096, PAG_READ | PAG_WRITE), NO_ERROR);
  PVOID p = &p;
  // A region that was allocated but never prepared is told apart from a null base, which gives
  // ERROR_INVALID_PARAMETER.
  EXPECT_EQ(DosSubAllocMem(other, &p, kRecord), ERROR_DOSSUB_BADSELECTOR);
  EXPECT_EQ(DosSubAllocMem(nullptr, &p, kRecord), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(p, &p);
  EXPECT_EQ(DosSubFreeMem(other, static_cast<char*>(other) + SUBALLOC_OVERHEAD, kRecord),
            ERROR_DOSSUB_BADSELECTOR);
  EXPECT_EQ(DosSubUnsetMem(other), ERROR_DOSSUB_BADSELECTOR);
  EXPECT_EQ(DosFreeMem(other), NO_ERROR);

  // This block is still allocated when the heap is ended. Preparing the region again must forget
  // it, so the last drain finds all 10 records and not 9.
  PVOID block = take(kRecord);
  EXPECT_EQ(DosSubUnsetMem(base_), NO_ERROR);
  EXPECT_EQ(DosSubAllocMem(base_, &p, kRecord), ERROR_DOSSUB_BADSELECTOR);
  EXPECT_EQ(DosSubFreeMem(base_, block, kRecord), ERROR_DOSSUB_BADSELECTOR);

  // Prepared again, the heap starts empty.
  ASSERT_EQ(DosSubSetMem(base_, DOSSUB_INIT, kSize), NO_ERROR);
  EXPECT_EQ(drain(kRecord).size(), kBlocks);
}

TEST_F(SubHeap, BadSetAndAllocArguments) {
  PVOID p = &p;
  EXPECT_EQ(DosSubAllocMem(base_, &p, 0), ERROR_DOSSUB_BADSIZE);
  EXPECT_EQ(DosSubAllocMem(base_, nullptr, kRecord), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSubAllocMem(base_, &p, kSize), ERROR_DOSSUB_NOMEM);
  // Rounding this size up to a multiple of 8 in 32-bit arithmetic would wrap to 0, so the refusal
  // must not depend on the wrapped value.
  EXPECT_EQ(DosSubAllocMem(base_, &p, 0xFFFFFFFF), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(p, &p);

  EXPECT_EQ(DosSubSetMem(base_, 0, kSize), ERROR_DOSSUB_BADFLAG);
  EXPECT_EQ(DosSubSetMem(base_, DOSSUB_GROW, kSize), ERROR_DOSSUB_BADFLAG);
  EXPECT_EQ(DosSubSetMem(base_, DOSSUB_INIT | 0x100, kSize), ERROR_DOSSUB_BADFLAG);
  // A size equal to the bookkeeping leaves no room for a block.
  EXPECT_EQ(DosSubSetMem(base_, DOSSUB_INIT, SUBALLOC_OVERHEAD), ERROR_DOSSUB_BADSIZE);
  // The shortened size keeps the range inside the region (4 + kSize - 8 is below kSize), so the
  // misaligned base is the one thing wrong.
  EXPECT_EQ(DosSubSetMem(at(4), DOSSUB_INIT, kSize - 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSubSetMem(nullptr, DOSSUB_INIT, kSize), ERROR_INVALID_PARAMETER);
  // The refused calls left the heap as it was.
  EXPECT_EQ(drain(kRecord).size(), kBlocks);
}

TEST_F(SubHeap, HeapSizeIsRoundedDownToTheGranule) {
  // This prepares the region again without ending the first heap, and the new size replaces the
  // old one. Of the 807 bytes behind the bookkeeping 800 count, enough for two records, and the
  // odd 7 cannot serve even an 8-byte request.
  ASSERT_EQ(DosSubSetMem(base_, DOSSUB_INIT, SUBALLOC_OVERHEAD + 2 * kRecord + 7), NO_ERROR);
  EXPECT_EQ(drain(kRecord).size(), 2u);
  PVOID p = nullptr;
  EXPECT_EQ(DosSubAllocMem(base_, &p, 8), ERROR_DOSSUB_NOMEM);
}

TEST_F(SubHeap, ThreadsShareOneHeap) {
  // Each thread takes a block, stamps it with its id, checks the stamp and
  // gives the block back. A block handed to two threads at once, or lost
  // bookkeeping, shows up as a conflict or as a heap that is no longer whole.
  std::atomic<int> conflicts{0};
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t) {
    // t is captured by value because the loop changes it while the threads run. Ids start at 1, so
    // a stamp differs from zeroed memory.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2000; ++round) {
        PVOID p = nullptr;
        // Four threads hold at most 4 * 200 = 800 of 4000 bytes. A refusal is skipped without
        // being counted as a conflict.
        if (DosSubAllocMem(base_, &p, kScratch) != NO_ERROR) continue;
        auto* b = static_cast<unsigned char*>(p);
        std::memset(b, t, kScratch);
        // Yielding between stamp and check gives another thread the chance to write into the block
        // if it was handed out twice.
        std::this_thread::yield();
        if (!std::all_of(b, b + kScratch, [&](unsigned char c) { return c == t; })) ++conflicts;
        if (DosSubFreeMem(base_, p, kScratch) != NO_ERROR) ++conflicts;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(conflicts, 0);
  // Ten records fit only if all the 200-byte blocks came back and merged again.
  EXPECT_EQ(drain(kRecord).size(), kBlocks);
}

}  // namespace
