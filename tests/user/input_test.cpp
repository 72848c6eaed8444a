// Keyboard and mouse input as the host delivers it: which window hears what, with which
// parameters, and what the key state says while it does.
#include "user_fixture.h"

namespace {

using InputTest = UserTest;

// Of the five key events, three are presses (Shift, X, X repeated) and two are releases (X,
// Shift), so index 1 below is the first X press and ups[0] is X coming up.
TEST_F(InputTest, KeysGoToTheFocusWithTheOldParameterBits) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main, 5);
  Run();
  ClearLog();
  // SetFocus returns the window that had the focus before, and each of the two focus messages
  // names the other window in wparam.
  EXPECT_EQ(SetFocus(edit), main);
  ASSERT_EQ(Sent(main, WM_KILLFOCUS).size(), 1u);
  EXPECT_EQ(Sent(main, WM_KILLFOCUS)[0].wparam, edit);
  ASSERT_EQ(Sent(edit, WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(Sent(edit, WM_SETFOCUS)[0].wparam, main);

  int shift_state = 0;
  // The Shift state has to be sampled while X is being handled, because Shift is already up again
  // when Run returns.
  handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN && w == 'X') shift_state = GetKeyState(VK_SHIFT);
    return false;
  };
  host.KeyDown(VK_SHIFT);
  host.KeyDown('X');
  host.KeyDown('X', true);
  host.KeyUp('X');
  host.KeyUp(VK_SHIFT);
  Run();
  std::vector<Logged> downs = Sent(edit, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[1].wparam, 'X');
  EXPECT_EQ(downs[1].lparam & 0xFFFF, 1);      // repeat count
  EXPECT_EQ(downs[1].lparam & (1L << 30), 0);  // was up before
  EXPECT_NE(downs[2].lparam & (1L << 30), 0);  // auto-repeat: was down
  std::vector<Logged> ups = Sent(edit, WM_KEYUP);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_NE(ups[0].lparam & (1L << 30), 0);
  // Bit 31 is tested on an unsigned 32-bit value, which keeps the sign of LPARAM out of the
  // comparison.
  EXPECT_NE(static_cast<DWORD>(ups[0].lparam) & 0x80000000u, 0u);  // transition
  EXPECT_LT(shift_state, 0);                                       // Shift was down while X was handled
  // A negative key state means down, as the high bit is the sign bit, so zero or more means up.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // A key gives no character by itself.
  EXPECT_TRUE(Sent(edit, WM_CHAR).empty());
  EXPECT_TRUE(Sent(main, WM_KEYDOWN).empty());
}

TEST_F(InputTest, TypedTextBecomesCharactersAndAltMakesSystemKeys) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  Run();
  ClearLog();
  host.Type('e');
  host.Type(0xE9);  // é
  host.KeyDown(VK_MENU);
  host.KeyDown('F');
  host.KeyUp('F');
  host.KeyUp(VK_MENU);
  Run();
  std::vector<Logged> chars = Sent(main, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wparam, 'e');
  EXPECT_EQ(chars[1].wparam, 0xE9);
  std::vector<Logged> sys = Sent(main, WM_SYSKEYDOWN);
  // Alt itself is the first system key and F the second, which is why F is looked for at index 1.
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_EQ(sys[1].wparam, 'F');
  EXPECT_NE(sys[1].lparam & (1L << 29), 0);  // Alt was down
  EXPECT_TRUE(Sent(main, WM_KEYDOWN).empty());
  // Alt+F is a menu mnemonic: the system character reaches the menu code as SC_KEYMENU 'f'.
  std::vector<Logged> syschars = Sent(main, WM_SYSCHAR);
  ASSERT_EQ(syschars.size(), 1u);
  EXPECT_EQ(syschars[0].wparam, 'f');
  bool key_menu = false;
  // The low four bits of a WM_SYSCOMMAND wparam are reserved for the system and must be masked off
  // before comparing the command.
  for (const Logged& l : Sent(main, WM_SYSCOMMAND)) key_menu |= (l.wparam & 0xFFF0) == SC_KEYMENU && l.lparam == 'f';
  EXPECT_TRUE(key_menu);
}

// The window covers x 100 to 399 and y 100 to 299 with a border of 4 pixels. The corners reach
// further along the edges than the border is thick: (110, 298) is 10 pixels from the left side and
// still the bottom-left corner, and (398, 105) is below the top border and still the top-right
// one.
TEST_F(InputTest, HitTestingFindsEveryPartOfTheFrame) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  // clang-format off
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {250, 250, HTCLIENT},     {250, 110, HTCAPTION},     {110, 110, HTSYSMENU},
      {390, 110, HTMAXBUTTON},  {370, 110, HTMINBUTTON},   {101, 250, HTLEFT},
      {398, 250, HTRIGHT},      {250, 101, HTTOP},         {250, 298, HTBOTTOM},
      {101, 101, HTTOPLEFT},    {398, 298, HTBOTTOMRIGHT}, {110, 298, HTBOTTOMLEFT},
      {398, 105, HTTOPRIGHT},   {50, 50, HTNOWHERE},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
  // Without a thick frame the border is only a border.
  HWND fixed = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 50, 50);
  EXPECT_EQ(SendMessage(fixed, WM_NCHITTEST, 0, MAKELPARAM(0, 25)), HTBORDER);
}

