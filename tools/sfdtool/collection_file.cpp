/*
 * Reads a collection through a single descriptor: open it, check the file type, judge the size,
 * then fill the records to the last byte. Once the open has succeeded, every way out closes the
 * descriptor, and a failure leaves its reason in error. Callers test opened first and verdict
 * second, since a file refused for its size still counts as opened.
 */
#include "tools/sfdtool/collection_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sfdtool {

std::string RefusalText(DatabaseSizeVerdict verdict, uint64_t size) {
  std::string message = DatabaseSizeMessage(verdict);
  // A leading line break would split a report that is meant to fit on one line.
  if (!message.empty() && message[0] == '\n') message.erase(0, 1);
  if (verdict == DB_SIZE_NOT_RECORDS)
    return message + " (" + std::to_string(size) + " bytes is not a whole number of " + std::to_string(RECORD_SIZE) +
           "-byte records)";
  if (verdict == DB_SIZE_TOO_MANY)
    return message + " (" + std::to_string(size / RECORD_SIZE) + " records; a collection holds " +
           std::to_string(RECORD_LIMIT) + ")";
  return message;
}

CollectionRead ReadCollection(const std::string& path) {
  CollectionRead result;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.error = "cannot open '" + path + "': " + std::strerror(errno);
    return result;
  }
  struct stat info;
  // Asking the open descriptor instead of the path ties the type and size to the very file that is
  // read below.
  if (fstat(fd, &info) != 0) {
    result.error = "cannot read '" + path + "': " + std::strerror(errno);
    close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = "'" + path + "' is not a file" + (S_ISDIR(info.st_mode) ? " but a folder" : "");
    close(fd);
    return result;
  }
  result.size = static_cast<uint64_t>(info.st_size);
  result.verdict = CheckDatabaseSize(result.size);
  if (result.verdict != DB_SIZE_OK) {
    result.opened = true;
    result.error = RefusalText(result.verdict, result.size);
    close(fd);
    return result;
  }
  size_t count = static_cast<size_t>(result.size / RECORD_SIZE);
  result.records.resize(count);
  char* into = reinterpret_cast<char*>(result.records.data());
  size_t want = count * RECORD_SIZE;
  size_t got = 0;
  // Stays 0 when the file simply ends early, so the message then gives the two byte counts without
  // a system reason.
  int read_errno = 0;
  while (got < want) {
    ssize_t n = read(fd, into + got, want - got);
    // A signal interrupted the read before any byte arrived; got is unchanged, so the same request
    // is made again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_errno = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != want) {
    // The same numbers the program would show; the file changed or could not be read.
    result.records.clear();
    result.error = "error reading '" + path + "': file size " + std::to_string(result.size) + ", bytes read " +
                   std::to_string(got) + (read_errno ? std::string(" (") + std::strerror(read_errno) + ")" : "");
    return result;
  }
  result.opened = true;
  return result;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace sfdtool
