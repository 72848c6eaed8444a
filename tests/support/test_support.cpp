/*
 * Gives tests a private folder, whole-file byte reads and writes, a child process without root's
 * rights and a cap on file size. TempDir and FileSizeLimit work through state of the whole
 * process: an environment variable, a resource limit and a signal handler. FileSizeLimit saves the
 * old limit and handler in its constructor and puts them back in its destructor, so nested limits
 * must end in reverse order.
 */
#include "test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sonafile-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  std::filesystem::create_directories(windows_dir());
  setenv("SONAFILE_WINDIR", windows_dir().c_str(), 1);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

int RunUnprivileged(const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Groups go first and the user last: once setuid has given up root, the process may no longer
    // change its groups.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    // _exit skips the exit handlers and stream flushes that the child inherited from the test
    // runner.
    _exit(body() & 0x7F);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 126) return -1;
  return WEXITSTATUS(status);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG.
  previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &previous_);
  rlimit limit = previous_;
  // The hard limit stays, so the destructor can raise the soft one again without privilege.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previous_handler_);
}

}  // namespace testing_support
