// The help viewer and WinHelp. One viewer serves every help file: asked for a topic it comes
// forward and shows it, asked to quit by the program that opened it, it goes.
//
// The viewer stands for a separate program, so what goes wrong is told in its own message box,
// after WinHelp has returned: the caller (a menu loop, a dialog procedure) is never kept waiting
// on a question it did not ask.
#include "help/help_viewer.h"

#include "help/help_file.h"
#include "kernel/kernel_internal.h"
#include "user/controls/controls.h"
#include "user/user_internal.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace help {

namespace {

// Shows help topics in a single window that is made on first use and kept in one static Viewer.
// WinHelp passes a request to ShowForProgram, which loads the file, opens or raises the window and
// calls Display. Display stores the file and topic, LayOut breaks the topic into positioned
// pieces, and PaintText and the mouse and keyboard handling work from those pieces. Jumps,
// Contents and Back inside the window end in Display too. Errors are stored and shown by a posted
// message, and destroying the frame puts the Viewer back to its initial state.
constexpr UINT kShowPendingMessage = WM_USER + 1;
constexpr int kMargin = 8;
constexpr int kBulletIndent = 18;
constexpr int kButtonRow = 32;
constexpr COLORREF kJumpColour = RGB(0, 128, 0);
constexpr char kOwnHelp[] = "WINHELP.HLP";

// A run of one span's text on one line of the laid-out topic.
struct Piece {
  int x = 0, y = 0;  // in the text pane, before scrolling, margins included
  int width = 0;
  std::string text;
  int jump = -1;  // index into Viewer::jumps
};

// A place Back can return to. Only the name and context are kept, so a different file is read from
// disk again.
struct Place {
  std::string file;  // as the program named it
  DWORD context = 0;
};

// The whole state of the viewer. A default-constructed one means that no window is open, and
// closing or resetting assigns just that, so a new field needs an initial value that fits a closed
// viewer.
struct Viewer {
  HWND frame = 0, title = 0, text = 0, contents = 0, back = 0;
  HFONT body = 0, heading = 0;
  HelpFile file;
  std::string file_name;  // as the program named it, to read it again for Back
  // Empty while no topic has been displayed, which happens when the window was opened only to
  // report an error.
  std::optional<DWORD> shown;
  std::vector<Place> history;
  std::set<std::string> requested;  // the files WinHelp was asked for since the viewer opened
  std::string pending_message;

  // The laid-out topic.
  std::vector<Piece> pieces;
  std::vector<DWORD> jumps;  // the target of every jump, in reading order
  std::vector<int> bullets;  // y of every bullet
  int line_height = 16;
  int content_height = 0;
  // LayoutWidth gives at least 40, so -1 matches no real width and forces the first layout.
  int layout_width = -1;
  int top_line = 0;
  int focused_jump = -1;
};

Viewer& V() {
  static Viewer viewer;
  return viewer;
}

// The variable exists for its initializer, which registers the reset at program start. The reset
// only forgets the state; it destroys no window or font itself.
const bool kHooked = [] {
  user::OnReset([] { V() = Viewer(); });
  return true;
}();

// ---- Layout ---------------------------------------------------------------------------------

int TextWidth(HDC dc, const std::string& s) {
  if (s.empty()) return 0;
  // GetTextExtent packs the width into the low word and the height into the high one.
  return LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(s.size())));
}

// The width the text may use: the pane's width less the margins, and less the scroll bar
// whether it shows or not, so that showing it never changes the layout.
int LayoutWidth(HWND pane) {
  RECT rc;
  GetClientRect(pane, &rc);
  int width = rc.right;
  // With the bar showing, the client area is already narrower. With a bar 16 wide, a pane of 480
  // gives 464 both ways: 480 - 16 without the bar, or a client width of 464 with it. The margins
  // then leave 448.
  if (!(GetWindowLong(pane, GWL_STYLE) & WS_VSCROLL)) width -= GetSystemMetrics(SM_CXVSCROLL);
  return std::max(width - 2 * kMargin, 40);
}

