// What the user does with the frame: moving, sizing, minimizing, maximizing, restoring and
// closing a window by mouse and keyboard, and the host window that follows the main window.
#include "user_fixture.h"

namespace {

using FrameTest = UserTest;

RECT RectOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

void Drag(TestHost& host, int x0, int y0, int x1, int y1) {
  host.now += 1000;
  host.MoveTo(x0, y0);
  host.Press(x0, y0);
  host.MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
  host.MoveTo(x1, y1);
  host.Release(x1, y1);
}

TEST_F(FrameTest, DraggingTheCaptionMovesAndTheBorderResizesWithinTheLimits) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Run();
  Drag(host, 250, 110, 300, 150);  // the caption
  Run();
  RECT r = RectOf(w);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_FALSE(Sent(w, WM_MOVE).empty());
  // The old place is painted again (the desktop shows there) and the new one is the window's.
  uint32_t desktop = gfx::PixelFromColorref(GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(Pixel(120, 120), desktop);
  EXPECT_EQ(Pixel(300, 250), kWhite);

  Drag(host, 449, 250, 479, 250);  // the right border
  Run();
  r = RectOf(w);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.right, 480);
  Logged size = Sent(w, WM_SIZE).back();
  EXPECT_EQ(LOWORD(size.lparam), 330 - 8);

  // The bottom-right corner, dragged far up and left: the window stops at its smallest size.
  Drag(host, 479, 339, 100, 100);
  Run();
  r = RectOf(w);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));

  // Escape during a drag puts the window back.
  RECT before = RectOf(w);
  host.now += 1000;
  host.MoveTo(before.left + 50, before.top + 10);
  host.Press(before.left + 50, before.top + 10);
  host.MoveTo(before.left + 150, before.top + 110);
  host.Key(VK_ESCAPE);
  host.Release(before.left + 150, before.top + 110);
  Run();
  EXPECT_EQ(RectOf(w).left, before.left);
  EXPECT_EQ(RectOf(w).top, before.top);
}

// A press whose release never comes, because the desktop took the focus while the button was
// held: the frame or the caption button lets go once everything queued is taken, instead of
// following the pointer with the button up or taking the next release as its own.
TEST_F(FrameTest, APressThatLosesItsReleaseToTheDesktopEndsTheDrag) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Run();
  host.now += 1000;
  host.MoveTo(250, 110);
  host.Press(250, 110);
  host.MoveTo(260, 120);
  host.Simple(host::EventType::FocusLost);
  Run();
  EXPECT_EQ(RectOf(w).left, 110);
  EXPECT_EQ(GetCapture(), 0);
  host.MoveTo(400, 300);
  Run();
  EXPECT_EQ(RectOf(w).left, 110) << "the window follows the pointer after the drag ended";

  RECT r = RectOf(w);
  const int maximize_x = r.right - GetSystemMetrics(SM_CXSIZE) / 2 - 4, button_y = r.top + 10;
  ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(maximize_x, button_y)), HTMAXBUTTON);
  host.now += 1000;
  host.MoveTo(maximize_x, button_y);
  host.Press(maximize_x, button_y);
  host.Simple(host::EventType::FocusLost);
  Run();
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_FALSE(IsZoomed(w)) << "a press that ended without its release is no click";
}

// A drag that comes in one burst while a posted message waits is taken into the queue ahead of
// it, before the press has set the capture: its moves and release are messages of the caption
// then, and they still carry the window to where the button came up.
TEST_F(FrameTest, ADragQueuedBeforeTheCaptureStillMovesTheWindow) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Run();
  host.now += 1000;
  PostMessage(w, WM_USER, 0, 0);
  host.MoveTo(250, 110);
  host.Press(250, 110);
  host.MoveTo(260, 120);
  host.MoveTo(300, 115);  // still over the caption
  host.Release(300, 115);
  Run();
  EXPECT_EQ(RectOf(w).left, 150);
  EXPECT_EQ(RectOf(w).top, 105);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(FrameTest, TheKeyboardMovesAndSizesInSteps) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Run();
  PostMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
  host.Key(VK_RIGHT);
  host.Key(VK_DOWN);
  host.Key(VK_RETURN);
  Run();
  EXPECT_EQ(RectOf(w).left, 108);
  EXPECT_EQ(RectOf(w).top, 108);

  PostMessage(w, WM_SYSCOMMAND, SC_SIZE, 0);
  host.Key(VK_LEFT);  // picks the left edge and moves it
  host.Key(VK_LEFT);
  host.Key(VK_ESCAPE);  // and all of it is undone
  Run();
  EXPECT_EQ(RectOf(w).left, 108);
  PostMessage(w, WM_SYSCOMMAND, SC_SIZE, 0);
  host.Key(VK_DOWN);  // the bottom edge
  host.Key(VK_RETURN);
  Run();
  EXPECT_EQ(RectOf(w).bottom, 308 + 8);
}

