// The bar under the mouse: presses, double-clicks, drags and the auto-scroll of a drag that
// leaves the rows, all through real input on the headless host; and the wheel.
#include "list_fixture.h"

#include "core/record_store.h"
#include "listview/list_view.h"
#include "shell/commands.h"

namespace list_testing {
namespace {

class MouseTest : public ListFixture {
 protected:
  // `rows` whole record rows under the header, and half of one more.
  void Prepare(int records, int rows) {
    FillStore(records);
    SizeClient(800, (rows + 1) * LineHeight + LineHeight / 2);
    ASSERT_EQ(PageRows, rows);
  }
  POINT Row(int row) const { return RowPoint(row); }
  void PressRow(int row) {
    POINT p = Row(row);
    Press(p.x, p.y);
  }
  void ReleaseHere() {
    POINT p = Row(1);
    Release(p.x, p.y);
  }
};

TEST_F(MouseTest, PressMovesTheBarAndHoldsTheMouseUntilRelease) {
  Prepare(20, 12);
  FoundRecord = 7;
  PressRow(5);
  EXPECT_EQ(HighlightRow, 5);
  EXPECT_EQ(FoundRecord, -1);
  EXPECT_TRUE(Dragging);
  EXPECT_EQ(GetCapture(), list);
  ReleaseHere();
  EXPECT_FALSE(Dragging);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(HighlightRow, 5) << "the release moves nothing";
  EXPECT_TRUE(commands.empty());
}

TEST_F(MouseTest, PressOnTheBarsRowOnlyClearsTheFoundRecord) {
  Prepare(20, 12);
  HighlightRow = 2;
  FoundRecord = 1;
  POINT p = Row(2);
  Click(p.x, p.y);
  EXPECT_EQ(HighlightRow, 2);
  EXPECT_EQ(FoundRecord, -1);
}

TEST_F(MouseTest, PressesThatAreIgnoredOrOnlyStartADrag) {
  struct Case {
    const char* what;
    int records;
    int row;
    bool drags;
  } cases[] = {
      {"an empty database", 0, 3, false},
      {"a row beyond the record count", 5, 8, false},
      {"the header", 20, 0, true},
      {"the partly shown row", 20, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(c.records, 12);
    HighlightRow = 2;
    PressRow(c.row);
    EXPECT_EQ(HighlightRow, 2);
    EXPECT_EQ(static_cast<bool>(Dragging), c.drags);
    EXPECT_EQ(GetCapture() == list, c.drags);
    ReleaseHere();
  }
}

TEST_F(MouseTest, DoubleClickOnARecordOpensTheEditCommandOnce) {
  Prepare(20, 12);
  POINT p = Row(3);
  DoubleClick(p.x, p.y);
  EXPECT_EQ(HighlightRow, 3);
  ASSERT_EQ(commands, std::vector<WPARAM>{IDM_EDIT});
  EXPECT_FALSE(Dragging);

  Click(p.x, p.y);
  EXPECT_EQ(commands.size(), 1u) << "a later press is not the second of a double-click";
  p = Row(6);
  Click(p.x, p.y);
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_EQ(HighlightRow, 6);
}

TEST_F(MouseTest, DoubleClickOffTheRecordRowsOpensNothing) {
  for (int row : {0, 13}) {
    SCOPED_TRACE(row);
    Prepare(20, 12);
    POINT p = Row(row);
    DoubleClick(p.x, p.y);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(DoubleClickMark);
  }
  Prepare(0, 12);
  POINT p = Row(2);
  DoubleClick(p.x, p.y);
  EXPECT_TRUE(commands.empty()) << "an empty database";
}

TEST_F(MouseTest, DraggingOverTheRowsCarriesTheBar) {
  Prepare(20, 12);
  PressRow(2);
  for (int row : {3, 6, 4}) {
    POINT p = Row(row);
    Move(p.x, p.y);
    EXPECT_EQ(HighlightRow, row);
  }
  ReleaseHere();
  POINT p = Row(9);
  Move(p.x, p.y);
  EXPECT_EQ(HighlightRow, 4) << "after the release a move carries nothing";
}

// Holding the button on the header scrolls up one record at once and one every 50 ms after, the
// program waiting in between; the bar keeps its row, so the record under it walks.
TEST_F(MouseTest, HoldingOnTheHeaderScrollsUpAtASteadyPaceUntilTheCursorComesBack) {
  Prepare(100, 12);
  SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(30, 0));
  ASSERT_EQ(TopIndex, 30);
  PressRow(3);
  POINT header = Row(0), row5 = Row(5);

  TimedInput hold(host);
  hold.At(0, MouseEvent(host::EventType::MouseMove, header.x, header.y));
  hold.At(500, MouseEvent(host::EventType::MouseMove, header.x + 3, header.y));  // a hand that wavers
  ASSERT_TRUE(RunTimed(hold, 1000)) << "the auto-scroll never let the program wait";
  EXPECT_EQ(TopIndex, 30 - 11) << "one at once, then one each 50 ms, the waver starting no second chain";
  EXPECT_EQ(HighlightRow, 3);
  EXPECT_EQ(RowRecord(HighlightRow), 21);

  // At the top the chain goes on while the button is held, moving nothing; back on a record row
  // the bar follows and the chain ends.
  TimedInput back(host);
  back.At(1500, MouseEvent(host::EventType::MouseMove, row5.x, row5.y));
  back.At(1000, MouseEvent(host::EventType::MouseMove, row5.x, row5.y));
  ASSERT_TRUE(RunTimed(back, 1000));
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(HighlightRow, 5);
  ReleaseHere();
  EXPECT_FALSE(Dragging);
}

TEST_F(MouseTest, HoldingBelowTheRowsScrollsDownUntilTheButtonIsReleased) {
  Prepare(100, 12);
  PressRow(3);
  POINT below = Row(13);  // the partly shown row
  TimedInput input(host);
  input.At(0, MouseEvent(host::EventType::MouseMove, below.x, below.y));
  input.At(240, MouseEvent(host::EventType::ButtonUp, below.x, below.y));
  input.At(1000, MouseEvent(host::EventType::MouseMove, below.x, below.y));
  ASSERT_TRUE(RunTimed(input, 1000));
  EXPECT_FALSE(Dragging);
  EXPECT_EQ(TopIndex, 5) << "one at once and four more before the release, none after";
  EXPECT_EQ(HighlightRow, 3);
}

// A drag handed over in one burst, the button long up by the time the list looks: the bar
// follows every move in its order and stays on the release's row, and the auto-scroll that the
// move below the rows asked for ends with that release.
TEST_F(MouseTest, ADragHandedOverInOneBurstEndsOnTheRowOfTheRelease) {
  Prepare(100, 12);
  Later(1000);
  const POINT r3 = Row(3), r6 = Row(6), below = Row(13), r8 = Row(8);
  using host::EventType;
  const std::pair<EventType, POINT> burst[] = {{EventType::MouseMove, r3}, {EventType::ButtonDown, r3},
                                               {EventType::MouseMove, r6}, {EventType::MouseMove, below},
                                               {EventType::MouseMove, r8}, {EventType::ButtonUp, r8}};
  for (auto [type, p] : burst) Push(MouseEvent(type, p.x, p.y));
  Idle();
  EXPECT_FALSE(Dragging);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(HighlightRow, 8);
  const short top = TopIndex;
  EXPECT_LE(top, 1);

  TimedInput later(host);
  later.At(1000, MouseEvent(EventType::MouseMove, below.x, below.y));
  ASSERT_TRUE(RunTimed(later, 1000));
  EXPECT_EQ(TopIndex, top) << "the list scrolled on after the release";
  EXPECT_EQ(HighlightRow, 8);
}

TEST_F(MouseTest, WheelScrollsThreeRecordsANotchKeepingTheBarsRow) {
  Prepare(100, 12);
  HighlightRow = 4;
  POINT p = Row(5);
  Wheel(p.x, p.y, -1);
  EXPECT_EQ(TopIndex, 3);
  Wheel(p.x, p.y, -2);
  EXPECT_EQ(TopIndex, 9);
  Wheel(p.x, p.y, 5);
  EXPECT_EQ(TopIndex, 0);
  EXPECT_EQ(HighlightRow, 4);
}

}  // namespace
}  // namespace list_testing
