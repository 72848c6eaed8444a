// Device contexts and objects: selection rules, saved states, origins, clipping, surface DCs,
// the display's capabilities.
#include "gdi_fixture.h"

#include <vector>

namespace {

using gdi_test::GdiTest;
using gdi_test::Picture;
using gdi_test::Stock;

using DeviceContexts = GdiTest;

// Drives device contexts through the public drawing calls and judges them by return values, by
// state read back and by the pixels that end up on a small picture or surface. Most tests follow
// one cycle: make an object, select it while keeping the object it replaces, draw, select the old
// one back, then delete. That order matters because a selected object refuses deletion. State
// outside a single DC is the screen surface, the drawn hook and the rectangle the hook gathers;
// tests that set the screen or the hook clear it again before they end.
TEST_F(DeviceContexts, StockObjectsStayAndSelectedObjectsAreNotDeleted) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  DeleteObject(black);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(black, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
  EXPECT_EQ(GetStockObject(99), 0);
  // No brush has a handle that could be read as a system colour number plus one (1 to 21).
  for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i) EXPECT_GT(GetStockObject(i), 21) << i;

  Picture p(4, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(p.dc(), red);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));  // the default brush
  EXPECT_FALSE(DeleteObject(red));
  ASSERT_EQ(GetObject(red, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(SelectObject(p.dc(), old), red);
  EXPECT_TRUE(DeleteObject(red));
  // A handle whose object is gone is refused, not followed.
  EXPECT_EQ(GetObject(red, sizeof lb, &lb), 0);
  EXPECT_EQ(SelectObject(p.dc(), red), 0);
  EXPECT_FALSE(DeleteObject(red));
}

TEST_F(DeviceContexts, ADeletedObjectStaysRefusedWhileOthersAreMadeAndDeletedAtEveryPaint) {
  HPEN stale = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_TRUE(DeleteObject(stale));
  Picture p(4, 4);
  for (int paint = 0; paint < 200; ++paint) {  // far more than the old sixteen generations
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // A new handle equal to the stale one would make the stale handle name a live object, and the
    // refusals checked after the loop would fail.
    ASSERT_NE(pen, stale);
    ASSERT_NE(brush, stale);
    HGDIOBJ old_pen = SelectObject(p.dc(), pen), old_brush = SelectObject(p.dc(), brush);
    Rectangle(p.dc(), 0, 0, 4, 4);
    // The old pen and brush go back first; while the new ones are selected their deletion would be
    // refused and each round would leave two objects behind.
    SelectObject(p.dc(), old_pen);
    SelectObject(p.dc(), old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  LOGPEN lp{};
  EXPECT_EQ(GetObject(stale, sizeof lp, &lp), 0);
  EXPECT_EQ(SelectObject(p.dc(), stale), 0);
  EXPECT_FALSE(DeleteObject(stale));
}

TEST_F(DeviceContexts, ABitmapLivesInOneMemoryDcAtATime) {
  HBITMAP b = CreateCompatibleBitmap(0, 4, 4);
  HDC one = CreateCompatibleDC(0), two = CreateCompatibleDC(0);
  HGDIOBJ first_default = SelectObject(one, b);
  EXPECT_NE(first_default, 0);
  // The bitmap is still held by the first DC, so the second selection returns 0, and deletion is
  // refused for the same reason.
  EXPECT_EQ(SelectObject(two, b), 0);
  EXPECT_FALSE(DeleteObject(b));
  // Deleting the DC lets the bitmap go.
  DeleteDC(one);
  EXPECT_NE(SelectObject(two, b), 0);
  DeleteDC(two);
  EXPECT_TRUE(DeleteObject(b));
  // Handles of one kind are not taken for another.
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_EQ(SelectObject(brush, GetStockObject(BLACK_PEN)), 0);
  EXPECT_FALSE(DeleteDC(brush));
}

TEST_F(DeviceContexts, GetObjectReportsAndTruncates) {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  LOGPEN lp{};
  // With no buffer the call returns the size needed, so a caller can ask before allocating.
  EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof lp));
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // A short buffer gets what fits and nothing beyond it.
  unsigned char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 0xEE);
  // Two bytes are copied and the count returned is 2; the third byte keeps its 0xEE filler, which
  // shows that the copy stopped there.
  EXPECT_EQ(GetObject(pen, 2, buffer), 2);
  EXPECT_EQ(buffer[2], 0xEE);
  DeleteObject(pen);
}

