// Lines, shapes and fills, checked pixel by pixel on memory bitmaps.
#include "gdi_fixture.h"

#include <cstdlib>

namespace {

using gdi_test::GdiTest;
using gdi_test::Picture;
using gdi_test::Stock;

using Shapes = GdiTest;

// Tests here draw with GDI calls into a Picture and then read the surface back through at(),
// count() and ink_bounds(). Pictures start white, so ink_bounds() gives the box a figure covered
// and count() gives its area. Colours go in through RGB() but are compared in the surface's
// 0x00RRGGBB form. Where a drawing mode should undo itself, the test keeps a Surface from
// beforehand and compares the two pixel by pixel.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST_F(Shapes, FillRectCoversItsRectangleButNotTheRightColumnAndBottomRow) {
  Picture p(12, 12);
  RECT r{2, 3, 7, 9};
  EXPECT_EQ(FillRect(p.dc(), &r, Stock(BLACK_BRUSH)), 1);
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{2, 3, 7, 9}));
  // Columns 2 to 6 and rows 3 to 8 are painted, as right 7 and bottom 9 are exclusive: 5 by 6, or
  // 30 pixels.
  EXPECT_EQ(p.count(kBlack), 5 * 6);

  // Left equals right, so the rectangle has no columns; red is used because the black of the first
  // fill could not hide it.
  RECT empty{5, 5, 5, 9};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(p.dc(), &empty, red);
  EXPECT_EQ(p.count(0xFF0000), 0);
  DeleteObject(red);
}

TEST_F(Shapes, LinesLeaveOutTheirEndPoint) {
  // The cases cover both horizontal directions, a vertical, a diagonal, a steeper slant drawn
  // leftwards, and a line of no length.
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{1, 1, 9, 1}, {9, 2, 1, 2}, {3, 0, 3, 9}, {0, 0, 8, 8}, {8, 1, 2, 4}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    Picture p(12, 12);
    MoveTo(p.dc(), c.x0, c.y0);
    LineTo(p.dc(), c.x1, c.y1);
    SCOPED_TRACE(p.art(p.pixels().bounds()));
    // A line lights one pixel per step along its longer axis. From (8,1) to (2,4) that is max(6,3)
    // = 6 pixels, and from (5,5) to itself it is 0, so even the start stays white.
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(p.count(kBlack), steps);
    EXPECT_EQ(p.at(c.x1, c.y1), kWhite);
    if (steps) {
      EXPECT_EQ(p.at(c.x0, c.y0), kBlack);
    }
    // The current position moved to the end, so the next line starts there.
    EXPECT_EQ(MoveTo(p.dc(), 0, 0), static_cast<DWORD>(MAKELONG(c.x1, c.y1)));
  }
}

TEST_F(Shapes, XorPenTakesItsOwnLineAwayAgain) {
  Picture p(20, 20);
  RECT band{0, 0, 20, 10};
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  FillRect(p.dc(), &band, teal);
  // This must keep the pixels as they are now, because the picture goes on changing while it
  // serves as the reference.
  gfx::Surface before = p.pixels();
  SetROP2(p.dc(), R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
  HGDIOBJ old = SelectObject(p.dc(), pen);
  // The first pass leaves background ^ pen, and the second gives background ^ pen ^ pen, which is
  // the background again. The line starts on teal and ends on white, so both are put to the test.
  for (int pass = 0; pass < 2; ++pass) {
    MoveTo(p.dc(), 0, 2);
    LineTo(p.dc(), 19, 17);
    if (pass == 0) {
      EXPECT_EQ(p.at(0, 2), 0x008080u ^ 0xFF00FFu);
    }
  }
  // The picture is 20 by 20, hence 400 pixels.
  EXPECT_TRUE(std::equal(before.data(), before.data() + 400, p.pixels().data()));
  // R2_NOT inverts what is there whatever the pen's colour, so the magenta pen can stay selected:
  // teal 0x008080 becomes 0xFF7F7F.
  SetROP2(p.dc(), R2_NOT);
  MoveTo(p.dc(), 0, 15);
  LineTo(p.dc(), 5, 15);
  MoveTo(p.dc(), 0, 5);
  LineTo(p.dc(), 5, 5);
  EXPECT_EQ(p.at(0, 15), kBlack);  // white inverted
  EXPECT_EQ(p.at(0, 5), 0xFF7F7Fu);
  // The pen has to leave the DC before it is deleted.
  SelectObject(p.dc(), old);
  DeleteObject(pen);
  DeleteObject(teal);
}

TEST_F(Shapes, StyledPensLeaveGapsThatOpaqueModeFills) {
  for (int style : {PS_DOT, PS_DASH}) {
    Picture p(60, 3);
    HPEN pen = CreatePen(style, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(p.dc(), pen);
    SetBkMode(p.dc(), TRANSPARENT);
    MoveTo(p.dc(), 0, 0);
    LineTo(p.dc(), 60, 0);
    int dark = 0;
    for (int x = 0; x < 60; ++x) dark += p.at(x, 0) == kBlack;
    // The two bounds demand both dashes and gaps without fixing the exact pattern.
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, 60);
    SetBkMode(p.dc(), OPAQUE);
    SetBkColor(p.dc(), RGB(255, 0, 0));
    MoveTo(p.dc(), 0, 1);
    LineTo(p.dc(), 60, 1);
    // Row 0 serves as the expected pattern for row 1: black in the same places, and the background
    // colour where row 0 has a gap. This also needs the second line to begin its pattern afresh.
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(p.at(x, 1), p.at(x, 0) == kBlack ? kBlack : 0xFF0000u) << "x " << x;
    }
    SelectObject(p.dc(), old);
    DeleteObject(pen);
  }
}

