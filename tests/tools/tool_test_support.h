// Running the tool's commands inside a test, and collections made to order.
#pragma once
#include "core/record_store.h"

#include <string>
#include <vector>

namespace tool_testing {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs "sfdtool ARGS..." in this process, with its standard output and errors captured.
Outcome RunTool(const std::vector<std::string>& args);

// A record with the given fields in storage order (missing ones empty), zero behind its text.
MusicRecord MakeRecord(const std::vector<std::string>& fields);

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
std::vector<MusicRecord> ReadRecords(const std::string& path);
void WriteRecords(const std::string& path, const std::vector<MusicRecord>& records);

// Collections that differ only in their bytes behind the text, so comparing whole records
// compares the text.
bool SameRecords(const std::vector<MusicRecord>& a, const std::vector<MusicRecord>& b);

}  // namespace tool_testing
