// The platform's own message box: a modal dialog made from a template in memory, with a picture
// for its kind, the text word-wrapped beside it and a row of buttons under both.
#include "user/controls/controls.h"
#include "user/dialog_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace user::dialog {

namespace {

// Works out a layout from the button set, the measured text and the picture, puts it into a dialog
// template and runs that template modally. MessageBox keeps one BoxData on its stack per call and
// passes its address as the creation parameter; WM_INITDIALOG writes the window handle into it,
// and from then on the procedure finds it through the OpenBoxes list. The entry has to be in the
// list before the dialog runs and out of it before MessageBox returns. The pictures are character
// grids, built once and painted as patterns.
enum class Picture { None, Stop, Question, Exclamation, Information };

struct Button {
  int id;
  const char* text;
};

// State shared by MessageBox and MessageBoxProc. The window member stays 0 until WM_INITDIALOG, so
// a message that arrives earlier finds no entry through DataOf and is answered with FALSE.
struct BoxData {
  HWND window = 0;
  UINT type = 0;
  Picture picture = Picture::None;
  RECT picture_rect{};  // client pixels
  HWND center_over = 0;
  std::vector<int> ids;
  int default_id = IDOK;
};

// A list and not a single pointer, because a second box can open while the first is still in its
// modal loop. The pointers refer to locals of running MessageBox calls; the list does not own
// them.
std::vector<BoxData*>& OpenBoxes() {
  static std::vector<BoxData*> boxes;
  return boxes;
}

BoxData* DataOf(HWND window) {
  for (BoxData* d : OpenBoxes())
    if (d->window == window) return d;
  return nullptr;
}

// The order here is the order on the screen and also what the default button index counts. An
// unknown set falls back to a lone OK, so the result is not empty and the caller may index it.
std::vector<Button> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

Picture PictureFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return Picture::Stop;
    case MB_ICONQUESTION: return Picture::Question;
    case MB_ICONEXCLAMATION: return Picture::Exclamation;
    case MB_ICONASTERISK: return Picture::Information;
    default: return Picture::None;
  }
}

// ---- The pictures: 32 x 32, drawn from shapes so that they stay crisp ----

constexpr int kPictureSize = 32;
using Rows = std::vector<std::string>;

// k black, w white, r red, y yellow, b blue; '.' is left to the background.
const char kInks[] = "kwryb";
// Runs parallel to kInks: 'y' has index 3 there, and index 3 here is yellow. A new ink has to go
// into both at the same place.
const COLORREF kInkColors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 0, 255)};

// A '#' becomes a block of scale by scale pixels; other characters leave the grid as it was. Rows
// end at their null character, but the number of rows is the caller's promise. At origin 10, 7 and
// scale 2, the cell in row 1, column 2 fills x 14 to 15 and y 9 to 10.
void Stamp(Rows& rows, const char* const* glyph, int height, int x, int y, int scale, char ink) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; glyph[r][c]; ++c)
      if (glyph[r][c] == '#')
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) {
            int px = x + c * scale + dx, py = y + r * scale + dy;
            if (px >= 0 && py >= 0 && px < kPictureSize && py < kPictureSize)
              rows[static_cast<size_t>(py)][static_cast<size_t>(px)] = ink;
          }
}

Rows Blank() { return Rows(kPictureSize, std::string(kPictureSize, '.')); }

// A round face: outline, fill.
Rows Disc(char outline, char fill) {
  Rows rows = Blank();
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x) {
      // 15.5 is the middle between pixels 0 and 31, which keeps the shape symmetric. Pixel (1, 15)
      // is about 14.51 away and becomes outline, (2, 15) at about 13.51 becomes fill, and the
      // corner (0, 0) at about 21.9 stays background.
      double d = std::hypot(x - 15.5, y - 15.5);
      if (d <= 15.5) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = d > 14.2 ? outline : fill;
    }
  return rows;
}

