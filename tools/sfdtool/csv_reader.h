// Reads CSV (RFC 4180) row by row through libcsv and tells where each field began, so that a
// message can name the line a user finds in a text editor or a spreadsheet.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct csv_parser;

namespace sfdtool {

struct CsvField {
  std::string text;  // as in the file: UTF-8 or whatever the file holds, quotes undone
  long line = 0;     // the line the field begins on, from 1
};

struct CsvRow {
  std::vector<CsvField> fields;
  long line = 0;  // the line the row begins on
};

// What went wrong with the CSV itself; the rows before it have been delivered.
struct CsvSyntaxError {
  long line = 0;
  int column = 0;  // the field, from 1
  std::string text;
};

class CsvReader {
 public:
  // on_row returns false to stop reading (the limit is reached, say).
  using RowHandler = std::function<bool(const CsvRow&)>;
  CsvReader(char delimiter, RowHandler on_row);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Feeds the next piece of the file; false once reading has stopped (syntax error, handler said
  // stop, or no memory), after which the rest is ignored.
  bool Feed(const char* data, size_t size);
  // Ends the file: the last row is delivered even without its line break.
  bool Finish();

  bool stopped() const { return stopped_; }
  // Set when the file broke the CSV rules.
  const CsvSyntaxError* error() const { return has_error_ ? &error_ : nullptr; }

 private:
  friend struct CsvCallbacks;
  bool ParseLine(const char* data, size_t size);
  void Fail(long line, int column, std::string text);
  void EndField(const char* data, size_t size);
  void EndRow();

  csv_parser* parser_;
  RowHandler on_row_;
  CsvRow row_;
  long line_ = 1;             // the line the piece being parsed lies on
  bool row_pending_ = false;  // a row has begun and not yet ended
  bool last_was_cr_ = false;  // a CR ended the last piece: an LF next belongs to it
  bool stopped_ = false;
  bool has_error_ = false;
  CsvSyntaxError error_;
  std::string carry_;  // a piece not yet ended by a line break
};

}  // namespace sfdtool