// Rebuilds pieces, jumps and bullets from the shown topic for the pane's present width. Positions
// are those of an unscrolled pane, so scrolling needs no new layout. Without a topic or a measured
// font the lists stay empty.
void LayOut(Viewer& v) {
  v.pieces.clear();
  v.jumps.clear();
  v.bullets.clear();
  v.content_height = 0;
  if (!v.text) return;
  int width = LayoutWidth(v.text);
  v.layout_width = width;
  const Topic* topic = v.shown ? v.file.Find(*v.shown) : nullptr;
  if (!topic) return;
  user::controls::FontMeasure font(v.text, v.body);
  if (!font.measured()) return;
  HDC dc = font.dc();
  const TEXTMETRIC& tm = font.metrics();
  // At least 1, because the scrolling code divides by it.
  v.line_height = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
  int y = kMargin;
  for (const Paragraph& p : topic->paragraphs) {
    int left = kMargin + (p.bullet ? kBulletIndent : 0);
    int right = kMargin + width;
    int x = left;
    if (p.bullet) v.bullets.push_back(y);
    for (const Span& span : p.spans) {
      int jump = -1;
      if (span.jump) {
        // The index is taken before the push, so it names the entry about to be added. A jump that
        // wraps makes several pieces with the same index.
        jump = static_cast<int>(v.jumps.size());
        v.jumps.push_back(span.target);
      }
      // Word by word, each word with the blanks after it; a word wider than the line stands
      // alone on it.
      size_t i = 0;
      // Null at the start of a span, since a piece belongs to one jump or to none, and again after
      // a line break. pieces grows only while this is null, so the pointer is never left behind by
      // a reallocation.
      Piece* piece = nullptr;
      while (i < span.text.size()) {
        // The inner search finds the next blank, the outer one the first character after the run
        // of blanks. In "Add files" from 0 they give 3 and 4, so the word is "Add ". Without a
        // further blank both give npos, and the word runs to the end.
        size_t end = span.text.find_first_not_of(' ', span.text.find(' ', i));
        if (end == std::string::npos) end = span.text.size();
        std::string word = span.text.substr(i, end - i);
        // For a word of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so bare
        // is empty.
        std::string bare = word.substr(0, word.find_last_not_of(' ') + 1);
        int bare_w = TextWidth(dc, bare);
        // Only the word without its blanks must fit; the blanks may hang over the edge. The test x
        // > left keeps a word that is too wide from breaking again on an empty line.
        if (x > left && x + bare_w > right) {
          x = left;
          y += v.line_height;
          piece = nullptr;
          if (bare.empty()) {  // blanks at the end of a line vanish
            i = end;
            continue;
          }
        }
        if (!piece) {
          v.pieces.push_back(Piece{x, y, 0, std::string(), jump});
          piece = &v.pieces.back();
        }
        piece->text += word;
        // Measured as one string, as PaintText draws it, so that x matches the painted text even
        // where separate word widths would not add up to the same.
        piece->width = TextWidth(dc, piece->text);
        x = piece->x + piece->width;
        i = end;
      }
    }
    y += v.line_height + v.line_height / 2;  // half a line between paragraphs
  }
  v.content_height = y - v.line_height / 2 + kMargin;
}

// Whole lines only, and at least one, so that a very low pane still has a page.
int PageLines(const Viewer& v) {
  RECT rc;
  GetClientRect(v.text, &rc);
  return std::max(1, static_cast<int>(rc.bottom) / v.line_height);
}

int MaxTopLine(const Viewer& v) {
  RECT rc;
  GetClientRect(v.text, &rc);
  int hidden = v.content_height - rc.bottom;
  // Rounded up so that the last line can be brought fully into view: 100 hidden pixels at 16 a
  // line give 7, which scrolls 112.
  return hidden <= 0 ? 0 : (hidden + v.line_height - 1) / v.line_height;
}

