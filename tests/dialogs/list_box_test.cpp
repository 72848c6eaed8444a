// The list box: sorted lines and the messages that keep them, selection by keyboard and mouse
// with its notifications, the scroll bar, tab stops and WM_SETREDRAW.
#include "dialog_fixture.h"

#include "user/user_internal.h"

namespace dialog_test {
namespace {

// Exercises the list box of the LISTS dialog with LB_ messages sent straight to it and with keys
// and mouse, then checks its lines, selection, scroll position, notifications and pixels. Open has
// to run first: it can fill the list during WM_INITDIALOG and then stores the handle in list,
// which the other helpers use. For the filled list, expected indices follow kSorted and not the
// order of kNames. Tests that depend on the visible height work out the number of rows from the
// control itself, so they do not assume a font size.
const char* const kNames[] = {"Zeta", "alpha", "Beta", "gamma", "Delta", "epsilon", "Eta", "theta"};
const std::vector<std::string> kSorted = {"alpha", "Beta", "Delta", "epsilon", "Eta", "gamma", "theta", "Zeta"};

class ListBoxTest : public DialogTest {
 protected:
  // The optional callback runs after the filling, so it can address lines by their sorted index.
  // The lambdas copy fill and more, and do not depend on the lifetime of Open's parameters.
  void Open(bool fill = true, std::function<void(HWND)> more = nullptr) {
    Start([this, fill, more] {
      seen.on_init = [fill, more](HWND dialog) {
        if (fill)
          for (const char* name : kNames)
            SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (more) more(dialog);
        return TRUE;
      };
      DialogBox(seen.instance, "LISTS", seen.main, RecordingProc);
    });
    // The handle can be looked up only now, once Start has returned with the dialog open.
    list = Control(kList);
  }
  LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessage(list, message, w, l); }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (LRESULT i = 0, n = Send(LB_GETCOUNT); i < n; ++i) {
      // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, so the buffer is one
      // longer and is cut back afterwards: "alpha" needs 6 bytes and ends up as 5.
      std::string text(static_cast<size_t>(Send(LB_GETTEXTLEN, static_cast<WPARAM>(i))) + 1, '\0');
      Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(text.size() - 1);
      out.push_back(text);
    }
    return out;
  }
  int Selected() { return static_cast<int>(Send(LB_GETCURSEL)); }
  int Notifications(int code) {
    int n = 0;
    for (const Command& c : CommandsOf(kList)) n += c.code == code;
    return n;
  }
  int RowHeight() { return static_cast<int>(Send(LB_GETITEMHEIGHT)); }
  // The row counts from the top of the visible part, not from the first line. Once the list has
  // scrolled, row 2 shows line LB_GETTOPINDEX + 2.
  POINT RowPoint(int row) {
    POINT p{10, row * RowHeight() + RowHeight() / 2};
    ClientToScreen(list, &p);
    return p;
  }
  // Whether any pixel of a row differs from the list's background.
  bool RowHasInk(int row) {
    POINT p{0, row * RowHeight()};
    ClientToScreen(list, &p);
    // The reference colour is sampled from the row's own top edge, so ink means a pixel that
    // differs from that sample; a row of one even colour counts as empty.
    uint32_t background = user::Screen().get(p.x + 1, p.y);
    for (int y = 0; y < RowHeight(); ++y)
      for (int x = 0; x < 60; ++x)
        if (session.Pixel(p.x + x, p.y + y) != background) return true;
    return false;
  }
  HWND list = 0;
};

