// What a file must be for the program to load it as a database: a whole number of 256-byte
// records, at most 1000. LoadDatabase tells the user in a message box; the command-line tool
// prints the same verdict.
#pragma once
#include <cstdint>

enum DatabaseSizeVerdict {
  DB_SIZE_OK,
  DB_SIZE_NOT_RECORDS,  // not a multiple of 256: not a database
  DB_SIZE_TOO_MANY,     // more than 1000 records
};

// The size is judged in full (64 bits), and "not a database" before "too large", as loading does.
DatabaseSizeVerdict CheckDatabaseSize(uint64_t size);
// The program's own message for a verdict other than DB_SIZE_OK, with its leading newline.
const char* DatabaseSizeMessage(DatabaseSizeVerdict verdict);
