// The Add and Edit record dialogs: eight edits, one per field of the record, with the record's
// own limits.
#include "dialogs/record_dialogs.h"

#include "core/database_file.h"
#include "dialogs/dialog_parts.h"
#include "listview/list_view.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

MusicRecord LastAdded;

#define IDC_FIRST_FIELD 1000  // the edits are 1000 + the field's number in the record
#define IDC_ADD 100
#define IDC_DONE 101

#define IDS_RECORD_ADDED 905
#define IDS_ENTER_RECORD 915
#define IDS_UPDATE_RECORD 916

// The faces of the Add and Done buttons: normal, pressed, focused. The buttons only borrow them,
// so they live as long as the dialog.
static HBITMAP AddFaces[3];
static HBITMAP DoneFaces[3];
static int EditedRecord;

static char* FieldAddress(MusicRecord* record, int field) {
  return reinterpret_cast<char*>(record) + FieldLayout[field].Offset;
}

static void SetLimits(HWND dialog) {
  for (int field = 0; field < FIELD_COUNT; field++)
    SendDlgItemMessage(dialog, IDC_FIRST_FIELD + field, EM_LIMITTEXT, FieldLayout[field].Width - 1, 0);
}

// Each edit gets its field's text as far as the field's width holds it: a field of a damaged
// file may lack its terminating zero.
static void FillEdits(HWND dialog, const MusicRecord* record) {
  char text[64];
  for (int field = 0; field < FIELD_COUNT; field++) {
    GetFieldText(record, field, text, sizeof text);
    SetDlgItemText(dialog, IDC_FIRST_FIELD + field, text);
  }
}

// Writes each edit's text and its terminating zero into its field; what the field held behind
// the new zero stays as it was.
static void ReadEdits(HWND dialog, MusicRecord* record) {
  for (int field = 0; field < FIELD_COUNT; field++)
    GetDlgItemText(dialog, IDC_FIRST_FIELD + field, FieldAddress(record, field), FieldLayout[field].Width);
}

static void FocusArtist(HWND dialog) {
  SendDlgItemMessage(dialog, IDC_FIRST_FIELD + FIELD_ARTIST, EM_SETSEL, 0, MAKELONG(0, 32767));
  SetFocus(GetDlgItem(dialog, IDC_FIRST_FIELD + FIELD_ARTIST));
}

static void SetAddCaption(HWND dialog) {
  char caption[40];
  wsprintf(caption, "Add Music Record #%d", RecordCount + 1);
  SetWindowText(dialog, caption);
}

static void LoadFaces(HWND dialog) {
  static const char* const kNames[2][3] = {{"AddNormal", "AddHilite", "AddFocus"},
                                           {"DoneNormal", "DoneHilite", "DoneFocus"}};
  HBITMAP* faces[2] = {AddFaces, DoneFaces};
  for (int b = 0; b < 2; b++) {
    for (int i = 0; i < 3; i++) faces[b][i] = LoadBitmap(Instance, kNames[b][i]);
    SendDlgItemMessage(dialog, b == 0 ? IDC_ADD : IDC_DONE, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(faces[b]));
  }
}

static void FreeFaces() {
  for (HBITMAP* faces : {AddFaces, DoneFaces})
    for (int i = 0; i < 3; i++) {
      if (faces[i]) DeleteObject(faces[i]);
      faces[i] = 0;
    }
}

// One press of Add: room for one record, the edits written into it, counted.
static void AddRecord(HWND dialog) {
  if (RecordCount >= RECORD_LIMIT) {
    // Owned by the dialog, so that the dialog waits for the answer before taking another press.
    ShowMessage(dialog, "\nRecord limit has been reached", STOPBOX);
    return;
  }
  if (!(RecordCount == 0 ? InitStore(RECORD_SIZE) : GrowStore())) {
    EndDialog(dialog, 0);
    return;
  }
  if (!LockStore()) {
    // The record cannot be written: give the room back, or the next press would make room
    // a second time and a block would stand empty between the records.
    UnlockStore();
    ShrinkStore();
    return;
  }
  MusicRecord* record = RecordTable[RecordCount];
  ReadEdits(dialog, record);
  for (int field = 0; field < FIELD_COUNT; field++)
    if (field != FIELD_TITLE)
      std::memcpy(FieldAddress(&LastAdded, field), FieldAddress(record, field), FieldLayout[field].Width);
  UnlockStore();
  RecordCount++;
  ShowStatus(MainWindow, IDS_RECORD_ADDED);
  if (!Modified) {
    Modified = 1;
    SetRecordMenus(MainWindow, MainMenu, MF_ENABLED);
  }
  SetAddCaption(dialog);
  FocusArtist(dialog);
}

BOOL ADDRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_ENTER_RECORD);
      LoadFaces(dialog);
      SetLimits(dialog);
      FillEdits(dialog, &LastAdded);
      FocusArtist(dialog);
      SetAddCaption(dialog);
      PlaceDialog(dialog, MainWindow);
      return FALSE;
    case WM_DESTROY: FreeFaces(); return FALSE;
    case WM_COMMAND:
      switch (wparam) {
        case IDC_ADD: AddRecord(dialog); return TRUE;
        case IDC_DONE: EndDialog(dialog, 1); return TRUE;
        case IDC_HELP: WinHelp(dialog, "SONAFILE.HLP", HELP_CONTEXT, IDM_ADD); return TRUE;
        default: return FALSE;  // Escape and Close too: only Done ends a series of adds
      }
    default: return FALSE;
  }
}

BOOL EDITRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowStatus(MainWindow, IDS_UPDATE_RECORD);
      if (!LockStore()) {
        EndDialog(dialog, 0);  // the store has said why
        return TRUE;
      }
      EditedRecord = RowRecord(HighlightRow);
      if (EditedRecord < 0 || EditedRecord >= RecordCount) {
        UnlockStore();
        EndDialog(dialog, 0);
        return TRUE;
      }
      SetWindowText(dialog, "Edit Music Record");
      SetLimits(dialog);
      FillEdits(dialog, RecordTable[EditedRecord]);
      FocusArtist(dialog);
      PlaceDialog(dialog, MainWindow);
      return FALSE;
    case WM_COMMAND:
      switch (wparam) {
        case IDOK:
          ReadEdits(dialog, RecordTable[EditedRecord]);
          UnlockStore();
          Modified = 1;
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          UnlockStore();  // the record stays as it was, but the store is given back all the same
          return CancelOrHelp(dialog, wparam, IDM_EDIT);
        default: return CancelOrHelp(dialog, wparam, IDM_EDIT);
      }
    default: return FALSE;
  }
}
