// The Sort dialog: for each of the three keys a group of field radio buttons and a group of order
// radio buttons, and the auto sort box.
#include "dialogs/sort_dialog.h"

#include "core/sort_engine.h"
#include "dialogs/dialog_parts.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#define IDC_AUTOSORT 3031
#define IDS_SORT_PREFERENCES 920

// The six radio groups: the first and last id of each, and the member of the sort keys it sets.
struct RadioGroup {
  int first, last;
  int key;
  bool order;  // the key's order rather than its field
};
// clang-format off
static const RadioGroup kGroups[] = {
    {3001, 3007, 0, false}, {3008, 3009, 0, true},  // key 1: no None
    {3011, 3018, 1, false}, {3019, 3020, 1, true},
    {3021, 3028, 2, false}, {3029, 3030, 2, true},
};
// clang-format on

// What the dialog shows until OK commits it.
static SortKey Working[3];

static int& Choice(const RadioGroup& g) { return g.order ? Working[g.key].Order : Working[g.key].Field; }

static void CheckGroup(HWND dialog, const RadioGroup& g) {
  int value = Choice(g);
  // Out of range (never from the settings, which are checked) falls to the group's last choice:
  // None for keys 2 and 3, Year for key 1, Descending for an order.
  if (value < 0 || value > g.last - g.first) value = Choice(g) = g.last - g.first;
  CheckRadioButton(dialog, g.first, g.last, g.first + value);
}

BOOL SORTRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_SORT_PREFERENCES);
      for (int k = 0; k < 3; k++) Working[k] = SortSpec.Keys[k];
      for (const RadioGroup& g : kGroups) CheckGroup(dialog, g);
      CheckDlgButton(dialog, IDC_AUTOSORT, SortSpec.AutoSort ? BST_CHECKED : BST_UNCHECKED);
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    case WM_COMMAND: {
      int id = static_cast<int>(wparam);
      for (const RadioGroup& g : kGroups)
        if (id >= g.first && id <= g.last) {
          Choice(g) = id - g.first;
          CheckRadioButton(dialog, g.first, g.last, id);
          return TRUE;
        }
      switch (id) {
        case IDOK:
          for (int k = 0; k < 3; k++) SortSpec.Keys[k] = Working[k];
          SortSpec.AutoSort = IsDlgButtonChecked(dialog, IDC_AUTOSORT) ? 1 : 0;
          EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, IDM_SORT);
      }
    }
    default: return FALSE;
  }
}
