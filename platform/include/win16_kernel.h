// Memory, files, profile files, strings: the kernel's part of the surface.
#pragma once
#include "win16_base.h"
#include <initializer_list>

// ---- Global memory ----------------------------------------------------------------------------
// Moveable blocks behave like protected-mode segments: a locked address stays valid across
// GlobalReAlloc while the block stays within 64 KiB; fresh blocks are zero-filled (GMEM_ZEROINIT
// or not); space added by a resize is not cleared.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_DISCARDED 0x4000  // GlobalFlags: the block's contents are gone
#define GMEM_LOCKCOUNT 0x00FF  // GlobalFlags: the lock count
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);  // 0 on failure, block unchanged
HGLOBAL GlobalFree(HGLOBAL mem);                              // 0 on success
HGLOBAL GlobalDiscard(HGLOBAL mem);                           // releases the block and its handle; 0 on success
void* GlobalLock(HGLOBAL mem);                                // nullptr for a bad handle
BOOL GlobalUnlock(HGLOBAL mem);
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);

// ---- Files ----------------------------------------------------------------------------------
// Names keep their DOS form over the host file system: "C:" is the host root, "H:" the user's
// home; "\" and "/" both separate; a name that does not exist as typed is matched without regard
// to case; a relative name is taken from the current drive and directory.
#define OFS_MAXPATHNAME 128
typedef struct tagOFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// OpenFile fills szPathName with the full DOS name and, on failure, nErrCode with the DOS error:
// 2 file not found, 3 path not found, 4 too many open files, 5 access denied, 15 invalid drive,
// 206 a full name longer than OFS_MAXPATHNAME - 1 (refused, never cut). OF_PROMPT and OF_CANCEL
// are accepted; there is no retry prompt, a failed open fails.
HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style);
UINT _lread(HFILE file, void* buffer, UINT bytes);         // bytes read, or (UINT)-1 on error
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);  // bytes written, or (UINT)-1 on error
HFILE _lclose(HFILE file);                                 // 0, or HFILE_ERROR
HFILE _lcreat(LPCSTR name, int attributes);
HFILE _lopen(LPCSTR name, int mode);
LONG _llseek(HFILE file, LONG offset, int origin);
// Only plain files open: a folder, a pipe or a device of that name is refused with error 5 and
// never blocks.
//
// Our additions, for what the old calls cannot say: the full 64-bit size of an open file, and
// the means to replace a file only after its successor is safely on disk.
int64_t GetFileSize64(HFILE file);  // -1 on error
// A file replaced whole or not at all. OpenReplacement gives a handle for writing the new
// contents of `target` (a link is followed to the file it names; a file that does not exist is
// made); until CommitReplacement the old file stays exactly as it was, and _lclose instead of
// the commit drops the new contents and leaves nothing behind. It fails as OpenFile does, with
// nErrCode: 3 a missing folder, 5 a folder, pipe or device of that name, a read-only file or a
// folder that takes no new file, 206 a name too long.
HFILE OpenReplacement(LPCSTR target, OFSTRUCT* of);
// Puts what was written in the old file's place, keeping its mode, owner and links, and closes
// the handle. FALSE when it could not: the file then holds what it held before. `kept` (may be
// null) receives an empty text or, in the one case where contents written over the old ones in
// place could not be put back, the name of the whole copy of the old contents made beforehand.
BOOL CommitReplacement(HFILE file, LPSTR kept, int kept_size);
// The host path that a DOS-form name resolves to (empty when it cannot be formed).
BOOL GetHostPathName(LPCSTR dos_name, LPSTR host_path, int size);

// access(): mode 0 exists, 2 writable, 4 readable, 6 both. Returns 0 when allowed, -1 otherwise.
int _access(LPCSTR name, int mode);

