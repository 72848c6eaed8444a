// Find, Find Next and Goto through the keyboard and mouse: where the search starts and stops, the
// case flag, the fields searched, the graying of Find Next, where the found record lands in the
// list, and the Goto dialog's numbers.
#include "core/search.h"
#include "dialogs/search_dialogs.h"
#include "listview/list_view.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/commands.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Artist, Title, Label, Class, Format, Sort Name, Year, Keywords.
using Row = std::array<std::string, FIELD_COUNT>;

const std::vector<Row> kShelf = {
    {"The Lamplighters", "Night Drive", "Harbour", "Rock", "LP", "LAMPLIGHTERS", "1978", "driving"},
    {"Mira Kestrel", "Glass Rivers", "Northlight", "FOLK ROCK", "CD", "KESTREL", "1994", "acoustic"},
    {"Stone Orchard", "Under the Viaduct", "Harbour", "Jazz", "Tape", "STONE ORCHARD", "1983", "b-sides"},
    {"Ada Vell", "Quiet Hours", "Northlight", "Classical", "CD", "VELL", "2001", "piano"},
    {"Rockwell Trio", "Standards", "Bluebird", "Jazz", "LP", "ROCKWELL", "1962", "live"},
    {"Harbour Lights", "Shoreline", "Harbour", "Pop", "CD", "HARBOUR", "1988", "debut"},
};

void WriteRows(const std::string& path, const std::vector<Row>& rows) {
  std::vector<unsigned char> bytes(rows.size() * RECORD_SIZE, 0);
  for (size_t i = 0; i < rows.size(); i++)
    for (int f = 0; f < FIELD_COUNT; f++) {
      const std::string& text = rows[i][f];
      std::memcpy(&bytes[i * RECORD_SIZE + FieldLayout[f].Offset], text.data(),
                  std::min<size_t>(text.size(), FieldLayout[f].Width - 1));
    }
  testing_support::WriteBytes(path, bytes);
}

class SearchTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The search state outlives a session in this process; a new run starts without it.
    SearchString[0] = 0;
    CaseSensitive = 0;
    DialogStart = 0;
    TopIndex = 0;
    LeftColumn = 0;
  }

  void Start(const std::vector<Row>& rows) {
    WriteRows(temp_.file("shelf.sfd"), rows);
    StartFile(static_cast<int>(rows.size()));
  }
  void StartMadeUp(int count) {
    screen_checks::WriteCollection(temp_.file("shelf.sfd"), count);
    StartFile(count);
  }
  void StartFile(int count) {
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("shelf.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, count);
  }
  void Restart() {
    session_.End();
    SetUp();
  }

  void Do(bool ok) { ASSERT_TRUE(ok) << session_.Error() << "\n" << session_.Dump(); }
  // Moves the bar from row 1 down to `row` with the Down key.
  void BarToRow(int row) {
    for (int r = 1; r < row; r++) Do(session_.Key("down"));
    ASSERT_EQ(HighlightRow, row);
  }
  // Search > Find..., the text typed over the one offered, the case box set, then Enter.
  void Find(const std::string& text, bool case_sensitive = false) {
    Do(session_.ChooseMenu("Search", "Find..."));
    ASSERT_TRUE(session_.ExpectWindow("Find")) << session_.Error();
    if (text.empty())
      Do(session_.Key("delete"));
    else
      Do(session_.Type(text));
    if ((IsDlgButtonChecked(session_.ActiveWindow(), IDC_CASE_SENSITIVE) != 0) != case_sensitive)
      Do(session_.Key("alt+a"));
    Do(session_.Key("return"));
  }
  bool FindNextEnabled() { return !(GetMenuState(MainMenu, IDM_FINDNEXT, MF_BYCOMMAND) & MF_GRAYED); }
  int Highlighted() { return RowRecord(HighlightRow); }
  // The box that says so is up, over the main window; Return closes it.
  void ExpectBoxAndClose(const std::string& text) {
    EXPECT_TRUE(HasWindowWithText(text)) << session_.Dump();
    EXPECT_TRUE(session_.ExpectTitle("Sonafile")) << session_.Error();
    Do(session_.Key("return"));
    EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  }
};

