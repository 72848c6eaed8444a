// The user's settings: read once at start-up, written when the program ends.
#pragma once
#include "win16.h"

extern BOOL ShowIndex;      // View > Index: the index column is shown
extern BOOL ShowStatusBar;  // View > Status Bar
extern BOOL ConfirmDelete;
extern BOOL ConfirmSettings;

void LoadSettings(HWND main_window);
void SaveSettings(HWND main_window);
