// The record store. Records live in moveable blocks of at most 250 records, each block sized to
// exactly the records it holds; RecordTable gives every record's address by index.
#include "core/record_store.h"

#include "shell/main_window.h"
#include "shell/message_box.h"

#include <cstring>

FieldMask ViewMask = {1, 1, 1, 1, 1, 1, 1, 1};
FieldMask SearchMask = {1, 1, 1, 1, 1, 1, 1, 1};
FieldMask PrintMask = {1, 1, 1, 1, 1, 1, 0, 0};

WORD RecordCount;
MusicRecord* RecordTable[RECORD_LIMIT + 1];
HGLOBAL BlockTable[MAX_BLOCKS];
WORD BlockCount;

static void StoreFailure(LPCSTR text) { ShowMessage(MainWindow, text, STOPBOX); }

static void ReleaseBlocks() {
  for (int j = 0; j < MAX_BLOCKS; j++) {
    if (BlockTable[j]) GlobalFree(BlockTable[j]);
    BlockTable[j] = 0;
  }
  BlockCount = 0;
}

// Allocates block j of the given size, zero-filled, and checks that it yields an address.
static BOOL NewBlock(int j, DWORD bytes) {
  BlockTable[j] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!GlobalLock(BlockTable[j])) {
    if (BlockTable[j]) GlobalFree(BlockTable[j]);
    BlockTable[j] = 0;
    return FALSE;
  }
  GlobalUnlock(BlockTable[j]);
  return TRUE;
}

int InitStore(DWORD size) {
  WORD n = static_cast<WORD>(size >> 8);
  // Blocks left from an earlier database would leak and could overrun the block table.
  if (BlockCount) {
    ReleaseBlocks();
    std::memset(RecordTable, 0, sizeof RecordTable);
  }
  if (n > RECORD_LIMIT) {
    StoreFailure("\nNot enough memory to initialize database");
    return 0;
  }
  WORD full = n / RECORDS_PER_BLOCK;
  for (WORD j = 0; j < full; j++) {
    if (!NewBlock(j, BLOCK_SIZE)) {
      StoreFailure("\nNot enough memory to initialize database");
      ReleaseBlocks();
      return 0;
    }
    BlockCount = j + 1;
  }
  WORD rest = n % RECORDS_PER_BLOCK;
  if (rest) {
    if (!NewBlock(BlockCount, static_cast<DWORD>(rest) * RECORD_SIZE)) {
      StoreFailure("\nNot enough memory to initialize database");
      ReleaseBlocks();
      return 0;
    }
    BlockCount++;
  }
  return 1;
}

void ClearStore() {
  ReleaseBlocks();
  std::memset(RecordTable, 0, sizeof RecordTable);
  RecordCount = 0;
}

// Resizes the last block; on failure it keeps its size, contents and handle.
static int ResizeLastBlock(DWORD bytes, LPCSTR failure) {
  HGLOBAL& last = BlockTable[BlockCount - 1];
  HGLOBAL resized = GlobalReAlloc(last, bytes, GMEM_MOVEABLE);
  if (resized) last = resized;
  if (!GlobalLock(resized)) {
    StoreFailure(failure);
    return 0;
  }
  GlobalUnlock(resized);
  return 1;
}

int GrowStore() {
  WORD n = RecordCount;
  // The callers refuse the 1001st record; the block table has no room for a fifth block.
  if (n >= RECORD_LIMIT) {
    StoreFailure("\nRecord limit has been reached");
    return 0;
  }
  if (n % RECORDS_PER_BLOCK == 0) {
    if (BlockCount >= MAX_BLOCKS || !NewBlock(BlockCount, RECORD_SIZE)) {
      StoreFailure("\nOut of memory");
      return 0;
    }
    BlockCount++;
    return 1;
  }
  if (BlockCount == 0) {
    StoreFailure("\nCannot allocate memory for additional record");
    return 0;
  }
  if ((n + 1) % RECORDS_PER_BLOCK == 0)
    return ResizeLastBlock(BLOCK_SIZE, "\nCannot allocate memory for last record in segment");
  return ResizeLastBlock(static_cast<DWORD>((n + 1) % RECORDS_PER_BLOCK) * RECORD_SIZE,
                         "\nCannot allocate memory for additional record");
}

int ShrinkStore() {
  WORD n = RecordCount;
  if (BlockCount == 0) return 1;
  if (n % RECORDS_PER_BLOCK != 0)
    return ResizeLastBlock(static_cast<DWORD>(n % RECORDS_PER_BLOCK) * RECORD_SIZE, "\nUnable to shrink data segment");
  // The last block holds no record any more.
  GlobalFree(BlockTable[BlockCount - 1]);
  BlockTable[BlockCount - 1] = 0;
  BlockCount--;
  return 1;
}

int LockStore() {
  WORD i = 0;
  for (WORD j = 0; j < BlockCount; j++) {
    BYTE* base = static_cast<BYTE*>(GlobalLock(BlockTable[j]));
    if (!base) {
      wsprintf(MessageText, "\nPointer to Segment #%d is invalid", static_cast<int>(j));
      StoreFailure(MessageText);
      return 0;
    }
    WORD k = 0;
    while (k < RECORDS_PER_BLOCK && i < RecordCount && i < RECORD_LIMIT) {
      RecordTable[i] = reinterpret_cast<MusicRecord*>(base + RECORD_SIZE * k);
      i++;
      k++;
    }
    // The place right after this block's last record: the new record's room after GrowStore.
    RecordTable[RecordCount] = reinterpret_cast<MusicRecord*>(base + RECORD_SIZE * k);
  }
  return 1;
}

int UnlockStore() {
  for (WORD j = 0; j < BlockCount; j++) GlobalUnlock(BlockTable[j]);
  return 1;
}
