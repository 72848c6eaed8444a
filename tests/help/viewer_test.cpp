// The help viewer as a program meets it: WinHelp from the program's own window, the viewer's
// window tree, its keys, its messages, and quitting.
#include "driver/session.h"
#include "help/help_viewer.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sent by the Enter accelerator in kKeys and counted by MainProc, which shows whether the program
// or the viewer got the key.
constexpr WORD kEditCommand = 330;

// What the test wants WinHelp called with, and what it returned.
struct Request {
  std::string file;
  UINT command = 0;
  DWORD data = 0;
  // Set by Ask and cleared by MainProc when it takes the request up.
  bool pending = false;
  // Neither TRUE nor FALSE, so a call that never returned cannot pass for an answer.
  BOOL result = -1;
} request;
HWND main_window = 0;
int edit_commands = 0;

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_TIMER:
      // The test's requests are taken up here, on the program's own turn.
      if (request.pending) {
        // Cleared before the call, so that a timer message handled while WinHelp is still running
        // does not start the same request again.
        request.pending = false;
        request.result = WinHelp(w, request.file.c_str(), request.command, request.data);
      }
      return 0;
    case WM_COMMAND:
      if (wp == kEditCommand) ++edit_commands;
      return 0;
    case WM_DESTROY:
      // Gives up the program's help as its window goes, before the quit message ends the loop.
      WinHelp(w, "SONAFILE.HLP", HELP_QUIT, 0);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

// Enter is chosen because the viewer uses it too, to follow a jump. The two would clash if the
// program's accelerators took keys meant for the viewer.
const res::Accelerator kKeys[] = {{FVIRTKEY, VK_RETURN, kEditCommand}};
const res::AcceleratorTable kTables[] = {{"KEYS", kKeys, 1}};
const res::Module kModule = {nullptr, 0, kTables, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// A program with one window and the usual message loop, its accelerators first.
int PASCAL HelpClientMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class brush may be a system colour number plus one; the one keeps colour 0 from reading as
  // no brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "HelpClient";
  if (!RegisterClass(&wc)) return 1;
  main_window = CreateWindow("HelpClient", "Client", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, 0, 0, instance, nullptr);
  if (!main_window) return 2;
  HACCEL keys = LoadAccelerators(instance, "KEYS");
  // With no callback the timer arrives as WM_TIMER in MainProc, which looks for a waiting request
  // at each tick.
  SetTimer(main_window, 1, 10, nullptr);
  ShowWindow(main_window, show);
  UpdateWindow(main_window);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // GetMessage takes messages for all windows of the thread, so keys typed in other windows pass
    // here as well. A key that is translated becomes a WM_COMMAND to main_window and must not be
    // dispatched a second time.
    if (TranslateAccelerator(main_window, keys, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // For WM_QUIT, wParam holds the value given to PostQuitMessage, which is 0 here; 1 and 2 above
  // mark a failed start.
  return static_cast<int>(msg.wParam);
}

const platform::Program kClient = {HelpClientMain, &kModule, "HELPTEST"};

// The tests stay outside the program and reach it through the session's input and the global
// request. Ask fills in the request, and MainProc carries it out from the message loop, as a real
// program would call WinHelp.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a single test, so they are reset before the program starts and sets
    // them anew.
    main_window = 0;
    edit_commands = 0;
    ASSERT_TRUE(session_.Start(kClient, {}, 800, 600)) << session_.Error();
  }
  void TearDown() override {
    // HELP_SHOT=/some/prefix keeps each test's last screen, for a person to look at.
    if (const char* prefix = std::getenv("HELP_SHOT"))
      session_.Screenshot(std::string(prefix) + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          ".png");
    session_.End();
  }

  // The program calls WinHelp at its next timer tick.
  BOOL Ask(const char* file, UINT command, DWORD data) {
    request = Request{file, command, data, true, -1};
    EXPECT_TRUE(session_.Wait(30)) << session_.Error();
    // Tells a request that was never taken up from one that WinHelp answered.
    EXPECT_FALSE(request.pending) << "the program did not get to the request";
    return request.result;
  }
  std::string Text(int id) {
    std::string text;
    EXPECT_TRUE(session_.ControlText(id, &text)) << session_.Error();
    return text;
  }
  bool HasWindowWithText(const std::string& text) {
    for (const auto& w : session_.Windows())
      if (w.visible && w.text == text) return true;
    return false;
  }
  int ViewerCount() {
    int n = 0;
    // Only top-level windows count, so the viewer's child controls do not add to the number.
    for (const auto& w : session_.Windows())
      if (w.depth == 0 && w.class_name == help::kViewerClass) ++n;
    return n;
  }

  testing_support::TempDir temp_;
  driver::Session session_;
};

