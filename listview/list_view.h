// The record list window: its state, painting, scrolling and selection, and its display font.
#pragma once
#include "win16.h"

extern short TopIndex;
extern short MaxTopIndex;
extern short LeftColumn;
extern short MaxLeftColumn;
extern short HighlightRow;
extern short PageRows;
extern short ClientWidth;
extern short ClientHeight;
extern short LineHeight;
extern short CharWidth;
extern short FoundRecord;

LRESULT DISPLAYWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int RowRecord(int row);
void SetRowHighlight(int row, BOOL on);
void MoveHighlightUp();
void MoveHighlightDown();
