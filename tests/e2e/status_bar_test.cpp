// The status bar on the headless host: its strip, separator and record total at the widths where
// they change, the hints while the user moves through the menus, help on F1 in a menu, the texts
// of loading and saving, and View > Status Bar.
#include "help/help_viewer.h"
#include "kernel/kernel_internal.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/status_bar.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using screen_checks::ExpectedBarInk;
using screen_checks::Ink;
using screen_checks::Total;

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kLight = 0xC0C0C0, kDark = 0x808080;

class StatusBarTest : public ProgramTest {
 protected:
  void SetUp() override { ProgramTest::SetUp(); }

  // With the fixture's three records for "rock.sfd", `records` made-up ones for another name.
  void Start(bool bar, int client_width, const std::string& collection = "", int records = 3) {
    screen_checks::WriteSettings(temp_, bar, client_width);
    std::vector<std::string> args;
    if (collection == "rock.sfd")
      std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file(collection));
    else if (!collection.empty())
      screen_checks::WriteCollection(temp_.file(collection), records);
    if (!collection.empty()) args.push_back(temp_.file(collection));
    ASSERT_TRUE(session_.Start(kSonafile, args)) << session_.Error();
    if (client_width) {
      ASSERT_EQ(ClientWidth(), client_width);
    }
  }

  int ClientWidth() {
    RECT client;
    GetClientRect(MainWindow, &client);
    return client.right;
  }
  // A pixel of the bar, in the bar's own coordinates.
  uint32_t BarPixel(int x, int y) {
    RECT r = screen_checks::BarTextRect();
    return session_.Pixel(r.left + x, r.top - 2 + y);
  }

  // The bar's texts are exactly the hint (and the total, when given, with its right end at
  // total_end or 10 pixels from the right edge) and nothing else.
  void ExpectBar(const std::string& hint, const std::string& total, int total_end = 0) {
    Ink shown = screen_checks::ScreenInk(session_, screen_checks::BarTextRect());
    Ink expected = ExpectedBarInk(ClientWidth(), hint, total, total_end ? total_end : ClientWidth() - 10);
    EXPECT_TRUE(shown == expected) << "expected \"" << hint << "\" and \"" << total << "\"; "
                                   << screen_checks::Compare(shown, expected);
  }
  void ExpectBarWithTotal(const std::string& hint) { ExpectBar(hint, Total(RecordCount)); }

  void ClickAt(const RECT& r) {
    ASSERT_TRUE(session_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2)) << session_.Error();
  }
  void MoveOnto(const char* popup, const char* item) {
    RECT r;
    ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, popup, item, &r)) << popup << " > " << item;
    ASSERT_TRUE(session_.MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2)) << session_.Error();
  }
  void Key(const char* chord) { ASSERT_TRUE(session_.Key(chord)) << chord << ": " << session_.Error(); }
  void Type(const char* text) { ASSERT_TRUE(session_.Type(text)) << text << ": " << session_.Error(); }
};

