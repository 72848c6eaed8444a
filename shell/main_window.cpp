// Start-up, the main window and the message loop.
#include "shell/main_window.h"

#include "core/database_file.h"
#include "core/record_store.h"
#include "core/search.h"
#include "dialogs/file_names.h"
#include "dialogs/font_dialog.h"
#include "listview/list_view.h"
#include "print/printer_setup.h"
#include "shell/commands.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

#include <cstring>

// Starts the program, runs its message loop and handles the main window's messages. WinMain
// registers the classes, creates the window, opens a file named on the command line and then
// dispatches messages until WM_DESTROY posts the quit message. MAINWNDPROC hands menu commands to
// DoCommand and turns sizes and keys into calls on the list window, which covers the client area
// above the status bar. The handles below are globals shared with the other modules, and OnCreate
// fills several of them while CreateWindow is still running.
HINSTANCE Instance;
HWND MainWindow;
HWND ListWindow;
HMENU MainMenu;
HACCEL AccelTable;
HCURSOR WaitCursor;
// The last hint id from OnMenuSelect, kept so that F1 in an open menu can ask for help on it.
WORD HintId;

// One WNDCLASS serves all three classes: instance, cursor and background carry over, so a field
// that must differ has to be reset before the next RegisterClass.
BOOL RegisterClasses(HINSTANCE instance) {
  WNDCLASS wc;
  std::memset(&wc, 0, sizeof wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "SonafileIcon");
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = "SonafileMenu";
  wc.lpszClassName = "SonafileWClass";
  BOOL registered = RegisterClass(&wc) != 0;

  // Without CS_DBLCLKS the list window would get no double-click messages.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = DISPLAYWNDPROC;
  wc.hIcon = 0;
  wc.lpszMenuName = NULL;
  wc.lpszClassName = "SonafileDisplayClass";
  registered |= RegisterClass(&wc) != 0;

  // The Select Font dialog's sample of the list.
  wc.style = 0;
  wc.lpfnWndProc = SHOWSAMPLEPROC;
  wc.lpszClassName = "Sample Box";
  registered |= RegisterClass(&wc) != 0;
  return registered;
}

