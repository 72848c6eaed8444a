// The settings file SONAFILE.INI, section SONAFILE: read once at start-up, written at the end.
#include "shell/settings.h"

#include <climits>

#include "core/database_file.h"
#include "core/record_store.h"
#include "core/sort_engine.h"
#include "shell/commands.h"
#include "shell/main_window.h"

BOOL ShowIndex;
BOOL ShowStatusBar;
BOOL ConfirmDelete = 1;
BOOL ConfirmSettings;

static const char kSection[] = "SONAFILE";
static const char kFile[] = "SONAFILE.INI";

// The list's column order of the View key, as positions of the field mask.
static const int kViewOrder[MASK_COUNT] = {MASK_ARTIST, MASK_TITLE, MASK_LABEL,    MASK_CLASS,
                                           MASK_FORMAT, MASK_YEAR,  MASK_SORTNAME, MASK_KEYWORDS};

// Reads up to count decimal numbers (blanks skipped, an optional sign, digits) and stops at the
// first that cannot be read; the values not read keep what they held.
static int ReadNumbers(LPCSTR text, int* values, int count) {
  int read = 0;
  const char* p = text;
  while (read < count) {
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') break;
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
      // A number too large for any setting is held at a bound, out of every range, instead of
      // wrapping round to a valid value.
      value = value * 10 + (*p - '0');
      if (value > INT_MAX) value = INT_MAX;
      p++;
    }
    values[read++] = static_cast<int>(negative ? -value : value);
  }
  return read;
}

static void ReadList(LPCSTR key, LPCSTR def, int* values, int count) {
  char text[35];
  GetPrivateProfileString(kSection, key, def, text, sizeof text, kFile);
  for (int i = 0; i < count; i++) values[i] = 0;
  ReadNumbers(text, values, count);
}

// A one-number setting, read with its sign and without wrapping, so that "-1" or a huge number
// gets the fallback and never passes for 0 or 1.
static BOOL Flag(LPCSTR key, int def, int fallback) {
  char text[35];
  GetPrivateProfileString(kSection, key, "", text, sizeof text, kFile);
  int value = def;
  if (text[0]) {
    value = fallback;
    ReadNumbers(text, &value, 1);
  }
  return value == 0 || value == 1 ? value : fallback;
}

// The placement read from the file, unless it would leave the window out of the user's reach:
// a side smaller than the system lets a window be sized to takes the size the system gave the
// window, and a side larger than the screen is cut to it; a window so resized, or one whose
// caption cannot be taken hold of (above or below the screen, or less than a grip of it on the
// screen beside), is moved wholly onto the screen. The numbers may be anything an int holds;
// sums are taken in 64 bits.
static void PlaceMainWindow(HWND main_window, int x, int y, int width, int height) {
  RECT given = {0, 0, 0, 0};
  GetWindowRect(main_window, &given);
  const long long screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  const long long caption = GetSystemMetrics(SM_CYCAPTION);
  const long long grip = 32;
  long long left = x, top = y, w = width, h = height;
  bool resized = false;
  if (w < GetSystemMetrics(SM_CXMINTRACK)) w = given.right - given.left, resized = true;
  if (h < GetSystemMetrics(SM_CYMINTRACK)) h = given.bottom - given.top, resized = true;
  if (w > screen_w) w = screen_w, resized = true;
  if (h > screen_h) h = screen_h, resized = true;
  bool reachable = top >= 0 && top + caption <= screen_h && left + w >= grip && left <= screen_w - grip;
  if (resized || !reachable) {
    if (left > screen_w - w) left = screen_w - w;
    if (top > screen_h - h) top = screen_h - h;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
  }
  SetWindowPos(main_window, HWND_TOP, static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
               static_cast<int>(h), SWP_NOACTIVATE);
}

