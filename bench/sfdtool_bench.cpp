// The command-line tool on a full collection (1000 records): export to CSV and import from it,
// each as the whole command does it (reading the file, converting, writing the result), beside
// reading and writing the same bytes raw; and the conversions alone, in memory.
#include "core/record_store.h"
#include "test_support.h"
#include "tools/sfdtool/commands.h"
#include "tools/sfdtool/csv_export.h"
#include "tools/sfdtool/csv_import.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Full fields with accents, commas and quotes, as a well-kept collection has them.
std::vector<MusicRecord> FullCollection() {
  std::vector<MusicRecord> records(RECORD_LIMIT);
  std::memset(records.data(), 0, records.size() * RECORD_SIZE);
  for (int i = 0; i < RECORD_LIMIT; ++i) {
    // clang-format off
    std::string fields[FIELD_COUNT] = {
        "Bj\xF6rk Gu\xF0mundsd\xF3ttir " + std::to_string(i), "Homog\xE9nic, \"live\" in Reykjav\xEDk",
        "One Little Independent", "Electronic", "CD", "BJORK", "1997", "strings, beats; tour edition"};
    // clang-format on
    for (int f = 0; f < FIELD_COUNT; ++f) {
      size_t length = std::min(fields[f].size(), static_cast<size_t>(FieldLayout[f].Width - 1));
      std::memcpy(reinterpret_cast<char*>(&records[i]) + FieldLayout[f].Offset, fields[f].data(), length);
    }
  }
  return records;
}

std::string AsBytes(const std::vector<MusicRecord>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * RECORD_SIZE);
}

int RunQuiet(std::vector<std::string> words, std::FILE* out) {
  words.insert(words.begin(), "sfdtool");
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::FILE* err = std::fopen("/dev/null", "w");
  int status = sfdtool::Run(static_cast<int>(words.size()), argv.data(), out, err);
  std::fclose(err);
  return status;
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY);
  char buffer[1 << 16];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

// The floor the commands stand on: one read of the source, one write (flushed to disk, and put in
// place by rename, as a safe save does) of the result.
void RawCopy(const std::string& from, const std::string& to, size_t write_bytes) {
  std::string bytes = ReadAll(from);
  bytes.resize(write_bytes);
  std::string spare = to + ".new";
  int fd = open(spare.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  fsync(fd);
  close(fd);
  rename(spare.c_str(), to.c_str());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void BM_RecordsToCsv(benchmark::State& state) {
  std::vector<MusicRecord> records = FullCollection();
  for (auto _ : state) benchmark::DoNotOptimize(sfdtool::CollectionToCsv(records.data(), records.size(), nullptr));
}
BENCHMARK(BM_RecordsToCsv)->Unit(benchmark::kMillisecond);

void BM_CsvToRecords(benchmark::State& state) {
  std::vector<MusicRecord> records = FullCollection();
  std::string csv = sfdtool::CollectionToCsv(records.data(), records.size(), nullptr);
  for (auto _ : state) {
    sfdtool::ImportResult result = sfdtool::ImportCsvText(csv, sfdtool::ImportOptions());
    if (result.records.size() != RECORD_LIMIT) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CsvToRecords)->Unit(benchmark::kMillisecond);

// sfdtool export COLLECTION.SFD > FILE.csv
void BM_ExportCommandToStdout(benchmark::State& state) {
  testing_support::TempDir temp;
  std::vector<MusicRecord> records = FullCollection();
  WriteAll(temp.file("full.sfd"), AsBytes(records));
  for (auto _ : state) {
    std::FILE* out = std::fopen(temp.file("full.csv").c_str(), "wb");
    if (RunQuiet({"export", temp.file("full.sfd")}, out) != 0) state.SkipWithError("export failed");
    std::fclose(out);
  }
}
BENCHMARK(BM_ExportCommandToStdout)->Unit(benchmark::kMillisecond);

// The same bytes raw: the collection read, as many bytes as the CSV written (not flushed to disk,
// as the shell's redirection does not).
void BM_ExportRawBytes(benchmark::State& state) {
  testing_support::TempDir temp;
  std::vector<MusicRecord> records = FullCollection();
  WriteAll(temp.file("full.sfd"), AsBytes(records));
  size_t csv_bytes = sfdtool::CollectionToCsv(records.data(), records.size(), nullptr).size();
  for (auto _ : state) {
    std::string bytes = ReadAll(temp.file("full.sfd"));
    bytes.resize(csv_bytes);
    WriteAll(temp.file("full.csv"), bytes);
  }
}
BENCHMARK(BM_ExportRawBytes)->Unit(benchmark::kMillisecond);

// sfdtool export COLLECTION.SFD -o FILE.csv --force: written safely, flushed to disk.
void BM_ExportCommandToFile(benchmark::State& state) {
  testing_support::TempDir temp;
  WriteAll(temp.file("full.sfd"), AsBytes(FullCollection()));
  for (auto _ : state)
    if (RunQuiet({"export", temp.file("full.sfd"), "-o", temp.file("full.csv"), "--force"}, stdout) != 0)
      state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportCommandToFile)->Unit(benchmark::kMillisecond);

// sfdtool import FILE.csv -o COLLECTION.SFD --force: written as the program saves.
void BM_ImportCommand(benchmark::State& state) {
  testing_support::TempDir temp;
  std::vector<MusicRecord> records = FullCollection();
  WriteAll(temp.file("full.csv"), sfdtool::CollectionToCsv(records.data(), records.size(), nullptr));
  for (auto _ : state)
    if (RunQuiet({"import", temp.file("full.csv"), "-o", temp.file("full.sfd"), "--force"}, stdout) != 0)
      state.SkipWithError("import failed");
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);

// The floor of both file commands: one file read, the other written, flushed and renamed into place.
void BM_ExportRawSafeWrite(benchmark::State& state) {
  testing_support::TempDir temp;
  std::vector<MusicRecord> records = FullCollection();
  WriteAll(temp.file("full.sfd"), AsBytes(records));
  size_t csv_bytes = sfdtool::CollectionToCsv(records.data(), records.size(), nullptr).size();
  for (auto _ : state) RawCopy(temp.file("full.sfd"), temp.file("full.csv"), csv_bytes);
}
BENCHMARK(BM_ExportRawSafeWrite)->Unit(benchmark::kMillisecond);

void BM_ImportRawSafeWrite(benchmark::State& state) {
  testing_support::TempDir temp;
  std::vector<MusicRecord> records = FullCollection();
  WriteAll(temp.file("full.csv"), sfdtool::CollectionToCsv(records.data(), records.size(), nullptr));
  for (auto _ : state) RawCopy(temp.file("full.csv"), temp.file("full.sfd"), RECORD_LIMIT * RECORD_SIZE);
}
BENCHMARK(BM_ImportRawSafeWrite)->Unit(benchmark::kMillisecond);

}  // namespace
