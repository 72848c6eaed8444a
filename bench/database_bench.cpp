// Loading and saving a full database (1000 records, 256,000 bytes) beside what the same bytes
// cost in one system call, and start-up to the first painted frame with that file: inside one
// process, and in a fresh one.
#include "core/database_file.h"
#include "core/record_store.h"
#include "driver/session.h"
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "resources/resources.h"
#include "shell/message_box.h"
#include "test_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileBytes = RECORD_LIMIT * RECORD_SIZE;

std::vector<unsigned char> FullDatabase() {
  std::vector<unsigned char> bytes(kFileBytes, 0);
  for (int i = 0; i < RECORD_LIMIT; i++) {
    auto* record = reinterpret_cast<MusicRecord*>(&bytes[static_cast<size_t>(i) * RECORD_SIZE]);
    std::string artist = "Artist " + std::to_string(i);
    std::memcpy(record->Artist, artist.c_str(), artist.size() + 1);
    std::memcpy(record->Title, "Some Title", 11);
    std::memcpy(record->Year, "1980", 5);
  }
  return bytes;
}

std::string* shown_message;
int RecordMessage(HWND, LPCSTR text, LPCSTR) {
  *shown_message = text;
  return 1;
}

// A folder with a full database, the program's state pointing at it, and boxes caught.
struct DatabaseFolder {
  testing_support::TempDir temp;
  std::string message;
  std::string dos_dir = kernel::HostPathToDos(temp.path());
  DatabaseFolder() {
    testing_support::WriteBytes(temp.file("full.sfd"), FullDatabase());
    shown_message = &message;
    MessageHook = RecordMessage;
    lstrcpyn(CurrentDir, (dos_dir + "\\").c_str(), sizeof CurrentDir);
    lstrcpyn(CurrentFile, "full.sfd", sizeof CurrentFile);
  }
  ~DatabaseFolder() {
    ClearStore();
    MessageHook = nullptr;
  }
  bool Load() {
    std::string path = dos_dir + "\\full.sfd";
    DbFileHandle = OpenFile(path.c_str(), &DbOfStruct, OF_READ);
    DbFileSize = static_cast<uint64_t>(GetFileSize64(DbFileHandle));
    lstrcpyn(CurrentFile, "full.sfd", sizeof CurrentFile);
    return LoadDatabase() == 1 && RecordCount == RECORD_LIMIT;
  }
};

