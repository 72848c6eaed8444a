// Pictures in and out: XPM text from the resources, PNG files for screenshots, LoadBitmap.
#include "gdi_fixture.h"
#include "kernel/kernel_internal.h"
#include "png_reader.h"
#include "test_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gdi_test::GdiTest;

using BitmapFiles = GdiTest;

// clang-format off
const char* const kFlag[] = {
    "4 3 3 1",
    "r c #FF0000",
    ". c None",
    "g c #0a0",
    "rr..",
    "r.gg",
    "gggg",
};
// clang-format on

TEST_F(BitmapFiles, XpmTextBecomesPixels) {
  gfx::Surface s;
  std::string error;
  // The header "4 3 3 1" gives width, height, number of colours and characters per key, so the
  // parser needs 1 + 3 + 3 = 7 strings. kFlag holds just those and no closing null, so reading
  // must stop by the header's counts.
  ASSERT_TRUE(gdi::ParseXpm(kFlag, s, &error)) << error;
  ASSERT_EQ(s.width(), 4);
  ASSERT_EQ(s.height(), 3);
  EXPECT_EQ(s.get(0, 0), 0xFF0000u);
  // Row 0 is "rr..", so x = 2 falls on the key whose colour is None; the surface keeps a marker
  // there instead of a colour.
  EXPECT_EQ(s.get(2, 0), gdi::kTransparentPixel);
  // A three-digit colour has each digit doubled: #0a0 becomes 00 AA 00.
  EXPECT_EQ(s.get(3, 1), 0x00AA00u);

  // With two characters per key the row "abaa" is two pixels, ab and then aa. The colour name of
  // ab has to end before the "s" entry that follows it.
  const char* const two_chars[] = {"2 1 2 2", "aa c #000000", "ab c white s background", "abaa", nullptr};
  ASSERT_TRUE(gdi::ParseXpm(two_chars, s, &error)) << error;
  EXPECT_EQ(s.get(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.get(1, 0), 0x000000u);

  // As a bitmap, transparent pixels are white and the bitmap is a 16-colour one.
  HBITMAP b = gdi::BitmapFromXpm(kFlag);
  ASSERT_NE(b, 0);
  EXPECT_EQ(gdi::BitmapSurface(b)->get(2, 0), 0xFFFFFFu);
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  DeleteObject(b);
}

TEST_F(BitmapFiles, MalformedXpmIsRefusedWithAReason) {
  const char* const no_header[] = {nullptr};
  const char* const bad_header[] = {"4 x 1 1", "a c #000000", "aaaa", nullptr};
  const char* const zero_size[] = {"0 1 1 1", "a c #000000", "", nullptr};
  const char* const huge[] = {"100000 1 1 1", "a c #000000", "a", nullptr};
  // The header promises two colours, but the closing null stands where the second should be.
  const char* const missing_colour[] = {"1 1 2 1", "a c #000000", nullptr};
  const char* const bad_colour[] = {"1 1 1 1", "a c #12345", "a", nullptr};
  const char* const unknown_name[] = {"1 1 1 1", "a c chartreuse-ish", "a", nullptr};
  const char* const no_value[] = {"1 1 1 1", "a c", "a", nullptr};
  const char* const repeated_key[] = {"1 1 2 1", "a c #000000", "a c #FFFFFF", "a", nullptr};
  const char* const short_row[] = {"3 1 1 1", "a c #000000", "aa", nullptr};
  const char* const long_row[] = {"3 1 1 1", "a c #000000", "aaaa", nullptr};
  const char* const missing_row[] = {"1 2 1 1", "a c #000000", "a", nullptr};
  // The row has the right length, but its "b" was never given a colour.
  const char* const stray_key[] = {"2 1 1 1", "a c #000000", "ab", nullptr};
  const char* const bad_cpp[] = {"1 1 1 0", "a c #000000", "a", nullptr};
  const char* const* cases[] = {no_header, bad_header,   zero_size, huge,     missing_colour, bad_colour, unknown_name,
                                no_value,  repeated_key, short_row, long_row, missing_row,    stray_key,  bad_cpp};
  for (const char* const* xpm : cases) {
    // The surface starts with a known pixel, so a parser that resized or wrote to it before
    // finding the mistake would be noticed.
    gfx::Surface s(1, 1, 0x123456);
    std::string error;
    EXPECT_FALSE(gdi::ParseXpm(xpm, s, &error)) << (xpm[0] ? xpm[0] : "(none)");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.get(0, 0), 0x123456u);  // what was there is kept
    EXPECT_EQ(gdi::BitmapFromXpm(xpm), 0);
  }
  gfx::Surface s;
  // A null array is refused too, and the error argument may be left out.
  EXPECT_FALSE(gdi::ParseXpm(nullptr, s));
}

using testing_support::ReadPng;

TEST_F(BitmapFiles, PngRoundTrip) {
  testing_support::TempDir dir;
  // Red, green and blue differ (10, 20, 30 hex), so swapped channels would not survive the
  // comparison below.
  gfx::Surface s(5, 3, 0x102030);
  s.set(4, 2, 0xFEDCBA);
  s.set(0, 1, 0x000000);
  std::string error;
  ASSERT_TRUE(gdi::WritePng(s, dir.file("shot.png"), &error)) << error;
  int w = 0, h = 0;
  std::vector<uint32_t> back = ReadPng(dir.file("shot.png"), w, h);
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 3);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), s.data()));

  // The folders do not exist; the message has to contain the path, so that a user can tell which
  // file failed.
  EXPECT_FALSE(gdi::WritePng(s, dir.file("no/such/folder/shot.png"), &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
  // A surface without pixels is refused, and no empty file may be left behind.
  EXPECT_FALSE(gdi::WritePng(gfx::Surface(), dir.file("empty.png"), &error));
  EXPECT_FALSE(testing_support::FileExists(dir.file("empty.png")));
}

TEST_F(BitmapFiles, LoadBitmapFindsResourcesByNumberAndByName) {
  const char* const one[] = {"1 1 1 1", "a c #C0C0C0", "a"};
  const char* const two[] = {"2 1 1 1", "a c #808080", "aa"};
  // One resource is known by number and has no name, the other by name with number 0. Their
  // widths, 1 and 2, tell which one a look-up found.
  const res::Bitmap bitmaps[] = {{210, nullptr, one}, {0, "Sunken", two}};
  res::Module module{};
  module.bitmaps = bitmaps;
  module.bitmap_count = 2;
  HINSTANCE instance = kernel::RegisterModule("PICTURES", &module);
  ASSERT_NE(instance, 0);

  // clang-format off
  struct Case {
    LPCSTR name;
    int width;  // 0: not found
  } cases[] = {{MAKEINTRESOURCE(210), 1}, {"#210", 1}, {"SUNKEN", 2}, {"sunken", 2},
               {MAKEINTRESOURCE(220), 0}, {"Raised", 0}, {"#", 0}};
  // clang-format on
  for (const Case& c : cases) {
    // "#210" is the text form of number 210, while a bare "#" carries no number and finds nothing.
    // Names match in either case, as the resource is stored as "Sunken".
    HBITMAP b = LoadBitmap(instance, c.name);
    if (!c.width) {
      EXPECT_EQ(b, 0);
      continue;
    }
    ASSERT_NE(b, 0);
    EXPECT_EQ(gdi::BitmapSurface(b)->width(), c.width);
    DeleteObject(b);
  }
  // Number 210 exists in PICTURES, but instance 0 does not reach it: a look-up needs the module's
  // own instance.
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(210)), 0);
  kernel::Reset();
}

}  // namespace
