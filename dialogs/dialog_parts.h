// What the program's dialogs share: Cancel and Help as every one of them answers them, and the
// eight field check boxes of the PARTIAL template, which the view, search and print field dialogs
// use. Each box is addressed by the id of its field's place in the FieldMask (5000 Artist ...
// 5003 Year ... 5007 Keywords), whatever the order they stand in.
#pragma once
#include "core/record_store.h"
#include "win16.h"

#define IDC_FIRST_FIELD_BOX 5000
#define IDC_HELP 998

// Cancel ends the dialog with 0; Help opens the program's help at the topic of the command that
// opened the dialog. TRUE when the command was one of the two.
inline BOOL CancelOrHelp(HWND dialog, WPARAM command, DWORD help_context) {
  if (command == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (command == IDC_HELP) {
    WinHelp(dialog, "SONAFILE.HLP", HELP_CONTEXT, help_context);
    return TRUE;
  }
  return FALSE;
}

inline void CheckFieldBoxes(HWND dialog, const FieldMask mask) {
  for (int i = 0; i < MASK_COUNT; i++) CheckDlgButton(dialog, IDC_FIRST_FIELD_BOX + i, mask[i] ? 1 : 0);
}

inline void ReadFieldBoxes(HWND dialog, FieldMask mask) {
  for (int i = 0; i < MASK_COUNT; i++) mask[i] = IsDlgButtonChecked(dialog, IDC_FIRST_FIELD_BOX + i) ? 1 : 0;
}
