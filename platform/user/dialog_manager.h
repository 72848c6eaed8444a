// The dialog manager inside the platform: what the message boxes, the standard controls and the
// custom control library need of it beyond the public calls.
//
// A dialog is any window whose messages reach DefDlgProc. The standard dialog class ("#32770")
// has DefDlgProc as its window procedure; a dialog class of its own (the custom control library's
// chiselled dialog face, say) names itself in the template and passes every message it does not
// handle to DefDlgProc, or, when it wants to act after the dialog procedure but before the
// default handling, calls CallDialogProcedure and DefaultDialogHandling itself:
//
//   LRESULT FaceProc(HWND d, UINT m, WPARAM w, LPARAM l) {
//     LRESULT r;
//     if (user::dialog::CallDialogProcedure(d, m, w, l, &r)) return r;
//     if (m == WM_ERASEBKGND) { ...paint the face...; return 1; }
//     return user::dialog::DefaultDialogHandling(d, m, w, l);
//   }
//
// Such a class should reserve DLGWINDOWEXTRA bytes, so that DWL_USER works for the program.
#pragma once
#include "resource_module.h"
#include "win16.h"

namespace user::dialog {

inline constexpr char kDialogClassName[] = "#32770";

// Makes a dialog from a template, in the state DialogBox and CreateDialog leave it before they
// show it: its window and controls made, WM_INITDIALOG handled, the focus set. Shows it when the
// template has WS_VISIBLE. modal: RunModal comes next (EndDialog then leaves it to the loop).
// Returns 0 when it cannot be made.
HWND CreateFromTemplate(HINSTANCE instance, const res::Dialog& tpl, HWND owner, DLGPROC proc, LPARAM param, bool modal);

// Runs a dialog made by CreateFromTemplate modally: the owner (its top-level window) is disabled,
// the dialog is shown at the first idle moment if nothing showed it, and messages are pumped
// until EndDialog. The dialog is destroyed, the owner enabled and activated again. Returns the
// value given to EndDialog, or -1 when the loop ended by WM_QUIT (which stays queued).
int RunModal(HWND dialog);

// The template of the program's module by name (without regard to case); nullptr, and a
// diagnostic, when there is none.
const res::Dialog* FindTemplate(HINSTANCE instance, LPCSTR name);

// For a dialog class of its own (see above). CallDialogProcedure runs the dialog procedure and
// is true when the procedure handled the message, with *result what to return.
bool CallDialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

bool IsDialogWindow(HWND window);
// The dialog's base units: a character's average width and height in its font.
POINT BaseUnits(HWND dialog);

// A control calls this when it gets the focus, so that the default push button follows: a push
// button with the focus looks like the default, and the dialog's own default button gets the
// look back when the focus goes to a control that is not a push button.
void ControlFocused(HWND control);

// Moves the focus inside a dialog as the keyboard does: an edit taking the focus this way gets
// its whole text selected.
void SetDialogFocus(HWND dialog, HWND control);

// Presses a control as a click in its middle would (the dialog manager's way to push a button by
// its mnemonic or to choose a radio button with the arrow keys).
void ClickControl(HWND control);

// The standard control classes ("button", "edit", "static", "listbox") and the dialog class.
// Registered with CS_GLOBALCLASS at every start of the window manager.
void RegisterStandardClasses();

}  // namespace user::dialog
