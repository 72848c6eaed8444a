// CSV into records: columns found by their header names, text converted from UTF-8 to
// Windows-1252, and every row checked against the record layout before anything is kept.
#pragma once
#include "core/record_store.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sfdtool {

struct ImportOptions {
  char delimiter = ',';
  bool truncate = false;  // cut over-long fields, and stop at the record limit, with warnings
  bool replace = false;   // write characters a collection cannot store as '?', with warnings
  size_t existing = 0;    // records already in the collection appended to
};

// A message about the file: line and column (both from 1) when it concerns one place.
struct Diagnostic {
  long line = 0;
  int column = 0;
  std::string column_name;
  std::string text;
};

struct ImportResult {
  std::vector<MusicRecord> records;  // to be written only when errors is empty
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
  bool catalogue = false;             // the header is an online catalogue's export
  int column_for_field[FIELD_COUNT];  // the column each field comes from, from 1; 0 for none
};

class CsvImport {
 public:
  explicit CsvImport(const ImportOptions& options);
  ~CsvImport();
  CsvImport(const CsvImport&) = delete;
  CsvImport& operator=(const CsvImport&) = delete;

  // Feeds the next piece of the file; false once reading has stopped, when the rest is not needed.
  bool Feed(const char* data, size_t size);
  ImportResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

ImportResult ImportCsvText(std::string_view text, const ImportOptions& options);

// "FILE:12: error: column 3 (Title): ..." for the command line; kind is "error" or "warning".
std::string FormatDiagnostic(const std::string& source, const char* kind, const Diagnostic& diagnostic);

}  // namespace sfdtool