TEST_F(FrameTest, MinimizeMaximizeAndRestoreKeepTheNormalPlacement) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200, 0, 0, "Doc");
  Run();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r = RectOf(w);
  // The frame lies outside the screen; the caption and client fill it.
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -4);
  EXPECT_EQ(r.right, kScreenW + 4);
  EXPECT_EQ(r.bottom, kScreenH + 4);
  EXPECT_EQ(Sent(w, WM_SIZE).back().wparam, SIZE_MAXIMIZED);
  EXPECT_FALSE(Sent(w, WM_GETMINMAXINFO).empty());

  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  r = RectOf(w);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_LT(r.left, 76);  // the first place at the bottom left
  EXPECT_GT(r.top, kScreenH - 32 - 40);
  EXPECT_EQ(Sent(w, WM_SIZE).back().wparam, SIZE_MINIMIZED);
  EXPECT_EQ(GetFocus(), 0);
  Run();
  // The icon is drawn there: the default application icon's navy caption band.
  EXPECT_EQ(Pixel(r.left + 16, r.top + 6), gfx::PixelFromColorref(RGB(0, 0, 128)));

  // It was maximized before: restoring the icon maximizes it again; restoring that, its normal
  // rectangle comes back.
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  r = RectOf(w);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 250);
  EXPECT_EQ(Sent(w, WM_SIZE).back().wparam, SIZE_RESTORED);

  // The normal-show command goes straight back to the normal rectangle, as a program does
  // before it saves its placement.
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ShowWindow(w, SW_MINIMIZE);
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(RectOf(w).left, 100);
  EXPECT_EQ(RectOf(w).right, 400);
}

TEST_F(FrameTest, TheCaptionButtonsAndDoubleClicksDriveTheSameCommands) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Run();
  host.now += 1000;
  host.Click(390, 110);  // the maximize button
  Run();
  EXPECT_TRUE(IsZoomed(w));
  // A double-click on the caption restores it.
  host.now += 1000;
  host.Click(300, 5);
  host.Click(300, 5);
  Run();
  EXPECT_FALSE(IsZoomed(w));
  // Pressing the minimize button and sliding off it does nothing.
  host.now += 1000;
  host.MoveTo(370, 110);
  host.Press(370, 110);
  host.MoveTo(250, 250);
  host.Release(250, 250);
  Run();
  EXPECT_FALSE(IsIconic(w));
  host.now += 1000;
  host.Click(370, 110);
  Run();
  ASSERT_TRUE(IsIconic(w));
  RECT icon = RectOf(w);
  host.now += 1000;
  host.Click(icon.left + 10, icon.top + 10);
  host.Click(icon.left + 10, icon.top + 10);
  Run();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(RectOf(w).left, 100);
}

TEST_F(FrameTest, AltF4ClosesAndAltAloneOpensTheMenuBar) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  Run();
  std::vector<std::pair<HWND, WPARAM>> key_menu;
  user::NonClient().key_menu = [&](HWND h, WPARAM sc, LPARAM lp) {
    key_menu.emplace_back(h, sc + static_cast<WPARAM>(lp));
  };
  host.Key(VK_MENU);
  host.Key(VK_F10);
  Run();
  ASSERT_EQ(key_menu.size(), 2u);
  EXPECT_EQ(key_menu[0], std::make_pair(w, static_cast<WPARAM>(SC_KEYMENU)));
  // Alt with the keyboard taken between (the desktop's Alt+Space went to the window manager) is
  // no menu key.
  host.KeyDown(VK_MENU);
  host.Simple(host::EventType::FocusLost);
  host.KeyUp(VK_MENU);
  Run();
  EXPECT_EQ(key_menu.size(), 2u);
  // Nor is Alt with another key between.
  host.KeyDown(VK_MENU);
  host.KeyDown(VK_F4);
  host.KeyUp(VK_F4);
  host.KeyUp(VK_MENU);
  Run();
  EXPECT_EQ(key_menu.size(), 2u);
  EXPECT_EQ(Sent(w, WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(w));
  user::NonClient().key_menu = nullptr;
}

TEST_F(FrameTest, TheHostWindowFollowsTheMainWindowAndClosesItOnlyWhileEnabled) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, "Sonafile - Untitled");
  ASSERT_FALSE(host.titles.empty());
  EXPECT_EQ(host.titles.back(), "Sonafile - Untitled");
  EXPECT_EQ(host.icon_width, 32);
  SetWindowText(main, "Sonafile - CAF\xC9.SFD");
  EXPECT_EQ(host.titles.back(), "Sonafile - CAF\xC3\x89.SFD");  // UTF-8 for the host
  HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, main, 0, "Dialog");
  EXPECT_EQ(host.titles.back(), "Sonafile - CAF\xC3\x89.SFD");  // an owned window is not the main one
  Run();
  ClearLog();

  EnableWindow(main, FALSE);
  host.Simple(host::EventType::Close);
  Run();
  EXPECT_TRUE(Sent(main, WM_SYSCOMMAND).empty());
  EXPECT_TRUE(IsWindow(main));

  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  host.Simple(host::EventType::Close);
  Run();
  ASSERT_EQ(Sent(main, WM_SYSCOMMAND).size(), 1u);
  EXPECT_EQ(Sent(main, WM_SYSCOMMAND)[0].wparam, SC_CLOSE);
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(FrameTest, AResizedHostKeepsMaximizedWindowsFillingTheScreen) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  Run();
  host.Simple(host::EventType::Resize, 800, 600);
  Run();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  RECT r = RectOf(w);
  EXPECT_EQ(r.right, 804);
  EXPECT_EQ(r.bottom, 604);
  EXPECT_EQ(Pixel(400, 300), kWhite);  // painted again at the new size
  EXPECT_EQ(host.last_dirty, (gfx::Rect{0, 0, 800, 600}));
}

}  // namespace
