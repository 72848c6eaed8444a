// The list box: one selection among text lines, kept sorted or in the order given, with tab
// stops, a vertical scroll bar, keyboard and mouse selection and notifications to the parent.
#include "kernel/ansi_chars.h"
#include "user/user_internal.h"
#include "user/controls/controls.h"
#include "user/dialog_directory.h"
#include "user/dialog_manager.h"
#include "win16_kernel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace user::controls {

namespace {

// ListProc fetches the window's ListState and answers each message from it. Choices by the user,
// from keys, clicks, drags and typed letters, go through Choose, which moves the caret, scrolls,
// selects and notifies the parent last. Selections made by LB_ messages change the state directly
// and notify nobody. SetTop keeps the first row in range and is called again with its own value
// after a size change or a deletion. Painting and hit testing rely on a row height that Measure
// fills in.
constexpr size_t kMostItems = 32767;  // indexes travel in a signed word
constexpr int kTextIndent = 2;

// `data` is the program's own value, stored and returned by LB_SETITEMDATA and LB_GETITEMDATA; the
// list does not interpret it.
struct Item {
  std::string text;
  DWORD data = 0;
};

// `selected` is -1 or a valid index, while `caret` stays 0 in an empty list. Changes to `items`
// have to shift both, and `top` must not pass MaxTop.
struct ListState {
  HFONT font = 0;
  std::vector<Item> items;
  int selected = -1;
  int caret = 0;  // the item with the focus rectangle
  int top = 0;    // the first item shown
  bool focused = false;
  bool tracking = false;
  // While false, changes neither repaint nor move the scroll bar; WM_SETREDRAW makes up for both
  // when it turns this on.
  bool redraw = true;
  bool scroll_bar = false;  // made with WS_VSCROLL (the bar's own style bit comes and goes)
  std::vector<int> tabs;    // pixels
  bool measured = false;
  HFONT measured_font = 0;
  // Rows and IndexAtY divide by this, so it must not be 0; 16 serves until a font has been
  // measured.
  int item_height = 16;
};

user::PerWindow<ListState>& Lists() {
  static user::PerWindow<ListState> table;
  return table;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
int Count(const ListState& s) { return static_cast<int>(s.items.size()); }

// Does nothing while the font is the same. When no DC comes the last height stays and the next
// call tries again.
void Measure(HWND window, ListState& s) {
  if (s.measured && s.measured_font == s.font) return;
  FontMeasure font(window, s.font);
  if (!font.measured()) return;
  s.item_height = std::max(1, static_cast<int>(font.metrics().tmHeight));
  s.measured = true;
  s.measured_font = s.font;
}

// Whole rows only: a client area 100 high with rows of 16 gives 6, and the partly shown seventh
// does not count. At least 1, so that paging and scrolling still move in a tiny window.
int Rows(HWND window, ListState& s) {
  Measure(window, s);
  RECT rc;
  GetClientRect(window, &rc);
  return std::max(1, static_cast<int>(rc.bottom) / s.item_height);
}

// The top index that puts the last item in the last whole row: 20 items in 6 rows give 14. 0 when
// all items fit.
int MaxTop(HWND window, ListState& s) { return std::max(0, Count(s) - Rows(window, s)); }

void Redraw(HWND window, const ListState& s) {
  if (s.redraw) InvalidateRect(window, nullptr, FALSE);
}

// The range goes first because the position has to lie within it. A range of 0 to 0 hides the bar,
// so no position is set then.
void UpdateScrollBar(HWND window, ListState& s) {
  if (!s.scroll_bar || !s.redraw) return;
  int max_top = MaxTop(window, s);
  SetScrollRange(window, SB_VERT, 0, max_top, TRUE);
  if (max_top > 0) SetScrollPos(window, SB_VERT, s.top, TRUE);
}

// Takes values out of range and clamps them. It returns early when the top stays the same, so a
// caller that changed something else asks for the repaint itself.
void SetTop(HWND window, ListState& s, int top) {
  top = std::clamp(top, 0, MaxTop(window, s));
  if (top == s.top) return;
  s.top = top;
  UpdateScrollBar(window, s);
  Redraw(window, s);
}

// Scrolls no more than needed: with 6 rows from top 0, item 8 sets top to 3 and appears in the
// last row. An item already in view moves nothing.
void ShowItem(HWND window, ListState& s, int index) {
  if (index < 0) return;
  int rows = Rows(window, s);
  if (index < s.top)
    SetTop(window, s, index);
  else if (index >= s.top + rows)
    SetTop(window, s, index - rows + 1);
}

bool Notifies(HWND window) { return (StyleOf(window) & LBS_NOTIFY) != 0; }

// Selects an item as the user does; the parent hears of a change when the list notifies.
void Choose(HWND window, int index) {
  ListState* s = Lists().Get(window);
  if (!s || index < 0 || index >= Count(*s)) return;
  s->caret = index;
  ShowItem(window, *s, index);
  // Choosing the selected item again sends no LBN_SELCHANGE, but the focus rectangle may have
  // moved and needs the repaint.
  if (index == s->selected) {
    Redraw(window, *s);
    return;
  }
  s->selected = index;
  Redraw(window, *s);
  // Comes last: the parent's handler may change the list or destroy the window, and `s` is not
  // used after it.
  if (Notifies(window)) NotifyParent(window, LBN_SELCHANGE);
}

// Ignores case, using the system's character mapping. An empty prefix matches every item.
bool StartsWith(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (kernel::AnsiToLowerChar(static_cast<unsigned char>(text[i])) !=
        kernel::AnsiToLowerChar(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// A prefix of the same length is the whole text, so this ignores case as well.
bool SameText(const std::string& text, const char* other) {
  return StartsWith(text, other) && std::strlen(other) == text.size();
}

// The first item after `start` (-1: from the beginning) that matches, going round once.
int Find(const ListState& s, int start, const char* text, bool exact) {
  int n = Count(s);
  if (!text || n == 0) return LB_ERR;
  if (start < -1 || start >= n) start = -1;
  // Starting at 1 tests the start item last: with four items and start 2 the order is 3, 0, 1, 2.
  // Start -1 gives 0, 1, 2, 3.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (exact ? SameText(s.items[static_cast<size_t>(i)].text, text)
              : StartsWith(s.items[static_cast<size_t>(i)].text, text))
      return i;
  }
  return LB_ERR;
}

// A negative index lets the list pick the place: by text with LBS_SORT, else at the end. An index
// from the caller is used as it is, even in a sorted list. Returns the new item's index or an
// error.
int Insert(HWND window, ListState& s, int index, const char* text) {
  if (s.items.size() >= kMostItems) {
    if (Notifies(window)) NotifyParent(window, static_cast<WORD>(LBN_ERRSPACE));
    return LB_ERRSPACE;
  }
  Item item;
  item.text = text ? text : "";
  if (index < 0) {
    if (StyleOf(window) & LBS_SORT) {
      // A binary search, which relies on the items already being in lstrcmpi order. Equal texts go
      // after the ones already there.
      auto at = std::upper_bound(s.items.begin(), s.items.end(), item.text, [](const std::string& a, const Item& b) {
        return lstrcmpi(a.c_str(), b.text.c_str()) < 0;
      });
      index = static_cast<int>(at - s.items.begin());
    } else {
      index = Count(s);
    }
  }
  if (index > Count(s)) return LB_ERR;
  s.items.insert(s.items.begin() + index, std::move(item));
  // The same item stays selected: inserting at 2 moves a selection of 2 to 3. With -1 nothing is
  // selected and nothing moves.
  if (s.selected >= index) ++s.selected;
  // The count already includes the new item, so the caret stays at 0 when the first item enters an
  // empty list.
  if (s.caret >= index && Count(s) > 1) ++s.caret;
  UpdateScrollBar(window, s);
  Redraw(window, s);
  return index;
}

void Reset(HWND window, ListState& s) {
  s.items.clear();
  s.selected = -1;
  s.caret = 0;
  s.top = 0;
  UpdateScrollBar(window, s);
  Redraw(window, s);
}

// Tab stops in dialog units of the parent dialog (or of the system font elsewhere).
void SetTabs(HWND window, ListState& s, int count, const int* stops) {
  HWND parent = GetParent(window);
  int base_x = dialog::IsDialogWindow(parent) ? dialog::BaseUnits(parent).x : LOWORD(GetDialogBaseUnits());
  s.tabs.clear();
  if (count <= 0 || !stops) {
    // With no stops given there is one, of two dialog units: 4 pixels for a base width of 8.
    s.tabs.push_back(2 * base_x / 4);
    return;
  }
  // A dialog unit is a quarter of the base width: stop 40 with a base of 8 lies at 80 pixels. At
  // most 256 stops are kept.
  for (int i = 0; i < count && i < 256; ++i) s.tabs.push_back(stops[i] * base_x / 4);
}

// Shrinks the window so that no row is cut off at the bottom, unless LBS_NOINTEGRALHEIGHT asks for
// the given size.
void FitHeight(HWND window, ListState& s) {
  if (StyleOf(window) & LBS_NOINTEGRALHEIGHT) return;
  Measure(window, s);
  RECT rc, wr;
  GetClientRect(window, &rc);
  GetWindowRect(window, &wr);
  // A client area 100 high with rows of 16 leaves 4 over, and the window becomes 4 lower. After
  // that the remainder is 0, so another call changes nothing. A list no taller than one row keeps
  // its height.
  int extra = static_cast<int>(rc.bottom) % s.item_height;
  if (extra == 0 || rc.bottom <= s.item_height) return;
  SetWindowPos(window, 0, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The result can be -1 or lie past the last item, so callers check or clamp it. With top 10 and
// rows of 16, y = 35 gives 12.
int IndexAtY(HWND window, ListState& s, int y) {
  Measure(window, s);
  // Handled apart because division rounds towards zero: y = -5 would give the top item itself.
  if (y < 0) return s.top - 1;
  return s.top + y / s.item_height;
}

void Paint(HWND window, ListState& s) {
  ControlPaint paint(window);
  if (!paint) return;
  Measure(window, s);
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  // Has to come before GetTextColor, since it puts the parent's colours into the DC.
  HBRUSH background = ControlColors(window, dc, CTLCOLOR_LISTBOX);
  COLORREF text_color = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  SelectedFont font(dc, s.font);
  bool tabbed = (StyleOf(window) & LBS_USETABSTOPS) != 0;
  int h = s.item_height;
  // Goes on to the bottom edge and not just to the last item. WM_ERASEBKGND erases nothing, so the
  // rest must be filled here.
  for (int y = 0, i = s.top; y < rc.bottom; y += h, ++i) {
    RECT row{0, y, rc.right, std::min<int>(y + h, rc.bottom)};
    if (i >= Count(s)) {
      FillRect(dc, &row, background);
      continue;
    }
    const std::string& text = s.items[static_cast<size_t>(i)].text;
    bool chosen = i == s.selected;
    if (chosen) {
      FillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      FillRect(dc, &row, background);
      SetTextColor(dc, text_color);
    }
    SetBkMode(dc, TRANSPARENT);
    // Tab stops are counted from the text's indent, not from the window's edge. Without tabs the
    // text is clipped to its row.
    if (tabbed)
      TabbedTextOut(dc, kTextIndent, y, text.c_str(), static_cast<int>(text.size()), static_cast<int>(s.tabs.size()),
                    s.tabs.empty() ? nullptr : s.tabs.data(), kTextIndent);
    else
      ExtTextOut(dc, kTextIndent, y, ETO_CLIPPED, &row, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  }
  if (s.focused) {
    // An empty list shows the focus rectangle in the first row, so the user can still see where
    // the focus is.
    int i = Count(s) == 0 ? s.top : s.caret;
    int y = (i - s.top) * h;
    if (y >= 0 && y < rc.bottom) {
      RECT focus{0, y, rc.right, y + h};
      DrawFocusRect(dc, &focus);
    }
  }
}

// Moves from the selected item, not from the caret. With nothing selected, an arrow key picks the
// first item shown.
void KeyDown(HWND window, ListState& s, WPARAM vk) {
  int n = Count(s);
  if (n == 0) return;
  int rows = Rows(window, s);
  int from = s.selected >= 0 ? s.selected : -1;
  int to;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? s.top : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from < 0 ? s.top : from + 1; break;
    // A page is one row less than the view, so one row stays visible for orientation: 6 rows move
    // by 5.
    case VK_PRIOR: to = (from < 0 ? s.top : from) - std::max(1, rows - 1); break;
    case VK_NEXT: to = (from < 0 ? s.top : from) + std::max(1, rows - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return;
  }
  // Past either end the move stops at the first or last item: from 2, a page of 5 up gives -3,
  // which becomes 0.
  Choose(window, std::clamp(to, 0, n - 1));
}

void Scroll(HWND window, ListState& s, WPARAM code, int position) {
  int rows = Rows(window, s);
  switch (code) {
    case SB_LINEUP: SetTop(window, s, s.top - 1); break;
    case SB_LINEDOWN: SetTop(window, s, s.top + 1); break;
    case SB_PAGEUP: SetTop(window, s, s.top - std::max(1, rows - 1)); break;
    case SB_PAGEDOWN: SetTop(window, s, s.top + std::max(1, rows - 1)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(window, s, position); break;
    case SB_TOP: SetTop(window, s, 0); break;
    case SB_BOTTOM: SetTop(window, s, MaxTop(window, s)); break;
    default: break;
  }
}

LRESULT ListProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ListState* state = Lists().ForMessage(window, message);
  if (!state) return DefWindowProc(window, message, wparam, lparam);
  ListState& s = *state;
  int n = Count(s);
  // Indexes come as a signed word, so 0xFFFF is read as -1 and refused. The count is the one taken
  // when the message arrived.
  auto valid = [&](WPARAM index) {
    return static_cast<int>(static_cast<short>(index)) >= 0 && static_cast<int>(static_cast<short>(index)) < n;
  };
  int index = static_cast<short>(wparam);
  switch (message) {
    case WM_CREATE:
      s.scroll_bar = (StyleOf(window) & WS_VSCROLL) != 0;
      if (StyleOf(window) & LBS_NOREDRAW) s.redraw = false;
      SetTabs(window, s, 0, nullptr);
      // The bar stays away until there is something to scroll.
      if (s.scroll_bar) SetScrollRange(window, SB_VERT, 0, 0, FALSE);
      FitHeight(window, s);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      s.font = wparam;
      s.measured = false;
      FitHeight(window, s);
      UpdateScrollBar(window, s);
      if (LOWORD(lparam)) Redraw(window, s);
      return 0;
    case WM_GETFONT: return s.font;
    case WM_SIZE:
      // The same top again, only to clamp it: a taller window shows more rows and may leave `top`
      // past MaxTop.
      SetTop(window, s, s.top);
      UpdateScrollBar(window, s);
      return 0;
    case WM_SETREDRAW:
      s.redraw = wparam != 0;
      if (s.redraw) {
        // Items may have come and gone while drawing was off, so top, scroll bar and picture are
        // all brought up to date.
        SetTop(window, s, s.top);
        UpdateScrollBar(window, s);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_ENABLE: Redraw(window, s); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills every row
    case WM_PAINT: Paint(window, s); return 0;
    case WM_SETFOCUS:
      s.focused = true;
      Redraw(window, s);
      if (Notifies(window)) NotifyParent(window, LBN_SETFOCUS);
      dialog::ControlFocused(window);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      Redraw(window, s);
      if (Notifies(window)) NotifyParent(window, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      ListState* now = Lists().Get(window);  // the focus change ran other code
      if (!now) return 0;
      now->tracking = true;
      // Capture and tracking are set before Choose, because its notification may end the window
      // and `now` with it.
      SetCapture(window);
      int at = IndexAtY(window, *now, PointFromLParam(lparam).y);
      // A click below the last item selects nothing.
      if (at >= 0 && at < Count(*now)) Choose(window, at);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.tracking && n > 0) {
        RECT rc;
        GetClientRect(window, &rc);
        int y = PointFromLParam(lparam).y;
        // Outside the whole rows the target is one item beyond the view, so each mouse move
        // scrolls by one. With top 10 and 6 rows of 16, y = 100 gives 16, and Choose then sets top
        // to 11.
        int at = y < 0                                  ? s.top - 1
                 : y >= Rows(window, s) * s.item_height ? s.top + Rows(window, s)
                                                        : IndexAtY(window, s, y);
        Choose(window, std::clamp(at, 0, n - 1));
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int at = IndexAtY(window, s, PointFromLParam(lparam).y);
      if (at < 0 || at >= n) return 0;
      Choose(window, at);
      // Choose may already have notified the parent, hence the check that the window is still
      // there.
      if (IsWindow(window) && Notifies(window)) NotifyParent(window, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(window, s, wparam); return 0;
    case WM_CHAR: {
      unsigned char ch = static_cast<unsigned char>(wparam);
      if (ch < 0x20 || n == 0) return 0;
      char prefix[2] = {static_cast<char>(ch), 0};
      // The search begins after the selection, so typing a letter again steps through the items
      // that start with it. With nothing selected it begins at the caret's own item, which is why
      // 1 is taken off.
      int at = Find(s, s.selected >= 0 ? s.selected : s.caret - 1, prefix, false);
      if (at >= 0) Choose(window, at);
      return 0;
    }
    case WM_VSCROLL: Scroll(window, s, wparam, static_cast<short>(LOWORD(lparam))); return 0;
    // A delta of 120 goes up three rows and -240 goes down six; SetTop stops at the ends.
    case WM_MOUSEWHEEL: SetTop(window, s, s.top - 3 * static_cast<short>(wparam) / 120); return 0;

    case LB_ADDSTRING: return Insert(window, s, -1, reinterpret_cast<const char*>(lparam));
    // -1 means the end here and becomes the count, since Insert would sort a negative index into
    // place under LBS_SORT.
    case LB_INSERTSTRING: return Insert(window, s, index < 0 ? n : index, reinterpret_cast<const char*>(lparam));
    case LB_DELETESTRING:
      if (!valid(wparam)) return LB_ERR;
      s.items.erase(s.items.begin() + index);
      // Deleting the selected item leaves nothing selected; a selection further down moves up with
      // its item.
      if (s.selected == index)
        s.selected = -1;
      else if (s.selected > index)
        --s.selected;
      // The caret follows its item up, or steps back when the last item went: caret 4 of five
      // items becomes 3.
      if (s.caret > index || s.caret >= Count(s)) s.caret = std::max(0, s.caret - 1);
      SetTop(window, s, s.top);
      UpdateScrollBar(window, s);
      Redraw(window, s);
      return Count(s);
    case LB_RESETCONTENT: Reset(window, s); return 0;
    case LB_SETCURSEL:
      if (!valid(wparam)) {
        // -1 clears the selection, yet the answer is LB_ERR just as for a bad index.
        if (index == -1 && s.selected != -1) {
          s.selected = -1;
          Redraw(window, s);
        }
        return LB_ERR;
      }
      s.selected = index;
      s.caret = index;
      ShowItem(window, s, index);
      Redraw(window, s);
      return index;
    case LB_GETCURSEL: return s.selected >= 0 ? s.selected : LB_ERR;
    case LB_GETSEL: return valid(wparam) ? (index == s.selected ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
    case LB_GETSELCOUNT: return LB_ERR;  // for lists that allow several selections
    case LB_GETTEXT: {
      char* out = reinterpret_cast<char*>(lparam);
      if (!valid(wparam) || !out) return LB_ERR;
      const std::string& text = s.items[static_cast<size_t>(index)].text;
      // The message carries no buffer size, so the caller must have room for the text and its
      // zero. LB_GETTEXTLEN gives the length without the zero.
      std::memcpy(out, text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN:
      return valid(wparam) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
    case LB_GETCOUNT: return n;
    case LB_FINDSTRING: return Find(s, index, reinterpret_cast<const char*>(lparam), false);
    case LB_FINDSTRINGEXACT: return Find(s, index, reinterpret_cast<const char*>(lparam), true);
    case LB_SELECTSTRING: {
      int at = Find(s, index, reinterpret_cast<const char*>(lparam), false);
      if (at < 0) return LB_ERR;
      // Set directly and not by Choose: the program made this selection, so the parent gets no
      // LBN_SELCHANGE.
      s.selected = s.caret = at;
      ShowItem(window, s, at);
      Redraw(window, s);
      return at;
    }
    case LB_DIR: {
      std::vector<std::string> names;
      if (!directory::ListEntries(reinterpret_cast<const char*>(lparam), static_cast<UINT>(wparam), &names))
        return LB_ERR;
      int last = LB_ERR;
      // Names go in as with LB_ADDSTRING, sorted if the style says so, and the answer is the index
      // of the last one added. On an error the names already added stay.
      for (const std::string& name : names) {
        last = Insert(window, s, -1, name.c_str());
        if (last < 0) return last;
      }
      return last;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      if (!valid(wparam)) return LB_ERR;
      // Clamped, so the item may end up lower than the first row: 18 of 20 items with 6 rows gives
      // top 14.
      SetTop(window, s, index);
      return LB_OKAY;
    case LB_GETITEMDATA: return valid(wparam) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(wparam)) return LB_ERR;
      s.items[static_cast<size_t>(index)].data = static_cast<DWORD>(lparam);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      RECT* out = reinterpret_cast<RECT*>(lparam);
      if (!valid(wparam) || !out) return LB_ERR;
      RECT rc;
      GetClientRect(window, &rc);
      Measure(window, s);
      *out = RECT{0, (index - s.top) * s.item_height, rc.right, (index - s.top + 1) * s.item_height};
      return LB_OKAY;
    }
    case LB_SETCARETINDEX:
      if (!valid(wparam)) return LB_ERR;
      // Moves the focus rectangle only; the selection stays where it was.
      s.caret = index;
      ShowItem(window, s, index);
      Redraw(window, s);
      return LB_OKAY;
    case LB_GETCARETINDEX: return s.caret;
    case LB_GETITEMHEIGHT: Measure(window, s); return s.item_height;
    case LB_SETTABSTOPS:
      SetTabs(window, s, static_cast<int>(wparam), reinterpret_cast<const int*>(lparam));
      return TRUE;
    default: break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, and with it LBN_DBLCLK, to come at all.
void RegisterListBoxClass() { user::RegisterPlatformClass(kListBoxClass, ListProc, CS_DBLCLKS, IDC_ARROW, 0); }

}  // namespace user::controls
