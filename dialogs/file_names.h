// File-name rules shared by the file dialogs, loading and saving.
#pragma once
#include "win16.h"

// Splits path at its last "\" or ":" into the directory part (with that character) and the name.
// Both outputs hold at least 128 bytes.
void SplitPath(LPSTR directory, LPSTR name, LPCSTR path);
