// Files: OpenFile and the _l calls over host file descriptors, addressed by handles that a
// closed file's number cannot be mistaken for.
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "kernel/kernel_state.h"
#include "win16_kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

namespace kernel {
namespace {

struct OpenedFile {
  int fd = -1;
  std::string dos;
  ~OpenedFile() {
    if (fd >= 0) ::close(fd);
  }
};

struct FileTable {
  std::mutex mutex;
  HandleTable<OpenedFile> files;
};

FileTable& table() {
  static FileTable t;
  return t;
}

WORD DosErrorOf(int error) {
  switch (error) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return kDosAccessDenied;
    case EROFS: return kDosWriteProtected;
    case ENOSPC:
    case EDQUOT: return kDosDiskFull;
    case EEXIST: return kDosFileExists;
    case EBADF: return kDosInvalidHandle;
    default: return kDosGeneralFailure;
  }
}

// The descriptor behind a handle, or -1.
int DescriptorOf(HFILE file) {
  if (file <= 0 || file > 0xFFFF) return -1;
  FileTable& t = table();
  std::lock_guard<std::mutex> guard(t.mutex);
  OpenedFile* f = t.files.get(static_cast<uint16_t>(file));
  return f ? f->fd : -1;
}

HFILE Register(int fd, const std::string& dos, WORD* error) {
  auto f = std::make_unique<OpenedFile>();
  f->fd = fd;
  f->dos = dos;
  FileTable& t = table();
  std::lock_guard<std::mutex> guard(t.mutex);
  uint16_t h = t.files.add(std::move(f));  // closes the descriptor when the table is full
  if (!h) *error = kDosTooManyOpenFiles;
  return h ? static_cast<HFILE>(h) : HFILE_ERROR;
}

enum class Access { Read, Write, ReadWrite };

// Opens (or, with `create`, creates or empties) a resolved file. HFILE_ERROR with *error set.
HFILE OpenResolved(const ResolvedPath& rp, Access access, bool create, mode_t create_mode, WORD* error) {
  int flags = O_CLOEXEC;
  if (create) {
    if (!rp.parent_exists) {
      *error = kDosPathNotFound;
      return HFILE_ERROR;
    }
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    if (!rp.exists) {
      *error = rp.parent_exists ? kDosFileNotFound : kDosPathNotFound;
      return HFILE_ERROR;
    }
    flags |= access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  }
  int fd;
  do {
    fd = ::open(rp.host.c_str(), flags, create_mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = DosErrorOf(errno);
    return HFILE_ERROR;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    *error = kDosAccessDenied;
    return HFILE_ERROR;
  }
  return Register(fd, rp.dos, error);
}

Access AccessOf(UINT style) {
  switch (style & 3) {
    case OF_WRITE: return Access::Write;
    case OF_READWRITE: return Access::ReadWrite;
    default: return Access::Read;
  }
}

bool SyncDirectoryOf(const std::string& host) {
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void CloseAllFiles() {
  FileTable& t = table();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.files.clear();
}

}  // namespace kernel

using kernel::ResolvedPath;

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  // With OF_REOPEN the name is the one a former call left in the structure.
  std::string given = (style & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, OFS_MAXPATHNAME))
                                           : std::string(name ? name : "");
  std::memset(of, 0, sizeof *of);
  of->cBytes = sizeof(OFSTRUCT);
  of->fFixedDisk = 1;

  ResolvedPath rp;
  WORD error = kernel::ResolveDosPath(given.c_str(), &rp);
  if (error != kernel::kDosOk) {
    of->nErrCode = error;
    return HFILE_ERROR;
  }
  std::memcpy(of->szPathName, rp.dos.c_str(), rp.dos.size() + 1);  // fits: longer names are refused above
  if (style & OF_PARSE) return 0;

