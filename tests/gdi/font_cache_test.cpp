// What fonts cost: enumerating renders nothing, each file is opened once, glyphs are made when
// drawn; the bound that lets text skip unrendered glyphs holds every glyph; fonts prepared on a
// thread of their own, or by helper processes, are the same fonts.
#include "gdi/font_catalog.h"
#include "gdi_fixture.h"
#include "platform_testing.h"
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using gdi_test::Collect;
using gdi_test::Enumerated;
using gdi_test::GdiTest;
using gdi_test::Picture;
using platform::testing::FontWorkSoFar;

using FontCache = GdiTest;

// Every face, then every size of every face, as a font dialog lists them.
std::vector<Enumerated> EnumerateEverything() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<Enumerated> faces, all;
  EnumFonts(ic, nullptr, Collect, reinterpret_cast<LPARAM>(&faces));
  for (const Enumerated& f : faces) EnumFonts(ic, f.lf.lfFaceName, Collect, reinterpret_cast<LPARAM>(&all));
  DeleteDC(ic);
  return all;
}

TEST_F(FontCache, EnumeratingRendersNoGlyphAndDrawingRendersOnlyWhatIsDrawn) {
  // The glyph cache lasts as long as the process: count from what earlier tests left.
  const long rendered = FontWorkSoFar().glyphs_rendered;
  std::vector<Enumerated> fonts = EnumerateEverything();
  ASSERT_GT(fonts.size(), 12u);
  EXPECT_EQ(FontWorkSoFar().glyphs_rendered, rendered);
  const long opened = FontWorkSoFar().files_opened;

  // Every size in every style of the raster faces: four files a face at most, and the glyphs of
  // the text alone.
  Picture p(400, 60);
  int fonts_made = 0;
  for (const Enumerated& f : fonts) {
    if (!(f.type & RASTER_FONTTYPE)) continue;
    for (int style = 0; style < 4; ++style) {
      LOGFONT lf = f.lf;
      lf.lfWeight = style & 1 ? FW_BOLD : FW_NORMAL;
      lf.lfItalic = style & 2 ? 1 : 0;
      HFONT font = CreateFontIndirect(&lf);
      HGDIOBJ old = SelectObject(p.dc(), font);
      long before = FontWorkSoFar().glyphs_rendered;
      TextOut(p.dc(), 0, 0, "abba", 4);
      EXPECT_LE(FontWorkSoFar().glyphs_rendered - before, 2) << lf.lfFaceName << " " << lf.lfHeight;
      SelectObject(p.dc(), old);
      DeleteObject(font);
      ++fonts_made;
    }
  }
  EXPECT_GT(fonts_made, 40);
  EXPECT_LE(FontWorkSoFar().files_opened - opened, 3 * 4);

  // Nothing is opened or rendered again.
  const platform::testing::FontWork done = FontWorkSoFar();
  EnumerateEverything();
  HFONT again = CreateFontIndirect(&fonts.front().lf);
  HGDIOBJ old = SelectObject(p.dc(), again);
  TextOut(p.dc(), 0, 20, "abba", 4);
  SelectObject(p.dc(), old);
  DeleteObject(again);
  EXPECT_EQ(FontWorkSoFar().files_opened, done.files_opened);
  EXPECT_EQ(FontWorkSoFar().glyphs_rendered, done.glyphs_rendered);
}

