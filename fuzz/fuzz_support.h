// What the fuzz targets share: a private folder with its own Windows directory for the run, and
// host files written and read whole.
#pragma once
#include "kernel/kernel_internal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_support {

// Owns the directory on disk: a copy would share the path, and whichever object died first would
// delete it for both.
class Folder {
 public:
  Folder() {
    std::string t = (std::filesystem::temp_directory_path() / "sonafile-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the path is copied to path_ only afterwards.
    if (!mkdtemp(t.data())) std::abort();
    path_ = t;
    std::filesystem::create_directories(path_ + "/windows");
    // The final 1 replaces any value inherited from the environment.
    setenv("SONAFILE_WINDIR", (path_ + "/windows").c_str(), 1);
  }
  ~Folder() {
    // With an error code, remove_all reports failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string Dos(const std::string& host) { return kernel::HostPathToDos(host); }

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first so the file is closed even after a short write; its result counts because
  // buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}

// A file that can't be opened gives the same empty vector as an empty one.
inline std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  unsigned char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return out;
}

}  // namespace fuzz_support