void UpdateScrollBar(Viewer& v) {
  int max = MaxTopLine(v);
  // Not redrawn here, because SetScrollPos below redraws the bar once with both changes.
  SetScrollRange(v.text, SB_VERT, 0, max, FALSE);
  SetScrollPos(v.text, SB_VERT, v.top_line, TRUE);
}

// The line may lie out of range, so callers can add or subtract freely. Nothing is repainted when
// the clamped line is the present one.
void ScrollTo(Viewer& v, int line) {
  line = std::clamp(line, 0, MaxTopLine(v));
  if (line == v.top_line) return;
  v.top_line = line;
  SetScrollPos(v.text, SB_VERT, line, TRUE);
  InvalidateRect(v.text, nullptr, TRUE);
}

// ---- Showing topics -------------------------------------------------------------------------

std::string FrameTitle(const HelpFile& f) {
  if (!f.title.empty()) return f.title;
  return "Help - " + f.name;
}

void Display(Viewer& v, HelpFile file, const std::string& name, DWORD context, bool remember) {
  // Must come before v.file and v.shown are overwritten, as it saves the place being left. Showing
  // the same topic again adds no entry, so Back does not seem to do nothing.
  if (remember && v.shown && !(v.file.name == file.name && *v.shown == context))
    v.history.push_back(Place{v.file_name, *v.shown});
  v.file = std::move(file);
  // From Jump, name is v.file_name itself; assigning a string to itself is harmless, but clearing
  // file_name earlier would lose the name.
  v.file_name = name;
  v.shown = context;
  v.top_line = 0;
  v.focused_jump = -1;
  const Topic* topic = v.file.Find(context);
  SetWindowText(v.frame, FrameTitle(v.file).c_str());
  SetWindowText(v.title, topic ? topic->title.c_str() : "");
  SetWindowText(v.text, topic ? topic->PlainText().c_str() : "");
  // The scroll range is worked out from content_height, so the layout has to come first.
  LayOut(v);
  UpdateScrollBar(v);
  EnableWindow(v.back, !v.history.empty());
  InvalidateRect(v.title, nullptr, TRUE);
  InvalidateRect(v.text, nullptr, TRUE);
}

// Posting lets the current call return before the box appears. There is room for one message: a
// second one replaces the first, and the extra posted message then finds nothing to show.
void ShowLater(Viewer& v, const std::string& message) {
  v.pending_message = message;
  PostMessage(v.frame, kShowPendingMessage, 0, 0);
}

// A jump, Contents or Back inside the viewer: the file is the one shown, or read again.
void Jump(Viewer& v, DWORD context) {
  if (!v.file.Find(context)) {
    ShowLater(v, "Help topic " + std::to_string(context) + " is not in " + v.file.name + ".");
    return;
  }
  // Display moves its argument into v.file, so it is given a copy and not the member itself.
  // context is passed by value for a like reason: the layout clears v.jumps, where it may have
  // come from.
  HelpFile copy = v.file;
  Display(v, std::move(copy), v.file_name, context, true);
}

void GoBack(Viewer& v) {
  if (v.history.empty()) return;
  Place place = v.history.back();
  v.history.pop_back();
  HelpFile file;
  std::string error;
  // A place in the file already shown needs no reading; file names are compared in their
  // upper-case form.
  if (HelpFileKey(place.file.c_str()) == v.file.name) {
    file = v.file;
  } else if (!LoadHelpFile(place.file.c_str(), &file, &error)) {
    // The place that could not be read is already off the history, so the next Back tries the one
    // before it. Display is not reached here, so the button is updated by hand.
    EnableWindow(v.back, !v.history.empty());
    ShowLater(v, error);
    return;
  }
  // Not remembered, or Back would go to and fro between two topics.
  Display(v, std::move(file), place.file, place.context, false);
}

