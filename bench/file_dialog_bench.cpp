// The File Open dialog over a folder of 1000 collections: one listing of the folder as the Files
// list takes it (with no name, or one in ten, needing an alias), beside reading the folder's
// names alone; and the whole dialog opened by the menu and closed with Escape.
#include "core/database_file.h"
#include "core/record_store.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_names.h"
#include "driver/session.h"
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "resources/resources.h"
#include "test_support.h"
#include "user/dialog_directory.h"

#include <benchmark/benchmark.h>
#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;

// 1000 files of one record, named as people name them; every tenth one with a character that
// Windows-1252 lacks when `strangers` is set.
struct Folder {
  testing_support::TempDir temp;
  std::string dos = kernel::HostPathToDos(temp.path());
  explicit Folder(bool strangers) {
    std::vector<unsigned char> record(RECORD_SIZE, 0);
    for (int i = 0; i < kFiles; i++) {
      std::string name = "Collection " + std::to_string(i) + (strangers && i % 10 == 0 ? " \xE2\x99\xAB" : "") + ".sfd";
      testing_support::WriteBytes(temp.file(name), record);
    }
  }
};

void BM_ListFolderAsTheFilesList(benchmark::State& state) {
  Folder folder(state.range(0) != 0);
  platform::ResetPlatform();
  std::string spec = folder.dos + "\\*.SFD";
  std::vector<std::string> names;
  for (auto _ : state) {
    if (!user::directory::ListEntries(spec.c_str(), 0, &names) || names.size() != kFiles) {
      state.SkipWithError("the folder was not listed whole");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFolderAsTheFilesList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What reading the names costs by itself.
void BM_ReadFolderBaseline(benchmark::State& state) {
  Folder folder(false);
  for (auto _ : state) {
    int n = 0;
    if (DIR* d = opendir(folder.temp.path().c_str())) {
      while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
      closedir(d);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadFolderBaseline)->Unit(benchmark::kMicrosecond);

// File > Open... to the dialog painted with its lists, and Escape.
void BM_OpenDialogOverTheFolder(benchmark::State& state) {
  Folder folder(false);
  {
    std::ofstream ini(folder.temp.windows_dir() + "/SONAFILE.INI");
    ini << "[SONAFILE]\nLastDir=" << folder.dos << "\n";
  }
  CurrentDir[0] = 0;
  const platform::Program program = {WinMain, &SonafileResources, "SONAFILE"};
  driver::Session session;
  if (!session.Start(program, {})) {
    state.SkipWithError(session.Error().c_str());
    return;
  }
  for (auto _ : state) {
    if (!session.ChooseMenu("File", "Open...") || session.ActiveTitle() != "File Open") {
      state.SkipWithError(("no File Open dialog: " + session.Error()).c_str());
      break;
    }
    session.Key("escape");
  }
  session.End();
}
BENCHMARK(BM_OpenDialogOverTheFolder)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
