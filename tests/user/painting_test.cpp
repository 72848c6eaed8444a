// The paint cycle: update regions, WM_PAINT when nothing else waits, erasing with the class
// background, scrolling pixels, and what the host is shown.
#include "user_fixture.h"

#include <functional>

namespace {

using PaintTest = UserTest;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

int PaintsOf(const std::vector<Logged>& log, HWND h) {
  int n = 0;
  for (const Logged& l : log) n += l.hwnd == h && l.message == WM_PAINT;
  return n;
}

TEST_F(PaintTest, InvalidatingGivesOnePaintThatErasesWithTheClassBrush) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
  Run();
  EXPECT_EQ(Pixel(50, 50), kWhite);  // COLOR_WINDOW + 1 is the system's window colour
  ClearLog();

  // A red class brush this time, asked for a part only.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SetClassWord(w, GCW_HBRBACKGROUND, red);
  RECT part{0, 0, 20, 10};
  InvalidateRect(w, &part, TRUE);
  RECT more{30, 0, 40, 10};
  InvalidateRect(w, &more, TRUE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 40);
  PAINTSTRUCT seen{};
  handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    BeginPaint(h, &seen);
    EndPaint(h, &seen);
    *r = 0;
    return true;
  };
  Run();
  EXPECT_EQ(PaintsOf(log, w), 1);
  EXPECT_EQ(Sent(w, WM_ERASEBKGND).size(), 1u);
  EXPECT_EQ(seen.rcPaint.left, 0);
  EXPECT_EQ(seen.rcPaint.right, 40);
  EXPECT_FALSE(seen.fErase);  // the class brush did it
  EXPECT_EQ(Pixel(10 + 5, 10 + 5), kRed);
  EXPECT_EQ(Pixel(10 + 35, 10 + 5), kRed);
  EXPECT_EQ(Pixel(10 + 25, 10 + 5), kWhite);  // between the two parts: not in the update region
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

  // Validated before the queue gets to it: no paint at all.
  ClearLog();
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, nullptr);
  Run();
  EXPECT_EQ(PaintsOf(log, w), 0);

  // UpdateWindow paints at once, without the queue.
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(PaintsOf(log, w), 1);
  EXPECT_TRUE(Sent(w, WM_ERASEBKGND).empty());
  DeleteObject(red);
}

// Opaque text in the window colour over a freshly erased background need not fill its cell again;
// whatever was drawn there first, by any DC, must still be covered.
TEST_F(PaintTest, OpaqueTextOverTheErasedBackgroundCoversWhateverWasDrawnThereFirst) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 60);
  Run();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  struct Case {
    const char* name;
    std::function<void(HDC)> first;
  } cases[] = {
      {"nothing", [](HDC) {}},
      {"a box through the paint's own DC",
       [&](HDC dc) {
         RECT box{10, 15, 60, 45};
         FillRect(dc, &box, red);
       }},
      {"a box through another DC",
       [&](HDC) {
         HDC other = GetDC(w);
         RECT box{10, 15, 60, 45};
         FillRect(other, &box, red);
         ReleaseDC(w, other);
       }},
      {"text that runs on into the cell",
       [](HDC dc) {
         SetTextColor(dc, RGB(255, 0, 0));
         TextOut(dc, 0, 20, "WWWWWWWW", 8);
       }},
  };
  for (const Case& c : cases) {
    SIZE cell{};
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      c.first(dc);
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, RGB(0, 0, 255));
      TextOut(dc, 20, 20, "ab", 2);
      GetTextExtentPoint(dc, "ab", 2, &cell);
      EndPaint(h, &ps);
      *r = 0;
      return true;
    };
    InvalidateRect(w, nullptr, TRUE);
    Run();
    ASSERT_GT(cell.cx, 0) << c.name;
    int blue = 0, other = 0;
    for (int y = 20; y < 20 + cell.cy; y++)
      for (int x = 20; x < 20 + cell.cx; x++) {
        blue += Pixel(x, y) == kBlue;
        other += Pixel(x, y) != kBlue && Pixel(x, y) != kWhite;
      }
    EXPECT_GT(blue, 0) << c.name;
    EXPECT_EQ(other, 0) << c.name << ": the cell shows what was there before the text";
  }
  handler = nullptr;
  DeleteObject(red);
}

