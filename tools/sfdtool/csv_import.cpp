/*
 * Turns CSV bytes, fed in pieces of any size, into zero-filled records plus lists of errors and
 * warnings. Feed holds back the first three bytes to settle the byte-order mark, then passes the
 * text to a CsvReader, which calls Row for each finished row. The first row goes to Header, which
 * maps columns to fields; later rows go to Record, and from there to Field for conversion and
 * length checks. A false from Header or Record stops the reader, and Stop adds the reader's syntax
 * error if there is one. Finish comes last, once, and moves the result out.
 */
#include "tools/sfdtool/csv_import.h"

#include "tools/sfdtool/csv_reader.h"
#include "tools/sfdtool/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sfdtool {

namespace {

// The names a column may have for each field, best first, compared without case, spaces,
// underscores or hyphens. When two columns name the same field, the better name wins.
struct FieldNames_ {
  int field;
  const char* names[6];
};
// Names stand here in the form Normalise gives, lower case without spaces, underscores or hyphens;
// written otherwise they would not match.
const FieldNames_ kSynonyms[] = {
    {FIELD_ARTIST, {"artist", "performer", "band", nullptr}},
    {FIELD_TITLE, {"title", "album", nullptr}},
    {FIELD_LABEL, {"label", "recordlabel", "publisher", nullptr}},
    {FIELD_CLASS, {"class", "genre", "style", nullptr}},
    {FIELD_FORMAT, {"format", "media", "medium", nullptr}},
    {FIELD_SORTNAME, {"sortname", "sort", "sortas", "sortkey", nullptr}},
    {FIELD_YEAR, {"year", "released", "date", "releasedate", "releaseyear", nullptr}},
    {FIELD_KEYWORDS, {"keywords", "notes", "tags", "keyword", "comments", "comment"}},
};

// An online catalogue's export is known by these columns; its Released holds a date.
const char* const kCatalogueColumns[] = {"artist", "title", "label", "format", "released"};

// Only ASCII letters are folded; other bytes pass unchanged, so UTF-8 names stay whole.
// "Sort_Name" and "sort name" both give "sortname".
std::string Normalise(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  }
  return out;
}

// The field a column name stands for and how good a name it is (0 best), or -1.
int FieldOfName(const std::string& normal, int* rank) {
  for (const auto& entry : kSynonyms) {
    // The Keywords entry fills all six places and has no nullptr, so the count must end the loop
    // too.
    for (int r = 0; r < 6 && entry.names[r]; ++r) {
      if (normal == entry.names[r]) {
        *rank = r;
        return entry.field;
      }
    }
  }
  return -1;
}

// A Year from a column that holds dates ("1977-03-04", "March 1977") is its first four digits
// in a row; text without them is taken as it stands.
std::string YearOfDate(const std::string& text) {
  int run = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    run = (text[k] >= '0' && text[k] <= '9') ? run + 1 : 0;
    // The look at the next character rejects longer runs: "19770304" has no run of exactly four
    // and is returned whole. In "March 1977" the run reaches 4 at k = 9, and the year is cut from
    // position 6.
    if (run == 4 && (k + 1 == text.size() || text[k + 1] < '0' || text[k + 1] > '9')) return text.substr(k - 3, 4);
  }
  return text;
}

