#include "tools/sfdtool/collection_save.h"

namespace sfdtool {

// Not finished: the program's save is being made into one routine without a window, and the
// tool is to write through that routine rather than a copy of it. Until then nothing is written.
bool SaveBytes(const std::string& path, const std::string&, std::string* error) {
  *error = "cannot write '" + path + "': writing files is not finished in this build of sfdtool";
  return false;
}

bool SaveCollection(const std::string& path, const std::vector<MusicRecord>& records,
                    std::string* error) {
  std::string bytes(reinterpret_cast<const char*>(records.data()), records.size() * RECORD_SIZE);
  return SaveBytes(path, bytes, error);
}

}  // namespace sfdtool
