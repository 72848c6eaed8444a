#include "tools/sfdtool/collection_check.h"

#include "tools/sfdtool/text_codec.h"

namespace sfdtool {

std::vector<RecordProblem> FindRecordProblems(const MusicRecord* records, size_t count) {
  std::vector<RecordProblem> problems;
  for (size_t i = 0; i < count; ++i) {
    for (int f = 0; f < FIELD_COUNT; ++f) {
      const char* text = FieldPtr(&records[i], f);
      int length = FieldLength(&records[i], f);
      if (length == FieldLayout[f].Width)
        problems.push_back({i + 1, f, std::string(FieldNames[f]) + " has no terminating zero"});
      for (int k = 0; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(text[k]);
        if (!IsAnsiControl(c)) continue;
        problems.push_back(
            {i + 1, f,
             std::string(FieldNames[f]) + " holds " + DescribeControl(c) + " at character " + std::to_string(k + 1)});
        break;  // one control per field is enough to find it
      }
    }
  }
  return problems;
}

std::string DescribeProblem(const MusicRecord* records, const RecordProblem& problem) {
  // The record is named by its first two fields so it can be found in the list, cut short and
  // shown without its controls.
  const MusicRecord& record = records[problem.record - 1];
  std::string name;
  for (int f : {FIELD_ARTIST, FIELD_TITLE}) {
    std::string part;
    const char* text = FieldPtr(&record, f);
    int length = FieldLength(&record, f);
    for (int k = 0; k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(text[k]);
      char shown = IsAnsiControl(c) ? ' ' : static_cast<char>(c);
      part += shown;
    }
    std::string utf8;
    AppendAnsiAsUtf8(utf8, part.data(), part.size());
    if (utf8.empty()) continue;
    if (!name.empty()) name += ", ";
    name += utf8;
  }
  std::string line = "record " + std::to_string(problem.record);
  if (!name.empty()) line += " (" + name + ")";
  return line + ": " + problem.text;
}

}  // namespace sfdtool
