// The record store's blocks: sizes that follow the record count, stable addresses, and every
// failure leaving the store as the user was told.
#include "core/record_store.h"

#include "platform_runtime.h"
#include "platform_testing.h"
#include "program_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

using platform::testing::LiveGlobalBlocks;
using program_testing::BoxRecorder;
using program_testing::ShownBox;

namespace {

// Each test starts from a fresh program state. The baseline_ count of live global blocks is taken
// at that point, so later checks can state exactly how many blocks the store itself should own.
class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    baseline_ = LiveGlobalBlocks();
  }
  void TearDown() override {
    // A test that stops early at an ASSERT can leave a planned failure behind, so it is called off
    // before the state is reset.
    platform::testing::StopMemoryFailures();
    testing_support::StartLikeANewProcess();
  }

  // A store of n records, each filled with its own byte pattern.
  void Fill(WORD n) {
    // InitStore is given bytes, not records, so the count is set by hand before LockStore runs.
    // For n = 249 the request is 63744 bytes.
    ASSERT_EQ(InitStore(static_cast<DWORD>(n) * RECORD_SIZE), 1);
    RecordCount = n;
    ASSERT_EQ(LockStore(), 1);
    for (WORD i = 0; i < n; i++) std::memset(RecordTable[i], Pattern(i), RECORD_SIZE);
    UnlockStore();
  }
  // Neighbouring records differ, and the bytes repeat only after 256 records. Record 0 holds 1,
  // record 1 holds 8 and record 250 holds 215, so mixing up the first records of two blocks shows.
  static int Pattern(int i) { return (i * 7 + 1) & 0xFF; }
  bool RecordIntact(int i) const {
    // The record is read without a lock of its own, so this check relies on RecordTable's
    // addresses staying good after UnlockStore.
    const BYTE* p = reinterpret_cast<const BYTE*>(RecordTable[i]);
    for (int b = 0; b < RECORD_SIZE; b++)
      if (p[b] != Pattern(i)) return false;
    return true;
  }
  // Adds one record as the Add dialog does.
  int Add() {
    // An empty store has no block to grow, so the first record goes through InitStore. RecordCount
    // still has its old value during the growing, the locking and the write: the new record's
    // index is the old count, and a failure leaves the count alone.
    if (!(RecordCount == 0 ? InitStore(RECORD_SIZE) : GrowStore())) return 0;
    if (!LockStore()) return 0;
    std::memset(RecordTable[RecordCount], Pattern(RecordCount), RECORD_SIZE);
    UnlockStore();
    RecordCount++;
    return 1;
  }
  // The sizes come from the heap through GlobalSize, not from the record count, so a block that
  // was not resized shows.
  std::vector<DWORD> BlockSizes() const {
    std::vector<DWORD> sizes;
    for (WORD j = 0; j < BlockCount; j++) sizes.push_back(GlobalSize(BlockTable[j]));
    return sizes;
  }

  size_t baseline_ = 0;
};

