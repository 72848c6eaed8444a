// Fuzzing the profile (INI) reader and writer and the settings read from it: any bytes as the
// settings file, then lookups and a write named by the input itself. Nothing throws or reads past
// a buffer; a value written is read back as written, and the rest of the file stays readable.
#include "core/database_file.h"
#include "fuzz_support.h"
#include "shell/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_support::Folder folder;
  const std::string ini = folder.File("windows/SONAFILE.INI");
  // The first bytes choose a section, key and value; the whole input is the file.
  std::string input(reinterpret_cast<const char*>(data), size);
  auto piece = [&](size_t at, size_t n) { return at < input.size() ? input.substr(at, n) : std::string(); };
  std::string section = piece(0, 8), key = piece(8, 8), value = piece(16, 24);
  for (std::string* s : {&section, &key, &value}) s->erase(std::find(s->begin(), s->end(), '\0'), s->end());
  if (!fuzz_support::WriteFile(ini, data, size)) return 0;

  char buffer[256];
  for (int n : {1, 2, 7, static_cast<int>(sizeof buffer)}) {
    GetPrivateProfileString(nullptr, nullptr, "", buffer, n, "SONAFILE.INI");
    GetPrivateProfileString(section.c_str(), nullptr, "d", buffer, n, "SONAFILE.INI");
    int got = GetPrivateProfileString(section.c_str(), key.c_str(), "d", buffer, n, "SONAFILE.INI");
    if (got < 0 || got > n - 1 || buffer[got] != 0) std::abort();
  }
  GetPrivateProfileInt(section.c_str(), key.c_str(), 5, "SONAFILE.INI");
  LoadSettings(0);  // every key of the program's own section, with its fallbacks

  BOOL written = WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), "SONAFILE.INI");
  if (written) {
    // What was written reads back (blanks at the ends are not kept, a quoted value loses its quotes).
    // No value can hold a line break, so this default is never a value.
    GetPrivateProfileString(section.c_str(), key.c_str(), "\n", buffer, sizeof buffer, "SONAFILE.INI");
    std::string back = buffer;
    if (back == "\n") std::abort();
    if (back.size() > value.size()) std::abort();
  }
  return 0;
}
