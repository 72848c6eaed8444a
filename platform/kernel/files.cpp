// Files: OpenFile and the _l calls over host file descriptors, addressed by handles that a
// closed file's number cannot be mistaken for.
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "kernel/kernel_state.h"
#include "win16_kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace kernel {
namespace {

// Reads and writes go through a buffer, as a disk cache would: the program moves records 256
// bytes at a time, and a system call for each would cost many times the copying.
constexpr size_t kFileBufferSize = 32 * 1024;

// Bytes that start out undefined: filling them is the read's or the write's job, so that a large
// read-ahead costs no clearing first.
struct FileBuffer {
  std::unique_ptr<char[]> bytes;
  size_t length = 0;
  char* data() { return bytes.get(); }
  size_t size() const { return length; }
  void resize(size_t n) {  // grows only, keeping what it holds
    if (n <= length) return;
    std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(n);
    if (length) std::memcpy(grown.get(), bytes.get(), length);
    bytes = std::move(grown);
    length = n;
  }
};

// A file that is only read is read ahead by its whole size, up to this (more than the largest
// collection): loading a collection is one system call.
constexpr size_t kLargestReadAhead = 256 * 1024;

struct OpenedFile {
  int fd = -1;
  std::string dos;
  FileBuffer buffer;
  size_t read_pos = 0, read_len = 0;         // bytes of buffer read ahead, and how many are used up
  size_t write_len = 0;                      // bytes of buffer waiting to be written
  bool write_failed = false;                 // a buffered write that could not reach the file
  bool writable = false;                     // opened for writing: a buffered write must not hide a refusal
  std::unique_ptr<Replacement> replacement;  // the new contents of a file replaced whole
  ~OpenedFile() {
    // A replacement's descriptor belongs to it; dropping it removes the spare.
    if (replacement) {
      fd = -1;
      replacement.reset();
    }
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const char* in, size_t bytes, size_t* done) {
  size_t total = 0;
  while (total < bytes) {
    ssize_t n = ::write(fd, in + total, bytes - total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  if (done) *done = total;
  return total == bytes;
}

// Puts pending writes into the file; false when they could not all go.
bool FlushWrites(OpenedFile& f) {
  if (f.write_len == 0) return !f.write_failed;
  bool ok = WriteAll(f.fd, f.buffer.data(), f.write_len, nullptr);
  f.write_len = 0;
  if (!ok) f.write_failed = true;
  return ok;
}

// Gives back what was read ahead, so the descriptor's position is the caller's position again.
void DropReadAhead(OpenedFile& f) {
  if (f.read_len > f.read_pos) ::lseek(f.fd, -static_cast<off_t>(f.read_len - f.read_pos), SEEK_CUR);
  f.read_pos = f.read_len = 0;
}

// Settles the buffer so the descriptor can be used directly; false when pending writes failed.
bool Settle(OpenedFile& f) {
  DropReadAhead(f);
  return FlushWrites(f);
}

// The open files; every record the program reads passes through here (no lock: see
// kernel_internal.h).
constinit HandleTable<OpenedFile> g_files{HandleKind::Private};

OpenedFile* FileOf(HFILE file) {
  if (file <= 0 || file > 0xFFFF) return nullptr;
  return g_files.get(static_cast<uint16_t>(file));
}

// The descriptor behind a handle, or -1, with the buffer settled so that the descriptor's
// position and contents are the file's as the program sees them.
int DescriptorOf(HFILE file, bool* settled = nullptr) {
  OpenedFile* f = FileOf(file);
  if (!f) return -1;
  bool ok = Settle(*f);
  if (settled) *settled = ok;
  return f->fd;
}

HFILE Register(int fd, const std::string& dos, WORD* error, std::unique_ptr<Replacement> replacement = nullptr) {
  auto f = std::make_unique<OpenedFile>();
  f->fd = fd;
  f->dos = dos;
  f->replacement = std::move(replacement);
  int flags = ::fcntl(fd, F_GETFL);
  f->writable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
  uint16_t h = g_files.add(std::move(f));  // closes the descriptor when the table is full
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
  // Only plain files are opened: a pipe or a device could block the program for ever or answer
  // with endless data. The check before the open keeps O_TRUNC off them; the one after it, with
  // the descriptor in hand, closes the gap between the two.
  struct stat st;
  if (stat(rp.host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = kDosAccessDenied;
    return HFILE_ERROR;
  }
  int fd;
  do {
    fd = ::open(rp.host.c_str(), flags | O_NONBLOCK, create_mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = errno == ENXIO ? static_cast<WORD>(kDosAccessDenied) : DosErrorOf(errno);
    return HFILE_ERROR;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = kDosAccessDenied;
    return HFILE_ERROR;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Register(fd, rp.dos, error);
}

Access AccessOf(UINT style) {
  switch (style & 3) {
    case OF_WRITE: return Access::Write;
    case OF_READWRITE: return Access::ReadWrite;
    default: return Access::Read;
  }
}

}  // namespace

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

unsigned DefaultFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void CloseAllFiles() { g_files.clear(); }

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
  HFILE file =
      kernel::OpenResolved(rp, create ? kernel::Access::ReadWrite : kernel::AccessOf(style), create, 0666, &error);
  if (file == HFILE_ERROR) {
    of->nErrCode = error;
    return HFILE_ERROR;
  }
  if (style & OF_EXIST) _lclose(file);  // the handle returned is already closed, as before
  return file;
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  kernel::OpenedFile* f = kernel::FileOf(file);
  if (!f || (!buffer && bytes)) return static_cast<UINT>(-1);
  auto* out = static_cast<char*>(buffer);
  // A record that the buffer already holds, as nearly every one does.
  if (bytes != 0 && f->write_len == 0 && !f->write_failed && f->read_len - f->read_pos >= bytes) {
    std::memcpy(out, f->buffer.data() + f->read_pos, bytes);
    f->read_pos += bytes;
    return bytes;
  }
  if (!kernel::FlushWrites(*f)) return static_cast<UINT>(-1);
  size_t total = 0;
  while (total < bytes) {
    if (f->read_pos < f->read_len) {
      size_t n = std::min(f->read_len - f->read_pos, static_cast<size_t>(bytes) - total);
      std::memcpy(out + total, f->buffer.data() + f->read_pos, n);
      f->read_pos += n;
      total += n;
      continue;
    }
    size_t want = bytes - total;
    // A large read goes straight into the caller's memory; a small one fills the buffer first.
    bool direct = want >= kernel::kFileBufferSize;
    size_t ahead = kernel::kFileBufferSize;
    struct stat st;
    if (!direct && !f->writable && fstat(f->fd, &st) == 0 && st.st_size > 0)
      ahead = std::clamp(static_cast<size_t>(st.st_size), kernel::kFileBufferSize, kernel::kLargestReadAhead);
    if (!direct) f->buffer.resize(ahead);
    char* into = direct ? out + total : f->buffer.data();
    size_t room = direct ? want : ahead;
    ssize_t n = ::read(f->fd, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return total ? static_cast<UINT>(total) : static_cast<UINT>(-1);
    if (n == 0) break;
    if (direct) {
      total += static_cast<size_t>(n);
    } else {
      f->read_pos = 0;
      f->read_len = static_cast<size_t>(n);
    }
  }
  return static_cast<UINT>(total);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  kernel::OpenedFile* f = kernel::FileOf(file);
  if (!f || (!buffer && bytes)) return static_cast<UINT>(-1);
  kernel::DropReadAhead(*f);
  if (f->write_failed || !f->writable) return static_cast<UINT>(-1);
  if (bytes == 0) {
    // A write of nothing sets the file's end at the current position, as under DOS.
    if (!kernel::FlushWrites(*f)) return static_cast<UINT>(-1);
    off_t here = ::lseek(f->fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(f->fd, here) != 0) return static_cast<UINT>(-1);
    return 0;
  }
  auto* in = static_cast<const char*>(buffer);
  if (f->write_len + bytes > kernel::kFileBufferSize && !kernel::FlushWrites(*f)) return static_cast<UINT>(-1);
  if (bytes >= kernel::kFileBufferSize) {
    size_t done = 0;
    // A write cut short (a full disk) spoils the file for the writes after it, as a failed
    // buffered write does, so that a close or a commit cannot pass it for whole.
    if (!kernel::WriteAll(f->fd, in, bytes, &done)) f->write_failed = true;
    return done ? static_cast<UINT>(done) : static_cast<UINT>(-1);
  }
  if (f->buffer.size() < kernel::kFileBufferSize) f->buffer.resize(kernel::kFileBufferSize);
  std::memcpy(f->buffer.data() + f->write_len, in, bytes);
  f->write_len += bytes;
  return bytes;
}

HFILE _lclose(HFILE file) {
  if (file <= 0 || file > 0xFFFF) return HFILE_ERROR;
  kernel::OpenedFile* f = kernel::FileOf(file);
  if (!f) return HFILE_ERROR;
  // Writes that never reach the file make the close fail, so the caller knows its data is not there.
  bool flushed = kernel::FlushWrites(*f);
  kernel::g_files.remove(static_cast<uint16_t>(file));
  return flushed ? 0 : HFILE_ERROR;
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

HFILE OpenReplacement(LPCSTR target, OFSTRUCT* of) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  std::memset(of, 0, sizeof *of);
  of->cBytes = sizeof(OFSTRUCT);
  of->fFixedDisk = 1;
  try {
    ResolvedPath rp;
    WORD error = kernel::ResolveDosPath(target, &rp);
    if (error == kernel::kDosOk && !rp.parent_exists) error = kernel::kDosPathNotFound;
    if (error != kernel::kDosOk) {
      of->nErrCode = error;
      return HFILE_ERROR;
    }
    std::memcpy(of->szPathName, rp.dos.c_str(), rp.dos.size() + 1);
    auto replacement = std::make_unique<kernel::Replacement>();
    if (!replacement->Begin(rp.host, &error)) {
      of->nErrCode = error;
      return HFILE_ERROR;
    }
    int fd = replacement->fd();
    HFILE file = kernel::Register(fd, rp.dos, &error, std::move(replacement));
    if (file == HFILE_ERROR) of->nErrCode = error;
    return file;
  } catch (...) {
    of->nErrCode = kernel::kDosGeneralFailure;  // out of memory
    return HFILE_ERROR;
  }
}

BOOL CommitReplacement(HFILE file, LPSTR kept, int kept_size) {
  if (kept && kept_size > 0) kept[0] = 0;
  kernel::OpenedFile* f = kernel::FileOf(file);
  if (!f) return FALSE;
  std::unique_ptr<kernel::Replacement> replacement = std::move(f->replacement);
  bool flushed = kernel::FlushWrites(*f) && !f->write_failed;
  f->fd = -1;  // the replacement's own
  kernel::g_files.remove(static_cast<uint16_t>(file));
  if (!replacement) return FALSE;
  if (!flushed) return FALSE;  // dropped with the replacement
  try {
    std::string kept_host;
    WORD error = 0;
    if (replacement->Commit(&kept_host, &error)) return TRUE;
    if (!kept_host.empty() && kept && kept_size > 0) {
      std::string dos = kernel::HostPathToDos(kept_host);
      const std::string& shown = dos.size() < OFS_MAXPATHNAME ? dos : kept_host;
      if (shown.size() < static_cast<size_t>(kept_size)) std::memcpy(kept, shown.c_str(), shown.size() + 1);
    }
  } catch (...) {
  }
  return FALSE;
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