TEST_F(RecordStoreTest, InitStoreSizesEveryBlockToItsRecords) {
  // clang-format off
  struct Case {
    // Bytes asked for. A block holds at most 250 records of 256 bytes, 64000 in all, so 64256
    // bytes become one full block and one of a single record.
    DWORD size;
    std::vector<DWORD> blocks;
  } cases[] = {
      {0, {}},
      {256, {256}},
      {300, {256}},  // only whole records count
      {64000, {64000}},
      {64256, {64000, 256}},
      {256000, {64000, 64000, 64000, 64000}},
  };
  // clang-format on
  BoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The blocks of the case before must go first, or the live count below would include them.
    ClearStore();
    ASSERT_EQ(InitStore(c.size), 1);
    EXPECT_EQ(BlockSizes(), c.blocks);
    EXPECT_EQ(LiveGlobalBlocks(), baseline_ + c.blocks.size());
    for (WORD j = 0; j < BlockCount; j++) {
      const BYTE* p = static_cast<const BYTE*>(GlobalLock(BlockTable[j]));
      ASSERT_NE(p, nullptr);
      std::vector<BYTE> zeros(GlobalSize(BlockTable[j]), 0);
      EXPECT_EQ(std::memcmp(p, zeros.data(), zeros.size()), 0) << "block " << j << " not zero-filled";
      GlobalUnlock(BlockTable[j]);
    }
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RecordStoreTest, GrowsAndShrinksAcrossTheBlockBoundaryKeepingAddresses) {
  BoxRecorder boxes;
  Fill(249);
  // Growing the first block from 63744 to 64000 bytes must not move it, so this address is
  // compared again once the second block exists.
  MusicRecord* first = RecordTable[0];

  ASSERT_EQ(Add(), 1);  // the 250th record fills the first block
  EXPECT_EQ(BlockSizes(), (std::vector<DWORD>{64000}));
  ASSERT_EQ(Add(), 1);  // the 251st starts a second block
  EXPECT_EQ(BlockSizes(), (std::vector<DWORD>{64000, 256}));
  EXPECT_EQ(RecordTable[0], first);
  for (int i = 0; i < 251; i++) ASSERT_TRUE(RecordIntact(i)) << i;

  RecordCount--;  // deleting the last record gives the second block back
  // ShrinkStore works from the count already lowered: 250 records fit the first block exactly, so
  // the second is freed instead of being kept at size zero.
  ASSERT_EQ(ShrinkStore(), 1);
  EXPECT_EQ(BlockCount, 1);
  EXPECT_EQ(LiveGlobalBlocks(), baseline_ + 1);

  ASSERT_EQ(Add(), 1);  // and adding again makes a new one that locks
  EXPECT_EQ(BlockSizes(), (std::vector<DWORD>{64000, 256}));
  EXPECT_EQ(LockStore(), 1);
  UnlockStore();
  for (int i = 0; i < 251; i++) ASSERT_TRUE(RecordIntact(i)) << i;

  // Down to one record inside a block, then none: the only block goes.
  ClearStore();
  Fill(1);
  RecordCount = 0;
  ASSERT_EQ(ShrinkStore(), 1);
  EXPECT_EQ(BlockCount, 0);
  EXPECT_EQ(LiveGlobalBlocks(), baseline_);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RecordStoreTest, LockStoreSetsTheNextRecordEntryOfAFullStore) {
  Fill(RECORD_LIMIT);
  std::vector<BYTE> before(RECORD_LIMIT * RECORD_SIZE);
  for (int i = 0; i < RECORD_LIMIT; i++) std::memcpy(&before[i * RECORD_SIZE], RecordTable[i], RECORD_SIZE);

  // Fill locked the store while it was still all zeros. This second lock meets records with data
  // in them, and the copy taken above shows whether it changed a byte.
  ASSERT_EQ(LockStore(), 1);
  UnlockStore();
  EXPECT_EQ(BlockCount, 4);
  // The last record of each block must end where the block ends. For j = 1, record 499 plus its
  // 256 bytes is the address of record 250 plus BLOCK_SIZE.
  for (int j = 0; j < 4; j++)
    EXPECT_EQ(reinterpret_cast<BYTE*>(RecordTable[j * 250 + 249]) + RECORD_SIZE,
              reinterpret_cast<BYTE*>(RecordTable[j * 250]) + BLOCK_SIZE);
  // Entry 1000 is the place right after the last block, and is part of the table.
  EXPECT_EQ(reinterpret_cast<BYTE*>(RecordTable[RECORD_LIMIT]),
            reinterpret_cast<BYTE*>(RecordTable[999]) + RECORD_SIZE);
  for (int i = 0; i < RECORD_LIMIT; i++)
    ASSERT_EQ(std::memcmp(&before[i * RECORD_SIZE], RecordTable[i], RECORD_SIZE), 0) << i;
}

TEST_F(RecordStoreTest, EmptyStoreLocksWithoutChangeAndClearEmptiesEveryEntry) {
  ASSERT_EQ(LockStore(), 1);
  // Without a block there is no place for a next record either, so even entry 0 stays null.
  for (MusicRecord* entry : RecordTable) ASSERT_EQ(entry, nullptr);

  // 300 records make two blocks, of 250 and 50, so clearing has to free both. The loop below walks
  // the whole table, including entries past the count.
  Fill(300);
  ASSERT_EQ(LockStore(), 1);
  UnlockStore();
  ClearStore();
  EXPECT_EQ(RecordCount, 0);
  EXPECT_EQ(BlockCount, 0);
  for (MusicRecord* entry : RecordTable) ASSERT_EQ(entry, nullptr);
  EXPECT_EQ(LiveGlobalBlocks(), baseline_);
}

