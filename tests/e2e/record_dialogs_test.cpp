// Entering and changing records as a user does: a series in the Add dialog, the record limit, the
// Edit dialog by Enter and by double-click, what a record keeps of its bytes, auto sort, the bar
// that shows no record, and dialogs that end in failure.
#include "core/sort_engine.h"
#include "dialogs/record_dialogs.h"
#include "listview/list_view.h"
#include "platform_testing.h"
#include "program_session.h"
#include "record_fixture.h"
#include "screen_checks.h"
#include "shell/commands.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testing_support::ReadBytes;

using record_fixture::Artists;
using record_fixture::Collection;
using record_fixture::Fields;
using record_fixture::Stored;

namespace {

constexpr int kArtist = 1000, kTitle = 1001, kLabel = 1002, kClass = 1003, kFormat = 1004, kSortName = 1005,
              kYear = 1006, kKeywords = 1007;
constexpr int kAdd = 100, kDone = 101;

class RecordDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    std::memset(&LastAdded, 0, sizeof LastAdded);
  }
  void TearDown() override {
    platform::testing::StopMemoryFailures();
    ProgramTest::TearDown();
  }

  void Settings(const std::string& lines) {
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << lines;
  }
  void StartEmpty() { ASSERT_TRUE(session_.Start(kSonafile, {})) << session_.Error(); }
  void StartWith(const std::vector<unsigned char>& bytes) {
    testing_support::WriteBytes(temp_.file("rock.sfd"), bytes);
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
  }

  void Do(bool ok) { ASSERT_TRUE(ok) << session_.Error() << "\n" << session_.Dump(); }
  std::string Text(int id) {
    std::string text;
    EXPECT_TRUE(session_.ControlText(id, &text)) << session_.Error();
    return text;
  }
  Fields Shown() {
    return {Text(kArtist), Text(kTitle),    Text(kLabel), Text(kClass),
            Text(kFormat), Text(kSortName), Text(kYear),  Text(kKeywords)};
  }
  static std::vector<unsigned char> RecordBytes(int i) {
    auto* p = reinterpret_cast<const unsigned char*>(RecordTable[i]);
    return {p, p + RECORD_SIZE};
  }
  HWND Focus() { return GetFocus(); }
  HWND Control(int id) { return GetDlgItem(session_.ActiveWindow(), id); }
  bool StoreUnlocked() {
    for (WORD j = 0; j < BlockCount; j++)
      if (platform::testing::GlobalLockCount(BlockTable[j]) != 0) return false;
    return true;
  }
  // A screen point in the middle of list row `row` (row 0 is the header band).
  POINT RowPoint(int row) {
    POINT p{40, row * LineHeight + LineHeight / 2};
    ClientToScreen(ListWindow, &p);
    return p;
  }
  // The bar's colour just left of the row's text.
  bool RowHasBar(int row) {
    POINT p = RowPoint(row);
    COLORREF bar = GetSysColor(COLOR_WINDOWTEXT);  // the bar is drawn in the text colour
    return session_.Pixel(p.x - 38, p.y) ==
           (uint32_t{GetRValue(bar)} << 16 | uint32_t{GetGValue(bar)} << 8 | GetBValue(bar));
  }
};

