// The status bar of a main window whose client area is 1024 pixels wide: one menu hint as the
// user moves onto an item (two bitmap copies and two texts), and the strip's rebuilding on a
// change of size.
#include "host/headless_host.h"
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "resources/resources.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/status_bar.h"
#include "test_support.h"
#include "user/user_internal.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClientWidth = 1024;

// The program's main window with the bar on, on a screen wide enough for its frame.
class StatusBench {
 public:
  StatusBench() {
    user::Initialize(&host_, 1280, 800);
    HINSTANCE instance = kernel::RegisterModule("SONAFILE", &SonafileResources);
    RegisterClasses(instance);
    CreateMainWindow(instance, SW_SHOWNORMAL);
    ShowStatusBar = TRUE;
    RECT r{0, 0, kClientWidth, 700};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    MoveWindow(MainWindow, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
    user::RunUntilIdle();
  }
  ~StatusBench() {
    DestroyWindow(MainWindow);
    user::RunUntilIdle();
    MainWindow = ListWindow = 0;
    platform::ResetPlatform();
  }
  StatusBench(const StatusBench&) = delete;
  StatusBench& operator=(const StatusBench&) = delete;

  bool Wide() {
    RECT client;
    GetClientRect(MainWindow, &client);
    return client.right == kClientWidth && StatusStrip != 0;
  }

 private:
  testing_support::TempDir dir_;
  host::HeadlessHost host_;
};

void BM_MenuHint(benchmark::State& state) {
  StatusBench bench;
  if (!bench.Wide()) {
    state.SkipWithError("the main window did not get its 1024-pixel client area and strip");
    return;
  }
  // Down and up between two items, as the keyboard moves the bar.
  WPARAM items[2] = {120, 130};
  int i = 0;
  for (auto _ : state) {
    SendMessage(MainWindow, WM_MENUSELECT, items[i], MAKELPARAM(0, MainMenu));
    i ^= 1;
  }
  if (HintId != 120 && HintId != 130) state.SkipWithError("the hint was not taken");
}
BENCHMARK(BM_MenuHint)->Unit(benchmark::kMicrosecond);

void BM_BuildStatusStrip(benchmark::State& state) {
  StatusBench bench;
  if (!bench.Wide()) {
    state.SkipWithError("the main window did not get its 1024-pixel client area and strip");
    return;
  }
  for (auto _ : state) BuildStatusStrip(MainWindow);
}
BENCHMARK(BM_BuildStatusStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
