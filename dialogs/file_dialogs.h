// The File Open and File Save As dialogs (template FILE) and the check of a Save As target.
#pragma once
#include "win16.h"

#define IDC_FILENAME 2001
#define IDC_PATH 2002
#define IDC_FILES 2003
#define IDC_DIRECTORIES 2004

#define IDS_OPEN_HINT 910
#define IDS_SAVEAS_HINT 911

// The directory prefix the lists are made from: empty, relative or absolute. A prefix without a
// drive is used for one listing only, as it names a place relative to where the lists were.
extern char WorkDir[128];

// End with 1 when a file was chosen, 0 on Cancel. After OPENDLG: the file is open for reading
// (DbFileHandle, DbFileSize), CurrentFile holds its name and CurrentDir the directory shown.
// After SAVEASDLG: CurrentFile holds the name and, when the name has no directory part,
// CurrentDir the directory shown. A name typed with a directory part is kept in its full form,
// so it names the same file wherever the current directory goes later.
BOOL OPENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Fills the Files and Directories lists and the path line from WorkDir and FilePattern, and puts
// the pattern into the name box. FALSE when no directory could be listed.
BOOL FillFileLists(HWND dialog);

// Whether the database may be written under name (a buffer of 128 bytes, given the default
// extension here): wildcards are refused, and an existing file is replaced only after the user
// said Yes. A bare name is looked for in CurrentDir, where the save will put it. 1 or 0.
int CheckSaveTarget(LPSTR name);
