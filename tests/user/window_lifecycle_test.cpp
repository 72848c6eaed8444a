// Creating and destroying windows: the messages and their order, the tree they form, the Z order
// and what each window can see of the screen.
#include "user_fixture.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

std::vector<UINT> Only(const std::vector<UINT>& all, std::initializer_list<UINT> keep) {
  std::vector<UINT> out;
  for (UINT m : all)
    if (std::find(keep.begin(), keep.end(), m) != keep.end()) out.push_back(m);
  return out;
}

using LifecycleTest = UserTest;

TEST_F(LifecycleTest, CreationSendsItsMessagesInOrder) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, 0, 0, "Main");
  ASSERT_TRUE(IsWindow(main));
  std::vector<UINT> order = Only(MessagesOf(main), {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                                    WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS});
  std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE, WM_CREATE,  WM_SIZE,
                             WM_MOVE,          WM_SHOWWINDOW, WM_ACTIVATE,   WM_SETFOCUS};
  EXPECT_EQ(order, expected);

  // WM_SIZE carries the client size: the frame (4), the caption (20) are outside it.
  Logged size = Sent(main, WM_SIZE).front();
  EXPECT_EQ(LOWORD(size.lparam), 300 - 8);
  EXPECT_EQ(HIWORD(size.lparam), 200 - 8 - 20);
  Logged move = Sent(main, WM_MOVE).front();
  EXPECT_EQ(static_cast<int16_t>(LOWORD(move.lparam)), 10 + 4);
  EXPECT_EQ(static_cast<int16_t>(HIWORD(move.lparam)), 20 + 4 + 20);
  char text[16];
  EXPECT_EQ(GetWindowText(main, text, sizeof text), 4);
  EXPECT_STREQ(text, "Main");
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);

  ClearLog();
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, main, 77);
  std::vector<UINT> child_order = Only(MessagesOf(child), {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                                           WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE});
  EXPECT_EQ(child_order, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_EQ(GetParent(child), main);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 77);
  EXPECT_TRUE(IsChild(main, child));
  EXPECT_EQ(GetActiveWindow(), main);  // a child is never activated
}

TEST_F(LifecycleTest, RefusedCreationLeavesNoWindow) {
  handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  };
  EXPECT_EQ(Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100), 0);
  ASSERT_FALSE(log.empty());
  HWND tried = log.front().hwnd;
  EXPECT_FALSE(IsWindow(tried));
  EXPECT_EQ(Sent(tried, WM_DESTROY).size(), 1u);
  EXPECT_EQ(Sent(tried, WM_NCDESTROY).size(), 1u);
  EXPECT_TRUE(platform::WindowTree().empty());

  // Bad arguments: unknown class, a child without a parent.
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, kInstance, nullptr), 0);
  EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, 0), 0);
}

TEST_F(LifecycleTest, DestroyGoesThroughOwnedWindowsThenParentThenChildren) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 1);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, main, 2);
  HWND a1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a, 3);
  HWND popup = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, main);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
  ClearLog();

  ASSERT_TRUE(DestroyWindow(main));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Logged& l : log)
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) order.emplace_back(l.hwnd, l.message);
  std::vector<std::pair<HWND, UINT>> expected{
      {popup, WM_DESTROY}, {popup, WM_NCDESTROY}, {main, WM_DESTROY}, {b, WM_DESTROY},   {b, WM_NCDESTROY},
      {a, WM_DESTROY},     {a1, WM_DESTROY},      {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {main, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {main, a, b, a1, popup}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_TRUE(platform::WindowTree().empty());
  // A stale handle is refused, not followed.
  EXPECT_EQ(GetWindowLong(main, GWL_STYLE), 0);
  EXPECT_FALSE(DestroyWindow(main));
}

TEST_F(LifecycleTest, DestroyingTheActiveWindowActivatesItsOwnerAndRepaintsWhatItCovered) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
  HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 150, 100, main);
  Run();
  EXPECT_EQ(GetActiveWindow(), dialog);
  // Paint the main window's client area black where the dialog does not cover it, then remove
  // the dialog: the part it covered must be painted white again.
  HDC dc = GetDC(main);
  RECT all{0, 0, 400, 300};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(main, dc);
  EXPECT_NE(Pixel(150, 150), 0u);  // the dialog stays on top of the black
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  Run();
  EXPECT_EQ(Pixel(150, 150), kWhite);
  EXPECT_EQ(Pixel(300, 250), 0u);  // never covered, so never repainted
}

