// Painting the record list: the header band, the record rows and the highlight bar.
#include "core/record_store.h"
#include "listview/list_columns.h"
#include "listview/list_view.h"
#include "shell/main_window.h"
#include "shell/settings.h"

short TopIndex = 0;
short MaxTopIndex = 0;
short LeftColumn = 0;
short MaxLeftColumn = 0;
short HighlightRow = 1;
short PageRows = 0;
short ClientWidth = 0;
short ClientHeight = 0;
// Measured from the window's font when the list window is created.
short LineHeight = 0;
short CharWidth = 0;
short FoundRecord = -1;

int RowRecord(int row) { return TopIndex + row - 1; }

void PaintHeader(HDC dc, const RECT* band, int char_width, int line_height, int left_column) {
  const int left = band->left, top = band->top, right = band->right;

  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RECT strip = {left, top, right, top + line_height};
  FillRect(dc, &strip, face);
  DeleteObject(face);

  HGDIOBJ white = GetStockObject(WHITE_PEN);
  HGDIOBJ black = GetStockObject(BLACK_PEN);
  HGDIOBJ old_pen = SelectObject(dc, black);
  MoveTo(dc, left, top + line_height - 1);
  LineTo(dc, right, top + line_height - 1);

  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);

  int x = (1 - left_column) * char_width;
  int cell_left = left;
  // Each cell: a white left and top edge, and a black right edge one character before the
  // next column's text.
  auto cell = [&](const char* label, int width) {
    SelectObject(dc, white);
    MoveTo(dc, cell_left, top + line_height - 2);
    LineTo(dc, cell_left, top);
    if (label) TextOut(dc, x, 0, label, lstrlen(label));
    x += width * char_width;
    LineTo(dc, x - char_width, top);
    SelectObject(dc, black);
    LineTo(dc, x - char_width, top + line_height);
    cell_left = x - char_width + 1;
  };
  if (ShowIndex) cell(nullptr, INDEX_COLUMN_WIDTH);
  for (const ListColumn& column : ListColumns)
    if (ViewMask[column.Mask]) cell(column.Label, column.Width);

  SelectObject(dc, white);
  MoveTo(dc, cell_left, top + line_height - 2);
  LineTo(dc, cell_left, top);
  LineTo(dc, right, top);

  SelectObject(dc, old_pen);
  SetBkMode(dc, OPAQUE);
}

void PaintRecordRow(HDC dc, int record, int x, int y, int right, int char_width) {
  if (record < 0 || record >= RecordCount || !RecordTable[record]) return;
  const MusicRecord* rec = RecordTable[record];

  if (ShowIndex) {
    char number[8];
    int length = wsprintf(number, "%4d", record + 1);
    SetTextAlign(dc, TA_RIGHT);
    TextOut(dc, x + 4 * char_width, y, number, length);
    SetTextAlign(dc, TA_LEFT);
    x += INDEX_COLUMN_WIDTH * char_width;
  }
  for (int c = 0; c < ListColumnCount; c++) {
    const ListColumn& column = ListColumns[c];
    if (!ViewMask[column.Mask]) continue;
    // The first column is always drawn; after it, a row stops at the first column that starts at
    // or beyond the right edge, so that a narrow repaint draws little.
    if (c > 0 && x >= right) break;
    TextOut(dc, x, y, FieldPtr(rec, column.Field), FieldLength(rec, column.Field));
    x += column.Width * char_width;
  }
}

void SetRowHighlight(int row, BOOL on) {
  // Row 0 is the header band, and "no bar" is row 0: there is never a bar to draw or clear there.
  if (row < 1) return;
  const int rec = RowRecord(row);
  HDC dc = GetDC(ListWindow);
  if (!dc) return;
  RECT client;
  GetClientRect(ListWindow, &client);
  HFONT font = CreateDisplayFont();
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);

  const int x = (1 - LeftColumn) * CharWidth;
  const int y = row * LineHeight;
  RECT band = {client.left, y, client.right, y + LineHeight};
  HBRUSH brush;
  if (on) {
    brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
    SetTextColor(dc, GetSysColor(rec == FoundRecord ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOW));
  } else {
    brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  FillRect(dc, &band, brush);
  if (rec >= 0 && rec < RecordCount) PaintRecordRow(dc, rec, x, y, client.right, CharWidth);

  SelectObject(dc, old_font);
  ReleaseDC(ListWindow, dc);
  DeleteObject(brush);
  DeleteObject(font);
}

void PaintList(HWND window) {
  const int highlighted = RowRecord(HighlightRow);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const int update_bottom = ps.rcPaint.bottom;
  RECT client;
  GetClientRect(window, &client);

  HFONT font = CreateDisplayFont();
  HGDIOBJ old_font = SelectObject(dc, font);
  PaintHeader(dc, &client, CharWidth, LineHeight, LeftColumn);

  auto row_colours = [&] {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  };
  row_colours();
  const int line = LineHeight > 0 ? LineHeight : 1;
  int last = TopIndex + update_bottom / line;
  if (last > RecordCount) last = RecordCount;
  const int x = (1 - LeftColumn) * CharWidth;
  for (int i = TopIndex; i < last; i++) {
    if (i == highlighted) {
      SetRowHighlight(HighlightRow, TRUE);
      row_colours();
    } else {
      PaintRecordRow(dc, i, x, (i - TopIndex + 1) * LineHeight, client.right, CharWidth);
    }
  }

  SelectObject(dc, old_font);
  EndPaint(window, &ps);
  DeleteObject(font);
}
