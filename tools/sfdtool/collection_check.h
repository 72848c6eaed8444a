// Whether the program will load a collection file, and which records hold damaged fields.
#pragma once
#include "core/record_store.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sfdtool {

struct RecordProblem {
  size_t record = 0;  // from 1, as the list counts them
  int field = 0;      // RecordField
  std::string text;   // what is wrong, in a user's words
};

// Every field without its terminating zero, and every field holding a control character (a line
// break, a tab, a byte Windows-1252 has no character for), which the list cannot show as text.
std::vector<RecordProblem> FindRecordProblems(const MusicRecord* records, size_t count);

// "record 12 (Abba, Arrival): Title has no terminating zero", for the command line.
std::string DescribeProblem(const MusicRecord* records, const RecordProblem& problem);

}  // namespace sfdtool
