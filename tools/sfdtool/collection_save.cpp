#include "tools/sfdtool/collection_save.h"

#include "core/file_save.h"
#include "platform_runtime.h"

namespace sfdtool {

namespace {

// The program's safe save works on the platform's DOS-form names; the user gave a host path.
bool SaveThrough(const std::string& path, const void* data, size_t size, bool records,
                 std::string* error) {
  std::string dos = platform::NativeArgumentToDos(path);
  if (dos.empty() || dos.size() >= OFS_MAXPATHNAME) {
    *error = "cannot write '" + path + "': the name is too long";
    return false;
  }
  SAVERESULT result;
  int saved;
  if (records) {
    const MusicRecord* first = static_cast<const MusicRecord*>(data);
    std::vector<MusicRecord*> table;
    for (size_t i = 0; i < size; ++i) table.push_back(const_cast<MusicRecord*>(first + i));
    saved = WriteRecordFile(dos.c_str(), table.data(), static_cast<WORD>(size), &result);
  } else {
    saved = WriteFileWhole(dos.c_str(), data, static_cast<DWORD>(size), &result);
  }
  if (saved) return true;
  if (result.Failure == SAVE_NOT_OPENED) {
    switch (result.DosError) {
      case 3:
        *error = "cannot write '" + path + "': its folder does not exist";
        break;
      case 5:
        *error = "cannot write '" + path + "': it is read-only, a folder or no plain file, or its "
                 "folder takes no new file";
        break;
      case 206:
        *error = "cannot write '" + path + "': the name is too long";
        break;
      default:
        *error = "cannot write '" + path + "' (error " + std::to_string(result.DosError) + ")";
        break;
    }
    return false;
  }
  *error = "error writing '" + path + "' (is the disk full?); the file is as it was";
  if (result.Kept[0]) {
    std::string kept = result.Kept;
    char host[OFS_MAXPATHNAME * 4];
    if (GetHostPathName(result.Kept, host, sizeof host)) kept = host;
    *error = "error writing '" + path + "'; its old contents are kept in '" + kept + "'";
  }
  return false;
}

}  // namespace

bool SaveBytes(const std::string& path, const std::string& bytes, std::string* error) {
  return SaveThrough(path, bytes.data(), bytes.size(), false, error);
}

bool SaveCollection(const std::string& path, const std::vector<MusicRecord>& records,
                    std::string* error) {
  if (records.size() > RECORD_LIMIT) {
    *error = "cannot write '" + path + "': more than " + std::to_string(RECORD_LIMIT) + " records";
    return false;
  }
  return SaveThrough(path, records.data(), records.size(), true, error);
}

}  // namespace sfdtool