void LoadSettings(HWND main_window) {
  int place[4];
  ReadList("WinPos", "0 0 0 0", place, 4);
  if (place[2] != 0 && place[3] != 0) PlaceMainWindow(main_window, place[0], place[1], place[2], place[3]);

  ShowIndex = Flag("Index", 0, 0);
  CheckMenuItem(MainMenu, IDM_INDEX, ShowIndex ? MF_CHECKED : MF_UNCHECKED);
  ShowStatusBar = Flag("Status", 0, 0);
  CheckMenuItem(MainMenu, IDM_STATUSBAR, ShowStatusBar ? MF_CHECKED : MF_UNCHECKED);

  int view[MASK_COUNT];
  ReadList("View", "1 1 1 1 1 1 1 1", view, MASK_COUNT);
  for (int i = 0; i < MASK_COUNT; i++)
    ViewMask[kViewOrder[i]] = view[i] == 0 ? 0 : 1;  // anything but 0 or 1 shows the field
  CheckViewMenu();

  ConfirmDelete = Flag("ConfirmDelete", 1, 1);
  ConfirmSettings = Flag("ConfirmSettings", 0, 0);

  int sort[7];
  ReadList("Sort", "0 0 7 0 7 0 0", sort, 7);
  // The first key can never be None; a bad one falls back to Sort Name.
  SortSpec.Keys[0].Field = sort[0] >= 0 && sort[0] <= 6 ? sort[0] : 5;
  for (int k = 1; k < 3; k++)
    SortSpec.Keys[k].Field = sort[2 * k] >= 0 && sort[2 * k] <= SORT_NONE ? sort[2 * k] : SORT_NONE;
  for (int k = 0; k < 3; k++) SortSpec.Keys[k].Order = sort[2 * k + 1] == 1 ? 1 : 0;
  SortSpec.AutoSort = sort[6];

  int print[MASK_COUNT];
  ReadList("Print", "1 1 1 1 1 1 0 0", print, MASK_COUNT);
  for (int i = 0; i < MASK_COUNT; i++) {
    BYTE fallback = i < MASK_SORTNAME ? 1 : 0;
    PrintMask[i] = print[i] == 0 || print[i] == 1 ? static_cast<BYTE>(print[i]) : fallback;
  }

  GetPrivateProfileString(kSection, "LastDir", "", CurrentDir, sizeof CurrentDir, kFile);
}

static void WriteValue(LPCSTR key, LPCSTR value) {
  // A setting that cannot be written is not worth stopping the program's end for.
  WritePrivateProfileString(kSection, key, value, kFile);
}

void SaveSettings(HWND main_window) {
  char text[64];
  // The normal rectangle is read, not restored: when the user then cancels the end of the
  // program, a maximized or minimized window stays as it was.
  RECT r = {0, 0, 0, 0};
  WINDOWPLACEMENT placement;
  if ((IsIconic(main_window) || IsZoomed(main_window)) && GetWindowPlacement(main_window, &placement))
    r = placement.rcNormalPosition;
  else
    GetWindowRect(main_window, &r);
  wsprintf(text, "%d %d %d %d", r.left, r.top, r.right - r.left, r.bottom - r.top);
  WriteValue("WinPos", text);
  wsprintf(text, "%d", ShowIndex ? 1 : 0);
  WriteValue("Index", text);
  wsprintf(text, "%d", ShowStatusBar ? 1 : 0);
  WriteValue("Status", text);
  int view[MASK_COUNT];
  for (int i = 0; i < MASK_COUNT; i++) view[i] = ViewMask[kViewOrder[i]];
  wsprintf(text, "%d %d %d %d %d %d %d %d", view[0], view[1], view[2], view[3], view[4], view[5], view[6], view[7]);
  WriteValue("View", text);
  wsprintf(text, "%d", ConfirmDelete);
  WriteValue("ConfirmDelete", text);
  wsprintf(text, "%d", ConfirmSettings);
  WriteValue("ConfirmSettings", text);
  wsprintf(text, "%d %d %d %d %d %d %d", SortSpec.Keys[0].Field, SortSpec.Keys[0].Order, SortSpec.Keys[1].Field,
           SortSpec.Keys[1].Order, SortSpec.Keys[2].Field, SortSpec.Keys[2].Order, SortSpec.AutoSort);
  WriteValue("Sort", text);
  wsprintf(text, "%d %d %d %d %d %d %d %d", PrintMask[0], PrintMask[1], PrintMask[2], PrintMask[3], PrintMask[4],
           PrintMask[5], PrintMask[6], PrintMask[7]);
  WriteValue("Print", text);
  WriteValue("LastDir", CurrentDir);
}
