// The record layout: where each field lies and how its text is read. It shows no message and
// needs no window, so that the command-line tool reads records with the same code as the program.
#include "core/record_store.h"

#include <cstring>

const FieldInfo FieldLayout[FIELD_COUNT] = {
    {0, 41},    // Artist
    {41, 41},   // Title
    {82, 26},   // Label
    {108, 16},  // Class
    {124, 16},  // Format
    {140, 16},  // Sort Name
    {156, 5},   // Year
    {161, 41},  // Keywords
};

const char* const FieldNames[FIELD_COUNT] = {"Artist", "Title",     "Label", "Class",
                                             "Format", "Sort Name", "Year",  "Keywords"};

const char* FieldPtr(const MusicRecord* record, int field) {
  if (!record || field < 0 || field >= FIELD_COUNT) return "";
  return reinterpret_cast<const char*>(record) + FieldLayout[field].Offset;
}

int FieldLength(const MusicRecord* record, int field) {
  if (!record || field < 0 || field >= FIELD_COUNT) return 0;
  // A damaged file may leave a field without its zero: the text then ends at the field's width.
  const char* text = FieldPtr(record, field);
  const void* zero = std::memchr(text, 0, FieldLayout[field].Width);
  return zero ? static_cast<int>(static_cast<const char*>(zero) - text) : FieldLayout[field].Width;
}

void GetFieldText(const MusicRecord* record, int field, char* out, int out_size) {
  if (!out || out_size <= 0) return;
  int length = FieldLength(record, field);
  if (length > out_size - 1) length = out_size - 1;
  std::memcpy(out, FieldPtr(record, field), static_cast<size_t>(length));
  out[length] = 0;
}
