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
// Sets the main window's title: "Sonafile - Untitled" for an empty name, else the name in upper case.
void SetDatabaseTitle(LPCSTR name);
