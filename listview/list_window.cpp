// The record list window: creation, layout, scrolling, and moving the bar with the mouse and keys.
#include "core/record_store.h"
#include "listview/list_columns.h"
#include "listview/list_view.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/settings.h"

BOOL Dragging = 0;
BOOL DoubleClickMark = 0;
RECT ListRect = {0, 0, 0, 0};
BOOL AutoScrollPending = 0;

namespace {

// The auto-scroll of a drag moves one record at this pace, in the real window as in tests,
// however fast the machine is: a timer spaces the links of the chain.
constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 50;
// The measured font is never 0 high or wide, but a division by zero must not be possible even
// before the window has been created.
int Line() { return LineHeight > 0 ? LineHeight : 1; }
int Char() { return CharWidth > 0 ? CharWidth : 1; }

int Clamp(int d, int position, int maximum) {
  if (d > maximum - position) d = maximum - position;
  if (d < -position) d = -position;
  return d;
}

void MoveBarTo(int row) {
  if (row == HighlightRow) return;
  SetRowHighlight(HighlightRow, FALSE);
  HighlightRow = static_cast<short>(row);
  SetRowHighlight(row, TRUE);
}

// The cursor as the list sees it now, packed as a mouse message carries it.
LPARAM CursorInList(HWND window) {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(window, &pt);
  return MAKELPARAM(pt.x, pt.y);
}

void CreateList(HWND window) {
  HDC dc = GetDC(window);
  if (!dc) return;
  TEXTMETRIC tm;
  if (GetTextMetrics(dc, &tm)) {
    CharWidth = static_cast<short>(tm.tmAveCharWidth);
    LineHeight = static_cast<short>(tm.tmHeight + tm.tmExternalLeading);
  }
  FillFontTables(dc, &FaceTable, &SizeTable, FaceIndex);
  ReleaseDC(window, dc);
}

LRESULT Press(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // y is taken unsigned, so a press above the window lands far below any record.
  const int row = HIWORD(lparam) / Line();
  if (RecordCount == 0 || row > RecordCount) {
    DoubleClickMark = 0;
    return DefWindowProc(window, message, wparam, lparam);
  }
  if (row >= 1 && row <= PageRows) {
    FoundRecord = -1;
    MoveBarTo(row);
  } else {
    // A double-click on the header or on the partly shown row opens nothing.
    DoubleClickMark = 0;
  }
  if (DoubleClickMark) {
    DoubleClickMark = 0;
    SendMessage(MainWindow, WM_COMMAND, IDM_EDIT, 0);
  } else {
    Dragging = 1;
    SetCapture(window);
  }
  return 0;
}

void StopAutoScroll(HWND window) {
  KillTimer(window, kAutoScrollTimer);
  AutoScrollPending = 0;
}

void Drag(HWND window, WPARAM keys, LPARAM lparam) {
  if (keys == 0) AutoScrollPending = 0;  // this is the link that was pending
  if (!Dragging) return;
  const int row = HIWORD(lparam) / Line();
  const int y = static_cast<short>(HIWORD(lparam));
  const bool on_record_row = row >= 1 && row <= PageRows;

  if (keys == MK_LBUTTON) {
    // A real move of the mouse with only the left button down.
    if (RecordCount == 0 || row > RecordCount) return;
    if (on_record_row) {
      MoveBarTo(row);
      return;
    }
    // Over the header or under the last whole row: start the auto-scroll chain.
    if (!AutoScrollPending) AutoScrollPending = PostMessage(window, WM_MOUSEMOVE, 0, CursorInList(window)) != 0;
  } else if (keys == 0) {
    // One link of the auto-scroll chain, posted by the list itself.
    if (on_record_row) {
      MoveBarTo(row);
      return;
    }
    if (y < ListRect.top || row == 0)
      ScrollVertical(SB_LINEUP, 0);
    else if (y > ListRect.bottom || row > PageRows)
      ScrollVertical(SB_LINEDOWN, 0);
    // The next link comes after a steady pause, and only while the button is still down.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
      AutoScrollPending = SetTimer(window, kAutoScrollTimer, kAutoScrollMs, nullptr) != 0;
  }
}

// The pause between two links is over: the next one is posted, unless the drag has ended.
void AutoScrollTick(HWND window) {
  KillTimer(window, kAutoScrollTimer);
  if (Dragging && (GetAsyncKeyState(VK_LBUTTON) & 0x8000))
    AutoScrollPending = PostMessage(window, WM_MOUSEMOVE, 0, CursorInList(window)) != 0;
  else
    AutoScrollPending = 0;
}

}  // namespace

int RowWidth() {
  int width = ShowIndex ? INDEX_COLUMN_WIDTH : 0;
  for (const ListColumn& column : ListColumns)
    if (ViewMask[column.Mask]) width += column.RowWidth;
  return width;
}

