// Sorting the records on up to three keys.
#pragma once
#include "win16.h"

// Sort field numbers: 0 Artist, 1 Title, 2 Label, 3 Class, 4 Format, 5 Sort Name, 6 Year, 7 None.
#define SORT_NONE 7
struct SortKey {
  int Field;
  int Order;  // 0 ascending, 1 descending
};
struct SortSpecType {
  SortKey Keys[3];
  int AutoSort;
};
extern SortSpecType SortSpec;
