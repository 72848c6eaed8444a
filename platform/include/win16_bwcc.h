// The custom control library: a grey, chiselled dialog face and the controls that go with it
// (picture push buttons, check boxes, radio buttons, recessed frames and dip lines), and the three
// dialog calls that every dialog of the program goes through.
#pragma once
#include "win16_base.h"
#include "win16_user.h"

// Class names, as dialog templates name them.
#define BORDLGCLASS "BorDlg"
#define BUTTON_CLASS "BorBtn"
#define CHECK_CLASS "BorCheck"
#define RADIO_CLASS "BorRadio"
#define SHADE_CLASS "BorShade"

// BorBtn. The button types are the standard ones (BS_PUSHBUTTON, BS_DEFPUSHBUTTON). The ids
// IDOK, IDCANCEL, IDYES, IDNO and IDHELP get the library's own picture above their word; the
// text gives the mnemonic letter. BBS_BITMAP makes a picture that is not a button at all: for the ids
// below it shows the library's symbol, for others the normal bitmap given by BBM_SETBITS.
#define BBS_BITMAP 0x8000L
#define IDHELP 998
#define IDSTOP 901
#define IDQUESTION 902
#define IDEXCLAMATION 903
#define IDINFORMATION 904
// lParam: the address of three HBITMAPs, the faces for the normal, pressed and focused states.
// The button draws them, centred, in place of its own face; it does not take them over (the
// caller deletes them after the dialog has ended). A handle of 0 in the array falls back to the
// normal face.
#define BBM_SETBITS (BM_SETSTYLE + 10)

// BorShade, by the low bits of the style: recessed frames and dip lines (pressed into the face),
// and the same raised out of it.
#define BSS_GROUP 1
#define BSS_HDIP 2
#define BSS_VDIP 3
#define BSS_HBUMP 4
#define BSS_VBUMP 5
#define BSS_RGROUP 6
#define BSS_STYLEMASK 0x000FL

// The dialog calls. Any template runs; one of class BORDLGCLASS gets the grey face.
// BorDialogBox and BorDialogBoxParam return the value the procedure gave EndDialog, or -1 when
// the template is missing or the dialog cannot be made. The parameter reaches the procedure as
// lParam of WM_INITDIALOG. BorCreateDialog returns the modeless dialog's window, 0 on failure.
int BorDialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
int BorDialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
HWND BorCreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
HWND BorCreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
