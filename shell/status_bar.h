// The status bar along the bottom of the main window, and its texts.
#pragma once
#include "win16.h"

#define IDS_READY 901
#define IDS_LOADING 902
#define IDS_SORTING 903
#define IDS_SAVING 904

#define IDB_STATUS_STRIP 210
#define IDB_STATUS_SEPARATOR 220

#define STATUS_TEXT_CHARS 128

extern HBITMAP StatusStrip;      // the strip's background for the current width, or 0
extern HBITMAP SeparatorBitmap;  // bitmap 220, loaded with the main window
extern short PanelEdge;          // x of the separator, set at every drawing of the strip

// Draws the bar with the text of string id (0: the bare strip) and the record total. Nothing
// happens while the Status Bar setting is off.
void ShowStatus(HWND window, WORD string_id);
// Draws the record total's panel again and leaves the text on the left as it stands; called
// whenever RecordCount changes. Nothing happens while the bar is off or too narrow for the panel.
void ShowRecordTotal(HWND window);
// Makes StatusStrip for the window's current client width.
void BuildStatusStrip(HWND window);
// Copies the strip and the separator to the bottom of the client area.
void DrawStatusStrip(HWND window);
