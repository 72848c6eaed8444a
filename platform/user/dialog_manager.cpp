// The dialog manager: dialogs made from templates in dialog units, modal and modeless; the
// dialog class and its default handling; EndDialog.
#include "user/dialog_manager.h"

#include "kernel/ansi_chars.h"
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "user/controls/controls.h"
#include "win16_kernel.h"
#include "user/user_internal.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace user::dialog {

namespace {

// One per dialog window, from CreateFromTemplate until WM_NCDESTROY. Having one is what makes a
// window a dialog here. A pointer to it holds only until the next call that can run window code,
// because that code may destroy the dialog; callers then ask StateOf again.
struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;  // 0: the system font
  bool own_font = false;
  POINT base{8, 16};
  WORD default_id = 0;
  HWND saved_focus = 0;
  bool modal = false;
  bool initializing = true;  // until WM_INITDIALOG and the first focus are done
  // Set by EndDialog and never cleared. It stops the modal loop and keeps a dialog ended during
  // WM_INITDIALOG from being shown.
  bool ended = false;
  int result = 0;
};

user::PerWindow<DialogState>& States() {
  static user::PerWindow<DialogState> states;
  return states;
}

DialogState* StateOf(HWND window) { return States().Get(window); }

void ForgetState(HWND window) {
  DialogState* s = States().Get(window);
  if (!s) return;
  // The font goes first, because Drop ends the state that holds its handle.
  if (s->own_font && s->font) DeleteObject(s->font);
  States().Drop(window);
}

