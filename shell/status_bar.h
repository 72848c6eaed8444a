// The status bar along the bottom of the main window, and its texts.
#pragma once
#include "win16.h"

#define IDS_READY 901
#define IDS_LOADING 902
#define IDS_SAVING 904

void ShowStatus(HWND window, WORD string_id);
void BuildStatusStrip(HWND window, int width);
