// The system menu of a window.
#pragma once
#include "win16.h"

namespace user::menu {

// The window's own system menu, made on first use; 0 for a window without WS_SYSMENU.
HMENU SystemMenuOf(HWND window);
// Enables and grays Restore, Move, Size, Minimize, Maximize and Close for the window as it is now.
void UpdateSystemMenu(HWND window, HMENU menu);

}  // namespace user::menu
