// What the list looks like: the header band's edges, the index column, the bar and the found
// record's colours, and where a row stops drawing.
#include "list_fixture.h"

#include "core/record_store.h"
#include "listview/list_view.h"
#include "shell/settings.h"
#include "user/user_internal.h"

namespace list_testing {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

class PaintTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    cw = CharWidth;
    lh = LineHeight;
    ASSERT_GT(cw, 2);
    ASSERT_GT(lh, 4);
  }
  void Repaint() {
    InvalidateRect(list, nullptr, TRUE);
    Idle();
  }
  int RowTop(int row) const { return row * lh; }
  // Ink in the part of a record row from x0 to x1, on the given paper.
  bool InkIn(int row, int x0, int x1, uint32_t paper) const {
    return InkColumns(x0, RowTop(row), x1, RowTop(row) + lh, paper).first >= 0;
  }
  int cw = 0, lh = 0;
};

TEST_F(PaintTest, HeaderCellsHaveWhiteLeftAndTopEdgesAndBlackRightEdges) {
  FillStore(3);
  ShowIndex = TRUE;
  SizeClient(900, 300);
  const uint32_t face = SysPixel(COLOR_BTNFACE);

  // The index cell: white from the window's left border to one character before the Artist
  // text, then its black right edge; the Artist cell's white left edge right after it.
  EXPECT_EQ(Pixel(0, 1), kWhite);
  EXPECT_EQ(Pixel(0, lh - 2), kWhite);
  EXPECT_EQ(Pixel(0, 0), kWhite);
  EXPECT_EQ(Pixel(5 * cw - 1, 0), kWhite);
  EXPECT_EQ(Pixel(5 * cw, 0), kBlack);
  EXPECT_EQ(Pixel(5 * cw, lh - 2), kBlack);
  EXPECT_EQ(Pixel(5 * cw + 1, lh / 2), kWhite);
  EXPECT_EQ(Pixel(5 * cw + 1, 0), kWhite);
  EXPECT_EQ(Pixel(2 * cw, lh / 2), face) << "the index cell has no label";
  // The Artist cell is 41 characters: its black edge stands one character before Title's text.
  EXPECT_EQ(Pixel(46 * cw, lh / 2), kBlack);
  EXPECT_EQ(Pixel(46 * cw - 1, lh / 2), face);
  EXPECT_EQ(Pixel(46 * cw + 1, lh / 2), kWhite);
  // The black line under the band, across the whole width.
  for (int x : {0, 3 * cw, 300, 899}) EXPECT_EQ(Pixel(x, lh - 1), kBlack) << "x " << x;
  // The labels are drawn in the window text colour on the face.
  EXPECT_GE(InkColumns(6 * cw, 1, 12 * cw, lh - 1, face).first, 6 * cw) << "ARTIST";
}

TEST_F(PaintTest, ScrolledSidewaysTheColumnsMoveButTheLeftBorderEdgeStays) {
  FillStore(3);
  ShowIndex = TRUE;
  SizeClient(900, 300);
  SendMessage(list, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(3, 0));
  Repaint();
  EXPECT_EQ(Pixel(0, lh / 2), kWhite);
  EXPECT_EQ(Pixel(2 * cw, lh / 2), kBlack) << "the index cell's edge, 3 characters further left";
  EXPECT_EQ(Pixel(43 * cw, lh / 2), kBlack) << "the Artist cell's edge";
}