Rows StopPicture() {
  Rows rows = Blank();
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x) {
      double dx = std::fabs(x - 15.5), dy = std::fabs(y - 15.5);
      // The largest of the two axis distances and the diagonal one gives an octagon. In row 15, x
      // = 0 has d = 15.5 and is black, x = 1 and 2 are white, and red starts at x = 3, where d =
      // 12.5.
      double d = std::max({dx, dy, (dx + dy) / std::sqrt(2.0)});
      if (d <= 15.5) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = d > 14.5 ? 'k' : d > 13.2 ? 'w' : 'r';
    }
  static const char* const kS[] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
  static const char* const kT[] = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
  static const char* const kO[] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  static const char* const kP[] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
  const char* const* letters[] = {kS, kT, kO, kP};
  for (int i = 0; i < 4; ++i) Stamp(rows, letters[i], 7, 4 + i * 6, 12, 1, 'w');
  return rows;
}

Rows ExclamationPicture() {
  Rows rows = Blank();
  for (int y = 1; y < 31; ++y) {
    // The half width grows row by row: about 0.26 at y = 1, which paints the two middle pixels,
    // and about 15.24 at y = 30, which paints all 32.
    double half = (y - 0.5) * 15.5 / 30.0;
    for (int x = 0; x < kPictureSize; ++x) {
      double dx = std::fabs(x - 15.5);
      if (dx > half + 0.5) continue;
      bool edge = dx > half - 1.2 || y >= 29;
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = edge ? 'k' : 'y';
    }
  }
  static const char* const kMark[] = {"##", "##", "##", "##", "##", "##", "..", "##"};
  Stamp(rows, kMark, 8, 14, 10, 2, 'k');
  return rows;
}

Rows QuestionPicture() {
  Rows rows = Disc('k', 'w');
  static const char* const kMark[] = {".####.", "##..##", "....##", "...##.", "..##..",
                                      "..##..", "......", "..##..", "..##.."};
  Stamp(rows, kMark, 9, 10, 7, 2, 'b');
  return rows;
}

Rows InformationPicture() {
  Rows rows = Disc('k', 'b');
  static const char* const kMark[] = {"..##..", "..##..", "......", ".###..", "..##..",
                                      "..##..", "..##..", "..##..", ".####."};
  Stamp(rows, kMark, 9, 10, 7, 2, 'w');
  return rows;
}

// The grids are all built on the first call and live until the program ends, so the c_str pointers
// that PaintPicture takes from them stay valid.
const Rows& PictureRows(Picture p) {
  static const Rows stop = StopPicture(), question = QuestionPicture(), exclamation = ExclamationPicture(),
                    information = InformationPicture(), none = Blank();
  switch (p) {
    case Picture::Stop: return stop;
    case Picture::Question: return question;
    case Picture::Exclamation: return exclamation;
    case Picture::Information: return information;
    default: return none;
  }
}

void PaintPicture(HWND window, const BoxData& data) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  const Rows& rows = PictureRows(data.picture);
  std::vector<const char*> lines;
  for (const std::string& r : rows) lines.push_back(r.c_str());
  controls::PaintPattern(dc, data.picture_rect.left, data.picture_rect.top, lines.data(),
                         static_cast<int>(lines.size()), kInks, kInkColors);
  EndPaint(window, &ps);
}

