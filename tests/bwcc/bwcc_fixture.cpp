/*
 * Runs each custom control test on a freshly reset platform. SetUp registers the template module
 * and a visible owner window as large as the screen; Open makes a modeless dialog from that
 * module, and Click and CountPixels then drive it through the host and inspect the screen.
 * RecordingProc leaves what it receives in the static commands and init_param, which SetUp empties
 * so that no test sees an earlier one's messages.
 */
#include "bwcc_fixture.h"

#include "bwcc/bwcc_internal.h"
#include "bwcc_templates.h"
#include "gdi/gdi_internal.h"

#include <cstdlib>
#include <string>

// Static because RecordingProc is a plain callback with no fixture object to reach.
std::vector<BwccTest::Command> BwccTest::commands;
LPARAM BwccTest::init_param = 0;

namespace {

LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

}  // namespace

void BwccTest::SetUp() {
  bwcc::Install();
  platform::ResetPlatform();
  commands.clear();
  init_param = 0;
  ASSERT_TRUE(user::Initialize(&host, kScreenW, kScreenH));
  instance = kernel::RegisterModule("BWCCTEST", &bwcc_test::kModule);
  ASSERT_NE(instance, 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "Owner";
  ASSERT_NE(RegisterClass(&wc), 0);
  owner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kScreenW, kScreenH, 0, 0, instance,
                       nullptr);
  ASSERT_NE(owner, 0);
  Run();
}

void BwccTest::TearDown() {
  // BWCC_SHOT=/some/prefix keeps each test's last screen, for a person to look at.
  if (const char* prefix = std::getenv("BWCC_SHOT"))
    gdi::WritePng(user::Screen(),
                  std::string(prefix) + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
  platform::ResetPlatform();
}

HWND BwccTest::Open(const char* name, DLGPROC proc, LPARAM param) {
  HWND dialog = BorCreateDialogParam(instance, name, owner, proc, param);
  if (dialog) {
    ShowWindow(dialog, SW_SHOW);
    Run();
  }
  return dialog;
}

RECT BwccTest::ScreenRectOf(HWND w) const {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// The right and bottom edges are excluded: a rectangle {0, 0, 2, 3} tests 6 pixels.
int BwccTest::CountPixels(const RECT& r, uint32_t rgb) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Pixel(x, y) == rgb) ++n;
  return n;
}

void BwccTest::Click(HWND control) {
  POINT c = Centre(ScreenRectOf(control));
  host.Click(c.x, c.y);
  Run();
}

uint32_t BwccTest::SysPixel(int index) const { return gfx::PixelFromColorref(GetSysColor(index)); }

BOOL BwccTest::RecordingProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: init_param = lparam; return TRUE;
    case WM_COMMAND:
      // A 16-bit WM_COMMAND carries the control id in wParam and the notification code in the high
      // word of lParam.
      commands.push_back({wparam, HIWORD(lparam)});
      if (wparam == IDOK || wparam == IDCANCEL || wparam == IDYES || wparam == IDNO) EndDialog(dialog, wparam);
      return TRUE;
    default: return FALSE;
  }
}
