// Fuzzing the database loader: any bytes as a collection file. A file is loaded or refused with
// its message, never read past; what loads is read field by field within each width and saved
// back byte for byte the same through the safe save.
#include "core/database_file.h"
#include "core/file_save.h"
#include "core/record_store.h"
#include "fuzz_support.h"
#include "shell/message_box.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int NoBox(HWND, LPCSTR, LPCSTR) { return IDOK; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_support::Folder folder;
  MessageHook = NoBox;
  const std::string host = folder.File("input.sfd");
  if (!fuzz_support::WriteFile(host, data, size)) return 0;

  const std::string dos = fuzz_support::Dos(host);
  DbFileHandle = OpenFile(dos.c_str(), &DbOfStruct, OF_READ);
  if (DbFileHandle == HFILE_ERROR) return 0;
  DbFileSize = static_cast<uint64_t>(GetFileSize64(DbFileHandle));
  lstrcpyn(CurrentFile, "input.sfd", sizeof CurrentFile);
  lstrcpyn(CurrentDir, (fuzz_support::Dos(folder.path()) + "\\").c_str(), sizeof CurrentDir);

  if (LoadDatabase()) {
    if (RecordCount * static_cast<size_t>(RECORD_SIZE) != size) std::abort();
    char text[64];
    for (WORD i = 0; i < RecordCount; i++)
      for (int f = 0; f < FIELD_COUNT; f++) {
        GetFieldText(RecordTable[i], f, text, sizeof text);
        if (static_cast<int>(std::strlen(text)) != FieldLength(RecordTable[i], f) ||
            FieldLength(RecordTable[i], f) > FieldLayout[f].Width)
          std::abort();
      }
    // Saved unchanged, the file is byte for byte what was loaded.
    const std::string copy = fuzz_support::Dos(folder.File("copy.sfd"));
    if (!WriteRecordFile(copy.c_str(), RecordTable, RecordCount, nullptr)) std::abort();
    if (fuzz_support::ReadFile(folder.File("copy.sfd")) != std::vector<unsigned char>(data, data + size)) std::abort();
  } else if (RecordCount != 0 || CurrentFile[0] != 0 || DbFileHandle != HFILE_ERROR) {
    std::abort();  // a refused file leaves an empty, untitled database with nothing open
  }
  ClearStore();
  return 0;
}