TEST_F(DeviceContexts, RestoreDcBringsBackWhatSaveDcKept) {
  Picture p(10, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(p.dc(), red);
  SetTextColor(p.dc(), RGB(1, 1, 1));
  int level1 = SaveDC(p.dc());
  EXPECT_EQ(level1, 1);
  SelectObject(p.dc(), green);
  SetTextColor(p.dc(), RGB(2, 2, 2));
  SetViewportOrg(p.dc(), 3, 3);
  IntersectClipRect(p.dc(), 0, 0, 2, 2);
  EXPECT_EQ(SaveDC(p.dc()), 2);
  SetTextColor(p.dc(), RGB(3, 3, 3));

  // A negative level counts back from the newest save, so -1 means level 2 here. Restoring it also
  // removes it, leaving level 1 on top for the next call.
  EXPECT_TRUE(RestoreDC(p.dc(), -1));
  EXPECT_EQ(GetTextColor(p.dc()), RGB(2, 2, 2));
  EXPECT_TRUE(RestoreDC(p.dc(), level1));
  EXPECT_EQ(GetTextColor(p.dc()), RGB(1, 1, 1));
  EXPECT_EQ(GetViewportOrg(p.dc()), 0u);
  // Getting red back shows that the saved brush selection was restored. Selecting the stock brush
  // also releases red, so it can be deleted at the end.
  EXPECT_EQ(SelectObject(p.dc(), Stock(WHITE_BRUSH)), red);
  EXPECT_TRUE(DeleteObject(green));    // no longer selected anywhere
  EXPECT_FALSE(RestoreDC(p.dc(), 1));  // that level is gone
  RECT box;
  EXPECT_EQ(GetClipBox(p.dc(), &box), SIMPLEREGION);
  // The clipping set after the first save was two pixels wide; a right edge of 10 means the whole
  // picture is open again.
  EXPECT_EQ(box.right, 10);
  DeleteObject(red);
}

TEST_F(DeviceContexts, OriginsMoveLogicalCoordinates) {
  Picture p(20, 20);
  SetViewportOrg(p.dc(), 10, 5);
  SetWindowOrg(p.dc(), 2, 1);
  RECT r{2, 1, 4, 3};
  FillRect(p.dc(), &r, Stock(BLACK_BRUSH));
  // Device position is logical minus window origin plus viewport origin: x runs from 2 - 2 + 10 =
  // 10 to 4 - 2 + 10 = 12, y from 1 - 1 + 5 = 5 to 3 - 1 + 5 = 7.
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{10, 5, 12, 7}));
  EXPECT_EQ(GetViewportOrg(p.dc()), static_cast<DWORD>(MAKELONG(10, 5)));
}

