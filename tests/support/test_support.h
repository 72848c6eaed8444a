// Small helpers shared by the tests: a private folder per test, with its own Windows directory.
#pragma once
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary directory, removed when the object goes. It also
// points SONAFILE_WINDIR at its "windows" subfolder, so that profile files stay private.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string windows_dir() const { return path_ + "/windows"; }

 private:
  std::string path_;
};

std::vector<unsigned char> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);

// Runs `body` in a child process that holds no privilege a user lacks: when the tests run as
// root, the child becomes the unprivileged "nobody" (65534), so that folders and files the user
// may not write are refused to it as to the user. Returns what `body` returned (0 to 125), or -1
// when the child could not be made or did not end by returning.
int RunUnprivileged(const std::function<int()>& body);

// Holds the size of any file the process writes to `bytes` while it lives, so that a write fails
// part-way as on a full disk. Works for root too, unlike a folder without write permission.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace testing_support