// F1 in the viewer: how to use it.
void ShowOwnHelp(Viewer& v) {
  HelpFile file;
  std::string error;
  if (!LoadHelpFile(kOwnHelp, &file, &error)) {
    ShowLater(v, error);
    return;
  }
  // Contents cannot be null here, since a file without topics fails to load. The number is copied
  // out before the file is moved away.
  DWORD contents = file.Contents()->context;
  Display(v, std::move(file), kOwnHelp, contents, true);
}

void GoToContents(Viewer& v) {
  if (const Topic* t = v.file.Contents()) Jump(v, t->context);
}

void Close(Viewer& v) {
  // WM_DESTROY resets the Viewer, so a caller must not count on any of its fields afterwards.
  if (v.frame) DestroyWindow(v.frame);
}

// ---- The text pane --------------------------------------------------------------------------

RECT PieceRect(const Viewer& v, const Piece& p) {
  // Turns a layout position into a pane position: y 40 with two lines of 16 scrolled away becomes
  // 8. The result may lie outside the pane.
  int y = p.y - v.top_line * v.line_height;
  return RECT{p.x, y, p.x + p.width, y + v.line_height};
}

void ShowJump(Viewer& v, int jump) {
  v.focused_jump = jump;
  for (const Piece& p : v.pieces) {
    if (p.jump != jump) continue;
    // Scrolls only as far as needed. Above the pane, the piece's line becomes the top one, rounded
    // down so that it is not cut. Below it, the overhang is rounded up to lines: 10 pixels at 16 a
    // line scroll by 1. Only the jump's first piece counts.
    RECT r = PieceRect(v, p);
    RECT rc;
    GetClientRect(v.text, &rc);
    if (r.top < 0)
      ScrollTo(v, p.y / v.line_height);
    else if (r.bottom > rc.bottom)
      ScrollTo(v, v.top_line + (r.bottom - rc.bottom + v.line_height - 1) / v.line_height);
    break;
  }
  // Needed even without scrolling, because the focus rectangle has moved to another jump.
  InvalidateRect(v.text, nullptr, FALSE);
}

void PaintText(Viewer& v) {
  user::controls::ControlPaint paint(v.text);
  if (!paint) return;
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  FillRect(dc, &rc, user::SysColorBrush(COLOR_WINDOW));
  // Catches a pane whose width differs from the one laid out for, so that pieces are not painted
  // at old positions.
  if (v.layout_width != LayoutWidth(v.text)) LayOut(v);
  user::controls::SelectedFont font(dc, v.body);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SetBkMode(dc, TRANSPARENT);
  int offset = v.top_line * v.line_height;
  HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
  HBRUSH jump_ink = CreateSolidBrush(kJumpColour);
  for (int y : v.bullets) {
    // Centres a dot 5 pixels high on the line: y 8 at line height 16 gives 14 to 19.
    int top = y - offset + v.line_height / 2 - 2;
    RECT dot{kMargin + 4, top, kMargin + 9, top + 5};
    if (ink) FillRect(dc, &dot, ink);
  }
  for (const Piece& p : v.pieces) {
    RECT r = PieceRect(v, p);
    if (r.bottom < rc.top || r.top > rc.bottom) continue;
    SetTextColor(dc, p.jump >= 0 ? kJumpColour : GetSysColor(COLOR_WINDOWTEXT));
    TextOut(dc, p.x, r.top, p.text.c_str(), static_cast<int>(p.text.size()));
    if (p.jump < 0) continue;
    // The underline and the focus rectangle stop at the last letter, although the piece keeps its
    // trailing blanks.
    std::string bare = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
    int w = TextWidth(dc, bare);
    RECT line{p.x, r.top + tm.tmAscent + 1, p.x + w, r.top + tm.tmAscent + 2};
    if (jump_ink) FillRect(dc, &line, jump_ink);
    // The rectangle shows only while the pane has the keyboard, which is why WM_SETFOCUS and
    // WM_KILLFOCUS repaint.
    if (p.jump == v.focused_jump && GetFocus() == v.text) {
      RECT focus{p.x - 1, r.top, p.x + w + 1, r.bottom};
      DrawFocusRect(dc, &focus);
    }
  }
  if (ink) DeleteObject(ink);
  if (jump_ink) DeleteObject(jump_ink);
}

