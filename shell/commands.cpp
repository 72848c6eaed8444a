// The menu commands, the graying of the commands that need records, and the question about
// unsaved changes.
#include "shell/commands.h"

#include "core/database_file.h"
#include "core/record_store.h"
#include "core/search.h"
#include "core/sort_engine.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/font_dialog.h"
#include "dialogs/option_dialogs.h"
#include "dialogs/record_dialogs.h"
#include "dialogs/search_dialogs.h"
#include "dialogs/sort_dialog.h"
#include "listview/list_view.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

#include <cstring>

BOOL AllFieldsChecked = TRUE;

#define IDS_RECORD_DELETED 906
#define IDS_RECORD_CHANGED 907
#define SEARCH_POPUP 3
#define OPTIONS_POPUP 4

void RelayoutList() { SendMessage(ListWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth, ClientHeight)); }

static void RepaintList() { InvalidateRect(ListWindow, NULL, TRUE); }

void CheckViewMenu() {
  BOOL all = TRUE;
  for (int i = 0; i < MASK_COUNT; i++)
    if (!ViewMask[i]) all = FALSE;
  AllFieldsChecked = all;
  CheckMenuItem(MainMenu, IDM_ALL, MF_BYCOMMAND | (all ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(MainMenu, IDM_PARTIAL, MF_BYCOMMAND | (all ? MF_UNCHECKED : MF_CHECKED));
}

void SetRecordMenus(HWND window, HMENU menu, UINT state) {
  EnableMenuItem(menu, IDM_SAVE, MF_BYCOMMAND | state);
  EnableMenuItem(menu, IDM_SAVEAS, MF_BYCOMMAND | state);
  EnableMenuItem(menu, IDM_DELETE, MF_BYCOMMAND | state);
  EnableMenuItem(menu, IDM_EDIT, MF_BYCOMMAND | state);
  // There is nothing to print on without a printer, whatever the records.
  UINT print = state == MF_GRAYED || !PrinterSettings ? MF_GRAYED : MF_ENABLED;
  EnableMenuItem(menu, IDM_PRINT, MF_BYCOMMAND | print);
  EnableMenuItem(menu, IDM_FINDNEXT, MF_BYCOMMAND | (SearchString[0] ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, SEARCH_POPUP, MF_BYPOSITION | state);
  EnableMenuItem(menu, OPTIONS_POPUP, MF_BYPOSITION | state);
  DrawMenuBar(window);
}

// Save As: a name from File Save As, the target check, the save. Only a file that was written
// gives the database its new name and title; anything else leaves the name it had. Returns 1
// when the database was saved.
static int SaveUnderNewName(HWND owner) {
  char noted_file[sizeof CurrentFile];
  char noted_dir[sizeof CurrentDir];
  lstrcpy(noted_file, CurrentFile);
  lstrcpy(noted_dir, CurrentDir);
  // Only OK is a name: Cancel is 0, and a dialog that could not be made is -1.
  if (RunDialog(owner, "FILE", SAVEASDLG) == 1 && CheckSaveTarget(CurrentFile) && SaveDatabase()) {
    SetDatabaseTitle(CurrentFile);
    return 1;
  }
  lstrcpy(CurrentFile, noted_file);
  lstrcpy(CurrentDir, noted_dir);
  return 0;
}

int QuerySaveChanges(HWND window) {
  if (!Modified) return 1;
  char upper[FILE_NAME_CHARS + 1];
  lstrcpyn(upper, CurrentFile, sizeof upper);
  AnsiUpper(upper);
  wsprintf(MessageText, "\nSave current changes to: '%s'", upper);
  switch (ShowMessage(MainWindow, MessageText, YESNOCANCEL)) {
    case IDYES:
      // The caller gives the database up only when it is safely on disk: a save that failed or
      // a Save As the user refused keeps everything, and the question comes again next time.
      if (!CurrentFile[0]) return SaveUnderNewName(window);
      return SaveDatabase();
    case IDNO: return 1;
    default:
      // Cancel, and a box that could not be made: nothing is given up on an answer not given.
      return 0;
  }
}

static void NewDatabase(HWND main_window) {
  if (!QuerySaveChanges(main_window)) return;
  Modified = 0;
  ClearStore();
  CurrentFile[0] = 0;
  HighlightRow = 1;
  FoundRecord = -1;
  SetRecordMenus(main_window, MainMenu, MF_GRAYED);
  SetDatabaseTitle(CurrentFile);
  RelayoutList();
  RepaintList();
  ShowRecordTotal(main_window);
}

// The list gives up or takes back the bottom 24 pixels; the bar itself is drawn by the main
// window's paint that the uncovered band brings about.
static void ToggleStatusBar(HWND main_window) {
  ShowStatusBar = !ShowStatusBar;
  CheckMenuItem(MainMenu, IDM_STATUSBAR, ShowStatusBar ? MF_CHECKED : MF_UNCHECKED);
  RECT client;
  GetClientRect(main_window, &client);
  int width = client.right;
  int height = client.bottom;
  // The list's horizontal scroll bar and the arrow above it move with its bottom edge.
  RECT band = {0, height - STATUS_BAR_HEIGHT - GetSystemMetrics(SM_CYVSCROLL) - GetSystemMetrics(SM_CYHSCROLL), width,
               height};
  if (ShowStatusBar) BuildStatusStrip(main_window);
  int list_height = ShowStatusBar ? height - STATUS_BAR_HEIGHT : height;
  MoveWindow(ListWindow, 0, 0, width, list_height > 0 ? list_height : 0, TRUE);
  InvalidateRect(ListWindow, &band, TRUE);
}

// Select Font; after OK the list is measured in the new font, laid out again and repainted.
static void ChooseDisplayFont(HWND main_window) {
  // -1: the dialog could not be made, which is no OK.
  if (RunDialog(main_window, "FONTS", FONTDLGPROC) <= 0) return;
  MeasureDisplayFont();
  RelayoutList();
  RepaintList();
}

static void ExitProgram(HWND main_window) {
  if (!ConfirmSettings || ShowMessage(main_window, "\nSave current system settings?", YESNO) == IDYES)
    SaveSettings(main_window);
  // Only a database with records is worth the question here; closing the window always asks.
  if (RecordCount > 0 && !QuerySaveChanges(main_window)) return;
  DestroyWindow(main_window);
}

static BOOL HighlightedRecord(HWND main_window, int* record) {
  *record = RowRecord(HighlightRow);
  // Row 0 is the header: without a bar there is no record to act on, whatever TopIndex says.
  if (HighlightRow < 1 || *record < 0 || *record >= RecordCount) {
    ShowMessage(main_window, "\nNo record has been selected", EXCLBOX);
    return FALSE;
  }
  return TRUE;
}

static void DeleteRecord(HWND main_window) {
  int r;
  if (!HighlightedRecord(main_window, &r)) return;
  if (ConfirmDelete) {
    char artist[42];
    char title[42];
    GetFieldText(RecordTable[r], FIELD_ARTIST, artist, sizeof artist);
    GetFieldText(RecordTable[r], FIELD_TITLE, title, sizeof title);
    wsprintf(MessageText, "Delete this Record?\n\nArtist: %s\nTitle: %s", artist, title);
    if (ShowMessage(main_window, MessageText, YESNO) != IDYES) return;
  }
  if (!LockStore()) return;
  if (r == RecordCount - 1) {
    RecordTable[r] = NULL;
    r--;
  } else {
    for (int i = r; i <= RecordCount - 2; i++) std::memcpy(RecordTable[i], RecordTable[i + 1], RECORD_SIZE);
  }
  RecordTable[RecordCount - 1] = NULL;
  UnlockStore();
  RecordCount--;
  ShrinkStore();
  Modified = 1;
  // The records after it moved up: the marker would name another record now.
  FoundRecord = -1;
  RelayoutList();
  // The deleted record was the last or the last but one: show the end of the list, and keep
  // the bar on the new last record when the whole list fits.
  if (r == RecordCount - 1) {
    SendMessage(ListWindow, WM_VSCROLL, SB_BOTTOM, 0);
    if (TopIndex == 0) HighlightRow = static_cast<short>(r + 1);
  }
  RepaintList();
  ShowStatus(main_window, IDS_RECORD_DELETED);
}

static void AddRecords(HWND main_window) {
  if (RecordCount >= RECORD_LIMIT) {
    ShowMessage(main_window, "\nRecord limit has been reached", STOPBOX);
    return;
  }
  WORD before = RecordCount;
  int result = RunDialog(main_window, "ADDRECORD", ADDRECDLGPROC);
  if (result > 0 && SortSpec.AutoSort) SortRecords();
  // A dialog that ended for want of memory may have added records before: they must be
  // reachable in the list.
  if (result > 0 || RecordCount != before) {
    RelayoutList();
    RepaintList();
  }
}

static void EditRecord(HWND main_window) {
  int record;
  if (!HighlightedRecord(main_window, &record)) return;
  if (RunDialog(main_window, "EDITRECORD", EDITRECDLGPROC) <= 0) return;
  if (SortSpec.AutoSort) SortRecords();
  RepaintList();
  ShowStatus(main_window, IDS_RECORD_CHANGED);
}

static void ChooseSortOrder(HWND main_window) {
  if (RunDialog(main_window, "SORTORDER", SORTRECDLGPROC) <= 0) return;
  SortRecords();
  Modified = 1;
  RepaintList();
}

void DoCommand(HWND main_window, WORD command) {
  switch (command) {
    case IDM_NEW: NewDatabase(main_window); break;
    case IDM_OPEN:
      if (!QuerySaveChanges(main_window)) break;
      // The store is given up only for a file that the dialog opened.
      if (RunDialog(main_window, "FILE", OPENDLG) == 1 && LoadDatabase()) RepaintList();
      break;
    case IDM_SAVE:
      if (!CurrentFile[0])
        SaveUnderNewName(main_window);
      else if (Modified)
        SaveDatabase();
      break;
    case IDM_SAVEAS: SaveUnderNewName(main_window); break;
    case IDM_PRINT: PrintDatabase(main_window); break;
    case IDM_PRINTSETUP: ChoosePrinter(main_window); break;
    case IDM_EXIT: ExitProgram(main_window); break;
    case IDM_INDEX: ToggleIndexColumn(main_window); break;
    case IDM_ALL:
      if (AllFieldsChecked) break;
      for (int i = 0; i < MASK_COUNT; i++) ViewMask[i] = 1;
      CheckViewMenu();
      RelayoutList();
      RepaintList();
      break;
    case IDM_PARTIAL:
      if (RunDialog(main_window, "PARTIAL", PARTIALDLGPROC) <= 0) break;
      CheckViewMenu();
      RelayoutList();
      RepaintList();
      break;
    case IDM_STATUSBAR: ToggleStatusBar(main_window); break;
    case IDM_ADD: AddRecords(main_window); break;
    case IDM_DELETE: DeleteRecord(main_window); break;
    case IDM_EDIT: EditRecord(main_window); break;
    case IDM_SORT: ChooseSortOrder(main_window); break;
    case IDM_FIND:
      // Only an OK starts the search at the highlighted record itself; a dialog that could not
      // be made is no OK.
      DialogStart = RunDialog(main_window, "FIND", FINDDLGPROC) > 0;
      if (DialogStart) RunSearch();
      break;
    case IDM_FINDNEXT: RunSearch(); break;
    case IDM_GOTO:
      if (RunDialog(main_window, "GOTO", GOTODLGPROC) > 0) BringRecordIntoView(GotoRecord);
      break;
    case IDM_CONFIRM: RunDialog(main_window, "CONFIRM", CONFIRMDLGPROC); break;
    case IDM_PRINTOPT: RunDialog(main_window, "PARTIAL", PRINTOPTDLGPROC); break;
    case IDM_ABOUT: RunDialog(main_window, "AboutBox", ABOUT); break;
    case IDM_FONTS: ChooseDisplayFont(main_window); break;
    case IDM_HELPINDEX:
    case IDM_KEYBOARD:
    case IDM_COMMANDS:
    case IDM_PROCEDURES: WinHelp(main_window, "SONAFILE.HLP", HELP_CONTEXT, command); break;
    case IDM_USINGHELP: WinHelp(main_window, "WINHELP.HLP", HELP_INDEX, 0); break;
    default: break;
  }
}
