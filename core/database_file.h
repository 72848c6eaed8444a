// The open database: its file, name, directory and modified flag.
#pragma once
#include "win16.h"

#define FILE_NAME_CHARS 127

extern char CurrentFile[FILE_NAME_CHARS + 1];
extern char CurrentDir[FILE_NAME_CHARS + 1];
extern BOOL Modified;
extern HFILE DbFileHandle;
extern OFSTRUCT DbOfStruct;
// The whole size of the open file; wider than the records could ever need, so that a file of
// 4 GiB or more is refused instead of wrapping to a small size.
extern uint64_t DbFileSize;

int LoadDatabase();
int SaveDatabase();
// Forms the path SaveDatabase writes to into path (size bytes, at least 128): CurrentFile itself
// when it holds a drive or directory (splitting it into CurrentDir and CurrentFile), else
// CurrentDir, a backslash unless it ends in one, and CurrentFile. Returns 0, with the message
// shown, when the path does not fit a file name of the platform (127 characters).
int FormSavePath(LPSTR path, int size);
// Shows that a file name is too long to be used, with as much of the name as the box can hold;
// the box is owned by the main window, or by the given owner (a dialog the name was typed in).
void ShowNameTooLong(LPCSTR name);
void ShowNameTooLong(HWND owner, LPCSTR name);
// Sets the main window's title: "Sonafile - Untitled" for an empty name, else the name in upper case.
void SetDatabaseTitle(LPCSTR name);
