// The eight field check boxes of the PARTIAL template, which the view, search and print field
// dialogs share. Each box is addressed by the id of its field's place in the FieldMask (5000
// Artist ... 5003 Year ... 5007 Keywords), whatever the order they stand in.
#pragma once
#include "core/record_store.h"
#include "win16.h"

#define IDC_FIRST_FIELD_BOX 5000

inline void CheckFieldBoxes(HWND dialog, const FieldMask mask) {
  for (int i = 0; i < MASK_COUNT; i++) CheckDlgButton(dialog, IDC_FIRST_FIELD_BOX + i, mask[i] ? 1 : 0);
}

inline void ReadFieldBoxes(HWND dialog, FieldMask mask) {
  for (int i = 0; i < MASK_COUNT; i++) mask[i] = IsDlgButtonChecked(dialog, IDC_FIRST_FIELD_BOX + i) ? 1 : 0;
}
