// The Sort dialog as a user meets it: the keys it shows, choices that Cancel throws away, OK that
// sorts and marks the collection changed, a sorted collection saved byte for byte, and the choice
// still there after a restart.
#include "core/sort_engine.h"
#include "program_session.h"
#include "record_fixture.h"
#include "screen_checks.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using record_fixture::Artists;
using record_fixture::Collection;
using record_fixture::Fields;

namespace {

constexpr int kAutoSort = 3031;

class SortDialogTest : public ProgramTest {
 protected:
  void Settings(const std::string& lines) {
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << lines;
  }
  void Start() {
    if (!testing_support::FileExists(temp_.file("rock.sfd")))
      testing_support::WriteBytes(temp_.file("rock.sfd"),
                                  Collection({{"Stone Orchard", "Under the Viaduct", "", "", "", "", "1994"},
                                              {"Abel", "Zero", "", "", "", "", "1994"},
                                              {"Mira Kestrel", "Glass Rivers", "", "", "", "", "2001"},
                                              {"Abel", "Alpha", "", "", "", "", "1985"}}));
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
  }
  void Do(bool ok) { ASSERT_TRUE(ok) << session_.Error() << "\n" << session_.Dump(); }
  void OpenSort() {
    Do(session_.ChooseMenu("Options", "Sort..."));
    ASSERT_EQ(session_.ActiveTitle(), "Sort");
  }
  // The radio buttons and the box that show a check, from 3001 to 3031.
  std::vector<int> Checked() {
    std::vector<int> ids;
    HWND dialog = session_.ActiveWindow();
    for (int id = 3001; id <= kAutoSort; id++)
      if (IsDlgButtonChecked(dialog, id)) ids.push_back(id);
    return ids;
  }
  static std::vector<int> Keys() {
    const SortSpecType& s = SortSpec;
    return {s.Keys[0].Field, s.Keys[0].Order, s.Keys[1].Field, s.Keys[1].Order,
            s.Keys[2].Field, s.Keys[2].Order, s.AutoSort};
  }
};

TEST_F(SortDialogTest, ShowsTheKeysAndCancelKeepsThemWhateverWasClicked) {
  Settings("Sort=2 1 7 0 6 0 0\n");  // Label descending, none, Year ascending
  Start();
  OpenSort();
  EXPECT_EQ(Checked(), (std::vector<int>{3003, 3009, 3018, 3019, 3027, 3029}));
  // The frames 3008 and the line 3031 share their ids with a radio button and the box: lookups
  // by id find the controls, never the decoration.
  char name[16];
  GetClassName(GetDlgItem(session_.ActiveWindow(), 3008), name, sizeof name);
  EXPECT_STREQ(name, RADIO_CLASS);
  GetClassName(GetDlgItem(session_.ActiveWindow(), kAutoSort), name, sizeof name);
  EXPECT_STREQ(name, CHECK_CLASS);
  screen_checks::KeepScreenshot(session_, temp_, "sort-order.png");

  for (int id : {3001, 3008, 3011, 3020, 3025, kAutoSort}) Do(session_.ClickControl(id));
  EXPECT_EQ(Checked(), (std::vector<int>{3001, 3008, 3011, 3020, 3025, 3029, kAutoSort}));
  Do(session_.Key("escape"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 1, 7, 0, 6, 0, 0}));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Stone Orchard", "Abel", "Mira Kestrel", "Abel"}));
  EXPECT_EQ(Modified, 0);
}

TEST_F(SortDialogTest, OkSortsMarksTheCollectionChangedAndTheChoiceSurvivesARestart) {
  Start();
  OpenSort();
  EXPECT_EQ(Checked(), (std::vector<int>{3001, 3008, 3018, 3019, 3028, 3029})) << "a first run sorts by Artist";
  // Year descending, no second key, Title ascending; auto sort on. The keyboard reaches the
  // groups too: the arrow keys choose inside a group.
  Do(session_.ClickControl(3007));
  Do(session_.ClickControl(3009));
  Do(session_.ClickControl(3022));
  Do(session_.Key("down"));
  Do(session_.Key("up"));
  Do(session_.ClickControl(kAutoSort));
  Do(session_.ClickControl(IDOK));
  EXPECT_EQ(Keys(), (std::vector<int>{6, 1, 7, 0, 1, 0, 1}));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Mira Kestrel", "Stone Orchard", "Abel", "Abel"}));
  EXPECT_EQ(record_fixture::Stored(2).title, "Zero");
  EXPECT_EQ(record_fixture::Stored(3).title, "Alpha");
  EXPECT_EQ(Modified, 1);

  // Saved, the file holds the same records, every byte of each, only in their new order.
  const auto before = testing_support::ReadBytes(temp_.file("rock.sfd"));
  Do(session_.Key("alt+f"));
  Do(session_.Type("s"));
  EXPECT_EQ(Modified, 0);
  const auto after = testing_support::ReadBytes(temp_.file("rock.sfd"));
  auto records = [](const std::vector<unsigned char>& bytes) {
    std::vector<std::string> out;
    for (size_t at = 0; at + RECORD_SIZE <= bytes.size(); at += RECORD_SIZE)
      out.emplace_back(bytes.begin() + at, bytes.begin() + at + RECORD_SIZE);
    return out;
  };
  auto sorted_before = records(before), sorted_after = records(after);
  EXPECT_NE(sorted_before, sorted_after);
  std::sort(sorted_before.begin(), sorted_before.end());
  std::sort(sorted_after.begin(), sorted_after.end());
  EXPECT_EQ(sorted_before, sorted_after);

  // The keys were written with the settings at the end, and come back with the next run. OK
  // without a change sorts again, changing no order, and still counts as a change.
  Do(session_.Key("alt+f4"));
  ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
  session_.End();
  SetUp();
  Start();
  EXPECT_EQ(Keys(), (std::vector<int>{6, 1, 7, 0, 1, 0, 1}));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Mira Kestrel", "Stone Orchard", "Abel", "Abel"}));
  OpenSort();
  EXPECT_EQ(Checked(), (std::vector<int>{3007, 3009, 3018, 3019, 3022, 3029, kAutoSort}));
  Do(session_.Key("return"));
  EXPECT_EQ(testing_support::ReadBytes(temp_.file("rock.sfd")), after);
  EXPECT_EQ(Modified, 1);
}

}  // namespace
