// Options > Fonts... on the headless host, used as a user uses it: the faces and sizes offered,
// the sample redrawn at once for every choice, OK laying the list out in the new font (rows,
// columns, index, bar, scrolling to the end), Cancel leaving everything as it was, Help, and a
// dialog that cannot be made.
#include "dialogs/dialog_parts.h"
#include "dialogs/font_dialog.h"
#include "help/help_viewer.h"
#include "listview/list_view.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using screen_checks::Ink;

namespace {

constexpr int kSans = 0, kFixed = 2;      // places in the face list
constexpr int k14 = 3, k18 = 4, k24 = 5;  // places in a raster face's size list

// The sizes of a face made for the display, as the platform describes them, in the order it
// gives them.
std::vector<LOGFONT> DisplaySizes(const char* face) {
  struct Found {
    int dpi;
    std::vector<LOGFONT> fonts;
  } found;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  found.dpi = GetDeviceCaps(ic, LOGPIXELSY);
  EnumFonts(
      ic, face,
      [](const LOGFONT* lf, const TEXTMETRIC* tm, int, LPARAM data) {
        Found* f = reinterpret_cast<Found*>(data);
        if (tm->tmDigitizedAspectY == f->dpi) f->fonts.push_back(*lf);
        return 1;
      },
      reinterpret_cast<LPARAM>(&found));
  DeleteDC(ic);
  return found.fonts;
}

LOGFONT Styled(LOGFONT lf, bool bold, bool italic = false, bool underline = false) {
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  return lf;
}

TEXTMETRIC MetricsOf(const LOGFONT& lf) {
  HDC dc = CreateCompatibleDC(0);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return tm;
}

// The black pixels text leaves when drawn with its top left at (x, y) in a w x h picture.
Ink TextInk(const LOGFONT& lf, const std::string& text, int w, int h, int x, int y, UINT align = TA_LEFT) {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, w, h, WHITENESS);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, align);
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  Ink ink;
  ink.width = w;
  ink.height = h;
  for (int py = 0; py < h; py++)
    for (int px = 0; px < w; px++) ink.dots.push_back((GetPixel(dc, px, py) & 0xFFFFFF) == 0);
  SelectObject(dc, old_font);
  DeleteObject(font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

class FontDialogTest : public ProgramTest {
 protected:
  void SetUp() override { ProgramTest::SetUp(); }

  void Start(int records, const std::string& settings = "", const platform::Program& program = kSonafile) {
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << settings;
    screen_checks::WriteCollection(temp_.file("albums.sfd"), records);
    ASSERT_TRUE(session_.Start(program, {temp_.file("albums.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, records);
  }

  void Open() {
    ASSERT_TRUE(session_.ChooseMenu("Options", "Fonts...")) << session_.Error();
    ASSERT_EQ(session_.ActiveTitle(), "Select Font") << session_.Dump();
  }
  void Do(const std::string& chord) { ASSERT_TRUE(session_.Key(chord)) << chord << ": " << session_.Error(); }
  void Click(int id) { ASSERT_TRUE(session_.ClickControl(id)) << id << ": " << session_.Error(); }

  HWND Control(int id) { return GetDlgItem(session_.ActiveWindow(), id); }
  std::vector<std::string> Items(int id) {
    std::vector<std::string> items;
    HWND list = Control(id);
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
      char text[64] = {};
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  int Selected(int id) { return static_cast<int>(SendMessage(Control(id), LB_GETCURSEL, 0, 0)); }
  void ClickItem(int id, int index) {
    HWND list = Control(id);
    RECT r{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    ASSERT_TRUE(session_.Click(p.x, p.y)) << session_.Error();
  }

  // A window's client area on the screen.
  RECT ClientOnScreen(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
  }
  Ink SampleInk() { return screen_checks::ScreenInk(session_, ClientOnScreen(Control(IDC_SAMPLE))); }

  // The first row of a window's client area that is black all across: the header's bottom line.
  int HeaderLine(HWND window) {
    Ink ink = screen_checks::ScreenInk(session_, ClientOnScreen(window));
    for (int y = 0; y < ink.height; y++) {
      bool all = true;
      for (int x = 0; x < ink.width && all; x++) all = ink.at(x, y);
      if (all) return y;
    }
    return -1;
  }

  // The header band of a window (the sample or the list) is drawn in lf: its bottom line one row
  // above the font's line height, and the label "ARTIST" at x in the font's own glyphs.
  void ExpectHeaderIn(HWND window, const LOGFONT& lf, int x) {
    const TEXTMETRIC tm = MetricsOf(lf);
    const int line = tm.tmHeight + tm.tmExternalLeading;
    EXPECT_EQ(HeaderLine(window), line - 1);
    const RECT client = ClientOnScreen(window);
    // The label's cell from the pixel after the edge before it, without the bottom line, with
    // room for a slanted last letter.
    const int left = x - tm.tmAveCharWidth + 1;
    const int w = LOWORD(GetTextExtentFor(lf, "ARTIST")) + 2 * tm.tmAveCharWidth;
    const RECT cell{client.left + left, client.top, client.left + left + w, client.top + line - 1};
    Ink shown = screen_checks::ScreenInk(session_, cell);
    Ink expected = TextInk(lf, "ARTIST", w, line - 1, x - left, 0);
    EXPECT_TRUE(shown == expected) << screen_checks::Compare(shown, expected);
  }
  static DWORD GetTextExtentFor(const LOGFONT& lf, const char* text) {
    HDC dc = CreateCompatibleDC(0);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    DWORD extent = GetTextExtent(dc, text, lstrlen(text));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return extent;
  }

  // The record rows of the sample that hold ink, counted from 1, for a font of that line height.
  std::vector<int> SampleRows(int line) {
    Ink ink = SampleInk();
    std::vector<int> rows;
    for (int r = 1; r * line < ink.height; r++)
      for (int y = r * line; y < (r + 1) * line && y < ink.height; y++)
        if (ink.RowHasInk(y)) {
          rows.push_back(r);
          break;
        }
    return rows;
  }
};

TEST_F(FontDialogTest, OpensOnTheDisplaysFacesAndSizesWithTheSampleOfTheList) {
  Start(3, "Status=1\n");
  Open();
  // Centred over the main window, with the hint in the status bar.
  RECT dialog, main;
  GetWindowRect(session_.ActiveWindow(), &dialog);
  GetWindowRect(MainWindow, &main);
  EXPECT_LE(std::abs((dialog.left + dialog.right) - (main.left + main.right)), 1);
  EXPECT_LE(std::abs((dialog.top + dialog.bottom) - (main.top + main.bottom)), 1);
  RECT client;
  GetClientRect(MainWindow, &client);
  Ink bar = screen_checks::ScreenInk(session_, screen_checks::BarTextRect());
  Ink hint = screen_checks::ExpectedBarInk(client.right, "Select display font, size, and style preferences",
                                           screen_checks::Total(3), client.right - 10);
  EXPECT_TRUE(bar == hint) << screen_checks::Compare(bar, hint);

  // The raster faces in the platform's order, and the first face's display sizes in points,
  // a one-digit size after a blank; the font as it stands is chosen.
  EXPECT_EQ(Items(IDC_FACE_LIST), (std::vector<std::string>{"Sans Serif", "Serif", "Fixed"}));
  EXPECT_EQ(Items(IDC_SIZE_LIST), (std::vector<std::string>{" 8", "10", "12", "14", "18", "24"}));
  EXPECT_EQ(Selected(IDC_FACE_LIST), 0);
  EXPECT_EQ(Selected(IDC_SIZE_LIST), 0);
  for (int id : {IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE}) EXPECT_FALSE(IsDlgButtonChecked(session_.ActiveWindow(), id));

  // The sample: the list's header and its three records in the first size of the first face.
  const LOGFONT first = Styled(DisplaySizes("Sans Serif")[0], false);
  const TEXTMETRIC tm = MetricsOf(first);
  ExpectHeaderIn(Control(IDC_SAMPLE), first, tm.tmAveCharWidth);
  EXPECT_EQ(SampleRows(tm.tmHeight + tm.tmExternalLeading), (std::vector<int>{1, 2, 3}));
}

TEST_F(FontDialogTest, ChoosingAFaceOrASizeRedrawsTheSampleAtOnce) {
  Start(10);
  Open();
  const HWND sample = Control(IDC_SAMPLE);
  const std::vector<LOGFONT> sans = DisplaySizes("Sans Serif"), fixed = DisplaySizes("Fixed");

  ClickItem(IDC_SIZE_LIST, k18);
  EXPECT_EQ(Selected(IDC_SIZE_LIST), k18);
  ExpectHeaderIn(sample, Styled(sans[k18], false), MetricsOf(sans[k18]).tmAveCharWidth);

  // Another face lists its own sizes and starts again at its first.
  ClickItem(IDC_FACE_LIST, kFixed);
  EXPECT_EQ(Items(IDC_SIZE_LIST).size(), fixed.size());
  EXPECT_EQ(Selected(IDC_SIZE_LIST), 0);
  ExpectHeaderIn(sample, Styled(fixed[0], false), MetricsOf(fixed[0]).tmAveCharWidth);

  // The face already listed keeps the size chosen in it.
  ClickItem(IDC_SIZE_LIST, k14);
  const Ink at14 = SampleInk();
  ClickItem(IDC_FACE_LIST, kFixed);
  EXPECT_EQ(Selected(IDC_SIZE_LIST), k14);
  EXPECT_TRUE(SampleInk() == at14);

  // The keyboard chooses as the mouse does: Alt+F to the faces, then up to Serif.
  Do("alt+f");
  Do("up");
  EXPECT_EQ(Selected(IDC_FACE_LIST), 1);
  EXPECT_EQ(Selected(IDC_SIZE_LIST), 0);
  const LOGFONT serif = DisplaySizes("Serif")[0];
  ExpectHeaderIn(sample, Styled(serif, false), MetricsOf(serif).tmAveCharWidth);
}

TEST_F(FontDialogTest, BoldItalicAndUnderlineRedrawTheSampleAndUndoThemselves) {
  Start(3);
  Open();
  ClickItem(IDC_SIZE_LIST, k14);
  const LOGFONT size = DisplaySizes("Sans Serif")[k14];
  const Ink plain = SampleInk();
  struct Case {
    int id;
    const char* chord;
    bool bold, italic, underline;
  } cases[] = {
      {IDC_BOLD, "alt+b", true, false, false},
      {IDC_ITALIC, "alt+i", false, true, false},
      {IDC_UNDERLINE, "alt+u", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chord);
    const LOGFONT styled = Styled(size, c.bold, c.italic, c.underline);
    Click(c.id);
    EXPECT_TRUE(IsDlgButtonChecked(session_.ActiveWindow(), c.id));
    EXPECT_FALSE(SampleInk() == plain);
    ExpectHeaderIn(Control(IDC_SAMPLE), styled, MetricsOf(styled).tmAveCharWidth);
    Click(c.id);
    EXPECT_TRUE(SampleInk() == plain);
    // The same by the box's letter.
    Do(c.chord);
    EXPECT_TRUE(IsDlgButtonChecked(session_.ActiveWindow(), c.id));
    ExpectHeaderIn(Control(IDC_SAMPLE), styled, MetricsOf(styled).tmAveCharWidth);
    Do(c.chord);
    EXPECT_TRUE(SampleInk() == plain);
  }
}

// With the index column on: a large bold font, OK, and the list is measured, laid out and drawn
// in it; the bar that no longer fits moves to the middle row; the keys and the wheel reach the
// last record, which shows on the last whole row with its number right-aligned in the index.
TEST_F(FontDialogTest, OkLaysTheListOutInTheNewFontAndItScrollsToTheEnd) {
  Start(200, "Index=1\n");
  for (int i = 0; i < 25; i++) Do("down");
  ASSERT_EQ(HighlightRow, 26);
  Open();
  ClickItem(IDC_SIZE_LIST, k24);
  Click(IDC_BOLD);
  screen_checks::KeepScreenshot(session_, temp_, "font-dialog.png");
  Do("return");
  ASSERT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(FontBold, 1);
  EXPECT_EQ(SizeIndex, k24);
  EXPECT_EQ(FaceIndex, kSans);

  const LOGFONT font = Styled(DisplaySizes("Sans Serif")[k24], true);
  const TEXTMETRIC tm = MetricsOf(font);
  const int line = tm.tmHeight + tm.tmExternalLeading, cw = tm.tmAveCharWidth;
  EXPECT_EQ(LineHeight, line);
  EXPECT_EQ(CharWidth, cw);
  EXPECT_EQ(PageRows, ClientHeight / line - 1);
  EXPECT_EQ(HighlightRow, PageRows / 2);
  EXPECT_EQ(MaxTopIndex, (200 * line - ClientHeight) / line + 2);
  EXPECT_EQ(MaxLeftColumn, (RowWidth() * cw - ClientWidth) / cw + 2);

  // The header in the new font: the index cell's black edge at 5 character widths, the first
  // label after it; the bar on its row.
  const RECT list = ClientOnScreen(ListWindow);
  ExpectHeaderIn(ListWindow, font, 6 * cw);
  EXPECT_EQ(session_.Pixel(list.left + 5 * cw, list.top + line / 2), 0x000000u);
  EXPECT_EQ(session_.Pixel(list.right - 2, list.top + HighlightRow * line + 1), 0x000000u);

  // The index column of a record row: its number ending at 5 character widths, in the new font.
  auto expect_number = [&](int row, int record) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", record + 1);
    const RECT cell{list.left, list.top + row * line, list.left + 6 * cw, list.top + (row + 1) * line};
    Ink shown = screen_checks::ScreenInk(session_, cell);
    Ink expected = TextInk(font, number, 6 * cw, line, 5 * cw, 0, TA_RIGHT);
    // The bar's row is drawn in the window colour on black: compare what is not background.
    if (row == HighlightRow)
      for (size_t i = 0; i < shown.dots.size(); i++) shown.dots[i] = !shown.dots[i];
    EXPECT_TRUE(shown == expected) << "row " << row << ": " << screen_checks::Compare(shown, expected);
  };
  expect_number(1, TopIndex);

  // Page Down to the end: the last record on the last whole row.
  for (int i = 0; i < 200 && TopIndex < MaxTopIndex; i++) Do("pagedown");
  EXPECT_EQ(TopIndex, MaxTopIndex);
  EXPECT_EQ(RowRecord(PageRows), 199);
  expect_number(PageRows, 199);
  EXPECT_EQ(GetScrollPos(ListWindow, SB_VERT), MaxTopIndex);

  // The wheel back to the top and down to the end again.
  const POINT over{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
  for (int i = 0; i < 200 && TopIndex > 0; i++) ASSERT_TRUE(session_.Wheel(over.x, over.y, 5)) << session_.Error();
  EXPECT_EQ(TopIndex, 0);
  expect_number(1, 0);
  for (int i = 0; i < 200 && TopIndex < MaxTopIndex; i++) ASSERT_TRUE(session_.Wheel(over.x, over.y, -5));
  EXPECT_EQ(TopIndex, MaxTopIndex);
  expect_number(PageRows, 199);
  expect_number(PageRows / 2, RowRecord(PageRows / 2));
  screen_checks::KeepScreenshot(session_, temp_, "list-large-bold.png");
}

TEST_F(FontDialogTest, CancelEscapeAndCloseLeaveTheFontAndTheListAsTheyWere) {
  Start(30);
  const RECT list = ClientOnScreen(ListWindow);
  const Ink before = screen_checks::ScreenInk(session_, list);
  const short line = LineHeight, cw = CharWidth, rows = PageRows;
  const SIZETABLE sizes = SizeTable;
  for (const char* how : {"cancel", "escape", "alt+f4"}) {
    SCOPED_TRACE(how);
    Open();
    ClickItem(IDC_FACE_LIST, kFixed);
    ClickItem(IDC_SIZE_LIST, k18);
    Click(IDC_BOLD);
    Click(IDC_UNDERLINE);
    if (std::string(how) == "cancel")
      Click(IDCANCEL);
    else
      Do(how);
    ASSERT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
    EXPECT_EQ(FaceIndex, 0);
    EXPECT_EQ(SizeIndex, 0);
    EXPECT_EQ(FontBold + FontItalic + FontUnderline, 0);
    EXPECT_EQ(std::memcmp(&SizeTable, &sizes, sizeof sizes), 0);
    EXPECT_EQ(LineHeight, line);
    EXPECT_EQ(CharWidth, cw);
    EXPECT_EQ(PageRows, rows);
    Ink after = screen_checks::ScreenInk(session_, list);
    EXPECT_TRUE(after == before) << screen_checks::Compare(after, before);
  }
}

// A size remembered beyond those the face now lists chooses the face's first size, in the list
// and in the sample, and OK keeps that one.
TEST_F(FontDialogTest, ASizeBeyondTheListedOnesChoosesTheFirst) {
  SizeIndex = 20;
  Start(3);
  Open();
  EXPECT_EQ(Selected(IDC_SIZE_LIST), 0);
  const LOGFONT first = Styled(DisplaySizes("Sans Serif")[0], false);
  ExpectHeaderIn(Control(IDC_SAMPLE), first, MetricsOf(first).tmAveCharWidth);
  Do("return");
  EXPECT_EQ(SizeIndex, 0);
  EXPECT_EQ(LineHeight, MetricsOf(first).tmHeight + MetricsOf(first).tmExternalLeading);
}

TEST_F(FontDialogTest, HelpOpensTheFontsTopicAndTheDialogStays) {
  Start(3);
  Open();
  const HWND dialog = session_.ActiveWindow();
  Click(IDC_HELP);
  DWORD context = 0;
  ASSERT_TRUE(help::ShownContext(&context)) << session_.Dump();
  EXPECT_EQ(context, 540u);
  EXPECT_EQ(help::ShownFile(), "SONAFILE.HLP");
  EXPECT_TRUE(session_.ExpectText(help::kTitleId, "Fonts...")) << session_.Error();
  Do("alt+f4");
  EXPECT_EQ(help::ViewerWindow(), 0);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(session_.ActiveWindow(), dialog);
  Do("escape");
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
}

// The program without its Select Font template: the dialog call fails with -1, which must not
// count as OK (the list would be measured in the display font it has never been laid out in).
std::vector<res::Dialog> g_dialogs;
res::Module g_module;

TEST_F(FontDialogTest, ADialogThatCannotBeMadeChangesNothing) {
  for (size_t i = 0; i < SonafileResources.dialog_count; i++)
    if (std::strcmp(SonafileResources.dialogs[i].name, "FONTS") != 0) g_dialogs.push_back(SonafileResources.dialogs[i]);
  ASSERT_LT(g_dialogs.size(), SonafileResources.dialog_count);
  g_module = SonafileResources;
  g_module.dialogs = g_dialogs.data();
  g_module.dialog_count = g_dialogs.size();
  const platform::Program without_fonts = {WinMain, &g_module, "SONAFILE"};
  Start(3, "", without_fonts);
  const short line = LineHeight, cw = CharWidth;
  ASSERT_TRUE(session_.ChooseMenu("Options", "Fonts...")) << session_.Error();
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
  EXPECT_EQ(LineHeight, line);
  EXPECT_EQ(CharWidth, cw);
}

}  // namespace
