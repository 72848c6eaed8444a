// Sorting the records on up to three keys.
#pragma once
#include "core/record_store.h"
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

// Puts the records into the order of SortSpec, in place, moving whole records. Shows
// "Sorting Database..." and then "Ready"; an empty database is left alone without a word.
void SortRecords();
// 1 when the record at index `later` must stand before the record at index `earlier`; 0 when
// they are in order or equal in every key.
int RecordPrecedes(WORD later, WORD earlier);
// The same comparison of two records wherever they are: 1 when a must stand before b.
int RecordGoesBefore(const MusicRecord* a, const MusicRecord* b);
