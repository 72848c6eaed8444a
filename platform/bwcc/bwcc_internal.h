// Inside the custom control library: its classes, its artwork and the drawing they share.
//
// The push buttons, check boxes and radio buttons behave exactly as the standard button does
// (mouse tracking, Space, BM_* messages, BN_CLICKED, the default-button dance with the dialog
// manager), so each of those classes hands every message it does not draw itself to the standard
// button's procedure and only paints in its own look. Each keeps its state per window
// (user::PerWindow), the standard button's and the library's apart.
#pragma once
#include "win16.h"
#include "win16_bwcc.h"

#include <string>

namespace bwcc {

// Has every start of the window manager register BorDlg, BorBtn, BorCheck, BorRadio and BorShade
// as global classes. Once is enough; later calls change nothing.
void Install();

void RegisterDialogClass();
void RegisterButtonClass();
void RegisterCheckAndRadioClasses();
void RegisterShadeClass();
// Puts every BorShade child of the dialog below its other children (see bor_shade.cpp).
void SinkShades(HWND dialog);

// The standard button's window procedure, found by its class; DefWindowProc while the standard
// classes are not registered.
LRESULT CallStandardButton(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Artwork (pictures.cpp): the XPM of the standard picture for a button id (IDOK, IDCANCEL,
// IDYES, IDNO), the word it carries, and the symbol for IDSTOP..IDINFORMATION; nullptr for
// other ids.
const char* const* StandardGlyph(int id);
const char* StandardWord(int id);
const char* const* SymbolPicture(int id);

// Draws an XPM picture with its top-left corner at (x, y); transparent pixels are left alone.
// A disabled picture is drawn embossed: its dark parts in the shadow colour over a highlight copy
// one pixel down and right. Returns false when the picture is malformed (nothing is drawn).
bool DrawPicture(HDC dc, int x, int y, const char* const* xpm, bool disabled);
SIZE PictureSize(const char* const* xpm);  // 0 x 0 when malformed

// A bevel one pixel wide: `top_left` along the top and left edges of r, `bottom_right` along the
// bottom and right edges (the corners go to the bottom-right colour).
void Bevel(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right);

// The label of a control with its mnemonic: `word` with the '&' put before its first letter
// that matches the mnemonic of `text` (without regard to case); the word as it is when none
// matches. Ampersands in the word itself are doubled.
std::string WordWithMnemonic(const char* word, const char* text);

}  // namespace bwcc
