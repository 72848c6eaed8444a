// Handles of different kinds never share a value, so a call given the wrong kind of handle
// refuses it instead of working on some other object.
#include "kernel/kernel_internal.h"
#include "user_fixture.h"

#include <set>

namespace {

using HandleKindsTest = UserTest;

TEST_F(HandleKindsTest, EveryCallRefusesAHandleOfAnotherKind) {
  HWND window = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  HMENU menu = CreateMenu();
  HGLOBAL block = GlobalAlloc(GHND, 16);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HICON icon = LoadIcon(0, IDI_EXCLAMATION);
  HINSTANCE module = kernel::RegisterModule("KINDS", nullptr);
  const HANDLE all[] = {GetDesktopWindow(), window, menu, block, pen, icon, module};
  for (HANDLE h : all) ASSERT_NE(h, 0);
  EXPECT_EQ(std::set<HANDLE>(std::begin(all), std::end(all)).size(), std::size(all));

  for (HANDLE h : all) {
    SCOPED_TRACE(h);
    EXPECT_EQ(IsWindow(h) != FALSE, h == window || h == GetDesktopWindow());
    EXPECT_EQ(GetMenuItemCount(h) >= 0, h == menu);
    EXPECT_EQ(GlobalSize(h) != 0, h == block);
    LOGPEN lp{};
    EXPECT_EQ(GetObject(h, sizeof lp, &lp) != 0, h == pen);
  }
  char name[256];
  EXPECT_EQ(GetModuleFileName(window, name, sizeof name), 0);
  EXPECT_GT(GetModuleFileName(module, name, sizeof name), 0);

  // Destroying with the wrong kind's call leaves the object alone.
  EXPECT_FALSE(DeleteObject(menu));
  EXPECT_FALSE(DestroyWindow(menu));
  EXPECT_FALSE(DestroyMenu(pen));
  EXPECT_EQ(GlobalFree(window), window);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  EXPECT_EQ(GlobalSize(block), 16u);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GlobalFree(block), 0);
}

}  // namespace
