/*
 * Saves bytes or records through the core's save routines, once the given path is shown to have a
 * DOS-form name that leads back to the same host file. Both public functions go through one
 * helper, which also turns a failed save into a message. The name checks have to come first,
 * because the save routines are handed only the DOS form.
 */
#include "tools/sfdtool/collection_save.h"

#include "core/file_save.h"
#include "platform_runtime.h"
#include "tools/sfdtool/text_codec.h"

#include <filesystem>
#include <system_error>

namespace sfdtool {

namespace {

// The program's safe save works on the platform's DOS-form names; the user gave a host path.
bool SaveThrough(const std::string& path, const void* data, size_t size, bool records, std::string* error) {
  // The conversion serves as a test: whether it succeeds matters, and its text is not used
  // afterwards.
  AnsiText ansi;
  if (!Utf8ToAnsi(path, false, &ansi)) {
    *error = "cannot write '" + path + "': Sonafile's file names hold only Windows-1252 characters";
    return false;
  }
  std::string dos = platform::NativeArgumentToDos(path);
  if (dos.empty() || dos.size() >= OFS_MAXPATHNAME) {
    *error = "cannot write '" + path + "': the name is too long";
    return false;
  }
  // The platform finds names without regard to case, as the old system did: "Rock.sfd" would
  // write over an existing "rock.sfd", which the user neither named nor allowed to be replaced.
  char host[4 * OFS_MAXPATHNAME];
  std::error_code ec;
  // Both paths are normalized as text, so "a/../b.sfd" and "b.sfd" in the same folder compare
  // equal, while a difference in letter case remains and is refused.
  std::filesystem::path wanted = std::filesystem::absolute(path, ec).lexically_normal();
  if (!GetHostPathName(dos.c_str(), host, sizeof host) || std::filesystem::path(host).lexically_normal() != wanted) {
    *error = "cannot write '" + path + "': Sonafile's file names do not tell it from '" + std::string(host) +
             "' (they ignore case)";
    return false;
  }
  SAVERESULT result;
  int saved;
  // In this branch size is a number of records; in the other it is a number of bytes.
  if (records) {
    const MusicRecord* first = static_cast<const MusicRecord*>(data);
    std::vector<MusicRecord*> table;
    // The pointers lead into the caller's array in record order, so that array must stay in place
    // until the save returns.
    for (size_t i = 0; i < size; ++i) table.push_back(const_cast<MusicRecord*>(first + i));
    saved = WriteRecordFile(dos.c_str(), table.data(), static_cast<WORD>(size), &result);
  } else {
    saved = WriteFileWhole(dos.c_str(), data, static_cast<DWORD>(size), &result);
  }
  if (saved) return true;
  if (result.Failure == SAVE_NOT_OPENED) {
    switch (result.DosError) {
      case 3: *error = "cannot write '" + path + "': its folder does not exist"; break;
      case 5:
        *error = "cannot write '" + path +
                 "': it is read-only, a folder or no plain file, or its "
                 "folder takes no new file";
        break;
      case 206: *error = "cannot write '" + path + "': the name is too long"; break;
      default: *error = "cannot write '" + path + "' (error " + std::to_string(result.DosError) + ")"; break;
    }
    return false;
  }
  *error = "error writing '" + path + "' (is the disk full?); the file is as it was";
  // A non-empty Kept names the file with the old contents, so this message replaces the one above,
  // which says the file is unchanged.
  if (result.Kept[0]) {
    std::string kept = result.Kept;
    char host[OFS_MAXPATHNAME * 4];
    // If the name cannot be turned into a host path, its DOS form is shown.
    if (GetHostPathName(result.Kept, host, sizeof host)) kept = host;
    *error = "error writing '" + path + "'; its old contents are kept in '" + kept + "'";
  }
  return false;
}

}  // namespace

bool SaveBytes(const std::string& path, const std::string& bytes, std::string* error) {
  return SaveThrough(path, bytes.data(), bytes.size(), false, error);
}

bool SaveCollection(const std::string& path, const std::vector<MusicRecord>& records, std::string* error) {
  // This must come before SaveThrough narrows the count to a WORD, which holds at most 65535.
  if (records.size() > RECORD_LIMIT) {
    *error = "cannot write '" + path + "': more than " + std::to_string(RECORD_LIMIT) + " records";
    return false;
  }
  return SaveThrough(path, records.data(), records.size(), true, error);
}

}  // namespace sfdtool
