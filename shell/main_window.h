// Start-up, the main window and its message loop.
#pragma once
#include "win16.h"

#define LIST_WINDOW_ID 10382
// Also the number of rows copied unscaled from the strip and separator bitmaps, so changing it
// needs bitmaps of the same height.
#define STATUS_BAR_HEIGHT 24

extern HINSTANCE Instance;
extern HWND MainWindow;
extern HWND ListWindow;
extern HMENU MainMenu;
extern HACCEL AccelTable;
extern HCURSOR WaitCursor;
extern WORD HintId;

BOOL RegisterClasses(HINSTANCE instance);
int CreateMainWindow(HINSTANCE instance, int show);
LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
