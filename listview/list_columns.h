// The list's field columns, in the order they stand on screen.
#pragma once
#include "core/record_store.h"

struct ListColumn {
  const char* Label;
  int Mask;        // position in the view FieldMask
  int Field;       // RecordField
  short Width;     // how far painting advances, in character widths
  short RowWidth;  // what the column counts in RowWidth
};

// clang-format off
inline constexpr ListColumn ListColumns[] = {
    {"ARTIST", MASK_ARTIST, FIELD_ARTIST, 41, 41},
    {"TITLE", MASK_TITLE, FIELD_TITLE, 41, 41},
    {"LABEL", MASK_LABEL, FIELD_LABEL, 26, 26},
    {"CLASS", MASK_CLASS, FIELD_CLASS, 16, 16},
    {"FORMAT", MASK_FORMAT, FIELD_FORMAT, 16, 16},
    {"YEAR", MASK_YEAR, FIELD_YEAR, 7, 5},
    {"SORT NAME", MASK_SORTNAME, FIELD_SORTNAME, 16, 16},
    {"KEYWORDS", MASK_KEYWORDS, FIELD_KEYWORDS, 41, 41},
};
// clang-format on
inline constexpr int ListColumnCount = sizeof(ListColumns) / sizeof(ListColumns[0]);
