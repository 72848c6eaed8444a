// The single-line edit control: typing with a limit, a caret and a selection by keyboard and
// mouse, horizontal scrolling (ES_AUTOHSCROLL) or a field that stops taking text when full,
// forced case, passwords, the clipboard and one step of undo.
#include "kernel/ansi_chars.h"
#include "user/user_internal.h"
#include "user/controls/controls.h"
#include "user/dialog_manager.h"
#include "win16_kernel.h"

#include <algorithm>
#include <cstring>

namespace user::controls {

namespace {

// Text, caret, selection and scroll position live in an EditState that EditProc fetches per
// message and passes to the helpers. Typing, pasting and deleting meet in ReplaceSelection, which
// applies case, limit and width, saves the undo state and hands over to TextChanged for the window
// manager's copy, scrolling and the parent's notifications. Moving the caret goes through
// MoveCaret, which scrolls and repaints but notifies nobody. Positions are byte indexes; their
// pixels come from a width table that Measure has to fill first. A notification runs the parent's
// code, so the state is looked up anew or left alone afterwards.
constexpr size_t kLargestLimit = 30000;  // what a single-line edit held at most
constexpr int kMargin = 2;               // pixels between the border and the text

// Caret and anchor stand between characters, from 0 to text.size(), and nothing is selected when
// they are equal. In "hello", anchor 1 and caret 4 select "ell"; swapped, they select the same
// letters with the moving end on the left.
struct EditState {
  HFONT font = 0;
  std::string text;
  size_t caret = 0;   // where typing goes; one end of the selection
  size_t anchor = 0;  // the other end
  size_t scroll = 0;  // the first character shown
  size_t limit = kLargestLimit;
  // Drawn and measured in place of every character when not 0; `text` keeps the real characters.
  char password = 0;
  bool focused = false;
  bool tracking = false;  // selecting with the mouse
  bool modified = false;
  bool can_undo = false;
  // The text before the last change. Undo swaps it with the current text, so it then holds the way
  // back.
  std::string undo_text;
  size_t undo_caret = 0, undo_anchor = 0;
  // Character widths of the font in use, measured when the font changes.
  bool measured = false;
  // The widths hold for this font only; Measure runs again when it differs from `font`.
  HFONT measured_font = 0;
  int widths[256] = {};
  int height = 0;
};

user::PerWindow<EditState>& Edits() {
  static user::PerWindow<EditState> table;
  return table;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// Cheap to call before each use of the widths, as it returns at once while the font is the same.
// When no DC comes the old widths stay and the next call tries again.
void Measure(HWND window, EditState& s) {
  if (s.measured && s.measured_font == s.font) return;
  FontMeasure font(window, s.font);
  if (!font.measured()) return;
  s.height = font.metrics().tmHeight;
  // Each byte value is measured alone, so a text's width is the plain sum of its characters'
  // widths.
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    SIZE size{0, 0};
    GetTextExtentPoint(font.dc(), &ch, 1, &size);
    s.widths[c] = size.cx;
  }
  s.measured = true;
  s.measured_font = s.font;
}

// Unsigned because the result indexes `widths`: where char is signed, 0xE9 would otherwise be a
// negative index instead of 233.
unsigned char Shown(const EditState& s, size_t i) {
  return s.password ? static_cast<unsigned char>(s.password) : static_cast<unsigned char>(s.text[i]);
}

// Pixels of the characters from `from` up to but not including `to`; 0 when the range is empty,
// and an end past the text is cut off.
int Width(const EditState& s, size_t from, size_t to) {
  int w = 0;
  for (size_t i = from; i < to && i < s.text.size(); ++i) w += s.widths[Shown(s, i)];
  return w;
}

// Both margins come off: a client area 100 wide leaves 96. At least 1, so that a tiny window gives
// no zero or negative width.
int VisibleWidth(HWND window) {
  RECT rc;
  GetClientRect(window, &rc);
  return std::max(1, static_cast<int>(rc.right) - 2 * kMargin);
}

size_t SelStart(const EditState& s) { return std::min(s.caret, s.anchor); }
size_t SelEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

// The client x of a character's left edge, also for one scrolled out on the left. With widths of 8
// and scroll 3, index 5 gives 2 + 16 = 18 and index 1 gives 2 - 16 = -14.
int XOf(const EditState& s, size_t index) {
  return index >= s.scroll ? kMargin + Width(s, s.scroll, index) : kMargin - Width(s, index, s.scroll);
}

// The caret position nearest to x, decided at the middle of each character. With widths of 8 and
// no scrolling, x = 5 gives 0 and x = 6 gives 1. Left of the margin it gives one character before
// the first shown, so a drag there scrolls by one per mouse move.
size_t IndexAt(const EditState& s, int x) {
  if (x < kMargin) return s.scroll > 0 ? s.scroll - 1 : 0;  // dragging past the left edge
  int pos = kMargin;
  for (size_t i = s.scroll; i < s.text.size(); ++i) {
    int w = s.widths[Shown(s, i)];
    if (x < pos + w / 2) return i;
    pos += w;
  }
  return s.text.size();
}

// Keeps the caret inside the field; like the old control, a caret leaving on the left brings a
// third of the field's width back into view.
void ScrollToCaret(HWND window, EditState& s) {
  Measure(window, s);
  int visible = VisibleWidth(window);
  // The text may have become shorter; the loops below read text[scroll - 1] and need scroll within
  // it.
  if (s.scroll > s.text.size()) s.scroll = s.text.size();
  if (s.caret < s.scroll) {
    s.scroll = s.caret;
    int w = 0;
    // With 96 visible pixels and widths of 8, a third is 32 pixels, or four characters: a caret
    // moved to 10 sets scroll to 6.
    while (s.scroll > 0 && w + s.widths[Shown(s, s.scroll - 1)] <= visible / 3) {
      w += s.widths[Shown(s, s.scroll - 1)];
      --s.scroll;
    }
  } else {
    int w = Width(s, s.scroll, s.caret);
    // One pixel stays free for the caret line itself. With 96 visible and widths of 8, a caret
    // after twelve characters needs 96 > 95, so one character scrolls out.
    while (w > visible - 1 && s.scroll < s.caret) {
      w -= s.widths[Shown(s, s.scroll)];
      ++s.scroll;
    }
  }
  // No empty room on the right while text is hidden on the left.
  int rest = Width(s, s.scroll, s.text.size());
  // Matters after a deletion or when the window grows: characters come back on the left as long as
  // the whole rest of the text still fits.
  while (s.scroll > 0 && rest + s.widths[Shown(s, s.scroll - 1)] <= visible - 1) {
    rest += s.widths[Shown(s, s.scroll - 1)];
    --s.scroll;
  }
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// After the text changed: the window manager's copy follows, then the parent hears.
void TextChanged(HWND window) {
  EditState* s = Edits().Get(window);
  if (!s) return;
  // Goes straight to the default procedure. A WM_SETTEXT sent to the window would end in SetText,
  // which resets caret and undo and calls this function again.
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->text.c_str()));
  ScrollToCaret(window, *s);
  // EN_UPDATE goes out before the repaint is asked for and EN_CHANGE after it. From here on `s`
  // must not be used, because the parent's handler may destroy the window.
  NotifyParent(window, EN_UPDATE);
  if (!IsWindow(window)) return;
  Redraw(window);
  NotifyParent(window, EN_CHANGE);
}

// Works byte for byte, so the length stays the same and the limit can be checked on the result.
// ES_UPPERCASE wins when both styles are set.
std::string ApplyCase(DWORD style, std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (style & ES_UPPERCASE)
      c = static_cast<char>(kernel::AnsiToUpperChar(u));
    else if (style & ES_LOWERCASE)
      c = static_cast<char>(kernel::AnsiToLowerChar(u));
  }
  return text;
}

