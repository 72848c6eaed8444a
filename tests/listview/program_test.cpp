// The record list in the running program, driven as a user drives it: a collection given on the
// command line, the main window's keys, the mouse on the rows and on the list's scroll bars.
#include "core/database_file.h"
#include "core/record_store.h"
#include "driver/session.h"
#include "gdi/surface.h"
#include "listview/list_view.h"
#include "resources/resources.h"
#include "shell/main_window.h"
#include "new_process.h"
#include "shell/settings.h"
#include "test_support.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const platform::Program kSonafile = {WinMain, &SonafileResources, "SONAFILE"};

// A made-up collection of `count` records, the same every time.
std::vector<unsigned char> Collection(int count) {
  static const char* const first[] = {"Amber",  "Blue",    "Cedar",   "Dusty",  "Echo",
                                      "Fable",  "Granite", "Harbour", "Indigo", "Juniper",
                                      "Kettle", "Lantern", "Marble",  "Nettle", "Orchard"};
  static const char* const second[] = {"Rivers",  "Quartet", "Lights", "Avenue",   "Choir",      "Hollow",  "Engines",
                                       "Sisters", "Parade",  "Trio",   "Lanterns", "Brass Band", "Ensemble"};
  static const char* const titles[] = {"Night Train",      "Long Way Home",  "Salt and Smoke", "Paper Moons",
                                       "Live at the Hall", "Winter Songs",   "Open Roads",     "Second Light",
                                       "The Quiet Years",  "Harbour Lights", "Glass Houses",   "Tin Roof Blues"};
  static const char* const labels[] = {"Northway", "Redleaf", "Blue Hill", "Saltmarsh", "Lamplight", "Oldtown"};
  static const char* const classes[] = {"Rock", "Jazz", "Blues", "Folk", "Classical", "Country", "Soul"};
  static const char* const formats[] = {"CD", "LP", "Cassette", "Single", "Box Set"};
  static const char* const keywords[] = {"live", "remastered", "first pressing", "signed", "import", ""};
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * RECORD_SIZE, 0);
  unsigned seed = 12345;
  auto pick = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < count; i++) {
    MusicRecord* r = reinterpret_cast<MusicRecord*>(bytes.data() + static_cast<size_t>(i) * RECORD_SIZE);
    const char* a = first[pick(15)];
    const char* b = second[pick(13)];
    std::snprintf(r->Artist, sizeof r->Artist, "%s %s", a, b);
    std::snprintf(r->Title, sizeof r->Title, "%s", titles[pick(12)]);
    std::snprintf(r->Label, sizeof r->Label, "%s", labels[pick(6)]);
    std::snprintf(r->Class, sizeof r->Class, "%s", classes[pick(7)]);
    std::snprintf(r->Format, sizeof r->Format, "%s", formats[pick(5)]);
    std::snprintf(r->SortName, sizeof r->SortName, "%.15s", b);
    std::snprintf(r->Year, sizeof r->Year, "%.4s", std::to_string(1955 + pick(68)).c_str());
    std::snprintf(r->Keywords, sizeof r->Keywords, "%s", keywords[pick(6)]);
  }
  return bytes;
}

class ListProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    ASSERT_TRUE(testing_support::WriteBytes(temp_.file("albums.sfd"), Collection(1000)));
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("albums.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, 1000);
  }
  void TearDown() override { session_.End(); }

  POINT ListPoint(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(ListWindow, &p);
    return p;
  }
  POINT RowPoint(int row) const { return ListPoint(40, row * LineHeight + LineHeight / 3); }
  bool Key(const char* chord) { return session_.Key(chord); }

  testing_support::TempDir temp_;
  driver::Session session_;
};

