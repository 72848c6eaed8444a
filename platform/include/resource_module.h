// The program's resources as declarative tables: what a resource compiler once made of a script.
// The program hands one ResourceModule to the platform at start-up; the platform finds menus,
// dialogs, strings, bitmaps, icons and accelerators in it by name (without regard to case) or id.
#pragma once
#include "win16_base.h"
#include <cstddef>

namespace res {

// A menu level is a run of items; MF_POPUP starts a nested level that follows at once, and
// MF_END marks the last item of its level (as in the compiled form).
struct MenuItem {
  UINT flags;
  WORD id;
  const char* text;
};
struct Menu {
  const char* name;
  const MenuItem* items;
  size_t count;
};

struct Accelerator {
  BYTE flags;  // FVIRTKEY | FSHIFT | FCONTROL | FALT
  WORD key;
  WORD command;
};
struct AcceleratorTable {
  const char* name;
  const Accelerator* entries;
  size_t count;
};

struct DialogItem {
  const char* class_name;  // "static", "edit", "button", "listbox", "BorBtn", ...
  const char* text;
  WORD id;
  DWORD style;
  int x, y, cx, cy;  // dialog units
};
struct Dialog {
  const char* name;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  const char* caption;
  const char* class_name;  // 0 for the standard dialog class, else e.g. "BorDlg"
  const char* font_name;   // 0 for the system font
  int font_points;
  const DialogItem* items;
  size_t count;
};

struct String {
  WORD id;
  const char* text;
};

// Pictures are XPM text: "w h colours 1", then one line per colour, then the rows.
struct Bitmap {
  WORD id;           // 0 when found by name
  const char* name;  // 0 when found by number
  const char* const* xpm;
};

struct Module {
  const Menu* menus;
  size_t menu_count;
  const AcceleratorTable* accelerators;
  size_t accelerator_count;
  const Dialog* dialogs;
  size_t dialog_count;
  const String* strings;
  size_t string_count;
  const Bitmap* bitmaps;  // bitmaps and icons alike
  size_t bitmap_count;
  const Bitmap* icons;
  size_t icon_count;
};

}  // namespace res