// Only the first line of pasted text, and no control characters.
std::string SingleLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r' || c == '\n') break;
    // The cast keeps letters from 0x80 up, which would compare as negative where char is signed. A
    // tab is dropped too: "a\tb\r\nc" becomes "ab".
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

// Has to run before the text is touched. There is one step only, so it overwrites the one saved
// earlier.
void SaveUndo(EditState& s) {
  s.undo_text = s.text;
  s.undo_caret = s.caret;
  s.undo_anchor = s.anchor;
  s.can_undo = true;
}

// Puts `insert` in place of the selection, as far as the limit and (without ES_AUTOHSCROLL) the
// field's width allow; what does not fit is refused with a beep. False when nothing changed.
bool ReplaceSelection(HWND window, const std::string& typed) {
  EditState* s = Edits().Get(window);
  if (!s) return false;
  DWORD style = StyleOf(window);
  Measure(window, *s);
  // Cut to one line and put in its case before measuring, so that limit and width are checked on
  // what really goes in.
  std::string insert = ApplyCase(style, SingleLine(typed));
  size_t start = SelStart(*s), end = SelEnd(*s);
  size_t remaining = s->text.size() - (end - start);
  // The selection makes room for the new text: with limit 10, nine characters and two of them
  // selected, seven remain and three may come in. The comparison guards the unsigned subtraction,
  // since EM_LIMITTEXT can set a limit below the present length.
  size_t room = s->limit > remaining ? s->limit - remaining : 0;
  bool refused = false;
  if (insert.size() > room) {
    insert.resize(room);
    refused = true;
  }
  if (!(style & ES_AUTOHSCROLL)) {
    // Without scrolling the whole text has to fit. In a client area 100 wide 95 pixels are
    // available; with 80 kept and widths of 8 one character fits (88) and the second (96) is
    // refused.
    int kept = Width(*s, 0, start) + Width(*s, end, s->text.size());
    int available = VisibleWidth(window) - 1;
    int w = 0;
    size_t fits = 0;
    while (fits < insert.size()) {
      int cw =
          s->widths[s->password ? static_cast<unsigned char>(s->password) : static_cast<unsigned char>(insert[fits])];
      if (kept + w + cw > available) break;
      w += cw;
      ++fits;
    }
    if (fits < insert.size()) {
      insert.resize(fits);
      refused = true;
    }
  }
  // An empty insert over a selection is a deletion, which is how Clear and DeleteChar use this
  // function.
  bool changed = !insert.empty() || start != end;
  if (changed) {
    SaveUndo(*s);
    s->text.replace(start, end - start, insert);
    s->caret = s->anchor = start + insert.size();
    s->modified = true;
  }
  if (refused) MessageBeep(0);
  // The parent may destroy the window in here, so what follows uses only the handle and asks
  // IsWindow first.
  if (changed) TextChanged(window);
  if (refused && IsWindow(window)) NotifyParent(window, EN_MAXTEXT);
  return changed;
}