TEST_F(StatusBarTest, SeparatorAndTotalNeedAClientAreaWiderThan370) {
  struct Case {
    int width;
    int records;
    int separator;  // 0: none
    int total_end;
  };
  for (const Case& c : {Case{640, 7, 520, 630}, Case{371, 1000, 251, 361}, Case{370, 3, 0, 0}}) {
    SCOPED_TRACE("client width " + std::to_string(c.width));
    SetUp();
    Start(true, c.width, "c.sfd", c.records);
    ASSERT_EQ(RecordCount, c.records);
    const int w = c.width;
    const int edge = c.separator ? c.separator : w - 120;
    EXPECT_EQ(PanelEdge, edge);
    // Turned on by the settings: checked in the View menu, the list ending above the bar.
    EXPECT_TRUE(GetMenuState(MainMenu, IDM_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
    RECT list, client;
    GetWindowRect(ListWindow, &list);
    GetClientRect(MainWindow, &client);
    EXPECT_EQ(list.bottom - list.top, client.bottom - STATUS_BAR_HEIGHT);

    // The strip spans the width: black and white lines on top, a sunken panel 4 pixels in from
    // both ends between rows 5 and 20.
    for (int x : {0, 4, w / 2, w - 5, w - 1}) {
      EXPECT_EQ(BarPixel(x, 0), kBlack) << x;
      EXPECT_EQ(BarPixel(x, 1), kWhite) << x;
    }
    EXPECT_EQ(BarPixel(3, 10), kLight);
    EXPECT_EQ(BarPixel(4, 5), kDark);
    EXPECT_EQ(BarPixel(4, 19), kDark);
    EXPECT_EQ(BarPixel(w - 5, 6), kWhite);
    EXPECT_EQ(BarPixel(w - 5, 20), kWhite);
    EXPECT_EQ(BarPixel(w - 4, 12), kLight);
    EXPECT_EQ(BarPixel(w / 2, 20), kWhite);

    // The separator: the text panel's frame ends at edge + 3, the total's begins at edge + 9, with
    // a gap in the dark top line between them.
    if (c.separator) {
      EXPECT_EQ(BarPixel(edge + 2, 5), kDark);
      EXPECT_EQ(BarPixel(edge + 3, 5), kLight);
      EXPECT_EQ(BarPixel(edge + 8, 5), kLight);
      EXPECT_EQ(BarPixel(edge + 9, 5), kDark);
      EXPECT_EQ(BarPixel(edge + 3, 6), kWhite);
      EXPECT_EQ(BarPixel(edge + 3, 20), kWhite);
      EXPECT_EQ(BarPixel(edge + 5, 20), kLight);
    } else {
      for (int x = edge; x < edge + 10; x++) EXPECT_EQ(BarPixel(x, 5), kDark) << x;
      EXPECT_EQ(BarPixel(edge + 3, 12), kLight);
    }

    // Loading leaves its text standing, but the total is the loaded one at once.
    ExpectBar("Loading File...", c.separator ? Total(c.records) : "", c.total_end);
    // The total ends 10 pixels from the right edge, four places wide.
    Key("alt");
    Key("escape");
    ExpectBar("Ready", c.separator ? Total(c.records) : "", c.total_end);
    session_.End();
  }
}

TEST_F(StatusBarTest, HintsFollowTheMouseAndTheKeyboardThroughTheMenus) {
  Start(true, 0, "rock.sfd");

  // The mouse: a popup's title shows the popup's hint, an item its own, a separator the bare
  // strip without the total.
  RECT file;
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, "File", &file));
  ClickAt(file);
  EXPECT_EQ(HintId, 100);
  ExpectBarWithTotal("Create, open, save, or print database");
  MoveOnto("File", "Open...");
  EXPECT_EQ(HintId, 120);
  ExpectBarWithTotal("Open saved database");
  RECT save_as, print;
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, "File", "Save As...", &save_as));
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, "File", "Print...", &print));
  ASSERT_LT(save_as.bottom, print.top);
  ASSERT_TRUE(session_.MouseMove((print.left + print.right) / 2, (save_as.bottom + print.top) / 2));
  EXPECT_EQ(HintId, 0);
  ExpectBar("", "");
  MoveOnto("File", "Exit");
  ExpectBarWithTotal("Quit Sonafile");
  // Along the bar to the next popup.
  RECT view;
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, "View", &view));
  ASSERT_TRUE(session_.MouseMove((view.left + view.right) / 2, (view.top + view.bottom) / 2));
  EXPECT_EQ(HintId, 200);
  ExpectBarWithTotal("Select field(s) to display, toggle index and status bar");
  Key("escape");
  Key("escape");
  EXPECT_FALSE(user::MenuIsOpen());
  EXPECT_EQ(HintId, IDS_READY);
  ExpectBarWithTotal("Ready");
  screen_checks::KeepScreenshot(session_, temp_, "status-bar.png");

  // The keyboard: a menu opened with its letter shows its first item; the arrows step over
  // separators and from popup to popup.
  Key("alt+v");
  EXPECT_EQ(HintId, 210);
  ExpectBarWithTotal("Toggle setting to display indexes");
  Key("down");
  EXPECT_EQ(HintId, 220);
  ExpectBarWithTotal("Toggle setting to display all fields");
  Key("right");
  EXPECT_EQ(HintId, 310);
  ExpectBarWithTotal("Add a record to the database");
  Key("up");
  EXPECT_EQ(HintId, 330);
  ExpectBarWithTotal("Edit a record in the database");
  // Items of the system menu have no text: an empty line with the total.
  Key("escape");
  Key("escape");
  Key("alt+space");
  ASSERT_TRUE(user::MenuIsOpen());
  ExpectBarWithTotal("");
  Key("escape");
  Key("escape");
  ExpectBarWithTotal("Ready");
}

