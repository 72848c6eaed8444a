// The sort: orders under every kind of key, the exact passes of the exchange sort, fields without
// their terminating zero, whole records moved, and the two failures.
#include "core/sort_engine.h"

#include "core/record_store.h"
#include "listview/list_view.h"
#include "platform_runtime.h"
#include "platform_testing.h"
#include "program_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using platform::testing::LiveGlobalBlocks;
using program_testing::BoxRecorder;
using program_testing::ShownBox;

namespace {

// Each fixture record names itself in Keywords, which is never a key.
struct Row {
  const char* artist;
  const char* title = "";
  const char* year = "";
  const char* name = "";
};

// Tests build a store with Load or MakeStore, choose the keys with Spec, run SortRecords and read
// the result back through Names or Bytes. The baseline_ count shows whether a sort left a block
// behind.
class SortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    baseline_ = LiveGlobalBlocks();
  }
  void TearDown() override {
    platform::testing::StopMemoryFailures();
    testing_support::StartLikeANewProcess();
  }

  // Load, Names and Bytes use the RecordTable addresses after this unlock, so the lock here is
  // needed for its effect on the table, not to protect the access.
  void MakeStore(WORD n) {
    ASSERT_EQ(InitStore(static_cast<DWORD>(n) * RECORD_SIZE), 1);
    RecordCount = n;
    ASSERT_EQ(LockStore(), 1);
    UnlockStore();
  }
  void Load(const std::vector<Row>& rows) {
    MakeStore(static_cast<WORD>(rows.size()));
    for (size_t i = 0; i < rows.size(); i++) {
      MusicRecord* r = RecordTable[i];
      // lstrcpyn ends the text inside the field, so records loaded this way have their zeros. Year
      // takes four digits and a zero. Tests that need a full field write its bytes themselves.
      lstrcpyn(r->Artist, rows[i].artist, sizeof r->Artist);
      lstrcpyn(r->Title, rows[i].title, sizeof r->Title);
      lstrcpyn(r->Year, rows[i].year, sizeof r->Year);
      lstrcpyn(r->Keywords, rows[i].name, sizeof r->Keywords);
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Keywords is read up to its zero, which Load guarantees; records filled with raw bytes are
    // compared through Bytes instead.
    for (WORD i = 0; i < RecordCount; i++) names.push_back(RecordTable[i]->Keywords);
    return names;
  }
  std::vector<std::array<BYTE, RECORD_SIZE>> Bytes() const {
    std::vector<std::array<BYTE, RECORD_SIZE>> out(RecordCount);
    for (WORD i = 0; i < RecordCount; i++) std::memcpy(out[i].data(), RecordTable[i], RECORD_SIZE);
    return out;
  }
  // Keys left out become SORT_NONE, so no key of an earlier case can go on deciding.
  static void Spec(SortKey k1, SortKey k2 = {SORT_NONE, 0}, SortKey k3 = {SORT_NONE, 0}) {
    SortSpec = {{k1, k2, k3}, 0};
  }

  size_t baseline_ = 0;
};

// These are the field numbers a SortKey carries, from 0 for ARTIST to 6 for YEAR, so their order
// here matters. The values -1 and 9 used below fall outside that range.
enum { ARTIST, TITLE, LABEL, CLASS, FORMAT, SORTNAME, YEAR };
constexpr int ASC = 0, DESC = 1;

