// The Sort dialog: the three sort keys and auto sort.
#pragma once
#include "win16.h"

// SORTORDER: works on a copy of the sort keys and commits it, with auto sort, only on OK; ends
// with 1 (OK) or 0 (Cancel).
BOOL SORTRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
