// The dialog manager's keyboard: Tab and Shift+Tab through the tab stops, the arrow keys inside a
// group, Enter for the default button, Escape for Cancel, and mnemonics (Alt+letter anywhere,
// the letter alone where the focus does not take characters).
#include "kernel/ansi_chars.h"
#include "user/controls/controls.h"
#include "user/dialog_manager.h"

#include <vector>

namespace user::dialog {

namespace {

// Takes a dialog's messages before ordinary dispatch: IsDialogMessage hands key presses to
// NavigationKey and typed characters to Character, and what these decline is translated and
// dispatched as usual. Both ask the focused control, through WM_GETDLGCODE, which keys it wants
// for itself. Focus moves go through SetDialogFocus, which ends in ControlFocused so that the
// default button's look follows. The state kept between messages is one swallowed key, shared by
// all dialogs, which ties a mnemonic's key press to the character after it. Sibling order of the
// children serves as tab and group order.
std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> list;
  for (HWND c = GetWindow(dialog, GW_CHILD); c && list.size() < 4096; c = GetWindow(c, GW_HWNDNEXT)) list.push_back(c);
  return list;
}

// The dialog's own child that is or holds `window`; 0 when none.
HWND DirectChild(HWND dialog, HWND window) {
  // Climbs from a nested window, such as the edit inside a combo box, to the level that the lists
  // from Controls hold.
  while (window && GetParent(window) != dialog) {
    window = GetParent(window);
    if (!window || window == dialog) return 0;
  }
  return window;
}

int IndexOf(const std::vector<HWND>& list, HWND window) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == window) return static_cast<int>(i);
  return -1;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
// The control's own state: its dialog may not be shown yet.
bool Usable(HWND window) { return (StyleOf(window) & WS_VISIBLE) && IsWindowEnabled(window); }
// No window gives 0, so nothing is claimed. Passing the message lets a control answer for that
// particular key.
UINT CodeOf(HWND window, const MSG* msg = nullptr) {
  return window ? static_cast<UINT>(SendMessage(window, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg))) : 0;
}

// A key that went to a mnemonic leaves its character to be dropped: the host sends both the key
// and the character it typed, at the same moment, before the key comes up.
struct SwallowedKey {
  bool pending = false;
  int vk = 0;
  DWORD time = 0;
};
SwallowedKey& Swallowed() {
  static SwallowedKey key;
  return key;
}

// Virtual-key codes of letters and digits equal their upper-case ASCII codes, so callers may pass
// the key on as the letter.
bool IsMnemonicKey(WPARAM vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

HWND FindMnemonic(HWND dialog, HWND focus, unsigned char letter) {
  std::vector<HWND> list = Controls(dialog);
  int n = static_cast<int>(list.size());
  if (n == 0 || !letter) return 0;
  // The search begins after the focus and comes to it last: with five controls and the focus at 3
  // the order is 4, 0, 1, 2, 3. Without a focus, IndexOf gives -1 and it begins at 0.
  int start = IndexOf(list, DirectChild(dialog, focus)) + 1;
  for (int k = 0; k < n; ++k) {
    HWND c = list[static_cast<size_t>((start + k) % n)];
    if (!Usable(c)) continue;
    UINT code = CodeOf(c);
    if (code & DLGC_HASSETSEL) continue;  // an edit's text is its content, not a label
    // Group boxes also answer DLGC_STATIC, and this style bit means "no prefix" for the static
    // class alone, hence the class name check.
    if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX)) {
      char cls[16];
      if (GetClassName(c, cls, sizeof cls) && lstrcmpi(cls, controls::kStaticClass) == 0) continue;
    }
    std::string text = controls::WindowTextOf(c);
    if (controls::MnemonicOf(text.c_str()) == letter) return c;
  }
  return 0;
}

void ActivateMnemonic(HWND dialog, HWND control) {
  UINT code = CodeOf(control);
  if (code & DLGC_STATIC) {
    // A label hands its letter to the control that follows it, unless that one is disabled.
    for (HWND w = GetWindow(control, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
      // Hidden windows and further labels are passed over; the first other control ends the walk,
      // which does not wrap round.
      if (!(StyleOf(w) & WS_VISIBLE) || (CodeOf(w) & DLGC_STATIC)) continue;
      if (IsWindowEnabled(w)) SetDialogFocus(dialog, w);
      return;
    }
    return;
  }
  if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    ClickControl(control);
    return;
  }
  SetDialogFocus(dialog, control);
}