// LoadDatabase alone, on the file opened for it as the program opens it.
void BM_LoadDatabase(benchmark::State& state) {
  DatabaseFolder folder;
  const std::string path = folder.dos_dir + "\\full.sfd";
  for (auto _ : state) {
    state.PauseTiming();
    DbFileHandle = OpenFile(path.c_str(), &DbOfStruct, OF_READ);
    DbFileSize = static_cast<uint64_t>(GetFileSize64(DbFileHandle));
    lstrcpyn(CurrentFile, "full.sfd", sizeof CurrentFile);
    state.ResumeTiming();
    if (LoadDatabase() != 1 || RecordCount != RECORD_LIMIT) {
      state.SkipWithError(("load failed: " + folder.message).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_LoadDatabase);

// The yardstick: the same bytes in one read() from an open file.
void BM_ReadBaselineOneCall(benchmark::State& state) {
  DatabaseFolder folder;
  std::vector<char> buffer(kFileBytes);
  int fd = ::open(folder.temp.file("full.sfd").c_str(), O_RDONLY);
  for (auto _ : state) {
    if (::pread(fd, buffer.data(), buffer.size(), 0) != static_cast<ssize_t>(kFileBytes)) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ReadBaselineOneCall);

// The least the program's own calls ask for: the blocks it allocates zero-filled, the file read
// into memory, and each record moved into its place by its own call.
void BM_LoadFloor(benchmark::State& state) {
  DatabaseFolder folder;
  std::vector<char> buffer(kFileBytes), records(kFileBytes);
  int fd = ::open(folder.temp.file("full.sfd").c_str(), O_RDONLY);
  for (auto _ : state) {
    std::memset(records.data(), 0, records.size());
    if (::pread(fd, buffer.data(), buffer.size(), 0) != static_cast<ssize_t>(kFileBytes)) {
      state.SkipWithError("short read");
      break;
    }
    for (size_t at = 0; at < kFileBytes; at += RECORD_SIZE) {
      std::memcpy(records.data() + at, buffer.data() + at, RECORD_SIZE);
      benchmark::ClobberMemory();
    }
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_LoadFloor);

// Opening counts too when the user opens a file: the program's OpenFile and LoadDatabase beside
// open, read and close.
void BM_OpenAndLoadDatabase(benchmark::State& state) {
  DatabaseFolder folder;
  for (auto _ : state) {
    if (!folder.Load()) {
      state.SkipWithError(("load failed: " + folder.message).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_OpenAndLoadDatabase);

void BM_OpenReadCloseBaseline(benchmark::State& state) {
  DatabaseFolder folder;
  std::vector<char> buffer(kFileBytes);
  std::string path = folder.temp.file("full.sfd");
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(kFileBytes)) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_OpenReadCloseBaseline);

// Saving writes a new file, flushes it to disk and only then replaces the old one.
void BM_SaveDatabase(benchmark::State& state) {
  DatabaseFolder folder;
  if (!folder.Load()) {
    state.SkipWithError(("load failed: " + folder.message).c_str());
    return;
  }
  for (auto _ : state) {
    if (SaveDatabase() != 1) {
      state.SkipWithError(("save failed: " + folder.message).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_SaveDatabase)->UseRealTime();

// The same bytes in one write; with Arg 1 also flushed, as the save does, to show what the
// safety costs by itself.
void BM_WriteBaselineOneCall(benchmark::State& state) {
  DatabaseFolder folder;
  std::vector<unsigned char> bytes = FullDatabase();
  std::string path = folder.temp.file("out.sfd");
  const bool flush = state.range(0) != 0;
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (flush) ::fsync(fd);
    ::close(fd);
    if (n != static_cast<ssize_t>(kFileBytes)) {
      state.SkipWithError("short write");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_WriteBaselineOneCall)->Arg(0)->Arg(1)->UseRealTime();

// From starting the program with the full file to its first painted frame, when it first waits
// for input.
void BM_StartupToFirstFrame(benchmark::State& state) {
  DatabaseFolder folder;
  MessageHook = nullptr;  // boxes are the platform's here; a box would show in the title check
  const platform::Program program = {WinMain, &SonafileResources, "SONAFILE"};
  for (auto _ : state) {
    driver::Session session;
    if (!session.Start(program, {folder.temp.file("full.sfd")})) {
      state.SkipWithError(session.Error().c_str());
      break;
    }
    state.PauseTiming();
    bool loaded = session.ActiveTitle() == "Sonafile - FULL.SFD";
    session.End();
    // The platform's reset took the store's blocks with it; forget their handles.
    std::memset(BlockTable, 0, sizeof BlockTable);
    std::memset(RecordTable, 0, sizeof RecordTable);
    BlockCount = 0;
    RecordCount = 0;
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError("the file was not loaded at start-up");
      break;
    }
  }
}
BENCHMARK(BM_StartupToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same start-up as a user's: a fresh process (the program itself, headless) from its start
// to its first frame with the full file, checking the title and ending there. Nothing is known
// to it yet: the libraries, fontconfig, the fonts, the file are all found afresh.
void BM_ColdStartupToFirstFrame(benchmark::State& state) {
  DatabaseFolder folder;
  const std::string script = folder.temp.file("title.sfs");
  const std::string line = "expect-title Sonafile - FULL.SFD\n";
  testing_support::WriteBytes(script, std::vector<unsigned char>(line.begin(), line.end()));
  const std::string windows = "SONAFILE_WINDIR=" + folder.temp.file("windows");
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SONAFILE_WINDIR=", 16) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(windows.c_str()));
  env.push_back(nullptr);
  const std::string file = folder.temp.file("full.sfd");
  const char* argv[] = {SONAFILE_BINARY, "--headless", "--script", script.c_str(), file.c_str(), nullptr};
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, SONAFILE_BINARY, nullptr, nullptr, const_cast<char* const*>(argv), env.data()) != 0) {
      state.SkipWithError("the program could not be started");
      break;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not start with the file");
      break;
    }
  }
}
BENCHMARK(BM_ColdStartupToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
