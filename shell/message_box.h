// The program's own message boxes, and the placing of every dialog over the main window.
#pragma once
#include "win16.h"

// The kinds: names of the dialog templates.
#define STOPBOX "STOPBOX"
#define EXCLBOX "EXCLBOX"
#define INFOBOX "INFOBOX"
#define YESNO "YESNO"
#define YESNOCANCEL "YESNOCANCEL"

// The one buffer every message text is formatted into.
extern char MessageText[255];

// Returns the button that ended the box: 1 (OK), 6 (Yes), 7 (No) or 2 (Cancel); -1 when the box
// cannot be made.
int ShowMessage(HWND owner, LPCSTR text, LPCSTR kind);
// The boxes' dialog procedure: lParam of WM_INITDIALOG is the text.
BOOL CUSTOMMSGBOXPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs a dialog of the program's modally through the custom dialog call: the template by name,
// owned by `owner`. Returns what the procedure gave EndDialog, or -1 when the dialog could not be
// made, which no caller may take for OK.
int RunDialog(HWND owner, LPCSTR template_name, DLGPROC proc);
// Centres a dialog over the owner (never left of or above the screen) and shows it.
void PlaceDialog(HWND dialog, HWND owner);
// The system's plain message box, for the few messages that do not use the program's own boxes
// (the "DEBUG" box after a failed save, the printer setup's messages).
int ShowSystemMessage(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// For the unit tests of code that reports failures: when set, every box is handed to the hook
// instead of being shown, and the hook's result is the answer. kind is the box's kind, or the
// caption of a system box.
typedef int (*MessageBoxHook)(HWND owner, LPCSTR text, LPCSTR kind);
extern MessageBoxHook MessageHook;