// `vk` is 0 when the letter came as a character: then nothing is left to swallow.
bool TryMnemonic(HWND dialog, HWND focus, unsigned char letter, WPARAM vk, DWORD time) {
  HWND target = FindMnemonic(dialog, focus, kernel::AnsiToUpperChar(letter));
  if (!target) return false;
  // Set before acting: the action may run a nested dialog that sees the character first.
  if (vk) Swallowed() = SwallowedKey{true, static_cast<int>(vk), time};
  ActivateMnemonic(dialog, target);
  return true;
}

void PressDefault(HWND dialog, HWND focus, UINT code) {
  WORD id;
  // A focused push button takes Enter for itself, ahead of the dialog's default.
  if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    id = static_cast<WORD>(GetDlgCtrlID(focus));
  } else {
    LRESULT d = SendMessage(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(d) == DC_HASDEFID ? LOWORD(d) : static_cast<WORD>(IDOK);
  }
  HWND button = GetDlgItem(dialog, id);
  // Only a disabled button refuses. An id without a control still sends its command, with a zero
  // handle.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void PressCancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(button, BN_CLICKED));
}

// Keys that the dialog manager takes; false leaves the message to the control.
bool NavigationKey(HWND dialog, HWND focus, const MSG& msg) {
  UINT code = CodeOf(focus, &msg);
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
      HWND next = GetNextDlgTabItem(dialog, focus, shift);
      if (next) SetDialogFocus(dialog, next);
      // Taken even when there is no tab stop to go to.
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
      if (!focus) return true;
      HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      // A control alone in its group comes back as its own neighbour; it must not be focused or
      // clicked again.
      if (next && next != DirectChild(dialog, focus)) {
        SetDialogFocus(dialog, next);
        // The click makes the checked radio button follow the focus.
        if (CodeOf(next) & DLGC_RADIOBUTTON) ClickControl(next);
      }
      return true;
    }
    case VK_RETURN:
      if (code & DLGC_WANTALLKEYS) return false;
      PressDefault(dialog, focus, code);
      return true;
    case VK_ESCAPE: PressCancel(dialog); return true;
    default: break;
  }
  if (IsMnemonicKey(msg.wParam) && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && GetKeyState(VK_CONTROL) >= 0)
    return TryMnemonic(dialog, focus, static_cast<unsigned char>(msg.wParam), msg.wParam, msg.time);
  return false;
}