// Copies nothing for a password field or an empty selection, and in both cases leaves the
// clipboard's present contents in place.
void CopySelection(HWND window, const EditState& s) {
  size_t start = SelStart(s), end = SelEnd(s);
  if (start == end || s.password) return;
  if (!OpenClipboard(window)) return;
  EmptyClipboard();
  size_t n = end - start;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n + 1));
  if (mem) {
    char* p = static_cast<char*>(GlobalLock(mem));
    if (p) {
      std::memcpy(p, s.text.data() + start, n);
      p[n] = 0;
      GlobalUnlock(mem);
      // Once SetClipboardData succeeds the block belongs to the clipboard; only a refused block is
      // freed here.
      if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

void Paste(HWND window) {
  if (StyleOf(window) & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (!OpenClipboard(window)) return;
  std::string text;
  HANDLE mem = GetClipboardData(CF_TEXT);
  if (mem) {
    const char* p = static_cast<const char*>(GlobalLock(mem));
    if (p) {
      size_t size = GlobalSize(mem);
      // The copy stops at the block's size even when the data has no terminating zero. The block
      // stays the clipboard's own, so it is unlocked but not freed.
      text.assign(p, strnlen(p, size));
      GlobalUnlock(mem);
    }
  }
  // Closed before the text goes in, because the notifications from ReplaceSelection may lead the
  // parent to open the clipboard itself.
  CloseClipboard();
  if (!text.empty()) ReplaceSelection(window, text);
}

// Looks at the selection first, so a read-only field beeps only when there was something to
// delete.
void Clear(HWND window) {
  EditState* s = Edits().Get(window);
  if (!s || SelStart(*s) == SelEnd(*s)) return;
  if (StyleOf(window) & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  ReplaceSelection(window, std::string());
}

// A password field is left alone entirely: CopySelection would refuse it while Clear would still
// delete, and the text would be lost. In a read-only field the copy is made, then Clear beeps and
// keeps the text.
void Cut(HWND window) {
  EditState* s = Edits().Get(window);
  if (!s || s->password) return;
  CopySelection(window, *s);
  Clear(window);
}

void DeleteChar(HWND window, bool forward) {
  EditState* s = Edits().Get(window);
  if (!s) return;
  if (StyleOf(window) & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  // With no selection, the anchor is moved over one character and the deletion goes the usual way.
  // In "abc" with the caret at 1, forward selects and removes "b", backward "a". At either end of
  // the text nothing happens.
  if (s->caret == s->anchor) {
    if (forward) {
      if (s->caret >= s->text.size()) return;
      s->anchor = s->caret + 1;
    } else {
      if (s->caret == 0) return;
      s->anchor = s->caret - 1;
    }
  }
  ReplaceSelection(window, std::string());
}

void Undo(HWND window) {
  EditState* s = Edits().Get(window);
  if (!s || !s->can_undo) return;
  // Current and saved state change places and can_undo stays set, so a second undo brings the
  // change back.
  std::swap(s->text, s->undo_text);
  std::swap(s->caret, s->undo_caret);
  std::swap(s->anchor, s->undo_anchor);
  s->caret = std::min(s->caret, s->text.size());
  s->anchor = std::min(s->anchor, s->text.size());
  s->modified = true;
  TextChanged(window);
}

// Words are divided by spaces and tabs only; punctuation belongs to the word it touches.
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

// Skips blanks, then the word before them, and so lands on a word's start: in "one two", 7 gives
// 4, and 4 gives 0.
size_t WordLeft(const EditState& s, size_t i) {
  while (i > 0 && !IsWordChar(s.text[i - 1])) --i;
  while (i > 0 && IsWordChar(s.text[i - 1])) --i;
  return i;
}

// Skips the rest of the word, then the blanks after it, and so lands on the next word's start: in
// "one two", 0 gives 4.
size_t WordRight(const EditState& s, size_t i) {
  while (i < s.text.size() && IsWordChar(s.text[i])) ++i;
  while (i < s.text.size() && !IsWordChar(s.text[i])) ++i;
  return i;
}

// A target past the end is cut to the text's length, which lets the right arrow pass caret + 1
// unchecked. With `extend` the anchor stays and the selection grows or shrinks.
void MoveCaret(HWND window, EditState& s, size_t to, bool extend) {
  s.caret = std::min(to, s.text.size());
  if (!extend) s.anchor = s.caret;
  ScrollToCaret(window, s);
  Redraw(window);
}

// True when the key was used; otherwise EditProc passes it to the default procedure. Cut, Paste,
// Undo and DeleteChar may notify the parent, so `s` is not touched after them.
bool KeyDown(HWND window, EditState& s, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (vk) {
    case VK_LEFT:
      // Ctrl goes by words. A plain arrow with a selection drops it and puts the caret at that
      // side of it, without moving a character further.
      if (ctrl)
        MoveCaret(window, s, WordLeft(s, s.caret), shift);
      else if (!shift && s.caret != s.anchor)
        MoveCaret(window, s, SelStart(s), false);
      else
        MoveCaret(window, s, s.caret > 0 ? s.caret - 1 : 0, shift);
      return true;
    case VK_RIGHT:
      if (ctrl)
        MoveCaret(window, s, WordRight(s, s.caret), shift);
      else if (!shift && s.caret != s.anchor)
        MoveCaret(window, s, SelEnd(s), false);
      else
        MoveCaret(window, s, s.caret + 1, shift);
      return true;
    case VK_HOME: MoveCaret(window, s, 0, shift); return true;
    case VK_END: MoveCaret(window, s, s.text.size(), shift); return true;
    case VK_DELETE:
      if (shift)
        Cut(window);
      else
        DeleteChar(window, true);
      return true;
    case VK_BACK: DeleteChar(window, false); return true;
    // Ctrl+Insert copies and Shift+Insert pastes; Insert alone does nothing.
    case VK_INSERT:
      if (ctrl)
        CopySelection(window, s);
      else if (shift)
        Paste(window);
      return true;
    default: break;
  }
  // Letter keys have the code of their capital, so Caps Lock makes no difference here.
  if (ctrl && !shift) {
    switch (vk) {
      case 'X': Cut(window); return true;
      case 'C': CopySelection(window, s); return true;
      case 'V': Paste(window); return true;
      case 'Z': Undo(window); return true;
      default: break;
    }
  }
  return false;
}

void Paint(HWND window, EditState& s) {
  ControlPaint paint(window);
  if (!paint) return;
  Measure(window, s);
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  paint.FillBackground(CTLCOLOR_EDIT);
  SelectedFont font(dc, s.font);
  bool enabled = IsWindowEnabled(window) != 0;
  // Read after FillBackground, which lets the parent set the DC's colours first.
  COLORREF text_color = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  // Centres the line: a 16-pixel font in a field 24 high starts at 4. A font taller than the field
  // starts at 0.
  int y = std::max(0, (static_cast<int>(rc.bottom) - s.height) / 2);
  bool show_selection = (s.focused || (StyleOf(window) & ES_NOHIDESEL)) && s.caret != s.anchor;
  size_t sel_start = SelStart(s), sel_end = SelEnd(s);
  // Only what can be seen: from the first character shown to the first past the right edge.
  size_t last = s.scroll;
  for (int x = kMargin; last < s.text.size() && x < rc.right; ++last) x += s.widths[Shown(s, last)];
  // Cuts the range to the visible characters, so callers can pass the whole selection, and an
  // empty range draws nothing. A selected run gets its highlight from the opaque text background.
  auto run = [&](size_t from, size_t to, bool selected) {
    from = std::max(from, s.scroll);
    to = std::min(to, last);
    if (from >= to) return;
    std::string shown = s.password ? std::string(to - from, s.password) : s.text.substr(from, to - from);
    if (selected) {
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, text_color);
    }
    TextOut(dc, XOf(s, from), y, shown.c_str(), static_cast<int>(shown.size()));
  };
  if (show_selection) {
    run(s.scroll, sel_start, false);
    run(sel_start, sel_end, true);
    run(sel_end, last, false);
  } else {
    run(s.scroll, last, false);
  }
  // The caret is a column one pixel wide, inverted over the finished text. The background was
  // filled anew just before, so an earlier inversion does not cancel it.
  if (s.focused) {
    int x = XOf(s, s.caret);
    if (x >= 0 && x < rc.right) PatBlt(dc, x, y, 1, s.height, DSTINVERT);
  }
}

// Text set by the program passes SingleLine but not the limit, the forced case or the field's
// width. Null counts as empty, and undo and the modified mark start afresh.
void SetText(HWND window, EditState& s, LPCSTR text) {
  s.text = SingleLine(text ? text : "");
  s.caret = s.anchor = s.scroll = 0;
  s.modified = false;
  s.can_undo = false;
  TextChanged(window);
}

// `s` refers to the state in the table. NotifyParent may lead to the window's end, so the branches
// below use only the handle after it.
LRESULT EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  EditState* state = Edits().ForMessage(window, message);
  if (!state) return DefWindowProc(window, message, wparam, lparam);
  EditState& s = *state;
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
      if (StyleOf(window) & ES_PASSWORD) s.password = '*';
      // Set directly and not by SetText, so the parent gets no EN_CHANGE while it is still
      // creating the control.
      if (cs && cs->lpszName) s.text = SingleLine(cs->lpszName);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: SetText(window, s, reinterpret_cast<LPCSTR>(lparam)); return TRUE;
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lparam);
      if (!out || wparam == 0) return 0;
      // wparam counts the terminating zero: a buffer of 5 gets four characters and the zero. A
      // size of 0 is turned away above, as subtracting 1 would wrap.
      size_t n = std::min(s.text.size(), static_cast<size_t>(wparam) - 1);
      std::memcpy(out, s.text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT:
      s.font = wparam;
      s.measured = false;
      ScrollToCaret(window, s);
      if (LOWORD(lparam)) Redraw(window);
      return 0;
    case WM_GETFONT: return s.font;
    case WM_SIZE: ScrollToCaret(window, s); return 0;
    case WM_ENABLE: Redraw(window); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole field
    case WM_PAINT: Paint(window, s); return 0;
    case WM_SETFOCUS:
      s.focused = true;
      Redraw(window);
      NotifyParent(window, EN_SETFOCUS);
      dialog::ControlFocused(window);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      // A drag cut short by losing the focus has to end here, or later mouse moves would go on
      // selecting.
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      Redraw(window);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      EditState* now = Edits().Get(window);  // the focus change ran other code
      if (!now) return 0;
      Measure(window, *now);
      bool shift = (wparam & MK_SHIFT) != 0;
      // With Shift the anchor stays, and the click extends the selection to the pointer.
      MoveCaret(window, *now, IndexAt(*now, PointFromLParam(lparam).x), shift);
      now->tracking = true;
      SetCapture(window);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      Measure(window, s);
      size_t at = IndexAt(s, PointFromLParam(lparam).x);
      size_t from = at, to = at;
      while (from > 0 && IsWordChar(s.text[from - 1])) --from;
      while (to < s.text.size() && IsWordChar(s.text[to])) ++to;
      // Anchor at the word's start and caret at its end, hence `extend` below. A hit at 5 in "one
      // two" selects 4 to 7.
      s.anchor = from;
      MoveCaret(window, s, to, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.tracking) {
        size_t at = IndexAt(s, PointFromLParam(lparam).x);
        // Skips the repaint while the pointer stays over the same position.
        if (at != s.caret) MoveCaret(window, s, at, true);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      if (KeyDown(window, s, wparam)) return 0;
      break;
    case WM_CHAR: {
      unsigned char ch = static_cast<unsigned char>(wparam);
      // Control characters come as keys (Backspace, Ctrl+V); a character typed with Ctrl alone
      // is a shortcut, with Ctrl and Alt together it is AltGr.
      if (ch < 0x20 || ch == 0x7F) return 0;
      if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) return 0;
      if (StyleOf(window) & ES_READONLY) {
        MessageBeep(0);
        return 0;
      }
      ReplaceSelection(window, std::string(1, static_cast<char>(ch)));
      return 0;
    }
    case WM_CUT: Cut(window); return 0;
    case WM_COPY: CopySelection(window, s); return 0;
    case WM_PASTE: Paste(window); return 0;
    case WM_CLEAR: Clear(window); return 0;
    case WM_UNDO:
    case EM_UNDO: Undo(window); return TRUE;
    case EM_CANUNDO: return s.can_undo;
    case EM_EMPTYUNDOBUFFER: s.can_undo = false; return 0;
    // Start in the low word, end in the high word: a selection from 1 to 4 gives 0x00040001.
    case EM_GETSEL: return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(SelStart(s), SelEnd(s))));
    case EM_SETSEL: {
      WORD start = LOWORD(lparam), end = HIWORD(lparam);
      // A start of -1 drops the selection where the caret is. An end of -1 arrives as 0xFFFF and
      // is cut to the text's length, so (0, -1) selects everything.
      if (start == 0xFFFF) {
        s.anchor = s.caret;
      } else {
        s.anchor = std::min<size_t>(start, s.text.size());
        s.caret = std::min<size_t>(end, s.text.size());
      }
      // A nonzero wparam asks to leave the scroll position as it is.
      if (!wparam) ScrollToCaret(window, s);
      Redraw(window);
      return TRUE;
    }
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lparam);
      // ES_READONLY is not looked at here: it stops the user's editing, not the program's.
      ReplaceSelection(window, text ? text : "");
      return 0;
    }
    // 0 asks for the largest limit. Text already longer stays whole and only takes no more.
    case EM_LIMITTEXT: s.limit = wparam ? std::min<size_t>(wparam, kLargestLimit) : kLargestLimit; return 0;
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wparam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return static_cast<LRESULT>(s.text.size());
    case EM_GETLINE: {
      // The buffer's first word holds its size; the line is copied without a terminating zero.
      char* out = reinterpret_cast<char*>(lparam);
      if (!out) return 0;
      WORD size;
      // Copied by memcpy because the caller's buffer need not be aligned for a WORD.
      std::memcpy(&size, out, sizeof(size));
      size_t n = std::min<size_t>(s.text.size(), size);
      std::memcpy(out, s.text.data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_GETRECT: {
      RECT* out = reinterpret_cast<RECT*>(lparam);
      if (out) {
        GetClientRect(window, out);
        InflateRect(out, -kMargin, 0);
      }
      return 0;
    }
    case EM_SETPASSWORDCHAR:
      s.password = static_cast<char>(wparam);
      s.measured = false;
      // Another shown character has another width, so the scroll position is worked out again.
      ScrollToCaret(window, s);
      Redraw(window);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s.password);
    case EM_SETREADONLY: {
      DWORD style = StyleOf(window);
      // The window style is the only place this is kept; the editing functions read it anew each
      // time.
      SetWindowLong(window, GWL_STYLE, static_cast<LONG>(wparam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      return TRUE;
    }
    default: break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, which selects a word.
void RegisterEditClass() { user::RegisterPlatformClass(kEditClass, EditProc, CS_DBLCLKS, IDC_IBEAM, 0); }

}  // namespace user::controls