TEST_F(SortTest, OrdersByEveryKindOfKey) {
  // Case and accent decide only between texts whose letters are the same: "abc" goes before "ABC",
  // but both go before "abd" because the third letter settles it first.
  struct Case {
    const char* what;
    // A later key is asked only when the earlier ones tie. With Artist given twice, the two B
    // records tie both times, and Year descending then puts 2000 before 1990.
    SortKey keys[3];
    // Year compares character by character: "1985" goes before "199" because 8 is below 9 in third
    // place, and "85" goes last because its 8 is above the leading 1 or 2 of the others.
    std::vector<Row> rows;
    // The last case traced: from B1, C, A, B2 the gap-2 pass exchanges B1 with A and then C with
    // B2, which gives A, B2, B1, C. The gap-1 pass finds nothing to exchange.
    std::vector<std::string> expected;
  } cases[] = {
      // clang-format off
      {"Year is text: 1985 before 199, 85 after both, empty first",
       {{YEAR, ASC}, {SORT_NONE, 0}, {SORT_NONE, 0}},
       {{"", "", "85", "a"}, {"", "", "199", "b"}, {"", "", "1985", "c"}, {"", "", "", "d"}, {"", "", "2001", "e"}},
       {"d", "c", "b", "e", "a"}},
      {"an empty Artist comes first ascending",
       {{ARTIST, ASC}, {SORT_NONE, 0}, {SORT_NONE, 0}},
       {{"Vurov", "", "", "v"}, {"", "", "", "empty"}, {"Abel", "", "", "a"}},
       {"empty", "a", "v"}},
      {"and last descending",
       {{ARTIST, DESC}, {SORT_NONE, 0}, {SORT_NONE, 0}},
       {{"Vurov", "", "", "v"}, {"", "", "", "empty"}, {"Abel", "", "", "a"}},
       {"v", "a", "empty"}},
      {"a None second key still lets the third decide",
       {{ARTIST, ASC}, {SORT_NONE, DESC}, {TITLE, ASC}},
       {{"B", "Zeta", "", "b-z"}, {"A", "Mid", "", "a-m"}, {"B", "Alpha", "", "b-a"}, {"A", "Low", "", "a-l"}},
       {"a-l", "a-m", "b-a", "b-z"}},
      {"artists descending, each one's titles ascending",
       {{ARTIST, DESC}, {TITLE, ASC}, {SORT_NONE, 0}},
       {{"A", "2", "", "a2"}, {"C", "1", "", "c1"}, {"A", "1", "", "a1"}, {"C", "2", "", "c2"}},
       {"c1", "c2", "a1", "a2"}},
      {"the same field twice: the second never decides, the third does",
       {{ARTIST, ASC}, {ARTIST, DESC}, {YEAR, DESC}},
       {{"B", "", "1990", "b90"}, {"A", "", "1970", "a70"}, {"B", "", "2000", "b00"}, {"A", "", "1980", "a80"}},
       {"a80", "a70", "b00", "b90"}},
      {"texts that differ in case or accent are unequal, letters first",
       {{ARTIST, ASC}, {SORT_NONE, 0}, {SORT_NONE, 0}},
       {{"ABC", "", "", "ABC"}, {"\xC9" "clair", "", "", "Eclair-acute"}, {"abc", "", "", "abc"},
        {"Eclair", "", "", "Eclair"}, {"Ezra", "", "", "Ezra"}, {"abd", "", "", "abd"}},
       // clang-format on
       {"abc", "ABC", "abd", "Eclair", "Eclair-acute", "Ezra"}},
      {"field numbers outside 0 to 6 are no key",
       {{-1, ASC}, {9, ASC}, {TITLE, ASC}},
       {{"A", "b", "", "ab"}, {"B", "a", "", "ba"}},
       {"ba", "ab"}},
      // Not a stable sort: the gap-2 pass swaps B1 past B2, and no later pass swaps equal records.
      {"equal records keep the order the exact passes leave",
       {{ARTIST, ASC}, {SORT_NONE, 0}, {SORT_NONE, 0}},
       {{"B", "", "", "B1"}, {"C", "", "", "C"}, {"A", "", "", "A"}, {"B", "", "", "B2"}},
       {"A", "B2", "B1", "C"}},
  };
  BoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Load(c.rows);
    Spec(c.keys[0], c.keys[1], c.keys[2]);
    SortRecords();
    EXPECT_EQ(Names(), c.expected);
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SortTest, RecordsEqualInEveryKeyAreNeverExchanged) {
  std::vector<Row> rows;
  std::vector<std::string> names;
  // Row keeps only pointers, so the labels need storage that lasts beyond the loop that makes
  // them.
  static char labels[40][4];
  for (int i = 0; i < 40; i++) {
    std::snprintf(labels[i], sizeof labels[i], "%d", i);
    rows.push_back({"Same", "Same", "1999", labels[i]});
    names.push_back(labels[i]);
  }
  Load(rows);
  // One key is descending: a comparison that merely turned its ascending answer round would report
  // equal records as out of order and exchange them. RecordPrecedes must give 0 both ways.
  Spec({ARTIST, DESC}, {TITLE, ASC}, {YEAR, ASC});
  SortRecords();
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(RecordPrecedes(1, 0), 0);
  EXPECT_EQ(RecordPrecedes(0, 1), 0);
}

// A field of a damaged file may fill its whole width: it is compared as the text within it, and
// what lies behind (the next field) never decides.
TEST_F(SortTest, FieldsWithoutTheirZeroCompareWithinTheirWidth) {
  MakeStore(2);
  for (int i = 0; i < 2; i++) {
    MusicRecord* r = RecordTable[i];
    std::memset(r->Artist, 'M', sizeof r->Artist);
    std::memset(r->Year, '9', sizeof r->Year);
    std::memset(r->SortName, 's', sizeof r->SortName);
  }
  // Behind the full fields: Title and Keywords, which would decide if the comparison ran on.
  lstrcpy(RecordTable[0]->Title, "b");
  lstrcpy(RecordTable[1]->Title, "a");
  lstrcpy(RecordTable[0]->Keywords, "b");
  lstrcpy(RecordTable[1]->Keywords, "a");
  auto before = Bytes();
  for (int field : {ARTIST, YEAR}) {
    SCOPED_TRACE(field);
    Spec({field, ASC});
    // Record 1 has the smaller text behind each full field, so a comparison running past the width
    // would answer 1 here.
    EXPECT_EQ(RecordPrecedes(1, 0), 0);
    SortRecords();
    EXPECT_EQ(Bytes(), before);
  }
  // A full field against a shorter text of the same letters: the full one is longer.
  RecordTable[1]->SortName[15] = 0;
  // Record 1's text now ends after 15 letters, while record 0 has the same letters and more, so
  // the shorter one goes first.
  Spec({SORTNAME, ASC});
  EXPECT_EQ(RecordPrecedes(1, 0), 1);
}