TEST_F(RecordDialogTest, OneAddSessionEntersASeriesKeepingWhatWasTyped) {
  StartEmpty();
  Do(session_.Key("ctrl+a"));
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #1");
  EXPECT_EQ(Shown(), Fields{});
  EXPECT_EQ(Focus(), Control(kArtist));

  // Tab goes down the left column, then down the right one; Enter is the Add button.
  Do(session_.Type("Vurov\tBlue\tNorthlight\tfirst pressing\tJazz\tLP\tVUROV\t1987"));
  Do(session_.Key("return"));
  ASSERT_EQ(RecordCount, 1);
  const Fields first{"Vurov", "Blue", "Northlight", "Jazz", "LP", "VUROV", "1987", "first pressing"};
  EXPECT_EQ(Stored(0), first);
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #2");
  EXPECT_EQ(Shown(), first) << "the typed text stays for the next record";
  EXPECT_EQ(Focus(), Control(kArtist));
  EXPECT_EQ(Modified, 1);
  EXPECT_FALSE(GetMenuState(MainMenu, IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED) << "the record commands are available";
  EXPECT_FALSE(GetMenuState(MainMenu, IDM_EDIT, MF_BYCOMMAND) & MF_GRAYED);

  // The Artist is selected, so typing replaces it; a click on Add adds as Enter does.
  Do(session_.Type("Mira Kestrel\tGlass Rivers"));
  screen_checks::KeepScreenshot(session_, temp_, "add-record.png");
  Do(session_.ClickControl(kAdd));
  ASSERT_EQ(RecordCount, 2);
  EXPECT_EQ(Stored(1),
            (Fields{"Mira Kestrel", "Glass Rivers", "Northlight", "Jazz", "LP", "VUROV", "1987", "first pressing"}));

  // Each edit takes no more than its field holds.
  Do(session_.Type(std::string(45, 'x')));
  Do(session_.Key("alt+y"));
  Do(session_.Type("20234"));
  EXPECT_EQ(Text(kArtist), std::string(40, 'x'));
  EXPECT_EQ(Text(kYear), "2023");
  Do(session_.Key("return"));
  ASSERT_EQ(RecordCount, 3);
  EXPECT_EQ(Stored(2).artist, std::string(40, 'x'));
  EXPECT_EQ(Stored(2).year, "2023");
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #4");

  // Only Done ends the series: not Escape, not Close from the system menu.
  Do(session_.Key("escape"));
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #4");
  Do(session_.ClickSystemMenu());
  Do(session_.ClickOpenMenuItem("Close"));
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #4");
  Do(session_.ClickControl(kDone));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Vurov", "Mira Kestrel", std::string(40, 'x')})) << "no auto sort";
  EXPECT_TRUE(RowHasBar(1));

  // Enter edits the record under the bar: the first one, as it was entered.
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveTitle(), "Edit Music Record");
  EXPECT_EQ(Shown(), first);
  screen_checks::KeepScreenshot(session_, temp_, "edit-record.png");
  Do(session_.Key("escape"));
  EXPECT_EQ(Modified, 1);

  // The next dialog starts from the record added last, but never from its title.
  Do(session_.Key("insert"));
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #4");
  EXPECT_EQ(Shown(), (Fields{std::string(40, 'x'), "", "Northlight", "Jazz", "LP", "VUROV", "2023", "first pressing"}));
  Do(session_.ClickControl(kDone));
}

TEST_F(RecordDialogTest, TheThousandthRecordIsAddedAndTheNextIsRefused) {
  screen_checks::WriteCollection(temp_.file("rock.sfd"), RECORD_LIMIT - 1);
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
  Do(session_.Key("insert"));
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #1000");
  HWND dialog = session_.ActiveWindow();
  Do(session_.Type("Last One\n"));
  ASSERT_EQ(RecordCount, RECORD_LIMIT);
  EXPECT_EQ(BlockCount, 4);
  EXPECT_EQ(Stored(999).artist, "Last One");
  EXPECT_EQ(session_.ActiveTitle(), "Add Music Record #1001");

  // One more: the box says so, the dialog waits for its answer and stays.
  Do(session_.Key("return"));
  EXPECT_TRUE(HasWindowWithText("\nRecord limit has been reached")) << session_.Dump();
  EXPECT_FALSE(IsWindowEnabled(dialog)) << "the dialog must wait for the box";
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveWindow(), dialog);
  EXPECT_EQ(RecordCount, RECORD_LIMIT);
  Do(session_.ClickControl(kDone));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
}

