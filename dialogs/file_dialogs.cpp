// The File Open and File Save As dialogs: one template, a name box, the path line, the files
// that match the pattern and the directories and drives. A name with "*" or "?" is a new pattern
// to list; any other name is the file to open or save to.
#include "dialogs/file_dialogs.h"

#include "core/database_file.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/file_names.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

char WorkDir[128];

// A name picked from the Files list is opened as it is listed, without the default extension:
// every file the list shows can be opened. Forgotten when the lists change.
static char ListedName[FILE_NAME_CHARS + 1];

#define DIRECTORY_ATTRIBUTES (DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY)

// Texts read from the dialog have room for more than the name box takes, so that a text the
// program put there itself (a directory with the pattern) is seen whole, never cut.
#define TEXT_ROOM (2 * (FILE_NAME_CHARS + 1))

BOOL FillFileLists(HWND dialog) {
  char spec[TEXT_ROOM];
  lstrcpy(spec, WorkDir);
  lstrcat(spec, FilePattern);
  BOOL listed = DlgDirList(dialog, spec, IDC_FILES, IDC_PATH, 0);
  DlgDirList(dialog, spec, IDC_DIRECTORIES, IDC_PATH, DIRECTORY_ATTRIBUTES);
  if (!std::strchr(WorkDir, ':')) {
    // A relative prefix that no longer fits the current directory: list that one instead. The
    // move, if it was made, must not be made again by the next listing.
    lstrcpy(spec, FilePattern);
    listed |= DlgDirList(dialog, spec, IDC_FILES, IDC_PATH, 0);
    WorkDir[0] = 0;
  }
  ListedName[0] = 0;
  SetDlgItemText(dialog, IDC_FILENAME, FilePattern);
  // Selected, so that the next name typed replaces the pattern.
  SendDlgItemMessage(dialog, IDC_FILENAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  return listed;
}

static void OnInitDialog(HWND dialog, BOOL save_as) {
  ShowStatus(MainWindow, save_as ? IDS_SAVEAS_HINT : IDS_OPEN_HINT);
  if (save_as) SetWindowText(dialog, "File Save As");
  int length = lstrlen(CurrentDir);
  // A directory with no room for its backslash could not hold a file name either.
  if (length > 0 && length + 1 < static_cast<int>(sizeof WorkDir)) {
    lstrcpy(WorkDir, CurrentDir);
    if (CurrentDir[length - 1] != '\\') lstrcat(WorkDir, "\\");
  }
  SendDlgItemMessage(dialog, IDC_FILENAME, EM_LIMITTEXT, FILE_NAME_CHARS, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  // The folder of the last run may have gone (a removed disk, a deleted folder): then the lists
  // show the current directory rather than nothing at all.
  if (!FillFileLists(dialog) && WorkDir[0]) {
    WorkDir[0] = 0;
    FillFileLists(dialog);
  }
  SetDlgItemText(dialog, IDC_FILENAME, FilePattern);
  SendDlgItemMessage(dialog, IDC_FILENAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  SetFocus(GetDlgItem(dialog, IDC_FILENAME));
  PlaceDialog(dialog, MainWindow);
}

static void ShowStop(HWND dialog, LPCSTR format, LPCSTR name, BOOL upper) {
  char shown[TEXT_ROOM];
  lstrcpyn(shown, name, sizeof shown);
  if (upper) AnsiUpper(shown);
  wsprintf(MessageText, format, shown);
  ShowMessage(dialog, MessageText, STOPBOX);
}

static BOOL HasDirectoryPart(LPCSTR name) { return std::strchr(name, ':') || std::strchr(name, '\\'); }

// A pattern: its name part becomes the pattern, its directory part the place to list.
static void TakePattern(HWND dialog, LPCSTR text) {
  char directory[FILE_NAME_CHARS + 1];
  char name[FILE_NAME_CHARS + 1];
  SplitPath(directory, name, text);
  if (directory[0]) lstrcpy(WorkDir, directory);
  if (name[0]) lstrcpy(FilePattern, name);
  TakePatternExt();
  FillFileLists(dialog);
}

static void OpenChosen(HWND dialog, LPCSTR name) {
  DbFileHandle = OpenFile(name, &DbOfStruct, OF_READ);
  int64_t size = DbFileHandle != HFILE_ERROR ? GetFileSize64(DbFileHandle) : -1;
  if (size < 0) {
    if (DbFileHandle != HFILE_ERROR) _lclose(DbFileHandle);
    DbFileHandle = HFILE_ERROR;
    ShowStop(dialog, "\nCan't open '%s'.", name, TRUE);
    return;
  }
  DbFileSize = static_cast<uint64_t>(size);
  // A name with a directory part is kept whole, as the open found it.
  lstrcpyn(CurrentFile, HasDirectoryPart(name) ? DbOfStruct.szPathName : name, sizeof CurrentFile);
  GetDlgItemText(dialog, IDC_PATH, CurrentDir, sizeof CurrentDir);
  EndDialog(dialog, 1);
}

// The full name of a name with a directory part, from the drive's root, so that it names the
// same file wherever the current directory goes later. A folder that does not exist (the save
// will say so) is joined to the current directory of its drive as it stands.
static void FullName(LPCSTR name, LPSTR full, int size) {
  OFSTRUCT of;
  if (OpenFile(name, &of, OF_PARSE) != HFILE_ERROR) {
    lstrcpyn(full, of.szPathName, size);
    return;
  }
  char formed[TEXT_ROOM + OFS_MAXPATHNAME];
  char current[OFS_MAXPATHNAME];
  BOOL has_drive = name[0] && name[1] == ':';
  LPCSTR rest = has_drive ? name + 2 : name;
  int drive = has_drive ? (IsCharAlpha(name[0]) ? (name[0] & ~0x20) - 'A' + 1 : 0) : _getdrive();
  if (drive < 1 || drive > 26) {
    lstrcpyn(formed, name, sizeof formed);  // not a drive at all: the save says so
  } else if (rest[0] == '\\') {
    wsprintf(formed, "%c:%s", 'A' + drive - 1, rest);
  } else if (_getdcwd(drive, current, sizeof current)) {
    int length = lstrlen(current);
    wsprintf(formed, "%s%s%s", current, length > 0 && current[length - 1] == '\\' ? "" : "\\", rest);
  } else {
    lstrcpyn(formed, name, sizeof formed);  // a drive that does not exist: the save says so
  }
  // Too long to be a name: the save refuses it with its message.
  lstrcpyn(full, lstrlen(formed) < size ? formed : name, size);
}

static void SaveChosen(HWND dialog, LPCSTR name) {
  if (HasDirectoryPart(name)) {
    FullName(name, CurrentFile, sizeof CurrentFile);
    EndDialog(dialog, 1);
    return;
  }
  char directory[FILE_NAME_CHARS + 1];
  GetDlgItemText(dialog, IDC_PATH, directory, sizeof directory);
  int length = lstrlen(directory);
  // The root keeps its backslash: "C:" alone would name the current directory of the drive.
  if (length > 0 && directory[length - 1] == '\\' && !(length == 3 && directory[1] == ':')) directory[length - 1] = 0;
  lstrcpy(WorkDir, directory);
  if (_access(directory, 0) != 0) {
    ShowStop(dialog, "Invalid path or directory: %s", directory, FALSE);
    return;
  }
  lstrcpy(CurrentDir, directory);
  lstrcpy(CurrentFile, name);
  EndDialog(dialog, 1);
}

static void OnOk(HWND dialog, BOOL save_as) {
  char text[TEXT_ROOM];
  GetDlgItemText(dialog, IDC_FILENAME, text, sizeof text);
  // A longer text, cut to fit, would be the name of another file.
  if (lstrlen(text) > FILE_NAME_CHARS) {
    ShowNameTooLong(dialog, text);
    return;
  }
  if (HasWildcards(text)) {
    TakePattern(dialog, text);
    return;
  }
  if (!text[0]) {
    ShowMessage(dialog, save_as ? "No filename specified" : "\nNo filename specified", STOPBOX);
    return;
  }
  if (lstrcmp(text, ListedName) != 0 && !AddDefaultExt(text, FILE_NAME_CHARS + 1)) {
    ShowNameTooLong(dialog, text);
    return;
  }
  if (save_as)
    SaveChosen(dialog, text);
  else
    OpenChosen(dialog, text);
}

static BOOL OnCommand(HWND dialog, WPARAM id, LPARAM lparam, BOOL save_as) {
  WORD notification = HIWORD(lparam);
  char text[TEXT_ROOM];
  switch (id) {
    case IDC_FILENAME:
      if (notification == EN_CHANGE)
        EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, IDC_FILENAME)) > 0);
      return TRUE;
    case IDC_FILES:
      text[0] = 0;
      if (notification == LBN_SELCHANGE && DlgDirSelect(dialog, text, IDC_FILES) == FALSE && text[0]) {
        SetDlgItemText(dialog, IDC_FILENAME, text);
        lstrcpyn(ListedName, text, sizeof ListedName);
      } else if (notification == LBN_DBLCLK) {
        OnOk(dialog, save_as);
      }
      return TRUE;
    case IDC_DIRECTORIES:
      if (notification == LBN_SELCHANGE) {
        text[0] = 0;
        DlgDirSelect(dialog, text, IDC_DIRECTORIES);
        lstrcat(text, FilePattern);
        SetDlgItemText(dialog, IDC_FILENAME, text);
      } else if (notification == LBN_DBLCLK) {
        OnOk(dialog, save_as);
      }
      return TRUE;
    case IDOK: OnOk(dialog, save_as); return TRUE;
    default: return CancelOrHelp(dialog, id, save_as ? 140 : 120);
  }
}