// Text passes over a run when none of the font's ink bound meets the clipping, before any glyph
// is rendered: a glyph outside the bound would go missing from the screen.
TEST_F(FontCache, EveryGlyphLiesInsideTheBoundItsFontGivesBeforeRendering) {
  std::vector<LOGFONT> wanted;
  for (const Enumerated& f : EnumerateEverything()) {
    if (!(f.type & RASTER_FONTTYPE)) continue;
    for (int style = 0; style < 4; ++style) {
      LOGFONT lf = f.lf;
      lf.lfWeight = style & 1 ? FW_BOLD : FW_NORMAL;
      lf.lfItalic = style & 2 ? 1 : 0;
      wanted.push_back(lf);
    }
  }
  // Outline faces at a few sizes, upright and slanted (DejaVu Serif has no slanted file of its own).
  for (const char* face : {"DejaVu Sans", "DejaVu Serif"})
    for (int height : {9, 16, 40})
      for (BYTE italic : {0, 1}) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfItalic = italic;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        wanted.push_back(lf);
      }
  for (const LOGFONT& lf : wanted) {
    const gdi::fonts::RealizedFont& f = *gdi::fonts::Realize(lf);
    ASSERT_LT(f.ink_left, f.ink_right) << lf.lfFaceName;
    for (int c = 0; c < 256; ++c) {
      const gdi::fonts::Glyph& g = f.glyph(static_cast<unsigned char>(c));
      int left = g.left + g.ink_x0, right = g.left + g.ink_x1;
      int top = f.metrics.tmAscent - g.top + g.ink_y0, bottom = f.metrics.tmAscent - g.top + g.ink_y1;
      if (f.clip_to_cell) {
        // A strike's glyphs are cut at its cell, and the bound says so.
        top = std::max(top, 0);
        bottom = std::min(bottom, static_cast<int>(f.metrics.tmHeight));
      }
      bool inside =
          g.runs.empty() || (left >= f.ink_left && right <= f.ink_right && top >= f.ink_top && bottom <= f.ink_bottom);
      if (!inside || g.advance != f.advance(static_cast<unsigned char>(c))) {
        ADD_FAILURE() << lf.lfFaceName << " " << lf.lfHeight << " weight " << lf.lfWeight << " italic "
                      << int{lf.lfItalic} << ", byte " << c << ": ink " << left << ".." << right << " x " << top << ".."
                      << bottom << ", bound " << f.ink_left << ".." << f.ink_right << " x " << f.ink_top << ".."
                      << f.ink_bottom << "; advance " << g.advance << " drawn, "
                      << f.advance(static_cast<unsigned char>(c)) << " measured";
        break;
      }
    }
  }
}

// Text whose rows lie outside the clipping is passed over before it is measured; each row of the
// text, clipped to alone, must still show exactly what the unclipped text has there: accents above
// an outline font's cell, the underline, every alignment.
TEST_F(FontCache, TextClippedToAnyOneRowShowsThatRowOfTheWholeText) {
  // clang-format off
  struct Case {
    const char* face;
    int height;
    BYTE italic, underline;
    UINT align;
  } cases[] = {
      {"Sans Serif", 13, 0, 1, TA_TOP},
      {"Serif", 24, 1, 0, TA_BASELINE},
      {"DejaVu Sans", 40, 1, 1, TA_BOTTOM},
      {"DejaVu Sans", 12, 0, 0, TA_TOP},  // its caron over the S stands a row above the cell
      {"DejaVu Serif", -30, 0, 0, TA_TOP},
  };
  // clang-format on
  const char text[] = "\xC9g\xC5j|_\x8A";
  const int n = static_cast<int>(sizeof text - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    LOGFONT lf{};
    lf.lfHeight = c.height;
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    auto draw = [&](Picture& p, int row) {
      HGDIOBJ old = SelectObject(p.dc(), font);
      SetTextAlign(p.dc(), c.align);
      if (row >= 0) IntersectClipRect(p.dc(), 0, row, 200, row + 1);
      TextOut(p.dc(), 20, 50, text, n);
      SelectClipRgn(p.dc(), 0);
      SelectObject(p.dc(), old);
    };
    Picture whole(200, 110);
    draw(whole, -1);
    const gfx::Rect ink = whole.ink_bounds();
    ASSERT_FALSE(ink.empty());
    for (int row = ink.top; row < ink.bottom; row++) {
      Picture one(200, 110);
      draw(one, row);
      EXPECT_EQ(one.art({0, row, 200, row + 1}), whole.art({0, row, 200, row + 1})) << "row " << row;
      EXPECT_EQ(one.ink_bounds().unite({0, row, 200, row + 1}), (gfx::Rect{0, row, 200, row + 1})) << "row " << row;
    }
    DeleteObject(font);
  }
}