TEST_F(StatusBarTest, AGrayedPopupStillHasItsHint) {
  Start(true, 0);
  ASSERT_TRUE(GetMenuState(MainMenu, 3, MF_BYPOSITION) & MF_GRAYED);
  Key("alt+s");
  EXPECT_EQ(HintId, 400);
  ExpectBarWithTotal("Perform string searches or goto a record by index");
}

TEST_F(StatusBarTest, F1InAMenuOpensHelpAtTheItemOrPopupUnderTheBar) {
  Start(true, 0, "rock.sfd");
  struct Case {
    const char* popup;
    const char* item;  // nullptr: the popup's title
    DWORD context;
    const char* topic;
  };
  for (const Case& c : {Case{"File", "Open...", 120, "Open..."}, Case{"File", nullptr, 100, "File Menu"},
                        Case{"Options", "Sort...", 520, "Sort..."}}) {
    SCOPED_TRACE(c.topic);
    RECT title;
    ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, c.popup, &title));
    ClickAt(title);
    if (c.item) MoveOnto(c.popup, c.item);
    Key("f1");
    DWORD context = 0;
    ASSERT_TRUE(help::ShownContext(&context)) << session_.Dump();
    EXPECT_EQ(context, c.context);
    EXPECT_EQ(help::ShownFile(), "SONAFILE.HLP");
    EXPECT_TRUE(session_.ExpectText(help::kTitleId, c.topic)) << session_.Error();
    EXPECT_FALSE(user::MenuIsOpen());
    // Back to the program for the next one.
    Key("alt+f4");
    ASSERT_EQ(help::ViewerWindow(), 0);
    ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Error();
  }
}

