// The driver against a small program of its own: a window titled "Probe" with one child, a
// timer, and a log of the input its procedure saw.
#include "driver/script.h"
#include "driver/session.h"
#include "host/headless_host.h"
#include "user/user_internal.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// For a child window CreateWindow takes the id in the place of the menu; ExpectText and the #5 in
// the dump find the child by it.
constexpr int kChildId = 5;

// A global, because the window procedure has no other way to hand its log to the tests. They run
// in the same process and read it between session steps.
struct Probe {
  std::string command_line;
  std::string chars;
  std::vector<int> keys;
  int presses = 0;
  int double_clicks = 0;
  int timer_ticks = 0;
  bool destroyed = false;
} probe;

// Logged messages end here. The others, WM_CLOSE among them, go to DefWindowProc, which answers a
// close by destroying the window; that brings WM_DESTROY and with it the end of ProbeMain's
// message loop.
LRESULT CALLBACK ProbeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CHAR: probe.chars += static_cast<char>(wp); return 0;
    case WM_KEYDOWN: probe.keys.push_back(wp); return 0;
    case WM_LBUTTONDOWN: ++probe.presses; return 0;
    case WM_LBUTTONDBLCLK: ++probe.double_clicks; return 0;
    case WM_TIMER: ++probe.timer_ticks; return 0;
    case WM_DESTROY:
      probe.destroyed = true;
      // 7 differs from 0 and from the codes 1 to 3 that ProbeMain returns when its setup fails, so
      // an exit code of 7 proves that the window was really destroyed.
      PostQuitMessage(7);
      return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

int PASCAL ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  // The program is started again for each test in one process, so the log of the run before must
  // be cleared here.
  probe = Probe{};
  probe.command_line = command_line;
  WNDCLASS wc{};
  // Without CS_DBLCLKS Windows sends the second press of a pair as a plain WM_LBUTTONDOWN, and
  // double_clicks would stay 0.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // This brush paints the white that the pixel test expects at ClientPoint.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Probe";
  if (!RegisterClass(&wc)) return 1;
  // The same structure is changed and registered again for the child. With DefWindowProc as its
  // procedure, input that lands on the child stays out of the log.
  wc.style = 0;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "ProbeChild";
  if (!RegisterClass(&wc)) return 2;
  HWND main = CreateWindow("Probe", "Probe", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, instance, nullptr);
  if (!main) return 3;
  CreateWindow("ProbeChild", "child text", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, main, kChildId, instance, nullptr);
  SetTimer(main, 1, 100, nullptr);
  ShowWindow(main, show);
  UpdateWindow(main);
  MSG msg;
  // GetMessage returns 0 for WM_QUIT, and the message's wParam then holds the code given to
  // PostQuitMessage.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

const platform::Program kProbe{ProbeMain, nullptr, "PROBE"};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.Start(kProbe, {"/tmp/one.sfd", "two"}, 640, 480)) << session.Error(); }
  // A point inside the probe's client area, away from its child.
  POINT ClientPoint() {
    // The probe must be the first window listed. At its created place, 0,0 with size 400x300, this
    // gives (200,150), well clear of the child near the top left corner.
    RECT r = session.Windows().front().rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  testing_support::TempDir dir;
  driver::Session session;
};

