// Reading a collection file from a path given on the command line.
#pragma once
#include "core/database_format.h"
#include "core/record_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sfdtool {

struct CollectionRead {
  bool opened = false;                       // the file could be opened and read
  std::string error;                         // why not, or why the program refuses it
  uint64_t size = 0;                         // its size in bytes
  DatabaseSizeVerdict verdict = DB_SIZE_OK;  // the program's size rules
  std::vector<MusicRecord> records;          // only when opened and the verdict is OK
};

// Opens only a regular file (a FIFO or device could block or never end), judges its size by
// the program's own rules before reading anything, then reads every record.
CollectionRead ReadCollection(const std::string& path);

// The reason the program refuses a file, in words for the command line: its own message and why.
std::string RefusalText(DatabaseSizeVerdict verdict, uint64_t size);

// Whether something exists at the path (a dangling link counts: it would be written through).
bool PathExists(const std::string& path);

}  // namespace sfdtool
