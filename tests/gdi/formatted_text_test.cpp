// DrawText, tabbed text and grayed text.
#include "gdi_fixture.h"

#include <cstring>

namespace {

using gdi_test::GdiTest;
using gdi_test::Picture;

using FormattedText = GdiTest;

// Checks text layout by comparing results with widths and line heights measured in the same DC, so
// few expectations depend on the font's exact size. Measuring calls come first where a test needs
// a size, then the same text is drawn and its ink compared with that size. A transparent
// background leaves just the letters as ink, while a grey one makes the whole text box count.
// Grayed text is compared with plain text or with a block of known area.
constexpr uint32_t kGrey = 0xC0C0C0;

// Measures the characters as they stand, ampersands included, so callers pass the text as it
// should appear after prefixes are handled.
int Width(HDC dc, const char* s) { return LOWORD(GetTextExtent(dc, s, static_cast<int>(std::strlen(s)))); }

int LineHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

TEST_F(FormattedText, CalcRectMeasuresWithoutDrawing) {
  Picture p(200, 100);
  // The rectangle starts with no height and a right edge unrelated to the text; measuring must
  // replace both and keep the left and top.
  RECT r{10, 10, 60, 10};
  int h = DrawText(p.dc(), "Select Font", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(h, LineHeight(p.dc()));
  EXPECT_EQ(r.right, 10 + Width(p.dc(), "Select Font"));
  EXPECT_EQ(r.bottom, 10 + h);
  EXPECT_TRUE(p.ink_bounds().empty());

  // Word breaking keeps the width and grows the height by whole lines.
  RECT narrow{0, 0, 70, 0};
  int lines = DrawText(p.dc(), "Enter the string information to search for", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(lines % LineHeight(p.dc()), 0);
  EXPECT_GE(lines, 3 * LineHeight(p.dc()));
  EXPECT_EQ(narrow.right, 70);
  EXPECT_EQ(narrow.bottom, lines);

  // Without word breaks each line break starts a line; the widest line sets the width.
  RECT two{0, 0, 1, 0};
  EXPECT_EQ(DrawText(p.dc(), "one\r\nthree", -1, &two, DT_CALCRECT), 2 * LineHeight(p.dc()));
  EXPECT_EQ(two.right, Width(p.dc(), "three"));
}

TEST_F(FormattedText, WordBreakKeepsEveryLineInsideTheRectangle) {
  Picture p(300, 200);
  SetBkMode(p.dc(), TRANSPARENT);
  RECT r{20, 10, 110, 190};
  int h = DrawText(p.dc(), "Change the current display Font and attributes", -1, &r, DT_WORDBREAK);
  gfx::Rect ink = p.ink_bounds();
  // One pixel of slack on the left, since a glyph's ink may begin slightly before its origin.
  EXPECT_GE(ink.left, 19);
  EXPECT_LE(ink.right, 110);
  EXPECT_GT(ink.bottom, 10 + LineHeight(p.dc()));  // more than one line
  EXPECT_LE(ink.bottom, 10 + h);
}

TEST_F(FormattedText, AWordWiderThanTheLineIsBrokenInsideTheWordAndNothingIsLost) {
  Picture p(400, 200);
  SetBkMode(p.dc(), TRANSPARENT);
  const char* text = "Can't open 'C:\\TMP\\NEWCOMER\\NONEXISTENT\\COLLECTION.SFD'";
  RECT calc{0, 0, 100, 0};
  int h = DrawText(p.dc(), text, -1, &calc, DT_CALCRECT | DT_WORDBREAK);
  // Every character is on some line: the lines, each within the width, hold the whole name.
  int lines = h / LineHeight(p.dc());
  // A lower bound from the quoted name alone: at 250 pixels, for instance, 250 / 100 + 1 asks for
  // at least 3 lines.
  EXPECT_GE(lines, Width(p.dc(), "'C:\\TMP\\NEWCOMER\\NONEXISTENT\\COLLECTION.SFD'") / 100 + 1);
  RECT r{10, 10, 110, 190};
  DrawText(p.dc(), text, -1, &r, DT_WORDBREAK);
  gfx::Rect ink = p.ink_bounds();
  EXPECT_LE(ink.right, 110);
  // Ink has to reach the last measured line, so drawing must break the text into as many lines as
  // measuring did.
  EXPECT_GT(ink.bottom, 10 + (lines - 1) * LineHeight(p.dc()));
  // A line too narrow for one character still shows one a line.
  RECT one{0, 0, 1, 0};
  EXPECT_EQ(DrawText(p.dc(), "abc", -1, &one, DT_CALCRECT | DT_WORDBREAK), 3 * LineHeight(p.dc()));
}

TEST_F(FormattedText, AlignmentInsideTheRectangle) {
  struct Case {
    UINT format;
    bool right, centre, vcentre;
  } cases[] = {
      {DT_SINGLELINE, false, false, false},
      {DT_SINGLELINE | DT_RIGHT, true, false, false},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, true, true},
  };
  for (const Case& c : cases) {
    Picture p(200, 60);
    // The filled background turns the text's full box into ink, so the bounds can be compared
    // exactly instead of depending on letter shapes.
    SetBkColor(p.dc(), RGB(192, 192, 192));
    RECT r{10, 5, 190, 55};
    DrawText(p.dc(), "Ready", -1, &r, c.format);
    int w = Width(p.dc(), "Ready"), h = LineHeight(p.dc());
    // Centring shares out the spare width: text 40 wide in the 180 available starts at 10 + 70 =
    // 80.
    int left = c.right ? 190 - w : c.centre ? 10 + (180 - w) / 2 : 10;
    int top = c.vcentre ? 5 + (50 - h) / 2 : 5;
    EXPECT_EQ(p.ink_bounds(), (gfx::Rect{left, top, left + w, top + h})) << c.format;
  }
}

TEST_F(FormattedText, AmpersandUnderlinesTheNextCharacter) {
  Picture p(200, 40);
  SetBkMode(p.dc(), TRANSPARENT);
  RECT r{0, 0, 200, 40};
  // Measuring overwrites its rectangle, so it gets a copy and the drawing below keeps the full
  // one.
  RECT calc = r;
  DrawText(p.dc(), "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, Width(p.dc(), "File"));
  DrawText(p.dc(), "&File", -1, &r, DT_SINGLELINE);
  Picture plain(200, 40);
  SetBkMode(plain.dc(), TRANSPARENT);
  DrawText(plain.dc(), "File", -1, &r, DT_SINGLELINE);
  // The difference is one short line under the F and nothing under the rest.
  int f = Width(p.dc(), "F");
  gfx::Rect diff;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (p.at(x, y) != plain.at(x, y)) diff = diff.unite({x, y, x + 1, y + 1});
  ASSERT_FALSE(diff.empty());
  EXPECT_EQ(diff.height(), 1);
  EXPECT_GE(diff.left, 0);
  EXPECT_LE(diff.right, f);

  // "&&" is one ampersand; DT_NOPREFIX leaves every ampersand as it is.
  RECT a{0, 0, 200, 40}, b{0, 0, 200, 40};
  DrawText(p.dc(), "Rock && Roll", -1, &a, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(a.right, Width(p.dc(), "Rock & Roll"));
  DrawText(p.dc(), "&File", -1, &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(b.right, Width(p.dc(), "&File"));
}

TEST_F(FormattedText, TabsStopAtTheirPositions) {
  Picture p(300, 30);
  TEXTMETRIC tm;
  GetTextMetrics(p.dc(), &tm);
  RECT r{0, 0, 300, 30};
  DrawText(p.dc(), "a\tb", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  // Without given stops, tabs fall every eight average character widths, so the b begins at the
  // first of them.
  EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + Width(p.dc(), "b"));

  int stops[] = {40, 100};
  DWORD extent = GetTabbedTextExtent(p.dc(), "x\ty\tz", 5, 2, stops);
  EXPECT_EQ(LOWORD(extent), 100 + Width(p.dc(), "z"));
  EXPECT_EQ(HIWORD(extent), static_cast<WORD>(tm.tmHeight));
  int every[] = {30};
  // A single stop repeats at its own interval: y starts at 30 and z at 60.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(p.dc(), "x\ty\tz", 5, 1, every)), 60 + Width(p.dc(), "z"));

  // Drawn: the last piece starts at the second stop from the origin, and the result is the extent.
  SetBkColor(p.dc(), RGB(192, 192, 192));
  // The last argument is where the stops are counted from. With 10 there, the stop at 100 puts z
  // at 110, and the returned width still excludes the starting offset.
  LONG drawn = TabbedTextOut(p.dc(), 10, 0, "x\ty\tz", 5, 2, stops, 10);
  EXPECT_EQ(static_cast<DWORD>(drawn), extent);
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{10, 0, 110 + Width(p.dc(), "z"), tm.tmHeight}));
  // Grey and black together fill the box, so the gaps jumped by the tabs are painted with the
  // background too.
  EXPECT_EQ(p.count(kGrey) + p.count(0), (100 + Width(p.dc(), "z")) * tm.tmHeight);
}

TEST_F(FormattedText, GrayStringPaintsPartOfTheText) {
  Picture full(120, 30), gray(120, 30);
  SetBkMode(full.dc(), TRANSPARENT);
  TextOut(full.dc(), 5, 5, "Disabled", 8);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_TRUE(GrayString(gray.dc(), blue, nullptr, reinterpret_cast<LPARAM>("Disabled"), 8, 5, 5, 0, 0));
  int text = full.count(0), grayed = gray.count(0x0000FF);
  // The share that survives depends on how the glyphs meet the pattern, so the limits are wide:
  // between a quarter and three quarters.
  EXPECT_GT(grayed, text / 4);
  EXPECT_LT(grayed, text * 3 / 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x)
      if (gray.at(x, y) != 0xFFFFFF) {
        // Graying may drop pixels of the text but must not add or shift any.
        EXPECT_EQ(full.at(x, y), 0u) << x << "," << y;
      }
  DeleteObject(blue);
}

// Draws at 0,0 in the DC it is handed; the caller's position is applied by GrayString, which is
// why the ink appears at 2,2.
BOOL PaintBlock(HDC dc, LPARAM, int) {
  RECT r{0, 0, 10, 6};
  return FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Its FALSE must come back as the result of GrayString.
BOOL PaintNothing(HDC, LPARAM, int) { return FALSE; }

TEST_F(FormattedText, GrayStringTakesAnOutputProcedure) {
  Picture p(20, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_TRUE(GrayString(p.dc(), red, reinterpret_cast<void*>(&PaintBlock), 0, 0, 2, 2, 10, 6));
  EXPECT_EQ(p.count(0xFF0000), 30);  // half of what the procedure drew
  EXPECT_EQ(p.ink_bounds(), (gfx::Rect{2, 2, 12, 8}));
  EXPECT_FALSE(GrayString(p.dc(), red, reinterpret_cast<void*>(&PaintNothing), 0, 0, 2, 2, 10, 6));
  // With a procedure and a zero length there is no text to take a size from, so a zero width and
  // height fail.
  EXPECT_FALSE(GrayString(p.dc(), red, reinterpret_cast<void*>(&PaintBlock), 0, 0, 2, 2, 0, 0));
  DeleteObject(red);
}

}  // namespace
