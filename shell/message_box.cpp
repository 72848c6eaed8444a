// The program's message boxes and the placing of dialogs over the main window.
#include "shell/message_box.h"

#include <cstring>

char MessageText[255];
MessageBoxHook MessageHook;

// Until the program's own box templates exist, the boxes are the system's, with the symbol that
// the kind's template shows and the same buttons, so callers already get the answers they expect.
int ShowMessage(HWND owner, LPCSTR text, LPCSTR kind) {
  if (MessageHook) return MessageHook(owner, text, kind);
  UINT type = MB_OK | MB_ICONSTOP;
  if (std::strcmp(kind, EXCLBOX) == 0)
    type = MB_OK | MB_ICONEXCLAMATION;
  else if (std::strcmp(kind, INFOBOX) == 0)
    type = MB_OK | MB_ICONINFORMATION;
  else if (std::strcmp(kind, YESNO) == 0)
    type = MB_YESNO | MB_ICONQUESTION;
  else if (std::strcmp(kind, YESNOCANCEL) == 0)
    type = MB_YESNOCANCEL | MB_ICONQUESTION;
  return MessageBox(owner, text, "Sonafile", type);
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
  SetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOW);
}
