// The list's layout arithmetic and its scrolling: how many rows fit, how far it may scroll, and
// where the bar and the records end up.
#include "list_fixture.h"

#include "core/record_store.h"
#include "listview/list_view.h"
#include "shell/settings.h"

namespace list_testing {
namespace {

// Drives the list's own layout and scroll code with a fixed font and client size, then checks the
// program globals it leaves behind. A test fills the store, overrides the metrics and lays the
// list out, in that order, because the page size and both scroll ranges are worked out from the
// record count and font during the layout. Scrolling then goes through real scroll messages, while
// bar moves call the list's functions directly. The globals outlive a single layout, so tests that
// loop over cases reset the scroll position themselves.
class LayoutTest : public ListFixture {
 protected:
  // The font the arithmetic below reasons in; the list measures the real one at creation.
  void UseMetrics(int line_height, int char_width) {
    LineHeight = static_cast<short>(line_height);
    CharWidth = static_cast<short>(char_width);
  }
  // The list laid out for a client area of exactly w x h, as a resize of the main window does.
  void Layout(int w, int h) { SizeClient(w, h); }
  // The scroll code travels in wParam and the thumb position in the low word of lParam, the 16-bit
  // packing. The position matters only for the thumb codes.
  void VScroll(int code, int pos = 0) { SendMessage(list, WM_VSCROLL, code, MAKELPARAM(pos, 0)); }
  void HScroll(int code, int pos = 0) { SendMessage(list, WM_HSCROLL, code, MAKELPARAM(pos, 0)); }
};

struct LayoutCase {
  const char* what;
  int records, line_height, width, height;
  int page_rows, max_top;
};

TEST_F(LayoutTest, RowsAndVerticalRange) {
  // The expected values follow one pattern. Page rows are the whole lines less the header: 200 /
  // 16 = 12, so 11. The range takes the height from records plus header, divides by the line
  // height and adds one: (21 * 16 - 200) / 16 = 8, so 9; at 192 it is 144 / 16 = 9, so 10. Results
  // below zero become 0.
  const LayoutCase cases[] = {
      {"200 high: 11 whole rows under the header", 20, 16, 640, 200, 11, 9},
      {"exactly 12 lines: one record further", 20, 16, 640, 192, 11, 10},
      {"count equal to the page: scrolls one beyond", 11, 16, 640, 200, 11, 1},
      {"fewer records than rows", 5, 16, 640, 200, 11, 0},
      {"no records", 0, 16, 640, 200, 11, 0},
      {"lower than one line", 20, 16, 640, 10, -1, 21},
      // 1000 x 40 does not fit 16 bits; the range must still reach the last record.
      {"1000 records of a 40-pixel font", 1000, 40, 1000, 600, 14, 987},
      {"1000 records of a 33-pixel font", 1000, 33, 1000, 700, 20, 980},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    FillStore(c.records);
    UseMetrics(c.line_height, 8);
    // Starts every case unscrolled, since the previous case's position is still in the global.
    TopIndex = 0;
    Layout(c.width, c.height);
    EXPECT_EQ(PageRows, c.page_rows);
    EXPECT_EQ(MaxTopIndex, c.max_top);
    RECT client;
    // Confirms that the sizing settled on the requested client area with its bars in place;
    // otherwise the row counts would be checked against the wrong height.
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(ClientWidth, c.width);
    EXPECT_EQ(ClientHeight, c.height);
    // Values no valid range has, so a query that wrote nothing would fail the checks.
    int lo = -1, hi = -1;
    GetScrollRange(list, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, c.max_top);
  }
}

TEST_F(LayoutTest, WholeListScrolledShowsTheLastRecordsOrAnEmptyLastRow) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);
  VScroll(SB_BOTTOM);
  EXPECT_EQ(TopIndex, 9);
  // Row r shows record TopIndex + r - 1, counted from 0, because row 0 is the header. Here row 11
  // gives 9 + 11 - 1 = 19, the last of 20.
  EXPECT_EQ(RowRecord(1), 9);
  EXPECT_EQ(RowRecord(11), 19);

  Layout(640, 192);
  VScroll(SB_BOTTOM);
  EXPECT_EQ(TopIndex, 10);
  EXPECT_EQ(RowRecord(11), 20) << "row 11 shows no record";
}

