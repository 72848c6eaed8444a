// Menu objects as the menu code keeps them: a menu is a list of items, a popup item refers to
// another menu by handle. Shared by the menu files (model, drawing, tracking, system menu,
// accelerators); nothing outside platform/user/menu* and accelerator* includes it.
#pragma once
#include "gdi/surface.h"
#include "win16.h"

#include <string>
#include <vector>

namespace user::menu {

// The item bits a menu keeps; position/command selectors and resource markers are never stored.
constexpr UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK |
                              MF_MENUBARBREAK | MF_HILITE | MF_HELP;

struct Item {
  UINT flags = 0;    // kStoredFlags bits
  UINT id = 0;       // command id; a popup item's id is its popup's handle
  HMENU popup = 0;   // MF_POPUP items only
  std::string text;  // Windows-1252, with '&' before the mnemonic and "\t" before the key text

  bool separator() const { return (flags & MF_SEPARATOR) != 0; }
  bool inactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
  std::vector<Item> items;
  bool is_popup = false;   // made by CreatePopupMenu, or a nested level of a resource
  bool is_system = false;  // a system menu (the shared one or a window's own copy)
};

// The object behind a handle; nullptr for 0, a stale or a foreign handle.
Menu* Get(HMENU handle);
HMENU Add(Menu menu);  // 0 when the table is full

// Where an item lives: its menu and its index there. `blocked` is set when one of the popup
// items leading to it (by-command searches only) is grayed or disabled.
struct Location {
  HMENU menu = 0;
  size_t index = 0;
  bool blocked = false;
  Item& item() const;
};
// flags: MF_BYPOSITION (position is an index into menu itself) or MF_BYCOMMAND (position is a
// command id searched through nested popups, depth first; a popup item matches by its handle).
bool Find(HMENU menu, UINT position, UINT flags, Location* out);

// Text without the '&' markers and without the key text after a tab; "&&" stands for '&'.
std::string PlainText(const std::string& text);
// The mnemonic of an item text, lower-cased; 0 when it has none.
unsigned char Mnemonic(const std::string& text);
unsigned char FoldCase(unsigned char c);  // Windows-1252 lower case
// A resource name against the name a program asks for: without regard to case; a number asked
// for by MAKEINTRESOURCE matches the name "#number".
bool ResourceNameMatches(const char* resource, LPCSTR wanted);

// The bar menu of a window and the window's own copy of the system menu; the menu code keeps
// these fields for every window that has one.
HMENU WindowBar(HWND window);
HMENU WindowSystemCopy(HWND window);
void SetWindowSystemCopy(HWND window, HMENU menu);
// Where the window manager last had the bar painted, in window coordinates.
bool PaintedBarRect(HWND window, gfx::Rect* out);
void SetPaintedBarRect(HWND window, const gfx::Rect& rect);

// Provided by the drawing and tracking code: paint a window's bar as it stands now; tell an open
// menu that one of its menus changed or went away; forget any menu loop, without messages.
void RefreshBar(HWND window);
void ContentChanged(HMENU menu);
void ResetTracking();

// Drops every menu and accelerator table and forgets every window's fields.
void ResetObjects();
void ResetAccelerators();

}  // namespace user::menu
