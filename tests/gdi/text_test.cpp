// Fonts and text: stock font metrics, font mapping, TextOut alignment and background, extents
// against drawn pixels, enumeration.
#include "gdi_fixture.h"
#include "test_support.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using gdi_test::Collect;
using gdi_test::Enumerated;
using gdi_test::GdiTest;
using gdi_test::Picture;

using Text = GdiTest;

// These tests compare what the measuring calls promise with the pixels the drawing calls leave. A
// font is selected into a Picture's DC, measured, and drawn in black, often over this grey so that
// letters, text cell and untouched white can be told apart. The enumeration tests gather
// descriptions through a callback and feed them back to CreateFontIndirect, to see that a listed
// size is the size one gets. Fonts made here are taken out of the DC before they are deleted.
// Several expectations name DejaVu faces, so those must be installed.
constexpr uint32_t kGrey = 0xC0C0C0;

// Puts the DC's former font back before returning, so the caller may delete the measured font at
// once and the DC's state is unchanged.
TEXTMETRIC MetricsOf(HDC dc, HGDIOBJ font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  return tm;
}

// A positive height asks for a cell height, a negative one for a character height without the
// internal leading. The zeroed LOGFONT leaves the width to the mapper and, with at most
// LF_FACESIZE - 1 bytes copied, keeps the face name terminated. The caller owns the font and must
// delete it.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, BYTE pitch_family = 0) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitch_family;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

TEST_F(Text, StockFontsHaveTheMetricsTheProgramCountsOn) {
  Picture p(4, 4);
  TEXTMETRIC sys = MetricsOf(p.dc(), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(sys.tmHeight, 16);
  EXPECT_EQ(sys.tmHeight, sys.tmAscent + sys.tmDescent);
  EXPECT_GE(sys.tmAveCharWidth, 7);
  EXPECT_LE(sys.tmAveCharWidth, 8);
  EXPECT_EQ(sys.tmWeight, FW_BOLD);
  EXPECT_GT(sys.tmInternalLeading, 0);
  EXPECT_GE(sys.tmMaxCharWidth, sys.tmAveCharWidth);
  EXPECT_TRUE(sys.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set: variable pitch
  EXPECT_EQ(sys.tmDigitizedAspectY, 96);

  TEXTMETRIC var = MetricsOf(p.dc(), GetStockObject(ANSI_VAR_FONT));
  EXPECT_GE(var.tmHeight, 12);
  EXPECT_LE(var.tmHeight, 13);
  EXPECT_TRUE(var.tmPitchAndFamily & TMPF_FIXED_PITCH);
  EXPECT_EQ(var.tmWeight, FW_NORMAL);

  for (int index : {ANSI_FIXED_FONT, SYSTEM_FIXED_FONT, OEM_FIXED_FONT}) {
    TEXTMETRIC fixed = MetricsOf(p.dc(), GetStockObject(index));
    // The flag reads backwards from its name: set means variable pitch, so a fixed font must have
    // it clear.
    EXPECT_FALSE(fixed.tmPitchAndFamily & TMPF_FIXED_PITCH) << index;
    EXPECT_EQ(fixed.tmAveCharWidth, fixed.tmMaxCharWidth) << index;
    HGDIOBJ old = SelectObject(p.dc(), GetStockObject(index));
    // In a fixed font the narrowest and the widest letters advance alike, so four of either
    // measure the same.
    EXPECT_EQ(LOWORD(GetTextExtent(p.dc(), "iiii", 4)), LOWORD(GetTextExtent(p.dc(), "WWWW", 4)));
    SelectObject(p.dc(), old);
  }
}

TEST_F(Text, AFontMadeFromAStockFontsDescriptionIsTheSameFont) {
  Picture p(4, 4);
  for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT}) {
    LOGFONT lf{};
    // GetObject returns the number of bytes it wrote, so a full LOGFONT is required before the
    // copy is made from it.
    ASSERT_EQ(GetObject(GetStockObject(index), sizeof lf, &lf), static_cast<int>(sizeof lf));
    HFONT copy = CreateFontIndirect(&lf);
    TEXTMETRIC a = MetricsOf(p.dc(), GetStockObject(index)), b = MetricsOf(p.dc(), copy);
    EXPECT_EQ(a.tmHeight, b.tmHeight) << index;
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth) << index;
    EXPECT_EQ(a.tmWeight, b.tmWeight) << index;
    DeleteObject(copy);
  }
  // The status bar's font: the variable font 3 pixels lower with the width left to the mapper.
  LOGFONT lf{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  // This shrinks the font only because the stock description holds a positive cell height; taking
  // 3 from a negative height would ask for a larger one.
  lf.lfHeight -= 3;
  lf.lfWidth = 0;
  HFONT smaller = CreateFontIndirect(&lf);
  ASSERT_NE(smaller, 0);
  TEXTMETRIC tm = MetricsOf(p.dc(), smaller);
  EXPECT_GT(tm.tmHeight, 0);
  // Really smaller: a strike below the listed sizes serves, though the font list never offers it.
  EXPECT_LE(tm.tmHeight, lf.lfHeight);
  EXPECT_LT(tm.tmAveCharWidth, MetricsOf(p.dc(), GetStockObject(ANSI_VAR_FONT)).tmAveCharWidth);
  DeleteObject(smaller);
}

