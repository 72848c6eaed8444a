// Saving a file whole or not at all, over the platform's file replacement.
#include "core/file_save.h"

#include <cstring>

namespace {

// Opens the replacement of `path`; HFILE_ERROR with the result filled in.
HFILE BeginSave(LPCSTR path, SAVERESULT* result) {
  // Zero means SAVE_DONE and an empty Kept, so later steps set only what went wrong.
  std::memset(result, 0, sizeof *result);
  OFSTRUCT of;
  HFILE file = OpenReplacement(path, &of);
  lstrcpyn(result->Path, of.szPathName[0] ? of.szPathName : (path ? path : ""), sizeof result->Path);
  if (file == HFILE_ERROR) {
    result->Failure = SAVE_NOT_OPENED;
    result->DosError = of.nErrCode;
  }
  return file;
}

// Must follow every successful BeginSave, since it alone closes or commits the handle.
int EndSave(HFILE file, BOOL written, SAVERESULT* result) {
  if (!written) {
    _lclose(file);  // drops what was written; the old file is untouched
  } else {
    written = CommitReplacement(file, result->Kept, sizeof result->Kept);
  }
  if (!written) result->Failure = SAVE_NOT_WRITTEN;
  return written ? 1 : 0;
}

}  // namespace

int WriteFileWhole(LPCSTR path, const void* data, DWORD size, SAVERESULT* result) {
  SAVERESULT scratch;
  if (!result) result = &scratch;
  HFILE file = BeginSave(path, result);
  if (file == HFILE_ERROR) return 0;
  const char* bytes = static_cast<const char*>(data);
  // Null data with a nonzero size counts as a failed write, so the old file stays.
  BOOL written = size == 0 || bytes != nullptr;
  const DWORD chunk = 32 * 1024;
  for (DWORD done = 0; done < size && written;) {
    // 70,000 bytes go out as 32,768, 32,768 and 4,464.
    UINT n = static_cast<UINT>(size - done < chunk ? size - done : chunk);
    // A short write ends the loop, so the advance of done past it does no harm.
    written = _lwrite(file, bytes + done, n) == n;
    done += n;
  }
  return EndSave(file, written, result);
}

int WriteRecordFile(LPCSTR path, MusicRecord* const* records, WORD count, SAVERESULT* result) {
  SAVERESULT scratch;
  if (!result) result = &scratch;
  HFILE file = BeginSave(path, result);
  if (file == HFILE_ERROR) return 0;
  // A count of zero skips the loop and commits an empty file.
  BOOL written = count == 0 || records != nullptr;
  // One null record or short write abandons the whole save, including the records already written.
  for (WORD i = 0; i < count && written; i++)
    written = records[i] && _lwrite(file, records[i], RECORD_SIZE) == RECORD_SIZE;
  return EndSave(file, written, result);
}