TEST_F(StatusBarTest, WhileTheBarIsOffMenusDrawNothingAndTheHintStays) {
  Start(false, 0, "rock.sfd");
  RECT client;
  GetClientRect(MainWindow, &client);
  POINT origin{0, client.bottom - STATUS_BAR_HEIGHT};
  ClientToScreen(MainWindow, &origin);
  const RECT bottom{origin.x, origin.y, origin.x + client.right, origin.y + STATUS_BAR_HEIGHT};
  const Ink before = screen_checks::ScreenInk(session_, bottom);
  const uint32_t list_pixel = session_.Pixel(origin.x + 100, origin.y + 5);

  Key("alt+f");
  Key("down");
  Key("right");
  EXPECT_TRUE(user::MenuIsOpen());
  EXPECT_EQ(HintId, 0);
  EXPECT_TRUE(screen_checks::ScreenInk(session_, bottom) == before);
  EXPECT_EQ(session_.Pixel(origin.x + 100, origin.y + 5), list_pixel);
  // F1 asks for the context last recorded: none yet, which names no topic, so the viewer shows
  // its contents.
  Key("f1");
  DWORD context = 0;
  ASSERT_TRUE(help::ShownContext(&context)) << session_.Dump();
  EXPECT_EQ(context, 610u);
  Key("alt+f4");
  Key("escape");
  Key("escape");
  EXPECT_EQ(HintId, 0);

  // Turned on, the bar shows "Ready" at once; the hints of that very menu were not shown.
  Key("alt+v");
  Type("s");
  ASSERT_TRUE(ShowStatusBar);
  EXPECT_EQ(HintId, 0);
  EXPECT_TRUE(GetMenuState(MainMenu, IDM_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
  ExpectBarWithTotal("Ready");

  // Turned off from the menu, the bar's last hint is the menu's closing; it stays while the bar
  // is off.
  Key("alt+v");
  EXPECT_EQ(HintId, 210);
  Type("s");
  ASSERT_FALSE(ShowStatusBar);
  EXPECT_EQ(HintId, IDS_READY);
  EXPECT_FALSE(GetMenuState(MainMenu, IDM_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
  Key("alt+o");
  Key("down");
  EXPECT_EQ(HintId, IDS_READY);
}

TEST_F(StatusBarTest, TheStatusBarCommandMovesTheListAndBuildsTheStripForTheWidthOfTheMoment) {
  Start(false, 0, "rock.sfd");
  auto list_height = [] {
    RECT r;
    GetWindowRect(ListWindow, &r);
    return r.bottom - r.top;
  };
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(list_height(), client.bottom);

  // Made larger while the bar is off, then the bar turned on: the strip fits the new width.
  Key("alt+space");
  Type("x");
  ASSERT_TRUE(IsZoomed(MainWindow));
  GetClientRect(MainWindow, &client);
  const int w = client.right;
  Key("alt+v");
  Type("s");
  EXPECT_EQ(list_height(), client.bottom - STATUS_BAR_HEIGHT);
  EXPECT_EQ(BarPixel(w - 5, 12), kWhite);
  EXPECT_EQ(BarPixel(4, 12), kDark);
  EXPECT_EQ(BarPixel(w - 120 + 3, 12), kWhite);
  ExpectBarWithTotal("Ready");

  // Resized with the bar on: rebuilt again, the frame 4 pixels in from both ends.
  Key("alt+space");
  Type("r");
  ASSERT_FALSE(IsZoomed(MainWindow));
  GetClientRect(MainWindow, &client);
  ASSERT_LT(client.right, w);
  EXPECT_EQ(list_height(), client.bottom - STATUS_BAR_HEIGHT);
  EXPECT_EQ(BarPixel(client.right - 5, 12), kWhite);
  EXPECT_EQ(BarPixel(client.right - 4, 12), kLight);
  ExpectBarWithTotal("Ready");

  // Off again: the list takes the band back and paints it, horizontal scroll bar and all.
  Key("alt+v");
  Type("s");
  EXPECT_EQ(list_height(), client.bottom);
  EXPECT_NE(BarPixel(4, 12), kDark);
  EXPECT_NE(BarPixel(client.right - 5, 12), kWhite);
}

TEST_F(StatusBarTest, TheTotalIsRedrawnWheneverTheRecordCountChanges) {
  Start(true, 0, "rock.sfd");
  ExpectBar("Loading File...", Total(3));

  // New empties the database without a repaint of the main window: only the total changes.
  Key("alt+f");
  Type("n");
  ASSERT_EQ(RecordCount, 0);
  ExpectBar("Ready", Total(0));
}

TEST_F(StatusBarTest, SavingShowsItsTextAndReadyWhenItEnds) {
  screen_checks::WriteSettings(temp_, true);
  std::filesystem::create_directory(temp_.file("data"));
  screen_checks::WriteCollection(temp_.file("data/rock.sfd"), 3);
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("data/rock.sfd")})) << session_.Error();
  Key("delete");
  Type("y");
  ASSERT_EQ(RecordCount, 2);
  ExpectBarWithTotal("Record Deleted from Database");
  Key("alt+f");
  Type("s");
  EXPECT_EQ(Modified, 0);
  ExpectBarWithTotal("Ready");

  // When the file cannot be made, its box stands over "Saving File...".
  Key("delete");
  Type("y");
  std::filesystem::remove_all(temp_.file("data"));
  Key("alt+f");
  Type("s");
  std::string path = kernel::HostPathToDos(temp_.file("data")) + "\\rock.sfd";
  AnsiUpper(path.data());
  EXPECT_TRUE(HasWindowWithText("\nError opening '" + path + "'")) << session_.Dump();
  ExpectBarWithTotal("Saving File...");
  EXPECT_EQ(Modified, 1);
}

}  // namespace

// The record dialogs and the sort tell what they are doing, in the bar below them.
TEST_F(StatusBarTest, TheRecordDialogsAndTheSortSayWhatTheyDo) {
  Start(true, 0, "rock.sfd");
  Key("ctrl+a");
  ExpectBarWithTotal("Enter information for new record");
  Key("return");
  ExpectBarWithTotal("Record Added to Database");
  ASSERT_EQ(RecordCount, 4);
  ASSERT_TRUE(session_.ClickControl(101)) << session_.Error();
  Key("return");
  ExpectBarWithTotal("Update the current record's information");
  Key("return");
  ExpectBarWithTotal("Record Changes made to Database");
  ASSERT_TRUE(session_.ChooseMenu("Options", "Sort...")) << session_.Error();
  ExpectBarWithTotal("Define preferences for sort operations");
  Key("return");
  ExpectBarWithTotal("Ready");
}