void LayoutList(int width, int height) {
  // Showing or hiding a bar changes the client area, and the WM_SIZE that brings lays the list
  // out afresh for it from inside SetScrollRange; what this call would go on to do is then stale.
  static unsigned layouts = 0;
  const unsigned mine = ++layouts;

  const short w = static_cast<short>(width);
  const short h = static_cast<short>(height);
  ClientWidth = w;
  ClientHeight = h;
  PageRows = static_cast<short>(h / Line() - 1);
  if (HighlightRow * Line() + Line() > h) HighlightRow = PageRows / 2 > 1 ? PageRows / 2 : 1;

  // The products are taken in 32 bits: 1000 records of a font taller than 32 pixels overflow 16
  // bits and would collapse the range. The quotients always fit the 16-bit variables.
  long top = (static_cast<long>(RecordCount) * Line() - h) / Line() + 2;
  MaxTopIndex = static_cast<short>(top < 0 ? 0 : top);
  if (TopIndex > MaxTopIndex) TopIndex = MaxTopIndex;
  long left = (static_cast<long>(RowWidth()) * Char() - w) / Char() + 2;
  MaxLeftColumn = static_cast<short>(left < 0 ? 0 : left);
  if (LeftColumn > MaxLeftColumn) LeftColumn = MaxLeftColumn;

  SetScrollRange(ListWindow, SB_VERT, 0, MaxTopIndex, TRUE);
  if (layouts != mine) return;
  SetScrollPos(ListWindow, SB_VERT, TopIndex, TRUE);
  SetScrollRange(ListWindow, SB_HORZ, 0, MaxLeftColumn, TRUE);
  if (layouts != mine) return;
  SetScrollPos(ListWindow, SB_HORZ, LeftColumn, TRUE);
}

void ScrollVertical(int code, int position) {
  int page = ClientHeight / Line();
  if (page < 1) page = 1;
  int d;
  switch (code) {
    case SB_LINEUP: d = -1; break;
    case SB_LINEDOWN: d = 1; break;
    case SB_PAGEUP: d = -page; break;
    case SB_PAGEDOWN: d = page; break;
    case SB_THUMBPOSITION: d = position - TopIndex; break;
    case SB_TOP: d = -TopIndex; break;
    case SB_BOTTOM: d = MaxTopIndex - TopIndex; break;
    default: d = 0; break;  // the thumb being dragged scrolls nothing until it is let go
  }
  d = Clamp(d, TopIndex, MaxTopIndex);
  if (d == 0) return;

  SetRowHighlight(HighlightRow, FALSE);
  TopIndex = static_cast<short>(TopIndex + d);
  RECT rows;
  GetClientRect(ListWindow, &rows);
  rows.top += LineHeight;
  ScrollWindow(ListWindow, 0, -d * LineHeight, &rows, &rows);
  // The bar keeps its screen row, which now shows another record.
  SetRowHighlight(HighlightRow, TRUE);
  SetScrollPos(ListWindow, SB_VERT, TopIndex, TRUE);
  // Callers that send WM_VSCROLL (Find, Goto, the keys) expect the list painted on return.
  UpdateWindow(ListWindow);
}

void ScrollHorizontal(int code, int position) {
  int d;
  switch (code) {
    case SB_LINEUP: d = -1; break;
    case SB_LINEDOWN: d = 1; break;
    case SB_PAGEUP: d = -8; break;
    case SB_PAGEDOWN: d = 8; break;
    case SB_THUMBPOSITION: d = position - LeftColumn; break;
    case SB_TOP: d = -LeftColumn; break;
    case SB_BOTTOM: d = MaxLeftColumn - LeftColumn; break;
    default: d = 0; break;
  }
  d = Clamp(d, LeftColumn, MaxLeftColumn);
  if (d == 0) return;

  LeftColumn = static_cast<short>(LeftColumn + d);
  // The leftmost pixel column holds the header's white edge, which does not move.
  RECT area;
  GetClientRect(ListWindow, &area);
  area.left += 1;
  ScrollWindow(ListWindow, -d * CharWidth, 0, &area, &area);
  SetScrollPos(ListWindow, SB_HORZ, LeftColumn, TRUE);
}

void MoveHighlightUp() {
  if (HighlightRow <= 1) {
    SendMessage(ListWindow, WM_VSCROLL, SB_LINEUP, 0);
  } else if (RecordCount != 0) {
    MoveBarTo(HighlightRow - 1);
  }
}

void MoveHighlightDown() {
  if (HighlightRow >= PageRows) {
    SendMessage(ListWindow, WM_VSCROLL, SB_LINEDOWN, 0);
    return;
  }
  const int record = RowRecord(HighlightRow);
  if (record >= 0 && record + 1 < RecordCount) MoveBarTo(HighlightRow + 1);
}

void ToggleIndexColumn(HWND main_window) {
  ShowIndex = !ShowIndex;
  CheckMenuItem(GetMenu(main_window), IDM_INDEX, MF_BYCOMMAND | (ShowIndex ? MF_CHECKED : MF_UNCHECKED));
  SendMessage(ListWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth, ClientHeight));
  InvalidateRect(ListWindow, nullptr, TRUE);
}

LRESULT DISPLAYWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      // The first WM_SIZE comes from inside CreateWindow, before its caller can keep the handle.
      ListWindow = window;
      CreateList(window);
      return 0;
    case WM_SIZE:
      LayoutList(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      GetClientRect(window, &ListRect);
      return 0;
    case WM_PAINT: PaintList(window); return 0;
    case WM_VSCROLL: ScrollVertical(wparam, static_cast<short>(LOWORD(lparam))); return 0;
    case WM_HSCROLL: ScrollHorizontal(wparam, static_cast<short>(LOWORD(lparam))); return 0;
    case WM_LBUTTONDBLCLK: DoubleClickMark = 1; return Press(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: return Press(window, message, wparam, lparam);
    case WM_MOUSEMOVE: Drag(window, wparam, lparam); return 0;
    case WM_LBUTTONUP:
      Dragging = 0;
      StopAutoScroll(window);
      ReleaseCapture();
      return 0;
    case WM_TIMER:
      if (wparam == kAutoScrollTimer) {
        AutoScrollTick(window);
        return 0;
      }
      break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}