TEST_F(InputTest, ClicksArriveInClientCoordinatesAndTheCaptureTakesEverything) {
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  HWND list = Make(WS_CHILD | WS_VISIBLE, 50, 40, 200, 100, main, 1);
  Run();
  ClearLog();
  // The list's client area starts at (50, 40) on the screen, so this click arrives there as (10,
  // 10).
  host.Click(60, 50);
  Run();
  ASSERT_EQ(Sent(list, WM_LBUTTONDOWN).size(), 1u);
  Logged down = Sent(list, WM_LBUTTONDOWN)[0];
  EXPECT_EQ(down.wparam, MK_LBUTTON);
  EXPECT_EQ(LOWORD(down.lparam), 10);
  EXPECT_EQ(HIWORD(down.lparam), 10);
  EXPECT_FALSE(Sent(list, WM_SETCURSOR).empty());

  // Captured: a drag far outside still comes to the list, above it with negative coordinates.
  ClearLog();
  // The handler sets and releases the capture as a real list would, and returns false so that the
  // messages still take their normal way.
  handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (h == list && m == WM_LBUTTONDOWN) SetCapture(h);
    if (h == list && m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  host.now += 1000;
  host.MoveTo(100, 100);
  host.Press(100, 100);
  host.MoveTo(300, 10);
  host.Release(300, 10);
  host.MoveTo(300, 11);
  Run();
  std::vector<Logged> moves = Sent(list, WM_MOUSEMOVE);
  // The two moves are the one before the press and the captured one. The second is at 300 - 50 =
  // 250 and 10 - 40 = -30; LOWORD and HIWORD are unsigned, so without the cast to int16_t the -30
  // would read as 65506.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(static_cast<int16_t>(LOWORD(moves[1].lparam)), 250);
  EXPECT_EQ(static_cast<int16_t>(HIWORD(moves[1].lparam)), -30);
  EXPECT_EQ(moves[1].wparam, MK_LBUTTON);
  EXPECT_EQ(Sent(list, WM_LBUTTONUP).size(), 1u);
  EXPECT_EQ(GetCapture(), 0);
  // The last move, to (300, 11), is outside the list, which spans x 50 to 249 and y 40 to 139.
  EXPECT_EQ(Sent(main, WM_MOUSEMOVE).size(), 1u);  // once released, the window under the pointer
}

TEST_F(InputTest, APressActivatesTheWindowUnderItUnlessItSaysOtherwise) {
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  // The second window is made later, so it starts out active and on top. The two overlap only from
  // (100, 100) to (199, 199), and each click below is outside that square, so it can hit just one
  // of them.
  HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 200);
  Run();
  ASSERT_EQ(GetActiveWindow(), b);
  ClearLog();
  host.Click(50, 50);
  Run();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetTopWindow(0), a);
  EXPECT_EQ(GetFocus(), a);
  ASSERT_EQ(Sent(a, WM_MOUSEACTIVATE).size(), 1u);
  EXPECT_EQ(LOWORD(Sent(a, WM_MOUSEACTIVATE)[0].lparam), HTCLIENT);
  EXPECT_EQ(Sent(a, WM_LBUTTONDOWN).size(), 1u);  // the activating press is also a press
  ASSERT_FALSE(Sent(b, WM_ACTIVATE).empty());
  EXPECT_EQ(Sent(b, WM_ACTIVATE).back().wparam, WA_INACTIVE);
  EXPECT_EQ(Sent(a, WM_ACTIVATE).back().wparam, WA_CLICKACTIVE);

  // Returning true replaces the normal handling with the result in r. This answer activates the
  // window but swallows the press, so no WM_LBUTTONDOWN may follow.
  handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_MOUSEACTIVATE) return false;
    *r = MA_ACTIVATEANDEAT;
    return true;
  };
  ClearLog();
  host.now += 1000;
  host.Click(250, 250);
  Run();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(Sent(b, WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, DoubleClicksAreDecidedByTimeDistanceWindowAndClass) {
  // The style stays zero, so this class lacks CS_DBLCLKS and its windows get two plain presses.
  WNDCLASS plain{};
  plain.lpfnWndProc = LoggingProc;
  plain.hInstance = kInstance;
  plain.lpszClassName = "NoDouble";
  ASSERT_NE(RegisterClass(&plain), 0);
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 100, 100);
  HWND c = CreateWindow("NoDouble", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, kInstance, nullptr);
  // The first click is at (x1, 50) and the second at (x2, y2), gap_ms later. The rows sit on both
  // sides of each limit: 500 ms still counts and 501 does not, 2 pixels off still counts and 3
  // does not.
  struct Case {
    const char* what;
    int x1, x2, y2;
    uint32_t gap_ms;
    HWND first, second;
    bool dbl;
  } cases[] = {
      {"same spot, soon", 50, 50, 50, 200, a, a, true},
      {"just in time", 50, 50, 50, 500, a, a, true},
      {"too late", 50, 50, 50, 501, a, a, false},
      {"two pixels off", 50, 52, 52, 100, a, a, true},
      {"too far", 50, 53, 50, 100, a, a, false},
      {"another window", 95, 105, 50, 100, a, b, false},
      {"a class without CS_DBLCLKS", 250, 250, 50, 100, c, c, false},
  };
  for (const Case& k : cases) {
    ClearLog();
    // The pause is far longer than the 500 ms limit, so the first click of a case cannot pair with
    // the last one of the case before.
    host.now += 5000;
    host.Click(k.x1, 50);
    host.now += k.gap_ms;
    host.Click(k.x2, k.y2);
    Run();
    // When both clicks go to one window its log is counted once, or each press would count twice.
    // A double-click message takes the place of the second press, so a pair gives either one press
    // and one double-click or two presses.
    size_t downs =
        Sent(k.first, WM_LBUTTONDOWN).size() + (k.first != k.second ? Sent(k.second, WM_LBUTTONDOWN).size() : 0);
    size_t dbls = Sent(k.second, WM_LBUTTONDBLCLK).size();
    EXPECT_EQ(dbls, k.dbl ? 1u : 0u) << k.what;
    EXPECT_EQ(downs, k.dbl ? 1u : 2u) << k.what;
  }
  // A third press soon after a double-click is a single press again.
  ClearLog();
  host.now += 5000;
  host.Click(50, 50);
  host.Click(50, 50);
  host.Click(50, 50);
  Run();
  // The three clicks come out as press, double-click, press: the third must not pair with the
  // second.
  EXPECT_EQ(Sent(a, WM_LBUTTONDBLCLK).size(), 1u);
  EXPECT_EQ(Sent(a, WM_LBUTTONDOWN).size(), 2u);
}

