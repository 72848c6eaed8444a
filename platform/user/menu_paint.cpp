// Layout and drawing of menu bars and popups.
#include "user/menu_paint.h"

#include <algorithm>

namespace user::menu {
namespace {

// A DC with the system font selected, for measuring.
class MeasureDC {
 public:
  // Either call may fail: without a DC, get() returns 0, for which TextWidth gives 0, and the
  // destructor has nothing to undo.
  MeasureDC() : dc_(CreateCompatibleDC(0)) {
    if (dc_) previous_ = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  }
  ~MeasureDC() {
    if (!dc_) return;
    // The former font goes back in before the DC is deleted, so the stock font is not left
    // selected in it.
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  // A copy would delete the same DC a second time.
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = 0;
};

int TextWidth(HDC dc, const std::string& s) {
  if (s.empty() || !dc) return 0;
  // GetTextExtent packs the width into the low word and the height into the high word.
  return LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size())));
}

// "Open\tCtrl+O" gives "Ctrl+O"; a text without a tab gives an empty string, which the callers
// take as having no key text.
std::string KeyText(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The plain text and the index of its mnemonic character in it (npos when there is none).
std::string PlainWithMnemonic(const std::string& text, size_t* mnemonic_at) {
  std::string out;
  *mnemonic_at = std::string::npos;
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    // A lone '&' at the end or before the tab stands for nothing, so the text is complete here.
    if (i + 1 >= text.size() || text[i + 1] == '\t') break;
    // out.size() is the index that the next character is about to get. In "A && &B" the plain text
    // is "A & " by then, so B is marked at 4. Later markers lose their '&' but do not move the
    // index.
    if (text[i + 1] != '&' && *mnemonic_at == std::string::npos) *mnemonic_at = out.size();
    out += text[++i];
  }
  return out;
}

// Owns a solid brush for the length of a scope, so each drawing step frees the one it made.
class Brush {
 public:
  explicit Brush(COLORREF c) : brush_(CreateSolidBrush(c)) {}
  ~Brush() {
    if (brush_) DeleteObject(brush_);
  }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  HBRUSH get() const { return brush_; }

 private:
  HBRUSH brush_;
};

void Fill(HDC dc, const gfx::Rect& r, COLORREF c) {
  // Callers may pass rectangles that have shrunk to nothing; no brush is made for them.
  if (r.empty()) return;
  Brush b(c);
  RECT rc{r.left, r.top, r.right, r.bottom};
  FillRect(dc, &rc, b.get());
}

// The item text with its mnemonic underlined, left end at x, top at y.
void DrawItemText(HDC dc, int x, int y, const std::string& text, COLORREF color, const Metrics& m) {
  size_t at = 0;
  std::string plain = PlainWithMnemonic(text, &at);
  if (plain.empty()) return;
  SetTextColor(dc, color);
  TextOut(dc, x, y, plain.data(), static_cast<int>(plain.size()));
  if (at == std::string::npos) return;
  // Measures the text before the mnemonic and then the text including it, which gives the
  // underline its two ends. If "E" is 8 wide and "Ex" 15, the line for the x in "Exit" runs from x
  // + 8 to x + 15. The DC must already have the font selected that the text is drawn in.
  int from = x + TextWidth(dc, plain.substr(0, at));
  int to = x + TextWidth(dc, plain.substr(0, at + 1));
  int line = y + m.ascent + 1;
  Fill(dc, {from, line, to, line + 1}, color);
}

// The pattern is 8 pixels wide and 5 high. PaintPopup centres it with these numbers, so they
// change together.
void DrawCheckMark(HDC dc, int x, int y, COLORREF color) {
  static const char* const kRows[] = {
      "......##", ".....##.", "##..##..", ".####...", "..##....",
  };
  Brush b(color);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; kRows[row][col]; ++col)
      if (kRows[row][col] == '#') {
        RECT px{x + col, y + row, x + col + 1, y + row + 1};
        FillRect(dc, &px, b.get());
      }
}

