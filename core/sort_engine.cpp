// Sorting the records on up to three keys: a diminishing-gap exchange sort over the store, in
// place, with one scratch record and no table of indices.
#include "core/sort_engine.h"

#include "core/record_store.h"
#include "listview/list_view.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

// Artist ascending, no second or third key, auto sort off: what a first run starts with.
SortSpecType SortSpec = {{{0, 0}, {SORT_NONE, 0}, {SORT_NONE, 0}}, 0};

// The sort field numbers in the record's own field order happen to be the same, Keywords aside.
static_assert(FIELD_ARTIST == 0 && FIELD_TITLE == 1 && FIELD_LABEL == 2 && FIELD_CLASS == 3 && FIELD_FORMAT == 4 &&
                  FIELD_SORTNAME == 5 && FIELD_YEAR == 6,
              "sort field numbers follow the record layout");

// A field is compared where it is stored; only a field whose terminating zero is missing (a
// damaged or foreign file) is first copied, cut at its width, so that no comparison reads into
// the next field.
static int CompareField(const MusicRecord* a, const MusicRecord* b, int field) {
  const int width = FieldLayout[field].Width;
  const char* text_a = FieldPtr(a, field);
  const char* text_b = FieldPtr(b, field);
  char copy_a[64];
  char copy_b[64];
  if (!std::memchr(text_a, 0, width)) {
    GetFieldText(a, field, copy_a, width + 1);
    text_a = copy_a;
  }
  if (!std::memchr(text_b, 0, width)) {
    GetFieldText(b, field, copy_b, width + 1);
    text_b = copy_b;
  }
  return lstrcmp(text_a, text_b);
}

int RecordGoesBefore(const MusicRecord* a, const MusicRecord* b) {
  for (const SortKey& key : SortSpec.Keys) {
    if (key.Field < 0 || key.Field > FIELD_YEAR) continue;  // None
    int r = CompareField(a, b, key.Field);
    if (key.Order == 0 && r < 0) return 1;
    if (key.Order != 0 && r > 0) return 1;
    if (r != 0) return 0;
  }
  return 0;
}

int RecordPrecedes(WORD later, WORD earlier) { return RecordGoesBefore(RecordTable[later], RecordTable[earlier]); }

static void Exchange(MusicRecord* scratch, WORD i, WORD j) {
  std::memcpy(scratch, RecordTable[j], RECORD_SIZE);
  std::memcpy(RecordTable[j], RecordTable[i], RECORD_SIZE);
  std::memcpy(RecordTable[i], scratch, RECORD_SIZE);
}

void SortRecords() {
  if (RecordCount == 0) return;
  HGLOBAL scratch_block = GlobalAlloc(GMEM_FIXED, RECORD_SIZE);
  MusicRecord* scratch = static_cast<MusicRecord*>(GlobalLock(scratch_block));
  if (!scratch) {
    if (scratch_block) GlobalFree(scratch_block);
    ShowMessage(MainWindow, "\nOut of memory", STOPBOX);
    return;
  }
  HCURSOR previous = SetCursor(WaitCursor);
  ShowStatus(MainWindow, IDS_SORTING);

  // A store that cannot be locked has said so itself; nothing is exchanged then.
  if (LockStore()) {
    const WORD n = RecordCount;
    WORD gap = n;
    while (gap > 1) {
      gap /= 2;
      bool exchanged;
      do {
        exchanged = false;
        for (WORD i = 0; i + gap < n; i++) {
          if (RecordPrecedes(static_cast<WORD>(i + gap), i)) {
            Exchange(scratch, i, static_cast<WORD>(i + gap));
            exchanged = true;
          }
        }
      } while (exchanged);
    }
    // The record the last search found has most likely moved: Find Next starts afresh.
    FoundRecord = -1;
  }
  UnlockStore();

  SetCursor(previous);
  ShowStatus(MainWindow, IDS_READY);
  GlobalUnlock(scratch_block);
  GlobalFree(scratch_block);
}
