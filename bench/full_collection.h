// The collection the benchmarks work on: a thousand records, each with the fields a real
// collection fills. The store must be locked (every record has its address).
#pragma once

#include "core/record_store.h"

#include <cstdio>

namespace bench {

inline void SetField(MusicRecord* record, int field, const char* text) {
  lstrcpyn(reinterpret_cast<char*>(record) + FieldLayout[field].Offset, text, FieldLayout[field].Width);
}

// Artist, Title, Label, Class, Format and Year of every record in RecordTable.
inline void FillRecords() {
  char text[64];
  for (int i = 0; i < RecordCount; i++) {
    MusicRecord* r = RecordTable[i];
    std::snprintf(text, sizeof text, "The Artist Number %d", i);
    SetField(r, FIELD_ARTIST, text);
    std::snprintf(text, sizeof text, "An Album Title of Some Length %d", i);
    SetField(r, FIELD_TITLE, text);
    SetField(r, FIELD_LABEL, "Northlight Records");
    SetField(r, FIELD_CLASS, "Folk Rock");
    SetField(r, FIELD_FORMAT, "Compact Disc");
    SetField(r, FIELD_YEAR, "1994");
  }
}

}  // namespace bench