// Starts from the system font's units and keeps them when there is no font, no device context or
// no usable metrics, so a caller needs no error path.
POINT MeasureBase(HFONT font) {
  LONG units = GetDialogBaseUnits();
  POINT base{LOWORD(units), HIWORD(units)};
  if (!font) return base;
  HDC dc = CreateCompatibleDC(0);
  if (!dc) return base;
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  if (GetTextMetrics(dc, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) base = POINT{tm.tmAveCharWidth, tm.tmHeight};
  // The font must leave the device context before it can be deleted later.
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return base;
}

// The template's own font; the old dialog manager made such fonts bold.
HFONT CreateTemplateFont(const res::Dialog& tpl) {
  if (!tpl.font_name || !*tpl.font_name || tpl.font_points <= 0) return 0;
  LOGFONT lf{};
  // Points to pixels at 96 per inch, rounded: 8 points give (768 + 36) / 72 = 11. The minus sign
  // asks for that character height, without internal leading.
  lf.lfHeight = -((tpl.font_points * 96 + 36) / 72);
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = ANSI_CHARSET;
  lstrcpyn(lf.lfFaceName, tpl.font_name, LF_FACESIZE);
  return CreateFontIndirect(&lf);
}

int Scale(int units, int base, int divisor) { return units * base / divisor; }

void Complain(const res::Dialog& tpl, const char* what, const char* detail) {
  kernel::Diagnostic(std::string("dialog ") + (tpl.name ? tpl.name : "(in memory)"),
                     std::string(what) + (detail ? std::string(" ") + detail : std::string()));
}

// The window's frame around a client area of cx x cy at (x, y).
void FitFrame(HWND window, int x, int y, int cx, int cy) {
  // The frame is measured on the real window, not computed from its style. For a window 200 x 150
  // whose client area is 194 x 125 and starts at (3, 22), the right and bottom edges come to 3
  // each, so a client area of 180 x 90 needs a window of 186 x 115.
  RECT wr, cr;
  GetWindowRect(window, &wr);
  GetClientRect(window, &cr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  int left = origin.x - wr.left, top = origin.y - wr.top;
  int right = (wr.right - wr.left) - left - cr.right;
  int bottom = (wr.bottom - wr.top) - top - cr.bottom;
  SetWindowPos(window, 0, x - left, y - top, cx + left + right, cy + top + bottom,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void RestoreFocus(HWND dialog, DialogState& s) {
  HWND f = s.saved_focus;
  // The remembered control may since have been destroyed, hidden or disabled; then the first tab
  // stop takes the focus. The style bit is tested and not IsWindowVisible, which would also fail
  // while the dialog itself is hidden.
  if (f && IsWindow(f) && IsChild(dialog, f) && (GetWindowLong(f, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(f)) {
    SetFocus(f);
    return;
  }
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  if (first) SetDialogFocus(dialog, first);
}

void SaveFocus(HWND dialog, DialogState& s) {
  HWND f = GetFocus();
  // A focus outside the dialog leaves the last remembered control in place.
  if (f && IsChild(dialog, f)) s.saved_focus = f;
}

bool QuitWaiting() {
  MSG m;
  return PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

// The classes come with every start of the window manager; this file is linked whenever the
// program makes a dialog or a message box.
const bool kHooked = [] {
  OnInitialize(RegisterStandardClasses);
  return true;
}();

}  // namespace

void RegisterStandardClasses() {
  WNDCLASS probe;
  // Each class is looked up before it is registered, so this can run at every start and again
  // before every template.
  if (!GetClassInfo(0, kDialogClassName, &probe)) {
    user::RegisterPlatformClass(kDialogClassName, DefDlgProc, CS_SAVEBITS, IDC_ARROW, DLGWINDOWEXTRA);
  }
  if (!GetClassInfo(0, controls::kButtonClass, &probe)) controls::RegisterButtonClass();
  if (!GetClassInfo(0, controls::kEditClass, &probe)) controls::RegisterEditClass();
  if (!GetClassInfo(0, controls::kStaticClass, &probe)) controls::RegisterStaticClass();
  if (!GetClassInfo(0, controls::kListBoxClass, &probe)) controls::RegisterListBoxClass();
}

const res::Dialog* FindTemplate(HINSTANCE instance, LPCSTR name) {
  char number[8];
  if (name && IS_INTRESOURCE(name)) {
    // A numeric id is searched as text: 101 becomes "#101". The longest, "#65535", fits the
    // buffer, which is declared outside this block because name points into it afterwards.
    std::snprintf(number, sizeof number, "#%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    name = number;
  }
  if (const res::Module* module = name ? kernel::ModuleResources(instance) : nullptr)
    for (size_t i = 0; i < module->dialog_count; ++i)
      if (module->dialogs[i].name && kernel::SameName(module->dialogs[i].name, name)) return &module->dialogs[i];
  kernel::Diagnostic(std::string("dialog ") + (name ? name : "(null)"), "no such template");
  return nullptr;
}

HWND CreateFromTemplate(HINSTANCE instance, const res::Dialog& tpl, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
  RegisterStandardClasses();
  DWORD style = tpl.style;
  bool child = (style & WS_CHILD) != 0;
  if (!child) style |= WS_POPUP;
  // Refused before the font is made, so there is nothing to release.
  if (child && !owner) return 0;

  // The font comes before any window, since every template measure depends on its base units. With
  // a base of 8 x 16, a template of 100 x 50 units has a client area of 200 x 100 pixels.
  HFONT font = CreateTemplateFont(tpl);
  POINT base = MeasureBase(font);
  int x = Scale(tpl.x, base.x, 4), y = Scale(tpl.y, base.y, 8);
  int cx = Scale(tpl.cx, base.x, 4), cy = Scale(tpl.cy, base.y, 8);
  // A popup's place is counted from its owner's client area, unless it asks for the screen.
  if (owner && !child && !(style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }

  DWORD ex_style = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  const char* class_name = tpl.class_name && *tpl.class_name ? tpl.class_name : kDialogClassName;
  // Made hidden, whatever the template says, so that it is not seen half built. The size passed
  // here is the client size; FitFrame adds the frame afterwards.
  HWND window = CreateWindowEx(ex_style, class_name, tpl.caption ? tpl.caption : "", style & ~WS_VISIBLE, x, y, cx, cy,
                               owner, 0, instance, nullptr);
  if (!window) {
    Complain(tpl, "cannot make the window of class", class_name);
    if (font) DeleteObject(font);
    return 0;
  }

  // The window has no state while CreateWindowEx runs, so the dialog procedure sees none of the
  // creation messages.
  DialogState* s = States().Ensure(window);
  if (!s) {
    if (font) DeleteObject(font);
    DestroyWindow(window);
    return 0;
  }
  s->proc = proc;
  s->font = font;
  // From here the font belongs to the state, and later failures only destroy the window; before
  // this point it is deleted by hand.
  s->own_font = font != 0;
  s->base = base;
  s->modal = modal;

  FitFrame(window, x, y, cx, cy);

  HFONT control_font = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  for (size_t i = 0; i < tpl.count; ++i) {
    const res::DialogItem& item = tpl.items[i];
    HWND control = CreateWindowEx(0, item.class_name, item.text ? item.text : "", item.style | WS_CHILD,
                                  Scale(item.x, base.x, 4), Scale(item.y, base.y, 8), Scale(item.cx, base.x, 4),
                                  Scale(item.cy, base.y, 8), window, item.id, instance, nullptr);
    if (!control) {
      Complain(tpl, "cannot make a control of class", item.class_name ? item.class_name : "(none)");
      DestroyWindow(window);
      return 0;
    }
    // New windows go on top; the template's order is the tab order, first control first.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessage(control, WM_SETFONT, control_font, FALSE);
    // The messages sent to the control may have led to the dialog's destruction, so the state is
    // fetched again before it is used.
    if (!(s = StateOf(window))) return 0;
    // The first control that reports itself as the default push button wins; later ones do not
    // replace it.
    if (!s->default_id && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      s->default_id = static_cast<WORD>(item.id);
  }
  if (font) SendMessage(window, WM_SETFONT, font, FALSE);

  HWND first = GetNextDlgTabItem(window, 0, FALSE);
  LRESULT ignored = 0;
  // A dialog without a procedure counts as having returned TRUE, which asks for the default focus.
  // FALSE means that the procedure has placed the focus itself.
  bool default_focus = proc ? CallDialogProcedure(window, WM_INITDIALOG, first, param, &ignored) : true;
  if (!(s = StateOf(window))) return 0;
  if (default_focus && !s->ended) {
    // Looked up again, because the procedure may have hidden or disabled the control found before.
    first = GetNextDlgTabItem(window, 0, FALSE);
    if (first) SetDialogFocus(window, first);
  }
  if (!(s = StateOf(window))) return 0;
  // Cleared only after the focus is placed; from now on WM_SETFOCUS gives the focus back to the
  // control saved next.
  s->initializing = false;
  SaveFocus(window, *s);
  if ((tpl.style & WS_VISIBLE) && !s->ended) {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  return window;
}

int RunModal(HWND dialog) {
  DialogState* s = StateOf(dialog);
  if (!s) return -1;
  s->modal = true;
  HWND owner = GetWindow(dialog, GW_OWNER);
  bool disabled_owner = false;
  // Only an owner disabled here is enabled again at the end, so one that was already disabled, by
  // an outer modal dialog for example, stays so.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabled_owner = true;
  }
  bool idle_messages = !(GetWindowLong(dialog, GWL_STYLE) & DS_NOIDLEMSG);
  bool shown = IsWindowVisible(dialog) != 0;
  bool quit = false;
  for (;;) {
    // Looked up on every round, since the last message may have ended or destroyed the dialog. One
    // ended during WM_INITDIALOG leaves here before any message is read.
    s = StateOf(dialog);
    if (!s || s->ended) break;
    MSG msg;
    if (!NextMessage(msg, false)) {
      // WM_QUIT is only peeked at, so it stays queued for the program's own loop.
      if (QuitWaiting()) {
        quit = true;
        break;
      }
      // The first quiet moment shows a dialog that nothing showed.
      if (!shown) {
        shown = true;
        if (!IsWindowVisible(dialog)) {
          ShowWindow(dialog, SW_SHOWNORMAL);
          UpdateWindow(dialog);
        }
        // Showing the dialog may have brought new messages, so the queue is tried again before the
        // owner is told of idleness.
        continue;
      }
      if (owner && idle_messages) {
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, dialog);
        // The owner's handler may have ended the dialog; waiting for a message now could then
        // block for nothing.
        s = StateOf(dialog);
        if (!s || s->ended) break;
      }
      if (!NextMessage(msg, true)) {
        quit = true;  // WM_QUIT, or no host left to wait on
        break;
      }
    }
    // Keyboard navigation gets the first look, and only what it does not take is translated and
    // dispatched.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  s = StateOf(dialog);
  // The result is read before DestroyWindow, which drops the state. Quitting outweighs a value
  // given to EndDialog.
  int result = quit || !s ? -1 : s->result;
  // The owner comes back before the dialog goes, so that it is the one activated.
  if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
  return result;
}

bool CallDialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  DialogState* s = StateOf(dialog);
  if (!s || !s->proc) return false;
  DLGPROC proc = s->proc;
  // The state is not touched after this call, as the procedure may destroy the dialog.
  BOOL r = proc(dialog, message, wparam, lparam);
  if (result) *result = r;
  return r != 0;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogState* s = StateOf(dialog);
  if (!s) {
    if (message == WM_NCDESTROY) ForgetState(dialog);
    return DefWindowProc(dialog, message, wparam, lparam);
  }
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = static_cast<HDC>(wparam);
      // The dialog sends the question to itself, so its procedure can choose the background by
      // answering WM_CTLCOLOR.
      HBRUSH brush = static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
      if (!brush) brush = SysColorBrush(COLOR_WINDOW);
      RECT rc;
      GetClientRect(dialog, &rc);
      FillRect(dc, &rc, brush);
      return 1;
    }
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wparam);
      if (HIWORD(lparam) == CTLCOLOR_SCROLLBAR) return DefWindowProc(dialog, message, wparam, lparam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return SysColorBrush(COLOR_WINDOW);
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        SaveFocus(dialog, *s);
        return 0;
      }
      break;  // the window manager gives the focus back where it was
    case WM_SHOWWINDOW:
      // Saved while the dialog is being hidden, before the focus moves elsewhere.
      if (!wparam) SaveFocus(dialog, *s);
      break;
    case WM_SETFOCUS:
      // While it is being made, the focus is the procedure's to place (a SetFocus of its own
      // activates the dialog first, which lands here).
      if (!s->initializing) RestoreFocus(dialog, *s);
      return 0;
    case WM_CLOSE: {
      // Closing is cancelling: the procedure decides what that means.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Posted, so the procedure acts after WM_CLOSE has returned. Without a cancel control the
      // command still goes out, with a zero handle.
      PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case WM_NCDESTROY: {
      ForgetState(dialog);
      return DefWindowProc(dialog, message, wparam, lparam);
    }
    case DM_GETDEFID:
      // The id is in the low word and DC_HASDEFID in the high word; plain 0 means there is no
      // default button.
      return s->default_id ? static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(s->default_id, DC_HASDEFID))) : 0;
    case DM_SETDEFID: {
      s->default_id = static_cast<WORD>(wparam);
      // The look follows unless a push button has the focus and so looks like the default.
      HWND focus = GetFocus();
      bool button_focused = focus && IsChild(dialog, focus) &&
                            (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
      if (!button_focused) ControlFocused(GetDlgItem(dialog, wparam) ? GetDlgItem(dialog, wparam) : focus);
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lparam makes wparam the control itself; otherwise wparam only gives
      // the direction, nonzero for the previous tab stop.
      HWND target = LOWORD(lparam) ? static_cast<HWND>(wparam) : GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
      if (target && IsChild(dialog, target)) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_GETFONT: return s->font;
    default: break;
  }
  return DefWindowProc(dialog, message, wparam, lparam);
}

bool IsDialogWindow(HWND window) { return StateOf(window) != nullptr; }

POINT BaseUnits(HWND dialog) {
  // A window without dialog state gets the system font's units, so MapDialogRect works for it too.
  if (DialogState* s = StateOf(dialog)) return s->base;
  LONG units = GetDialogBaseUnits();
  return POINT{LOWORD(units), HIWORD(units)};
}

bool EndModalOrHide(HWND dialog, int result) {
  DialogState* s = StateOf(dialog);
  if (!s) return false;
  // The result is only stored here; RunModal reads it once its loop stops.
  s->result = result;
  s->ended = true;
  // A modal dialog goes when its loop sees the flag; a modeless one only hides, its owner
  // destroys it.
  if (!s->modal) ShowWindow(dialog, SW_HIDE);
  return true;
}

}  // namespace user::dialog

using namespace user::dialog;

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const res::Dialog* tpl = FindTemplate(instance, name);
  if (!tpl) return -1;
  // Marked modal already at creation, so that EndDialog called during WM_INITDIALOG leaves the
  // window to RunModal, which then stops at once and destroys it.
  HWND dialog = CreateFromTemplate(instance, *tpl, owner, proc, param, true);
  if (!dialog) return -1;
  return RunModal(dialog);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const res::Dialog* tpl = FindTemplate(instance, name);
  if (!tpl) return 0;
  return CreateFromTemplate(instance, *tpl, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, int result) { return EndModalOrHide(dialog, result) ? TRUE : FALSE; }

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // Zero from the procedure means "not handled", so it cannot answer a message with 0 this way:
  // the default handling follows and its result is returned.
  if (CallDialogProcedure(dialog, message, wparam, lparam, &result)) return result;
  return DefaultDialogHandling(dialog, message, wparam, lparam);
}