TEST_F(LayoutTest, RowWidthAndHorizontalRange) {
  // 640 pixels at 8 per character hold 80 columns, and the expected range is the row width less 80
  // plus 2: 207 gives 129, 82 gives 4, and widths under 78 give 0. The index column accounts for
  // the 5 characters between the first two cases.
  struct Case {
    const char* what;
    bool index;
    BYTE mask[MASK_COUNT];
    int row_width, max_left;
  } cases[] = {
      {"all fields and the index", true, {1, 1, 1, 1, 1, 1, 1, 1}, 207, 129},
      {"all fields", false, {1, 1, 1, 1, 1, 1, 1, 1}, 202, 124},
      {"Year counts 5, not the 7 it is painted with", false, {0, 0, 0, 1, 0, 0, 0, 0}, 5, 0},
      {"Artist and Title", false, {1, 1, 0, 0, 0, 0, 0, 0}, 82, 4},
      {"nothing shown", false, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
  };
  FillStore(3);
  UseMetrics(16, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowIndex = c.index;
    for (int i = 0; i < MASK_COUNT; i++) ViewMask[i] = c.mask[i];
    // The range shrinks from case to case, so each one starts from the left end.
    LeftColumn = 0;
    Layout(640, 200);
    EXPECT_EQ(RowWidth(), c.row_width);
    EXPECT_EQ(MaxLeftColumn, c.max_left);
    int lo = -1, hi = -1;
    GetScrollRange(list, SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, c.max_left);
  }
}

TEST_F(LayoutTest, PagesAndLinesAreClampedToTheRange) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);

  VScroll(SB_PAGEDOWN);
  EXPECT_EQ(TopIndex, 9) << "12 records asked, clamped";
  VScroll(SB_PAGEDOWN);
  EXPECT_EQ(TopIndex, 9);
  VScroll(SB_LINEDOWN);
  EXPECT_EQ(TopIndex, 9);
  // The bar's thumb must agree with TopIndex after clamped requests too.
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 9);

  VScroll(SB_THUMBTRACK, 3);
  EXPECT_EQ(TopIndex, 9) << "a dragged thumb scrolls nothing until it is let go";
  VScroll(SB_THUMBPOSITION, 3);
  EXPECT_EQ(TopIndex, 3);
  VScroll(SB_LINEUP);
  EXPECT_EQ(TopIndex, 2);
  VScroll(SB_PAGEUP);
  EXPECT_EQ(TopIndex, 0);
  VScroll(SB_LINEUP);
  EXPECT_EQ(TopIndex, 0);
  // A thumb position past the end is clamped to 9 in the same way as a page or line step.
  VScroll(SB_THUMBPOSITION, 500);
  EXPECT_EQ(TopIndex, 9);
  VScroll(SB_TOP);
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
}

TEST_F(LayoutTest, PageUpKeepsTheBarOnItsRow) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 192);
  VScroll(SB_BOTTOM);
  ASSERT_EQ(TopIndex, 10);
  HighlightRow = 4;
  // A page is longer than the 10 records left above, so the list stops at the top. The bar stays
  // on row 4, and the record under it changes from 13 to 3.
  VScroll(SB_PAGEUP);
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(HighlightRow, 4);
  EXPECT_EQ(RowRecord(HighlightRow), 3);
}

TEST_F(LayoutTest, ShrinkingMovesABarThatNoLongerFitsToTheMiddleRow) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);
  HighlightRow = 9;
  // The bar on row 9 is below the new last whole row, so it goes to 8 / 2 = 4.
  Layout(640, 150);  // 9 lines: rows 1 to 8
  EXPECT_EQ(PageRows, 8);
  EXPECT_EQ(HighlightRow, 4);
  EXPECT_EQ(RowRecord(HighlightRow), 3);

  HighlightRow = 3;
  Layout(640, 60);  // 3 lines: rows 1 and 2
  EXPECT_EQ(HighlightRow, 1) << "half of 2 rows is not more than 1";

  HighlightRow = 2;
  // 48 / 16 is exactly 3 lines, the header and two rows, so a bar on row 2 is left where it is.
  Layout(640, 48);
  EXPECT_EQ(HighlightRow, 2) << "row 2 still fits wholly";
}

TEST_F(LayoutTest, FewerRecordsOrNarrowerRowsClampTheScrollPositions) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);
  VScroll(SB_BOTTOM);
  HScroll(SB_BOTTOM);
  ASSERT_EQ(TopIndex, 9);
  ASSERT_EQ(LeftColumn, 124);
  // Refilling the store moves no scroll position; the stale 9 and 124 stay until the next layout
  // clamps them. For 15 records the new limit is (16 * 16 - 200) / 16 + 1 = 4.
  FillStore(15);
  for (int i = MASK_LABEL; i < MASK_COUNT; i++) ViewMask[i] = 0;  // Artist and Title: 82 characters
  Layout(640, 200);
  EXPECT_EQ(MaxTopIndex, 4);
  EXPECT_EQ(TopIndex, 4);
  EXPECT_EQ(MaxLeftColumn, 4);
  EXPECT_EQ(LeftColumn, 4);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 4);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 4);
}

