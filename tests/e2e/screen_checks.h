// Looking at the screen of a headless run: where text left its black pixels, the status bar
// as the program should have drawn it, and the files and settings the runs start from.
#pragma once
#include "core/record_store.h"
#include "driver/session.h"
#include "shell/main_window.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace screen_checks {

// The black pixels of a rectangle: text, for the boxes and the status bar draw nothing else black
// inside the parts that are looked at.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> dots;
  bool at(int x, int y) const { return dots[static_cast<size_t>(y) * width + x]; }
  bool empty() const {
    for (bool d : dots)
      if (d) return false;
    return true;
  }
  bool RowHasInk(int y) const {
    for (int x = 0; x < width; x++)
      if (at(x, y)) return true;
    return false;
  }
  // The columns from `from` to `to`, one line of text per row, '#' for ink: what a failure
  // message shows.
  std::string Picture(int from = 0, int to = -1) const {
    if (to < 0 || to > width) to = width;
    std::string out;
    for (int y = 0; y < height; y++) {
      for (int x = from; x < to; x++) out += at(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  bool operator==(const Ink& other) const {
    return width == other.width && height == other.height && dots == other.dots;
  }
};

// Both pictures, cut to the columns around those where they differ.
inline std::string Compare(const Ink& shown, const Ink& expected) {
  if (shown.width != expected.width || shown.height != expected.height) return "(sizes differ)\n";
  int from = shown.width, to = -1;
  for (int x = 0; x < shown.width; x++)
    for (int y = 0; y < shown.height; y++)
      if (shown.at(x, y) != expected.at(x, y)) {
        from = std::min(from, x);
        to = std::max(to, x);
      }
  if (to < 0) return "(the same)\n";
  from = std::max(0, from - 8);
  to = std::min(shown.width, to + 9);
  return "shown, from x = " + std::to_string(from) + ":\n" + shown.Picture(from, to) + "expected:\n" +
         expected.Picture(from, to);
}

inline Ink ScreenInk(const driver::Session& session, const RECT& r) {
  Ink ink;
  ink.width = r.right - r.left;
  ink.height = r.bottom - r.top;
  ink.dots.resize(static_cast<size_t>(ink.width) * ink.height);
  for (int y = 0; y < ink.height; y++)
    for (int x = 0; x < ink.width; x++)
      ink.dots[static_cast<size_t>(y) * ink.width + x] = session.Pixel(r.left + x, r.top + y) == 0;
  return ink;
}

// The lines of a text area of `lines` lines that hold ink, from 0.
inline std::vector<int> InkedLines(const Ink& ink, int lines) {
  std::vector<int> found;
  int line_height = ink.height / lines;
  for (int line = 0; line < lines; line++)
    for (int y = line * line_height; y < (line + 1) * line_height; y++)
      if (ink.RowHasInk(y)) {
        found.push_back(line);
        break;
      }
  return found;
}

// The status bar of the main window on the screen, rows 2 to 23: its black top line left out.
inline RECT BarTextRect() {
  RECT client;
  GetClientRect(MainWindow, &client);
  POINT origin{0, client.bottom - STATUS_BAR_HEIGHT};
  ClientToScreen(MainWindow, &origin);
  return RECT{origin.x, origin.y + 2, origin.x + client.right, origin.y + STATUS_BAR_HEIGHT};
}

// The ink that the bar's texts should leave, drawn apart from the program: the hint with its left
// end at x = 10, the total (none when empty) with its right end at total_end, each with its top
// at 1 + (23 - h) / 2 in the bar, in the stock variable font made 3 smaller.
inline Ink ExpectedBarInk(int width, const std::string& hint, const std::string& total, int total_end) {
  Ink ink;
  ink.width = width;
  ink.height = STATUS_BAR_HEIGHT - 2;
  ink.dots.assign(static_cast<size_t>(width) * ink.height, false);
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, STATUS_BAR_HEIGHT);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  LOGFONT lf;
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  lf.lfHeight -= 3;
  lf.lfWidth = 0;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  PatBlt(dc, 0, 0, width, STATUS_BAR_HEIGHT, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  auto draw = [&](const std::string& text, int x, UINT align) {
    if (text.empty()) return;
    int h = HIWORD(GetTextExtent(dc, text.c_str(), 1));
    SetTextAlign(dc, align);
    TextOut(dc, x, 1 + (23 - h) / 2, text.c_str(), static_cast<int>(text.size()));
  };
  draw(hint, 10, TA_LEFT);
  draw(total, total_end, TA_RIGHT);
  for (int y = 0; y < ink.height; y++)
    for (int x = 0; x < width; x++)
      ink.dots[static_cast<size_t>(y) * width + x] = (GetPixel(dc, x, y + 2) & 0xFFFFFF) == 0;
  SelectObject(dc, old_font);
  DeleteObject(font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

inline std::string Total(int records) {
  char text[32];
  std::snprintf(text, sizeof text, "Total Records: %4d", records);
  return text;
}

// A collection of `count` made-up records.
inline void WriteCollection(const std::string& path, int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * RECORD_SIZE, 0);
  for (int i = 0; i < count; i++) {
    auto* record = reinterpret_cast<MusicRecord*>(&bytes[static_cast<size_t>(i) * RECORD_SIZE]);
    std::snprintf(record->Artist, sizeof record->Artist, "Artist %d", i);
    std::snprintf(record->Title, sizeof record->Title, "Title %d", i);
  }
  testing_support::WriteBytes(path, bytes);
}

// SONAFILE.INI with the bar on or off and, when client_width is not 0, a window whose client
// area is that wide.
inline void WriteSettings(const testing_support::TempDir& temp, bool bar, int client_width = 0) {
  std::ofstream ini(temp.windows_dir() + "/SONAFILE.INI");
  ini << "[SONAFILE]\nStatus=" << (bar ? 1 : 0) << "\n";
  if (client_width) {
    RECT r{0, 0, client_width, 400};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    ini << "WinPos=10 10 " << (r.right - r.left) << " " << (r.bottom - r.top) << "\n";
  }
}

// The pictures in docs/ (screens.md): kept in SONAFILE_SCREENSHOT_DIR when it is set.
inline void KeepScreenshot(driver::Session& session, const testing_support::TempDir& temp, const std::string& name) {
  const char* dir = std::getenv("SONAFILE_SCREENSHOT_DIR");
  const std::string path = std::string(dir ? dir : temp.path().c_str()) + "/" + name;
  ASSERT_TRUE(session.Screenshot(path)) << session.Error();
  EXPECT_TRUE(testing_support::FileExists(path));
}

}  // namespace screen_checks
