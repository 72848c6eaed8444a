// The status bar along the bottom of the main window, and its texts.
#pragma once
#include "win16.h"

#define IDS_READY 901
#define IDS_LOADING 902
#define IDS_SAVING 904

#define IDB_STATUS_STRIP 210
#define IDB_STATUS_SEPARATOR 220

extern HBITMAP StatusStrip;      // the strip's background for the current width, or 0
extern HBITMAP SeparatorBitmap;  // bitmap 220, loaded with the main window

void ShowStatus(HWND window, WORD string_id);
void BuildStatusStrip(HWND window, int width);