TEST_F(FontCache, FontsPreparedOnTheirOwnThreadAreTheFontsAskedFor) {
  gdi::PrepareFonts();
  gdi::PrepareFonts();  // once is enough; a second call changes nothing
  // Asked for at once, while the thread may still be at work.
  Picture p(200, 40);
  TEXTMETRIC sys{};
  GetTextMetrics(p.dc(), &sys);
  EXPECT_EQ(sys.tmHeight, 16);
  EXPECT_EQ(sys.tmWeight, FW_BOLD);
  std::vector<Enumerated> fonts = EnumerateEverything();
  ASSERT_GT(fonts.size(), 12u);
  EXPECT_STREQ(fonts.front().lf.lfFaceName, "Sans Serif");
  SetBkMode(p.dc(), TRANSPARENT);
  TextOut(p.dc(), 2, 2, "Sonafile", 8);
  EXPECT_FALSE(p.ink_bounds().empty());
  gdi::FinishPreparingFonts();
  gdi::FinishPreparingFonts();
  // Every size the enumeration gives is the font made from its description.
  for (const Enumerated& f : fonts) {
    if (!(f.type & RASTER_FONTTYPE)) continue;
    const gdi::fonts::RealizedFont& made = *gdi::fonts::Realize(f.lf);
    EXPECT_EQ(made.metrics.tmHeight, f.tm.tmHeight) << f.lf.lfFaceName;
    EXPECT_EQ(made.metrics.tmAveCharWidth, f.tm.tmAveCharWidth) << f.lf.lfFaceName;
    EXPECT_EQ(made.metrics.tmMaxCharWidth, f.tm.tmMaxCharWidth) << f.lf.lfFaceName;
  }
}

// What the fonts tell a program, as text: every face and size with its metrics and the width of
// every character, and the stock fonts.
std::string DescribeFonts() {
  std::string out;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  auto metrics = [&](const TEXTMETRIC& tm) {
    for (long v : std::initializer_list<long>{tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading,
                                              tm.tmExternalLeading, tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight,
                                              tm.tmPitchAndFamily, tm.tmDigitizedAspectX, tm.tmDigitizedAspectY})
      out += std::to_string(v) + " ";
  };
  char all[224];
  for (int c = 0; c < 224; ++c) all[c] = static_cast<char>(0x20 + c);
  for (const Enumerated& f : EnumerateEverything()) {
    out += std::string(f.lf.lfFaceName) + " " + std::to_string(f.lf.lfHeight) + " " + std::to_string(f.type) + ": ";
    metrics(f.tm);
    HFONT font = CreateFontIndirect(&f.lf);
    HGDIOBJ old = SelectObject(ic, font);
    for (int c = 0; c < 224; ++c) out += std::to_string(LOWORD(GetTextExtent(ic, all + c, 1))) + ",";
    SelectObject(ic, old);
    DeleteObject(font);
    out += "\n";
  }
  for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT}) {
    HGDIOBJ old = SelectObject(ic, GetStockObject(stock));
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    metrics(tm);
    out += std::to_string(LOWORD(GetTextExtent(ic, all, 224))) + "\n";
    SelectObject(ic, old);
  }
  DeleteDC(ic);
  return out;
}

// Each side in a process of its own, so that the fonts are measured afresh.
TEST(FontsMeasuredApart, AreTheFontsMeasuredHere) {
  // The children run this test again from its start: they write where their parent said.
  const char* given = std::getenv("SONAFILE_FONTS_APART_DIR");
  std::unique_ptr<testing_support::TempDir> dir;
  if (!given) {
    dir = std::make_unique<testing_support::TempDir>();
    setenv("SONAFILE_FONTS_APART_DIR", dir->path().c_str(), 1);
  }
  const std::string base = given ? given : dir->path();
  const std::string apart = base + "/apart", here = base + "/here";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto write = [](const std::string& path, const std::string& text) {
    return testing_support::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  };
  auto measured_apart = [&] {
    if (!gdi::PrepareFontsApart()) return 2;
    // What the helpers measured is taken over, not measured again: no file is opened here for
    // the fonts a program asks for first.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<Enumerated> faces, sizes;
    EnumFonts(ic, nullptr, Collect, reinterpret_cast<LPARAM>(&faces));
    if (faces.empty()) return 3;
    EnumFonts(ic, faces.front().lf.lfFaceName, Collect, reinterpret_cast<LPARAM>(&sizes));
    DeleteDC(ic);
    if (FontWorkSoFar().files_opened != 0) return 4;
    std::string text = DescribeFonts();
    gdi::FinishPreparingFonts();
    return write(apart, text) ? 0 : 1;
  };
  EXPECT_EXIT(std::exit(measured_apart()), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(write(here, DescribeFonts()) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  unsetenv("SONAFILE_FONTS_APART_DIR");
  std::vector<unsigned char> a = testing_support::ReadBytes(apart), b = testing_support::ReadBytes(here);
  EXPECT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b);
}

}  // namespace