TEST_F(DeviceContexts, ClippingRegionsLimitDrawing) {
  Picture p(20, 20);
  IntersectClipRect(p.dc(), 2, 2, 18, 18);
  ExcludeClipRect(p.dc(), 5, 5, 10, 10);
  RECT all{0, 0, 20, 20};
  FillRect(p.dc(), &all, Stock(BLACK_BRUSH));
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{2, 2, 18, 18}));
  // The bounds cannot reveal a hole in the middle, so the pixels are counted: 256 less 25 leaves
  // 231.
  EXPECT_EQ(p.count(0), 16 * 16 - 5 * 5);
  EXPECT_FALSE(PtVisible(p.dc(), 7, 7));
  EXPECT_TRUE(PtVisible(p.dc(), 4, 7));
  RECT hole{6, 6, 9, 9}, edge{8, 8, 12, 12};
  EXPECT_FALSE(RectVisible(p.dc(), &hole));
  // This rectangle starts inside the hole but runs past its edge at 10, and one visible part is
  // enough.
  EXPECT_TRUE(RectVisible(p.dc(), &edge));
  RECT box;
  EXPECT_EQ(GetClipBox(p.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 18);

  // A selected region is copied: changing the program's region afterwards changes nothing.
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(a, 5, 5));
  EXPECT_FALSE(PtInRegion(a, 5, 0));
  Picture q(8, 8);
  EXPECT_EQ(SelectClipRgn(q.dc(), a), COMPLEXREGION);
  CombineRgn(a, b, b, RGN_COPY);
  RECT whole{0, 0, 8, 8};
  FillRect(q.dc(), &whole, Stock(BLACK_BRUSH));
  // Two squares of 16 pixels share a 2 by 2 corner, giving 28. Had the DC followed the later
  // change to the region, the count would be 16.
  EXPECT_EQ(q.count(0), 16 + 16 - 4);
  EXPECT_EQ(SelectClipRgn(q.dc(), 0), SIMPLEREGION);

  struct Case {
    int mode;
    // Each square has 16 pixels and the overlap has 4: AND keeps 4, XOR keeps 32 - 8 = 24, DIFF
    // keeps 16 - 4 = 12. The last two shapes are not rectangles, hence complex.
    int expected_pixels;
    int complexity;
  } modes[] = {{RGN_AND, 4, SIMPLEREGION}, {RGN_XOR, 24, COMPLEXREGION}, {RGN_DIFF, 12, COMPLEXREGION}};
  for (const Case& c : modes) {
    HRGN x = CreateRectRgn(0, 0, 4, 4), y = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, x, y, c.mode), c.complexity);
    int inside = 0;
    for (int py = 0; py < 8; ++py)
      for (int px = 0; px < 8; ++px) inside += PtInRegion(out, px, py) ? 1 : 0;
    EXPECT_EQ(inside, c.expected_pixels) << "mode " << c.mode;
    DeleteObject(x);
    DeleteObject(y);
    DeleteObject(out);
  }
  DeleteObject(a);
  DeleteObject(b);
}

// Union of the rectangles reported since it was last cleared. It is global because the hook's
// arguments carry no caller data.
gfx::Rect g_drawn;
void NoteDrawn(const gfx::Surface*, const gfx::Rect& r) { g_drawn = g_drawn.unite(r); }

TEST_F(DeviceContexts, SurfaceDcsDrawAtTheirOriginInsideTheirVisibleRegion) {
  gfx::Surface screen(40, 30, 0xFFFFFF);
  gfx::Region visible(gfx::Rect{10, 10, 30, 25});
  visible.subtract(gfx::Rect{20, 10, 30, 15});  // another window covers this corner
  HDC dc = gdi::CreateSurfaceDC(&screen, {10, 10}, visible);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(gdi::DCSurface(dc), &screen);
  g_drawn = {};
  gdi::SetSurfaceDrawnHook(NoteDrawn);
  // Reaches past every side of the surface once the origin of 10,10 is added, so clipping alone
  // decides what is painted.
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, Stock(BLACK_BRUSH));
  gdi::SetSurfaceDrawnHook(nullptr);
  // The report is the bounding box of the visible region, covered corner included, although the
  // pixel at 25,12 stays white.
  EXPECT_EQ(g_drawn, (gfx::Rect{10, 10, 30, 25}));
  EXPECT_EQ(screen.get(10, 10), 0u);
  EXPECT_EQ(screen.get(9, 10), 0xFFFFFFu);
  EXPECT_EQ(screen.get(25, 12), 0xFFFFFFu);
  EXPECT_EQ(screen.get(25, 16), 0u);
  // The DC's own clipping is in its own coordinates and meets the visible region.
  IntersectClipRect(dc, 0, 0, 5, 5);
  // Moving the origin and widening the visible region leaves the program's 5 by 5 clip in place,
  // so 25 pixels turn black.
  gdi::SetSurfaceDCGeometry(dc, {0, 0}, gfx::Region(screen.bounds()));
  screen.fill(screen.bounds(), 0xFFFFFF);
  FillRect(dc, &all, Stock(BLACK_BRUSH));
  int black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) black += screen.get(x, y) == 0;
  EXPECT_EQ(black, 25);
  DeleteDC(dc);
}