TEST_F(SortTest, AThousandRecordsKeepEveryByteOnlyMoved) {
  MakeStore(RECORD_LIMIT);
  // The fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // clang-format off
  const char* artists[] = {"", "Abel", "abel", "\xC9" "mile", "Emile", "Zed", "Mira Kestrel", "Stone Orchard"};
  // clang-format on
  for (int i = 0; i < RECORD_LIMIT; i++) {
    BYTE* p = reinterpret_cast<BYTE*>(RecordTable[i]);
    for (int b = 0; b < RECORD_SIZE; b++) p[b] = static_cast<BYTE>(random());  // garbage everywhere
    MusicRecord* r = RecordTable[i];
    // Only the text and its zero are written over the random bytes. What stands behind the zero
    // must not affect the order, yet has to move along with its record.
    lstrcpyn(r->Artist, artists[random() % 8], sizeof r->Artist);
    char year[8];
    // The years run from 1950 to 2009. With eight artists and sixty years for a thousand records,
    // many pairs tie on both keys and reach Title.
    std::snprintf(year, sizeof year, "%u", static_cast<unsigned>(1950 + random() % 60));
    lstrcpyn(r->Year, year, sizeof r->Year);
    if (i % 10 == 0)
      std::memset(r->Title, 'T', sizeof r->Title);  // no zero at all
    else
      r->Title[random() % 6] = 0;
  }
  // Sorting has to move the records' contents between fixed places and leave the pointers alone,
  // so the table is kept for comparison.
  MusicRecord* addresses[RECORD_LIMIT];
  std::copy(RecordTable, RecordTable + RECORD_LIMIT, addresses);
  auto before = Bytes();
  Spec({ARTIST, ASC}, {YEAR, DESC}, {TITLE, ASC});
  // Any index will do here, as long as it differs from the -1 expected after the sort.
  FoundRecord = 12;

  BoxRecorder boxes;
  SortRecords();
  EXPECT_TRUE(boxes.boxes().empty());
  // Only neighbours are compared, and equal ones pass because neither precedes the other. This
  // uses the engine's own comparison, whose rules the cases above check against written-out
  // orders.
  for (WORD i = 0; i + 1 < RECORD_LIMIT; i++) ASSERT_EQ(RecordPrecedes(i + 1, i), 0) << "out of order at " << i;
  auto after = Bytes();
  // Putting both copies into plain byte order removes the effect of the sort, so they are equal
  // only if every record is still there, as often as before and with all its 256 bytes.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_TRUE(after == before) << "records were changed, not only moved";
  EXPECT_TRUE(std::equal(addresses, addresses + RECORD_LIMIT, RecordTable)) << "the index-to-place mapping moved";
  EXPECT_EQ(FoundRecord, -1) << "the found record no longer stands where it was found";
  // A thousand records take four blocks of 250; a fifth live block would be the scratch record.
  EXPECT_EQ(LiveGlobalBlocks(), baseline_ + 4) << "the scratch record was not freed";
}

TEST_F(SortTest, EmptyOrSingleDatabasesStayAsTheyAre) {
  BoxRecorder boxes;
  FoundRecord = 3;
  SortRecords();
  EXPECT_EQ(FoundRecord, 3) << "an empty database is not sorted at all";
  EXPECT_EQ(LiveGlobalBlocks(), baseline_);
  Load({{"Only", "", "", "one"}});
  auto before = Bytes();
  // For a single record only the bytes, the absence of boxes and the return itself are checked,
  // not what becomes of FoundRecord.
  SortRecords();
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SortTest, FailuresLeaveTheOrderAndFreeTheScratchRecord) {
  using namespace platform::testing;
  struct Case {
    const char* what;
    // The lock plans depend on SortRecords locking its scratch record before the store.
    // FailGlobalLocks(0, 1) hits the scratch record, while (1, 1) lets that through and hits the
    // store's first block, hence Segment #0. Changing that order would change which message each
    // plan brings.
    void (*plan)();
    const char* message;
  } cases[] = {
      {"no memory for the scratch record", [] { FailGlobalAlloc(0, 1); }, "\nOut of memory"},
      {"the scratch record yields no address", [] { FailGlobalLocks(0, 1); }, "\nOut of memory"},
      {"the store cannot be locked", [] { FailGlobalLocks(1, 1); }, "\nPointer to Segment #0 is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Load({{"Zed", "", "", "z"}, {"Abel", "", "", "a"}});
    Spec({ARTIST, ASC});
    BoxRecorder boxes;
    // Load allocates and locks as well, so the failure is planned only once the store stands.
    c.plan();
    SortRecords();
    StopMemoryFailures();
    EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{"STOPBOX", c.message}}));
    // Zed still stands before Abel, which an ascending sort would have reversed, so no record was
    // exchanged before the failure was noticed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"z", "a"}));
    // Two records need one block. It must be the only one left, even where the scratch record had
    // been allocated before the failure.
    EXPECT_EQ(LiveGlobalBlocks(), baseline_ + 1);
  }
}

}  // namespace