TEST_F(Text, FontsMapToTheNearestStrikeOfTheNamedFace) {
  Picture p(4, 4);
  // A zero in either expected height skips that check. Rows with a positive height state the cell
  // height, and rows with a negative one state the character height, since the cell that goes with
  // it depends on the font's leading.
  struct Case {
    const char* face;
    int height;
    BYTE pitch_family;
    const char* expected_face;
    int expected_height;       // tmHeight when > 0
    int expected_char_height;  // tmHeight - tmInternalLeading when > 0
  } cases[] = {
      {"Sans Serif", 13, 0, "Sans Serif", 13, 0},
      {"sans serif", 20, 0, "Sans Serif", 19, 0},   // the largest not taller, any case
      {"Sans Serif", 5, 0, "Sans Serif", 13, 0},    // smaller than all: the smallest
      {"Sans Serif", -16, 0, "Sans Serif", 0, 16},  // negative: the character height
      {"SERIF", 28, 0, "Serif", 28, 0},
      {"No Such Face", 15, FIXED_PITCH | FF_MODERN, "Fixed", 15, 0},
      {"No Such Face", 15, VARIABLE_PITCH | FF_ROMAN, "Serif", 15, 0},
      {"", 15, 0, "Sans Serif", 15, 0},
      {"DejaVu Sans", 40, 0, "DejaVu Sans", 40, 0},  // scalable: any size
      {"DejaVu Sans", -30, 0, "DejaVu Sans", 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    HFONT f = MakeFont(c.face, c.height, FW_NORMAL, c.pitch_family);
    HGDIOBJ old = SelectObject(p.dc(), f);
    char face[LF_FACESIZE];
    // The returned length leaves out the terminator: 10 for "Sans Serif".
    EXPECT_EQ(GetTextFace(p.dc(), sizeof face, face), static_cast<int>(std::strlen(c.expected_face)));
    EXPECT_STREQ(face, c.expected_face);
    TEXTMETRIC tm;
    GetTextMetrics(p.dc(), &tm);
    if (c.expected_height) {
      EXPECT_EQ(tm.tmHeight, c.expected_height);
    }
    if (c.expected_char_height) {
      // Internal leading is the part of the cell above the characters, so a request of -16 is met
      // when the cell less its leading is 16.
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.expected_char_height);
    }
    SelectObject(p.dc(), old);
    DeleteObject(f);
  }
  // A short buffer gets a truncated, terminated name.
  char tiny[4];
  // The loop has put the DC's own font back, so this is the default font's name. Four bytes hold
  // three letters and the terminator.
  EXPECT_EQ(GetTextFace(p.dc(), sizeof tiny, tiny), 3);
  EXPECT_STREQ(tiny, "San");
}

