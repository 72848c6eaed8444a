/*
 * Builds the whole CSV text in memory, the header row first and then one record after another.
 * Each field is measured, converted to UTF-8 in one reused buffer, and appended, with quotes if
 * its text calls for them. The records are only read.
 */
#include "tools/sfdtool/csv_export.h"

#include "tools/sfdtool/text_codec.h"

#include <csv.h>

namespace sfdtool {

namespace {

// Quotes are needed around separators, quotes and line breaks, and around spaces at either end,
// which some readers would otherwise trim.
bool NeedsQuotes(const std::string& text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  return text.find_first_of(",\"\r\n") != std::string::npos;
}

void AppendField(std::string& out, const std::string& text) {
  if (!NeedsQuotes(text)) {
    out += text;
    return;
  }
  size_t start = out.size();
  // With no destination csv_write only counts, so the first call sizes the string and the second
  // fills it: the three bytes a"b become "a""b", six bytes.
  size_t needed = csv_write(nullptr, 0, text.data(), text.size());
  out.resize(start + needed);
  csv_write(&out[start], needed, text.data(), text.size());
}

}  // namespace

std::string CollectionToCsv(const MusicRecord* records, size_t count, std::vector<std::string>* notes) {
  std::string out;
  out.reserve(80 + count * 120);
  for (int f = 0; f < FIELD_COUNT; ++f) {
    if (f) out += ',';
    out += FieldNames[f];
  }
  out += "\r\n";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    for (int f = 0; f < FIELD_COUNT; ++f) {
      if (f) out += ',';
      int length = FieldLength(&records[i], f);
      // A length equal to the width means that no zero was found.
      if (length == FieldLayout[f].Width && notes)
        notes->push_back("record " + std::to_string(i + 1) + ": " + FieldNames[f] +
                         " has no terminating zero; exported as the " + std::to_string(length) +
                         " characters its width holds");
      text.clear();
      AppendAnsiAsUtf8(text, FieldPtr(&records[i], f), static_cast<size_t>(length));
      AppendField(out, text);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace sfdtool
