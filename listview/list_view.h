// The record list window: its state, painting, scrolling and selection, and its display font.
#pragma once
#include "win16.h"

// ---- List view state ------------------------------------------------------------------------------
// 16-bit signed, as the list always kept them; one set for the one list window.
extern short TopIndex;  // the record on the first row under the header
extern short MaxTopIndex;
extern short LeftColumn;  // in character widths
extern short MaxLeftColumn;
extern short HighlightRow;  // the screen row of the bar; 0: no bar
extern short PageRows;      // whole record rows under the header
extern short ClientWidth;
extern short ClientHeight;
extern short LineHeight;
extern short CharWidth;
extern short FoundRecord;  // the record the last search found, -1 for none

extern BOOL Dragging;           // the left button went down in the list and the list holds the capture
extern BOOL DoubleClickMark;    // the press being handled is the second of a double-click
extern RECT ListRect;           // the client rectangle after the last resize; bounds the drag auto-scroll
extern BOOL AutoScrollPending;  // a link of the drag's auto-scroll is posted or waits for its timer

// Column widths in character widths. Painting advances Year by 7; the row width counts it as 5.
#define INDEX_COLUMN_WIDTH 5

// ---- Display font -------------------------------------------------------------------------------
#define MAX_FACES 32
#define MAX_SIZES 32

typedef struct tagFACETABLE {
  short Count;
  char Face[MAX_FACES][LF_FACESIZE];
} FACETABLE;

typedef struct tagSIZETABLE {
  short Count;
  short LogPixelsX;  // the display's resolution; only sizes made for it are taken
  short LogPixelsY;
  LOGFONT Font[MAX_SIZES];
  TEXTMETRIC Metrics[MAX_SIZES];  // Metrics[i] belongs to Font[i]
} SIZETABLE;

extern FACETABLE FaceTable;
extern SIZETABLE SizeTable;
extern short FaceIndex;
extern short SizeIndex;
extern short FontBold;
extern short FontItalic;
extern short FontUnderline;

// EnumFonts callbacks; data is the FACETABLE* or SIZETABLE* to fill. Nonzero goes on, 0 stops.
int ENUMALLFACES(const LOGFONT* logfont, const TEXTMETRIC* metrics, int font_type, LPARAM data);
int ENUMALLSIZES(const LOGFONT* logfont, const TEXTMETRIC* metrics, int font_type, LPARAM data);
// Stores the device's resolution in the size table, enumerates the device's faces into the face
// table and the sizes of face FaceIndex into the size table.
void FillFontTables(HDC dc, FACETABLE* faces, SIZETABLE* sizes, int face_index);
// The display font with the style choices written into it; the caller selects and deletes it.
HFONT CreateDisplayFont();
// index when it names a size listed in the table (entry 0 when none is), else 0: the first size.
int ListedSizeIndex(const SIZETABLE* table, int index);
// CharWidth and LineHeight from the display font, measured on the list window, for the rows to be
// laid out in after the font has changed.
void MeasureDisplayFont();
// CharWidth and LineHeight from a font's metrics; a measure of 0 or less is taken from fallback
// (the window's default font), and never below 1.
void TakeListMetrics(const TEXTMETRIC* font, const TEXTMETRIC* fallback);

// ---- Painting -------------------------------------------------------------------------------------
void PaintList(HWND window);
void PaintHeader(HDC dc, const RECT* band, int char_width, int line_height, int left_column);
// The caller guarantees record < RecordCount.
void PaintRecordRow(HDC dc, int record, int x, int y, int right, int char_width);
void SetRowHighlight(int row, BOOL on);
int RowRecord(int row);  // TopIndex + row - 1, unchecked

// ---- Scrolling and selection ----------------------------------------------------------------------
LRESULT DISPLAYWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void LayoutList(int width, int height);
int RowWidth();
void ScrollVertical(int code, int position);
void ScrollHorizontal(int code, int position);
void MoveHighlightUp();
void MoveHighlightDown();

// View > Index: toggles the index column and its check mark, lays the list out again and repaints it.
void ToggleIndexColumn(HWND main_window);
