// Replacing a file whole. The new contents go to a spare file created beside the real file (links
// followed to it) under a name of its own, exclusively and without following links, so that no
// leftover, folder or link can stop the save or send it elsewhere; once every byte is on disk the
// spare takes the old file's place in one rename. Where a rename would break something (a file
// with hard links, an owner the spare cannot be given) or is not allowed (a folder the user may
// not write), the new contents wait in memory, a full copy of the old contents is put safely on
// disk first, and the file is written over in place; a failure then writes the old contents back.
#include "kernel/kernel_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace kernel {
namespace {

constexpr int kLinkLimit = 40;       // as the host's own limit on links followed
constexpr int kSpareAttempts = 100;  // names tried before a folder is taken to be unusable
constexpr size_t kCopyChunk = 64 * 1024;
constexpr time_t kStaleSpareSeconds = 60;  // a spare untouched this long, and unlocked, is a leftover

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the file they end at, which need not exist yet (a link
// to a file not yet made is saved as that file). The folders on the way are made real too.
bool FollowLinks(const std::string& path, std::string* real, int* error) {
  std::string p = path;
  for (int i = 0;; ++i) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return *error = errno, false;
      break;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (i == kLinkLimit) return *error = ELOOP, false;
    char target[PATH_MAX];
    ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
    if (n < 0) return *error = errno, false;
    target[n] = 0;
    p = target[0] == '/' ? std::string(target) : DirectoryOf(p) + "/" + target;
  }
  char dir[PATH_MAX];
  if (!realpath(DirectoryOf(p).c_str(), dir)) return *error = errno, false;
  std::string base = BaseOf(p);
  if (base.empty() || base == "." || base == "..") return *error = EISDIR, false;
  *real = std::string(dir) == "/" ? "/" + base : std::string(dir) + "/" + base;
  return true;
}

// Six characters of a name no one can guess ahead, as mkstemp makes them.
std::string RandomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    unsigned long long seed = static_cast<unsigned long long>(time(nullptr)) ^
                              (static_cast<unsigned long long>(getpid()) << 20) ^ ++counter * 0x9E3779B97F4A7C15ull;
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string s;
  for (unsigned char b : bytes) s += kChars[b % (sizeof kChars - 1)];
  return s;
}

// `base` cut to at most `room` bytes, never inside a UTF-8 character.
std::string CutName(const std::string& base, size_t room) {
  if (base.size() <= room) return base;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
  return base.substr(0, cut);
}

// A hidden name beside `base`: ".BASE.XXXXXX", cut so that it stays a legal host name.
std::string SpareName(const std::string& base) { return "." + CutName(base, NAME_MAX - 8) + "." + RandomSuffix(); }

// The copy of the old contents made before a file is written in place: "BASE.XXXXXX.BAK", in
// plain sight, since a copy that is ever left behind holds the user's only whole data.
std::string BackupName(const std::string& base) { return CutName(base, NAME_MAX - 11) + "." + RandomSuffix() + ".BAK"; }

bool IsAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A name SpareName could have given for a base of which `stem` is what it kept.
bool IsSpareOf(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 8 || name[0] != '.' || name.compare(1, base.size(), base) != 0) return false;
  if (name[base.size() + 1] != '.') return false;
  for (size_t i = base.size() + 2; i < name.size(); ++i)
    if (!IsAlnum(name[i])) return false;
  return true;
}

// Spares that saves killed on the way left behind: each was locked while its save ran, so one
// that can be locked, and has not changed for a while, belongs to no running save.
void RemoveStaleSpares(int dir_fd, const std::string& base) {
  int list_fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list_fd < 0) return;
  DIR* d = fdopendir(list_fd);
  if (!d) {
    close(list_fd);
    return;
  }
  const time_t now = time(nullptr);
  const std::string stem = CutName(base, NAME_MAX - 8);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!IsSpareOf(name, stem)) continue;
    int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSpareSeconds &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dir_fd, name.c_str(), 0);
    close(fd);
  }
  closedir(d);
}

