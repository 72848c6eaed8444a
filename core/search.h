// Searching the records for a string, and Goto.
#pragma once
#include "win16.h"

extern BOOL CaseSensitive;  // the Find dialog's case-sensitive search flag
extern char SearchString[41];
