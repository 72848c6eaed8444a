// The option dialogs as a user reaches them: the fields shown (the list's columns, View > All and
// Partial, the View key), the fields printed (the Print key), the confirmations and About.
#include "dialogs/option_dialogs.h"
#include "help/help_viewer.h"
#include "listview/list_view.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The boxes of the PARTIAL template from top to bottom: the list's column order.
const int kBoxesTopDown[] = {5000, 5001, 5002, 5004, 5005, 5003, 5006, 5007};

class OptionDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TopIndex = 0;
    LeftColumn = 0;
  }
  void Settings(const std::string& lines) {
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << lines;
  }
  void Start(int records = 3) {
    if (records == 3)
      std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"),
                                 std::filesystem::copy_options::overwrite_existing);
    else
      screen_checks::WriteCollection(temp_.file("rock.sfd"), records);
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, records);
  }
  void Restart() {
    session_.End();
    SetUp();
    Start();
  }
  void Do(bool ok) { ASSERT_TRUE(ok) << session_.Error() << "\n" << session_.Dump(); }
  // File > Exit; the program must end.
  void Exit() {
    Do(session_.ChooseMenu("File", "Exit"));
    ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error() << "\n" << session_.Dump();
  }
  std::string Setting(const std::string& key) {
    std::ifstream in(temp_.windows_dir() + "/SONAFILE.INI");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "(none)";
  }
  bool Checked(WORD id) { return GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_CHECKED; }
  std::vector<bool> Boxes() {
    std::vector<bool> on;
    for (int i = 0; i < MASK_COUNT; i++) on.push_back(IsDlgButtonChecked(session_.ActiveWindow(), 5000 + i) != 0);
    return on;
  }
  static std::vector<bool> Mask(const FieldMask mask) { return std::vector<bool>(mask, mask + MASK_COUNT); }
  // The header labels' ink from the list's left edge, over `chars` character widths.
  screen_checks::Ink HeaderInk(int from_char, int chars) {
    RECT list;
    GetWindowRect(ListWindow, &list);
    const int x = list.left + (1 + from_char) * CharWidth;
    return screen_checks::ScreenInk(session_, RECT{x, list.top, x + chars * CharWidth, list.top + LineHeight - 1});
  }
};

TEST_F(OptionDialogTest, TheViewFieldsAreTheListsColumnsAndAreKept) {
  Start();
  EXPECT_TRUE(Checked(IDM_ALL));
  EXPECT_FALSE(Checked(IDM_PARTIAL));
  // Where LABEL stands with every field shown: after Artist and Title, 41 characters each; ten
  // characters of it stay inside the list.
  const screen_checks::Ink label = HeaderInk(82, 10);
  ASSERT_FALSE(label.empty());
  const int full_width = RowWidth();

  Do(session_.ChooseMenu("View", "Partial..."));
  HWND dialog = session_.ActiveWindow();
  EXPECT_EQ(session_.WindowText(dialog), "Select Fields to View");
  EXPECT_EQ(Boxes(), std::vector<bool>(MASK_COUNT, true));
  // Top to bottom in the columns' order, Year sixth, whatever its id.
  for (size_t i = 1; i < std::size(kBoxesTopDown); i++) {
    RECT above, below;
    GetWindowRect(GetDlgItem(dialog, kBoxesTopDown[i - 1]), &above);
    GetWindowRect(GetDlgItem(dialog, kBoxesTopDown[i]), &below);
    EXPECT_LT(above.top, below.top) << kBoxesTopDown[i];
  }
  screen_checks::KeepScreenshot(session_, temp_, "view-fields.png");
  // Title, Sort Name and Keywords hidden.
  for (int id : {5001, 5006, 5007}) Do(session_.ClickControl(id));
  Do(session_.Key("return"));
  EXPECT_EQ(Mask(ViewMask), (std::vector<bool>{true, false, true, true, true, true, false, false}));
  EXPECT_FALSE(Checked(IDM_ALL));
  EXPECT_TRUE(Checked(IDM_PARTIAL));
  // The list is laid out and drawn again at once: LABEL now stands where TITLE stood.
  EXPECT_EQ(RowWidth(), full_width - 41 - 16 - 41);
  EXPECT_EQ(HeaderInk(41, 10), label) << screen_checks::Compare(HeaderInk(41, 10), label);

  // Cancel keeps the fields as they were, whatever was clicked.
  Do(session_.ChooseMenu("View", "Partial..."));
  EXPECT_EQ(Boxes(), Mask(ViewMask));
  Do(session_.ClickControl(5000));
  Do(session_.Key("escape"));
  EXPECT_TRUE(ViewMask[MASK_ARTIST]);

  // The View key keeps the list's column order, and the next run shows the same columns.
  Exit();
  EXPECT_EQ(Setting("View"), "1 0 1 1 1 1 0 0");
  Restart();
  EXPECT_EQ(Mask(ViewMask), (std::vector<bool>{true, false, true, true, true, true, false, false}));
  EXPECT_TRUE(Checked(IDM_PARTIAL));
  EXPECT_EQ(HeaderInk(41, 10), label);

  // View > All shows everything again, and All is checked.
  Do(session_.ChooseMenu("View", "All"));
  EXPECT_EQ(Mask(ViewMask), std::vector<bool>(MASK_COUNT, true));
  EXPECT_TRUE(Checked(IDM_ALL));
  EXPECT_FALSE(Checked(IDM_PARTIAL));
  EXPECT_EQ(RowWidth(), full_width);
  EXPECT_EQ(HeaderInk(82, 10), label);
}