TEST_F(LifecycleTest, OwnedWindowsStayAboveTheirOwner) {
  HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND owned = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 100, first);
  HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200);
  EXPECT_EQ(GetTopWindow(0), second);
  BringWindowToTop(first);
  EXPECT_EQ(GetTopWindow(0), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  // Even an explicit request cannot put the owner over its owned window.
  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), first);
  std::vector<platform::WindowInfo> tree = platform::WindowTree();
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].hwnd, owned);
  EXPECT_EQ(tree[0].owner, first);
  EXPECT_EQ(tree[1].hwnd, first);
  EXPECT_EQ(tree[2].hwnd, second);
}

TEST_F(LifecycleTest, VisibleRegionsClipByWindowsAboveParentsAndChildren) {
  HWND lower = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND upper = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 150, 10, 100, 50, lower, 1);

  gfx::Region lower_client = user::VisibleRegion(lower, true);
  EXPECT_TRUE(lower_client.contains(50, 50));
  EXPECT_FALSE(lower_client.contains(150, 150));  // under the upper window
  EXPECT_FALSE(lower_client.contains(160, 20));   // the child's part
  gfx::Region child_region = user::VisibleRegion(child, true);
  EXPECT_TRUE(child_region.contains(160, 20));
  EXPECT_FALSE(child_region.contains(210, 20));  // outside its parent
  EXPECT_EQ(child_region.bounds(), (gfx::Rect{150, 10, 200, 60}));
  EXPECT_TRUE(user::VisibleRegion(upper, true).contains(150, 150));

  // Drawing through a DC keeps to the visible region.
  Run();
  HDC dc = GetDC(lower);
  RECT all{0, 0, 200, 200};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(lower, dc);
  EXPECT_EQ(Pixel(50, 50), 0u);
  EXPECT_NE(Pixel(150, 150), 0u);
  EXPECT_NE(Pixel(160, 20), 0u);

  ShowWindow(upper, SW_HIDE);
  EXPECT_TRUE(user::VisibleRegion(lower, true).contains(150, 150));
  EXPECT_TRUE(user::VisibleRegion(upper, true).empty());
  ShowWindow(lower, SW_HIDE);
  EXPECT_TRUE(user::VisibleRegion(child, true).empty());
  EXPECT_FALSE(IsWindowVisible(child));
}

// A child that reaches past its parent's client area (a dialog's dividing line that starts
// above it) is cut off there, and the parent's frame under it is still the parent's to draw.
TEST_F(LifecycleTest, AChildReachingPastItsParentsClientAreaLeavesTheFrameToTheParent) {
  HWND framed = Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 150);
  Make(WS_CHILD | WS_VISIBLE, 20, -6, 10, 60, framed, 1);
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  const gfx::Region whole = user::VisibleRegion(framed, false);
  EXPECT_TRUE(whole.contains(origin.x + 25, origin.y - 3));   // the caption above the child
  EXPECT_FALSE(whole.contains(origin.x + 25, origin.y + 3));  // the child's own part
  EXPECT_TRUE(whole.contains(origin.x + 50, origin.y + 3));
  Run();
  const uint32_t caption = Pixel(origin.x + 60, origin.y - 3);
  EXPECT_EQ(Pixel(origin.x + 25, origin.y - 3), caption);
}

