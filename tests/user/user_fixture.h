// The window manager on a test host, a window class that records what its windows are sent,
// and a few helpers shared by the window manager's tests.
#pragma once
#include "platform_runtime.h"
#include "test_host.h"
#include "user/user_internal.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

class UserTest : public ::testing::Test {
 protected:
  static constexpr HINSTANCE kInstance = 1;
  static constexpr int kScreenW = 640, kScreenH = 480;

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class ("Logged", CS_DBLCLKS, white background, arrow cursor).
  HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = 0, int id = 0, const char* text = "");
  void Run() { user::RunUntilIdle(); }
  uint32_t Pixel(int x, int y) const { return user::Screen().get(x, y); }
  // Messages of one kind sent to one window so far.
  std::vector<Logged> Sent(HWND h, UINT message) const;
  std::vector<UINT> MessagesOf(HWND h) const;
  void ClearLog() { log.clear(); }

  TestHost host;
  static std::vector<Logged> log;
  // Lets a test answer a message itself; returning true means handled with *result.
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;
  static LRESULT LoggingProc(HWND, UINT, WPARAM, LPARAM);
};

constexpr uint32_t kWhite = 0xFFFFFF;
