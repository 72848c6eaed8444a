/*
 * Lets a test call the tool's entry point directly and build, save, load and compare record files
 * as raw bytes. A test typically writes a collection, runs a command on its path and reads the
 * result back. Files hold the records' memory image, with no header or conversion, so all the
 * helpers rely on a record taking exactly RECORD_SIZE bytes.
 */
#include "tool_test_support.h"

#include "tools/sfdtool/commands.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tool_testing {

namespace {

// Takes ownership of the file: it is read from the start, since writing left the position at the
// end, and closing it also deletes a tmpfile.
std::string Drain(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

Outcome RunTool(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"sfdtool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers go into the strings of words, so words must not change from here until Run
  // returns. The null added after them is not counted in argc.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome outcome;
  outcome.status = sfdtool::Run(static_cast<int>(words.size()), argv.data(), out, err);
  outcome.out = Drain(out);
  outcome.err = Drain(err);
  return outcome;
}

MusicRecord MakeRecord(const std::vector<std::string>& fields) {
  MusicRecord record;
  std::memset(&record, 0, sizeof record);
  for (size_t f = 0; f < fields.size() && f < FIELD_COUNT; ++f) {
    // Text longer than its field is cut to the width, and text that fills the field has no zero
    // behind it.
    size_t length = std::min(fields[f].size(), static_cast<size_t>(FieldLayout[f].Width));
    std::memcpy(reinterpret_cast<char*>(&record) + FieldLayout[f].Offset, fields[f].data(), length);
  }
  return record;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<MusicRecord> ReadRecords(const std::string& path) {
  std::string bytes = ReadText(path);
  // The division rounds down, so an incomplete record at the end of the file is dropped.
  std::vector<MusicRecord> records(bytes.size() / RECORD_SIZE);
  std::memcpy(records.data(), bytes.data(), records.size() * RECORD_SIZE);
  return records;
}

void WriteRecords(const std::string& path, const std::vector<MusicRecord>& records) {
  WriteText(path, std::string(reinterpret_cast<const char*>(records.data()), records.size() * RECORD_SIZE));
}

bool SameRecords(const std::vector<MusicRecord>& a, const std::vector<MusicRecord>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * RECORD_SIZE) == 0;
}

}  // namespace tool_testing