TEST_F(ListProgramTest, TheMainWindowsKeysScrollTheListAndMoveTheBar) {
  const int page = PageRows + 1;
  // clang-format off
  struct Step {
    const char* key;
    int top, left, row;
  } steps[] = {
      {"pagedown", page, 0, 1},  {"pagedown", 2 * page, 0, 1}, {"down", 2 * page, 0, 2},
      {"down", 2 * page, 0, 3},  {"up", 2 * page, 0, 2},       {"pageup", page, 0, 2},
      {"right", page, 8, 2},     {"right", page, 16, 2},       {"left", page, 8, 2},
      {"end", page, MaxLeftColumn, 2}, {"home", page, 0, 2},  {"pageup", 0, 0, 2},
  };
  // clang-format on
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(Key(s.key)) << session_.Error();
    EXPECT_EQ(TopIndex, s.top);
    EXPECT_EQ(LeftColumn, s.left);
    EXPECT_EQ(HighlightRow, s.row);
  }
  // The bar is painted on its row: the band covers the row's far end.
  RECT client;
  GetClientRect(ListWindow, &client);
  POINT far = ListPoint(client.right - 2, 2 * LineHeight + 1);
  EXPECT_EQ(session_.Pixel(far.x, far.y), gfx::PixelFromColorref(GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(ListProgramTest, TheMouseMovesTheBarAndTheListsOwnBarsScrollIt) {
  POINT p = RowPoint(4);
  ASSERT_TRUE(session_.Click(p.x, p.y)) << session_.Error();
  EXPECT_EQ(HighlightRow, 4);
  EXPECT_FALSE(Dragging);

  ASSERT_TRUE(session_.Wheel(p.x, p.y, -2)) << session_.Error();
  EXPECT_EQ(TopIndex, 6);
  EXPECT_EQ(HighlightRow, 4);

  RECT down{}, right{};
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::LineDown, &down));
  ASSERT_TRUE(session_.Click((down.left + down.right) / 2, (down.top + down.bottom) / 2)) << session_.Error();
  EXPECT_EQ(TopIndex, 7);
  EXPECT_EQ(GetScrollPos(ListWindow, SB_VERT), 7);

  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_HORZ, user::ScrollBarPart::PageDown, &right));
  ASSERT_TRUE(session_.Click((right.left + right.right) / 2, (right.top + right.bottom) / 2)) << session_.Error();
  EXPECT_EQ(LeftColumn, 8);

  // The vertical thumb dragged to the end of its track lets go at the last position.
  RECT thumb{}, bar{};
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::Thumb, &thumb));
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::None, &bar));
  const int x = (thumb.left + thumb.right) / 2;
  ASSERT_TRUE(session_.Drag(x, thumb.top + 2, x, bar.bottom + 5)) << session_.Error();
  EXPECT_EQ(TopIndex, MaxTopIndex);
}

// The vertical thumb dragged in one burst, as the desktop hands it over to a busy program or
// a chained command of a test tool gives it: the list goes where the thumb was let go, though
// the button is long up by the time the bar looks.
TEST_F(ListProgramTest, TheThumbDraggedInOneBurstLeavesTheListWhereItWasLetGo) {
  RECT thumb{}, bar{}, up{};
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::Thumb, &thumb));
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::None, &bar));
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::LineUp, &up));
  const int x = (thumb.left + thumb.right) / 2, grab_offset = 2, grab = thumb.top + grab_offset;
  const int release = (up.bottom + bar.bottom) / 2;
  ASSERT_TRUE(session_.AllAtOnce([&] { return session_.Drag(x, grab, x, release); })) << session_.Error();

  EXPECT_GT(TopIndex, MaxTopIndex / 3);
  EXPECT_LT(TopIndex, 2 * MaxTopIndex / 3);
  EXPECT_EQ(GetScrollPos(ListWindow, SB_VERT), TopIndex);
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_VERT, user::ScrollBarPart::Thumb, &thumb));
  EXPECT_NEAR(thumb.top, release - grab_offset, 1) << "the thumb stays under the pointer";
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_FALSE(Dragging);
}