// The arrow of an item that opens a further popup: a small solid triangle pointing right.
void DrawSubmenuArrow(HDC dc, int right, int mid, COLORREF color) {
  // Four columns, each one pixel wide, with heights 7, 5, 3 and 1 around `mid`; the tip is the
  // column just left of `right`.
  for (int i = 0; i < 4; ++i) Fill(dc, {right - 4 + i, mid - 3 + i, right - 3 + i, mid + 4 - i}, color);
}

}  // namespace

Metrics MeasureMetrics() {
  Metrics m;
  MeasureDC dc;
  TEXTMETRIC tm{};
  if (dc.get() && GetTextMetrics(dc.get(), &tm)) {
    m.text_height = tm.tmHeight;
    m.ascent = tm.tmAscent;
    m.char_width = tm.tmAveCharWidth;
  }
  if (m.text_height <= 0) m.text_height = 16;
  if (m.ascent <= 0 || m.ascent > m.text_height) m.ascent = m.text_height * 3 / 4;
  if (m.char_width <= 0) m.char_width = 7;
  // One row of the bar is the metric's height less the line under the bar.
  m.row_height = std::max(GetSystemMetrics(SM_CYMENU) - 1, m.text_height + 1);
  m.separator_height = std::max(m.row_height / 2, 3);
  m.check_width = m.char_width * 2;
  return m;
}

