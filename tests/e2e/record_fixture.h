// Records as a test writes them to a collection file: the eight fields by name, and bytes that
// are not zero behind every terminating zero and in the reserved part, which the program must
// carry along untouched.
#pragma once
#include "core/record_store.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace record_fixture {

struct Fields {
  std::string artist = "", title = "", label = "", cls = "", format = "", sort_name = "", year = "", keywords = "";
  bool operator==(const Fields&) const = default;
};
inline void PrintTo(const Fields& f, std::ostream* os) {
  *os << '{' << f.artist << '|' << f.title << '|' << f.label << '|' << f.cls << '|' << f.format << '|' << f.sort_name
      << '|' << f.year << '|' << f.keywords << '}';
}

// A field longer than its width fills it without a terminating zero, as a damaged file may.
inline std::vector<unsigned char> Collection(const std::vector<Fields>& records) {
  std::vector<unsigned char> bytes(records.size() * RECORD_SIZE);
  for (size_t i = 0; i < records.size(); i++) {
    unsigned char* p = &bytes[i * RECORD_SIZE];
    for (int b = 0; b < RECORD_SIZE; b++) p[b] = static_cast<unsigned char>(0x80 + (b * 7 + i) % 90);
    auto* r = reinterpret_cast<MusicRecord*>(p);
    const Fields& f = records[i];
    const std::string* texts[FIELD_COUNT] = {&f.artist, &f.title,     &f.label, &f.cls,
                                             &f.format, &f.sort_name, &f.year,  &f.keywords};
    for (int field = 0; field < FIELD_COUNT; field++) {
      char* at = reinterpret_cast<char*>(r) + FieldLayout[field].Offset;
      size_t n = std::min(texts[field]->size(), static_cast<size_t>(FieldLayout[field].Width));
      std::memcpy(at, texts[field]->data(), n);
      if (n < FieldLayout[field].Width) at[n] = 0;
    }
  }
  return bytes;
}

// The fields of record i of the store, each as far as its width holds it.
inline Fields Stored(int i) {
  char text[FIELD_COUNT][64];
  for (int field = 0; field < FIELD_COUNT; field++)
    GetFieldText(RecordTable[i], field, text[field], sizeof text[field]);
  return {text[0], text[1], text[2], text[3], text[4], text[5], text[6], text[7]};
}
// The Artist of every record, in index order.
inline std::vector<std::string> Artists() {
  std::vector<std::string> out;
  for (WORD i = 0; i < RecordCount; i++) out.push_back(Stored(i).artist);
  return out;
}

}  // namespace record_fixture