// A drag from a record row onto the header or below the last row: the list scrolls at its steady
// pace while the button is held, and the release ends it, as the driver (or a hand) gives it.
TEST_F(ListProgramTest, DraggingOffTheRowsScrollsWhileHeldAndStopsAtTheRelease) {
  ASSERT_TRUE(session_.Key("pagedown")) << session_.Error();
  ASSERT_TRUE(session_.Key("pagedown")) << session_.Error();
  const short start = TopIndex;
  POINT row3 = RowPoint(3), header = RowPoint(0), below = RowPoint(PageRows + 1);
  ASSERT_TRUE(session_.Drag(row3.x, row3.y, header.x, header.y)) << session_.Error();
  EXPECT_FALSE(Dragging);
  EXPECT_LT(TopIndex, start);
  EXPECT_GT(TopIndex, start - 5) << "a quick drag scrolls a few records, not the whole list";

  ASSERT_TRUE(session_.Wait(1000)) << session_.Error();  // the next press is no double-click
  ASSERT_TRUE(session_.MouseDown(row3.x, row3.y)) << session_.Error();
  ASSERT_TRUE(session_.MouseMove(below.x, below.y)) << session_.Error();
  const short before = TopIndex;
  ASSERT_TRUE(session_.Wait(1000)) << session_.Error();
  EXPECT_EQ(TopIndex, before + 20) << "one record each 50 ms";
  ASSERT_TRUE(session_.MouseUp(below.x, below.y)) << session_.Error();
  const short stopped = TopIndex;
  ASSERT_TRUE(session_.Wait(500)) << session_.Error();
  EXPECT_EQ(TopIndex, stopped);
  EXPECT_FALSE(Dragging);
}

// The picture in docs/: the whole collection with its index column, scrolled sideways, the bar
// on a found record. Find is not part of this program yet, so the test marks the record found
// itself. Set SONAFILE_SCREENSHOT_DIR to keep the picture.
TEST_F(ListProgramTest, ScrolledSidewaysWithTheIndexAndTheBarOnAFoundRecord) {
  PostMessage(MainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(session_.Idle());
  RECT item{};
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, "View", &item));
  ASSERT_TRUE(session_.Click((item.left + item.right) / 2, (item.top + item.bottom) / 2)) << session_.Error();
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, "View", "Index", &item)) << session_.Dump();
  ASSERT_TRUE(session_.Click((item.left + item.right) / 2, (item.top + item.bottom) / 2)) << session_.Error();
  ASSERT_TRUE(ShowIndex);
  for (const char* key : {"pagedown", "pagedown", "pagedown", "down", "down", "down", "down"})
    ASSERT_TRUE(Key(key)) << key << ": " << session_.Error();
  RECT right{};
  ASSERT_TRUE(user::ScrollBarPartScreenRect(ListWindow, SB_HORZ, user::ScrollBarPart::LineDown, &right));
  for (int i = 0; i < 2; i++)
    ASSERT_TRUE(session_.Click((right.left + right.right) / 2, (right.top + right.bottom) / 2)) << session_.Error();
  ASSERT_EQ(LeftColumn, 2);
  FoundRecord = static_cast<short>(RowRecord(HighlightRow));
  InvalidateRect(ListWindow, nullptr, TRUE);
  ASSERT_TRUE(session_.Idle());

  const char* dir = std::getenv("SONAFILE_SCREENSHOT_DIR");
  const std::string path = std::string(dir ? dir : temp_.path().c_str()) + "/list-view.png";
  ASSERT_TRUE(session_.Screenshot(path)) << session_.Error();
  EXPECT_TRUE(testing_support::FileExists(path));
  POINT bar = ListPoint(2, HighlightRow * LineHeight + 1);
  EXPECT_EQ(session_.Pixel(bar.x, bar.y), gfx::PixelFromColorref(GetSysColor(COLOR_WINDOWTEXT)));
}

}  // namespace
