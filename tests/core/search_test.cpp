// The record test of the search: substring matches with and without case, fields that fill
// their width without a zero, and the fields the search mask leaves out.
#include "core/search.h"

#include "new_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writes the field's bytes as they would stand in a file: with its zero when it fits, filling the
// whole width without one when it does not.
void SetField(MusicRecord* record, int field, const std::string& text) {
  char* place = reinterpret_cast<char*>(record) + FieldLayout[field].Offset;
  const size_t width = FieldLayout[field].Width;
  std::memset(place, 0, width);
  std::memcpy(place, text.data(), std::min(text.size(), width));
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    std::memset(&record_, 0, sizeof record_);
  }
  void TearDown() override { testing_support::StartLikeANewProcess(); }
  void Search(const std::string& text, BOOL case_sensitive) {
    ASSERT_LE(text.size(), static_cast<size_t>(SEARCH_CHARS));
    std::strcpy(SearchString, text.c_str());
    CaseSensitive = case_sensitive;
  }

  MusicRecord record_;
};

TEST_F(SearchTest, FieldContainsTheStringAnywhereWithOrWithoutCase) {
  struct Case {
    int field;
    std::string text, search;
    BOOL case_sensitive;
    int expected;
  };
  const Case cases[] = {
      {FIELD_CLASS, "FOLK ROCK", "Rock", 0, 1},
      {FIELD_CLASS, "FOLK ROCK", "Rock", 1, 0},
      {FIELD_CLASS, "Folk Rock", "Rock", 1, 1},
      {FIELD_CLASS, "Folk Rock", "rock", 0, 1},
      {FIELD_CLASS, "Folk Rock", "k R", 1, 1},
      {FIELD_CLASS, "Folk Rock", "Rocks", 0, 0},
      {FIELD_CLASS, "Rock", "Folk Rock", 0, 0},
      // Letters beyond A to Z are upper-cased as the character set has them.
      {FIELD_ARTIST, "Caf\xE9 Tacuba", "CAF\xC9", 0, 1},
      {FIELD_ARTIST, "Caf\xE9 Tacuba", "CAF\xC9", 1, 0},
      {FIELD_ARTIST, "Caf\xE9 Tacuba", "Caf\xE9", 1, 1},
      {FIELD_ARTIST, "Caf\xE9 Tacuba", "caf\xE9", 1, 0},
      // The whole width of the widest field counts.
      {FIELD_KEYWORDS, std::string(40, 'a') + "Z", "aZ", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.search + (c.case_sensitive ? " (case)" : ""));
    SetField(&record_, c.field, c.text);
    Search(c.search, c.case_sensitive);
    EXPECT_EQ(FieldContains(&record_, c.field), c.expected);
  }
}

TEST_F(SearchTest, AFieldWithoutItsZeroEndsAtItsWidth) {
  // Class fills its 16 bytes and Format follows at once; Year fills its 5 before Keywords.
  SetField(&record_, FIELD_CLASS, std::string(16, 'X'));
  SetField(&record_, FIELD_FORMAT, "LP");
  SetField(&record_, FIELD_YEAR, "19781");
  SetField(&record_, FIELD_KEYWORDS, "99 live");
  for (BOOL case_sensitive : {0, 1}) {
    Search("XLP", case_sensitive);
    EXPECT_EQ(FieldContains(&record_, FIELD_CLASS), 0);
    Search(std::string(16, 'x'), case_sensitive);
    EXPECT_EQ(FieldContains(&record_, FIELD_CLASS), case_sensitive ? 0 : 1);
    Search("8199", case_sensitive);
    EXPECT_EQ(FieldContains(&record_, FIELD_YEAR), 0);
    Search("19781", case_sensitive);
    EXPECT_EQ(FieldContains(&record_, FIELD_YEAR), 1);
  }
}

TEST_F(SearchTest, RecordMatchesOnlyThroughTheFlaggedFields) {
  SetField(&record_, FIELD_ARTIST, "Stone Orchard");
  SetField(&record_, FIELD_LABEL, "Orbit");
  SetField(&record_, FIELD_YEAR, "1983");
  RecordTable[0] = &record_;
  RecordCount = 1;
  Search("or", 0);

  std::memset(SearchMask, 1, sizeof SearchMask);
  EXPECT_EQ(RecordMatches(0), 1);
  // Artist off: the label still holds it.
  SearchMask[MASK_ARTIST] = 0;
  EXPECT_EQ(RecordMatches(0), 1);
  SearchMask[MASK_LABEL] = 0;
  EXPECT_EQ(RecordMatches(0), 0);
  // Year is flagged by its own place in the mask, not by its place in the record.
  Search("1983", 0);
  EXPECT_EQ(RecordMatches(0), 1);
  SearchMask[MASK_YEAR] = 0;
  EXPECT_EQ(RecordMatches(0), 0);
  // No field flagged: nothing matches, whatever the string.
  std::memset(SearchMask, 0, sizeof SearchMask);
  Search("S", 0);
  EXPECT_EQ(RecordMatches(0), 0);

  // Indices outside the store are no records.
  std::memset(SearchMask, 1, sizeof SearchMask);
  EXPECT_EQ(RecordMatches(-1), 0);
  EXPECT_EQ(RecordMatches(1), 0);
}

}  // namespace