TEST_F(Text, BoldIsWiderThanNormalAndUnderlineDrawsALine) {
  Picture p(200, 30);
  HFONT normal = MakeFont("Sans Serif", 15), bold = MakeFont("Sans Serif", 15, FW_BOLD);
  const char* s = "Bold and wide";
  SelectObject(p.dc(), normal);
  int w_normal = LOWORD(GetTextExtent(p.dc(), s, 13));
  SelectObject(p.dc(), bold);
  int w_bold = LOWORD(GetTextExtent(p.dc(), s, 13));
  EXPECT_GT(w_bold, w_normal);
  // Subtracting 1 lets the two averages be equal, since rounding to whole pixels can hide a small
  // gain; the extents above must differ strictly.
  EXPECT_GT(MetricsOf(p.dc(), bold).tmAveCharWidth, MetricsOf(p.dc(), normal).tmAveCharWidth - 1);

  // Underline runs under the letters, strike-out through them: each a row of ink the text's width.
  for (bool strike : {false, true}) {
    // Starting from the normal font's own description means that the one flag set below is the
    // only difference.
    LOGFONT lf{};
    GetObject(normal, sizeof lf, &lf);
    (strike ? lf.lfStrikeOut : lf.lfUnderline) = 1;
    HFONT lined = CreateFontIndirect(&lf);
    Picture q(200, 30);
    SelectObject(q.dc(), lined);
    SetBkMode(q.dc(), TRANSPARENT);
    // The space matters: letters alone cannot ink a row across it, so a row that is black over the
    // whole width must be the line.
    TextOut(q.dc(), 0, 0, "a b", 3);
    int width = LOWORD(GetTextExtent(q.dc(), "a b", 3));
    TEXTMETRIC tm;
    GetTextMetrics(q.dc(), &tm);
    // Staying at -1 means no such row was found, and that fails the checks in both branches below.
    int full_row = -1;
    for (int y = 0; y < tm.tmHeight && full_row < 0; ++y) {
      bool all = true;
      for (int x = 0; x < width; ++x) all = all && q.at(x, y) == 0;
      if (all) full_row = y;
    }
    SCOPED_TRACE(q.art({0, 0, width + 2, tm.tmHeight}));
    // Rows count from the top of the cell, and tmAscent is the first row below the baseline. A
    // strike-out must therefore fall between the leading and the baseline, and an underline at
    // tmAscent or lower.
    if (strike) {
      EXPECT_GT(full_row, tm.tmInternalLeading);
      EXPECT_LT(full_row, tm.tmAscent);
    } else {
      EXPECT_GE(full_row, tm.tmAscent);
    }
    // The stock font takes the place of the made one, so that the latter can be deleted while its
    // picture still exists.
    SelectObject(q.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(lined);
  }
  SelectObject(p.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST_F(Text, AlignmentPlacesTheTextCellAtTheReferencePoint) {
  Picture probe(4, 4);
  TEXTMETRIC tm = MetricsOf(probe.dc(), GetStockObject(SYSTEM_FONT));
  const char* s = "Total Records:    7";
  int n = static_cast<int>(std::strlen(s));
  SelectObject(probe.dc(), GetStockObject(SYSTEM_FONT));
  // Measured once with the font the pictures below start with, as they select none of their own.
  // The expected cells are built from this width and the metrics.
  int w = LOWORD(GetTextExtent(probe.dc(), s, n));
  ASSERT_GT(w, 40);
  // With centring, w / 2 rounds down and the cell still gets its full width: w = 141 would give 80
  // to 221. On the baseline, row 40 is the first below it, so the ascent lies above and the
  // descent from there on.
  struct Case {
    UINT align;
    gfx::Rect cell;  // for the reference point (150, 40)
  } cases[] = {
      {TA_LEFT | TA_TOP, {150, 40, 150 + w, 40 + tm.tmHeight}},
      {TA_RIGHT | TA_TOP, {150 - w, 40, 150, 40 + tm.tmHeight}},
      {TA_CENTER | TA_TOP, {150 - w / 2, 40, 150 - w / 2 + w, 40 + tm.tmHeight}},
      {TA_LEFT | TA_BOTTOM, {150, 40 - tm.tmHeight, 150 + w, 40}},
      {TA_LEFT | TA_BASELINE, {150, 40 - tm.tmAscent, 150 + w, 40 + tm.tmDescent}},
  };
  // The text holds no tab, so TabbedTextOut must put it exactly where TextOut does.
  for (const Case& c : cases)
    for (bool tabbed : {false, true}) {
      SCOPED_TRACE(std::to_string(c.align) + (tabbed ? " TabbedTextOut" : " TextOut"));
      Picture p(300, 80);
      SetTextAlign(p.dc(), c.align);
      SetBkColor(p.dc(), RGB(192, 192, 192));
      if (tabbed)
        EXPECT_EQ(LOWORD(TabbedTextOut(p.dc(), 150, 40, s, n, 0, nullptr, 0)), w);
      else
        EXPECT_TRUE(TextOut(p.dc(), 150, 40, s, n));
      // Opaque: the background fills exactly the text's cell, and the letters lie inside it.
      EXPECT_EQ(p.ink_bounds(), c.cell);
      EXPECT_GT(p.count(0), 40);
      // Grey and black together fill the cell's area, so there are no in-between shades and no
      // white holes.
      EXPECT_EQ(p.count(kGrey) + p.count(0), c.cell.width() * c.cell.height());
    }
}

// The line is laid out as if it began at the reference point, then moved whole, its tab stops
// with it, so that it ends there (TA_RIGHT) or is centred on it (TA_CENTER).
TEST_F(Text, ATabbedLineAlignedToTheRightOrCentreMovesWholeWithItsStops) {
  const char* s = "Rock\tNight Drive\t1986";
  const int n = static_cast<int>(std::strlen(s));
  // Stops are counted from the origin given as the last argument; with origin 10 they lie at x =
  // 70 and 160.
  int stops[] = {60, 150};
  Picture left(400, 20);
  int w = LOWORD(TabbedTextOut(left.dc(), 10, 0, s, n, 2, stops, 10));
  // A width over 150 shows that the last field really starts past the second stop.
  ASSERT_GT(w, 150);
  for (UINT align : {UINT{TA_RIGHT}, UINT{TA_CENTER}}) {
    SCOPED_TRACE(align);
    Picture p(400, 20);
    SetTextAlign(p.dc(), align | TA_UPDATECP);
    // The reference point is chosen so that either alignment starts the line at x = 10, like the
    // left-aligned one. With w = 200 it is 210 for the right and 110 for the centre.
    const int x = align == TA_RIGHT ? 10 + w : 10 + w / 2;
    MoveToEx(p.dc(), x, 0, nullptr);
    // TA_UPDATECP makes the current position the reference point, so the two zeros are not used.
    // The tab origin is that same point, and the stops have to move with the line.
    EXPECT_EQ(LOWORD(TabbedTextOut(p.dc(), 0, 0, s, n, 2, stops, x)), w);
    gfx::Rect all{0, 0, 400, 20};
    // Equal art means that ink falls on the same pixels over the whole picture, fields between the
    // tabs included.
    EXPECT_EQ(p.art(all), left.art(all));
    // The current position goes to the line's start when it ends there, and stays when centred.
    POINT now{};
    MoveToEx(p.dc(), 0, 0, &now);
    EXPECT_EQ(now.x, align == TA_RIGHT ? 10 : x);
  }
}

TEST_F(Text, TransparentTextLeavesTheBackgroundAndFitsItsExtent) {
  Picture p(400, 40);
  SelectObject(p.dc(), GetStockObject(ANSI_VAR_FONT));
  SetBkMode(p.dc(), TRANSPARENT);
  for (const char* s : {"Abbey Road", "Wish You Were Here", "\xC9t\xE9 \xE0 l'\xEEle", "j"}) {
    SCOPED_TRACE(s);
    RECT all{0, 0, 400, 40};
    // The picture is shared by the strings, so the previous one must be wiped before the ink is
    // measured.
    FillRect(p.dc(), &all, gdi_test::Stock(WHITE_BRUSH));
    int n = static_cast<int>(std::strlen(s));
    DWORD extent = GetTextExtent(p.dc(), s, n);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint(p.dc(), s, n, &size));
    EXPECT_EQ(size.cx, LOWORD(extent));
    EXPECT_EQ(size.cy, HIWORD(extent));
    TextOut(p.dc(), 10, 5, s, n);
    gfx::Rect ink = p.ink_bounds();
    ASSERT_FALSE(ink.empty());
    // Pixels are either black or white: the background is untouched and the letters have no grey
    // edges.
    EXPECT_EQ(p.count(0) + p.count(0xFFFFFF), 400 * 40);
    // Letters may lean one pixel out of their cell on either side, but not above or below it.
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
  }
  // Extents add up, and each character's extra space counts.
  int ab = LOWORD(GetTextExtent(p.dc(), "ab", 2));
  // The sum holds only if neighbouring letters are not kerned.
  EXPECT_EQ(ab, LOWORD(GetTextExtent(p.dc(), "a", 1)) + LOWORD(GetTextExtent(p.dc(), "b", 1)));
  // The setter returns the previous value, 0 on a fresh DC.
  EXPECT_EQ(SetTextCharacterExtra(p.dc(), 3), 0);
  // Two characters at 3 pixels give 6, so the space after the last one counts as well.
  EXPECT_EQ(LOWORD(GetTextExtent(p.dc(), "ab", 2)), ab + 6);
  EXPECT_EQ(LOWORD(GetTextExtent(p.dc(), "", 0)), 0);
  // An empty string has no width but still reports the line's height.
  EXPECT_GT(HIWORD(GetTextExtent(p.dc(), "", 0)), 0);
}

TEST_F(Text, UpdateCpAndExtTextOutOptions) {
  Picture p(200, 40);
  SetBkColor(p.dc(), RGB(192, 192, 192));
  // From here on TextOut starts at the current position and moves it on by the text's width.
  SetTextAlign(p.dc(), TA_UPDATECP);
  MoveTo(p.dc(), 5, 3);
  TextOut(p.dc(), 999, 999, "Side", 4);  // the reference point is ignored
  int w = LOWORD(GetTextExtent(p.dc(), "Side", 4));
  POINT cp;
  // MoveToEx is used for the old position it hands back; the move itself does not matter.
  MoveToEx(p.dc(), 0, 0, &cp);
  EXPECT_EQ(cp.x, 5 + w);
  EXPECT_EQ(cp.y, 3);
  EXPECT_EQ(p.ink_bounds().left, 5);

  Picture q(100, 30);
  // ETO_OPAQUE fills the box with the background colour even though the background mode is
  // transparent.
  SetBkMode(q.dc(), TRANSPARENT);
  SetBkColor(q.dc(), RGB(192, 192, 192));
  RECT box{10, 5, 30, 25};
  // The text is longer than the box and starts inside it, so only ETO_CLIPPED keeps the ink within
  // 10 to 30.
  ExtTextOut(q.dc(), 12, 8, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped text", 12, nullptr);
  EXPECT_EQ(q.ink_bounds(), (gfx::Rect{10, 5, 30, 25}));
  EXPECT_GT(q.count(0), 0);
  // Given advances replace the font's.
  Picture r(100, 30);
  int dx[] = {20, 20, 20};
  SetBkColor(r.dc(), RGB(192, 192, 192));
  ExtTextOut(r.dc(), 0, 0, 0, nullptr, "abc", 3, dx);
  // Three advances of 20 make the opaque background end at 60, whatever the font's own widths are.
  EXPECT_EQ(r.ink_bounds().right, 60);
}

// Clipped text is the unclipped text cut to the clipping, pixel for pixel: letters that lean out
// of their cell, opaque backgrounds and lines included; text wholly outside draws nothing.
TEST_F(Text, ClippedTextIsTheUnclippedTextCutToTheClipping) {
  struct Look {
    const char* name;
    HFONT font;
    int bk_mode;
    int extra;
    bool leans;  // its ink reaches out of the cell on both sides
  };
  HFONT italic = MakeFont("DejaVu Serif", 22);
  LOGFONT lf{};
  GetObject(italic, sizeof lf, &lf);
  lf.lfItalic = 1;
  // The description has been read out, so the plain font can go before its handle is overwritten
  // by the italic one.
  DeleteObject(italic);
  italic = CreateFontIndirect(&lf);
  HFONT lined = MakeFont("Serif", 18);
  GetObject(lined, sizeof lf, &lf);
  lf.lfUnderline = 1;
  lf.lfStrikeOut = 1;
  DeleteObject(lined);
  lined = CreateFontIndirect(&lf);
  const Look looks[] = {
      {"system, opaque", static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), OPAQUE, 0, false},
      {"scalable italic, transparent", italic, TRANSPARENT, 0, true},
      {"underlined and struck out, opaque, squeezed", lined, OPAQUE, -1, false},
  };
  // Either is for clips whose meeting with the ink depends on the font's exact shapes; the other
  // two are verified before the clip is used.
  enum Meets { Clear, Through, Either };
  struct Clip {
    const char* name;
    // Most clips leave b empty, and it then adds nothing to the union.
    gfx::Rect a, b;  // the clipping is the two together
    Meets meets;     // whether it lies clear of the ink or passes through some of it
  };
  const char* text = "jig \xC9t\xE9 of f";
  const int n = static_cast<int>(std::strlen(text));
  // The reference and the clipped picture go through the same steps, so clipping is the only
  // difference between them. The look's font stays selected, and the caller has to swap it out
  // before the fonts are deleted.
  auto draw = [&](const Picture& p, const Look& look) {
    SelectObject(p.dc(), look.font);
    SetBkMode(p.dc(), look.bk_mode);
    SetBkColor(p.dc(), RGB(192, 192, 192));
    SetTextCharacterExtra(p.dc(), look.extra);
    TextOut(p.dc(), 20, 20, text, n);
  };
  for (const Look& look : looks) {
    Picture whole(240, 70);
    draw(whole, look);
    // Measured while the look's font and extra spacing are still set on the DC; after the stock
    // font is selected the cell would be wrong.
    SIZE size;
    GetTextExtentPoint(whole.dc(), text, n, &size);
    SelectObject(whole.dc(), GetStockObject(SYSTEM_FONT));
    const gfx::Rect cell{20, 20, 20 + size.cx, 20 + size.cy}, ink = whole.ink_bounds();
    ASSERT_FALSE(ink.empty()) << look.name;
    // Without ink outside the cell on both sides, the clips just beside it would prove nothing
    // about leaning letters.
    if (look.leans) {
      ASSERT_LT(ink.left, cell.left) << look.name;
      ASSERT_GT(ink.right, cell.right) << look.name;
    }
    // Fixed positions suit text drawn at (20,20) in a 240 by 70 picture, while the two clips
    // beside the cell follow its measured width.
    const Clip clips[] = {
        {"above", {0, 0, 240, 4}, {}, Clear},
        {"below", {0, 62, 240, 70}, {}, Clear},
        {"left", {0, 0, 8, 70}, {}, Clear},
        {"right", {225, 0, 240, 70}, {}, Clear},
        {"just left of the cell", {cell.left - 6, 0, cell.left, 70}, {}, look.leans ? Through : Either},
        {"just right of the cell", {cell.right, 0, cell.right + 6, 70}, {}, look.leans ? Through : Either},
        {"top rows", {0, 0, 240, 27}, {}, Through},
        {"bottom rows", {0, 31, 240, 70}, {}, Through},
        {"a sliver across the letters", {41, 0, 47, 70}, {}, Through},
        {"two pieces", {0, 0, 60, 26}, {75, 29, 240, 70}, Through},
        {"one pixel", {30, 30, 31, 31}, {}, Either},
    };
    for (const Clip& clip : clips) {
      SCOPED_TRACE(std::string(look.name) + ", " + clip.name);
      // The same clipping is kept twice: as a gfx::Region to work out the expected pixels, and
      // below as an HRGN for the DC.
      gfx::Region region(clip.a);
      region.add(clip.b);
      // Guards the table itself: a clip said to be clear must touch no ink, and one said to pass
      // through must touch some. Searching the ink's box is enough, as the rest of the picture is
      // white.
      if (clip.meets != Either) {
        bool meets = false;
        for (int y = ink.top; y < ink.bottom; ++y)
          for (int x = ink.left; x < ink.right; ++x)
            meets = meets || (whole.at(x, y) != 0xFFFFFF && region.contains(x, y));
        ASSERT_EQ(meets, clip.meets == Through);
      }

      Picture cut(240, 70);
      HRGN rgn = CreateRectRgn(clip.a.left, clip.a.top, clip.a.right, clip.a.bottom);
      HRGN more = CreateRectRgn(clip.b.left, clip.b.top, clip.b.right, clip.b.bottom);
      CombineRgn(rgn, rgn, more, RGN_OR);
      SelectClipRgn(cut.dc(), rgn);
      // SelectClipRgn takes a copy of the region, so both handles can be deleted before drawing.
      DeleteObject(rgn);
      DeleteObject(more);
      draw(cut, look);
      SelectObject(cut.dc(), GetStockObject(SYSTEM_FONT));
      if (clip.meets == Clear) {
        EXPECT_EQ(cut.count(0xFFFFFF), 240 * 70);
      }
      int wrong = 0;
      // Inside the clipping a pixel must equal the unclipped picture's, and outside it must still
      // be white. One count covers both missing and stray ink, so a failure gives one message with
      // the art, not thousands.
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 240; ++x) wrong += cut.at(x, y) != (region.contains(x, y) ? whole.at(x, y) : 0xFFFFFFu);
      EXPECT_EQ(wrong, 0) << cut.art(ink);
    }
  }
  // The pictures were switched to the stock font after use, so no DC still holds these two.
  DeleteObject(italic);
  DeleteObject(lined);
}

TEST_F(Text, Windows1252BytesFindTheirGlyphs) {
  // Draws a single byte and returns the picture as text, so that two glyphs can be compared as
  // strings.
  auto shape = [](const char* s) {
    Picture p(40, 20);
    SelectObject(p.dc(), GetStockObject(ANSI_VAR_FONT));
    TextOut(p.dc(), 2, 2, s, 1);
    std::string art = p.art({0, 0, 40, 20});
    SelectObject(p.dc(), GetStockObject(SYSTEM_FONT));
    return art;
  };
  // In Windows-1252 0x80 is the euro sign, while 0x81 has no character.
  std::string euro = shape("\x80"), box = shape("\x81"), nothing = shape(" ");
  EXPECT_NE(euro, box);
  EXPECT_NE(box, nothing);               // a byte without a character shows a box
  EXPECT_EQ(shape("\x8D"), box);         // the same box for every such byte
  EXPECT_EQ(shape("\x09"), box);         // and for control characters
  EXPECT_NE(shape("\xE9"), shape("e"));  // an accented letter is not its base letter
  // 0x9F and 0xFF are the capital and the small y with diaeresis; they must not share a glyph.
  EXPECT_NE(shape("\x9F"), shape("\xFF"));
}

// In a child process of its own, so that the fonts are looked for afresh.
TEST(TextWithoutFonts, NothingInstalledMeansBlankTextThatStillMeasures) {
  testing_support::TempDir dir;
  std::string config = dir.file("fonts.conf");
  // The bytes spell an empty fontconfig element, a configuration that names no font directories.
  ASSERT_TRUE(testing_support::WriteBytes(
      config, std::vector<unsigned char>({'<', 'f', 'o', 'n', 't', 'c', 'o', 'n', 'f', 'i', 'g', '/', '>'})));
  // The threadsafe style runs the test program again for the child instead of only forking, so
  // fonts already loaded in this process are not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code: 0 only if the font is still 16 high, eight letters
  // measure more than 8 pixels, and the picture stays blank. Its error output must also contain
  // the message about the missing face.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        Picture p(100, 30);
        TEXTMETRIC tm{};
        GetTextMetrics(p.dc(), &tm);
        SetBkMode(p.dc(), TRANSPARENT);
        TextOut(p.dc(), 0, 0, "Sonafile", 8);
        bool ok = tm.tmHeight == 16 && LOWORD(GetTextExtent(p.dc(), "Sonafile", 8)) > 8 && p.ink_bounds().empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "no outline font found for the \"Sans Serif\" face");
}

