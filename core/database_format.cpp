/*
 * Judges a database file by its byte count alone and words the refusal; an empty file passes as
 * zero records.
 */
#include "core/database_format.h"

#include "core/record_store.h"

DatabaseSizeVerdict CheckDatabaseSize(uint64_t size) {
  if (size % RECORD_SIZE != 0) return DB_SIZE_NOT_RECORDS;
  // 256,000 bytes give 1000 and pass; 256,256 give 1001.
  if (size / RECORD_SIZE > RECORD_LIMIT) return DB_SIZE_TOO_MANY;
  return DB_SIZE_OK;
}

const char* DatabaseSizeMessage(DatabaseSizeVerdict verdict) {
  switch (verdict) {
    case DB_SIZE_NOT_RECORDS: return "\nFile contents not recognized";
    case DB_SIZE_TOO_MANY: return "\nFile contents too large to read";
    case DB_SIZE_OK: break;
  }
  return "";
}
