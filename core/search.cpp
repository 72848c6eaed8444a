// Searching the records for a string, and Goto.
#include "core/search.h"

BOOL CaseSensitive;
char SearchString[41];
