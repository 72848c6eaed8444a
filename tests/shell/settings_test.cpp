// The settings file: what each value becomes when read, and what is written back.
#include "shell/settings.h"

#include "core/database_file.h"
#include "core/record_store.h"
#include "core/sort_engine.h"
#include "new_process.h"
#include "platform_runtime.h"
#include "shell/commands.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

// Checks the settings file against the program's global settings, in both directions. A test
// writes one or more lines with WriteIni, or sets the globals directly, then calls LoadSettings or
// SaveSettings and compares. The three helpers here flatten the view, sort and print globals into
// plain number lists in the order the file uses, so an expected list can be read against the line
// in the file.
std::vector<int> View() {
  // In the order of the list's columns: Artist, Title, Label, Class, Format, Year, Sort Name, Keywords.
  return {ViewMask[MASK_ARTIST], ViewMask[MASK_TITLE], ViewMask[MASK_LABEL],    ViewMask[MASK_CLASS],
          ViewMask[MASK_FORMAT], ViewMask[MASK_YEAR],  ViewMask[MASK_SORTNAME], ViewMask[MASK_KEYWORDS]};
}
// Copied straight in mask order, because the Print line uses that order, while the View line
// follows the columns.
std::vector<int> Print() { return std::vector<int>(PrintMask, PrintMask + MASK_COUNT); }
// Three pairs of field and order, then the automatic sort value: seven numbers, as on the Sort
// line. A field of 7 is SORT_NONE, an unused key.
std::vector<int> Sort() {
  return {SortSpec.Keys[0].Field, SortSpec.Keys[0].Order, SortSpec.Keys[1].Field, SortSpec.Keys[1].Order,
          SortSpec.Keys[2].Field, SortSpec.Keys[2].Order, SortSpec.AutoSort};
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::StartLikeANewProcess(); }
  // Replaces the whole file, so settings not named in the lines are absent and take their
  // defaults.
  void WriteIni(const std::string& lines) {
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << lines;
  }
  std::string ReadIni() {
    std::ifstream in(temp_.windows_dir() + "/SONAFILE.INI");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Carriage returns are dropped so that the expected text can be written with plain newlines.
    std::erase(s, '\r');
    return s;
  }
  TempDir temp_;
};