// Creates a new file in the folder `dir_fd` under a fresh name made by `make` for `base`; never
// opens anything that was there, a link included.
int CreateExclusive(int dir_fd, const std::string& base, mode_t mode, std::string* name,
                    std::string (*make)(const std::string&) = SpareName) {
  for (int attempt = 0; attempt < kSpareAttempts; ++attempt) {
    std::string candidate = make(base);
    int fd;
    do {
      fd = openat(dir_fd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      // Held while the save runs, so that no other save takes the spare for a leftover.
      flock(fd, LOCK_EX | LOCK_NB);
      *name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAllAt(int fd, const char* data, size_t bytes, off_t at) {
  size_t done = 0;
  while (done < bytes) {
    ssize_t n = pwrite(fd, data + done, bytes - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Copies the first `bytes` of `from` over the start of `to`, which is then cut to that length
// and flushed.
bool CopyContents(int from, int to, off_t bytes) {
  std::vector<char> buffer(kCopyChunk);
  for (off_t at = 0; at < bytes;) {
    size_t want = static_cast<size_t>(std::min<off_t>(bytes - at, static_cast<off_t>(buffer.size())));
    ssize_t n = pread(from, buffer.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the source is shorter than it was
      return false;
    }
    if (!WriteAllAt(to, buffer.data(), static_cast<size_t>(n), at)) return false;
    at += n;
  }
  return ftruncate(to, bytes) == 0 && fsync(to) == 0;
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool Writable(const std::string& path, int how) { return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0; }

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace

Replacement::~Replacement() { Abandon(); }

bool Replacement::Begin(const std::string& target, WORD* error) {
  Abandon();
  int host_error = 0;
  if (!FollowLinks(target, &real_, &host_error)) return *error = DosErrorOf(host_error), false;
  dir_ = DirectoryOf(real_);
  base_ = BaseOf(real_);

  struct stat st;
  bool exists = lstat(real_.c_str(), &st) == 0;
  mode_t mode = DefaultFileMode();
  if (exists) {
    // Only a plain file can be saved over: a folder, a device or a pipe of that name is refused.
    if (!S_ISREG(st.st_mode)) return *error = kDosAccessDenied, false;
    // A read-only file is refused as an open for writing would refuse it.
    int probe = open(real_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return *error = DosErrorOf(errno), false;
    close(probe);
    mode = st.st_mode & 07777;
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }

  bool rename_keeps_links = !exists || st.st_nlink <= 1;
  if (rename_keeps_links && Writable(dir_, W_OK | X_OK)) {
    dir_fd_ = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0) return *error = DosErrorOf(errno), false;
    RemoveStaleSpares(dir_fd_, base_);
    fd_ = CreateExclusive(dir_fd_, base_, 0600, &spare_);
    if (fd_ >= 0) {
      // The spare takes the old file's mode and, where it can, its owner; a file whose owner the
      // spare cannot be given is written in place, so that nobody loses access to it.
      bool same = fchmod(fd_, mode) == 0;
      if (same && exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
        same = fchown(fd_, st.st_uid, st.st_gid) == 0;
      if (same) return true;
      CloseFd(&fd_);
      unlinkat(dir_fd_, spare_.c_str(), 0);
      spare_.clear();
    } else if (!exists || (errno != EACCES && errno != EPERM && errno != EROFS)) {
      int why = errno;
      CloseFd(&dir_fd_);
      return *error = DosErrorOf(why), false;
    }
    CloseFd(&dir_fd_);
  }
  if (!exists) return *error = kDosAccessDenied, false;  // a new file in a folder that takes none
  in_place_ = true;
  fd_ = memfd_create("sonafile-replacement", MFD_CLOEXEC);
  if (fd_ < 0) return *error = DosErrorOf(errno), false;
  return true;
}

bool Replacement::Commit(std::string* kept, WORD* error) {
  if (kept) kept->clear();
  if (fd_ < 0) return *error = kDosInvalidHandle, false;
  bool ok = in_place_ ? CommitInPlace(kept, error) : CommitByRename(error);
  Abandon();
  return ok;
}

bool Replacement::CommitByRename(WORD* error) {
  // The spare stays open, and so locked, until it has its place.
  if (fsync(fd_) != 0) return *error = DosErrorOf(errno), false;
  if (renameat(dir_fd_, spare_.c_str(), dir_fd_, base_.c_str()) != 0) return *error = DosErrorOf(errno), false;
  spare_.clear();
  CloseFd(&fd_);
  SyncDirectory(dir_);
  return true;
}

bool Replacement::CommitInPlace(std::string* kept, WORD* error) {
  struct stat fresh;
  if (fstat(fd_, &fresh) != 0) return *error = DosErrorOf(errno), false;
  int target = open(real_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (target < 0) return *error = DosErrorOf(errno), false;
  struct stat old;
  // The file must still be the one the replacement was begun for.
  if (fstat(target, &old) != 0 || !S_ISREG(old.st_mode) || old.st_dev != device_ || old.st_ino != inode_) {
    close(target);
    return *error = kDosAccessDenied, false;
  }

  // A whole copy of the old contents on disk before the first byte of the file changes: beside
  // it where the folder takes one, else in the Windows directory.
  std::string backup_dir = dir_, backup_name;
  int backup = -1;
  if (Writable(dir_, W_OK | X_OK)) {
    int dfd = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      backup = CreateExclusive(dfd, base_, 0600, &backup_name, BackupName);
      close(dfd);
    }
  }
  if (backup < 0) {
    backup_dir = WindowsDirectory();
    int dfd = open(backup_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      backup = CreateExclusive(dfd, base_, 0600, &backup_name, BackupName);
      close(dfd);
    }
  }
  if (backup < 0) {
    *error = DosErrorOf(errno);
    close(target);
    return false;
  }
  const std::string backup_path = backup_dir + "/" + backup_name;
  if (!CopyContents(target, backup, old.st_size)) {
    *error = DosErrorOf(errno);
    close(backup);
    unlink(backup_path.c_str());
    close(target);
    return false;
  }
  SyncDirectory(backup_dir);

  bool ok = CopyContents(fd_, target, fresh.st_size);
  if (!ok) {
    *error = DosErrorOf(errno);
    // Put the old contents back; only when that fails too is the copy left for the user.
    if (!CopyContents(backup, target, old.st_size)) {
      if (kept) *kept = backup_path;
      close(backup);
      close(target);
      return false;
    }
  }
  close(backup);
  unlink(backup_path.c_str());
  close(target);
  return ok;
}

void Replacement::Abandon() {
  CloseFd(&fd_);
  if (!spare_.empty() && dir_fd_ >= 0) unlinkat(dir_fd_, spare_.c_str(), 0);
  spare_.clear();
  CloseFd(&dir_fd_);
  in_place_ = false;
}

}  // namespace kernel
