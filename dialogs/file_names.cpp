// File-name rules shared by the file dialogs, loading and saving.
#include "dialogs/file_names.h"

#include <cstring>

// TakePatternExt must run after FilePattern changes, so that DefaultExt follows it and
// AddDefaultExt appends the new extension.
char FilePattern[PATTERN_CHARS + 1] = "*.SFD";
char DefaultExt[EXT_CHARS + 1] = ".SFD";

void SplitPath(LPSTR directory, LPSTR name, LPCSTR path) {
  const int kOut = 128;  // what both outputs are guaranteed to hold
  directory[0] = 0;
  lstrcpyn(name, path, kOut);
  if (!path[0]) return;
  LPCSTR p = path + lstrlen(path);
  do {
    // AnsiPrev steps by whole characters, so a double-byte character whose second byte equals a
    // backslash does not split the path.
    p = AnsiPrev(path, p);
    if (*p == '\\' || *p == ':') {
      int dir_length = static_cast<int>(p - path) + 1;
      // The count includes the zero: "C:\DB\*.SFD" gives dir_length 6, and a count of 7 copies
      // "C:\DB\".
      lstrcpyn(directory, path, dir_length + 1 < kOut ? dir_length + 1 : kOut);
      lstrcpyn(name, p + 1, kOut);
      return;
    }
  } while (p > path);
}

BOOL HasWildcards(LPCSTR text) { return std::strpbrk(text, "*?") != nullptr; }

// The file's own name: what follows the last "\" or ":".
static LPCSTR NamePart(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR p = path; *p; p = AnsiNext(p))
    if (*p == '\\' || *p == ':') name = p + 1;
  return name;
}

int AddDefaultExt(LPSTR name, int size) {
  LPCSTR own = NamePart(name);
  if (std::strchr(own, '.')) return 1;
  int length = lstrlen(name);
  int ext_length = lstrlen(DefaultExt);
  // The 1 is the terminating zero: with ".SFD" and size 128, names up to 123 characters fit.
  if (length + ext_length + 1 > size) return 0;
  BOOL capitals = FALSE;
  for (LPCSTR p = own; *p; p++) capitals |= IsCharUpper(*p);
  lstrcpy(name + length, DefaultExt);
  if (!capitals) AnsiLower(name + length);
  return 1;
}

void TakePatternExt() {
  LPCSTR dot = std::strchr(FilePattern, '.');
  // Tested from the first dot on: "*.TXT" passes despite its star, "*.*" leaves DefaultExt alone.
  if (!dot || HasWildcards(dot)) return;
  if (lstrlen(dot) > EXT_CHARS) return;
  lstrcpy(DefaultExt, dot);
}