TEST_F(ListBoxTest, KeepsItsLinesSortedAndFindsThem) {
  Open(true, [](HWND dialog) { SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, 2, 77); });
  EXPECT_EQ(Lines(), kSorted) << "sorted without regard to case";
  EXPECT_EQ(Send(LB_GETITEMDATA, 2), 77) << "data set in WM_INITDIALOG stays with its line, Delta";
  // A search begins after the given index, and -1 makes it begin at the first line. The lines with
  // "e" are 3 (epsilon) and 4 (Eta), so starting at 3 finds 4, and starting at 4 wraps round to 3.
  EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("e")), 3);
  EXPECT_EQ(Send(LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("e")), 4) << "searching goes on after the start";
  EXPECT_EQ(Send(LB_FINDSTRING, 4, reinterpret_cast<LPARAM>("e")), 3) << "and round";
  EXPECT_EQ(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ETA")), 4);
  EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);

  EXPECT_EQ(Send(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gam")), 5);
  EXPECT_EQ(Selected(), 5);
  // The return value is the number of lines left, 7 of 8. The selection belongs to the line and
  // not to the index: gamma moves from 5 to 4 here and back to 5 when a line is inserted above it.
  EXPECT_EQ(Send(LB_DELETESTRING, 0), 7);
  EXPECT_EQ(Selected(), 4) << "the selection stays on gamma";
  EXPECT_EQ(Send(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0) << "inserting keeps the place given";
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Send(LB_SETCURSEL, 99), LB_ERR);
  EXPECT_EQ(Send(LB_GETTEXTLEN, 99), LB_ERR);
  // An index of -1 clears the selection. LB_ERR is the normal answer to that, unlike for 99 above,
  // where it reports a line that does not exist.
  EXPECT_EQ(Send(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(Selected(), LB_ERR);
  EXPECT_EQ(Notifications(LBN_SELCHANGE), 0) << "messages from the program do not notify";
  Send(LB_RESETCONTENT);
  EXPECT_EQ(Send(LB_GETCOUNT), 0);
}

TEST_F(ListBoxTest, TheKeyboardMovesTheSelectionAndScrolls) {
  Open();
  ASSERT_EQ(GetFocus(), list) << "the list is the first tab stop";
  int rows = 0;
  {
    RECT rc;
    GetClientRect(list, &rc);
    // The division drops a row that is only partly visible.
    rows = rc.bottom / RowHeight();
  }
  // With all eight lines in view nothing would have to scroll, and the checks on the top index
  // would prove nothing.
  ASSERT_LT(rows, 8);
  struct Step {
    const char* key;
    int selected;
  };
  const Step steps[] = {{"down", 0}, {"down", 1}, {"end", 7}, {"up", 6}, {"home", 0}, {"pagedown", rows - 1}};
  for (const Step& step : steps) {
    ASSERT_TRUE(session.Key(step.key));
    EXPECT_EQ(Selected(), step.selected) << "after " << step.key;
    int top = static_cast<int>(Send(LB_GETTOPINDEX));
    EXPECT_TRUE(step.selected >= top && step.selected < top + rows) << "the selection is in view after " << step.key;
  }
  // Each of the six keys changes the selection, so each brings exactly one notification.
  EXPECT_EQ(Notifications(LBN_SELCHANGE), 6);
  ASSERT_TRUE(session.Type("e"));
  EXPECT_EQ(Selected(), 3) << "a letter jumps to the next line that starts with it: epsilon";
  ASSERT_TRUE(session.Type("e"));
  EXPECT_EQ(Selected(), 4) << "Eta";
  ASSERT_TRUE(session.Type("e"));
  EXPECT_EQ(Selected(), 3) << "and round again";
}

TEST_F(ListBoxTest, TheMouseSelectsDragsAndDoubleClicks) {
  Open();
  POINT second = RowPoint(1);
  ASSERT_TRUE(session.Click(second.x, second.y));
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Notifications(LBN_SELCHANGE), 1);
  RECT r = ScreenRect(list);
  POINT first = RowPoint(0);
  // The button goes down on the first row and is released 20 pixels below the list, which forces
  // scrolling while the selection follows.
  ASSERT_TRUE(session.Drag(first.x, first.y, first.x, r.bottom + 20));
  EXPECT_GT(Send(LB_GETTOPINDEX), 0) << "dragging below the list scrolls it";
  EXPECT_GT(Selected(), 1);
  POINT third = RowPoint(2);
  ASSERT_TRUE(session.DoubleClick(third.x, third.y));
  EXPECT_EQ(Notifications(LBN_DBLCLK), 1);
  EXPECT_EQ(Selected(), Send(LB_GETTOPINDEX) + 2);
}

TEST_F(ListBoxTest, TheScrollBarComesWithMoreLinesThanRows) {
  Open(false);
  int low = -1, high = -1;
  GetScrollRange(list, SB_VERT, &low, &high);
  // A scroll bar whose range has equal ends is hidden, so this is how its absence shows.
  EXPECT_EQ(low, high) << "no bar while everything fits";
  for (const char* name : kNames) Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  RECT rc;
  GetClientRect(list, &rc);
  int rows = rc.bottom / RowHeight();
  GetScrollRange(list, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  // The range covers the possible top lines, not all lines: eight lines in 5 rows give 0 to 3.
  EXPECT_EQ(high, 8 - rows);
  Send(WM_VSCROLL, SB_PAGEDOWN);
  // A page moves by one line less than the rows shown, but not past the last possible top line.
  // With 3 rows that is min(2, 5) = 2; with 5 rows it is min(4, 3) = 3.
  EXPECT_EQ(Send(LB_GETTOPINDEX), std::min(rows - 1, 8 - rows));
  EXPECT_EQ(GetScrollPos(list, SB_VERT), Send(LB_GETTOPINDEX));
  Send(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(Send(LB_GETTOPINDEX), 8 - rows);
}

TEST_F(ListBoxTest, TabStopsSpreadTheColumnsAndRedrawCanWait) {
  Open(false, [](HWND dialog) {
    HWND l = GetDlgItem(dialog, kList);
    SetWindowLong(l, GWL_STYLE, GetWindowLong(l, GWL_STYLE) | LBS_USETABSTOPS);
    int stop = 24;  // dialog units
    SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a\tb"));
  });
  // A horizontal dialog unit is a quarter of the base width in the low word. With a base width of
  // 8 the stop lies at 24 * 8 / 4 = 48 pixels, plus a fixed 2.
  int tab = 2 + 24 * LOWORD(GetDialogBaseUnits()) / 4;
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  uint32_t background = session.Pixel(origin.x + tab - 3, origin.y + 1);
  // Inside the row's focus rectangle.
  auto ink_between = [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = 1; y < RowHeight() - 1; ++y)
        if (session.Pixel(origin.x + x, origin.y + y) != background) return true;
    return false;
  };
  // The row is selected-free; "a" stands at the left, "b" at the tab stop, nothing between.
  EXPECT_TRUE(ink_between(0, 12));
  EXPECT_FALSE(ink_between(14, tab - 1));
  EXPECT_TRUE(ink_between(tab, tab + 12));

  // Moving the pointer gives the waiting program a turn, in which it paints what is due.
  Send(WM_SETREDRAW, FALSE);
  // "b second" sorts after the line that starts with "a", so it becomes row 1, the row checked
  // below.
  Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b second"));
  ASSERT_TRUE(session.MouseMove(5, 5));
  EXPECT_FALSE(RowHasInk(1)) << "nothing is drawn while redrawing is off";
  Send(WM_SETREDRAW, TRUE);
  ASSERT_TRUE(session.MouseMove(6, 6));
  EXPECT_TRUE(RowHasInk(1));
}

}  // namespace
}  // namespace dialog_test
