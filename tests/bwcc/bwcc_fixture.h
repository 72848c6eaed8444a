// The window manager on a test host with an owner window and a module of dialog templates, for
// the custom control library's tests.
#pragma once
#include "../user/test_host.h"
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "user/user_internal.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class BwccTest : public ::testing::Test {
 protected:
  static constexpr int kScreenW = 800, kScreenH = 600;

  void SetUp() override;
  void TearDown() override;

  // A modeless dialog from the test module, shown and painted.
  HWND Open(const char* name, DLGPROC proc = RecordingProc, LPARAM param = 0);
  void Run() { user::RunUntilIdle(); }

  RECT ScreenRectOf(HWND w) const;
  RECT ItemRect(HWND dialog, int id) const { return ScreenRectOf(GetDlgItem(dialog, id)); }
  POINT Centre(const RECT& r) const { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  uint32_t Pixel(int x, int y) const { return user::Screen().get(x, y); }
  int CountPixels(const RECT& r, uint32_t rgb) const;
  void Click(HWND control);  // in its middle
  uint32_t SysPixel(int index) const;

  // What RecordingProc saw: the WM_COMMAND ids with their notification codes.
  struct Command {
    int id;
    int code;
  };
  static std::vector<Command> commands;
  static LPARAM init_param;
  static BOOL RecordingProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

  TestHost host;
  HINSTANCE instance = 0;
  HWND owner = 0;
};