TEST_F(OptionDialogTest, EveryFieldMayBeHidden) {
  Start();
  Do(session_.ChooseMenu("View", "Partial..."));
  for (int id : kBoxesTopDown) Do(session_.ClickControl(id));
  Do(session_.Key("return"));
  EXPECT_EQ(Mask(ViewMask), std::vector<bool>(MASK_COUNT, false));
  EXPECT_TRUE(Checked(IDM_PARTIAL));
  EXPECT_EQ(RowWidth(), 0);
  EXPECT_TRUE(HeaderInk(0, 80).empty());
  // A second Partial that leaves a field hidden, then All.
  Do(session_.ChooseMenu("View", "Partial..."));
  Do(session_.ClickControl(5003));
  Do(session_.Key("return"));
  EXPECT_TRUE(Checked(IDM_PARTIAL));
  Do(session_.ChooseMenu("View", "All"));
  EXPECT_EQ(Mask(ViewMask), std::vector<bool>(MASK_COUNT, true));
  EXPECT_TRUE(Checked(IDM_ALL));
}

TEST_F(OptionDialogTest, ThePrintFieldsAreThePrintKey) {
  Start();
  Do(session_.ChooseMenu("Options", "Print..."));
  EXPECT_EQ(session_.WindowText(session_.ActiveWindow()), "Select Fields to Print");
  // Every field but Sort Name and Keywords, as a first run prints them.
  EXPECT_EQ(Boxes(), (std::vector<bool>{true, true, true, true, true, true, false, false}));
  screen_checks::KeepScreenshot(session_, temp_, "print-fields.png");
  Do(session_.ClickControl(5000));
  Do(session_.ClickControl(5007));
  Do(session_.ClickControl(IDOK));
  EXPECT_EQ(Mask(PrintMask), (std::vector<bool>{false, true, true, true, true, true, false, true}));
  // The shown fields are another matter.
  EXPECT_EQ(Mask(ViewMask), std::vector<bool>(MASK_COUNT, true));
  EXPECT_TRUE(Checked(IDM_ALL));

  Do(session_.ChooseMenu("Options", "Print..."));
  EXPECT_EQ(Boxes(), Mask(PrintMask));
  Do(session_.ClickControl(5001));
  Do(session_.ClickControl(IDCANCEL));
  EXPECT_TRUE(PrintMask[MASK_TITLE]);

  Exit();
  EXPECT_EQ(Setting("Print"), "0 1 1 1 1 1 0 1");
  EXPECT_EQ(Setting("View"), "1 1 1 1 1 1 1 1");
}

