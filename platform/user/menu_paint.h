// Where the items of a menu bar and of a popup go, and how they are drawn: the 3.x look, in the
// system font and the system colours.
#pragma once
#include "gdi/surface.h"
#include "user/menu_model.h"

#include <vector>

namespace user::menu {

struct Metrics {
  int text_height = 0;  // the system font's cell height
  int ascent = 0;
  int char_width = 0;  // its average character width
  int row_height = 0;  // one row of the bar, and one command item of a popup
  int separator_height = 0;
  int check_width = 0;  // the column of check marks at the left of a popup
};
Metrics MeasureMetrics();

struct BarLayout {
  std::vector<gfx::Rect> items;  // relative to the bar's top-left corner
  int height = 0;                // every row, and the line under the bar
};
// The bar wraps into more rows when its items do not fit in width.
BarLayout LayoutBar(HMENU bar, int width);

struct PopupLayout {
  std::vector<gfx::Rect> items;  // relative to the box's top-left corner, inside its frame
  int width = 0, height = 0;     // the box with its frame, without the shadow
  int text_x = 0;                // where item texts start
  int key_x = 0;                 // where the key texts after a tab start
};
PopupLayout LayoutPopup(HMENU popup);
constexpr int kShadow = 2;  // the drop shadow right of and below a popup box, drawn apart

// rect: where the bar goes on the DC. selected: the item drawn highlighted, -1 for none (items
// with MF_HILITE are highlighted too).
void PaintBar(HDC dc, HMENU bar, const gfx::Rect& rect, int selected);
// Draws the box, its frame included, at (0, 0) of the DC.
void PaintPopup(HDC dc, HMENU popup, const PopupLayout& layout, int selected);

}  // namespace user::menu