// Uses the same rectangles as painting, so it follows the scroll position. Trailing blanks belong
// to the piece and can be clicked too.
int JumpAt(const Viewer& v, POINT pt) {
  for (const Piece& p : v.pieces) {
    if (p.jump < 0) continue;
    RECT r = PieceRect(v, p);
    if (PtInRect(&r, pt)) return p.jump;
  }
  return -1;
}

LRESULT TextProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  Viewer& v = V();
  // While the pane is being created v.text is not set yet, so its first messages take the default
  // path.
  if (w != v.text) return DefWindowProc(w, m, wp, lp);
  switch (m) {
    // PaintText fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintText(v); return 0;
    case WM_SIZE:
      // A change of height alone leaves the line breaks as they are; it can still lower the last
      // top line, hence the clamp that follows.
      if (v.layout_width != LayoutWidth(w)) LayOut(v);
      v.top_line = std::min(v.top_line, MaxTopLine(v));
      UpdateScrollBar(v);
      InvalidateRect(w, nullptr, TRUE);
      return 0;
    // Asks for keys such as Tab, Enter and Escape, which dialog handling would otherwise keep for
    // itself.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(w, nullptr, FALSE); return 0;
    case WM_VSCROLL: {
      int page = PageLines(v);
      switch (wp) {
        case SB_LINEUP: ScrollTo(v, v.top_line - 1); break;
        case SB_LINEDOWN: ScrollTo(v, v.top_line + 1); break;
        // One line less than a page, so that a line of the old page stays in view, but never less
        // than one line.
        case SB_PAGEUP: ScrollTo(v, v.top_line - std::max(1, page - 1)); break;
        case SB_PAGEDOWN: ScrollTo(v, v.top_line + std::max(1, page - 1)); break;
        case SB_TOP: ScrollTo(v, 0); break;
        case SB_BOTTOM: ScrollTo(v, MaxTopLine(v)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(v, static_cast<short>(LOWORD(lp))); break;
        default: break;
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wp) {
        // The scrolling keys go through WM_VSCROLL, so keyboard and scroll bar share the same
        // steps and limits.
        case VK_UP: SendMessage(w, WM_VSCROLL, SB_LINEUP, 0); return 0;
        case VK_DOWN: SendMessage(w, WM_VSCROLL, SB_LINEDOWN, 0); return 0;
        case VK_PRIOR: SendMessage(w, WM_VSCROLL, SB_PAGEUP, 0); return 0;
        case VK_NEXT: SendMessage(w, WM_VSCROLL, SB_PAGEDOWN, 0); return 0;
        case VK_HOME: SendMessage(w, WM_VSCROLL, SB_TOP, 0); return 0;
        case VK_END: SendMessage(w, WM_VSCROLL, SB_BOTTOM, 0); return 0;
        case VK_TAB: {
          int n = static_cast<int>(v.jumps.size());
          if (n == 0) return 0;
          bool back = GetKeyState(VK_SHIFT) < 0;
          // Adding n - 1 steps back without going negative: with 3 jumps, from 0, (0 + 2) % 3 is
          // 2. With no jump focused, Tab starts at the first and Shift+Tab at the last.
          int next = v.focused_jump < 0 ? (back ? n - 1 : 0) : (v.focused_jump + (back ? n - 1 : 1)) % n;
          ShowJump(v, next);
          return 0;
        }
        case VK_RETURN:
          if (v.focused_jump >= 0 && v.focused_jump < static_cast<int>(v.jumps.size()))
            Jump(v, v.jumps[static_cast<size_t>(v.focused_jump)]);
          return 0;
        case VK_BACK: GoBack(v); return 0;
        case VK_F1: ShowOwnHelp(v); return 0;
        case VK_ESCAPE: Close(v); return 0;  // the pane is gone after this
        default: return 0;
      }
    case WM_SYSCHAR:
      // The buttons' mnemonics, as a dialog would take them.
      if (wp == 'c' || wp == 'C') {
        GoToContents(v);
        return 0;
      }
      if (wp == 'b' || wp == 'B') {
        GoBack(v);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      SetFocus(w);
      // The coordinates are signed 16-bit values, hence the casts.
      int jump = JumpAt(v, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      if (jump >= 0) {
        v.focused_jump = jump;
        Jump(v, v.jumps[static_cast<size_t>(jump)]);
      }
      return 0;
    }
    default: break;
  }
  return DefWindowProc(w, m, wp, lp);
}

// ---- The title band and the frame -----------------------------------------------------------

LRESULT TitleProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  Viewer& v = V();
  if (m == WM_ERASEBKGND) return 1;
  if (m != WM_PAINT || w != v.title) return DefWindowProc(w, m, wp, lp);
  user::controls::ControlPaint paint(w);
  if (!paint) return 0;
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  FillRect(dc, &rc, user::SysColorBrush(COLOR_WINDOW));
  RECT line{0, rc.bottom - 1, rc.right, rc.bottom};
  FillRect(dc, &line, user::SysColorBrush(COLOR_BTNSHADOW));
  // Longer titles are cut to 255 characters here; the topic itself keeps the full title.
  char text[256];
  int n = GetWindowText(w, text, sizeof text);
  user::controls::SelectedFont font(dc, v.heading);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT area{kMargin, 0, rc.right - kMargin, rc.bottom - 1};
  // DT_NOPREFIX shows an ampersand in a title as it stands.
  DrawText(dc, text, n, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return 0;
}

int HeadingHeight(const Viewer& v) {
  user::controls::FontMeasure font(v.frame, v.heading);
  // Adds 12 pixels of room to the font's height; 28 serves when the font cannot be measured.
  return font.measured() ? font.metrics().tmHeight + 12 : 28;
}

void PlaceChildren(Viewer& v, int width, int height) {
  MoveWindow(v.contents, 6, 4, 84, kButtonRow - 8, TRUE);
  MoveWindow(v.back, 96, 4, 84, kButtonRow - 8, TRUE);
  int heading = HeadingHeight(v);
  MoveWindow(v.title, 0, kButtonRow, width, heading, TRUE);
  // The pane takes what the buttons and heading leave: in a client height of 500 with a heading of
  // 30 it starts at 62 and is 438 high. The max keeps the height from going negative in a tiny
  // window.
  MoveWindow(v.text, 0, kButtonRow + heading, width, std::max(0, height - kButtonRow - heading), TRUE);
}

HFONT MakeFont(int pixels, int weight) {
  // A negative height asks for that character height, without the internal leading a positive one
  // would include.
  return CreateFont(-pixels, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Sans Serif");
}

LRESULT FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  Viewer& v = V();
  switch (m) {
    case WM_CREATE: {
      // Set here and not from CreateWindow's result, because messages handled during creation
      // already need it.
      v.frame = w;
      HINSTANCE instance = 0;
      v.body = MakeFont(13, FW_NORMAL);
      v.heading = MakeFont(16, FW_BOLD);
      v.contents = CreateWindow("button", "&Contents", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, w,
                                kContentsId, instance, nullptr);
      v.back = CreateWindow("button", "&Back", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_DISABLED, 0, 0, 0, 0, w,
                            kBackId, instance, nullptr);
      v.title = CreateWindow(kTitleClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w, kTitleId, instance, nullptr);
      v.text = CreateWindow(kTextClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0, w, kTextId,
                            instance, nullptr);
      // Returning -1 makes the frame's creation fail, and OpenViewer then reports it.
      if (!v.contents || !v.back || !v.title || !v.text) return -1;
      if (v.body) SendMessage(v.contents, WM_SETFONT, v.body, FALSE);
      if (v.body) SendMessage(v.back, WM_SETFONT, v.body, FALSE);
      return 0;
    }
    case WM_SIZE: PlaceChildren(v, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_SETFOCUS:
      // The frame has no use for keys, so it hands the focus to the pane, which scrolls and
      // follows jumps.
      if (v.text) SetFocus(v.text);
      return 0;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, 220);
      mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, 160);
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(lp) == BN_CLICKED || HIWORD(lp) == 0) {
        if (wp == kContentsId) GoToContents(v);
        if (wp == kBackId) GoBack(v);
        // Clicking a button took the focus; giving it back keeps the keys working in the pane.
        if (v.text && (wp == kContentsId || wp == kBackId)) SetFocus(v.text);
        return 0;
      }
      break;
    case kShowPendingMessage: {
      std::string message;
      // Emptied before the box opens, because messages are still handled while it is up and a new
      // error may be stored then.
      message.swap(v.pending_message);
      if (message.empty()) return 0;
      MessageBox(w, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
      // A viewer that has nothing to show goes with its message.
      if (v.frame == w && !v.shown) Close(v);
      return 0;
    }
    case WM_DESTROY:
      // The fonts must go before the reset below, which drops their handles. The reset also clears
      // the history and the list of requested files.
      if (v.body) DeleteObject(v.body);
      if (v.heading) DeleteObject(v.heading);
      v = Viewer();
      return 0;
    default: break;
  }
  return DefWindowProc(w, m, wp, lp);
}

bool RegisterClasses() {
  WNDCLASS probe;
  // The frame's class stands for all three: when it is already registered, nothing is registered
  // again.
  if (GetClassInfo(0, kViewerClass, &probe)) return true;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpfnWndProc = FrameProc;
  wc.hbrBackground = COLOR_BTNFACE + 1;
  wc.lpszClassName = kViewerClass;
  if (!RegisterClass(&wc)) return false;
  // The title and text panes paint their own background, so they get no brush.
  wc.hbrBackground = 0;
  wc.lpfnWndProc = TitleProc;
  wc.lpszClassName = kTitleClass;
  if (!RegisterClass(&wc)) return false;
  wc.lpfnWndProc = TextProc;
  wc.lpszClassName = kTextClass;
  return RegisterClass(&wc) != 0;
}

// The viewer, made when it is first needed, and brought to the front.
bool OpenViewer(Viewer& v) {
  // IsWindow catches a handle whose window has gone while the state stayed; starting from a fresh
  // Viewer avoids using its dead children.
  if (!v.frame || !IsWindow(v.frame)) {
    v = Viewer();
    if (!RegisterClasses()) {
      kernel::Diagnostic("help", "the viewer's window classes cannot be registered");
      return false;
    }
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Fits the window to the screen and puts it near the right edge: on 640 by 480 it is 480 by
    // 464 at x 152.
    int w = std::min(480, sw - 16), h = std::min(560, sh - 16);
    HWND frame =
        CreateWindow(kViewerClass, "Help", WS_OVERLAPPEDWINDOW, std::max(0, sw - w - 8), 8, w, h, 0, 0, 0, nullptr);
    if (!frame) {
      kernel::Diagnostic("help", "the viewer's window cannot be made");
      v = Viewer();
      return false;
    }
    user::MarkOtherTask(frame);
  }
  if (IsIconic(v.frame)) ShowWindow(v.frame, SW_RESTORE);
  ShowWindow(v.frame, SW_SHOW);
  SetWindowPos(v.frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(v.frame);
  return true;
}

BOOL ShowForProgram(const char* name, std::optional<DWORD> context) {
  Viewer& v = V();
  std::string key = HelpFileKey(name);
  HelpFile file;
  std::string error;
  // A failed load does not stop here: the window is opened all the same, since the message box
  // needs it as owner.
  bool loaded = LoadHelpFile(name, &file, &error);
  if (!OpenViewer(v)) return FALSE;
  // Comes after OpenViewer, which may reset the Viewer and with it this set. A file that failed to
  // load is entered too, so that HELP_QUIT for it still closes the viewer.
  v.requested.insert(key);
  if (!loaded) {
    ShowLater(v, error);
    return FALSE;
  }
  // A loaded file has a contents topic, so topic can be null only when a context was given; the
  // message below relies on that when it reads *context.
  const Topic* topic = context ? file.Find(*context) : file.Contents();
  if (!topic) {
    // Rather than nothing, the file's contents, under the message.
    ShowLater(v, "Help topic " + std::to_string(*context) + " is not in " + key + ".");
    // If the same file is already open, its present topic stays under the message.
    bool same_file = v.shown && v.file.name == file.name;
    if (!same_file && file.Contents()) {
      DWORD contents = file.Contents()->context;
      Display(v, std::move(file), name, contents, true);
    }
    return FALSE;
  }
  // topic points into file, which is moved in the next call, so the number is taken first.
  DWORD shown = topic->context;
  Display(v, std::move(file), name, shown, true);
  // Paints at once, without waiting until the program next handles its messages.
  UpdateWindow(v.frame);
  return TRUE;
}

}  // namespace

HWND ViewerWindow() {
  Viewer& v = V();
  return v.frame && IsWindow(v.frame) ? v.frame : 0;
}

std::string ShownFile() { return ViewerWindow() && V().shown ? V().file.name : std::string(); }

// *context is written only when the result is true.
bool ShownContext(DWORD* context) {
  if (!ViewerWindow() || !V().shown) return false;
  *context = *V().shown;
  return true;
}

int TopLine() { return V().top_line; }

bool JumpScreenRect(int n, RECT* rect, DWORD* target) {
  Viewer& v = V();
  if (!ViewerWindow() || n < 0 || n >= static_cast<int>(v.jumps.size())) return false;
  // Takes the first piece, so a jump wrapped over two lines gives the rectangle of its beginning.
  // The scroll position is included, and a jump scrolled out of view gives a place outside the
  // pane.
  for (const Piece& p : v.pieces) {
    if (p.jump != n) continue;
    *rect = PieceRect(v, p);
    POINT origin{0, 0};
    ClientToScreen(v.text, &origin);
    OffsetRect(rect, origin.x, origin.y);
    *target = v.jumps[static_cast<size_t>(n)];
    return true;
  }
  return false;
}

}  // namespace help

BOOL WinHelp(HWND window, LPCSTR help_file, UINT command, DWORD data) {
  (void)window;  // one viewer serves every window of the program
  switch (command) {
    case HELP_CONTEXT:
      if (!help_file) return FALSE;
      return help::ShowForProgram(help_file, data);
    case HELP_INDEX:
      if (!help_file) return FALSE;
      return help::ShowForProgram(help_file, std::nullopt);
    case HELP_HELPONHELP: return help::ShowForProgram(help::kOwnHelp, std::nullopt);
    case HELP_QUIT: {
      help::Viewer& v = help::V();
      std::string key = help::HelpFileKey(help_file);
      // Closes the viewer only for a file that was asked for since it opened, so quitting one
      // file's help leaves a viewer opened for others alone. The answer is TRUE either way.
      if (help::ViewerWindow() && v.requested.count(key)) help::Close(v);
      return TRUE;
    }
    case HELP_SETINDEX: return TRUE;  // every file names its own contents topic
    default: kernel::Diagnostic("WinHelp", "command " + std::to_string(command) + " is not supported"); return FALSE;
  }
}
