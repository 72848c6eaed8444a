// The status bar along the bottom of the main window.
#include "shell/status_bar.h"

#include "shell/settings.h"

HBITMAP StatusStrip;
HBITMAP SeparatorBitmap;

// The strip's drawing arrives with the status bar itself; until then the texts are not shown,
// and while the Status Bar setting is off nothing is drawn in any case.
void ShowStatus(HWND window, WORD string_id) {
  (void)window;
  (void)string_id;
  if (!ShowStatusBar) return;
}

void BuildStatusStrip(HWND window, int width) {
  (void)window;
  (void)width;
  if (!ShowStatusBar) return;
}
