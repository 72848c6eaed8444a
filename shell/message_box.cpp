// The program's message boxes and the placing of dialogs over the main window.
#include "shell/message_box.h"

#include "shell/main_window.h"

char MessageText[255];
MessageBoxHook MessageHook;

#define IDC_MESSAGE_TEXT 100

int ShowMessage(HWND owner, LPCSTR text, LPCSTR kind) {
  if (MessageHook) return MessageHook(owner, text, kind);
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(CUSTOMMSGBOXPROC), Instance);
  int result =
      BorDialogBoxParam(Instance, kind, owner, reinterpret_cast<DLGPROC>(proc), reinterpret_cast<LPARAM>(text));
  FreeProcInstance(proc);
  return result;
}

int RunDialog(HWND owner, LPCSTR template_name, DLGPROC proc) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(proc), Instance);
  int result = BorDialogBox(Instance, template_name, owner, reinterpret_cast<DLGPROC>(instance));
  FreeProcInstance(instance);
  return result;
}

BOOL CUSTOMMSGBOXPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      LPCSTR text = reinterpret_cast<LPCSTR>(lparam);
      // An empty text keeps the template's own lines.
      if (text && text[0]) SetDlgItemText(dialog, IDC_MESSAGE_TEXT, text);
      // Over the main window even when another dialog owns the box.
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
        case IDCANCEL:
        case IDYES:
        case IDNO: EndDialog(dialog, static_cast<int>(wparam)); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

int ShowSystemMessage(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (MessageHook) return MessageHook(owner, text, caption ? caption : "");
  return MessageBox(owner, text, caption, type);
}

void PlaceDialog(HWND dialog, HWND owner) {
  RECT owner_rect = {0, 0, 0, 0};
  RECT dialog_rect = {0, 0, 0, 0};
  GetWindowRect(owner, &owner_rect);
  GetWindowRect(dialog, &dialog_rect);
  // Sixteen-bit arithmetic, as the screen coordinates always were.
  short w = static_cast<short>(dialog_rect.right - dialog_rect.left);
  short h = static_cast<short>(dialog_rect.bottom - dialog_rect.top);
  short owner_w = static_cast<short>(owner_rect.right - owner_rect.left);
  short owner_h = static_cast<short>(owner_rect.bottom - owner_rect.top);
  short x = static_cast<short>(owner_rect.left + static_cast<short>(owner_w - w) / 2);
  short y = static_cast<short>(owner_rect.top + static_cast<short>(owner_h - h) / 2);
  // Never above or left of the screen, where the caption could not be reached; the right and
  // bottom edges are left open.
  if (x <= 0) x = 0;
  if (y <= 0) y = 0;
  SetWindowPos(dialog, HWND_TOP, x, y, w, h, SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOW);
}
