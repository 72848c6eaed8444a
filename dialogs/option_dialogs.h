// The option dialogs: confirmations, the fields shown and the fields printed, and About.
#pragma once
#include "win16.h"

#define IDC_CONFIRM_DELETE 4000
#define IDC_CONFIRM_SETTINGS 4001
#define IDC_ABOUT_TOTAL 1011

// Confirmation (template CONFIRM): ConfirmDelete and ConfirmSettings.
BOOL CONFIRMDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Select Fields to View (template PARTIAL): the view field mask, the list's columns.
BOOL PARTIALDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Select Fields to Print (template PARTIAL): the print field mask the print job reads.
BOOL PRINTOPTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// About Sonafile (template AboutBox), with the number of records.
BOOL ABOUT(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
