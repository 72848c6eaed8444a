// Block transfers: the raster operations, the monochrome and colour conversions, stretching.
#include "gdi_fixture.h"

namespace {

using gdi_test::GdiTest;
using gdi_test::Picture;

using Blits = GdiTest;

// FillRect leaves out the right and bottom edges, so {0, 0, 4, 4} covers pixels 0 to 3 each way.
// The brush is never selected into the DC and can be deleted at once.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

TEST_F(Blits, RasterOperationsCombinePatternSourceAndDestination) {
  // The three values are chosen so that all ten operations give different results, and one taken
  // for another is caught. For example S & D is 0x0609C0, S ^ D is 0x69963C and P ^ D is 0x55CC66.
  constexpr uint32_t P = 0x3355AA, S = 0x0F0FF0, D = 0x6699CC;
  struct Case {
    const char* name;
    DWORD rop;
    uint32_t expected;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},
      {"SRCINVERT", SRCINVERT, S ^ D},
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},
      {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
      {"BLACKNESS", BLACKNESS, 0x000000},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture src(4, 4), dst(4, 4);
    // Pixels are 0xRRGGBB while a COLORREF has red in its low byte, so the constants must be
    // converted before they go to a GDI call.
    Fill(src.dc(), {0, 0, 4, 4}, gfx::ColorrefFromPixel(S));
    Fill(dst.dc(), {0, 0, 4, 4}, gfx::ColorrefFromPixel(D));
    HBRUSH brush = CreateSolidBrush(gfx::ColorrefFromPixel(P));
    // The selected brush is the pattern P. The old one is kept because the brush has to be out of
    // the DC again before it is deleted.
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, c.rop));
    EXPECT_EQ(dst.at(1, 1), c.expected);
    EXPECT_EQ(dst.at(2, 2), c.expected);
    // The 2 x 2 block starts at (1, 1) and ends at (2, 2), so these two corners show that nothing
    // outside it was touched.
    EXPECT_EQ(dst.at(0, 0), D);
    EXPECT_EQ(dst.at(3, 3), D);
    // The operations that take no source work through PatBlt as well.
    if (c.rop == PATCOPY || c.rop == PATINVERT || c.rop == DSTINVERT || c.rop == BLACKNESS || c.rop == WHITENESS) {
      // The transfer above changed the middle of the picture, so D is put back before the
      // operation is tried again over the whole of it.
      Fill(dst.dc(), {0, 0, 4, 4}, gfx::ColorrefFromPixel(D));
      EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 4, 4, c.rop));
      EXPECT_EQ(dst.at(3, 0), c.expected);
    } else {
      // PatBlt has no source to give, so an operation that needs one has to fail.
      EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 4, 4, c.rop));
    }
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
  }
}

