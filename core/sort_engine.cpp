// Sorting the records on up to three keys.
#include "core/sort_engine.h"

// Artist ascending, no second or third key, auto sort off: what a first run starts with.
SortSpecType SortSpec = {{{0, 0}, {SORT_NONE, 0}, {SORT_NONE, 0}}, 0};