TEST_F(SearchTest, FindStartsAtTheBarGoesForwardAndNeverWraps) {
  struct Case {
    const char* what;
    int bar_row;  // the bar's row before Find; the list starts at record 0
    std::string text;
    bool case_sensitive;
    int found;  // -1: "Could not find"
    bool find_next_after;
  };
  const Case cases[] = {
      {"the bar's own record matches", 1, "rock", false, 0, true},
      {"a substring, any case", 2, "ROCK", false, 1, true},
      {"with case, FOLK ROCK is passed over", 2, "Rock", true, 4, true},
      {"the only match lies before the bar", 4, "Viaduct", false, -1, false},
      {"a match on the last record grays Find Next", 4, "Harbour", false, 5, false},
      {"an earlier match leaves Find Next on, even with none after it", 1, "Viaduct", false, 2, true},
      {"no record at all", 1, "Saxophone", false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kShelf);
    BarToRow(c.bar_row);
    Find(c.text, c.case_sensitive);
    if (c.found < 0) {
      ExpectBoxAndClose("\nCould not find: " + c.text);
      EXPECT_EQ(HighlightRow, c.bar_row);
      EXPECT_EQ(FoundRecord, -1);
    } else {
      EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
      EXPECT_EQ(Highlighted(), c.found);
      EXPECT_EQ(FoundRecord, c.found);
    }
    EXPECT_EQ(FindNextEnabled(), c.find_next_after);
    EXPECT_STREQ(SearchString, c.text.c_str());
    EXPECT_EQ(CaseSensitive, c.case_sensitive ? 1 : 0);
    Restart();
  }
}