TEST_F(RecordDialogTest, EditChangesTheRecordUnderTheBarOnlyOnOkAndKeepsItsOtherBytes) {
  // The first record's Artist fills its field to the last byte, without its zero.
  StartWith(Collection({{std::string(41, 'K'), "Behind", "Harbour", "Folk", "CD", "KAY", "1999", "live"},
                        {"Mira Kestrel", "Glass Rivers", "Northlight"},
                        {"Stone Orchard", "Under the Viaduct", "Harbour", "Rock", "LP", "STONE", "1994", "mono"}}));
  const auto file = ReadBytes(temp_.file("rock.sfd"));
  auto original = [&](int i) {
    return std::vector<unsigned char>(file.begin() + i * RECORD_SIZE, file.begin() + (i + 1) * RECORD_SIZE);
  };

  // Enter opens the record under the bar, its Artist cut at the field's width.
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveTitle(), "Edit Music Record");
  EXPECT_EQ(Shown(), (Fields{std::string(41, 'K'), "Behind", "Harbour", "Folk", "CD", "KAY", "1999", "live"}));
  EXPECT_EQ(Focus(), Control(kArtist));
  Do(session_.Type("Changed"));
  Do(session_.Key("escape"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(RecordBytes(0), original(0)) << "Cancel changed the record";
  EXPECT_EQ(Modified, 0);
  EXPECT_TRUE(StoreUnlocked()) << "Cancel left the store locked";

  // Ok with nothing changed rewrites the same bytes, and counts as a change all the same.
  Do(session_.Key("down"));
  Do(session_.Key("down"));
  Do(session_.Key("ctrl+e"));
  EXPECT_EQ(Shown().artist, "Stone Orchard");
  Do(session_.ClickControl(IDOK));
  EXPECT_EQ(RecordBytes(2), original(2));
  EXPECT_EQ(Modified, 1);
  EXPECT_TRUE(StoreUnlocked());

  // A double-click on a row edits that record; a shorter title leaves the rest of its field.
  POINT row = RowPoint(2);
  Do(session_.DoubleClick(row.x, row.y));
  EXPECT_EQ(session_.ActiveTitle(), "Edit Music Record");
  EXPECT_EQ(Shown().artist, "Mira Kestrel");
  Do(session_.Key("alt+t"));
  Do(session_.Type("Rivers"));
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(Stored(1).title, "Rivers");
  std::vector<unsigned char> expected = original(1);
  std::memcpy(&expected[FieldLayout[FIELD_TITLE].Offset], "Rivers", 7);
  EXPECT_EQ(RecordBytes(1), expected) << "only the new title and its zero are written";
  EXPECT_TRUE(StoreUnlocked());
}

// After the only record is deleted there is no bar; records added later and a scrolled list do
// not make a row of it.
TEST_F(RecordDialogTest, WithoutABarEditAndDeleteSayThatNoRecordIsSelected) {
  StartWith(Collection({{"Only"}}));
  Do(session_.Key("delete"));
  Do(session_.Type("y"));
  ASSERT_EQ(RecordCount, 0);
  ASSERT_EQ(HighlightRow, 0);
  Do(session_.Key("ctrl+a"));
  for (int i = 0; i < 40; i++) Do(session_.Key("return"));
  Do(session_.ClickControl(kDone));
  ASSERT_EQ(RecordCount, 40);
  Do(session_.Key("pagedown"));
  ASSERT_GT(TopIndex, 0);
  ASSERT_EQ(HighlightRow, 0);
  for (const char* key : {"return", "ctrl+e", "delete"}) {
    SCOPED_TRACE(key);
    Do(session_.Key(key));
    EXPECT_TRUE(HasWindowWithText("\nNo record has been selected")) << session_.Dump();
    Do(session_.Key("return"));
    EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  }
  EXPECT_EQ(RecordCount, 40);
}

TEST_F(RecordDialogTest, AutoSortPutsAddedAndEditedRecordsInOrder) {
  Settings("Sort=0 0 7 0 7 0 1\n");  // Artist ascending, auto sort on
  StartEmpty();
  Do(session_.Key("ctrl+a"));
  Do(session_.Type("Zed\n"));
  Do(session_.Type("Abel\n"));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Zed", "Abel"})) << "nothing is sorted while the dialog is open";
  Do(session_.ClickControl(kDone));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Abel", "Zed"}));

  Do(session_.Key("return"));  // the bar is on Abel
  Do(session_.Type("Zulu\n"));
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Zed", "Zulu"}));
  EXPECT_TRUE(RowHasBar(1)) << "the bar stays on its row";
}

// When room for a record cannot be made the dialog ends; what it added before must still reach
// the list.
TEST_F(RecordDialogTest, AnAddDialogEndedByAFailureStillShowsTheRecordsItAdded) {
  StartEmpty();
  Do(session_.Key("ctrl+a"));
  Do(session_.Type("Vurov\n"));
  ASSERT_EQ(RecordCount, 1);
  EXPECT_FALSE(RowHasBar(1));
  platform::testing::FailGlobalReAlloc(0, 1);
  Do(session_.Type("Mira Kestrel\n"));
  EXPECT_TRUE(HasWindowWithText("\nCannot allocate memory for additional record")) << session_.Dump();
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << "the dialog ends with the failure";
  EXPECT_EQ(RecordCount, 1);
  EXPECT_TRUE(RowHasBar(1)) << "the record added before the failure is not shown";
}

// A module with the program's resources but for the three dialogs: each command's dialog call
// fails with -1, which must never pass for OK.
TEST_F(RecordDialogTest, DialogsThatCannotBeMadeChangeNothing) {
  static std::vector<res::Dialog> dialogs;
  dialogs.clear();
  for (size_t i = 0; i < SonafileResources.dialog_count; i++) {
    std::string name = SonafileResources.dialogs[i].name;
    if (name != "ADDRECORD" && name != "EDITRECORD" && name != "SORTORDER")
      dialogs.push_back(SonafileResources.dialogs[i]);
  }
  static res::Module module;
  module = SonafileResources;
  module.dialogs = dialogs.data();
  module.dialog_count = dialogs.size();
  Settings("Sort=0 0 7 0 7 0 1\n");
  testing_support::WriteBytes(temp_.file("rock.sfd"), Collection({{"Zed"}, {"Abel"}}));
  ASSERT_TRUE(session_.Start({WinMain, &module, "SONAFILE"}, {temp_.file("rock.sfd")})) << session_.Error();

  Do(session_.Key("ctrl+a"));
  Do(session_.Key("return"));
  Do(session_.ChooseMenu("Options", "Sort..."));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(Artists(), (std::vector<std::string>{"Zed", "Abel"})) << "sorted after a dialog that never ran";
  EXPECT_EQ(Modified, 0);
  EXPECT_EQ(RecordCount, 2);
}

}  // namespace
