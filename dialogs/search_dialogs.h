// The Find dialog, the search-field dialog it opens, and the Goto dialog.
#pragma once
#include "win16.h"

#define IDC_SEARCH_TEXT 2001
#define IDC_CASE_SENSITIVE 11
#define IDC_SEARCH_FIELDS 12
#define IDC_GOTO_INDEX 2001

// Find (template FIND): the search string and the case flag; OK keeps them in the search state
// and ends with 1. Opening it seeds the search fields from the shown fields.
BOOL FINDDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The fields to search (template PARTIAL): only the fields still flagged can be chosen.
BOOL FIELDSDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Goto (template GOTO): a record number from 1; OK leaves the record's index in GotoRecord.
BOOL GOTODLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The Find dialog's field button faces, normal, pressed and with the focus, while the dialog is
// open (0 otherwise). The button only draws them; the dialog deletes them when it goes.
extern HBITMAP SearchFaces[3];

// The number a Goto text stands for: its leading decimal number (white space skipped, an optional
// sign, digits to the first other character; 0 without digits), kept to its low 16 bits.
WORD GotoNumber(LPCSTR text);
