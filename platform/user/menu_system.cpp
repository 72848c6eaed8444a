// The system menu: every window with WS_SYSMENU has one, made when it is first needed, with its
// items enabled as the window's style and state allow.
#include "user/menu_model.h"
#include "user/menu_system.h"

namespace user::menu {
namespace {

HMENU BuildSystemMenu() {
  HMENU m = CreatePopupMenu();
  if (!m) return 0;
  Get(m)->is_system = true;
  bool ok = AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore") && AppendMenu(m, MF_STRING, SC_MOVE, "&Move") &&
            AppendMenu(m, MF_STRING, SC_SIZE, "&Size") && AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize") &&
            AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize") && AppendMenu(m, MF_SEPARATOR, 0, nullptr) &&
            AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  if (!ok) {
    DestroyMenu(m);
    return 0;
  }
  return m;
}

void SetEnabled(HMENU m, UINT command, bool enabled) {
  EnableMenuItem(m, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

HMENU SystemMenuOf(HWND window) {
  if (!IsWindow(window) || !(GetWindowLong(window, GWL_STYLE) & WS_SYSMENU)) return 0;
  HMENU m = WindowSystemCopy(window);
  if (Get(m)) return m;
  m = BuildSystemMenu();
  if (m) SetWindowSystemCopy(window, m);
  return m;
}

void UpdateSystemMenu(HWND window, HMENU m) {
  LONG style = GetWindowLong(window, GWL_STYLE);
  bool minimized = IsIconic(window), maximized = IsZoomed(window);
  SetEnabled(m, SC_RESTORE, minimized || maximized);
  SetEnabled(m, SC_MOVE, !maximized);
  SetEnabled(m, SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
  SetEnabled(m, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
  SetEnabled(m, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
  SetEnabled(m, SC_CLOSE, !(GetClassWord(window, GCW_STYLE) & CS_NOCLOSE));
}

}  // namespace user::menu

HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (!IsWindow(window)) return 0;
  if (revert) {
    // Back to the standard menu: the window's changed copy goes, a fresh one is made when needed.
    HMENU copy = user::menu::WindowSystemCopy(window);
    user::menu::SetWindowSystemCopy(window, 0);
    if (copy) DestroyMenu(copy);
    return 0;
  }
  return user::menu::SystemMenuOf(window);
}