BarLayout LayoutBar(HMENU bar, int width) {
  BarLayout out;
  const Menu* menu = Get(bar);
  Metrics m = MeasureMetrics();
  MeasureDC dc;
  int x = 0, y = 0;
  if (menu) {
    for (const Item& it : menu->items) {
      // One character width of padding on each side; PaintBar starts the text after the left one.
      int w = TextWidth(dc.get(), PlainText(it.text)) + 2 * m.char_width;
      bool new_row = (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0 || x + w > width;
      // The first item of a row stays where it is even if it is wider than the bar, or an empty
      // row would come before it. At width 100, items of 40, 50 and 30 give two in the first row
      // and the third below, as 90 + 30 is over 100.
      if (x > 0 && new_row) {
        x = 0;
        y += m.row_height;
      }
      out.items.push_back({x, y, x + w, y + m.row_height});
      x += w;
    }
  }
  // A bar without items, or with an invalid handle, still has the height of one row and the line.
  out.height = y + m.row_height + 1;
  return out;
}

PopupLayout LayoutPopup(HMENU popup) {
  PopupLayout out;
  const Menu* menu = Get(popup);
  Metrics m = MeasureMetrics();
  MeasureDC dc;
  // y starts at 1 to stay inside the frame.
  int widest_text = 0, widest_key = 0, y = 1;
  std::vector<int> tops, heights;
  if (menu) {
    for (const Item& it : menu->items) {
      int h = it.separator() ? m.separator_height : m.row_height;
      // Tops and heights are kept aside because the rectangles need the box width, which is known
      // only after all texts are measured. Separators get an entry too, so the indexes agree with
      // the menu's items.
      tops.push_back(y);
      heights.push_back(h);
      y += h;
      if (it.separator()) continue;
      widest_text = std::max(widest_text, TextWidth(dc.get(), PlainText(it.text)));
      widest_key = std::max(widest_key, TextWidth(dc.get(), KeyText(it.text)));
    }
  }
  out.text_x = 1 + m.check_width;
  out.key_x = out.text_x + widest_text + 2 * m.char_width;
  // With a character width of 7, a check column of 14, texts up to 60 and keys up to 40, text_x is
  // 15, key_x 89 and the inner edge 143, so the box is 144 wide. Without key texts the key column
  // falls away and the width is 90. The margin on the right holds the submenu arrow.
  int inner_right = (widest_key ? out.key_x + widest_key : out.text_x + widest_text) + m.check_width;
  out.width = std::max(inner_right + 1, 4 * m.char_width);
  out.height = y + 1;
  for (size_t i = 0; i < tops.size(); ++i) out.items.push_back({1, tops[i], out.width - 1, tops[i] + heights[i]});
  return out;
}

void PaintBar(HDC dc, HMENU bar, const gfx::Rect& rect, int selected) {
  if (rect.empty()) return;
  Metrics m = MeasureMetrics();
  BarLayout layout = LayoutBar(bar, rect.width());
  // The line under the bar stays inside rect even when the rows need more height than it has;
  // items are then clipped at the line.
  int bottom_line = std::min(rect.top + layout.height, rect.bottom) - 1;
  Fill(dc, {rect.left, rect.top, rect.right, bottom_line}, GetSysColor(COLOR_MENU));
  Fill(dc, {rect.left, bottom_line, rect.right, rect.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  const Menu* menu = Get(bar);
  if (!menu) return;
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old_color = GetTextColor(dc);
  for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i) {
    const Item& it = menu->items[i];
    gfx::Rect r = layout.items[i].offset(rect.left, rect.top).intersect({rect.left, rect.top, rect.right, bottom_line});
    if (r.empty()) continue;
    bool lit = static_cast<int>(i) == selected || (it.flags & MF_HILITE);
    // Gray goes before the highlight, so a selected grayed item has gray text on the highlight
    // colour. MF_DISABLED alone does not change the look.
    COLORREF text = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                    : lit                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                           : GetSysColor(COLOR_MENUTEXT);
    if (lit) Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    int ty = r.top + (m.row_height - m.text_height) / 2;
    DrawItemText(dc, layout.items[i].left + rect.left + m.char_width, ty, it.text, text, m);
  }
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
  if (old_font) SelectObject(dc, old_font);
}

void PaintPopup(HDC dc, HMENU popup, const PopupLayout& layout, int selected) {
  Metrics m = MeasureMetrics();
  int w = layout.width, h = layout.height;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  // The box and its frame are drawn before the menu is looked up, so they appear even for a handle
  // that is no longer valid.
  Fill(dc, {1, 1, w - 1, h - 1}, GetSysColor(COLOR_MENU));
  Fill(dc, {0, 0, w, 1}, frame);
  Fill(dc, {0, h - 1, w, h}, frame);
  Fill(dc, {0, 1, 1, h - 1}, frame);
  Fill(dc, {w - 1, 1, w, h - 1}, frame);

  const Menu* menu = Get(popup);
  if (!menu) return;
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old_color = GetTextColor(dc);
  // The layout comes from the caller and may be older than the menu, so both lengths limit the
  // loop.
  for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i) {
    const Item& it = menu->items[i];
    const gfx::Rect& r = layout.items[i];
    if (it.separator()) {
      int y = r.top + r.height() / 2;
      Fill(dc, {r.left, y, r.right, y + 1}, GetSysColor(COLOR_MENUTEXT));
      continue;
    }
    bool lit = static_cast<int>(i) == selected || (it.flags & MF_HILITE);
    COLORREF text = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                    : lit                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                           : GetSysColor(COLOR_MENUTEXT);
    if (lit) Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    int ty = r.top + (r.height() - m.text_height) / 2;
    if (it.flags & MF_CHECKED) DrawCheckMark(dc, 1 + (m.check_width - 8) / 2, r.top + (r.height() - 5) / 2, text);
    DrawItemText(dc, layout.text_x, ty, it.text, text, m);
    std::string key = KeyText(it.text);
    if (!key.empty()) {
      // Set again because DrawItemText returns before setting the colour when there is nothing in
      // front of the tab.
      SetTextColor(dc, text);
      TextOut(dc, layout.key_x, ty, key.data(), static_cast<int>(key.size()));
    }
    if (it.flags & MF_POPUP) DrawSubmenuArrow(dc, r.right - m.char_width / 2, r.top + r.height() / 2, text);
  }
  // Gives the caller's DC back with its former colour, background mode and font.
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
  if (old_font) SelectObject(dc, old_font);
}

}  // namespace user::menu
