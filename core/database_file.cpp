// The database file: a headerless run of 256-byte records, loaded into the store and saved from it.
#include "core/database_file.h"

#include "core/database_format.h"
#include "core/file_save.h"
#include "core/record_store.h"
#include "dialogs/file_names.h"
#include "listview/list_view.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

char CurrentFile[FILE_NAME_CHARS + 1];
char CurrentDir[FILE_NAME_CHARS + 1];
BOOL Modified;
HFILE DbFileHandle = HFILE_ERROR;
OFSTRUCT DbOfStruct;
uint64_t DbFileSize;

// Names are shown in upper case and kept in the case they were typed.
template <size_t N>
static void UpperCopy(char (&out)[N], LPCSTR text) {
  lstrcpyn(out, text ? text : "", static_cast<int>(N));
  AnsiUpper(out);
}

void SetDatabaseTitle(LPCSTR name) {
  char upper[FILE_NAME_CHARS + 1];
  char title[FILE_NAME_CHARS + 16];
  UpperCopy(upper, name);
  wsprintf(title, "%s - %s", "Sonafile", upper[0] ? upper : "Untitled");
  SetWindowText(MainWindow, title);
}

void ShowNameTooLong(HWND owner, LPCSTR name) {
  char upper[2 * (FILE_NAME_CHARS + 1)];
  UpperCopy(upper, name);
  wsprintf(MessageText, "\nFile name too long:\n'%s'", upper);
  ShowMessage(owner, MessageText, STOPBOX);
}

void ShowNameTooLong(LPCSTR name) { ShowNameTooLong(MainWindow, name); }

// A load that fails leaves the database as New leaves it: empty, untitled, record commands gray.
static int LoadFailed() {
  if (DbFileHandle != HFILE_ERROR) {
    _lclose(DbFileHandle);
    DbFileHandle = HFILE_ERROR;
  }
  ClearStore();
  CurrentFile[0] = 0;
  SetDatabaseTitle(CurrentFile);
  SetRecordMenus(MainWindow, MainMenu, MF_GRAYED);
  RelayoutList();
  InvalidateRect(ListWindow, NULL, TRUE);
  ShowRecordTotal(MainWindow);
  return 0;
}

int LoadDatabase() {
  ShowStatus(MainWindow, IDS_LOADING);
  Modified = 0;
  ClearStore();
  HighlightRow = 1;
  // The records found before are gone, whether or not the new ones arrive.
  FoundRecord = -1;
  SetRecordMenus(MainWindow, MainMenu, MF_ENABLED);

  // The size is checked in full before any memory is taken: a file of 4 GiB or more must not
  // pass for a small one.
  DatabaseSizeVerdict verdict = CheckDatabaseSize(DbFileSize);
  if (verdict != DB_SIZE_OK) {
    ShowMessage(MainWindow, DatabaseSizeMessage(verdict), STOPBOX);
    return LoadFailed();
  }
  DWORD size = static_cast<DWORD>(DbFileSize);
  WORD count = static_cast<WORD>(size / RECORD_SIZE);
  RecordCount = count;
  if (!InitStore(size)) return LoadFailed();
  if (!LockStore()) return LoadFailed();

  HCURSOR previous = SetCursor(WaitCursor);
  DWORD total = 0;
  for (WORD i = 0; i < count; i++) {
    UINT got = _lread(DbFileHandle, RecordTable[i], RECORD_SIZE);
    if (got != static_cast<UINT>(-1)) total += got;
  }
  UnlockStore();
  _lclose(DbFileHandle);
  DbFileHandle = HFILE_ERROR;
  SetCursor(previous);

  if (total != size) {
    char upper[FILE_NAME_CHARS + 1];
    UpperCopy(upper, CurrentFile);
    wsprintf(MessageText, "Error reading '%s'\nFile Size = %lu\nBytes Read = %lu", upper,
             static_cast<unsigned long>(size), static_cast<unsigned long>(total));
    ShowMessage(MainWindow, MessageText, STOPBOX);
    return LoadFailed();
  }

  SetDatabaseTitle(CurrentFile);
  TopIndex = 0;
  LeftColumn = 0;
  RelayoutList();
  // "Loading File..." stands until the next text, but the total is the new one at once.
  ShowRecordTotal(MainWindow);
  return 1;
}

int FormSavePath(LPSTR path, int size) {
  char formed[2 * (FILE_NAME_CHARS + 1)];
  if (std::strchr(CurrentFile, ':') || std::strchr(CurrentFile, '\\')) {
    lstrcpyn(formed, CurrentFile, sizeof formed);
    char directory[FILE_NAME_CHARS + 1];
    char name[FILE_NAME_CHARS + 1];
    SplitPath(directory, name, CurrentFile);
    lstrcpyn(CurrentDir, directory, sizeof CurrentDir);
    lstrcpyn(CurrentFile, name, sizeof CurrentFile);
  } else {
    size_t dir_length = std::strlen(CurrentDir);
    bool has_separator = dir_length > 0 && CurrentDir[dir_length - 1] == '\\';
    wsprintf(formed, "%s%s%s", CurrentDir, has_separator ? "" : "\\", CurrentFile);
  }
  // The platform's file names hold 127 characters; a longer one would be cut and name
  // another file.
  if (static_cast<int>(std::strlen(formed)) > OFS_MAXPATHNAME - 1 || static_cast<int>(std::strlen(formed)) >= size) {
    ShowNameTooLong(formed);
    return 0;
  }
  lstrcpyn(path, formed, size);
  return 1;
}

int SaveDatabase() {
  char path[OFS_MAXPATHNAME];
  if (!FormSavePath(path, sizeof path)) return 0;
  char upper[OFS_MAXPATHNAME];
  UpperCopy(upper, path);

  ShowStatus(MainWindow, IDS_SAVING);
  HCURSOR previous = SetCursor(WaitCursor);
  // The file is replaced only when every record is on disk: a failure at any point leaves it
  // as it was.
  SAVERESULT result;
  int saved = WriteRecordFile(path, RecordTable, RecordCount, &result);
  SetCursor(previous);

  if (!saved && result.Failure == SAVE_NOT_OPENED) {
    wsprintf(MessageText, "\nError opening '%s'", upper);
    ShowMessage(MainWindow, MessageText, STOPBOX);
    ShowSystemMessage(MainWindow, upper, "DEBUG", MB_OK);
    return 0;
  }
  if (!saved) {
    if (result.Kept[0]) {
      char kept[OFS_MAXPATHNAME];
      UpperCopy(kept, result.Kept);
      wsprintf(MessageText, "\nError writing to '%s'\nIts old contents are kept in\n'%s'", upper, kept);
    } else {
      wsprintf(MessageText, "\nError writing to '%s'", upper);
    }
    ShowMessage(MainWindow, MessageText, STOPBOX);
  } else {
    Modified = 0;
  }
  ShowStatus(MainWindow, IDS_READY);
  return saved;
}
