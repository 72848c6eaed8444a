// The in-memory record store: up to 1000 records of 256 bytes in moveable blocks of 250.
#pragma once
#include "win16.h"

#define RECORD_SIZE 256
#define RECORDS_PER_BLOCK 250
#define BLOCK_SIZE 64000
#define RECORD_LIMIT 1000
#define MAX_BLOCKS 4

// Storage order of the fields; each width counts its terminating zero.
typedef struct tagMusicRecord {
  char Artist[41];
  char Title[41];
  char Label[26];
  char Class[16];
  char Format[16];
  char SortName[16];
  char Year[5];
  char Keywords[41];
  BYTE Reserved[54];
} MusicRecord;
static_assert(sizeof(MusicRecord) == RECORD_SIZE, "a record is exactly 256 bytes");

enum RecordField {
  FIELD_ARTIST,
  FIELD_TITLE,
  FIELD_LABEL,
  FIELD_CLASS,
  FIELD_FORMAT,
  FIELD_SORTNAME,
  FIELD_YEAR,
  FIELD_KEYWORDS,
  FIELD_COUNT
};
struct FieldInfo {
  WORD Offset;
  WORD Width;  // with the terminating zero
};
extern const FieldInfo FieldLayout[FIELD_COUNT];
// The fields' names as the user sees them, in storage order.
extern const char* const FieldNames[FIELD_COUNT];

// A field of a damaged or foreign file may lack its terminating zero: these never read past the
// field's width. FieldLength is the text's length; GetFieldText copies it, always terminated.
int FieldLength(const MusicRecord* record, int field);
const char* FieldPtr(const MusicRecord* record, int field);
void GetFieldText(const MusicRecord* record, int field, char* out, int out_size);

// FieldMask: eight flags in the canonical order Artist, Title, Label, Year, Class, Format,
// Sort Name, Keywords (check boxes 5000 to 5007).
enum MaskPosition {
  MASK_ARTIST,
  MASK_TITLE,
  MASK_LABEL,
  MASK_YEAR,
  MASK_CLASS,
  MASK_FORMAT,
  MASK_SORTNAME,
  MASK_KEYWORDS,
  MASK_COUNT
};
typedef BYTE FieldMask[MASK_COUNT];
extern FieldMask ViewMask;    // the list's columns
extern FieldMask SearchMask;  // the fields Find searches
extern FieldMask PrintMask;   // the printed fields

extern WORD RecordCount;
extern MusicRecord* RecordTable[RECORD_LIMIT + 1];
extern HGLOBAL BlockTable[MAX_BLOCKS];
extern WORD BlockCount;

int InitStore(DWORD size);
void ClearStore();
int GrowStore();
int ShrinkStore();
int LockStore();
int UnlockStore();