TEST_F(SettingsTest, WithoutAFileEverySettingTakesItsDefault) {
  // The globals first get values other than their defaults, so the test fails if loading merely
  // leaves them alone.
  ShowIndex = ShowStatusBar = 1;
  ConfirmDelete = 0;
  ConfirmSettings = 1;
  lstrcpyn(CurrentDir, "C:\\OLD", sizeof CurrentDir);
  LoadSettings(0);
  EXPECT_EQ(ShowIndex, 0);
  EXPECT_EQ(ShowStatusBar, 0);
  EXPECT_EQ(View(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(AllFieldsChecked);
  EXPECT_EQ(ConfirmDelete, 1);
  EXPECT_EQ(ConfirmSettings, 0);
  EXPECT_EQ(Sort(), (std::vector<int>{0, 0, 7, 0, 7, 0, 0}));
  EXPECT_EQ(Print(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_STREQ(CurrentDir, "");
}

TEST_F(SettingsTest, BadValuesFallBackSilently) {
  struct Case {
    const char* line;
    std::function<void()> check;
  } cases[] = {
      {"Index=2", [] { EXPECT_EQ(ShowIndex, 0); }},
      {"Index=1", [] { EXPECT_EQ(ShowIndex, 1); }},
      {"Status=-1", [] { EXPECT_EQ(ShowStatusBar, 0); }},
      {"ConfirmDelete=3", [] { EXPECT_EQ(ConfirmDelete, 1); }},
      {"ConfirmDelete=0", [] { EXPECT_EQ(ConfirmDelete, 0); }},
      {"ConfirmSettings=5", [] { EXPECT_EQ(ConfirmSettings, 0); }},
      {"View=1 1 1 1 1 1 1 0",
       [] {
         EXPECT_EQ(View(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0}));
         EXPECT_FALSE(AllFieldsChecked);
       }},
      {"View=1 1 1 1 1 1 1 7",
       [] {
         // A number that is present but is neither 0 nor 1 counts as checked, unlike a missing
         // one, which counts as unchecked.
         EXPECT_EQ(View(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
         EXPECT_TRUE(AllFieldsChecked);
       }},
      // The sixth flag is Year, which the field mask keeps fourth.
      {"View=1 1 1 1 1 0 1 1", [] { EXPECT_EQ(ViewMask[MASK_YEAR], 0); }},
      {"View=1 1",
       [] {
         // Reading stops at the end of the line, and the flags not reached become 0, not the
         // default 1.
         EXPECT_EQ(View(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
       }},
      {"View=1 x 1",
       [] {
         // The x ends the reading just as the end of the line does, so the valid 1 behind it is
         // lost too.
         EXPECT_EQ(View(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
       }},
      {"Sort=9 3 9 3 9 3 0",
       [] {
         // The fallback depends on the position: a bad first field becomes 5, a bad second or
         // third becomes 7, unused. A bad order becomes 0.
         EXPECT_EQ(Sort(), (std::vector<int>{5, 0, 7, 0, 7, 0, 0}));
       }},
      {"Sort=2",
       [] {
         // Missing numbers are 0, which is a valid field, so the second and third keys become
         // field 0 and not unused.
         EXPECT_EQ(Sort(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0}));
       }},
      {"Sort=6 1 -2 1 7 1 4",
       [] {
         // The value 7 is accepted as it stands and -2 falls back to it. The last number is taken
         // unchecked, so 4 stays 4.
         EXPECT_EQ(Sort(), (std::vector<int>{6, 1, 7, 1, 7, 1, 4}));
       }},
      {"Print=5 5 5 5 5 5 5 5",
       [] {
         // Each bad flag takes the default of its own position, hence the two zeros at the end.
         EXPECT_EQ(Print(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0}));
       }},
      {"Print=0 0 0 1 0 0 1 1",
       [] {
         EXPECT_EQ(Print(), (std::vector<int>{0, 0, 0, 1, 0, 0, 1, 1}));
       }},
      {"Sort=99999999999999999999 1", [] { EXPECT_EQ(Sort()[0], 5); }},
      // Numbers that would wrap round to a valid value, and signs, still get the fallback.
      {"ConfirmDelete=-1", [] { EXPECT_EQ(ConfirmDelete, 1); }},
      {"ConfirmDelete=4294967296", [] { EXPECT_EQ(ConfirmDelete, 1); }},
      {"Index=4294967297", [] { EXPECT_EQ(ShowIndex, 0); }},
      {"Sort=4294967296", [] { EXPECT_EQ(Sort()[0], 5); }},
      {"View=4294967296 1 1 1 1 1 1 1", [] { EXPECT_EQ(ViewMask[MASK_ARTIST], 1); }},
      {"LastDir=C:\\DATA\\", [] { EXPECT_STREQ(CurrentDir, "C:\\DATA\\"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteIni(std::string(c.line) + "\n");
    LoadSettings(0);
    c.check();
  }
}

TEST_F(SettingsTest, SavingWritesEveryKeyInItsFormatAndReadsBackTheSame) {
  // Loading without a file sets every default, so the save below writes a known state. No window
  // is passed, and the position is written as zeros.
  LoadSettings(0);
  SaveSettings(0);
  EXPECT_EQ(ReadIni(),
            "[SONAFILE]\nWinPos=0 0 0 0\nIndex=0\nStatus=0\nView=1 1 1 1 1 1 1 1\nConfirmDelete=1\n"
            "ConfirmSettings=0\nSort=0 0 7 0 7 0 0\nPrint=1 1 1 1 1 1 0 0\nLastDir=\n");

  ShowIndex = 1;
  ConfirmSettings = 1;
  ViewMask[MASK_YEAR] = 0;
  // The unused third key keeps an order of 1, to show that the order is saved and read even when
  // the field is SORT_NONE.
  SortSpec = {{{3, 1}, {6, 0}, {SORT_NONE, 1}}, 1};
  PrintMask[MASK_KEYWORDS] = 1;
  lstrcpyn(CurrentDir, "H:\\music\\", sizeof CurrentDir);
  SaveSettings(0);
  // Year is the sixth number in column order, though the mask holds it elsewhere. Writing in mask
  // order would put the 0 in another place.
  EXPECT_NE(ReadIni().find("View=1 1 1 1 1 0 1 1\n"), std::string::npos) << ReadIni();
  // Every value changed above is undone in memory, so what is checked after loading can have come
  // only from the file.
  ShowIndex = 0;
  ConfirmSettings = 0;
  ViewMask[MASK_YEAR] = 1;
  SortSpec = {};
  PrintMask[MASK_KEYWORDS] = 0;
  CurrentDir[0] = 0;
  LoadSettings(0);
  EXPECT_EQ(ShowIndex, 1);
  EXPECT_EQ(ConfirmSettings, 1);
  EXPECT_EQ(ViewMask[MASK_YEAR], 0);
  EXPECT_EQ(Sort(), (std::vector<int>{3, 1, 6, 0, 7, 1, 1}));
  EXPECT_EQ(Print(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_STREQ(CurrentDir, "H:\\music\\");
}

}  // namespace