TEST_F(Text, MonochromeTargetsGetBlackText) {
  Picture p(60, 20, true);
  // Dark blue cannot be stored in one bit per pixel, so the letters have to come out black.
  SetTextColor(p.dc(), RGB(0, 0, 128));
  SetBkMode(p.dc(), TRANSPARENT);
  TextOut(p.dc(), 0, 0, "Mono", 4);
  EXPECT_GT(p.count(0), 10);
  EXPECT_EQ(p.count(0) + p.count(0xFFFFFF), 60 * 20);
}

// An enumeration callback that counts its calls through data. It returns 1 on the first call and 0
// on the second, which asks the enumeration to stop.
int StopAtTwo(const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
  int& calls = *reinterpret_cast<int*>(data);
  return ++calls < 2;
}

TEST_F(Text, EnumFontsListsRasterFacesFirstThenScalableOnes) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<Enumerated> faces;
  // EnumFonts returns the last value its callback gave, and Collect returns 1.
  EXPECT_EQ(EnumFonts(ic, nullptr, Collect, reinterpret_cast<LPARAM>(&faces)), 1);
  // An ASSERT, because the entries are indexed directly below.
  ASSERT_GE(faces.size(), 4u);
  EXPECT_STREQ(faces[0].lf.lfFaceName, "Sans Serif");
  EXPECT_STREQ(faces[1].lf.lfFaceName, "Serif");
  EXPECT_STREQ(faces[2].lf.lfFaceName, "Fixed");
  // The bit is masked out, so other type bits may be set beside it; the scalable faces below must
  // match exactly.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(faces[static_cast<size_t>(i)].type & RASTER_FONTTYPE, RASTER_FONTTYPE);
  bool dejavu = false;
  for (size_t i = 3; i < faces.size(); ++i) {
    EXPECT_EQ(faces[i].type, TRUETYPE_FONTTYPE) << faces[i].lf.lfFaceName;
    EXPECT_TRUE(faces[i].tm.tmPitchAndFamily & TMPF_TRUETYPE);
    dejavu = dejavu || std::strcmp(faces[i].lf.lfFaceName, "DejaVu Sans") == 0;
  }
  EXPECT_TRUE(dejavu);

  // A scalable face reports itself once.
  std::vector<Enumerated> scalable;
  EnumFonts(ic, "DejaVu Sans", Collect, reinterpret_cast<LPARAM>(&scalable));
  ASSERT_EQ(scalable.size(), 1u);
  EXPECT_EQ(scalable[0].type, TRUETYPE_FONTTYPE);

  std::vector<Enumerated> none;
  // With no match the callback is not called, yet the result is 1, so an unknown face does not
  // look like a stopped enumeration.
  EXPECT_EQ(EnumFonts(ic, "No Such Face", Collect, reinterpret_cast<LPARAM>(&none)), 1);
  EXPECT_TRUE(none.empty());

  int calls = 0;
  // The callback's 0 comes back as the result, and exactly two calls show that nothing was
  // reported after the stop.
  EXPECT_EQ(EnumFonts(ic, nullptr, StopAtTwo, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 2);
  DeleteDC(ic);
}