// Over the owner when it is shown, else in the middle of the screen; always on the screen.
void Place(HWND window, HWND over) {
  RECT box, area;
  GetWindowRect(window, &box);
  int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  if (over && IsWindowVisible(over) && !IsIconic(over))
    GetWindowRect(over, &area);
  else
    area = RECT{0, 0, screen_w, screen_h};
  int w = box.right - box.left, h = box.bottom - box.top;
  int x = area.left + (area.right - area.left - w) / 2;
  int y = area.top + (area.bottom - area.top - h) / 2;
  // The far limit is applied first and zero last, so a box larger than the screen keeps its top
  // left corner in view. On a screen 1024 wide, a box 300 wide over an owner from 900 to 1100 gets
  // x = 850, then 724.
  x = std::max(0, std::min(x, screen_w - w));
  y = std::max(0, std::min(y, screen_h - h));
  SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL MessageBoxProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      BoxData* data = reinterpret_cast<BoxData*>(lparam);
      data->window = window;
      Place(window, data->center_over);
      bool has_cancel = std::find(data->ids.begin(), data->ids.end(), IDCANCEL) != data->ids.end();
      // Without a Cancel button only an OK box can be closed.
      if (!has_cancel && (data->type & MB_TYPEMASK) != MB_OK)
        EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      HWND button = GetDlgItem(window, data->default_id);
      if (button) SetDialogFocus(window, button);
      // FALSE because the focus was just set by hand; by the dialog convention, TRUE would let the
      // dialog manager choose the control.
      return FALSE;
    }
    case WM_PAINT: {
      BoxData* data = DataOf(window);
      if (!data || data->picture == Picture::None) return FALSE;
      PaintPicture(window, *data);
      return TRUE;
    }
    case WM_COMMAND: {
      BoxData* data = DataOf(window);
      if (!data) return FALSE;
      int id = static_cast<int>(wparam);
      bool has = std::find(data->ids.begin(), data->ids.end(), id) != data->ids.end();
      if (id == IDCANCEL && !has) {
        // Escape and Close: an OK box takes them as OK, the others without Cancel ignore them.
        if ((data->type & MB_TYPEMASK) == MB_OK) EndDialog(window, IDOK);
        return TRUE;
      }
      if (has) EndDialog(window, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

// Converts pixels to dialog units, with per 4 across and 8 down; base must be above zero. 33
// pixels at base 8 and per 4 give (132 + 7) / 8 = 17 units, which is 34 pixels, so text is not cut
// short.
int Units(int pixels, int base, int per) { return (pixels * per + base - 1) / base; }  // rounded up

// Windows that are already disabled are left out of the list, so that enabling the listed ones
// later does not wake a window its program had disabled.
std::vector<HWND> DisableTask() {
  std::vector<HWND> disabled;
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        if (IsWindowEnabled(w) && IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND w : disabled) EnableWindow(w, FALSE);
  return disabled;
}

}  // namespace

}  // namespace user::dialog

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace user::dialog;
  RegisterStandardClasses();
  if (!text) text = "";
  std::vector<Button> buttons = ButtonsFor(type);
  BoxData data;
  data.type = type;
  data.picture = PictureFor(type);
  // A child window cannot own a popup, so the climb stops at the first ancestor without WS_CHILD.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  data.center_over = top;

  LONG units = GetDialogBaseUnits();
  int bx = std::max(1, static_cast<int>(LOWORD(units))), by = std::max(1, static_cast<int>(HIWORD(units)));

  // The text's size as the static will draw it, at most five eighths of the screen wide.
  RECT text_rect{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
  if (text_rect.right <= 0) text_rect.right = 640;
  HDC dc = CreateCompatibleDC(0);
  // Nothing has been disabled or listed yet, so this exit has nothing to undo.
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // DT_CALCRECT draws nothing and puts the measured size into text_rect. DT_NOPREFIX has to agree
  // with SS_NOPREFIX on the static below, or an '&' in the text would be measured and drawn
  // differently.
  DrawText(dc, text, -1, &text_rect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  int widest_label = 0;
  for (const Button& b : buttons) {
    RECT r{0, 0, 0, 0};
    // Prefixes stay on here: the '&' of a label marks its mnemonic and takes no width.
    DrawText(dc, b.text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    widest_label = std::max(widest_label, static_cast<int>(r.right - r.left));
  }
  if (old) SelectObject(dc, old);
  DeleteDC(dc);

  // Everything else in dialog units.
  const int margin = 8, gap = 6;
  int text_cx = std::max(Units(text_rect.right - text_rect.left, bx, 4), 1);
  // The font's height is the least, so an empty text still gets one line.
  int text_cy = std::max(Units(std::max<int>(text_rect.bottom - text_rect.top, tm.tmHeight), by, 8), 1);
  int picture_cx = data.picture == Picture::None ? 0 : Units(kPictureSize, bx, 4);
  int picture_cy = data.picture == Picture::None ? 0 : Units(kPictureSize, by, 8);
  int text_x = margin + (picture_cx ? picture_cx + margin : 0);
  // A text lower than the picture is centred beside it. With base units 8 and 16 the picture is 16
  // by 16 units and one line of 16 pixels is 8 high, so the text goes to x = 32, y = 8 + 4 = 12.
  int text_y = margin + (picture_cy > text_cy ? (picture_cy - text_cy) / 2 : 0);
  int button_cx = std::max(40, Units(widest_label, bx, 4) + 8), button_cy = 14;
  int row_cx = static_cast<int>(buttons.size()) * button_cx + (static_cast<int>(buttons.size()) - 1) * gap;
  int cx = std::max(text_x + text_cx + margin, row_cx + 2 * margin);
  int button_y = std::max(text_y + text_cy, margin + picture_cy) + margin;
  int cy = button_y + button_cy + margin;

  int default_index = static_cast<int>((type & MB_DEFMASK) >> 8);
  // An index past the last button means the last one: MB_DEFBUTTON3 on a Yes/No box gives 2, cut
  // to 1, which is No.
  default_index = std::min(default_index, static_cast<int>(buttons.size()) - 1);
  data.default_id = buttons[static_cast<size_t>(default_index)].id;

  std::vector<res::DialogItem> items;
  items.push_back({"static", text, static_cast<WORD>(-1), SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, text_x, text_y,
                   text_cx, text_cy});
  int x = (cx - row_cx) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button alone makes the row one group, so the arrow keys move among the
    // buttons.
    DWORD style = (static_cast<int>(i) == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE |
                  (i == 0 ? WS_GROUP : 0);
    items.push_back(
        {"button", buttons[i].text, static_cast<WORD>(buttons[i].id), style, x, button_y, button_cx, button_cy});
    x += button_cx + gap;
    data.ids.push_back(buttons[i].id);
  }
  // The picture is painted and not a control, so its place is turned back into pixels: at base
  // units 8 and 16 it is 16, 16, 48, 48.
  data.picture_rect =
      RECT{margin * bx / 4, margin * by / 8, margin * bx / 4 + kPictureSize, margin * by / 8 + kPictureSize};

  res::Dialog tpl{};
  tpl.name = nullptr;
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN | WS_VISIBLE;
  tpl.cx = cx;
  tpl.cy = cy;
  tpl.caption = caption ? caption : "Error";
  // The template points into items, so the vector must not grow from here on.
  tpl.items = items.data();
  tpl.count = items.size();

  // A task-modal or system-modal box holds every window, not only its owner.
  std::vector<HWND> task_disabled;
  // Done before the dialog is created, so that the box itself is not among the disabled windows.
  if (type & MB_MODEMASK) task_disabled = DisableTask();

  OpenBoxes().push_back(&data);
  if (data.picture != Picture::None) MessageBeep(type & MB_ICONMASK);
  HWND box = CreateFromTemplate(GetWindowWord(top, GWW_HINSTANCE), tpl, top, MessageBoxProc,
                                reinterpret_cast<LPARAM>(&data), true);
  // A failed creation gives 0 but still runs the clean-up below, which takes the address of the
  // local data out of the list.
  int result = box ? RunModal(box) : 0;
  auto& open = OpenBoxes();
  open.erase(std::remove(open.begin(), open.end(), &data), open.end());
  // Windows may have been destroyed while the box was open, hence the check before each is enabled
  // again.
  for (HWND w : task_disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  return result < 0 ? 0 : result;
}