TEST_F(PaintTest, IndexNumbersAreRightAlignedBeforeTheArtistColumn) {
  FillStore(1000);
  ShowIndex = TRUE;
  SizeClient(900, 14 * LineHeight);
  const uint32_t paper = SysPixel(COLOR_WINDOW);
  HighlightRow = 13;  // out of the way
  Repaint();

  // "   1" and "  11" end in the same glyph: a right-aligned column ends both at one place.
  auto one = InkColumns(cw, RowTop(1), 6 * cw, RowTop(2), paper);
  auto eleven = InkColumns(cw, RowTop(11), 6 * cw, RowTop(12), paper);
  ASSERT_GE(one.first, 0);
  EXPECT_EQ(one.second, eleven.second);
  EXPECT_LT(one.second, 5 * cw);
  EXPECT_LT(eleven.first, one.first);
  EXPECT_FALSE(InkIn(1, 5 * cw, 6 * cw, paper)) << "the Artist text starts at 6 characters";
  EXPECT_TRUE(InkIn(1, 6 * cw, 7 * cw, paper));

  SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(990, 0));
  Repaint();
  auto thousand = InkColumns(cw, RowTop(10), 6 * cw, RowTop(11), paper);  // record index 999
  ASSERT_GE(thousand.first, 0);
  EXPECT_LT(thousand.second, 5 * cw);
  EXPECT_GE(thousand.second, 4 * cw);
  EXPECT_LT(thousand.first, one.first);
}

TEST_F(PaintTest, BarIsInverseAndTheFoundRecordUsesTheHighlightedTextColour) {
  FillStore(20);
  SizeClient(800, 300);
  const uint32_t band = SysPixel(COLOR_WINDOWTEXT);
  const uint32_t paper = SysPixel(COLOR_WINDOW);
  HighlightRow = 2;
  Repaint();
  // The band covers the full width; its text is in the window colour.
  EXPECT_EQ(Pixel(0, RowTop(2) + 1), band);
  EXPECT_EQ(Pixel(799, RowTop(2) + lh - 1), band);
  EXPECT_EQ(Pixel(799, RowTop(3)), paper);
  EXPECT_TRUE(InkIn(2, cw, 40 * cw, band));
  auto text = InkColumns(cw, RowTop(2), 40 * cw, RowTop(3), band);
  bool window_coloured_text = false;
  for (int y = RowTop(2); y < RowTop(3); y++)
    for (int x = text.first; x <= text.second; x++) window_coloured_text |= Pixel(x, y) == paper;
  EXPECT_TRUE(window_coloured_text);

  // The found record on the bar: its text takes the highlighted text colour, read at this paint.
  const int index[] = {COLOR_HIGHLIGHTTEXT};
  const COLORREF yellow[] = {RGB(255, 255, 0)};
  SetSysColors(1, index, yellow);
  FoundRecord = static_cast<short>(RowRecord(2));
  Repaint();
  int yellow_pixels = 0, window_pixels = 0;
  for (int y = RowTop(2); y < RowTop(3); y++)
    for (int x = cw; x < 40 * cw; x++) {
      yellow_pixels += Pixel(x, y) == 0xFFFF00;
      window_pixels += Pixel(x, y) == paper;
    }
  EXPECT_GT(yellow_pixels, 0);
  EXPECT_EQ(window_pixels, 0);
}

TEST_F(PaintTest, SystemColoursAreReadAtEveryPaint) {
  FillStore(3);
  SizeClient(600, 200);
  const int index[] = {COLOR_WINDOW, COLOR_BTNFACE};
  const COLORREF colours[] = {RGB(0, 128, 128), RGB(200, 0, 200)};
  SetSysColors(2, index, colours);
  Repaint();
  EXPECT_EQ(Pixel(41 * cw - 1, lh / 2), 0xC800C8u) << "header face";
  EXPECT_EQ(Pixel(40 * cw, RowTop(2) + 1), 0x008080u) << "row background";
  EXPECT_EQ(Pixel(590, RowTop(6)), 0x008080u) << "below the records";
}

TEST_F(PaintTest, RowsEndAtTheLastRecordAndAnEmptyDatabaseShowsTheHeaderAlone) {
  FillStore(5);
  SizeClient(800, 20 * LineHeight);
  const uint32_t paper = SysPixel(COLOR_WINDOW);
  HighlightRow = 1;
  Repaint();
  EXPECT_TRUE(InkIn(5, 0, 800, paper));
  for (int row = 6; row < 20; row++) EXPECT_FALSE(InkIn(row, 0, 800, paper)) << "row " << row;

  FillStore(0);
  SizeClient(800, 20 * LineHeight);
  Repaint();
  EXPECT_EQ(Pixel(0, lh - 1), kBlack) << "the header is there";
  for (int row = 1; row < 20; row++) EXPECT_FALSE(InkIn(row, 0, 800, paper)) << "row " << row;
}