TEST_F(LifecycleTest, WindowWordsPropertiesAndClassesAreBounded) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = kInstance;
  wc.cbWndExtra = 6;
  wc.cbClsExtra = 2;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);                                                      // once per instance
  HWND w = CreateWindow("extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, kInstance, nullptr);  // any case
  ASSERT_TRUE(w);
  EXPECT_EQ(SetWindowLong(w, 2, 0x11223344), 0);
  EXPECT_EQ(GetWindowLong(w, 2), 0x11223344);
  EXPECT_EQ(GetWindowWord(w, 4), 0x1122);
  EXPECT_EQ(GetWindowLong(w, 4), 0);  // would reach past the 6 bytes
  EXPECT_EQ(SetClassWord(w, 0, 7), 0);
  EXPECT_EQ(GetClassWord(w, 0), 7);
  EXPECT_EQ(GetClassWord(w, 1), 0);
  char name[4];
  EXPECT_EQ(GetClassName(w, name, sizeof name), 3);
  EXPECT_STREQ(name, "Ext");

  EXPECT_TRUE(SetProp(w, "Owner", 42));
  EXPECT_EQ(GetProp(w, "OWNER"), 42);
  EXPECT_EQ(RemoveProp(w, "owner"), 42);
  EXPECT_EQ(GetProp(w, "Owner"), 0);

  WNDPROC old = SetWindowProc(w, LoggingProc);
  EXPECT_EQ(old, &DefWindowProc);
  SendMessage(w, WM_USER + 5, 1, 2);
  ASSERT_FALSE(Sent(w, WM_USER + 5).empty());
  EXPECT_FALSE(UnregisterClass("Extra", kInstance));  // still in use
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Extra", kInstance));
}

TEST_F(LifecycleTest, DefaultPlacementCascadesAndTextRoundTrips) {
  HWND a =
      CreateWindow("Logged", "A", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, kInstance, nullptr);
  HWND b =
      CreateWindow("Logged", "B", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, kInstance, nullptr);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_EQ(ra.left, 0);
  EXPECT_EQ(ra.top, 0);
  EXPECT_EQ(ra.right - ra.left, kScreenW * 3 / 4);
  EXPECT_EQ(ra.bottom - ra.top, kScreenH * 3 / 4);
  EXPECT_GT(rb.left, ra.left);
  EXPECT_EQ(rb.left, rb.top);

  char small[3];
  SetWindowText(a, "Longer text");
  EXPECT_EQ(GetWindowTextLength(a), 11);
  EXPECT_EQ(GetWindowText(a, small, sizeof small), 2);
  EXPECT_STREQ(small, "Lo");
  EXPECT_EQ(FindWindow("LOGGED", "longer TEXT"), a);
  EXPECT_EQ(FindWindow(nullptr, "B"), b);
}

// Whatever numbers a program asks for, the window's edges are held to the 16-bit range, so that
// no edge, size or screen position can overflow (the sanitizer build would stop on one).
TEST_F(LifecycleTest, HugeCoordinatesAreHeldToTheSixteenBitRange) {
  // clang-format off
  struct Case {
    int x, y, cx, cy;
  } const cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MAX, 0, 100, 100},               {-100, -100, INT_MAX, INT_MAX},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.cx) + " " +
                 std::to_string(c.cy));
    for (bool created : {false, true}) {
      HWND w = created ? Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.x, c.y, c.cx, c.cy)
                       : Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
      ASSERT_NE(w, 0);
      if (!created) SetWindowPos(w, 0, c.x, c.y, c.cx, c.cy, SWP_NOZORDER);
      HWND child = Make(WS_CHILD | WS_VISIBLE, c.x, c.y, c.cx, c.cy, w);
      Run();
      RECT r, cr;
      GetWindowRect(w, &r);
      GetWindowRect(child, &cr);
      for (const RECT& rect : {r, cr}) {
        EXPECT_GE(rect.left, -32768);
        EXPECT_GE(rect.right, rect.left);
        EXPECT_LE(rect.right - rect.left, 32767);
        EXPECT_LE(rect.right, 4 * 32767);  // a child: its parent's origin and its own edge
      }
      DestroyWindow(w);
    }
  }
}

}  // namespace