TEST_F(ViewerTest, ContextOpensTheViewerAtItsTopicAndLaterCallsMoveTheSameViewer) {
  EXPECT_EQ(Ask("SONAFILE.HLP", HELP_CONTEXT, 310), TRUE);
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile Help");
  EXPECT_EQ(Text(help::kTitleId), "Add...");
  EXPECT_NE(Text(help::kTextId).find("at most 1000 records"), std::string::npos);
  auto back = session_.FindControl(help::kBackId);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->enabled) << "nothing to go back to yet";

  // The name in small letters means the same file, so the open viewer moves to the topic and keeps
  // its history: Back returns to 310, "Add...".
  EXPECT_EQ(Ask("sonafile.hlp", HELP_CONTEXT, 520), TRUE);
  EXPECT_EQ(ViewerCount(), 1);
  EXPECT_EQ(Text(help::kTitleId), "Sort...");
  ASSERT_TRUE(session_.ClickControl(help::kBackId)) << session_.Error();
  EXPECT_EQ(Text(help::kTitleId), "Add...");

  EXPECT_EQ(Ask("SONAFILE.HLP", HELP_INDEX, 0), TRUE);
  EXPECT_EQ(Text(help::kTitleId), "Sonafile Help Index");
  // Back leaves the index first; otherwise the Contents button would have nothing to change and
  // the check after it would prove little.
  ASSERT_TRUE(session_.ClickControl(help::kBackId));
  ASSERT_TRUE(session_.ClickControl(help::kContentsId));
  EXPECT_EQ(Text(help::kTitleId), "Sonafile Help Index");

  // A click on a jump opens its topic.
  RECT jump;
  DWORD target = 0;
  ASSERT_TRUE(help::JumpScreenRect(0, &jump, &target));
  EXPECT_EQ(target, 640u);
  // The middle of the rectangle is clicked, clear of its edges.
  ASSERT_TRUE(session_.Click((jump.left + jump.right) / 2, (jump.top + jump.bottom) / 2));
  EXPECT_EQ(Text(help::kTitleId), "Procedures");

  // Using Help: the viewer's own help, in the same viewer.
  EXPECT_EQ(Ask("WINHELP.HLP", HELP_INDEX, 0), TRUE);
  EXPECT_EQ(session_.ActiveTitle(), "Help Viewer Help");
  EXPECT_EQ(Text(help::kTitleId), "Using the Help Viewer");
  EXPECT_EQ(ViewerCount(), 1);
}