TEST_F(SearchTest, FindAgainStaysFindNextMovesOnUntilTheLastMatch) {
  Start(kShelf);
  EXPECT_FALSE(FindNextEnabled());
  Find("harbour");
  EXPECT_EQ(FoundRecord, 0);
  // Find with the same text finds the bar's record again; the dialog offers what was typed.
  Do(session_.ChooseMenu("Search", "Find..."));
  std::string offered;
  Do(session_.ControlText(IDC_SEARCH_TEXT, &offered));
  EXPECT_EQ(offered, "harbour");
  screen_checks::KeepScreenshot(session_, temp_, "find.png");
  Do(session_.Key("return"));
  EXPECT_EQ(FoundRecord, 0);
  EXPECT_EQ(Highlighted(), 0);

  Do(session_.Key("f3"));
  EXPECT_EQ(FoundRecord, 2);
  EXPECT_EQ(Highlighted(), 2);
  EXPECT_TRUE(FindNextEnabled());
  Do(session_.Key("f3"));
  EXPECT_EQ(FoundRecord, 5);
  EXPECT_FALSE(FindNextEnabled());
  // Gray, F3 sends nothing: no box, nothing moves.
  Do(session_.Key("f3"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(FoundRecord, 5);

  // A click on a row takes the found marker away.
  Do(session_.Key("up"));
  EXPECT_EQ(FoundRecord, 5);
  RECT row;
  GetWindowRect(ListWindow, &row);
  Do(session_.Click(row.left + 40, row.top + 2 * LineHeight + LineHeight / 2));
  EXPECT_EQ(HighlightRow, 2);
  EXPECT_EQ(FoundRecord, -1);
}

TEST_F(SearchTest, AnEmptySearchStringOrNoFieldToSearchFindsNothing) {
  Start(kShelf);
  Find("");
  ExpectBoxAndClose("\nSearch string has not been specified");
  EXPECT_FALSE(FindNextEnabled());
  EXPECT_EQ(HighlightRow, 1);

  // Every field unchecked in the search-field dialog: nothing matches, whatever the text.
  Do(session_.ChooseMenu("Search", "Find..."));
  Do(session_.Type("Rock"));
  Do(session_.ClickControl(IDC_SEARCH_FIELDS));
  ASSERT_TRUE(session_.ExpectWindow("Select Fields to Search")) << session_.Error();
  for (int id = 5000; id <= 5007; id++) Do(session_.ClickControl(id));
  Do(session_.Key("return"));
  ASSERT_TRUE(session_.ExpectWindow("Find")) << session_.Error();
  Do(session_.Key("return"));
  ExpectBoxAndClose("\nCould not find: Rock");
  EXPECT_EQ(FoundRecord, -1);
}

// A bar on no record (HighlightRow 0, as deleting the last record leaves it) gives no record to
// start at: the search starts at the first record shown, never at one above it or before the first.
TEST_F(SearchTest, WithoutABarTheSearchStartsAtTheFirstRecordShown) {
  StartMadeUp(100);
  for (bool scrolled : {false, true}) {
    for (bool from_dialog : {true, false}) {
      SCOPED_TRACE(std::string(from_dialog ? "Find" : "Find Next") + (scrolled ? ", scrolled" : ""));
      if (scrolled && TopIndex == 0) Do(session_.Key("pagedown"));
      const int first_shown = TopIndex;
      ASSERT_EQ(first_shown > 0, scrolled);
      HighlightRow = 0;
      if (from_dialog)
        Find("Artist");
      else
        Do(session_.Key("f3"));
      EXPECT_EQ(FoundRecord, first_shown);
      EXPECT_EQ(Highlighted(), first_shown);
    }
  }
}

TEST_F(SearchTest, TheFindDialogKeepsItsTextTakesAtMostFiftyAndCleansUp) {
  Start(kShelf);
  Do(session_.ChooseMenu("Search", "Find..."));
  HWND find = session_.ActiveWindow();
  ASSERT_TRUE(session_.ExpectWindow("Find")) << session_.Error();
  // The field button got its three faces, which live as long as the dialog.
  std::vector<HBITMAP> faces(std::begin(SearchFaces), std::end(SearchFaces));
  for (HBITMAP face : faces) {
    BITMAP info{};
    ASSERT_NE(GetObject(face, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 63);
    EXPECT_EQ(info.bmHeight, 39);
  }
  // Narrow letters, so that the field's width is not what stops them.
  Do(session_.Type(std::string(60, 'i')));
  std::string shown;
  Do(session_.ControlText(IDC_SEARCH_TEXT, &shown));
  EXPECT_EQ(shown, std::string(50, 'i'));
  Do(session_.Key("alt+a"));
  Do(session_.Key("return"));
  ExpectBoxAndClose("\nCould not find: " + shown);
  EXPECT_EQ(std::string(SearchString), shown);
  EXPECT_FALSE(IsWindow(find));
  for (HBITMAP face : faces) {
    BITMAP info{};
    EXPECT_EQ(GetObject(face, sizeof info, &info), 0) << "a face outlived its dialog";
  }

  // The next Find shows the text and the case flag as confirmed; Cancel keeps both as they are.
  Do(session_.ChooseMenu("Search", "Find..."));
  Do(session_.ControlText(IDC_SEARCH_TEXT, &shown));
  EXPECT_EQ(std::string(SearchString), shown);
  EXPECT_TRUE(IsDlgButtonChecked(session_.ActiveWindow(), IDC_CASE_SENSITIVE));
  Do(session_.Type("Rock"));
  Do(session_.Key("alt+a"));
  Do(session_.Key("escape"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(std::string(SearchString), shown);
  EXPECT_EQ(CaseSensitive, 1);
  EXPECT_EQ(FoundRecord, -1);
}

TEST_F(SearchTest, TheSearchFieldsAreTheShownOnesForOneFindDialog) {
  std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\nView=1 1 1 1 1 0 1 0\n";
  Start(kShelf);
  auto expect_boxes = [&](const std::vector<int>& on) {
    HWND dialog = session_.ActiveWindow();
    EXPECT_EQ(session_.WindowText(dialog), "Select Fields to Search");
    for (int i = 0; i < MASK_COUNT; i++) {
      bool flagged = std::find(on.begin(), on.end(), i) != on.end();
      EXPECT_EQ(IsDlgButtonChecked(dialog, 5000 + i) != 0, flagged) << "box " << 5000 + i;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 5000 + i)) != 0, flagged) << "box " << 5000 + i;
    }
  };
  const std::vector<int> shown = {MASK_ARTIST, MASK_TITLE, MASK_LABEL, MASK_CLASS, MASK_FORMAT, MASK_SORTNAME};
  std::vector<int> without_title = shown;
  without_title.erase(without_title.begin() + 1);

  Do(session_.ChooseMenu("Search", "Find..."));
  Do(session_.Type("Glass"));
  Do(session_.ClickControl(IDC_SEARCH_FIELDS));
  {
    SCOPED_TRACE("Year and Keywords hidden in the list");
    expect_boxes(shown);
  }
  screen_checks::KeepScreenshot(session_, temp_, "search-fields.png");
  Do(session_.ClickControl(5001));
  Do(session_.ClickControl(IDOK));
  Do(session_.ClickControl(IDC_SEARCH_FIELDS));
  {
    SCOPED_TRACE("Title unchecked in this Find dialog");
    expect_boxes(without_title);
  }
  Do(session_.Key("escape"));
  // Back in Find, Enter is OK, not the field button: the search runs, without Title.
  ASSERT_TRUE(session_.ExpectWindow("Find")) << session_.Error();
  Do(session_.Key("return"));
  ExpectBoxAndClose("\nCould not find: Glass");

  // A new Find dialog starts again from the shown fields.
  Do(session_.ChooseMenu("Search", "Find..."));
  Do(session_.ClickControl(IDC_SEARCH_FIELDS));
  {
    SCOPED_TRACE("the next Find dialog");
    expect_boxes(shown);
  }
  Do(session_.Key("return"));
  Do(session_.Key("return"));
  EXPECT_EQ(FoundRecord, 1);
}

TEST_F(SearchTest, AFoundRecordComesUnderTheBarWhereverItLies) {
  // Five records in a list of many rows: only the bar moves.
  StartMadeUp(5);
  Find("Artist 3");
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(HighlightRow, 4);
  EXPECT_EQ(FoundRecord, 3);
  // The bar is drawn on the found record's row: the inverse band.
  RECT list;
  GetWindowRect(ListWindow, &list);
  EXPECT_EQ(session_.Pixel(list.left + 2, list.top + 4 * LineHeight + 1), GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF);
  EXPECT_EQ(session_.Pixel(list.left + 2, list.top + 1 * LineHeight + 1), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);

  // A hundred records in a list of ten whole rows and a half.
  const int lh = LineHeight;
  RECT window, client;
  GetWindowRect(MainWindow, &window);
  GetClientRect(MainWindow, &client);
  Restart();
  screen_checks::WriteCollection(temp_.file("shelf.sfd"), 100);
  // The list's horizontal scroll bar takes its share of the main window's client area.
  const int list_client = 11 * lh + lh / 2;
  RECT wanted{0, 0, client.right, list_client + GetSystemMetrics(SM_CYHSCROLL)};
  AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, TRUE);
  std::ofstream(temp_.windows_dir() + "/SONAFILE.INI")
      << "[SONAFILE]\nWinPos=" << window.left << " " << window.top << " " << (wanted.right - wanted.left) << " "
      << (wanted.bottom - wanted.top) << "\n";
  StartFile(100);
  ASSERT_EQ(ClientHeight, list_client);
  ASSERT_EQ(PageRows, 10);
  ASSERT_EQ(MaxTopIndex, 90);

  Find("Artist 50");
  EXPECT_EQ(TopIndex, 50);
  EXPECT_EQ(HighlightRow, 1);
  EXPECT_EQ(FoundRecord, 50);
  Find("Artist 95");
  EXPECT_EQ(TopIndex, 90);
  EXPECT_EQ(HighlightRow, 6);
  EXPECT_EQ(FoundRecord, 95);
  EXPECT_EQ(Highlighted(), 95);
  // Already at the end: the bar moves without a scroll.
  Find("Artist 99");
  EXPECT_EQ(TopIndex, 90);
  EXPECT_EQ(HighlightRow, 10);
  // Goto goes back up the same way.
  Do(session_.Key("f4"));
  Do(session_.Type("21\n"));
  EXPECT_EQ(TopIndex, 20);
  EXPECT_EQ(HighlightRow, 1);
  EXPECT_EQ(FoundRecord, 99) << "Goto leaves the found marker as it was";
}

TEST_F(SearchTest, GotoTakesTheLeadingNumberAndStopsAtTheLastRecord) {
  StartMadeUp(12);
  struct Case {
    std::string typed;
    int record;
  };
  const Case cases[] = {{"9999", 11}, {"12ab", 11}, {"5", 4}, {" 3", 2}, {"+7", 6}, {"-5", 11}, {"1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    Do(session_.Key("f4"));
    ASSERT_TRUE(session_.ExpectWindow("Goto")) << session_.Error();
    Do(session_.ExpectText(IDC_GOTO_INDEX, "1"));
    if (c.typed == "9999") screen_checks::KeepScreenshot(session_, temp_, "goto.png");
    Do(session_.Type(c.typed + "\n"));
    EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
    EXPECT_EQ(Highlighted(), c.record);
    EXPECT_EQ(HighlightRow, c.record + 1);
  }

  for (const std::string typed : {"0", "", "x1", "-0"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    Do(session_.Key("f4"));
    HWND go_to = session_.ActiveWindow();
    if (typed.empty())
      Do(session_.Key("delete"));
    else
      Do(session_.Type(typed));
    Do(session_.Key("return"));
    ASSERT_TRUE(HasWindowWithText("\nNot a valid input")) << session_.Dump();
    EXPECT_EQ(GetWindow(session_.ActiveWindow(), GW_OWNER), go_to);
    if (typed == "x1") screen_checks::KeepScreenshot(session_, temp_, "not-valid.png");
    Do(session_.Key("return"));
    // The dialog stays, with the text as typed.
    EXPECT_EQ(session_.ActiveWindow(), go_to);
    Do(session_.ExpectText(IDC_GOTO_INDEX, typed));
    Do(session_.Key("escape"));
    EXPECT_EQ(session_.ActiveWindow(), MainWindow);
    EXPECT_EQ(Highlighted(), 0);
  }
}

TEST_F(SearchTest, GotoInAnEmptyDatabasePutsTheBarOnTheFirstRow) {
  StartMadeUp(1);
  Do(session_.Key("delete"));
  Do(session_.Type("y"));
  ASSERT_EQ(RecordCount, 0);
  ASSERT_EQ(HighlightRow, 0);
  Do(session_.Key("f4"));
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(HighlightRow, 1);
  EXPECT_EQ(TopIndex, 0);
}

TEST_F(SearchTest, DeleteSortAndNewTakeTheFoundMarkerAway) {
  Start(kShelf);
  Find("Harbour Lights");
  ASSERT_EQ(FoundRecord, 5);
  Do(session_.Key("delete"));
  Do(session_.Type("n"));
  EXPECT_EQ(FoundRecord, 5) << "nothing was deleted";
  Do(session_.Key("up"));
  Do(session_.Key("delete"));
  Do(session_.Type("y"));
  EXPECT_EQ(FoundRecord, -1);

  Do(session_.Key("f4"));
  Do(session_.Type("9\n"));
  Find("Harbour Lights");
  ASSERT_EQ(FoundRecord, 4);
  // A sort moves the records under the marker.
  Do(session_.ChooseMenu("Options", "Sort..."));
  ASSERT_TRUE(session_.ExpectWindow("Sort")) << session_.Error();
  Do(session_.Key("return"));
  EXPECT_EQ(FoundRecord, -1);

  Do(session_.Key("f4"));
  Do(session_.Type("\n"));
  Find("Harbour Lights");
  ASSERT_GE(FoundRecord, 0) << session_.Dump();
  Do(session_.ChooseMenu("File", "New"));
  Do(session_.Type("n"));  // the changes are given up
  EXPECT_EQ(RecordCount, 0);
  EXPECT_EQ(FoundRecord, -1);
}

// A dialog that cannot be made answers -1, which is neither a search nor a Goto.
const res::Dialog* WithoutSearchDialogs() {
  static std::vector<res::Dialog> dialogs;
  dialogs.clear();
  for (size_t i = 0; i < SonafileResources.dialog_count; i++) {
    const res::Dialog& d = SonafileResources.dialogs[i];
    if (std::string(d.name) != "FIND" && std::string(d.name) != "GOTO") dialogs.push_back(d);
  }
  return dialogs.data();
}

TEST_F(SearchTest, ADialogThatCannotBeMadeIsNoOk) {
  static res::Module module = SonafileResources;
  module.dialogs = WithoutSearchDialogs();
  module.dialog_count = SonafileResources.dialog_count - 2;
  const platform::Program program = {WinMain, &module, "SONAFILE"};
  WriteRows(temp_.file("shelf.sfd"), kShelf);
  ASSERT_TRUE(session_.Start(program, {temp_.file("shelf.sfd")})) << session_.Error();
  Do(session_.Key("down"));
  Do(session_.ChooseMenu("Search", "Find..."));
  // No search ran: it would have said that there is no search string.
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(DialogStart, 0);
  Do(session_.Key("f4"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(HighlightRow, 2);
}

}  // namespace