int CreateMainWindow(HINSTANCE instance, int show) {
  // Must come before CreateWindow, which sends WM_CREATE before it returns: OnCreate loads the
  // bitmap and creates the list with Instance.
  Instance = instance;
  HWND window = CreateWindow("SonafileWClass", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, 0, 0, instance, NULL);
  if (!window) return 0;
  MainWindow = window;
  MainMenu = GetMenu(window);
  SetRecordMenus(MainWindow, MainMenu, MF_GRAYED);
  AccelTable = LoadAccelerators(instance, "SonafileAccelerators");
  WaitCursor = LoadCursor(0, IDC_WAIT);
  LoadSettings(MainWindow);
  // The window had its sizes, the first one and any placement from the settings, before the
  // settings turned the bar on: lay it out again for the bar.
  if (ShowStatusBar) {
    RECT client;
    GetClientRect(MainWindow, &client);
    SendMessage(MainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  ShowWindow(MainWindow, show);
  UpdateWindow(MainWindow);
  return 1;
}

// Opens and loads the database named on the command line; the whole line is one name.
static void OpenCommandLineFile(LPCSTR command_line) {
  // Twice the length of a valid name, so that the message can still show much of a name that was
  // refused for its length; lstrcpyn cuts the rest.
  char upper[2 * (FILE_NAME_CHARS + 1)];
  // A name too long to be kept as the current file cannot be opened either.
  DbFileHandle = lstrlen(command_line) > FILE_NAME_CHARS ? HFILE_ERROR : OpenFile(command_line, &DbOfStruct, OF_READ);
  // A failed open and an unreadable size both end as -1, so one branch reports them, and it closes
  // the handle only if there is one.
  int64_t size = DbFileHandle != HFILE_ERROR ? GetFileSize64(DbFileHandle) : -1;
  if (size < 0) {
    if (DbFileHandle != HFILE_ERROR) _lclose(DbFileHandle);
    DbFileHandle = HFILE_ERROR;
    lstrcpyn(upper, command_line, sizeof upper);
    AnsiUpper(upper);
    wsprintf(MessageText, "\nCan't open '%s'", upper);
    ShowMessage(GetFocus(), MessageText, STOPBOX);
    return;
  }
  DbFileSize = static_cast<uint64_t>(size);
  char directory[FILE_NAME_CHARS + 1];
  char name[FILE_NAME_CHARS + 1];
  SplitPath(directory, name, command_line);
  lstrcpyn(CurrentFile, name, sizeof CurrentFile);
  // A bare file name has no directory part and leaves CurrentDir as it was.
  if (directory[0]) lstrcpyn(CurrentDir, directory, sizeof CurrentDir);
  if (LoadDatabase()) InvalidateRect(ListWindow, NULL, FALSE);
}

// Under 16-bit Windows a nonzero previous instance has already registered the classes, so only the
// first one does. The exit code is the value given to PostQuitMessage.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  if (!previous && !RegisterClasses(instance)) return 0;
  if (!CreateMainWindow(instance, show)) return 0;
  if (command_line && command_line[0]) OpenCommandLineFile(command_line);

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // A key that became a command goes no further; otherwise it would also be dispatched as an
    // ordinary key press.
    if (TranslateAccelerator(MainWindow, AccelTable, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// Runs inside CreateWindow, before CreateMainWindow has the handle, so it sets MainWindow itself.
// PrinterSettings is read here, ahead of the first SetRecordMenus call, which tests it.
static void OnCreate(HWND window) {
  MainWindow = window;
  ClearStore();
  HighlightRow = 1;
  CaseSensitive = 0;
  FoundRecord = -1;
  PrinterSettings = ReadDefaultPrinter();
  SeparatorBitmap = LoadBitmap(Instance, MAKEINTRESOURCE(IDB_STATUS_SEPARATOR));
  SetDatabaseTitle("");
  // Created with no size; OnSize gives the list its real one.
  ListWindow = CreateWindow("SonafileDisplayClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                            static_cast<HMENU>(LIST_WINDOW_ID), Instance, NULL);
}

// Releases what the window owns and zeroes each handle, so that a later test finds nothing to
// free. PostQuitMessage then ends the loop in WinMain.
static void OnDestroy(HWND window) {
  WinHelp(window, "SONAFILE.HLP", HELP_QUIT, 0);
  ClearStore();
  if (StatusStrip) DeleteObject(StatusStrip);
  StatusStrip = 0;
  if (SeparatorBitmap) DeleteObject(SeparatorBitmap);
  SeparatorBitmap = 0;
  if (PrinterSettings) GlobalFree(PrinterSettings);
  PrinterSettings = 0;
  PostQuitMessage(0);
}

// Gives the list whatever the bar leaves. With the 24-pixel bar a client height of 300 leaves 276,
// and one of 20 leaves 0 rather than a negative height.
static void OnSize(HWND window, int width, int height) {
  if (ShowStatusBar) {
    height = height > STATUS_BAR_HEIGHT ? height - STATUS_BAR_HEIGHT : 0;
    BuildStatusStrip(window);
  }
  MoveWindow(ListWindow, 0, 0, width, height, TRUE);
}

// With ConfirmSettings off the settings are saved without a question. A Cancel at the second
// question keeps the window open, but settings already saved stay saved. ExitProgram asks its own
// questions and calls DestroyWindow directly, so they do not come twice.
static void OnClose(HWND window) {
  if (!ConfirmSettings || ShowMessage(window, "Save current system settings?", YESNO) == IDYES) SaveSettings(window);
  if (QuerySaveChanges(window)) DestroyWindow(window);
}

// The system's printer settings changed: the default printer replaces any other choice.
static void OnPrinterChange() {
  // The old block is freed only after PrinterSettings has its new value, so the global does not
  // point to freed memory.
  HGLOBAL previous = PrinterSettings;
  PrinterSettings = ReadDefaultPrinter();
  if (previous) GlobalFree(previous);
  // The same rule as in SetRecordMenus: printing needs both a printer and records.
  EnableMenuItem(MainMenu, IDM_PRINT, MF_BYCOMMAND | (PrinterSettings && RecordCount ? MF_ENABLED : MF_GRAYED));
}

// Passes keys on to the list as scroll messages, while Up and Down move the highlight. Accelerator
// keys such as Enter or F3 are taken earlier, in WinMain.
static void OnKeyDown(WPARAM key) {
  switch (key) {
    case VK_PRIOR: SendMessage(ListWindow, WM_VSCROLL, SB_PAGEUP, 0); break;
    case VK_NEXT: SendMessage(ListWindow, WM_VSCROLL, SB_PAGEDOWN, 0); break;
    // Home and End move the list sideways, not to the first or last record.
    case VK_END: SendMessage(ListWindow, WM_HSCROLL, SB_BOTTOM, 0); break;
    case VK_HOME: SendMessage(ListWindow, WM_HSCROLL, SB_TOP, 0); break;
    case VK_LEFT: SendMessage(ListWindow, WM_HSCROLL, SB_PAGEUP, 0); break;
    case VK_UP: MoveHighlightUp(); break;
    case VK_RIGHT: SendMessage(ListWindow, WM_HSCROLL, SB_PAGEDOWN, 0); break;
    case VK_DOWN: MoveHighlightDown(); break;
    default: break;
  }
}

static void OnMenuSelect(HWND window, WPARAM item, LPARAM lparam) {
  if (!ShowStatusBar) return;
  WORD flags = LOWORD(lparam);
  WORD id;
  // 0xFFFF means the menu has closed. It has to be tested first, because its bits include
  // MF_POPUP. For a popup the hint is its first item's id less 10: Search starts with IDM_FIND,
  // 410, and gives 400.
  if (flags == 0xFFFF)
    id = IDS_READY;
  else if (flags & MF_POPUP)
    id = static_cast<WORD>(GetMenuItemID(static_cast<HMENU>(item), 0) - 10);
  else
    id = item;
  HintId = id;
  ShowStatus(window, id);
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY: OnDestroy(window); return 0;
    // The casts to short keep the sign of each 16-bit half.
    case WM_SIZE: OnSize(window, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))); return 0;
    // BeginPaint is needed even with the bar hidden: it validates the window, and without it
    // WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      if (ShowStatusBar) ShowStatus(window, IDS_READY);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_COMMAND: DoCommand(MainWindow, wparam); return 0;
    case WM_CLOSE: OnClose(window); return 0;
    // A result of 0, from Cancel or a failed save, refuses the end of the session.
    case WM_QUERYENDSESSION: return QuerySaveChanges(window);
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE: OnPrinterChange(); return 0;
    case WM_KEYDOWN: OnKeyDown(wparam); return 0;
    case WM_MENUSELECT: OnMenuSelect(window, wparam, lparam); return 0;
    // An open menu runs its own message loop, so F1 does not pass through WinMain's; the key state
    // is polled here instead.
    case WM_ENTERIDLE:
      // F1 in an open menu: help on the item or popup last hinted.
      if (wparam == MSGF_MENU && (GetKeyState(VK_F1) & 0x8000)) WinHelp(window, "SONAFILE.HLP", HELP_CONTEXT, HintId);
      return DefWindowProc(window, message, wparam, lparam);
    default: return DefWindowProc(window, message, wparam, lparam);
  }
}