static BOOL FileDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, BOOL save_as) {
  switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog, save_as); return FALSE;  // the focus is in the name box
    case WM_COMMAND: return OnCommand(dialog, wparam, lparam, save_as);
    default: return FALSE;
  }
}

BOOL OPENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return FileDialog(dialog, message, wparam, lparam, FALSE);
}

BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return FileDialog(dialog, message, wparam, lparam, TRUE);
}

int CheckSaveTarget(LPSTR name) {
  if (!name[0]) return 0;
  if (HasWildcards(name)) {
    ShowMessage(MainWindow, "\nWildcards not allowed", INFOBOX);
    return 0;
  }
  if (!AddDefaultExt(name, FILE_NAME_CHARS + 1)) {
    ShowNameTooLong(MainWindow, name);
    return 0;
  }
  // Looked for where the save will write it.
  char path[TEXT_ROOM + 1];
  if (HasDirectoryPart(name)) {
    lstrcpy(path, name);
  } else {
    int length = lstrlen(CurrentDir);
    wsprintf(path, "%s%s%s", CurrentDir, length > 0 && CurrentDir[length - 1] == '\\' ? "" : "\\", name);
  }
  // Whether it is there, not whether it can be read: a file the user may not read is replaced
  // only after the question, like any other.
  if (_access(path, 0) != 0) return 1;
  char upper[FILE_NAME_CHARS + 1];
  lstrcpyn(upper, name, sizeof upper);
  AnsiUpper(upper);
  wsprintf(MessageText, "Replace existing %s?", upper);
  return ShowMessage(MainWindow, MessageText, YESNO) == IDYES;
}