TEST_F(Shapes, RectangleIsOutlinedWithThePenAndFilledWithTheBrush) {
  Picture p(12, 12);
  SelectObject(p.dc(), Stock(GRAY_BRUSH));
  Rectangle(p.dc(), 1, 2, 8, 10);
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{1, 2, 8, 10}));
  for (int x = 1; x < 8; ++x) {
    EXPECT_EQ(p.at(x, 2), kBlack);
    EXPECT_EQ(p.at(x, 9), kBlack);
  }
  for (int y = 2; y < 10; ++y) {
    EXPECT_EQ(p.at(1, y), kBlack);
    EXPECT_EQ(p.at(7, y), kBlack);
  }
  // The box is 7 by 8; a one-pixel outline on all four sides leaves 5 by 6 for the brush.
  EXPECT_EQ(p.count(0x808080), 5 * 6);

  // Without a pen the fill takes the outline's place but for the right column and bottom row.
  Picture q(12, 12);
  SelectObject(q.dc(), GetStockObject(NULL_PEN));
  SelectObject(q.dc(), Stock(BLACK_BRUSH));
  Rectangle(q.dc(), 1, 2, 8, 10);
  EXPECT_EQ(q.ink_bounds(), (gfx::Rect{1, 2, 7, 9}));
  EXPECT_EQ(q.count(kBlack), 6 * 7);
}

TEST_F(Shapes, EllipseIsSymmetricAndFillsItsBox) {
  Picture p(30, 20);
  SelectObject(p.dc(), Stock(LTGRAY_BRUSH));
  Ellipse(p.dc(), 2, 3, 24, 17);
  SCOPED_TRACE(p.art(p.pixels().bounds()));
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{2, 3, 24, 17}));
  for (int y = 3; y < 17; ++y)
    for (int x = 2; x < 24; ++x) {
      // Columns 2 to 23 mirror as x to 25 - x, and rows 3 to 16 as y to 19 - y, so 2 pairs with 23
      // and 3 with 16. ASSERT stops at the first mismatch instead of reporting hundreds.
      ASSERT_EQ(p.at(x, y), p.at(2 + 23 - x, y)) << x << "," << y;
      ASSERT_EQ(p.at(x, y), p.at(x, 3 + 16 - y)) << x << "," << y;
    }
  EXPECT_EQ(p.at(13, 10), 0xC0C0C0u);  // the middle is filled
  EXPECT_EQ(p.at(2, 3), kWhite);       // the corners are not
  EXPECT_EQ(p.at(2, 10), kBlack);      // the outline touches the box's sides
  EXPECT_EQ(p.at(13, 3), kBlack);
}

TEST_F(Shapes, PolygonFillsInsideItsOutline) {
  Picture p(20, 20);
  SelectObject(p.dc(), Stock(GRAY_BRUSH));
  POINT triangle[] = {{2, 2}, {17, 2}, {2, 17}};
  Polygon(p.dc(), triangle, 3);
  EXPECT_EQ(p.at(2, 2), kBlack);
  EXPECT_EQ(p.at(10, 2), kBlack);
  EXPECT_EQ(p.at(2, 10), kBlack);
  // The slanted edge is x + y = 19: (5,5) sums to 10 and lies inside, (15,15) sums to 30 and lies
  // outside.
  EXPECT_EQ(p.at(5, 5), 0x808080u);
  EXPECT_EQ(p.at(15, 15), kWhite);
  // Vertices belong to the outline, so the corner at x = 17 makes the exclusive right edge 18.
  EXPECT_EQ(p.ink_bounds().right, 18);

  // A polyline draws the same edges without filling and without closing.
  Picture q(20, 20);
  Polyline(q.dc(), triangle, 3);
  EXPECT_EQ(q.count(0x808080), 0);
  // The edge from (2,17) back to (2,2) is the closing one, which a polyline lacks.
  EXPECT_EQ(q.at(2, 10), kWhite);
  EXPECT_EQ(q.at(10, 2), kBlack);
}