  if (style & OF_DELETE) {
    if (!rp.exists) {
      of->nErrCode = rp.parent_exists ? kernel::kDosFileNotFound : kernel::kDosPathNotFound;
      return HFILE_ERROR;
    }
    struct stat st;
    if (stat(rp.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      of->nErrCode = kernel::kDosAccessDenied;
      return HFILE_ERROR;
    }
    if (::unlink(rp.host.c_str()) != 0) {
      of->nErrCode = kernel::DosErrorOf(errno);
      return HFILE_ERROR;
    }
    return 1;
  }

  bool create = (style & OF_CREATE) != 0;
  HFILE file = kernel::OpenResolved(rp, create ? kernel::Access::ReadWrite : kernel::AccessOf(style), create, 0666, &error);
  if (file == HFILE_ERROR) {
    of->nErrCode = error;
    return HFILE_ERROR;
  }
  if (style & OF_EXIST) _lclose(file);  // the handle returned is already closed, as before
  return file;
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  int fd = kernel::DescriptorOf(file);
  if (fd < 0 || (!buffer && bytes)) return static_cast<UINT>(-1);
  auto* out = static_cast<char*>(buffer);
  size_t total = 0;
  while (total < bytes) {
    ssize_t n = ::read(fd, out + total, bytes - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return total ? static_cast<UINT>(total) : static_cast<UINT>(-1);
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  return static_cast<UINT>(total);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  int fd = kernel::DescriptorOf(file);
  if (fd < 0 || (!buffer && bytes)) return static_cast<UINT>(-1);
  if (bytes == 0) {
    // A write of nothing sets the file's end at the current position, as under DOS.
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(fd, here) != 0) return static_cast<UINT>(-1);
    return 0;
  }
  auto* in = static_cast<const char*>(buffer);
  size_t total = 0;
  while (total < bytes) {
    ssize_t n = ::write(fd, in + total, bytes - total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return total ? static_cast<UINT>(total) : static_cast<UINT>(-1);
    total += static_cast<size_t>(n);
  }
  return static_cast<UINT>(total);
}

HFILE _lclose(HFILE file) {
  if (file <= 0 || file > 0xFFFF) return HFILE_ERROR;
  auto& t = kernel::table();
  std::lock_guard<std::mutex> guard(t.mutex);
  return t.files.remove(static_cast<uint16_t>(file)) ? 0 : HFILE_ERROR;
}

HFILE _lcreat(LPCSTR name, int attributes) {
  ResolvedPath rp;
  WORD error = kernel::ResolveDosPath(name, &rp);
  if (error != kernel::kDosOk) return HFILE_ERROR;
  mode_t mode = (attributes & 1) ? 0444 : 0666;  // attribute 1: read-only
  return kernel::OpenResolved(rp, kernel::Access::ReadWrite, true, mode, &error);
}

HFILE _lopen(LPCSTR name, int mode) {
  ResolvedPath rp;
  WORD error = kernel::ResolveDosPath(name, &rp);
  if (error != kernel::kDosOk) return HFILE_ERROR;
  return kernel::OpenResolved(rp, kernel::AccessOf(static_cast<UINT>(mode)), false, 0, &error);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int fd = kernel::DescriptorOf(file);
  if (fd < 0) return HFILE_ERROR;
  off_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = ::lseek(fd, 0, SEEK_CUR); break;
    case 2: {
      struct stat st;
      base = fstat(fd, &st) == 0 ? st.st_size : -1;
      break;
    }
    default: return HFILE_ERROR;
  }
  if (base < 0) return HFILE_ERROR;
  // A position that a LONG cannot carry is refused, and the file pointer stays where it was.
  long long target = static_cast<long long>(base) + offset;
  if (target < 0 || target > 0x7FFFFFFFLL) return HFILE_ERROR;
  if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return HFILE_ERROR;
  return static_cast<LONG>(target);
}

int64_t GetFileSize64(HFILE file) {
  int fd = kernel::DescriptorOf(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

BOOL _lcommit(HFILE file) {
  int fd = kernel::DescriptorOf(file);
  return fd >= 0 && fsync(fd) == 0;
}

BOOL ReplaceFileWith(LPCSTR target, LPCSTR source) {
  ResolvedPath to, from;
  if (kernel::ResolveDosPath(target, &to) != kernel::kDosOk || !to.parent_exists) return FALSE;
  if (kernel::ResolveDosPath(source, &from) != kernel::kDosOk || !from.exists) return FALSE;
  struct stat st;
  if (to.exists) {
    if (stat(to.host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    if (chmod(from.host.c_str(), st.st_mode & 07777) != 0) return FALSE;
  }
  if (::rename(from.host.c_str(), to.host.c_str()) != 0) return FALSE;
  kernel::SyncDirectoryOf(to.host);
  return TRUE;
}

BOOL GetHostPathName(LPCSTR dos_name, LPSTR host_path, int size) {
  if (!host_path || size <= 0) return FALSE;
  host_path[0] = 0;
  ResolvedPath rp;
  // A path through a missing directory still has a host form; only a bad drive or length has none.
  WORD error = kernel::ResolveDosPath(dos_name, &rp);
  if ((error != kernel::kDosOk && error != kernel::kDosPathNotFound) || rp.host.empty()) return FALSE;
  if (rp.host.size() + 1 > static_cast<size_t>(size)) return FALSE;
  std::memcpy(host_path, rp.host.c_str(), rp.host.size() + 1);
  return TRUE;
}

int _access(LPCSTR name, int mode) {
  ResolvedPath rp;
  if (kernel::ResolveDosPath(name, &rp) != kernel::kDosOk || !rp.exists) {
    errno = ENOENT;
    return -1;
  }
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return ::access(rp.host.c_str(), how) == 0 ? 0 : -1;
}