TEST_F(Text, ARasterFaceHasSizesForTheDisplayAndForLargeFontScreens) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<Enumerated> sizes;
  // The name is in lower case on purpose: faces are found whatever the case.
  EnumFonts(ic, "sans serif", Collect, reinterpret_cast<LPARAM>(&sizes));
  // Points are worked out below in twentieths, with 10 added for rounding. At 96 dots per inch, 13
  // pixels of character height give 13 * 15 + 10 = 205, and 205 / 20 = 10 points; 11 pixels give
  // 175 / 20 = 8.
  std::vector<int> points96;
  int large = 0;
  for (const Enumerated& e : sizes) {
    EXPECT_EQ(e.type, RASTER_FONTTYPE);
    EXPECT_EQ(e.tm.tmDigitizedAspectX, e.tm.tmDigitizedAspectY);
    // The point size as the font dialog works it out from the metrics.
    int points = ((e.tm.tmHeight - e.tm.tmInternalLeading) * (1440 / e.tm.tmDigitizedAspectY) + 10) / 20;
    if (e.tm.tmDigitizedAspectY == 96)
      points96.push_back(points);
    else if (e.tm.tmDigitizedAspectY == 120)
      ++large;
    else
      ADD_FAILURE() << "resolution " << e.tm.tmDigitizedAspectY;
  }
  // Comparing the whole vector checks the order too, and that no size is listed twice.
  EXPECT_EQ(points96, (std::vector<int>{8, 10, 12, 14, 18, 24}));
  EXPECT_GE(large, 1);

  // Every enumerated size is what a font made from its description gives.
  for (const Enumerated& e : sizes) {
    HFONT f = CreateFontIndirect(&e.lf);
    // The information context is enough for this, as the font is measured but nothing is drawn.
    TEXTMETRIC tm = MetricsOf(ic, f);
    EXPECT_EQ(tm.tmHeight, e.tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, e.tm.tmAveCharWidth);
    if (tm.tmDigitizedAspectY != e.tm.tmDigitizedAspectY) {
      // Only where the display has a strike of the very same cell and width.
      EXPECT_EQ(e.tm.tmDigitizedAspectY, 120);
    }
    DeleteObject(f);
  }
  DeleteDC(ic);
}