// The current drive (0 = A:) and directory, DOS style.
int _getdrive();                        // 1 = A:, 3 = C:, 8 = H:
int _chdrive(int drive);                // 0 on success
int _chdir(LPCSTR dir);                 // 0 on success; a drive in dir is not made current
LPSTR _getcwd(LPSTR buffer, int size);  // "C:\DIR\SUB"
LPSTR _getdcwd(int drive, LPSTR buffer, int size);

// ---- Profile (INI) files --------------------------------------------------------------------
// A file name without a path is in the Windows directory: a per-user configuration folder,
// $SONAFILE_WINDIR when set. Values are plain text on one line; a value with a line break is
// refused. Files are replaced whole on every write, never left half-written.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);  // DOS form

// ---- Strings (Windows-1252) ---------------------------------------------------------------------
LPSTR AnsiUpper(LPSTR text);  // in place; a single character when HIWORD is 0
LPSTR AnsiLower(LPSTR text);
UINT AnsiUpperBuff(LPSTR text, UINT length);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
LPSTR AnsiNext(LPCSTR current);
int lstrcmp(LPCSTR a, LPCSTR b);  // case-sensitive, in the collation of the user's language
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size);  // copies at most size-1 bytes and terminates
BOOL IsCharAlpha(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);
BOOL IsCharAlphaNumeric(char c);

// wsprintf never writes past its buffer: the buffer must be an array, whose size bounds the
// output (at most 1024 bytes, as the old one). Formats: %[-][0][width][.precision][l|h](d|i|u|x|X|c|s)
// and %%; numbers are 32-bit (h: 16-bit; ll, our addition: 64-bit). wsprintf_bounded is the same
// with an explicit size; both return the bytes stored, the terminating zero not counted.
struct WsprintfArg {
  enum Kind { Int, UInt, Str, Chr } kind;
  long long i;
  const char* s;
  WsprintfArg(int v) : kind(Int), i(v), s(nullptr) {}
  WsprintfArg(long v) : kind(Int), i(v), s(nullptr) {}
  WsprintfArg(long long v) : kind(Int), i(v), s(nullptr) {}
  WsprintfArg(short v) : kind(Int), i(v), s(nullptr) {}
  WsprintfArg(unsigned v) : kind(UInt), i(v), s(nullptr) {}
  WsprintfArg(unsigned long v) : kind(UInt), i((long long)v), s(nullptr) {}
  WsprintfArg(unsigned long long v) : kind(UInt), i((long long)v), s(nullptr) {}
  WsprintfArg(unsigned short v) : kind(UInt), i(v), s(nullptr) {}
  WsprintfArg(char v) : kind(Chr), i((unsigned char)v), s(nullptr) {}
  WsprintfArg(unsigned char v) : kind(UInt), i(v), s(nullptr) {}
  WsprintfArg(const char* v) : kind(Str), i(0), s(v) {}
  WsprintfArg(char* v) : kind(Str), i(0), s(v) {}
};
int wsprintf_bounded(LPSTR buffer, size_t size, LPCSTR format, const WsprintfArg* args, size_t count);
template <size_t N, class... Args>
inline int wsprintf(char (&buffer)[N], LPCSTR format, Args... args) {
  const WsprintfArg list[] = {WsprintfArg(args)..., WsprintfArg(0)};
  return wsprintf_bounded(buffer, N, format, list, sizeof...(Args));
}

// ---- Modules and instances ------------------------------------------------------------------
HINSTANCE GetModuleHandle(LPCSTR name);
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
// Libraries: only the platform's own built-in modules (its printer drivers) are ever loaded,
// found by their base name ("PDFDRV", "C:\\WINDOWS\\PDFDRV.DRV"); no file is read or run. A
// result below 32 is a failure: 2, no such module. Each LoadLibrary counts; FreeLibrary undoes one.
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE module);
// An entry by ordinal (MAKEINTRESOURCE(n)) or by name; nullptr when the module has none.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
DWORD GetTickCount();
DWORD GetCurrentTime();