TEST_F(ViewerTest, KeysScrollFollowJumpsGoBackAndClose) {
  // The window is made small so that topic 640 is longer than one page and has something to
  // scroll.
  ASSERT_TRUE(session_.Resize(640, 400));
  ASSERT_EQ(Ask("SONAFILE.HLP", HELP_CONTEXT, 640), TRUE);
  EXPECT_EQ(help::TopLine(), 0);
  ASSERT_TRUE(session_.Key("down"));
  ASSERT_TRUE(session_.Key("down"));
  ASSERT_TRUE(session_.Key("up"));
  // Two lines down and one up: 0 + 2 - 1 = 1.
  EXPECT_EQ(help::TopLine(), 1);
  ASSERT_TRUE(session_.Key("pagedown"));
  EXPECT_GT(help::TopLine(), 3);
  ASSERT_TRUE(session_.Key("end"));
  // The last position depends on how the text wraps, so it is read here and compared instead of
  // being written as a number.
  int last = help::TopLine();
  ASSERT_TRUE(session_.Key("down"));
  EXPECT_EQ(help::TopLine(), last) << "scrolled past the end";
  ASSERT_TRUE(session_.Key("home"));
  EXPECT_EQ(help::TopLine(), 0);

  // The first jump of Procedures is Add...; Enter there is the viewer's, not the program's.
  ASSERT_TRUE(session_.Key("tab"));
  ASSERT_TRUE(session_.Key("enter"));
  EXPECT_EQ(Text(help::kTitleId), "Add...");
  EXPECT_EQ(edit_commands, 0) << "the program's accelerator took a key of the viewer";
  ASSERT_TRUE(session_.Key("backspace"));
  EXPECT_EQ(Text(help::kTitleId), "Procedures");
  ASSERT_TRUE(session_.Key("alt+c"));
  EXPECT_EQ(Text(help::kTitleId), "Sonafile Help Index");
  ASSERT_TRUE(session_.Key("f1"));
  EXPECT_EQ(Text(help::kTitleId), "Using the Help Viewer");
  EXPECT_EQ(session_.ActiveTitle(), "Help Viewer Help");
  // The history reaches across files: Back leaves WINHELP.HLP and returns to the topic in
  // SONAFILE.HLP.
  ASSERT_TRUE(session_.Key("alt+b"));
  EXPECT_EQ(Text(help::kTitleId), "Sonafile Help Index");

  ASSERT_TRUE(session_.Key("escape"));
  EXPECT_EQ(ViewerCount(), 0);
  EXPECT_EQ(help::ViewerWindow(), 0);
  // The program's own keys still reach its accelerators.
  ASSERT_TRUE(session_.Key("enter"));
  // The same key as above now counts, which shows that the zero before was the viewer's doing and
  // not a dead accelerator.
  EXPECT_EQ(edit_commands, 1);
}

TEST_F(ViewerTest, UnknownContextShowsTheContentsAndSaysSoInTheViewersWords) {
  // FALSE tells the program that the topic is missing, yet the viewer still opens, at the
  // contents.
  EXPECT_EQ(Ask("SONAFILE.HLP", HELP_CONTEXT, 123), FALSE);
  const std::string message = "Help topic 123 is not in SONAFILE.HLP.";
  EXPECT_TRUE(HasWindowWithText(message)) << session_.Dump();
  // Enter dismisses the message, and the viewer behind it becomes active.
  ASSERT_TRUE(session_.Key("enter"));
  EXPECT_FALSE(HasWindowWithText(message));
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile Help");
  EXPECT_EQ(Text(help::kTitleId), "Sonafile Help Index");
}

TEST_F(ViewerTest, MissingFileSaysSoAndLeavesNoEmptyViewer) {
  EXPECT_EQ(Ask("NOSUCH.HLP", HELP_CONTEXT, 1), FALSE);
  const std::string message = "Cannot find the help file NOSUCH.HLP.";
  EXPECT_TRUE(HasWindowWithText(message)) << session_.Dump();
  ASSERT_TRUE(session_.Key("enter"));
  EXPECT_FALSE(HasWindowWithText(message));
  EXPECT_EQ(ViewerCount(), 0);
}

TEST_F(ViewerTest, QuitClosesTheViewerOnlyForAFileItWasOpenedFor) {
  ASSERT_EQ(Ask("SONAFILE.HLP", HELP_CONTEXT, 110), TRUE);
  // Quitting for a file the viewer was not opened for still returns TRUE; it just closes nothing.
  EXPECT_EQ(Ask("OTHER.HLP", HELP_QUIT, 0), TRUE);
  EXPECT_EQ(ViewerCount(), 1);
  EXPECT_EQ(Ask("SONAFILE.HLP", HELP_QUIT, 0), TRUE);
  EXPECT_EQ(ViewerCount(), 0);
  EXPECT_EQ(Ask("SONAFILE.HLP", HELP_QUIT, 0), TRUE) << "quitting twice is harmless";

  // The program's end quits its help.
  ASSERT_EQ(Ask("SONAFILE.HLP", HELP_CONTEXT, 620), TRUE);
  // Default handling of WM_CLOSE destroys the window. WM_DESTROY then makes MainProc quit the help
  // and post 0, the exit code expected below.
  PostMessage(main_window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(session_.Wait(30));
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
}

}  // namespace