TEST_F(SessionTest, StartsTheProgramWithItsCommandLineAndLooksAtItsWindows) {
  EXPECT_EQ(probe.command_line,
            platform::NativeArgumentToDos("/tmp/one.sfd") + " " + platform::NativeArgumentToDos("two"));
  EXPECT_EQ(session.ActiveTitle(), "Probe");
  EXPECT_TRUE(session.ExpectTitle("Probe"));
  EXPECT_TRUE(session.ExpectWindow("Probe"));
  EXPECT_TRUE(session.ExpectNoWindow("Other"));
  EXPECT_TRUE(session.ExpectText(kChildId, "child text"));

  // A failed step returns false and leaves its reason in Error, so each message is read before the
  // next step can replace it.
  EXPECT_FALSE(session.ExpectTitle("Other"));
  EXPECT_EQ(session.Error(), "expected the active window to be titled \"Other\", found \"Probe\"");
  EXPECT_FALSE(session.ExpectText(kChildId, "other"));
  EXPECT_EQ(session.Error(), "expected control #5 of \"Probe\" to show \"other\", found \"child text\"");
  EXPECT_FALSE(session.ClickControl(99));
  EXPECT_EQ(session.Error(), "the active window \"Probe\" has no control #99");
  // Columns run from 0 to 639, so 640 is the first one outside.
  EXPECT_FALSE(session.Click(640, 0));
  EXPECT_EQ(session.Error(), "(640,0) is outside the 640x480 screen");

  std::string dump = session.Dump();
  EXPECT_NE(dump.find(" Probe #0 \"Probe\" "), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n  0x"), std::string::npos) << "the child is indented under its parent:\n" << dump;
  EXPECT_NE(dump.find("ProbeChild #5 \"child text\""), std::string::npos) << dump;
}

TEST_F(SessionTest, TypesCharactersAndPressesKeys) {
  ASSERT_TRUE(session.Type("ab\xE9"));
  EXPECT_EQ(probe.chars, "ab\xE9");
  EXPECT_TRUE(probe.keys.empty()) << "typing gives characters, not keys";

  ASSERT_TRUE(session.Key("ctrl+a"));
  // A newline is pressed as the Return key, which is why VK_RETURN joins the keys while the
  // letters typed before left none.
  ASSERT_TRUE(session.Type("\n"));
  EXPECT_EQ(probe.keys, (std::vector<int>{VK_CONTROL, 'A', VK_RETURN}));

  EXPECT_FALSE(session.Type("a\x81"));
  EXPECT_FALSE(session.Key("ctrl+nokey"));
  // The search starts at index 3, past the three characters typed first, whose own a would match.
  EXPECT_EQ(probe.chars.find('a', 3), std::string::npos) << "a refused text types nothing at all";
}

TEST_F(SessionTest, ClicksPairIntoDoubleClicksOnlyWhenAskedTo) {
  POINT p = ClientPoint();
  ASSERT_TRUE(session.Click(p.x, p.y));
  ASSERT_TRUE(session.Click(p.x, p.y));
  EXPECT_EQ(probe.presses, 2);
  EXPECT_EQ(probe.double_clicks, 0);
  // A double-click arrives as one WM_LBUTTONDOWN and one WM_LBUTTONDBLCLK, so presses goes from 2
  // to 3 and double_clicks from 0 to 1.
  ASSERT_TRUE(session.DoubleClick(p.x, p.y));
  EXPECT_EQ(probe.presses, 3);
  EXPECT_EQ(probe.double_clicks, 1);
  ASSERT_TRUE(session.Click(p.x, p.y));
  EXPECT_EQ(probe.double_clicks, 1) << "a click after a double-click starts afresh";
}

TEST_F(SessionTest, LetsVirtualTimePassForTimers) {
  // The timer may have ticked during the start already, so the ticks are counted from here.
  int before = probe.timer_ticks;
  uint32_t start = session.Now();
  ASSERT_TRUE(session.Wait(1000));
  EXPECT_EQ(session.Now(), start + 1000);
  // Ten periods fit into the second, but Windows merges WM_TIMER messages still waiting, so the
  // test asks for no more than half.
  EXPECT_GE(probe.timer_ticks - before, 5) << "a 100 ms timer over a second";
  EXPECT_FALSE(session.WaitWindow("Never"));
  EXPECT_NE(session.Error().find("no visible window titled \"Never\" appeared within 10000 ms"), std::string::npos)
      << session.Error();
}

TEST_F(SessionTest, ShowsThePictureAndWritesScreenshots) {
  POINT p = ClientPoint();
  EXPECT_EQ(session.Pixel(p.x, p.y), 0xFFFFFFu);
  EXPECT_TRUE(session.ExpectPixel(p.x, p.y, 0xFFFFFF));
  EXPECT_FALSE(session.ExpectPixel(p.x, p.y, 0x123456));
  EXPECT_NE(session.Error().find("to be 123456, found FFFFFF"), std::string::npos) << session.Error();

  std::string png = dir.file("shot.png");
  ASSERT_TRUE(session.Screenshot(png)) << session.Error();
  std::vector<unsigned char> bytes = testing_support::ReadBytes(png);
  ASSERT_GE(bytes.size(), 8u);
  // A PNG file starts with one byte that is no letter, followed by the letters PNG.
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  EXPECT_FALSE(session.Screenshot(dir.file("no/such/folder/shot.png")));
}

TEST_F(SessionTest, DrawingThatNeverReachesTheHostFailsTheNextStep) {
  POINT p = ClientPoint();
  // Lets the painting of the start finish, so that a loss found below can come only from the pixel
  // set by hand.
  ASSERT_TRUE(session.Idle()) << session.Error();
  EXPECT_EQ(session.LostDrawing(), "");
  // A pixel changed behind the window manager's back, as a drawing path that forgets to mark
  // what it drew: the real window would go on showing the old one.
  user::Screen().set(p.x, p.y, 0x123456);
  EXPECT_FALSE(session.Idle());
  // Right and bottom lie one past the last pixel: a lone pixel at x = 200 is reported as running
  // from 200 to 201.
  EXPECT_NE(session.Error().find("pixels drawn but never shown in (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                                 ")-(" + std::to_string(p.x + 1) + ","),
            std::string::npos)
      << session.Error();
  EXPECT_FALSE(session.LostDrawing().empty());
}

TEST(HeadlessPresent, WhatIsHandedOverIsComparedWithTheScreen) {
  host::HeadlessHost h;
  ASSERT_TRUE(h.Open(100, 50));
  gfx::Surface screen(100, 50, 0x808080);
  // A new size must be handed over whole.
  h.Present(screen, {0, 0, 100, 49});
  EXPECT_NE(h.LostDrawing().find("(0,49)-(100,50)"), std::string::npos) << h.LostDrawing();

  // A new host, with no loss on record and its own count of presents.
  host::HeadlessHost fine;
  ASSERT_TRUE(fine.Open(100, 50));
  fine.Present(screen, screen.bounds());
  screen.fill({10, 10, 20, 20}, 0xFFFFFF);
  fine.Present(screen, {10, 10, 20, 20});
  EXPECT_EQ(fine.LostDrawing(), "");
  screen.set(30, 5, 0);
  screen.set(40, 8, 0);
  fine.Present(screen, {10, 10, 20, 20});
  // Both pixels lie outside the rectangle handed over. They are reported as one box around the
  // two, (30,5) to one past (40,8), with the number of the present that missed them.
  EXPECT_NE(fine.LostDrawing().find("(30,5)-(41,9) at present 3"), std::string::npos) << fine.LostDrawing();
}

TEST_F(SessionTest, ClosingTheHostWindowEndsTheProgramAsAUserWould) {
  // Without a code any exit would do, but the program is still running.
  EXPECT_FALSE(session.ExpectExit(std::nullopt));
  ASSERT_TRUE(session.Close());
  EXPECT_TRUE(probe.destroyed);
  EXPECT_TRUE(session.ProgramExited());
  EXPECT_TRUE(session.ExpectExit(7)) << session.Error();
  EXPECT_FALSE(session.ExpectExit(0));
  EXPECT_FALSE(session.Click(1, 1));
  EXPECT_EQ(session.Error(), "the program has ended (exit code 7)");
}

TEST_F(SessionTest, EndingTheSessionStopsTheProgramWhereItWaitsAndAnotherCanStart) {
  session.End();
  EXPECT_FALSE(session.Running());
  // The program was halted in its message loop and never returned, so this doesn't count as an
  // exit.
  EXPECT_FALSE(session.ProgramExited());
  EXPECT_FALSE(probe.destroyed) << "the program is stopped, not closed";

  driver::Session second;
  // A screen of 10x10 is refused, and the same session can still be started afterwards with a size
  // that will do.
  EXPECT_FALSE(second.Start(kProbe, {}, 10, 10));
  ASSERT_TRUE(second.Start(kProbe, {}, 320, 240)) << second.Error();
  EXPECT_EQ(second.ActiveTitle(), "Probe");
  EXPECT_EQ(probe.command_line, "");
  driver::Session third;
  // One program at a time can run in the process, and second still holds it.
  EXPECT_FALSE(third.Start(kProbe, {}));
  EXPECT_EQ(third.Error(), "another session is running a program in this process");
}

TEST_F(SessionTest, RunsScriptsAndStopsAtTheFirstFailure) {
  driver::Script script = driver::ParseScript(
      "type hi\n"
      "expect-title Probe\n"
      "expect-text #5 child text\n"
      "expect-title Nope\n"
      "close\n");
  ASSERT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  // The first three lines pass and the fourth fails, so close is never reached. The report gives
  // the script's name, the line number and the command, then the reason indented below.
  EXPECT_FALSE(driver::RunCommands(session, script.commands, "probe.sfs", out, err));
  EXPECT_EQ(probe.chars, "hi");
  EXPECT_EQ(err.str(),
            "probe.sfs:4: expect-title Nope\n  expected the active window to be titled \"Nope\", found \"Probe\"\n");
  EXPECT_TRUE(session.Running()) << "nothing after the failing line ran";

  script = driver::ParseScript("dump\nclose\nexpect-exit 7\n");
  // The session is still usable after the failure; expect-exit 7 passes because the close before
  // it ended the program.
  EXPECT_TRUE(driver::RunCommands(session, script.commands, "probe.sfs", out, err)) << err.str();
  EXPECT_NE(out.str().find("\"Probe\""), std::string::npos);
}

}  // namespace