TEST_F(DeviceContexts, TheDisplayReportsAOldStyleSixteenColourScreen) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, 0);
  // clang-format off
  struct Case {
    int index;
    // The expected values agree with one another: 1024 pixels at 96 per inch are about 271
    // millimetres, 768 are about 203, and the diagonal of 36 by 36 is about 51.
    int value;
  } caps[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {BITSPIXEL, 4},  {PLANES, 1},   {NUMCOLORS, 16},
              {ASPECTX, 36},    {ASPECTY, 36},    {ASPECTXY, 51},  {TECHNOLOGY, DT_RASDISPLAY},
              {HORZRES, 1024},  {VERTRES, 768},   {HORZSIZE, 271}, {VERTSIZE, 203}};
  // clang-format on
  for (const Case& c : caps) EXPECT_EQ(GetDeviceCaps(ic, c.index), c.value) << "index " << c.index;
  EXPECT_EQ(GetDeviceCaps(ic, RASTERCAPS) & (RC_BITBLT | RC_STRETCHBLT), RC_BITBLT | RC_STRETCHBLT);
  // An information context answers but draws nothing.
  RECT r{0, 0, 5, 5};
  EXPECT_FALSE(PatBlt(ic, 0, 0, 5, 5, BLACKNESS));
  // FillRect reports 1 even here, so its result does not prove that anything was painted; PatBlt
  // does report the failure.
  EXPECT_EQ(FillRect(ic, &r, Stock(BLACK_BRUSH)), 1);
  DeleteDC(ic);

  gfx::Surface screen(800, 600, 0xFFFFFF);
  gdi::SetScreen(&screen);
  HDC display = CreateDC("display", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, HORZRES), 800);
  EXPECT_TRUE(PatBlt(display, 1, 1, 2, 2, BLACKNESS));
  EXPECT_EQ(screen.get(2, 2), 0u);
  DeleteDC(display);
  // The surface is a local of this test, so the display must let go of it before it is destroyed.
  gdi::SetScreen(nullptr);
  // Printers come with their drivers; this layer makes no printer DCs.
  EXPECT_EQ(CreateDC("PSCRIPT", "PostScript Printer", "FILE:", nullptr), 0);
}

TEST_F(DeviceContexts, ResetDropsTheProgramsObjectsButNotTheStockOnes) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, brush);
  // The brush is still selected and the DC still open at this point; both handles are refused
  // afterwards without any orderly release.
  gdi::Reset();
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

TEST(Rectangles, HelpersFollowTheHalfOpenRule) {
  auto same = [](const RECT& x, RECT y) { return EqualRect(&x, &y) != FALSE; };
  RECT a, b{5, 5, 15, 15}, out;
  SetRect(&a, 0, 0, 10, 10);
  EXPECT_TRUE(PtInRect(&a, {0, 0}));
  EXPECT_FALSE(PtInRect(&a, {10, 5}));
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(same(out, RECT{5, 5, 10, 10}));
  RECT far{20, 20, 30, 30};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  // A failed intersection still writes its result, replacing the 5,5,10,10 left by the call
  // before.
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &far));
  EXPECT_TRUE(same(out, RECT{0, 0, 30, 30}));
  RECT empty{3, 3, 3, 8};
  EXPECT_TRUE(UnionRect(&out, &empty, &b));  // an empty side takes no part
  EXPECT_TRUE(EqualRect(&out, &b));
  OffsetRect(&a, 2, -1);
  InflateRect(&a, 1, 2);
  // The offset gives 2,-1,12,9; inflating then moves each vertical side out by 1 and each
  // horizontal side by 2.
  EXPECT_TRUE(same(a, RECT{1, -3, 13, 11}));
  CopyRect(&out, &a);
  EXPECT_TRUE(EqualRect(&out, &a));
  SetRectEmpty(&out);
  EXPECT_TRUE(IsRectEmpty(&out));
}

}  // namespace
