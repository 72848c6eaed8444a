// The main window as the host window, on the headless host: the host window opens at the main
// window's placement, the desktop's window manager sizes, moves, maximizes, minimizes and
// restores it, the settings keep its normal placement, and boxes stand over it inside it.
#include "host/headless_host.h"
#include "listview/list_view.h"
#include "png_reader.h"
#include "program_session.h"
#include "shell/main_window.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HostWindowTest : public ProgramTest {
 protected:
  void Start(const std::string& win_pos = "", bool integrated = true) {
    if (!win_pos.empty())
      std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\nWinPos=" << win_pos << "\n";
    std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
    session_.SetIntegrated(integrated);
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")}, 1280, 1024)) << session_.Error();
  }
  host::HeadlessHost& Host() { return *session_.Host(); }
  gfx::Rect MainRect() {
    RECT r;
    GetWindowRect(MainWindow, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  std::string SavedWinPos() {
    char text[64];
    GetPrivateProfileString("SONAFILE", "WinPos", "", text, sizeof text, "SONAFILE.INI");
    return text;
  }
};

TEST_F(HostWindowTest, TheHostWindowIsTheMainWindowAtItsPlacement) {
  Start();
  // The system's placement: three quarters of the screen, in its middle.
  EXPECT_EQ(MainRect(), (gfx::Rect{160, 128, 1120, 896}));
  EXPECT_EQ(Host().WindowArea(), MainRect());
  EXPECT_EQ(user::Screen().width(), 960);
  EXPECT_EQ(user::Screen().height(), 768);
  EXPECT_EQ(Host().Title(), "Sonafile - ROCK.SFD");
  // No frame or caption of the platform's own: the menu bar is the host window's first row.
  RECT client;
  GetClientRect(MainWindow, &client);
  POINT origin{0, 0};
  ClientToScreen(MainWindow, &origin);
  EXPECT_EQ(origin.x, 160);
  EXPECT_EQ(origin.y, 128 + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(client.right, 960);

  // Saved as the user left it, and the next start opens there.
  ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
  ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(SavedWinPos(), "160 128 960 768");
}

TEST_F(HostWindowTest, WinPosPlacesTheHostWindowAndAPlacementOffTheScreenComesBack) {
  struct Case {
    const char* win_pos;
    gfx::Rect expected;
  } cases[] = {
      {"40 50 700 500", {40, 50, 740, 550}},
      {"5000 -3000 700 500", {580, 0, 1280, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win_pos);
    SetUp();
    Start(c.win_pos);
    EXPECT_EQ(MainRect(), c.expected);
    EXPECT_EQ(Host().WindowArea(), c.expected);
    EXPECT_EQ(user::Screen().width(), 700);
    session_.End();
    std::filesystem::remove(temp_.file("rock.sfd"));
  }
}

TEST_F(HostWindowTest, TheWindowManagerSizesMovesMaximizesMinimizesAndRestoresTheMainWindow) {
  Start("100 100 640 480");
  RECT list;
  // Resized: the list lays itself out at once for the new client area.
  ASSERT_TRUE(session_.Resize(500, 300)) << session_.Error();
  EXPECT_EQ(MainRect(), (gfx::Rect{100, 100, 600, 400}));
  GetWindowRect(ListWindow, &list);
  EXPECT_EQ(list.right - list.left, 500);
  EXPECT_EQ(list.bottom - list.top, 300 - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(user::Screen().width(), 500);

  ASSERT_TRUE(session_.MoveHostWindow(300, 200)) << session_.Error();
  EXPECT_EQ(MainRect(), (gfx::Rect{300, 200, 800, 500}));

  ASSERT_TRUE(session_.SetHostState(host::WindowState::Maximized)) << session_.Error();
  EXPECT_TRUE(IsZoomed(MainWindow));
  EXPECT_EQ(MainRect(), (gfx::Rect{0, 0, 1280, 1024}));
  GetWindowRect(ListWindow, &list);
  EXPECT_EQ(list.right - list.left, 1280);

  ASSERT_TRUE(session_.SetHostState(host::WindowState::Minimized)) << session_.Error();
  EXPECT_TRUE(IsIconic(MainWindow));
  // Back from the minimized state as it was before, maximized; then to the normal placement.
  ASSERT_TRUE(session_.SetHostState(host::WindowState::Normal)) << session_.Error();
  EXPECT_FALSE(IsIconic(MainWindow));
  EXPECT_TRUE(IsZoomed(MainWindow));
  ASSERT_TRUE(session_.SetHostState(host::WindowState::Normal)) << session_.Error();
  EXPECT_FALSE(IsZoomed(MainWindow));
  EXPECT_EQ(MainRect(), (gfx::Rect{300, 200, 800, 500}));

  // The system menu's items act on the host window.
  ASSERT_TRUE(session_.Key("alt+space")) << session_.Error();
  ASSERT_TRUE(session_.Type("x")) << session_.Error();
  EXPECT_TRUE(IsZoomed(MainWindow));
  EXPECT_EQ(Host().State(), host::WindowState::Maximized);

  // Closed maximized: the normal placement is saved.
  ASSERT_TRUE(session_.Close()) << session_.Error();
  ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(SavedWinPos(), "300 200 500 300");
}

TEST_F(HostWindowTest, ABoxStandsOverTheMainWindowAndALargerOneEnlargesItUntilItEnds) {
  Start("200 150 600 400");
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  HWND box = GetActiveWindow();
  ASSERT_NE(box, MainWindow);
  RECT r;
  GetWindowRect(box, &r);
  gfx::Rect main = MainRect();
  EXPECT_LE(std::abs((r.left + r.right) / 2 - (main.left + main.right) / 2), 1);
  EXPECT_GE(r.left, main.left);
  EXPECT_LE(r.bottom, main.bottom);
  ASSERT_TRUE(session_.Type("n")) << session_.Error();

  // A window too small for the box: it grows to show the box whole, and shrinks back after.
  ASSERT_TRUE(session_.Resize(200, 120)) << session_.Error();
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  box = GetActiveWindow();
  GetWindowRect(box, &r);
  main = MainRect();
  EXPECT_TRUE(main.contains(r.left, r.top) && main.contains(r.right - 1, r.bottom - 1))
      << main.left << "," << main.top << "-" << main.right << "," << main.bottom;
  EXPECT_EQ(Host().WindowArea(), main);
  ASSERT_TRUE(session_.Type("n")) << session_.Error();
  EXPECT_EQ(MainRect(), (gfx::Rect{200, 150, 400, 270}));
}

}  // namespace

TEST_F(HostWindowTest, TheDesktopsWordOnAMaximizedWindowHoldsInWhateverOrderItComes) {
  // The window manager maximizes the window to the screen less its own caption (19 pixels),
  // telling the state (S), the move (M) and the size (R) in its own order; the move and size
  // carry the state the host saw with them, which may still be the old one (lower case).
  struct Case {
    const char* order;
    bool normal_kept;  // the normal placement survives: the state was known before the size
  } cases[] = {
      {"SMR", true}, {"SRM", true}, {"MRS", true}, {"RSM", true}, {"rSM", false}, {"mrS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    SetUp();
    Start("161 148 600 421");
    for (const char* p = c.order; *p; ++p) {
      host::Event e;
      e.state = std::isupper(static_cast<unsigned char>(*p)) ? host::WindowState::Maximized : host::WindowState::Normal;
      switch (std::toupper(static_cast<unsigned char>(*p))) {
        case 'S': e.type = host::EventType::State; break;
        case 'M': e.type = host::EventType::Moved, e.x = 0, e.y = 19; break;
        case 'R': e.type = host::EventType::Resize, e.w = 1280, e.h = 1005; break;
      }
      Host().Push(e);
    }
    ASSERT_TRUE(session_.Idle()) << session_.Error();
    EXPECT_TRUE(IsZoomed(MainWindow));
    EXPECT_EQ(MainRect(), (gfx::Rect{0, 19, 1280, 1024}));
    EXPECT_EQ(user::Screen().width(), 1280);
    EXPECT_EQ(user::Screen().height(), 1005);
    // Every pixel is the program's: none of the desktop behind shows.
    const uint32_t desktop = gfx::PixelFromColorref(GetSysColor(COLOR_BACKGROUND));
    int desktop_pixels = 0;
    for (int y = 0; y < user::Screen().height(); ++y)
      for (int x = 0; x < user::Screen().width(); ++x) desktop_pixels += user::Screen().get(x, y) == desktop;
    EXPECT_EQ(desktop_pixels, 0);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(MainWindow, &placement);
    if (c.normal_kept) {
      EXPECT_EQ(placement.rcNormalPosition.left, 161);
      EXPECT_EQ(placement.rcNormalPosition.bottom, 148 + 421);
    }
    session_.End();
    std::filesystem::remove(temp_.file("rock.sfd"));
  }
}

// At 2x on a screen of high resolution, in the window and on the desktop of its own: the host
// shows each pixel as a block, and where the user points and the sizes the desktop gives are
// the host's pixels, halved for the program.
TEST_F(HostWindowTest, AtTwiceTheScaleTheUserPointsAndTheDesktopSizesInTheHostsPixels) {
  for (bool integrated : {false, true}) {
    SCOPED_TRACE(integrated ? "integrated" : "desktop");
    SetUp();
    session_.SetScale(2);
    Start("100 80 400 300", integrated);
    // The list's second record (row 2 under the header band), clicked where the host shows it.
    POINT p{40, 2 * LineHeight + LineHeight / 2};
    ClientToScreen(ListWindow, &p);
    const POINT o = user::SurfaceOrigin();
    ASSERT_TRUE(session_.Click((p.x - o.x) * 2 + 1, (p.y - o.y) * 2 + 1)) << session_.Error();
    EXPECT_EQ(HighlightRow, 2);

    ASSERT_TRUE(session_.Screenshot(temp_.file("shot.png"))) << session_.Error();
    int w = 0, h = 0;
    std::vector<uint32_t> shot = testing_support::ReadPng(temp_.file("shot.png"), w, h);
    const gfx::Surface& screen = user::Screen();
    ASSERT_EQ(w, screen.width() * 2);
    ASSERT_EQ(h, screen.height() * 2);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        wrong += shot[static_cast<size_t>(y) * w + x] != (screen.get(x / 2, y / 2) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
    if (!integrated) {
      session_.End();
      std::filesystem::remove(temp_.file("rock.sfd"));
      continue;
    }

    EXPECT_EQ(MainRect(), (gfx::Rect{100, 80, 500, 380}));
    EXPECT_EQ(Host().WindowArea(), MainRect());
    ASSERT_TRUE(session_.Resize(1001, 700)) << session_.Error();
    ASSERT_TRUE(session_.MoveHostWindow(301, 200)) << session_.Error();
    EXPECT_EQ(MainRect(), (gfx::Rect{150, 100, 650, 450}));
    ASSERT_TRUE(session_.SetHostState(host::WindowState::Maximized)) << session_.Error();
    EXPECT_EQ(MainRect(), (gfx::Rect{0, 0, 1280, 1024}));
    ASSERT_TRUE(session_.SetHostState(host::WindowState::Normal)) << session_.Error();
    // Saved in the program's own pixels, where the next start at 2x puts it back.
    ASSERT_TRUE(session_.Close()) << session_.Error();
    ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
    EXPECT_EQ(SavedWinPos(), "150 100 500 350");
  }
}