// The screen drawn in the host's own picture: whatever is drawn lands there, and when the host
// makes its picture anew (its window was resized, even to the same size) or stops lending one,
// the screen follows and everything is drawn again.
TEST_F(PaintTest, AScreenInTheHostsPictureFollowsItAndIsDrawnAgainWhole) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
  Run();
  auto resized = [&] {
    host::Event e;
    e.type = host::EventType::Resize;
    e.w = kScreenW;
    e.h = kScreenH;
    host.Push(e);
    Run();
  };
  std::vector<uint32_t> first(static_cast<size_t>(kScreenW) * kScreenH, 0x123456), second = first;
  host.picture = &first;
  host.picture_w = kScreenW;
  host.picture_h = kScreenH;
  resized();
  EXPECT_EQ(user::Screen().data(), first.data());
  EXPECT_EQ(first[static_cast<size_t>(50) * kScreenW + 50], kWhite) << "the window is drawn in the host's picture";

  host.picture = &second;  // made anew, at the same size
  resized();
  EXPECT_EQ(user::Screen().data(), second.data());
  EXPECT_EQ(second[static_cast<size_t>(50) * kScreenW + 50], kWhite);

  host.picture = nullptr;  // no picture to lend any more: the screen has pixels of its own
  resized();
  EXPECT_NE(user::Screen().data(), second.data());
  EXPECT_EQ(Pixel(50, 50), kWhite);
  // A copy of the screen is a picture of its own too.
  gfx::Surface copy = user::Screen();
  EXPECT_NE(copy.data(), user::Screen().data());
  EXPECT_EQ(copy.get(50, 50), kWhite);
  DestroyWindow(w);
}

TEST_F(PaintTest, PaintComesAfterPostedMessagesAndThePresentFollows) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Run();
  ClearLog();
  InvalidateRect(w, nullptr, TRUE);
  PostMessage(w, WM_USER, 0, 0);
  int presents = host.presents;
  Run();
  std::vector<UINT> order = MessagesOf(w);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), static_cast<UINT>(WM_USER));
  EXPECT_EQ(PaintsOf(log, w), 1);
  EXPECT_GT(host.presents, presents);
  EXPECT_FALSE(host.last_dirty.empty());
  EXPECT_EQ(host.last_dirty.intersect({0, 0, 50, 50}), (gfx::Rect{0, 0, 50, 50}));
}

// Rows of distinct colours, so that a moved row can be recognised.
void PaintRows(HWND w, int rows, int height) {
  HDC dc = GetDC(w);
  for (int i = 0; i < rows; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(i * 10, 255 - i * 10, 7));
    RECT r{0, i * height, 100, (i + 1) * height};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ReleaseDC(w, dc);
}
uint32_t RowColour(int i) { return gfx::PixelFromColorref(RGB(i * 10, 255 - i * 10, 7)); }

TEST_F(PaintTest, ScrollWindowMovesThePixelsAndInvalidatesTheUncoveredStrip) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Run();
  PaintRows(w, 10, 10);
  // Scroll up by two rows inside everything under the first row, as a list under its header does.
  RECT area{0, 10, 100, 100};
  ScrollWindow(w, 0, -20, &area, &area);
  EXPECT_EQ(Pixel(50, 5), RowColour(0));   // outside the area: untouched
  EXPECT_EQ(Pixel(50, 15), RowColour(3));  // row 3 came up to row 1
  EXPECT_EQ(Pixel(50, 75), RowColour(9));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.top, 80);
  EXPECT_EQ(update.bottom, 100);
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 100);

  // Down by one row, with nothing pending.
  ValidateRect(w, nullptr);
  PaintRows(w, 10, 10);
  ScrollWindow(w, 0, 10, nullptr, nullptr);
  EXPECT_EQ(Pixel(50, 15), RowColour(0));
  EXPECT_EQ(Pixel(50, 95), RowColour(8));
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, 10);
}

TEST_F(PaintTest, ScrollingFromUnderAnotherWindowRepaintsWhatCouldNotBeCopied) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Make(WS_POPUP | WS_VISIBLE, 0, 60, 100, 20);  // hides rows 6 and 7
  Run();
  PaintRows(w, 10, 10);
  ScrollWindow(w, 0, -30, nullptr, nullptr);
  // Paint black whatever the window is asked to paint again.
  handler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
  Run();
  EXPECT_EQ(Pixel(50, 15), RowColour(4));  // copied from row 4, which was in view
  EXPECT_EQ(Pixel(50, 55), RowColour(8));  // copied from row 8, below the cover
  EXPECT_EQ(Pixel(50, 35), 0u);            // its source, row 6, was under the cover
  EXPECT_EQ(Pixel(50, 45), 0u);            // and row 7's
  EXPECT_EQ(Pixel(50, 95), 0u);            // the uncovered strip
  EXPECT_EQ(Pixel(50, 65), kWhite);        // the cover itself is left alone
}

