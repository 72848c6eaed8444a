// A collection as CSV: UTF-8, a header row with the eight field names, one row per record in
// the collection's order, CRLF line ends, quotes only where a field needs them.
#pragma once
#include "core/record_store.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sfdtool {

// Field text is read within its width, so a field without its terminating zero is exported as
// the bytes its width holds; each such field adds a line to notes (when given).
std::string CollectionToCsv(const MusicRecord* records, size_t count, std::vector<std::string>* notes);

}  // namespace sfdtool
