// File-name rules shared by the file dialogs, loading and saving.
#include "dialogs/file_names.h"

void SplitPath(LPSTR directory, LPSTR name, LPCSTR path) {
  const int kOut = 128;  // what both outputs are guaranteed to hold
  directory[0] = 0;
  lstrcpyn(name, path, kOut);
  if (!path[0]) return;
  LPCSTR p = path + lstrlen(path);
  do {
    p = AnsiPrev(path, p);
    if (*p == '\\' || *p == ':') {
      int dir_length = static_cast<int>(p - path) + 1;
      lstrcpyn(directory, path, dir_length + 1 < kOut ? dir_length + 1 : kOut);
      lstrcpyn(name, p + 1, kOut);
      return;
    }
  } while (p > path);
}
