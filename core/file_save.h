// Saving a file safely: afterwards the file holds either every new byte or, after any failure,
// exactly what it held before. No window, message or status text is involved, so a tool without
// a user interface saves collections (and any file of its own) the way the program does.
#pragma once
#include "core/record_store.h"

// What went wrong, for the caller to tell the user in its own words.
enum SaveFailure {
  SAVE_DONE = 0,
  SAVE_NOT_OPENED,  // nothing written: a missing folder, a read-only file, a folder, pipe or device
                    // of that name, a folder that takes no new file, a name the platform refuses
  SAVE_NOT_WRITTEN  // a write, the flush to disk or the replacing failed: the old file is whole
};

typedef struct tagSAVERESULT {
  int Failure;                 // SaveFailure
  WORD DosError;               // for a file not opened, the platform's error (OFSTRUCT's nErrCode)
  char Path[OFS_MAXPATHNAME];  // the full DOS name of the file, as the platform found it
  // Empty, or, in the one case where the file had to be written over in place (hard links, a
  // folder the user may not write) and its old contents could not be put back after a failure,
  // the name of the whole copy of the old contents made before anything was changed.
  char Kept[OFS_MAXPATHNAME];
} SAVERESULT;

// Writes `size` bytes from `data` as the whole contents of the file `path` (DOS form). They go
// to a spare file beside the real one (symbolic links are followed to it), made so that nothing
// already there can stop or redirect it, which replaces the file in one step once every byte is
// on disk, keeping its mode and owner; where such a replacement is impossible (hard links, a
// folder the user may not write) the old contents are copied safely aside first and the file is
// written in place. Returns 1 when the file holds the new contents, else 0; `result` (may be
// null) tells why.
int WriteFileWhole(LPCSTR path, const void* data, DWORD size, SAVERESULT* result);

// The same for records[0] to records[count - 1], RECORD_SIZE bytes each, in that order: a
// collection file as the program saves it.
int WriteRecordFile(LPCSTR path, MusicRecord* const* records, WORD count, SAVERESULT* result);
