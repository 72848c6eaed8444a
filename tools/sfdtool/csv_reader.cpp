#include "tools/sfdtool/csv_reader.h"

#include <csv.h>

#include <cstring>

namespace sfdtool {

namespace {

// Spaces are part of a field's text, as the CSV rules have it: "  Abba" stays as it was written.
int NoSpaces(unsigned char) { return 0; }

long LineBreaks(const char* text, size_t size) {
  long breaks = 0;
  for (size_t k = 0; k < size; ++k) {
    if (text[k] == '\n')
      breaks++;
    else if (text[k] == '\r' && (k + 1 == size || text[k + 1] != '\n'))
      breaks++;
  }
  return breaks;
}

}  // namespace

struct CsvCallbacks {
  static void Field(void* data, size_t size, void* reader) {
    static_cast<CsvReader*>(reader)->EndField(static_cast<const char*>(data), size);
  }
  static void Row(int, void* reader) { static_cast<CsvReader*>(reader)->EndRow(); }
};

CsvReader::CsvReader(char delimiter, RowHandler on_row) : parser_(new csv_parser), on_row_(std::move(on_row)) {
  csv_init(parser_, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(parser_, NoSpaces);
  csv_set_delim(parser_, static_cast<unsigned char>(delimiter));
}

CsvReader::~CsvReader() {
  csv_free(parser_);
  delete parser_;
}

void CsvReader::Fail(long line, int column, std::string text) {
  if (!has_error_) {
    has_error_ = true;
    error_ = CsvSyntaxError{line, column, std::move(text)};
  }
  stopped_ = true;
}

void CsvReader::EndField(const char* data, size_t size) {
  if (stopped_) return;
  CsvField field;
  field.text.assign(data, size);
  // The field ended on the current line; its own line breaks say how far back it began.
  field.line = line_ - LineBreaks(data, size);
  row_.fields.push_back(std::move(field));
}

void CsvReader::EndRow() {
  if (stopped_) return;
  row_pending_ = false;
  if (!on_row_(row_)) stopped_ = true;
  row_.fields.clear();
}

// Parses one piece of the file that ends with its line break (or at the end of the file), so
// that every field and row ending inside it ends on line_.
bool CsvReader::ParseLine(const char* data, size_t size) {
  if (stopped_ || size == 0) return !stopped_;
  if (!row_pending_) {
    // A line of nothing but its line break holds no row; any other line starts one.
    bool blank = true;
    for (size_t k = 0; k < size && blank; ++k) blank = data[k] == '\r' || data[k] == '\n';
    if (!blank) {
      row_pending_ = true;
      row_.line = line_;
    }
  }
  size_t done = csv_parse(parser_, data, size, CsvCallbacks::Field, CsvCallbacks::Row, this);
  if (done < size && !stopped_) {
    int column = static_cast<int>(row_.fields.size()) + 1;
    if (csv_error(parser_) == CSV_EPARSE) {
      char bad = data[done];
      Fail(line_, column,
           bad == '"' ? "a quote inside a field that does not begin with one; write it as two "
                        "quotes inside a quoted field"
                      : "text after the closing quote of a quoted field");
    } else {
      Fail(line_, column, "not enough memory to read the field");
    }
  }
  line_ += LineBreaks(data, size) > 0 ? 1 : 0;
  return !stopped_;
}

bool CsvReader::Feed(const char* data, size_t size) {
  if (stopped_) return false;
  size_t start = 0;
  // An LF right after a CR that ended the last piece belongs to that line break.
  if (last_was_cr_ && size > 0 && data[0] == '\n' && carry_.empty()) {
    if (!ParseLine(data, 1)) return false;
    line_--;  // the CR already counted this line break
    start = 1;
  }
  last_was_cr_ = false;
  for (size_t k = start; k < size; ++k) {
    bool end = data[k] == '\n' || (data[k] == '\r' && (k + 1 >= size || data[k + 1] != '\n'));
    if (!end) continue;
    if (data[k] == '\r' && k + 1 >= size) last_was_cr_ = true;
    if (!carry_.empty()) {
      carry_.append(data + start, k + 1 - start);
      std::string piece;
      piece.swap(carry_);
      if (!ParseLine(piece.data(), piece.size())) return false;
    } else if (!ParseLine(data + start, k + 1 - start)) {
      return false;
    }
    start = k + 1;
  }
  carry_.append(data + start, size - start);
  return true;
}

bool CsvReader::Finish() {
  if (stopped_) return false;
  if (!carry_.empty()) {
    std::string piece;
    piece.swap(carry_);
    if (!ParseLine(piece.data(), piece.size())) return false;
  }
  int column = static_cast<int>(row_.fields.size()) + 1;
  long row_line = row_.line;
  if (csv_fini(parser_, CsvCallbacks::Field, CsvCallbacks::Row, this) != 0) {
    Fail(row_line, column, "a quoted field is not closed before the end of the file");
    return false;
  }
  return !stopped_;
}

}  // namespace sfdtool