bool Character(HWND dialog, HWND focus, const MSG& msg, bool alt) {
  unsigned char ch = static_cast<unsigned char>(msg.wParam);
  SwallowedKey& swallowed = Swallowed();
  if (swallowed.pending) {
    // Cleared whatever the character is, so a key can swallow at most the first one after it.
    swallowed.pending = false;
    DWORD gap = msg.time >= swallowed.time ? msg.time - swallowed.time : swallowed.time - msg.time;
    // A mnemonic key S at time 1000 drops an "s" stamped 1003 (gap 3), while one stamped 1010 is
    // treated as new typing.
    if (kernel::AnsiToUpperChar(ch) == swallowed.vk && gap <= 5) return true;
  }
  UINT code = CodeOf(focus, &msg);
  // NavigationKey has dealt with these at the key press; their characters reach only a control
  // that wants all keys.
  if (!alt && (ch == '\t' || ch == '\r' || ch == 0x1B)) return !(code & DLGC_WANTALLKEYS);
  if (ch < 0x20) return false;
  if (!alt && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
  return TryMnemonic(dialog, focus, ch, 0, msg.time);
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control) {
  if (!control || (dialog && !IsChild(dialog, control))) return;
  SetFocus(control);
  // Focus handlers may have moved the focus on; the selection and default button must then not
  // follow this control.
  if (GetFocus() != control) return;
  if (CodeOf(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  ControlFocused(control);
}

// Sends a press and release at the middle, (40, 10) for an 80 by 20 control, so the control's own
// mouse handling does the work.
void ClickControl(HWND control) {
  RECT rc;
  if (!GetClientRect(control, &rc)) return;
  LPARAM middle = MAKELPARAM(rc.right / 2, rc.bottom / 2);
  SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  // The press may have destroyed the control.
  if (IsWindow(control)) SendMessage(control, WM_LBUTTONUP, 0, middle);
}

void ControlFocused(HWND control) {
  HWND dialog = control ? GetParent(control) : 0;
  if (!IsDialogWindow(dialog)) return;
  UINT code = CodeOf(control);
  const UINT push = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
  WORD own_default = 0;
  // When a push button has the focus, own_default stays 0 and is not consulted below.
  if (!(code & push)) {
    LRESULT d = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(d) == DC_HASDEFID) own_default = LOWORD(d);
  }
  // A push button with the focus looks like the default; otherwise the dialog's own one does.
  for (HWND c : Controls(dialog)) {
    UINT c_code = CodeOf(c);
    if (!(c_code & push)) continue;
    bool should = (code & push) ? c == control : own_default && GetDlgCtrlID(c) == own_default;
    bool is = (c_code & DLGC_DEFPUSHBUTTON) != 0;
    // Only buttons whose look changes are told, which spares the rest a redraw.
    if (should != is) SendMessage(c, BM_SETSTYLE, should ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

}  // namespace user::dialog

using namespace user::dialog;

// TRUE means the message is used up, either handled or already dispatched here, so the caller must
// not dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND focus = GetFocus();
  if (focus && focus != dialog && !IsChild(dialog, focus)) focus = 0;
  if (focus == dialog) focus = 0;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN:
      // A new key press ends the wait for the previous mnemonic's character.
      Swallowed().pending = false;
      handled = NavigationKey(dialog, focus, *msg);
      break;
    case WM_SYSKEYDOWN:
      Swallowed().pending = false;
      // Bit 29 of lParam is set while Alt is held.
      if (!(msg->lParam & (1L << 29))) {
        handled = NavigationKey(dialog, focus, *msg);  // keys while nothing in the dialog has the focus
      } else if (IsMnemonicKey(msg->wParam)) {
        handled = TryMnemonic(dialog, focus, static_cast<unsigned char>(msg->wParam), msg->wParam, msg->time);
      }
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The key came up without its character; a later one must not be dropped in its place.
      if (Swallowed().pending && static_cast<int>(msg->wParam) == Swallowed().vk) Swallowed().pending = false;
      break;
    case WM_CHAR: handled = Character(dialog, focus, *msg, false); break;
    case WM_SYSCHAR: handled = Character(dialog, focus, *msg, true); break;
    default: break;
  }
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = Controls(dialog);
  int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  int i = IndexOf(list, DirectChild(dialog, control));
  // Starting values just outside the list: with four controls, forward begins at (-1 + 1) % 4 = 0
  // and backward at 4 - 1 = 3.
  if (i < 0) i = previous ? n : -1;
  for (int k = 1; k <= n; ++k) {
    // Adding n keeps the index from going negative: one back from 0 of five is (-1 + 5) % 5 = 4.
    int j = previous ? ((i - k) % n + n) % n : (i + k) % n;
    HWND c = list[static_cast<size_t>(j)];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  // Reached when no child qualifies; the caller gets its own argument back, which may be 0.
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = Controls(dialog);
  int n = static_cast<int>(list.size());
  int i = IndexOf(list, DirectChild(dialog, control));
  if (i < 0) return 0;
  // The group runs from the nearest WS_GROUP child at or before this one up to the next WS_GROUP
  // child, or the list's ends.
  int start = i;
  while (start > 0 && !(StyleOf(list[static_cast<size_t>(start)]) & WS_GROUP)) --start;
  int end = i + 1;
  while (end < n && !(StyleOf(list[static_cast<size_t>(end)]) & WS_GROUP)) ++end;
  int size = end - start;
  for (int k = 1; k < size; ++k) {
    int offset = i - start + (previous ? -k : k);
    // Wraps inside the group: in a group of three, one back from offset 0 is offset 2.
    HWND c = list[static_cast<size_t>(start + ((offset % size) + size) % size)];
    if (Usable(c) && !(CodeOf(c) & DLGC_STATIC)) return c;
  }
  return list[static_cast<size_t>(i)];
}
