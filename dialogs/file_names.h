// File-name rules shared by the file dialogs, loading and saving.
#pragma once
#include "win16.h"

// A pattern holds what the file name box holds; the default extension its dot and three more.
#define PATTERN_CHARS 127
#define EXT_CHARS 4

// The pattern the Files list shows and the extension a name without one gets; both dialogs
// share them, and a pattern typed in either changes them until the program ends.
extern char FilePattern[PATTERN_CHARS + 1];
extern char DefaultExt[EXT_CHARS + 1];

// Splits path at its last "\" or ":" into the directory part (with that character) and the name.
// Both outputs hold at least 128 bytes.
void SplitPath(LPSTR directory, LPSTR name, LPCSTR path);

// Appends DefaultExt to a name whose own part (after the last "\" or ":") holds no ".": a dot in
// a folder's name ("R.E.M.", "..") is not the file's extension. A name without capitals gets
// the extension in small letters, so that a file made on a system that tells case apart is not
// named half in capitals. Returns 0, leaving the name as it was, when the name with its
// extension would not fit in size bytes.
int AddDefaultExt(LPSTR name, int size);

// Makes the extension of FilePattern the DefaultExt when it holds no wildcard; one longer than
// DefaultExt can hold leaves DefaultExt as it was.
void TakePatternExt();

// TRUE when the text holds "*" or "?".
BOOL HasWildcards(LPCSTR text);
