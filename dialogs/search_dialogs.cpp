// The Find dialog, the search-field dialog it opens, and the Goto dialog.
#include "dialogs/search_dialogs.h"

#include "core/record_store.h"
#include "core/search.h"
#include "dialogs/dialog_parts.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#define IDS_FIND_HINT 917
#define IDS_GOTO_HINT 918
#define IDS_SEARCH_FIELDS_HINT 923
#define GOTO_CHARS 4

HBITMAP SearchFaces[3];

static void DeleteSearchFaces() {
  for (HBITMAP& face : SearchFaces) {
    if (face) DeleteObject(face);
    face = 0;
  }
}

BOOL FINDDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG: {
      ShowStatus(MainWindow, IDS_FIND_HINT);
      // Every Find starts from the fields the list shows.
      for (int i = 0; i < MASK_COUNT; i++) SearchMask[i] = ViewMask[i];
      DeleteSearchFaces();
      SearchFaces[0] = LoadBitmap(Instance, "SearchNormal");
      SearchFaces[1] = LoadBitmap(Instance, "SearchHilite");
      SearchFaces[2] = LoadBitmap(Instance, "SearchFocus");
      SendDlgItemMessage(dialog, IDC_SEARCH_FIELDS, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(SearchFaces));
      SetDlgItemText(dialog, IDC_SEARCH_TEXT, SearchString);
      SendDlgItemMessage(dialog, IDC_SEARCH_TEXT, EM_LIMITTEXT, SEARCH_CHARS, 0);
      SendDlgItemMessage(dialog, IDC_SEARCH_TEXT, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
      CheckDlgButton(dialog, IDC_CASE_SENSITIVE, CaseSensitive ? 1 : 0);
      SetFocus(GetDlgItem(dialog, IDC_SEARCH_TEXT));
      PlaceDialog(dialog, MainWindow);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
          GetDlgItemText(dialog, IDC_SEARCH_TEXT, SearchString, sizeof SearchString);
          CaseSensitive = IsDlgButtonChecked(dialog, IDC_CASE_SENSITIVE) ? 1 : 0;
          EndDialog(dialog, 1);
          return TRUE;
        case IDC_SEARCH_FIELDS:
          RunDialog(dialog, "PARTIAL", FIELDSDLGPROC);
          // The button had the focus and with it the default look; Enter must mean OK again.
          SetFocus(GetDlgItem(dialog, IDOK));
          SendDlgItemMessage(dialog, IDC_SEARCH_FIELDS, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
          SendDlgItemMessage(dialog, IDOK, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, 410);
      }
    case WM_DESTROY: DeleteSearchFaces(); return FALSE;
    default: return FALSE;
  }
}

BOOL FIELDSDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_SEARCH_FIELDS_HINT);
      SetWindowText(dialog, "Select Fields to Search");
      CheckFieldBoxes(dialog, SearchMask);
      // Only the fields still searched can be chosen: a field left out stays out until the next
      // Find dialog.
      for (int i = 0; i < MASK_COUNT; i++) EnableWindow(GetDlgItem(dialog, IDC_FIRST_FIELD_BOX + i), SearchMask[i]);
      // Left where the template puts it, over the Find dialog.
      return TRUE;
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
          ReadFieldBoxes(dialog, SearchMask);
          EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, 410);
      }
    default: return FALSE;
  }
}

WORD GotoNumber(LPCSTR text) {
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Only the low 16 bits count, so the sum may wrap as it goes.
  unsigned value = 0;
  while (*p >= '0' && *p <= '9') value = (value * 10 + static_cast<unsigned>(*p++ - '0')) & 0xFFFF;
  return static_cast<WORD>(negative ? (0x10000 - value) & 0xFFFF : value);
}

BOOL GOTODLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_GOTO_HINT);
      SetDlgItemText(dialog, IDC_GOTO_INDEX, "1");
      SendDlgItemMessage(dialog, IDC_GOTO_INDEX, EM_LIMITTEXT, GOTO_CHARS, 0);
      SendDlgItemMessage(dialog, IDC_GOTO_INDEX, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
      SetFocus(GetDlgItem(dialog, IDC_GOTO_INDEX));
      PlaceDialog(dialog, MainWindow);
      return FALSE;
    case WM_COMMAND:
      switch (wparam) {
        case IDOK: {
          char text[GOTO_CHARS + 1];
          GetDlgItemText(dialog, IDC_GOTO_INDEX, text, sizeof text);
          WORD n = GotoNumber(text);
          if (n == 0) {
            // The dialog stays open with the text as typed.
            ShowMessage(dialog, "\nNot a valid input", EXCLBOX);
            return TRUE;
          }
          if (n > RecordCount) n = RecordCount;
          // An empty database still has a first row for the bar to stand on.
          GotoRecord = n > 0 ? n - 1 : 0;
          EndDialog(dialog, 1);
          return TRUE;
        }
        default: return CancelOrHelp(dialog, wparam, 430);
      }
    default: return FALSE;
  }
}