TEST_F(Shapes, InvertAndFocusRectanglesUndoThemselves) {
  Picture p(16, 16);
  RECT band{0, 0, 16, 8};
  FillRect(p.dc(), &band, Stock(GRAY_BRUSH));
  gfx::Surface before = p.pixels();
  RECT r{2, 2, 13, 12};

  InvertRect(p.dc(), &r);
  EXPECT_EQ(p.at(2, 2), 0x7F7F7Fu);
  // (12,11) is the last pixel inside the rectangle, and (13,11) is the first beyond its right
  // edge.
  EXPECT_EQ(p.at(12, 11), kBlack);
  EXPECT_EQ(p.at(13, 11), kWhite);
  // The picture must be back to its first state here, as the focus rectangle is compared with the
  // same reference.
  InvertRect(p.dc(), &r);

  DrawFocusRect(p.dc(), &r);
  int changed = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (p.at(x, y) != before.get(x, y)) {
        ++changed;
        EXPECT_TRUE(x == 2 || x == 12 || y == 2 || y == 11) << x << "," << y;
      }
  EXPECT_GT(changed, 10);
  EXPECT_LT(changed, 36);  // every other pixel of the 36 on the edge
  DrawFocusRect(p.dc(), &r);
  EXPECT_TRUE(std::equal(before.data(), before.data() + 256, p.pixels().data()));
}

TEST_F(Shapes, FrameRectDrawsOnlyTheEdge) {
  Picture p(10, 10);
  RECT r{1, 1, 9, 7};
  FrameRect(p.dc(), &r, Stock(BLACK_BRUSH));
  // Two full rows of 8, and two columns for the 4 rows between them, make 24.
  EXPECT_EQ(p.count(kBlack), 2 * 8 + 2 * 4);
  EXPECT_EQ(p.at(4, 4), kWhite);
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{1, 1, 9, 7}));
}

TEST_F(Shapes, PatternBrushesTileFromTheirBitmap) {
  // A monochrome pattern of alternate columns takes the DC's text and background colours.
  const unsigned char bits[8 * 2] = {0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0};
  HBITMAP columns = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(columns);
  ASSERT_NE(brush, 0);
  Picture p(16, 4);
  SetTextColor(p.dc(), RGB(255, 0, 0));
  SetBkColor(p.dc(), RGB(0, 0, 255));
  RECT r{0, 0, 16, 4};
  FillRect(p.dc(), &r, brush);
  // Sixteen columns are twice the brush's width, so the second half shows that the pattern
  // repeats.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(p.at(x, 1), x % 2 ? 0xFF0000u : 0x0000FFu) << x;
  DeleteObject(brush);
  DeleteObject(columns);
}

TEST_F(Shapes, FiguresFarOutOfSightCostNothingAndStayExact) {
  Picture p(16, 16);
  MoveTo(p.dc(), -100000000, -100000000);
  LineTo(p.dc(), 100000000, 100000000);  // the diagonal through the picture
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.at(i, i), kBlack) << i;
  EXPECT_EQ(p.count(kBlack), 16);
  // The ends are 4000000000 apart, more than a 32-bit int holds. Row 20 is below the 16-row
  // picture, so nothing should show.
  MoveTo(p.dc(), -2000000000, 20);
  LineTo(p.dc(), 2000000000, 20);
  SelectObject(p.dc(), Stock(BLACK_BRUSH));
  Ellipse(p.dc(), -2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(p.count(kBlack), 256);  // inside a huge ellipse, all is filled
  RECT huge{-2147483647, -2147483647, 2147483647, 2147483647};
  FillRect(p.dc(), &huge, Stock(WHITE_BRUSH));
  EXPECT_EQ(p.count(kWhite), 256);
  // Origin plus coordinate is 4294967294. Wrapped to 32 bits that would be -2, and the block would
  // cover the picture in black; it must stay white, with the call still succeeding.
  SetViewportOrg(p.dc(), 2147483647, 2147483647);
  EXPECT_TRUE(PatBlt(p.dc(), 2147483647, 2147483647, 2147483647, 2147483647, BLACKNESS));
  EXPECT_EQ(p.count(kWhite), 256);
}

TEST_F(Shapes, PixelsAreSetAndReadInsideTheClipOnly) {
  Picture p(8, 8);
  EXPECT_EQ(SetPixel(p.dc(), 3, 4, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(p.dc(), 3, 4), RGB(10, 20, 30));
  EXPECT_EQ(p.at(3, 4), 0x0A141Eu);
  // Column 8 is the first one past an 8-wide bitmap.
  EXPECT_EQ(GetPixel(p.dc(), 8, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(p.dc(), -1, 0, 0), CLR_INVALID);

  // On a monochrome bitmap a colour becomes black or white.
  Picture mono(4, 4, true);
  // The return value is the colour really stored, not the one asked for.
  EXPECT_EQ(SetPixel(mono.dc(), 1, 1, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(SetPixel(mono.dc(), 2, 1, RGB(0, 0, 128)), RGB(0, 0, 0));
}

}  // namespace
