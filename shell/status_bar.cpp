// The status bar along the bottom of the main window.
#include "shell/status_bar.h"

#include "core/record_store.h"
#include "shell/main_window.h"
#include "shell/settings.h"

HBITMAP StatusStrip;
HBITMAP SeparatorBitmap;
short PanelEdge;

// Bitmap 210's pieces: a left end, a middle that is stretched, a right end.
#define STRIP_END_WIDTH 5
#define STRIP_MIDDLE_LEFT 5
#define STRIP_MIDDLE_WIDTH 24
#define STRIP_RIGHT_END 62
#define SEPARATOR_WIDTH 10
#define TOTAL_PANEL_WIDTH 120
// Up to this edge the text panel is too narrow to share the bar with the record total.
#define MIN_PANEL_EDGE 250

void BuildStatusStrip(HWND window) {
  if (!ShowStatusBar) return;
  RECT client;
  GetClientRect(window, &client);
  int width = client.right;

  HBITMAP source = LoadBitmap(Instance, MAKEINTRESOURCE(IDB_STATUS_STRIP));
  if (StatusStrip) DeleteObject(StatusStrip);
  StatusStrip = 0;
  HDC dc = GetDC(window);
  if (!dc) {
    if (source) DeleteObject(source);
    return;
  }
  // A window too narrow for a bitmap keeps no strip; the bar is then simply not drawn.
  if (width > 0) StatusStrip = CreateCompatibleBitmap(dc, width, STATUS_BAR_HEIGHT);
  if (source && StatusStrip) {
    HDC from = CreateCompatibleDC(dc);
    HDC to = CreateCompatibleDC(dc);
    if (from && to) {
      HGDIOBJ old_from = SelectObject(from, source);
      HGDIOBJ old_to = SelectObject(to, StatusStrip);
      BitBlt(to, 0, 0, STRIP_END_WIDTH, STATUS_BAR_HEIGHT, from, 0, 0, SRCCOPY);
      if (width > STRIP_MIDDLE_LEFT)
        StretchBlt(to, STRIP_MIDDLE_LEFT, 0, width - STRIP_MIDDLE_LEFT, STATUS_BAR_HEIGHT, from, STRIP_MIDDLE_LEFT, 0,
                   STRIP_MIDDLE_WIDTH, STATUS_BAR_HEIGHT, SRCCOPY);
      // The piece is one column wider than what is left of the bitmap: the strip's last column
      // keeps the stretched middle.
      BitBlt(to, width - STRIP_END_WIDTH, 0, STRIP_END_WIDTH, STATUS_BAR_HEIGHT, from, STRIP_RIGHT_END, 0, SRCCOPY);
      SelectObject(from, old_from);
      SelectObject(to, old_to);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
  }
  ReleaseDC(window, dc);
  if (source) DeleteObject(source);
}

static void DrawStrip(HDC dc, const RECT& client) {
  HDC memory = CreateCompatibleDC(dc);
  if (memory && StatusStrip) {
    HGDIOBJ old = SelectObject(memory, StatusStrip);
    BitBlt(dc, 0, client.bottom - STATUS_BAR_HEIGHT, client.right - client.left, STATUS_BAR_HEIGHT, memory, 0, 0,
           SRCCOPY);
    SelectObject(memory, old);
  }
  PanelEdge = static_cast<short>(client.right - TOTAL_PANEL_WIDTH);
  if (memory && SeparatorBitmap && PanelEdge > MIN_PANEL_EDGE) {
    HGDIOBJ old = SelectObject(memory, SeparatorBitmap);
    BitBlt(dc, PanelEdge, client.bottom - STATUS_BAR_HEIGHT, SEPARATOR_WIDTH, STATUS_BAR_HEIGHT, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
}

void DrawStatusStrip(HWND window) {
  if (!ShowStatusBar) return;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  if (!dc) return;
  DrawStrip(dc, client);
  ReleaseDC(window, dc);
}

// The top of a text of height h, centred in the bar below its dark top line.
static int TextTop(const RECT& client, int h) {
  return client.bottom - (STATUS_BAR_HEIGHT - 1) + (STATUS_BAR_HEIGHT - 1 - h) / 2;
}

// The stock variable font, 3 pixels smaller; 0 (the device context's own font) without it.
static HFONT StatusFont() {
  HGDIOBJ stock = GetStockObject(ANSI_VAR_FONT);
  LOGFONT lf;
  if (!stock || !GetObject(stock, sizeof lf, &lf)) return 0;
  if (lf.lfHeight > 3) lf.lfHeight -= 3;
  lf.lfWidth = 0;
  return CreateFontIndirect(&lf);
}

// The record total, right-aligned in its panel, when the bar is wide enough for the panel.
static void DrawTotal(HDC dc, const RECT& client) {
  if (PanelEdge <= MIN_PANEL_EDGE) return;
  char total[32];
  wsprintf(total, "Total Records: %4u", static_cast<unsigned>(RecordCount));
  int h = HIWORD(GetTextExtent(dc, total, 1));
  SetTextAlign(dc, TA_RIGHT);
  TextOut(dc, client.right - 10, TextTop(client, h), total, lstrlen(total));
  SetTextAlign(dc, TA_LEFT);
}

void ShowStatus(HWND window, WORD string_id) {
  if (!ShowStatusBar) return;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  if (!dc) return;
  DrawStrip(dc, client);
  if (string_id == 0) {
    ReleaseDC(window, dc);
    return;
  }

  HFONT font = StatusFont();
  HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;

  char text[STATUS_TEXT_CHARS];
  if (LoadString(Instance, string_id, text, sizeof text) <= 0) text[0] = 0;
  SetBkColor(dc, RGB(192, 192, 192));
  SetBkMode(dc, OPAQUE);
  int h = HIWORD(GetTextExtent(dc, text, 1));
  TextOut(dc, 10, TextTop(client, h), text, lstrlen(text));

  DrawTotal(dc, client);

  if (font) {
    SelectObject(dc, old_font);
    DeleteObject(font);
  }
  ReleaseDC(window, dc);
}

void ShowRecordTotal(HWND window) {
  if (!ShowStatusBar || !StatusStrip) return;
  RECT client;
  GetClientRect(window, &client);
  if (client.right - TOTAL_PANEL_WIDTH <= MIN_PANEL_EDGE) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  // Only the total's panel is drawn again, from the separator to the right end, so that the text
  // on the left (a hint, "Loading File...") stands as it was.
  int edge = client.right - TOTAL_PANEL_WIDTH;
  HDC memory = CreateCompatibleDC(dc);
  if (memory) {
    HGDIOBJ old = SelectObject(memory, StatusStrip);
    BitBlt(dc, edge, client.bottom - STATUS_BAR_HEIGHT, client.right - edge, STATUS_BAR_HEIGHT, memory, edge, 0,
           SRCCOPY);
    if (SeparatorBitmap) {
      SelectObject(memory, SeparatorBitmap);
      BitBlt(dc, edge, client.bottom - STATUS_BAR_HEIGHT, SEPARATOR_WIDTH, STATUS_BAR_HEIGHT, memory, 0, 0, SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  PanelEdge = static_cast<short>(edge);
  HFONT font = StatusFont();
  HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
  SetBkColor(dc, RGB(192, 192, 192));
  SetBkMode(dc, OPAQUE);
  DrawTotal(dc, client);
  if (font) {
    SelectObject(dc, old_font);
    DeleteObject(font);
  }
  ReleaseDC(window, dc);
}
