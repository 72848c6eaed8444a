// The option dialogs: confirmations, the fields shown and the fields printed, and About.
#include "dialogs/option_dialogs.h"

#include "core/record_store.h"
#include "dialogs/dialog_parts.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

// Shows the current options in check boxes and writes them back only on OK, so until then the
// boxes themselves hold the pending choice and no working copy is needed. The two field dialogs
// share one handler that is given the mask to edit. Other commands of the option dialogs go to
// CancelOrHelp with a help topic, while About handles its two closing commands itself.
#define IDS_VIEW_FIELDS_HINT 914
#define IDS_CONFIRM_HINT 919
#define IDS_PRINT_FIELDS_HINT 921

BOOL CONFIRMDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_CONFIRM_HINT);
      CheckDlgButton(dialog, IDC_CONFIRM_DELETE, ConfirmDelete ? 1 : 0);
      CheckDlgButton(dialog, IDC_CONFIRM_SETTINGS, ConfirmSettings ? 1 : 0);
      PlaceDialog(dialog, MainWindow);
      // TRUE lets Windows give the focus to the first control, as no code here sets it.
      return TRUE;
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
          // Any nonzero check state is stored as 1, so the flag is 0 or 1.
          ConfirmDelete = IsDlgButtonChecked(dialog, IDC_CONFIRM_DELETE) ? 1 : 0;
          ConfirmSettings = IsDlgButtonChecked(dialog, IDC_CONFIRM_SETTINGS) ? 1 : 0;
          EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, 510);
      }
    default: return FALSE;
  }
}

// The view and print field dialogs differ only in the mask they edit, their caption, hint and
// help topic. caption 0 keeps the template's.
static BOOL FieldMaskDialog(HWND dialog, UINT message, WPARAM wparam, FieldMask mask, LPCSTR caption, WORD hint,
                            DWORD help) {
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, hint);
      // Both dialogs use one template, so a caller whose caption differs must pass it.
      if (caption) SetWindowText(dialog, caption);
      CheckFieldBoxes(dialog, mask);
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
          ReadFieldBoxes(dialog, mask);
          EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, help);
      }
    default: return FALSE;
  }
}

BOOL PARTIALDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  return FieldMaskDialog(dialog, message, wparam, ViewMask, nullptr, IDS_VIEW_FIELDS_HINT, 230);
}

BOOL PRINTOPTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  return FieldMaskDialog(dialog, message, wparam, PrintMask, "Select Fields to Print", IDS_PRINT_FIELDS_HINT, 530);
}

// OK and Cancel both end with 1, so the result does not tell them apart.
BOOL ABOUT(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG: {
      // The label takes 15 characters and a 32-bit count at most 10, so with the zero 26 of the 32
      // bytes are used.
      char total[32];
      // The count is padded to four places: 37 gives two spaces before it, while 12345 is shown
      // whole.
      wsprintf(total, "Total Records: %4u", static_cast<unsigned>(RecordCount));
      SetDlgItemText(dialog, IDC_ABOUT_TOTAL, total);
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    }
    case WM_COMMAND:
      if (wparam == IDOK || wparam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}