bool IsDateColumn(const std::string& normal) {
  return normal == "released" || normal == "date" || normal == "releasedate";
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

// The reader's callback holds this pointer, so a State must stay at one address while the reader
// lives; CsvImport keeps it on the heap.
struct CsvImport::State {
  ImportOptions options;
  ImportResult result;
  bool header_done = false;
  size_t columns = 0;
  std::vector<std::string> column_names;
  std::vector<int> field_of_column;  // the field each column fills, or -1
  // Indexed by field, not by column, and set from the column that won the field.
  bool date_column[FIELD_COUNT] = {};
  bool at_start = true;
  std::string start_bytes;  // the first bytes, until a byte-order mark can be told
  bool stopped = false;
  std::unique_ptr<CsvReader> reader;

  explicit State(const ImportOptions& o) : options(o) {
    // ImportResult gives this array no initial value, and Header reads 0 as "no column yet".
    std::memset(result.column_for_field, 0, sizeof result.column_for_field);
    reader = std::make_unique<CsvReader>(o.delimiter, [this](const CsvRow& row) { return Row(row); });
  }

  // Columns count from 1. Column 0, for a message about a whole row or file, and a column beyond
  // the header both give an empty name.
  std::string NameOf(int column) const {
    return column >= 1 && static_cast<size_t>(column) <= column_names.size() ? column_names[column - 1] : "";
  }
  void Error(long line, int column, std::string text) {
    result.errors.push_back({line, column, NameOf(column), std::move(text)});
  }
  void Warning(long line, int column, std::string text) {
    result.warnings.push_back({line, column, NameOf(column), std::move(text)});
  }

  // The return value goes back to the reader, where false ends the reading.
  bool Row(const CsvRow& row) { return header_done ? Record(row) : Header(row); }

  bool Header(const CsvRow& row) {
    header_done = true;
    columns = row.fields.size();
    int rank_of_field[FIELD_COUNT];
    for (int& r : rank_of_field) r = 99;
    std::vector<std::string> normal(columns);
    for (size_t c = 0; c < columns; ++c) {
      std::string name = row.fields[c].text;
      size_t first = name.find_first_not_of(' ');
      size_t last = name.find_last_not_of(' ');
      name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
      column_names.push_back(name);
      normal[c] = Normalise(name);
    }
    std::vector<std::string> unused;
    for (size_t c = 0; c < columns; ++c) {
      int rank = 0;
      int field = FieldOfName(normal[c], &rank);
      if (field < 0) {
        if (!column_names[c].empty()) unused.push_back(Quoted(column_names[c]));
        continue;
      }
      int& chosen = result.column_for_field[field];
      // On equal rank the earlier column stays. With "Album,Title", Album takes the field first
      // with rank 1; Title has rank 0, so it takes over and the warning goes to column 1.
      if (chosen && rank >= rank_of_field[field]) {
        Warning(row.line, static_cast<int>(c + 1),
                "not imported: " + std::string(FieldNames[field]) + " comes from column " + std::to_string(chosen) +
                    " " + Quoted(column_names[chosen - 1]));
        continue;
      }
      if (chosen)
        Warning(row.line, chosen,
                "not imported: " + std::string(FieldNames[field]) + " comes from column " + std::to_string(c + 1) +
                    " " + Quoted(column_names[c]));
      chosen = static_cast<int>(c + 1);
      rank_of_field[field] = rank;
      date_column[field] = IsDateColumn(normal[c]);
    }
    bool any = false;
    // The reverse map is built only after all columns have been compared, so a column that lost
    // its field to a better name stays at -1.
    field_of_column.assign(columns, -1);
    for (int f = 0; f < FIELD_COUNT; ++f) {
      if (!result.column_for_field[f]) continue;
      any = true;
      field_of_column[static_cast<size_t>(result.column_for_field[f] - 1)] = f;
    }
    if (!any) {
      std::string text =
          "the first row names none of the fields; it must be a header row with column names "
          "such as Artist, Title, Label, Class, Format, Sort Name, Year and Keywords";
      // A wrong delimiter leaves the whole header as one field, so a ';' or tab inside that field
      // is a useful hint.
      if (columns == 1 && options.delimiter == ',') {
        const std::string& only = row.fields[0].text;
        if (only.find(';') != std::string::npos)
          text += " (the columns seem to be separated by ';': try --delimiter ';')";
        else if (only.find('\t') != std::string::npos)
          text += " (the columns seem to be separated by tabs: try --delimiter tab)";
      }
      Error(row.line, 0, text);
      return false;
    }
    // All five names must be present, in any order; further columns do no harm. The names
    // themselves count here, not which column won a field.
    result.catalogue = true;
    for (const char* name : kCatalogueColumns) {
      bool found = false;
      for (const auto& n : normal) found = found || n == name;
      result.catalogue = result.catalogue && found;
    }
    if (!unused.empty()) {
      std::string list;
      for (const auto& name : unused) list += (list.empty() ? "" : ", ") + name;
      Warning(row.line, 0, "columns not imported: " + list);
    }
    return true;
  }

  bool Record(const CsvRow& row) {
    // Both numbers are unsigned, so without the comparison an existing count above the limit would
    // wrap round to a huge room.
    size_t room = options.existing < RECORD_LIMIT ? RECORD_LIMIT - options.existing : 0;
    if (result.records.size() >= room) {
      std::string limit = "a collection holds " + std::to_string(RECORD_LIMIT) + " records";
      if (options.existing) limit += ", and " + std::to_string(options.existing) + " are there already";
      if (options.truncate)
        Warning(row.line, 0, "this record and those after it are not imported: " + limit);
      else
        Error(row.line, 0,
              "too many records: " + limit + " (--truncate imports the first " + std::to_string(room) + ")");
      // Stops in both modes. With truncate only a warning was added, so errors can still be empty
      // and the records read so far remain usable.
      return false;
    }
    MusicRecord record;
    // The zeros end every text: Field copies the characters without a terminator.
    std::memset(&record, 0, sizeof record);
    // Kept before the row is checked, so faulty rows count towards the limit as well. Their
    // records do no harm, since any error bars the result from being written.
    result.records.push_back(record);
    if (row.fields.size() != columns) {
      Error(row.line, 0,
            "the row has " + std::to_string(row.fields.size()) + " field" + (row.fields.size() == 1 ? "" : "s") +
                " where the header has " + std::to_string(columns));
      // Reading goes on after a faulty row, so that one run reports the faults of later rows too.
      return true;
    }
    // In the order of the columns, so that the messages follow the file.
    for (size_t c = 0; c < columns; ++c) {
      int field = field_of_column[c];
      if (field >= 0) Field(row.fields[c], static_cast<int>(c + 1), field, &result.records.back());
    }
    return true;
  }

  void Field(const CsvField& source, int column, int f, MusicRecord* record) {
    std::string raw = date_column[f] ? YearOfDate(source.text) : source.text;
    AnsiText ansi;
    // Conversion comes before the length check because the width counts Windows-1252 bytes: "é" is
    // two bytes in UTF-8 but takes one here.
    if (!Utf8ToAnsi(raw, options.replace, &ansi)) {
      Error(source.line, column, FaultText(ansi) + FaultAdvice(ansi.fault));
      return;
    }
    if (ansi.replaced)
      Warning(source.line, column,
              std::to_string(ansi.replaced) + " character" + (ansi.replaced == 1 ? "" : "s") +
                  " written as '?' (the first: " + FaultText(ansi) + ")");
    // One byte of the width is kept for the terminating zero: a width of 5 would hold 4
    // characters.
    size_t longest = static_cast<size_t>(FieldLayout[f].Width - 1);
    if (ansi.text.size() > longest) {
      std::string what = std::string(FieldNames[f]) + " is " + std::to_string(ansi.text.size()) +
                         " characters long; it holds " + std::to_string(longest);
      if (!options.truncate) {
        Error(source.line, column, what + " (--truncate cuts it)");
        return;
      }
      Warning(source.line, column, what + ": cut to its first " + std::to_string(longest));
      ansi.text.resize(longest);
    }
    // Runs after the cut, so only text that is really stored is looked at, and stops at the first
    // control character to give one warning per field.
    for (size_t k = 0; k < ansi.text.size(); ++k) {
      unsigned char c = static_cast<unsigned char>(ansi.text[k]);
      if (IsAnsiControl(c)) {
        Warning(source.line, column,
                std::string(FieldNames[f]) + " holds " + DescribeControl(c) +
                    ", kept as it is ('sfdtool check' lists such records)");
        break;
      }
    }
    // At most Width - 1 bytes are copied, so the field's last byte keeps the zero from Record.
    std::memcpy(reinterpret_cast<char*>(record) + FieldLayout[f].Offset, ansi.text.data(), ansi.text.size());
  }

  static std::string FaultText(const AnsiText& ansi) {
    std::string at = " at character " + std::to_string(ansi.fault_at);
    switch (ansi.fault) {
      case TextFault::kBadUtf8: {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(ansi.fault_char));
        return std::string("the byte ") + byte + at + " is not UTF-8 text";
      }
      case TextFault::kNotInAnsi:
        return DescribeCharacter(ansi.fault_char) + at + " cannot be stored: a collection's text is Windows-1252";
      case TextFault::kZero: return "a zero character" + at + " cannot be stored: it would end the text";
      case TextFault::kNone: break;
    }
    return "";
  }

  static std::string FaultAdvice(TextFault fault) {
    if (fault == TextFault::kBadUtf8) return " (save the file as UTF-8 CSV; --replace writes '?')";
    return " (--replace writes '?')";
  }

  bool Feed(const char* data, size_t size) {
    if (stopped) return false;
    if (at_start) {
      // A byte-order mark is no part of the first column's name.
      size_t take = std::min(size, static_cast<size_t>(3) - start_bytes.size());
      start_bytes.append(data, take);
      data += take;
      size -= take;
      if (start_bytes.size() < 3 && size == 0) return true;
      at_start = false;
      if (!Start(start_bytes)) return false;
    }
    if (!reader->Feed(data, size)) return Stop();
    return true;
  }

  // The first bytes: a UTF-8 byte-order mark is dropped, a UTF-16 one refused.
  bool Start(const std::string& first) {
    // Reads as 0 past the end, so a file shorter than three bytes can be tested like any other.
    const auto at = [&](size_t k) { return k < first.size() ? static_cast<unsigned char>(first[k]) : 0; };
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)) {
      Error(0, 0, "the file is UTF-16 text; save it as UTF-8 CSV");
      stopped = true;
      return false;
    }
    size_t skip = (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) ? 3 : 0;
    // Bytes that are not a mark are already text of the header and must reach the reader before
    // anything else.
    if (!reader->Feed(first.data() + skip, first.size() - skip)) return Stop();
    return true;
  }

  // The reader has an error only for a fault in the CSV itself. When Header or Record asked for
  // the stop, they have already added their own message, and none is added here.
  bool Stop() {
    stopped = true;
    if (const CsvSyntaxError* e = reader->error()) Error(e->line, e->column, e->text);
    return false;
  }

  ImportResult Finish() {
    if (!stopped) {
      // A file of fewer than three bytes never got past the check in Feed, so its bytes are handed
      // over now.
      if (at_start) {
        at_start = false;
        Start(start_bytes);
      }
      if (!stopped && !reader->Finish()) Stop();
    }
    // Reached without a header when no row was found, as in a file of line breaks alone; an
    // earlier error already explains the failure and is not followed by this one.
    if (!header_done && result.errors.empty())
      Error(0, 0, "the file is empty: it needs a header row naming the columns");
    return std::move(result);
  }
};

CsvImport::CsvImport(const ImportOptions& options) : state_(std::make_unique<State>(options)) {}
// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
CsvImport::~CsvImport() = default;
bool CsvImport::Feed(const char* data, size_t size) { return state_->Feed(data, size); }
ImportResult CsvImport::Finish() { return state_->Finish(); }

ImportResult ImportCsvText(std::string_view text, const ImportOptions& options) {
  CsvImport import(options);
  import.Feed(text.data(), text.size());
  // Feed's result needs no test: after a stop, Finish leaves the reader alone and returns the
  // messages gathered so far.
  return import.Finish();
}

std::string FormatDiagnostic(const std::string& source, const char* kind, const Diagnostic& d) {
  std::string text = source;
  if (d.line) text += ":" + std::to_string(d.line);
  text += std::string(": ") + kind + ": ";
  if (d.column) {
    text += "column " + std::to_string(d.column);
    if (!d.column_name.empty()) text += " (" + d.column_name + ")";
    text += ": ";
  }
  return text + d.text;
}

}  // namespace sfdtool