TEST_F(PaintTest, BarOnARowWithoutARecordIsAnEmptyBandUntilTheNextFullPaint) {
  FillStore(20);
  SizeClient(800, 12 * LineHeight);  // an exact multiple: the list scrolls one record beyond
  SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
  ASSERT_EQ(RowRecord(11), 20);
  POINT p = RowPoint(11);
  Click(p.x, p.y);
  ASSERT_EQ(HighlightRow, 11);
  const uint32_t band = SysPixel(COLOR_WINDOWTEXT), paper = SysPixel(COLOR_WINDOW);
  EXPECT_EQ(Pixel(400, RowTop(11) + lh / 2), band);
  EXPECT_FALSE(InkIn(11, 0, 800, band)) << "no text on it";
  EXPECT_TRUE(InkIn(10, 0, 800, paper)) << "record 20 on the row above";
  Repaint();
  EXPECT_FALSE(InkIn(11, 0, 800, paper));
}

// With no bar (row 0, as after deleting the only record) a press or a scroll that clears or
// sets "the bar" must leave the header band alone.
TEST_F(PaintTest, NoBarMeansNothingIsDrawnOnTheHeaderRow) {
  FillStore(5);
  SizeClient(800, 12 * LineHeight);
  Repaint();
  HighlightRow = 0;
  const uint32_t face = Pixel(400, lh / 2);
  SetRowHighlight(0, TRUE);
  EXPECT_EQ(Pixel(400, lh / 2), face);
  POINT p = RowPoint(3);
  Click(p.x, p.y);
  EXPECT_EQ(HighlightRow, 3);
  EXPECT_EQ(Pixel(400, lh / 2), face);
}

// PaintRecordRow on a memory bitmap: which columns a row draws for a right edge.
TEST_F(PaintTest, RowStopsAtTheFirstColumnThatStartsAtOrBeyondTheRightEdge) {
  FillStore(1);
  MusicRecord* r = RecordTable[0];
  lstrcpy(r->Artist, "WWWWWWWWWWWW");
  lstrcpy(r->Title, "WWWWWWWWWWWW");
  lstrcpy(r->Label, "WWWWWWWWWWWW");

  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  const int width = 150 * cw, height = lh;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(0, screen);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HFONT font = CreateDisplayFont();
  HGDIOBJ old_font = SelectObject(dc, font);
  auto ink = [&](int x0, int x1) {
    for (int x = x0; x < x1; x++)
      for (int y = 0; y < height; y++)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) return true;
    return false;
  };

  struct Case {
    const char* what;
    bool artist_shown;
    int right;
    bool artist, title, label;
  } cases[] = {
      {"Artist is drawn even at a right edge of 0", true, 0, true, false, false},
      {"Title starts beyond the edge", true, 10 * cw, true, false, false},
      {"Title starts one pixel before the edge", true, 42 * cw + 1, true, true, false},
      {"Title starts at the edge", true, 42 * cw, true, false, false},
      {"without Artist, Title starting at the edge is not drawn", false, cw, false, false, false},
      {"without Artist, Title starts before the edge", false, cw + 1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewMask[MASK_ARTIST] = c.artist_shown;
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    PaintRecordRow(dc, 0, cw, 0, c.right, cw);
    const int title_at = c.artist_shown ? 42 * cw : cw;
    if (c.artist_shown) {
      EXPECT_EQ(ink(cw, 42 * cw), c.artist);
    }
    EXPECT_EQ(ink(title_at, title_at + 41 * cw), c.title);
    EXPECT_EQ(ink(title_at + 41 * cw, width), c.label);
  }

  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
}  // namespace list_testing