// In every direction, with the source and destination overlapping and a window over part of
// them: each pixel that can be copied shows its source, everything else of the area is painted
// again, and nothing outside the area changes.
TEST_F(PaintTest, ScrollWindowCopiesEachPixelFromItsSourceInEveryDirection) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // A wide cover, and a thin one narrower than the moves, so that a row holds pieces whose
  // sources lie under their neighbours' destinations.
  const gfx::Rect covers[] = {{60, 30, 90, 55}, {40, 70, 43, 95}};
  for (const gfx::Rect& cover : covers)
    Make(WS_POPUP | WS_VISIBLE, cover.left, cover.top, cover.width(), cover.height());
  auto covered = [&](int x, int y) { return covers[0].contains(x, y) || covers[1].contains(x, y); };
  Run();
  auto pattern = [](int x, int y) { return gfx::PixelFromColorref(RGB(x * 2 + 1, y * 2 + 1, 50)); };
  handler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
  struct Case {
    int dx, dy;
    const RECT* scroll;
    const RECT* clip;
  };
  const RECT inner{10, 10, 90, 90}, band{0, 20, 100, 70};
  const Case cases[] = {
      {0, -7, nullptr, nullptr}, {0, 7, nullptr, nullptr}, {9, 0, nullptr, nullptr}, {-9, 0, nullptr, nullptr},
      {5, 6, &inner, &inner},    {-5, -6, &inner, &inner}, {5, -6, &inner, &band},   {-5, 6, nullptr, &band},
      {1, 0, &band, &band},      {0, -1, &inner, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    HDC dc = GetDC(w);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) SetPixel(dc, x, y, gfx::ColorrefFromPixel(pattern(x, y)));
    ReleaseDC(w, dc);
    ValidateRect(w, nullptr);
    ScrollWindow(w, c.dx, c.dy, c.scroll, c.clip);
    Run();

    const gfx::Rect client{0, 0, 100, 100};
    auto rect = [&](const RECT* r) { return r ? client.intersect({r->left, r->top, r->right, r->bottom}) : client; };
    const gfx::Rect scrolled = rect(c.scroll), area = scrolled.intersect(rect(c.clip));
    auto shown = [&](int x, int y) { return client.contains(x, y) && !covered(x, y); };
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        uint32_t want;
        if (covered(x, y))
          want = kWhite;
        else if (!area.contains(x, y))
          want = pattern(x, y);
        else if (int sx = x - c.dx, sy = y - c.dy; scrolled.contains(sx, sy) && shown(sx, sy))
          want = pattern(sx, sy);
        else
          want = 0;  // painted again
        wrong += Pixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PaintTest, AMovedWindowTakesItsPixelsAlongAndPaintsOnlyWhatWasHidden) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  Run();
  HDC dc = GetDC(w);
  RECT dot{10, 10, 20, 20};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &dot, red);
  ReleaseDC(w, dc);
  DeleteObject(red);
  ClearLog();
  MoveWindow(w, 150, 120, 100, 100, TRUE);
  Run();
  EXPECT_EQ(PaintsOf(log, w), 0);         // everything it showed came along
  EXPECT_EQ(Pixel(165, 135), 0xFF0000u);  // the dot, moved
  EXPECT_EQ(Pixel(115, 115), gfx::PixelFromColorref(GetSysColor(COLOR_BACKGROUND)));

  // Half off the screen and back: the half that was off is painted again, the dot survives.
  MoveWindow(w, kScreenW - 50, 120, 100, 100, TRUE);
  MoveWindow(w, 150, 120, 100, 100, TRUE);
  ClearLog();
  Run();
  EXPECT_EQ(PaintsOf(log, w), 1);
  EXPECT_EQ(Pixel(165, 135), 0xFF0000u);
  EXPECT_EQ(Pixel(240, 135), kWhite);
}

TEST_F(PaintTest, FramesFollowTheOldLookAndTheActiveCaptionColour) {
  HWND back = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, "Back");
  Run();
  uint32_t navy = gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVECAPTION));
  uint32_t inactive = gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION));
  uint32_t grey = gfx::PixelFromColorref(GetSysColor(COLOR_BTNFACE));
  // Outer black line, sizing border in the border colour, the caption at y = 4 .. 22.
  EXPECT_EQ(Pixel(0, 100), 0u);
  EXPECT_EQ(Pixel(2, 100), gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVEBORDER)));
  EXPECT_EQ(Pixel(150, 6), navy);
  EXPECT_EQ(Pixel(8, 6), grey);            // the system menu box
  EXPECT_EQ(Pixel(300 - 4 - 3, 6), grey);  // the maximize button
  EXPECT_EQ(Pixel(150, 4 + 19), 0u);       // the line under the caption
  EXPECT_EQ(Pixel(150, 100), kWhite);

  HWND front = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200, 0, 0, "Front");
  Run();
  EXPECT_EQ(GetActiveWindow(), front);
  EXPECT_EQ(Pixel(150, 6), inactive);
  EXPECT_EQ(Pixel(320 + 150, 6), navy);
  // The caption text is drawn in the caption text colour, somewhere in the middle.
  int text = 0;
  for (int x = 320 + 100; x < 320 + 200; ++x)
    for (int y = 5; y < 22; ++y) text += Pixel(x, y) == gfx::PixelFromColorref(GetSysColor(COLOR_CAPTIONTEXT));
  EXPECT_GT(text, 10);
  (void)back;
}

TEST_F(PaintTest, LockWindowUpdateHoldsPaintingBackUntilReleased) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Run();
  ClearLog();
  EXPECT_TRUE(LockWindowUpdate(w));
  InvalidateRect(w, nullptr, TRUE);
  Run();
  EXPECT_EQ(PaintsOf(log, w), 0);
  EXPECT_TRUE(user::VisibleRegion(w, true).empty());
  EXPECT_TRUE(LockWindowUpdate(0));
  Run();
  EXPECT_EQ(PaintsOf(log, w), 1);
}

}  // namespace
