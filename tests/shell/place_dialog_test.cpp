// PlaceDialog: a dialog centred over its owner, never left of or above the screen.
#include "host/headless_host.h"
#include "new_process.h"
#include "platform_runtime.h"
#include "shell/message_box.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceDialog, CentresOverTheOwnerTruncatingTowardZeroAndStopsAtTheTopLeft) {
  // clang-format off
  struct Case {
    RECT owner;
    int w, h;
    int x, y;
  } cases[] = {
      {{100, 50, 500, 350}, 200, 100, 200, 150},
      {{10, 10, 111, 111}, 40, 40, 40, 40},         // 61 / 2 = 30
      {{100, 100, 150, 150}, 137, 137, 57, 57},     // -87 / 2 = -43, not -44
      {{-60, -40, 140, 110}, 336, 236, 0, 0},       // larger than a window in the corner
      {{900, 700, 1100, 850}, 336, 236, 832, 657},  // past the bottom-right edge is allowed
  };
  // clang-format on
  testing_support::StartLikeANewProcess();
  host::HeadlessHost host;
  ASSERT_TRUE(user::Initialize(&host, 1024, 768));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner.left) + "," + std::to_string(c.owner.top));
    HWND owner = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top,
                              c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, 0, 0, 0, nullptr);
    HWND dialog = CreateWindow("static", "", WS_POPUP, 300, 300, c.w, c.h, owner, 0, 0, nullptr);
    ASSERT_TRUE(owner && dialog);
    PlaceDialog(dialog, owner);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(r.right - r.left, c.w);
    EXPECT_EQ(r.bottom - r.top, c.h);
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    DestroyWindow(owner);
  }
  testing_support::StartLikeANewProcess();
}

}  // namespace