TEST_F(Blits, MonochromeAndColourConvertLikeTheOldPlatform) {
  // Monochrome to colour: 0 (black) takes the destination's text colour, 1 its background.
  Picture mono(2, 1, true);
  SetPixel(mono.dc(), 0, 0, RGB(0, 0, 0));
  SetPixel(mono.dc(), 1, 0, RGB(255, 255, 255));
  Picture colour(2, 1);
  SetTextColor(colour.dc(), RGB(200, 0, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 200));
  BitBlt(colour.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(colour.at(0, 0), 0xC80000u);
  EXPECT_EQ(colour.at(1, 0), 0x0000C8u);

  // Colour to monochrome: pixels of the source's background colour become 1, all others 0.
  Picture source(3, 1);
  SetPixel(source.dc(), 0, 0, RGB(0, 255, 0));
  SetPixel(source.dc(), 1, 0, RGB(255, 255, 255));
  // One step away from the background green: the match must be exact, so this pixel becomes 0.
  SetPixel(source.dc(), 2, 0, RGB(0, 254, 0));
  SetBkColor(source.dc(), RGB(0, 255, 0));
  Picture mask(3, 1, true);
  // The background colour that decides is the one set in the source DC, not the mask's.
  BitBlt(mask.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(mask.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mask.at(1, 0), 0x000000u);
  EXPECT_EQ(mask.at(2, 0), 0x000000u);

  // The mask then cuts a shape out the way transparent pictures were drawn: AND, then paint.
  Picture scene(3, 1);
  Fill(scene.dc(), {0, 0, 3, 1}, RGB(10, 20, 30));
  // The mask is expanded to colour first, 1 to the scene's white background and 0 to its black
  // text colour. AND with white keeps the scene's pixel, AND with black clears it.
  BitBlt(scene.dc(), 0, 0, 3, 1, mask.dc(), 0, 0, SRCAND);
  EXPECT_EQ(scene.at(0, 0), 0x0A141Eu);
  EXPECT_EQ(scene.at(1, 0), 0x000000u);
}

TEST_F(Blits, ColourBitmapsMadeForAMonochromeDcAreMonochrome) {
  HDC mem = CreateCompatibleDC(0);  // holds its 1 x 1 monochrome bitmap
  // The new bitmap takes its format from the bitmap held by the DC, hence monochrome here; a DC of
  // 0 gives a colour one.
  HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8);
  HBITMAP colour = CreateCompatibleBitmap(0, 8, 8);
  BITMAP bm{};
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Eight pixels need one byte, but rows are padded to whole words, so two. At 4 bits a pixel the
  // colour bitmap below needs 8 x 4 = 32 bits, four bytes without padding.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 4);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 8);
  EXPECT_EQ(bm.bmWidthBytes, 4);
  DeleteDC(mem);
  DeleteObject(mono);
  DeleteObject(colour);
}

TEST_F(Blits, StretchBltScalesMirrorsAndShrinks) {
  Picture src(2, 2);
  SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(src.dc(), 1, 0, RGB(0, 255, 0));
  SetPixel(src.dc(), 0, 1, RGB(0, 0, 255));
  SetPixel(src.dc(), 1, 1, RGB(0, 0, 0));
  Picture big(6, 4);
  ASSERT_TRUE(StretchBlt(big.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  // Each source pixel becomes a block 3 wide and 2 high: (4, 3) comes from (4 / 3, 3 / 2) = (1,
  // 1), the black one.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big.at(x, y), src.at(x / 3, y / 2)) << x << "," << y;

  // A negative source width mirrors.
  Picture mirror(4, 2);
  // The source starts at its right edge, x = 2, and runs back two columns, so column 1 is read
  // first: green lands on the left and red on the right.
  StretchBlt(mirror.dc(), 0, 0, 4, 2, src.dc(), 2, 0, -2, 2, SRCCOPY);
  EXPECT_EQ(mirror.at(0, 0), 0x00FF00u);
  EXPECT_EQ(mirror.at(3, 0), 0xFF0000u);

  // Shrinking keeps one of every so many pixels.
  Picture small(1, 1);
  StretchBlt(small.dc(), 0, 0, 1, 1, big.dc(), 0, 0, 6, 4, SRCCOPY);
  // Which pixel is kept is left open, but it must be one of the four source colours; an average of
  // them would fail.
  EXPECT_TRUE(small.at(0, 0) == 0xFF0000u || small.at(0, 0) == 0x000000u || small.at(0, 0) == 0x00FF00u ||
              small.at(0, 0) == 0x0000FFu);
}

TEST_F(Blits, PixelsBeyondTheSourceLeaveTheDestinationAlone) {
  Picture src(3, 3), dst(6, 3);
  Fill(src.dc(), {0, 0, 3, 3}, RGB(0, 0, 0));
  Fill(dst.dc(), {0, 0, 6, 3}, RGB(255, 0, 0));
  // Reading starts at source column 1, so only columns 1 and 2 exist. They fill destination
  // columns 0 and 1, and columns 2 to 5 stay red.
  BitBlt(dst.dc(), 0, 0, 6, 3, src.dc(), 1, 0, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), 0x000000u);
  EXPECT_EQ(dst.at(1, 2), 0x000000u);
  EXPECT_EQ(dst.at(2, 0), 0xFF0000u);
  EXPECT_EQ(dst.at(5, 1), 0xFF0000u);
}

TEST_F(Blits, CopyingWithinOneBitmapHandlesOverlap) {
  Picture p(8, 1);
  for (int x = 0; x < 8; ++x) SetPixel(p.dc(), x, 0, RGB(x * 30, 0, 0));
  // Columns 0 to 5 move to 2 to 7 and overlap. Copied in place from left to right, column 4 would
  // read column 2 after it was overwritten and get 0 instead of 60.
  BitBlt(p.dc(), 2, 0, 6, 1, p.dc(), 0, 0, SRCCOPY);
  for (int x = 2; x < 8; ++x) EXPECT_EQ(p.at(x, 0), static_cast<uint32_t>((x - 2) * 30) << 16) << x;
  // The move back overlaps the other way, where copying from right to left would do the damage, so
  // both directions are covered.
  BitBlt(p.dc(), 0, 0, 6, 1, p.dc(), 2, 0, SRCCOPY);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(p.at(x, 0), static_cast<uint32_t>(x * 30) << 16) << x;
}

TEST_F(Blits, MonochromeBitmapBitsAreWordAlignedRowsWithTheHighBitFirst) {
  // 10 pixels wide: two bytes a row, already word-aligned; 3 pixels wide: also two.
  const unsigned char wide[] = {0xC0, 0x40, 0x01, 0x80};
  HBITMAP b = CreateBitmap(10, 2, 1, 1, wide);
  const gfx::Surface& s = *gdi::BitmapSurface(b);
  // Row 0 is C0 40, which sets pixels 0, 1 and 9; row 1 is 01 80, which sets 7 and 8, on both
  // sides of the byte boundary.
  EXPECT_EQ(s.get(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.get(1, 0), 0xFFFFFFu);
  EXPECT_EQ(s.get(2, 0), 0u);
  EXPECT_EQ(s.get(9, 0), 0xFFFFFFu);
  EXPECT_EQ(s.get(7, 1), 0xFFFFFFu);
  EXPECT_EQ(s.get(8, 1), 0xFFFFFFu);
  EXPECT_EQ(s.get(0, 1), 0u);
  const unsigned char narrow[] = {0x80, 0xFF, 0x20, 0xFF};
  // Each FF is padding. If rows were packed to bytes, row 1 would start at the first FF and pixel
  // (1, 1) would be white; starting at 0x20, only pixel 2 is set.
  HBITMAP n = CreateBitmap(3, 2, 1, 1, narrow);
  EXPECT_EQ(gdi::BitmapSurface(n)->get(0, 0), 0xFFFFFFu);
  EXPECT_EQ(gdi::BitmapSurface(n)->get(2, 1), 0xFFFFFFu);
  EXPECT_EQ(gdi::BitmapSurface(n)->get(1, 1), 0u);
  DeleteObject(b);
  DeleteObject(n);
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
  // The product is 10,000,000,000 pixels, more than 32 bits can count, so the size has to be
  // refused and not wrap round to a small one.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 1, nullptr), 0);
}

}  // namespace
