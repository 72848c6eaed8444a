// Icons from the program's resources, the cursors the host is asked for, and the clipboard
// that lives in the host.
#include "kernel/kernel_internal.h"
#include "user_fixture.h"

namespace {

using IconCursorClipboardTest = UserTest;

// A 4 x 2 icon: a clear column, then red, blue and clear again.
const char* const kIconXpm[] = {"4 2 3 1", ". c None", "r c #FF0000", "b c #0000FF", ".rb.", ".rb."};
const res::Bitmap kIcons[] = {{0, "TestIcon", kIconXpm}};
const res::Module kModule = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, kIcons, 1};

TEST_F(IconCursorClipboardTest, IconsComeFromTheResourcesAndDrawOnlyTheirOpaquePixels) {
  HINSTANCE instance = kernel::RegisterModule("ICONTEST", &kModule);
  ASSERT_NE(instance, 0);
  HICON icon = LoadIcon(instance, "testicon");
  ASSERT_NE(icon, 0);
  EXPECT_EQ(LoadIcon(instance, "TESTICON"), icon);  // loaded once
  EXPECT_EQ(LoadIcon(instance, "Missing"), 0);
  EXPECT_NE(LoadIcon(0, IDI_EXCLAMATION), 0);

  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  Run();
  HDC dc = GetDC(w);
  RECT all{0, 0, 20, 20};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  EXPECT_TRUE(DrawIcon(dc, 5, 5, icon));
  ReleaseDC(w, dc);
  DeleteObject(green);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);  // clear: what was there stays
  EXPECT_EQ(Pixel(6, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(7, 6), 0x0000FFu);
  EXPECT_EQ(Pixel(8, 6), 0x00FF00u);
  EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));
}

TEST_F(IconCursorClipboardTest, TheCursorFollowsTheClassTheFrameAndTheProgram) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  Run();
  HCURSOR wait = LoadCursor(0, IDC_WAIT);
  ASSERT_NE(wait, 0);
  EXPECT_EQ(LoadCursor(kInstance, IDC_WAIT), 0);  // the program has no cursors of its own
  SetCursor(wait);
  EXPECT_EQ(host.cursor, host::Cursor::Wait);
  host.MoveTo(1, 100);  // the left border
  Run();
  EXPECT_EQ(host.cursor, host::Cursor::SizeWE);
  host.MoveTo(150, 100);  // the client area: the class cursor
  Run();
  EXPECT_EQ(host.cursor, host::Cursor::Arrow);
  (void)w;
}

TEST_F(IconCursorClipboardTest, ClipboardTextGoesThroughTheHostInItsEncoding) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_FALSE(SetClipboardData(CF_TEXT, 0));  // not open
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_FALSE(OpenClipboard(w));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = GlobalAlloc(GHND, 16);
  char* p = static_cast<char*>(GlobalLock(block));
  lstrcpy(p, "Caf\xE9");
  GlobalUnlock(block);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  CloseClipboard();
  EXPECT_EQ(host.clipboard, "Caf\xC3\xA9");

  host.clipboard = "\xE2\x82\xAC 5";  // the euro sign has a Windows-1252 byte
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(w));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, 0);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "\x80 5");
  GlobalUnlock(got);
  CloseClipboard();
  host.clipboard.clear();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
