// What the other layers of the platform need from the kernel beyond the public calls: the module
// registry, the clock, the reset between tests, and the mapping of DOS-form names onto the host.
//
// The kernel's tables (memory, files, modules, drives, profiles) take no locks: the platform runs
// on one thread at a time. A test driver's thread runs only while the program's thread waits for
// its turn, and the hand-over between them is synchronized; the thread that prepares the fonts
// calls nothing here but functions without state.
#pragma once
#include "resource_module.h"
#include "win16_base.h"

#include <functional>
#include <string>
#include <vector>

namespace kernel {

// ---- Diagnostics ----
// What the platform has to tell a developer rather than the user (a dialog template that is
// missing, a font that cannot be found, a help command it does not know) goes through this one
// call: a line "<process>: <part>: <text>" on the standard error.
void Diagnostic(const std::string& part, const std::string& text);

// ---- Modules ----
// Registers a module (the program, or a driver) under its name; 0 when the table is full.
HINSTANCE RegisterModule(const char* name, const res::Module* resources);
// The resources of a registered module; nullptr for an unknown instance or a module without any.
const res::Module* ModuleResources(HINSTANCE instance);

// Libraries built into the platform (the printer drivers): LoadLibrary finds nothing else. A
// library names its entries by ordinal (and optionally by name) and may carry an interface of its
// own for another layer (a printer driver's device side, for the drawing code), opaque here.
struct LibraryEntry {
  WORD ordinal;
  const char* name;  // may be nullptr
  FARPROC proc;
};
struct BuiltinLibrary {
  const char* name;  // the base name, "PDFDRV"
  const LibraryEntry* entries;
  size_t entry_count;
  const void* device;  // the layer that knows the library knows what this is
};
// Kept for the life of the process (Reset keeps them); registering a name again replaces it.
void RegisterBuiltinLibrary(const BuiltinLibrary* library);
// By base name without regard to case; a path and an extension are ignored. nullptr when none.
const BuiltinLibrary* FindBuiltinLibrary(const char* name);
// The built-in library a module handle from LoadLibrary stands for; nullptr otherwise.
const BuiltinLibrary* LoadedLibrary(HINSTANCE module);

// ---- Clock ----
// Replaces the source of GetTickCount (the headless host and tests drive time themselves);
// an empty function restores the monotonic clock.
void SetTickSource(std::function<DWORD()> source);

// ---- Reset ----
// Frees every memory block, closes every file, forgets every module, clears the memory failure
// plans and takes the current directory afresh from the process. The tick source is kept.
void Reset();

// ---- DOS-form names ----
// DOS error codes as OpenFile reports them in nErrCode.
enum DosError : WORD {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInvalidDrive = 15,
  kDosWriteProtected = 19,
  kDosGeneralFailure = 31,
  kDosDiskFull = 39,
  kDosFileExists = 80,
  kDosNameTooLong = 206,
};

struct ResolvedPath {
  char drive = 0;                  // 'C' or 'H'
  std::vector<std::string> parts;  // components below the drive's root, DOS text (Windows-1252)
  std::string dos;                 // "C:\DATA\ROCK.SFD"; components in the case found on disk
  std::string host;                // the host path, UTF-8
  bool exists = false;             // the whole path names something on the host
  bool parent_exists = false;      // every component but the last is an existing directory
};

// Resolves a DOS-form name against the current drive and directory. Components that exist
// without regard to case take the host's spelling; the others keep the spelling given. Returns
// kDosOk, or the error that makes the name unusable (bad drive, a name longer than
// OFS_MAXPATHNAME - 1, a component that is not a directory, a missing directory). A missing last
// component is not an error: `exists` tells.
WORD ResolveDosPath(const char* name, ResolvedPath* out);

// The DOS form of a host path (absolute or relative to the process's directory): "H:\..." under
// the home directory, else "C:\...". Windows-1252 text.
std::string HostPathToDos(const std::string& host_path);

// The drive letter ("D:") that stands for a host folder whose DOS path would be too long; the
// same letter for the same folder. Empty when every letter is taken. Forgotten at the reset.
std::string DriveForDeepFolder(const std::string& host_folder);
// The drive letters there are, in order: C, H and the deep folders' drives.
std::vector<char> Drives();

// Component names between the host's UTF-8 and the program's Windows-1252. A host name with a
// character that Windows-1252 lacks, or that is not UTF-8, gives false.
std::string DosNameToHost(const std::string& dos_name);
bool HostNameToDos(const std::string& host_name, std::string* dos_name);

// The DOS names of a host folder's entries ("." and ".." left out): each entry's own name where
// it has one that a DOS path can hold, else a short alias of the NAME~1.EXT kind, unique in the
// folder and the same at every call while the folder's contents stay the same.
struct DosEntry {
  std::string host, dos;
};
std::vector<DosEntry> DirectoryNames(const std::string& host_dir);
// The DOS name of one entry of a host folder, alias or own; false when it has neither (it is not
// there and its own name cannot be a DOS name).
bool DosNameOf(const std::string& host_dir, const std::string& host_name, std::string* dos);

// The host path of `dos_name` inside the host directory `host_dir`: the entry that matches it
// without regard to case when there is one (as typed first), else the name as given.
std::string FindInDirectory(const std::string& host_dir, const std::string& dos_name);

// What a WIN.INI made afresh holds: the printing layer lists its drivers and the system's print
// queues. Without a source, both drivers on FILE:.
void SetFreshWinIniSource(std::string (*source)());

// The Windows directory as a host path, created when missing.
std::string WindowsDirectory();

// ---- Host files ----
// The DOS error that a host errno stands for.
WORD DosErrorOf(int error);
// The mode a new file gets: 0666 less the process's umask.
unsigned DefaultFileMode();

// A file replaced whole or not at all (file_replace.cpp). Begin follows links from the host path
// to the real file and gives a descriptor for the new contents; Commit puts them in the old
// file's place once they are all on disk. A replacement that is not committed leaves the old file
// exactly as it was and nothing beside it.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // False with the DOS error: a folder, device or pipe of that name, a read-only file, a missing
  // folder, a folder that takes no new file.
  bool Begin(const std::string& host_target, WORD* error);
  int fd() const { return fd_; }
  // Closes the descriptor. False with the DOS error when the old file could not be replaced; it
  // then holds what it held, and `kept` (when given) is empty, or, in the one case where the old
  // contents could not be written back after a failed write in place, the host path of the
  // whole copy of them that was made first.
  bool Commit(std::string* kept, WORD* error);
  // Drops the new contents.
  void Abandon();

 private:
  bool CommitByRename(WORD* error);
  bool CommitInPlace(std::string* kept, WORD* error);

  std::string real_, dir_, base_, spare_;
  int fd_ = -1;
  int dir_fd_ = -1;
  bool in_place_ = false;
  unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace kernel