TEST_F(InputTest, DisabledWindowsTakeNoInputAndAPressBeeps) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, main, 1);
  // The dialog is owned by the main window and stands to the right of it, so the click at (50, 50)
  // cannot land on it.
  HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 320, 0, 200, 100, main);
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // worked.
  EXPECT_FALSE(EnableWindow(main, FALSE));
  EXPECT_TRUE(EnableWindow(main, FALSE));  // it was disabled already
  ASSERT_FALSE(Sent(main, WM_ENABLE).empty());
  Run();
  ClearLog();
  // The beep counter is compared with its value before the click, so earlier beeps do not matter.
  int beeps = user::BeepCount();
  host.Click(50, 50);
  host.Key('A');
  Run();
  // The child under the pointer is itself enabled; its disabled parent is what keeps the press
  // from it.
  EXPECT_TRUE(Sent(child, WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Sent(main, WM_KEYDOWN).empty());
  EXPECT_EQ(user::BeepCount(), beeps + 1);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_FALSE(Sent(dialog, WM_KEYDOWN).empty());  // the keys went to the active dialog
}

TEST_F(InputTest, TheWheelScrollsAWindowWithABarOrPassesToItsParent) {
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND list = Make(WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, main, 1);
  // Stands in for the scroll bar code by reporting a vertical bar on the list alone.
  user::NonClient().scroll_bar_visible = [list](HWND h, int bar) { return h == list && bar == SB_VERT; };
  Run();
  ClearLog();
  host.Wheel(50, 50, -1);  // towards the user: down
  Run();
  std::vector<Logged> v = Sent(list, WM_VSCROLL);
  // One notch makes three line scrolls and a closing SB_ENDSCROLL.
  ASSERT_EQ(v.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].wparam, SB_LINEDOWN);
  EXPECT_EQ(v[3].wparam, SB_ENDSCROLL);
  ASSERT_EQ(Sent(list, WM_MOUSEWHEEL).size(), 1u);
  // The wheel distance is the low 16 bits of wparam read as a signed number, 120 for each notch
  // and negative towards the user.
  EXPECT_EQ(static_cast<int16_t>(Sent(list, WM_MOUSEWHEEL)[0].wparam), -120);

  // With no bar reported, the list has nothing to scroll and the wheel message goes on to its
  // parent, here with two notches away from the user, 2 * 120 = 240.
  user::NonClient().scroll_bar_visible = nullptr;
  ClearLog();
  host.Wheel(50, 50, 2);
  Run();
  EXPECT_TRUE(Sent(list, WM_VSCROLL).empty());
  ASSERT_EQ(Sent(main, WM_MOUSEWHEEL).size(), 1u);
  EXPECT_EQ(static_cast<int16_t>(Sent(main, WM_MOUSEWHEEL)[0].wparam), 240);
}