TEST_F(LayoutTest, SidewaysByEightCharactersAndToEitherEnd) {
  FillStore(20);
  ShowIndex = TRUE;
  UseMetrics(16, 8);
  Layout(640, 200);
  ASSERT_EQ(MaxLeftColumn, 129);

  // The sideways codes share their numbers with the vertical ones, so SB_PAGEDOWN here means a
  // page to the right and SB_BOTTOM the right end.
  HScroll(SB_PAGEDOWN);  // the Right arrow key
  EXPECT_EQ(LeftColumn, 8);
  HScroll(SB_LINEDOWN);
  EXPECT_EQ(LeftColumn, 9);
  HScroll(SB_PAGEUP);  // the Left arrow key
  EXPECT_EQ(LeftColumn, 1);
  HScroll(SB_PAGEUP);
  EXPECT_EQ(LeftColumn, 0);
  HScroll(SB_BOTTOM);  // End
  EXPECT_EQ(LeftColumn, 129);
  HScroll(SB_PAGEDOWN);
  EXPECT_EQ(LeftColumn, 129);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 129);
  HScroll(SB_TOP);  // Home
  EXPECT_EQ(LeftColumn, 0);
  HScroll(SB_THUMBPOSITION, 40);
  EXPECT_EQ(LeftColumn, 40);
  EXPECT_EQ(TopIndex, 0) << "sideways never moves through the records";
}

TEST_F(LayoutTest, UpAndDownKeysMoveTheBarOrScroll) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);

  MoveHighlightUp();
  EXPECT_EQ(HighlightRow, 1);
  EXPECT_EQ(TopIndex, 0) << "Up on row 1 at the top changes nothing";

  MoveHighlightDown();
  EXPECT_EQ(HighlightRow, 2);
  MoveHighlightUp();
  EXPECT_EQ(HighlightRow, 1);

  // Set directly to reach the edge of the page: row 11 is the last whole one at this size, so the
  // bar cannot go lower and the list has to move instead.
  HighlightRow = 11;
  MoveHighlightDown();
  EXPECT_EQ(HighlightRow, 11);
  EXPECT_EQ(TopIndex, 1) << "Down on the last whole row scrolls the next record under the bar";
  // TopIndex is still 1 from the step before, so Up on the first row has one record to scroll back
  // to.
  HighlightRow = 1;
  MoveHighlightUp();
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(HighlightRow, 1);

  // With 5 records the bar's limit is the record count rather than the page, and there is nothing
  // to scroll.
  FillStore(5);
  Layout(640, 200);
  HighlightRow = 5;
  MoveHighlightDown();
  EXPECT_EQ(HighlightRow, 5) << "the bar is on the last record, above the last whole row";
  EXPECT_EQ(TopIndex, 0);

  // An empty store must leave both keys without effect, even though row 1 has no record under it.
  FillStore(0);
  Layout(640, 200);
  HighlightRow = 1;
  MoveHighlightDown();
  MoveHighlightUp();
  EXPECT_EQ(HighlightRow, 1);
  EXPECT_EQ(TopIndex, 0);
}

TEST_F(LayoutTest, IndexCommandTogglesTheColumnAndRelaysTheList) {
  FillStore(20);
  UseMetrics(16, 8);
  Layout(640, 200);
  // Also establishes that the index column starts hidden; the first toggle must then add its 5
  // characters.
  ASSERT_EQ(MaxLeftColumn, 124);
  HMENU menu = CreateMenu();
  AppendMenu(menu, MF_STRING, 210, "&Index");
  // The check mark is read back from this menu, so it has to be attached to the window before the
  // command runs.
  SetMenu(parent, menu);

  ToggleIndexColumn(parent);
  EXPECT_TRUE(ShowIndex);
  EXPECT_EQ(GetMenuState(menu, 210, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(MaxLeftColumn, 129);
  ToggleIndexColumn(parent);
  EXPECT_FALSE(ShowIndex);
  EXPECT_EQ(GetMenuState(menu, 210, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(MaxLeftColumn, 124);
}

}  // namespace
}  // namespace list_testing
