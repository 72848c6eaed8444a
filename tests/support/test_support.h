// Small helpers shared by the tests: a private folder per test, with its own Windows directory.
#pragma once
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

}  // namespace testing_support
