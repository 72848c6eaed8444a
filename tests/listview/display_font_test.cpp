// The display font: which faces and sizes the tables take, and the font made from them.
#include "list_fixture.h"

#include "dialogs/font_dialog.h"
#include "listview/list_view.h"

#include <cstring>
#include <string>
#include <vector>

namespace list_testing {
namespace {

LOGFONT Face(const char* name) {
  LOGFONT lf{};
  std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
  lf.lfWeight = FW_NORMAL;
  return lf;
}

TEXTMETRIC MadeFor(int dpi_x, int dpi_y, int height = 13) {
  TEXTMETRIC tm{};
  tm.tmHeight = height;
  tm.tmDigitizedAspectX = dpi_x;
  tm.tmDigitizedAspectY = dpi_y;
  return tm;
}

TEST(DisplayFontTables, OnlyRasterFacesAreTakenAndAtMost32) {
  FACETABLE table{};
  const TEXTMETRIC tm = MadeFor(96, 96);
  const LPARAM data = reinterpret_cast<LPARAM>(&table);
  struct Case {
    const char* face;
    int type;
    bool taken;
  } cases[] = {
      {"Raster", RASTER_FONTTYPE, true},
      {"Outline", TRUETYPE_FONTTYPE, false},
      {"Printer", DEVICE_FONTTYPE, false},
      {"Vector", 0, false},
      {"Raster on a device", RASTER_FONTTYPE | DEVICE_FONTTYPE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const short before = table.Count;
    LOGFONT lf = Face(c.face);
    EXPECT_NE(ENUMALLFACES(&lf, &tm, c.type, data), 0);
    EXPECT_EQ(table.Count, before + (c.taken ? 1 : 0));
    if (c.taken) {
      EXPECT_STREQ(table.Face[table.Count - 1], c.face);
    }
  }

  // A face name that fills all 32 bytes is cut to stay terminated.
  LOGFONT full = Face("");
  std::memset(full.lfFaceName, 'N', LF_FACESIZE);
  ENUMALLFACES(&full, &tm, RASTER_FONTTYPE, data);
  EXPECT_EQ(std::strlen(table.Face[table.Count - 1]), static_cast<size_t>(LF_FACESIZE - 1));

  int last = 1;
  while (table.Count < MAX_FACES) {
    LOGFONT lf = Face("More");
    last = ENUMALLFACES(&lf, &tm, RASTER_FONTTYPE, data);
  }
  EXPECT_EQ(last, 0) << "the 32nd face stops the enumeration";
  LOGFONT extra = Face("Extra");
  EXPECT_EQ(ENUMALLFACES(&extra, &tm, RASTER_FONTTYPE, data), 0);
  EXPECT_EQ(table.Count, MAX_FACES);
}

TEST(DisplayFontTables, OnlySizesMadeForTheDisplaysResolutionAreTaken) {
  SIZETABLE table{};
  table.LogPixelsX = 96;
  table.LogPixelsY = 96;
  const LPARAM data = reinterpret_cast<LPARAM>(&table);
  LOGFONT lf = Face("Raster");
  struct Case {
    int x, y;
    bool taken;
  } cases[] = {{96, 96, true}, {120, 120, false}, {96, 120, false}, {120, 96, false}, {96, 96, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    const short before = table.Count;
    TEXTMETRIC tm = MadeFor(c.x, c.y, 10 + before);
    EXPECT_NE(ENUMALLSIZES(&lf, &tm, RASTER_FONTTYPE, data), 0);
    EXPECT_EQ(table.Count, before + (c.taken ? 1 : 0));
  }
  // Each logical font stays with its own metrics.
  EXPECT_EQ(table.Metrics[0].tmHeight, 10);
  EXPECT_EQ(table.Metrics[1].tmHeight, 11);
  EXPECT_STREQ(table.Font[1].lfFaceName, "Raster");

  int last = 1;
  TEXTMETRIC tm = MadeFor(96, 96);
  while (table.Count < MAX_SIZES) last = ENUMALLSIZES(&lf, &tm, RASTER_FONTTYPE, data);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(ENUMALLSIZES(&lf, &tm, RASTER_FONTTYPE, data), 0);
  EXPECT_EQ(table.Count, MAX_SIZES);
}

class DisplayFontTest : public ListFixture {};

TEST_F(DisplayFontTest, CreationFillsTheTablesFromTheDisplay) {
  HDC dc = GetDC(list);
  ASSERT_TRUE(dc);
  EXPECT_EQ(SizeTable.LogPixelsX, GetDeviceCaps(dc, LOGPIXELSX));
  EXPECT_EQ(SizeTable.LogPixelsY, GetDeviceCaps(dc, LOGPIXELSY));
  ASSERT_GT(FaceTable.Count, 0);
  ASSERT_GT(SizeTable.Count, 1) << "the first face offers several sizes";

  // Every face taken is a raster face of the display, and every size is of the first face and
  // made for the display's resolution.
  struct Seen {
    std::string face;
    int type = -1;
  };
  for (int i = 0; i < FaceTable.Count; i++) {
    Seen seen{FaceTable.Face[i]};
    EnumFonts(
        dc, nullptr,
        [](const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data) {
          Seen* s = reinterpret_cast<Seen*>(data);
          if (s->face == lf->lfFaceName) s->type = type;
          return 1;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_TRUE(seen.type & RASTER_FONTTYPE) << seen.face;
  }
  for (int i = 0; i < SizeTable.Count; i++) {
    EXPECT_STREQ(SizeTable.Font[i].lfFaceName, FaceTable.Face[0]);
    EXPECT_EQ(SizeTable.Metrics[i].tmDigitizedAspectX, SizeTable.LogPixelsX);
    EXPECT_EQ(SizeTable.Metrics[i].tmDigitizedAspectY, SizeTable.LogPixelsY);
  }
  ReleaseDC(list, dc);
}

// A face index past the faces found names no face: the size table stays empty rather than
// taking one font of every face, outline faces included.
TEST_F(DisplayFontTest, AFaceIndexPastTheFacesFoundGivesNoSizes) {
  HDC dc = GetDC(list);
  ASSERT_TRUE(dc);
  FACETABLE faces{};
  SIZETABLE sizes{};
  FillFontTables(dc, &faces, &sizes, 0);
  ASSERT_GT(faces.Count, 0);
  ASSERT_LT(faces.Count, 32);
  EXPECT_GT(sizes.Count, 0);
  FillFontTables(dc, &faces, &sizes, faces.Count);
  EXPECT_EQ(sizes.Count, 0);
  ReleaseDC(list, dc);
}

TEST_F(DisplayFontTest, StyleChoicesAreWrittenIntoTheFontAndBoldIsAlways700) {
  ASSERT_GT(SizeTable.Count, 0);
  // clang-format off
  struct Case {
    short bold, italic, underline;
    int table_weight;
    int weight;
  } cases[] = {
      {0, 0, 0, FW_NORMAL, FW_NORMAL},
      {1, 0, 0, FW_SEMIBOLD, FW_BOLD},
      {0, 0, 0, FW_SEMIBOLD, FW_NORMAL},
      {0, 1, 1, FW_BOLD, FW_NORMAL},
      {1, 1, 0, FW_THIN, FW_BOLD},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight + c.italic * 10 + c.underline * 100 + c.table_weight * 1000);
    SizeTable.Font[SizeIndex].lfWeight = c.table_weight;
    FontBold = c.bold;
    FontItalic = c.italic;
    FontUnderline = c.underline;
    HFONT font = CreateDisplayFont();
    ASSERT_TRUE(font);
    LOGFONT made{};
    ASSERT_EQ(GetObject(font, sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfWeight, c.weight);
    EXPECT_EQ(made.lfItalic, c.italic);
    EXPECT_EQ(made.lfUnderline, c.underline);
    EXPECT_STREQ(made.lfFaceName, FaceTable.Face[0]);

    // The font drawn is the face chosen, in the weight asked for.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFace(dc, sizeof face, face);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    DeleteObject(font);
    EXPECT_STREQ(face, FaceTable.Face[0]);
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmItalic, c.italic);
    EXPECT_EQ(tm.tmUnderlined, c.underline);
  }
}

// The point sizes the size list shows: height without internal leading, in twips per pixel of the
// font's own resolution, rounded to points. A font or display that gives no resolution must not
// divide by zero.
TEST(FontSizes, PointSizesFromTheMetricsWithoutDividingByZero) {
  // clang-format off
  struct Case {
    int height, leading, aspect, display;
    int points;
  } cases[] = {
      {13, 2, 96, 96, 8},      // 11 pixels at 15 twips each
      {38, 6, 96, 96, 24},
      {15, 2, 120, 120, 8},    // made for a large-font screen: 12 twips a pixel
      {13, 2, 0, 96, 8},       // no resolution of its own: the display's
      {13, 2, 0, 0, 8},        // neither: 96 pixels per inch
      {13, 2, -5, 0, 8},
      {13, 2, 2000, 96, 0},    // finer than a twip: the truncated factor is 0
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " at " + std::to_string(c.aspect) + "/" + std::to_string(c.display));
    TEXTMETRIC tm{};
    tm.tmHeight = c.height;
    tm.tmInternalLeading = c.leading;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = c.aspect;
    EXPECT_EQ(FontPointSize(&tm, c.display), c.points);
  }
}

// A font whose metrics come back empty still leaves the list a row height and a column unit.
TEST(FontSizes, ListMetricsAreNeverZero) {
  auto metrics = [](int height, int external, int width) {
    TEXTMETRIC tm{};
    tm.tmHeight = height;
    tm.tmExternalLeading = external;
    tm.tmAveCharWidth = width;
    return tm;
  };
  const TEXTMETRIC system = metrics(16, 0, 8);
  // clang-format off
  struct Case {
    TEXTMETRIC font, fallback;
    short line, width;
  } cases[] = {
      {metrics(19, 1, 9), system, 20, 9},
      {metrics(0, 0, 9), system, 16, 9},
      {metrics(19, 0, 0), system, 19, 8},
      {metrics(0, 0, 0), system, 16, 8},
      {metrics(-3, 0, -1), system, 16, 8},
      {metrics(0, 0, 0), metrics(0, 0, 0), 1, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font.tmHeight * 100 + c.font.tmAveCharWidth);
    LineHeight = CharWidth = 0;
    TakeListMetrics(&c.font, &c.fallback);
    EXPECT_EQ(LineHeight, c.line);
    EXPECT_EQ(CharWidth, c.width);
  }
}

TEST_F(DisplayFontTest, FillSizeListListsTheSizesInPointsOrOneEmptyEntry) {
  HWND sizes =
      CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 60, 100, parent, 0, instance, nullptr);
  ASSERT_TRUE(sizes);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  auto items = [&] {
    std::vector<std::string> found;
    const int count = static_cast<int>(SendMessage(sizes, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
      char text[16] = {};
      SendMessage(sizes, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      found.push_back(text);
    }
    return found;
  };
  SIZETABLE table{};
  table.LogPixelsX = table.LogPixelsY = static_cast<short>(GetDeviceCaps(ic, LOGPIXELSY));
  table.Count = 7;  // whatever was there before
  EXPECT_EQ(FillSizeList(sizes, ic, "Serif", &table), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{" 8", "10", "12", "14", "18", "24"}));
  EXPECT_EQ(table.Count, 6);

  // No size for the display: one empty entry, the face at its default size; from the empty name
  // nothing is enumerated (it would be one font of every face).
  for (const char* face : {"No Such Face", ""}) {
    SCOPED_TRACE(face);
    SendMessage(sizes, LB_RESETCONTENT, 0, 0);
    std::memset(&table.Font[0], 0x55, sizeof table.Font[0]);
    EXPECT_EQ(FillSizeList(sizes, ic, face, &table), 0);
    EXPECT_EQ(table.Count, 0);
    EXPECT_EQ(items(), std::vector<std::string>{""});
    LOGFONT only_name{};
    std::strncpy(only_name.lfFaceName, face, LF_FACESIZE - 1);
    EXPECT_EQ(std::memcmp(&table.Font[0], &only_name, sizeof only_name), 0);
  }
  DeleteDC(ic);
  DestroyWindow(sizes);
}

// The empty size entry chosen: the face at the platform's default size, which the list is then
// measured and laid out in, never at 0.
TEST_F(DisplayFontTest, TheEmptySizeEntryGivesTheFaceAtItsDefaultSize) {
  SizeTable.Count = 0;
  SizeTable.Font[0] = LOGFONT{};
  std::strncpy(SizeTable.Font[0].lfFaceName, "Serif", LF_FACESIZE - 1);
  SizeIndex = 0;
  FontBold = 1;
  MeasureDisplayFont();
  HFONT font = CreateDisplayFont();
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  char face[LF_FACESIZE] = {};
  GetTextFace(dc, sizeof face, face);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  DeleteObject(font);
  EXPECT_STREQ(face, "Serif");
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_GT(tm.tmHeight, 0);
  EXPECT_EQ(LineHeight, tm.tmHeight + tm.tmExternalLeading);
  EXPECT_EQ(CharWidth, tm.tmAveCharWidth);
}

}  // namespace
}  // namespace list_testing
