// The calls that reach a dialog's controls by id: texts, numbers, check marks, messages, and
// dialog units in pixels.
#include "user/dialog_manager.h"
#include "win16_kernel.h"

#include <cstdio>
#include <string>

// Only direct children are searched, from the top of the window order down, so of two controls
// with the same id the upper one is found. Both ids are cut to 16 bits: -1 and 65535 name the same
// control.
HWND GetDlgItem(HWND dialog, int id) {
  if (!dialog) return 0;
  WORD wanted = static_cast<WORD>(id);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (static_cast<WORD>(GetDlgCtrlID(c)) == wanted) return c;
  return 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  // Emptied before the lookup, so that a missing control leaves an empty string and not the
  // buffer's old contents.
  if (buffer && size > 0) buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  if (!control || !buffer || size <= 0) return 0;
  int n = GetWindowText(control, buffer, size);
  return n > 0 ? static_cast<UINT>(n) : 0;
}

// The value is cut to 16 bits before it is written: 65535 gives "-1" signed and "65535" unsigned,
// and 70000 gives "4464".
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char text[16];
  if (is_signed)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<short>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
  return SetDlgItemText(dialog, id, text);
}

// The whole text, blanks around it aside, must be a number that fits a 16-bit word.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  // Cleared first, so every early return of 0 below counts as a failure; only this flag tells it
  // from a real zero.
  if (translated) *translated = FALSE;
  char text[32];
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  int length = GetWindowTextLength(control);
  // A text too long for the buffer is refused, since its cut-off beginning could pass for a
  // number.
  if (length <= 0 || length >= static_cast<int>(sizeof text)) return 0;
  GetWindowText(control, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (is_signed && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Checked after each digit, so value never passes 655359 and a long row of digits cannot
    // overflow it.
    if (value > 65535) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wparam, lparam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
  return TRUE;
}

// Goes by id, not by tab order or group. A check outside first..last therefore clears the whole
// range.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!dialog) return FALSE;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

void MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return;
  // Multiplying before dividing keeps the fraction: with a base width of 7, 3 units give 21 / 4 =
  // 5 pixels.
  POINT base = user::dialog::BaseUnits(dialog);
  rect->left = rect->left * base.x / 4;
  rect->right = rect->right * base.x / 4;
  rect->top = rect->top * base.y / 8;
  rect->bottom = rect->bottom * base.y / 8;
}
