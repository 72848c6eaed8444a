// The Select Font dialog: the display's raster faces, the sizes of the chosen face, the style
// boxes, and the sample box that draws the list's header and first records in the font chosen.
#pragma once
#include "listview/list_view.h"
#include "win16.h"

#define IDC_FACE_LIST 6000
#define IDC_SIZE_LIST 6020
#define IDC_BOLD 6030
#define IDC_ITALIC 6040
#define IDC_UNDERLINE 6050
#define IDC_SAMPLE 6060

// The dialog's working copy of the font description, valid while it is open. OK copies it into
// the display font; Cancel drops it. The sample box paints from it.
extern FACETABLE WorkFaceTable;
extern SIZETABLE WorkSizeTable;
extern short WorkFaceIndex;
extern short ListedFace;  // the face whose sizes the size list shows
extern short WorkSizeIndex;
extern short WorkBold;
extern short WorkItalic;
extern short WorkUnderline;

// The size of a font in points as the size list shows it, from its height without the internal
// leading and the resolution it was made for; a font that gives no resolution is taken at the
// display's, and a display that gives none at 96 pixels per inch.
int FontPointSize(const TEXTMETRIC* metrics, int display_dpi);

// Enumerates the sizes of one face on the device into the table and lists them ("%2d" points).
// A face without a size for the display's resolution lists one empty entry, which stands for the
// face at its default size. Returns the index of the size to select: 0.
int FillSizeList(HWND list, HDC device, LPCSTR face, SIZETABLE* table);

BOOL FONTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SHOWSAMPLEPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