TEST_F(OptionDialogTest, WithTheConfirmationsOffDeleteAndExitAskNothing) {
  Settings("ConfirmSettings=1\n");
  Start();
  Do(session_.ChooseMenu("Options", "Confirm..."));
  HWND dialog = session_.ActiveWindow();
  EXPECT_EQ(session_.WindowText(dialog), "Confirmation");
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_CONFIRM_DELETE));
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_CONFIRM_SETTINGS));
  screen_checks::KeepScreenshot(session_, temp_, "confirm.png");
  // Cancel keeps both, whatever was changed.
  Do(session_.Key("space"));
  Do(session_.Key("escape"));
  EXPECT_EQ(ConfirmDelete, 1);
  EXPECT_EQ(ConfirmSettings, 1);

  // By the keyboard alone: the first box has the focus, the arrow reaches the second.
  Do(session_.ChooseMenu("Options", "Confirm..."));
  Do(session_.Key("space"));
  Do(session_.Key("down"));
  Do(session_.Key("space"));
  Do(session_.Key("return"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(ConfirmDelete, 0);
  EXPECT_EQ(ConfirmSettings, 0);

  // Delete goes at once.
  Do(session_.Key("delete"));
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(RecordCount, 2);
  // Exit writes the settings without asking; only the unsaved change is asked about.
  Do(session_.ChooseMenu("File", "Exit"));
  EXPECT_FALSE(HasWindowWithText("\nSave current system settings?")) << session_.Dump();
  EXPECT_TRUE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
  Do(session_.Type("n"));
  ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(Setting("ConfirmDelete"), "0");
  EXPECT_EQ(Setting("ConfirmSettings"), "0");
}

// Each dialog says in the status bar what it is for, stands over the middle of the main window
// and opens the help at its command's topic; the search-field dialog stays where its template
// puts it over the Find dialog.
TEST_F(OptionDialogTest, EveryDialogShowsItsHintStandsOverTheMainWindowAndHasItsHelp) {
  Settings("Status=1\n");
  Start();
  struct Case {
    const char* popup;
    const char* item;
    const char* title;
    const char* hint;
    DWORD help;  // 0: no Help button
  };
  const Case cases[] = {
      {"Search", "Find...", "Find", "Enter the string information to search for", 410},
      {"Search", "Goto...", "Goto", "Enter the record index to position highlight on", 430},
      {"View", "Partial...", "Select Fields to View", "Select fields to display", 230},
      {"Options", "Confirm...", "Confirmation", "Define confirmation preferences", 510},
      {"Options", "Print...", "Select Fields to Print", "Select fields to print on print operations", 530},
      {"Help", "About Sonafile...", "About Sonafile", nullptr, 0},
  };
  // Help keeps the dialog; closing the viewer comes back to it.
  auto expect_help = [&](DWORD context) {
    const HWND dialog = session_.ActiveWindow();
    Do(session_.ClickControl(998));
    DWORD shown = 0;
    ASSERT_TRUE(help::ShownContext(&shown)) << session_.Dump();
    EXPECT_EQ(shown, context);
    EXPECT_EQ(help::ShownFile(), "SONAFILE.HLP");
    Do(session_.Key("alt+f4"));
    EXPECT_EQ(help::ViewerWindow(), 0);
    EXPECT_EQ(session_.ActiveWindow(), dialog);
  };
  RECT client, main;
  GetClientRect(MainWindow, &client);
  GetWindowRect(MainWindow, &main);
  auto expect_hint = [&](const char* hint) {
    screen_checks::Ink bar = screen_checks::ScreenInk(session_, screen_checks::BarTextRect());
    screen_checks::Ink expected =
        screen_checks::ExpectedBarInk(client.right, hint, screen_checks::Total(3), client.right - 10);
    EXPECT_TRUE(bar == expected) << screen_checks::Compare(bar, expected);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Do(session_.ChooseMenu(c.popup, c.item));
    ASSERT_EQ(session_.ActiveTitle(), c.title) << session_.Dump();
    RECT dialog;
    GetWindowRect(session_.ActiveWindow(), &dialog);
    EXPECT_LE(std::abs((dialog.left + dialog.right) - (main.left + main.right)), 1);
    EXPECT_LE(std::abs((dialog.top + dialog.bottom) - (main.top + main.bottom)), 1);
    // About has no hint of its own: the bar says what it said when the menu closed.
    expect_hint(c.hint ? c.hint : "Ready");
    if (std::string(c.title) == "Find") {
      HWND find = session_.ActiveWindow();
      Do(session_.ClickControl(12));
      ASSERT_EQ(session_.ActiveTitle(), "Select Fields to Search");
      expect_hint("Select fields to perform search operation on");
      expect_help(410);
      // Its template's place is where its client area starts, from the Find dialog's.
      POINT origin{0, 0}, fields{0, 0};
      ClientToScreen(find, &origin);
      ClientToScreen(session_.ActiveWindow(), &fields);
      const LONG units = GetDialogBaseUnits();
      EXPECT_EQ(fields.x, origin.x + 15 * LOWORD(units) / 4);
      EXPECT_EQ(fields.y, origin.y + 29 * HIWORD(units) / 8);
      Do(session_.Key("escape"));
    }
    if (c.help) expect_help(c.help);
    Do(session_.Key("escape"));
    EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  }
}

TEST_F(OptionDialogTest, AboutShowsTheRecordTotalInFourPlaces) {
  for (int records : {7, 1000}) {
    SCOPED_TRACE(records);
    Start(records);
    for (const char* close : {"escape", "return"}) {
      Do(session_.ChooseMenu("Help", "About Sonafile..."));
      EXPECT_EQ(session_.ActiveTitle(), "About Sonafile");
      Do(session_.ExpectText(IDC_ABOUT_TOTAL, records == 7 ? "Total Records:    7" : "Total Records: 1000"));
      if (records == 7 && std::string(close) == "escape") screen_checks::KeepScreenshot(session_, temp_, "about.png");
      Do(session_.Key(close));
      EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
    }
    session_.End();
    SetUp();
  }
}

}  // namespace