// What the font dialog offers must look right whatever style is chosen: each size of each raster
// face, asked for from its enumerated description with bold, italic or underline written in,
// keeps its cell and resolution, is drawn in black and white only, and really changes.
TEST_F(Text, EveryRasterSizeKeepsItsCellInEveryStyleAndTheStyleShows) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<Enumerated> faces;
  EnumFonts(ic, nullptr, Collect, reinterpret_cast<LPARAM>(&faces));
  struct Drawn {
    TEXTMETRIC tm;
    std::vector<uint32_t> pixels;
    int ink = 0;
  };
  // Renders one description on a fresh picture and keeps its metrics, its pixels row by row, and
  // the number of black ones, so that two styles can be compared after their fonts are gone.
  auto draw = [](const LOGFONT& lf) {
    Picture p(480, 60);
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(p.dc(), f);
    Drawn d;
    GetTextMetrics(p.dc(), &d.tm);
    SetBkMode(p.dc(), TRANSPARENT);
    TextOut(p.dc(), 2, 2, "ARTIST Abba 1979 gjy", 20);
    SelectObject(p.dc(), old);
    DeleteObject(f);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 480; ++x) {
        d.pixels.push_back(p.at(x, y));
        d.ink += p.at(x, y) == 0;
      }
    return d;
  };
  int checked = 0;
  for (const Enumerated& face : faces) {
    // Scalable faces are left out, since the demand for pure black and white concerns the raster
    // ones.
    if (!(face.type & RASTER_FONTTYPE)) continue;
    std::vector<Enumerated> sizes;
    EnumFonts(ic, face.lf.lfFaceName, Collect, reinterpret_cast<LPARAM>(&sizes));
    for (const Enumerated& e : sizes) {
      SCOPED_TRACE(std::string(e.lf.lfFaceName) + " " + std::to_string(e.tm.tmHeight) + " at " +
                   std::to_string(e.tm.tmDigitizedAspectY));
      // The unstyled rendering is the reference for the styles below.
      const Drawn plain = draw(e.lf);
      EXPECT_EQ(plain.tm.tmHeight, e.tm.tmHeight);
      for (uint32_t px : plain.pixels) ASSERT_TRUE(px == 0 || px == 0xFFFFFF) << std::hex << px;
      // clang-format off
      struct Style {
        const char* name;
        int weight;
        BYTE italic, underline;
      } styles[] = {{"bold", FW_BOLD, 0, 0}, {"italic", FW_NORMAL, 1, 0}, {"underline", FW_NORMAL, 0, 1},
                    {"bold italic", FW_BOLD, 1, 0}};
      // clang-format on
      for (const Style& st : styles) {
        SCOPED_TRACE(st.name);
        // A copy is changed, so each style starts from the enumerated description and not from the
        // style before it.
        LOGFONT lf = e.lf;
        lf.lfWeight = st.weight;
        lf.lfItalic = st.italic;
        lf.lfUnderline = st.underline;
        const Drawn styled = draw(lf);
        EXPECT_EQ(styled.tm.tmHeight, e.tm.tmHeight);
        EXPECT_EQ(styled.tm.tmInternalLeading, e.tm.tmInternalLeading);
        // Compared with the plain rendering and not with the list, because a font made from the
        // description may be served by a strike of another resolution.
        EXPECT_EQ(styled.tm.tmDigitizedAspectY, plain.tm.tmDigitizedAspectY);
        EXPECT_NE(styled.pixels, plain.pixels);
        // Bold and underline must add ink; a plain slant only moves it, so for italic alone a
        // changed picture is enough.
        if (st.weight == FW_BOLD || st.underline) {
          EXPECT_GT(styled.ink, plain.ink);
        }
        for (uint32_t px : styled.pixels) ASSERT_TRUE(px == 0 || px == 0xFFFFFF) << std::hex << px;
      }
      ++checked;
    }
  }
  // Three raster faces with at least six sizes each. Without this floor an empty enumeration would
  // pass with nothing checked.
  EXPECT_GE(checked, 3 * 6);
  DeleteDC(ic);
}

}  // namespace