// The list's drag auto-scroll: a chain of posted moves that stops once the button is seen up.
TEST_F(InputTest, AsyncKeyStateSeesTheButtonComeUpWhilePostedMessagesChain) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Run();
  int chained = 0;
  handler = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) PostMessage(h, WM_MOUSEMOVE, 0, 0);
    // A zero wparam tells the posted moves from the host's moves during the drag, which carry
    // MK_LBUTTON. The host's first move, before the press, has no button either and is counted
    // too.
    if (m == WM_MOUSEMOVE && wp == 0) {
      ++chained;
      // The limit of 1000 ends the chain even if the button is never seen up, so a failure shows
      // in the count below instead of hanging the test.
      if (GetAsyncKeyState(VK_LBUTTON) < 0 && chained < 1000) PostMessage(h, WM_MOUSEMOVE, 0, 0);
    }
    return false;
  };
  host.MoveTo(10, 10);
  host.Press(10, 10);
  for (int i = 0; i < 5; ++i) host.MoveTo(10, 11 + i);
  host.Release(10, 20);
  Run();
  EXPECT_GT(chained, 1);
  EXPECT_LT(chained, 20);
  EXPECT_EQ(Sent(w, WM_LBUTTONUP).size(), 1u);
  POINT p;
  GetCursorPos(&p);
  // No move leads to y 20, so the release alone must have carried the pointer there from 15.
  EXPECT_EQ(p.y, 20);
}

// Posted messages that keep posting others hold no input back: what the user does comes in
// between them, in its order; and the asynchronous state is what the host has told, at once.
TEST_F(InputTest, InputComesInBetweenPostedMessagesThatNeverStop) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Run();
  int posted = 0, at_key = -1;
  std::vector<UINT> input;
  handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Each WM_USER posts the next one until the thousandth, so the count ends at exactly 1000 and
    // the queue is never without a posted message before that.
    if (m == WM_USER && ++posted < 1000) PostMessage(h, WM_USER, 0, 0);
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_KEYDOWN) input.push_back(m);
    // Notes how far the chain had come when the key arrived; a small number shows that the key did
    // not wait for its end.
    if (m == WM_KEYDOWN) at_key = posted;
    return false;
  };
  PostMessage(w, WM_USER, 0, 0);
  host.Click(10, 10);
  host.Key('A');
  Run();
  EXPECT_EQ(posted, 1000);
  EXPECT_EQ(input, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN}));
  EXPECT_LT(at_key, 10) << "the key waited for the chain to end";

  host.Press(20, 20);
  Run();
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  host.Release(30, 40);  // told by the host, not yet taken by the queue
  // There must be no Run between the release and these checks: the asynchronous state and the
  // pointer already follow the host, while GetKeyState still says down because the release message
  // has not been taken.
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 40);
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0) << "the queue's own state moves with its messages";
}

TEST_F(InputTest, TimersFireOnTheHostClockUntilKilled) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  Run();
  ClearLog();
  ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  Run();
  EXPECT_TRUE(Sent(w, WM_TIMER).empty());  // not due yet
  // The clock now stands exactly at the 100 ms period, which is enough for the timer to be due.
  host.now += 100;
  Run();
  ASSERT_EQ(Sent(w, WM_TIMER).size(), 1u);
  EXPECT_EQ(Sent(w, WM_TIMER)[0].wparam, 7);
  // GetMessage waits for the next one, the clock jumping to it.
  MSG m;
  // This message is taken but not dispatched, so it does not reach the window's log, and the count
  // at the end is still one.
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_TRUE(KillTimer(w, 7));
  // The timer is already gone, so a second kill reports failure.
  EXPECT_FALSE(KillTimer(w, 7));
  host.now += 1000;
  Run();
  EXPECT_EQ(Sent(w, WM_TIMER).size(), 1u);
}

TEST_F(InputTest, GetMessageEndsOnQuitAndLetsTheHostsShutdownThrough) {
  Run();
  PostQuitMessage(3);
  MSG m;
  // GetMessage returns false for the quit message and hands over the exit code in wParam.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.wParam, 3);
  // The quit was used up by the call before, so this one turns to the host, whose Shutdown
  // exception must pass out through GetMessage uncaught.
  EXPECT_THROW(GetMessage(&m, 0, 0, 0), host::Shutdown);
}

}  // namespace