TEST_F(RecordStoreTest, FailuresTellTheUserAndLeaveTheStoreAsDocumented) {
  using namespace platform::testing;
  // clang-format off
  struct Case {
    const char* name;
    WORD records;                  // the store before the operation
    std::function<void()> plan;    // the allocation that fails
    std::function<int()> operation;
    const char* message;
    std::vector<DWORD> blocks_after;
  } cases[] = {
      {"second block of a load", 0, [] { FailGlobalAlloc(1, 1); }, [] { return InitStore(64256); },
       "\nNot enough memory to initialize database", {}},
      {"first block yields no address", 0, [] { FailGlobalLocks(0, 1); }, [] { return InitStore(512); },
       "\nNot enough memory to initialize database", {}},
      {"new block for the 251st record", 250, [] { FailGlobalAlloc(0, 1); }, [] { return GrowStore(); },
       "\nOut of memory", {64000}},
      {"last block grows to a full segment", 249, [] { FailGlobalReAlloc(0, 1); }, [] { return GrowStore(); },
       "\nCannot allocate memory for last record in segment", {249 * 256}},
      {"last block grows by one record", 10, [] { FailGlobalReAlloc(0, 1); }, [] { return GrowStore(); },
       "\nCannot allocate memory for additional record", {2560}},
      {"last block shrinks after a delete", 10,
       [] {
         // The count goes down before the shrink is tried, so when it fails the block still has
         // its 2560 bytes, room for ten records with nine counted.
         RecordCount--;
         FailGlobalReAlloc(0, 1);
       },
       [] { return ShrinkStore(); }, "\nUnable to shrink data segment", {2560}},
      {"third block yields no address", 600, [] { FailGlobalLocks(2, 1); }, [] { return LockStore(); },
       "\nPointer to Segment #2 is invalid", {64000, 64000, 100 * 256}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopMemoryFailures();
    ClearStore();
    if (c.records) Fill(c.records);
    // Taken before the plan runs, because the shrink case lowers RecordCount inside its plan. The
    // bytes of all ten records are still checked at the end.
    WORD count = RecordCount;
    BoxRecorder boxes;
    // The plan starts only after Fill, whose own allocations and locks would otherwise use it up.
    // Its first number is how many calls still succeed: FailGlobalLocks(2, 1) on 600 records lets
    // two blocks lock and fails the third, Segment #2.
    c.plan();
    EXPECT_EQ(c.operation(), 0);
    StopMemoryFailures();
    EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, c.message}}));
    // A failed load gives back even the block it had already made, while a failed grow, shrink or
    // lock leaves the blocks at their old sizes.
    EXPECT_EQ(BlockSizes(), c.blocks_after);
    EXPECT_EQ(LiveGlobalBlocks(), baseline_ + c.blocks_after.size());
    for (int i = 0; i < count; i++) ASSERT_TRUE(RecordIntact(i)) << i;
  }
}

TEST(RecordFields, AFieldWithoutItsZeroEndsAtItsWidth) {
  MusicRecord record;
  std::memset(&record, 0, sizeof record);
  // Artist fills its 41 bytes with no zero; Title follows at byte 41.
  std::memset(record.Artist, 'A', sizeof record.Artist);
  std::strcpy(record.Title, "Blue Train");
  // Five digits fill Year with no room for a zero, and Keywords is filled up to Reserved at 202. A
  // length that ignored the field's width would run on into the K or R bytes.
  std::memcpy(record.Year, "19579", 5);
  std::memset(record.Keywords, 'K', sizeof record.Keywords);
  std::memset(record.Reserved, 'R', sizeof record.Reserved);

  const size_t offsets[FIELD_COUNT] = {offsetof(MusicRecord, Artist), offsetof(MusicRecord, Title),
                                       offsetof(MusicRecord, Label),  offsetof(MusicRecord, Class),
                                       offsetof(MusicRecord, Format), offsetof(MusicRecord, SortName),
                                       offsetof(MusicRecord, Year),   offsetof(MusicRecord, Keywords)};
  // The expected offsets come from the struct itself, so a FieldLayout row that falls out of step
  // with MusicRecord fails under its field number.
  for (int f = 0; f < FIELD_COUNT; f++) EXPECT_EQ(FieldLayout[f].Offset, offsets[f]) << f;
  EXPECT_EQ(offsetof(MusicRecord, Reserved), 202u);

  EXPECT_EQ(FieldLength(&record, FIELD_ARTIST), 41);
  EXPECT_EQ(FieldLength(&record, FIELD_TITLE), 10);
  EXPECT_EQ(FieldLength(&record, FIELD_YEAR), 5);
  EXPECT_EQ(FieldLength(&record, FIELD_KEYWORDS), 41);
  EXPECT_EQ(FieldPtr(&record, FIELD_TITLE), record.Title);

  char text[64];
  GetFieldText(&record, FIELD_ARTIST, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(41, 'A'));
  GetFieldText(&record, FIELD_KEYWORDS, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(41, 'K'));
  char small[8];
  // Eight bytes hold seven characters and the zero, so the ten characters of the title are cut
  // after "Blue Tr".
  GetFieldText(&record, FIELD_TITLE, small, sizeof small);
  EXPECT_STREQ(small, "Blue Tr");
}

}  // namespace
