// The printer settings block, the default printer of WIN.INI, the Printer setup dialog and the
// printer driver it sets up.
#include "print/printer_setup.h"

#include "core/record_store.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>
#include <vector>

// Keeps the chosen printer in a movable memory block and leads it from WIN.INI, through the setup
// dialog and the driver, to a printer device context. The dialog works on its own copy, held as a
// window property, and lists each printer and port with the device string hidden behind a tab.
// Choosing a line parses that string, loads the driver and swaps the copy for a block built from
// the driver's settings. On OK the block's handle is the dialog's result, and ChoosePrinter then
// frees the block in use and installs the new one.
HGLOBAL PrinterSettings;

// Copies text up to one of the delimiters (or its end) into out, cut to size - 1 characters;
// returns where the copy stopped.
static LPCSTR CopyUntil(LPCSTR text, LPCSTR delimiters, LPSTR out, int size) {
  // The returned position counts the whole part, not the part that fitted, so the tail of a name
  // that was cut never turns up as the start of the next part.
  int length = 0;
  while (text[length] && !std::strchr(delimiters, text[length])) length++;
  int kept = length < size - 1 ? length : size - 1;
  std::memcpy(out, text, static_cast<size_t>(kept));
  out[kept] = 0;
  return text + length;
}

// Cuts the text in order: device, driver, port. "Laser=pcl,LPT1:" gives "Laser", "pcl" and
// "LPT1:"; with add_extension the driver becomes "pcl.DRV", the file name LoadLibrary needs.
void ParseDeviceString(LPCSTR text, BOOL add_extension, LPSTR driver, LPSTR device, LPSTR port) {
  LPCSTR p = CopyUntil(text, "=,", device, DEVICE_NAME_SIZE);
  // A delimiter is stepped over only when there is one. At the end of the text p stays on the
  // zero, so missing parts come out as empty strings.
  if (*p) p++;
  p = CopyUntil(p, ",", driver, DRIVER_NAME_SIZE);
  if (add_extension && driver[0] && !std::strchr(driver, '.')) {
    // Cutting at index 45 leaves 45 characters, and ".DRV" with its zero fills the 50 bytes
    // exactly.
    driver[DRIVER_NAME_SIZE - 5] = 0;  // room for the extension
    lstrcat(driver, ".DRV");
  }
  if (*p) p++;
  // With no delimiters the copy runs to the end of the text, so a comma would stay in the port.
  CopyUntil(p, "", port, PORT_NAME_SIZE);
}

// Turns the "device" entry of the [windows] section into a new block that the caller owns; 0 when
// the entry is empty or memory runs out.
HGLOBAL ReadDefaultPrinter() {
  char value[PROFILE_VALUE_SIZE];
  GetProfileString("windows", "device", "", value, sizeof value);
  if (!value[0]) return 0;
  char driver[DRIVER_NAME_SIZE];
  char device[DEVICE_NAME_SIZE];
  char port[PORT_NAME_SIZE];
  ParseDeviceString(value, FALSE, driver, device, port);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PSSTRUCT));
  PSSTRUCT* settings = static_cast<PSSTRUCT*>(GlobalLock(block));
  // One test covers both failures, as locking a zero handle also gives NULL; only a failed lock
  // leaves a handle to free.
  if (!settings) {
    if (block) GlobalFree(block);
    return 0;
  }
  lstrcpyn(settings->Port, port, sizeof settings->Port);
  lstrcpyn(settings->Driver, driver, sizeof settings->Driver);
  // Kind and size 0 say that DeviceData holds just the device name. CreatePrinterDC then passes no
  // settings, and the driver uses its defaults.
  settings->ModeKind = 0;
  settings->ModeSize = 0;
  lstrcpyn(settings->DeviceData, device, sizeof settings->DeviceData);
  GlobalUnlock(block);
  return block;
}

// ---- The Printer setup dialog ----------------------------------------------------------------

#define WM_FILL_LIST (WM_USER + 500)
#define WM_SELECT_PRINTER (WM_USER + 501)
#define IDS_PRINTER_SETUP 913
#define DEVICE_NAMES_SIZE 545
// The 79 fixed bytes plus 64 bytes of device data, the same as sizeof(PSSTRUCT).
#define EMPTY_BLOCK_SIZE 143

// The Setup button's faces, loaded for one run of the dialog.
static HBITMAP SetupFaces[3];

// Runs both on WM_DESTROY and after the dialog call. Zeroing each handle makes the second run do
// nothing.
static void FreeSetupFaces() {
  for (HBITMAP& face : SetupFaces) {
    if (face) DeleteObject(face);
    face = 0;
  }
}

static void Complain(HWND dialog, LPCSTR text) { ShowSystemMessage(dialog, text, NULL, MB_OK | MB_ICONEXCLAMATION); }

// The text before the first "," of `text`, and the rest after it (nothing when there is no comma),
// each cut to its buffer.
static LPCSTR SplitAtComma(LPCSTR text, LPSTR first, int size) {
  int length = 0;
  while (text[length] && text[length] != ',') length++;
  // lstrcpyn counts the closing zero, hence length + 1. "pcl,LPT1:,LPT2:" copies "pcl" and returns
  // "LPT1:,LPT2:", ready for the next call.
  lstrcpyn(first, text, length + 1 < size ? length + 1 : size);
  return text[length] ? text + length + 1 : text + length;
}

// Both outputs are emptied first, so a missing or unlockable block reads as empty names. The
// device name is taken from the start of DeviceData, where a DEVMODE keeps its own device name
// too.
void PrinterName(HGLOBAL settings, LPSTR device, int device_size, LPSTR port, int port_size) {
  device[0] = 0;
  port[0] = 0;
  PSSTRUCT* ps = settings ? static_cast<PSSTRUCT*>(GlobalLock(settings)) : NULL;
  if (!ps) return;
  // Read within the fields' widths: a block is only ever as sound as what made it.
  lstrcpyn(device, ps->DeviceData, device_size < DEVICE_NAME_SIZE ? device_size : DEVICE_NAME_SIZE);
  lstrcpyn(port, ps->Port, port_size < PORT_NAME_SIZE ? port_size : PORT_NAME_SIZE);
  GlobalUnlock(settings);
}

// Rebuilds the list from the [devices] section, one line per printer and port, then has the
// current printer selected. It may end the dialog, so a caller must check for that afterwards.
static void FillPrinterList(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
  WORD mode = static_cast<WORD>(GetProp(dialog, "PSMode"));
  char names[DEVICE_NAMES_SIZE];
  // A NULL key asks for the key names: each ends in a zero, and an empty name closes the list.
  int got = GetProfileString("devices", NULL, "", names, sizeof names);
  // GetProfileString returns the size less 2, here 543, when the names did not fit. The last
  // character kept is then at index 542, where the loop below starts wiping back to the zero of
  // the name before.
  if (got == DEVICE_NAMES_SIZE - 2) {
    Complain(dialog, "Too many printers installed.\tList truncated.");
    // The last name was cut: it goes. A single name longer than the buffer leaves nothing, and
    // nothing before the buffer is touched.
    for (int i = DEVICE_NAMES_SIZE - 3; i >= 0 && names[i]; i--) names[i] = 0;
  }
  char null_port[PORT_NAME_SIZE];
  GetProfileString("windows", "NullPort", "", null_port, sizeof null_port);

  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (LPCSTR name = names; *name; name += lstrlen(name) + 1) {
    char value[PROFILE_VALUE_SIZE];
    GetProfileString("devices", name, "", value, sizeof value);
    char device[DEVICE_NAME_SIZE];
    lstrcpyn(device, name, sizeof device);
    char driver[DRIVER_NAME_SIZE];
    LPCSTR ports = SplitAtComma(value, driver, sizeof driver);
    // A printer may be connected to several ports: "pcl,LPT1:,LPT2:" makes two lines with the same
    // device and driver.
    while (*ports) {
      char port[PORT_NAME_SIZE];
      ports = SplitAtComma(ports, port, sizeof port);
      if (!port[0]) continue;
      if ((mode & PS_HIDE_NULL_PORT) && lstrcmpi(port, null_port) == 0) continue;
      char line[LIST_LINE_SIZE];
      // A line looks like "Laser on LPT1:", a tab, then "Laser=pcl,LPT1:". With every name at its
      // longest it takes 166 characters, well within LIST_LINE_SIZE.
      wsprintf(line, "%s on %s\t%s=%s,%s", device, port, device, driver, port);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
  }
  // Redrawing is switched back on before the message. The dialog is then ended through its own
  // Cancel command, which also frees the working block.
  if (SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) {
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    Complain(dialog, "No printers installed.");
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), 0));
    return;
  }
  SendMessage(dialog, WM_SELECT_PRINTER, 0, 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, NULL, TRUE);
}

// The part of a list line behind its tab: "device=driver,port".
static BOOL LineDeviceString(HWND list, int index, LPSTR out, int size) {
  out[0] = 0;
  LRESULT length = SendMessage(list, LB_GETTEXTLEN, index, 0);
  // The length leaves out the zero, so 217 is the longest that fits the buffer; a negative length
  // is the list's error value.
  if (length < 0 || length >= LIST_LINE_SIZE) return FALSE;
  char line[LIST_LINE_SIZE];
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(line));
  LPCSTR tab = std::strchr(line, '\t');
  if (!tab) return FALSE;
  lstrcpyn(out, tab + 1, size);
  return TRUE;
}

// Selects the line that matches the working block, failing that the system's default printer,
// failing that the first line. Device and port must both match, without regard to case; the driver
// is not compared.
static void SelectCurrentPrinter(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
  char value[PROFILE_VALUE_SIZE];
  GetProfileString("windows", "device", "", value, sizeof value);
  char default_driver[DRIVER_NAME_SIZE], default_device[DEVICE_NAME_SIZE], default_port[PORT_NAME_SIZE];
  ParseDeviceString(value, FALSE, default_driver, default_device, default_port);
  char current_device[DEVICE_NAME_SIZE], current_port[PORT_NAME_SIZE];
  PrinterName(static_cast<HGLOBAL>(GetProp(dialog, "PSSTRUCT")), current_device, sizeof current_device, current_port,
              sizeof current_port);

  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  int default_line = -1;
  for (int i = 0; i < count; i++) {
    char text[LIST_LINE_SIZE];
    if (!LineDeviceString(list, i, text, sizeof text)) continue;
    char driver[DRIVER_NAME_SIZE], device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
    ParseDeviceString(text, FALSE, driver, device, port);
    // The default is only remembered here, as a later line may still match the working block,
    // which goes first.
    if (default_line < 0 && lstrcmpi(device, default_device) == 0 && lstrcmpi(port, default_port) == 0)
      default_line = i;
    if (lstrcmpi(device, current_device) == 0 && lstrcmpi(port, current_port) == 0) {
      SendMessage(list, LB_SETCURSEL, i, 0);
      return;
    }
  }
  SendMessage(list, LB_SETCURSEL, default_line >= 0 ? default_line : 0, 0);
}

// Makes the working copy, stores it with the mode as window properties and fills the list. The
// block passed in is only read, so Cancel can drop the copy without touching it.
static BOOL InitPrinterSetup(HWND dialog, LPARAM param) {
  ShowStatus(MainWindow, IDS_PRINTER_SETUP);
  static const char* const kFaceNames[3] = {"SetupNormal", "SetupHilite", "SetupFocus"};
  for (int i = 0; i < 3; i++) SetupFaces[i] = LoadBitmap(Instance, kFaceNames[i]);
  SendDlgItemMessage(dialog, IDC_PRINTER_SETUP, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(SetupFaces));

  // RunPrinterSetup packs the mode into the low word and the block's handle into the high word.
  WORD mode = LOWORD(param);
  HGLOBAL current = static_cast<HGLOBAL>(HIWORD(param));
  // The copy takes the block's real size, not sizeof(PSSTRUCT), because driver data can run on
  // past the 64 declared bytes.
  DWORD size = current ? GlobalSize(current) : EMPTY_BLOCK_SIZE;
  HGLOBAL working = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : 0;
  void* to = working ? GlobalLock(working) : NULL;
  if (!to) {
    if (working) GlobalFree(working);
    Complain(dialog, "Insufficient memory.");
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (current) {
    void* from = GlobalLock(current);
    if (from) {
      std::memcpy(to, from, size);
      GlobalUnlock(current);
    }
  }
  GlobalUnlock(working);

  // One tab stop far beyond the list's right edge hides the device string behind each line.
  RECT client;
  GetClientRect(GetDlgItem(dialog, IDC_PRINTER_LIST), &client);
  // Tab stops count in quarters of the base unit's width. With a base width of 8 and a list 200
  // pixels wide, the stop is 400 units, or 800 pixels.
  int stop = static_cast<WORD>(LOWORD(GetDialogBaseUnits()) * client.right) / 4;
  SendDlgItemMessage(dialog, IDC_PRINTER_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));

  // Both properties must be set before WM_FILL_LIST, whose handlers read them.
  SetProp(dialog, "PSSTRUCT", working);
  SetProp(dialog, "PSMode", mode);
  SendMessage(dialog, WM_FILL_LIST, 0, 0);
  // With no printers the fill has already sent Cancel, which takes the property away; its absence
  // shows here that the dialog is over.
  if (!IsWindow(dialog) || !GetProp(dialog, "PSSTRUCT")) return TRUE;  // ended: no printers
  PlaceDialog(dialog, MainWindow);
  return TRUE;
}

// Serves both OK and Setup: Setup passes the dialog as parent so that the driver shows its own
// dialog, while OK passes 0 and takes the driver's settings silently.
static void TakeSelectedPrinter(HWND dialog, WORD id) {
  HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
  int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  char text[LIST_LINE_SIZE];
  if (selected < 0 || !LineDeviceString(list, selected, text, sizeof text)) return;  // nothing chosen
  HGLOBAL working = static_cast<HGLOBAL>(GetProp(dialog, "PSSTRUCT"));
  switch (SetupPrinterDriver(&working, id == IDC_PRINTER_SETUP ? dialog : 0, text)) {
    // The driver setup may have freed the old block, so the property must get the handle it left
    // in working.
    case 0: SetProp(dialog, "PSSTRUCT", working); break;
    case 1: Complain(dialog, "Cannot find printer driver."); break;
    case 2: Complain(dialog, "Invalid printer driver."); break;
    default: Complain(dialog, "Insufficient memory."); break;
  }
  if (id == IDOK) {
    // The block now passes to whoever called RunPrinterSetup; WM_DESTROY removes the property but
    // does not free it.
    EndDialog(dialog, working);
    return;
  }
  // After Setup, OK becomes the default button again and the list gets the focus, so that Enter
  // accepts the printer.
  SendMessage(dialog, DM_SETDEFID, IDOK, 0);
  SendDlgItemMessage(dialog, IDC_PRINTER_SETUP, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendDlgItemMessage(dialog, IDOK, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  SetFocus(list);
}

BOOL PRINTERSETUPPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: return InitPrinterSetup(dialog, lparam);
    case WM_FILL_LIST: FillPrinterList(dialog); return TRUE;
    case WM_SELECT_PRINTER: SelectCurrentPrinter(dialog); return TRUE;
    case WM_WININICHANGE: {
      LPCSTR section = reinterpret_cast<LPCSTR>(lparam);
      // A change that names no section may concern the printers too, so it also refills the list.
      if (!section || !section[0] || lstrcmpi(section, "devices") == 0) SendMessage(dialog, WM_FILL_LIST, 0, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      WORD notification = HIWORD(lparam);
      if (wparam == IDC_PRINTER_LIST) {
        if (notification != LBN_DBLCLK) return FALSE;
        // A double click acts as the current default button. The command is sent with notification
        // 0, as a button click has, and so passes the test below.
        WORD id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
        SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), 0));
        return TRUE;
      }
      if ((wparam == IDOK || wparam == IDC_PRINTER_SETUP) && notification == 0) {
        TakeSelectedPrinter(dialog, wparam);
        return TRUE;
      }
      if (wparam == IDCANCEL) {
        // The property goes before the block is freed, so no later message can find a dead handle,
        // and InitPrinterSetup can tell that the dialog has ended.
        HGLOBAL working = static_cast<HGLOBAL>(RemoveProp(dialog, "PSSTRUCT"));
        if (working) GlobalFree(working);
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      RemoveProp(dialog, "PSSTRUCT");
      RemoveProp(dialog, "PSMode");
      FreeSetupFaces();
      return FALSE;
    default: return FALSE;
  }
}

HGLOBAL RunPrinterSetup(HWND owner, HGLOBAL current, WORD mode) {
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(PRINTERSETUPPROC), Instance);
  int result =
      BorDialogBoxParam(Instance, "PrinterSetup", owner, reinterpret_cast<DLGPROC>(proc), MAKELPARAM(mode, current));
  FreeProcInstance(proc);
  FreeSetupFaces();
  // A dialog that could not be made (-1) chose no printer.
  return result > 0 ? static_cast<HGLOBAL>(result) : 0;
}

// ---- The printer driver --------------------------------------------------------------------

static HGLOBAL NewBlock(DWORD device_data_size, LPCSTR port, LPCSTR driver, WORD kind, short mode_size) {
  // Never smaller than a block without device data: every block has its 64 bytes of it.
  DWORD size = PSSTRUCT_FIXED + device_data_size;
  // For example, 40 bytes of device data would make 119, which is raised to 143.
  if (size < EMPTY_BLOCK_SIZE) size = EMPTY_BLOCK_SIZE;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  PSSTRUCT* ps = block ? static_cast<PSSTRUCT*>(GlobalLock(block)) : NULL;
  if (!ps) {
    if (block) GlobalFree(block);
    return 0;
  }
  lstrcpyn(ps->Port, port, sizeof ps->Port);
  lstrcpyn(ps->Driver, driver, sizeof ps->Driver);
  ps->ModeKind = kind;
  ps->ModeSize = mode_size;
  GlobalUnlock(block);
  return block;
}

// Uses ExtDeviceMode when the driver exports it, otherwise DeviceMode with the port's environment.
// The new block is built beside *working and replaces it only once accepted; a cancelled driver
// dialog also returns 0, with *working unchanged.
int SetupPrinterDriver(HGLOBAL* working, HWND window, LPCSTR device_string) {
  char driver[DRIVER_NAME_SIZE], device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
  ParseDeviceString(device_string, TRUE, driver, device, port);
  HINSTANCE module = LoadLibrary(driver);
  // In 16-bit Windows LoadLibrary reports failure as a value below 32, not as 0.
  if (module < 32) return 1;
  EXTDEVICEMODEPROC ext =
      reinterpret_cast<EXTDEVICEMODEPROC>(GetProcAddress(module, MAKEINTRESOURCE(ORD_EXTDEVICEMODE)));
  DEVICEMODEPROC plain = reinterpret_cast<DEVICEMODEPROC>(GetProcAddress(module, MAKEINTRESOURCE(ORD_DEVICEMODE)));
  if (!ext && !plain) {
    FreeLibrary(module);
    return 2;
  }
  WORD prompt = window ? DM_IN_PROMPT : 0;
  HGLOBAL block = 0;
  BOOL accepted = FALSE;
  if (ext) {
    // Mode 0 changes nothing and returns the bytes the driver needs for its DEVMODE with its
    // private data.
    int size = ext(window, module, NULL, device, port, NULL, NULL, 0);
    // A driver that cannot say how large its settings are cannot be given any.
    if (size <= 0 || size > 0x7FFF - PSSTRUCT_FIXED) {
      FreeLibrary(module);
      return 2;
    }
    block = NewBlock(static_cast<DWORD>(size), port, driver, MODE_DEVMODE, 0);
    if (!block) {
      FreeLibrary(module);
      return 3;
    }
    PSSTRUCT* to = static_cast<PSSTRUCT*>(GlobalLock(block));
    PSSTRUCT* from = static_cast<PSSTRUCT*>(GlobalLock(*working));
    int result;
    // Only a block that already holds a DEVMODE can be handed in. Any other kind starts from the
    // driver's own current settings.
    if (from && from->ModeKind == MODE_DEVMODE) {
      // Another driver takes the common settings only. They are handed in from a copy, so that
      // a cancelled or failed setup leaves the working block as it was.
      DWORD from_size = GlobalSize(*working) - PSSTRUCT_FIXED;
      std::vector<char> in(from->DeviceData, from->DeviceData + from_size);
      // The common part is copied as a whole DEVMODE below, so shorter data is padded with zeros
      // first.
      if (in.size() < sizeof(DEVMODE)) in.resize(sizeof(DEVMODE), 0);
      char from_driver[DRIVER_NAME_SIZE];
      lstrcpyn(from_driver, from->Driver, sizeof from_driver);
      // Both names carry their extension here, since blocks made by NewBlock store the name that
      // was loaded.
      if (lstrcmpi(from_driver, driver) != 0) {
        DEVMODE common;
        std::memcpy(&common, in.data(), sizeof common);
        lstrcpyn(common.dmDeviceName, device, sizeof common.dmDeviceName);
        // Version and private size belong to the other driver; an extra size of 0 says that no
        // private data follows the common part.
        common.dmDriverVersion = 0;
        common.dmDriverExtra = 0;
        std::memcpy(in.data(), &common, sizeof common);
      }
      result = ext(window, module, reinterpret_cast<DEVMODE*>(to->DeviceData), device, port,
                   reinterpret_cast<DEVMODE*>(in.data()), NULL, DM_IN_BUFFER | DM_OUT_BUFFER | prompt);
    } else {
      result = ext(window, module, reinterpret_cast<DEVMODE*>(to->DeviceData), device, port, NULL, NULL,
                   DM_OUT_BUFFER | prompt);
    }
    if (from) GlobalUnlock(*working);
    GlobalUnlock(block);
    // Cancel and driver errors both give something other than IDOK, and the new block is then
    // dropped.
    accepted = result == IDOK;
  } else {
    PSSTRUCT* from = static_cast<PSSTRUCT*>(GlobalLock(*working));
    if (from) {
      short mode_size = from->ModeSize;
      // The stored size must lie within the block's real data before that many bytes are handed
      // over. DEVMODE blocks carry size 0 and are skipped.
      if (mode_size > 0 && static_cast<DWORD>(mode_size) <= GlobalSize(*working) - PSSTRUCT_FIXED)
        SetEnvironment(port, from->DeviceData, static_cast<WORD>(mode_size));
      GlobalUnlock(*working);
    }
    if (window) plain(window, module, device, port);
    // DeviceMode leaves its settings in the port's environment, so they are read back after the
    // dialog: first the size, then the data.
    int size = GetEnvironment(port, NULL, 0);
    // Without a usable environment the size becomes 0, and the block gets just the device name,
    // like one from ReadDefaultPrinter.
    if (size < 0 || size > 0x7FFF - PSSTRUCT_FIXED) size = 0;
    block = NewBlock(static_cast<DWORD>(size), port, driver, MODE_ENVIRONMENT, static_cast<short>(size));
    if (!block) {
      FreeLibrary(module);
      return 3;
    }
    PSSTRUCT* to = static_cast<PSSTRUCT*>(GlobalLock(block));
    if (size > 0)
      GetEnvironment(port, to->DeviceData, static_cast<WORD>(size));
    else
      lstrcpyn(to->DeviceData, device, DEVICE_NAME_SIZE);
    GlobalUnlock(block);
    // No result is taken from the DeviceMode dialog, so this path always replaces the working
    // block.
    accepted = TRUE;
  }
  // The module may go only now, after the last call into the driver.
  FreeLibrary(module);
  if (accepted) {
    GlobalFree(*working);
    *working = block;
  } else {
    GlobalFree(block);
  }
  return 0;
}

// Opens the printer from the names and settings in the block; the caller deletes the context.
HDC CreatePrinterDC(HGLOBAL settings) {
  PSSTRUCT* ps = settings ? static_cast<PSSTRUCT*>(GlobalLock(settings)) : NULL;
  if (!ps) return 0;
  char driver[DRIVER_NAME_SIZE], device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
  lstrcpyn(driver, ps->Driver, sizeof driver);
  lstrcpyn(device, ps->DeviceData, sizeof device);
  lstrcpyn(port, ps->Port, sizeof port);
  // The driver is named without its extension; the block keeps the name as it was stored.
  if (char* dot = std::strchr(driver, '.')) *dot = 0;
  // Settings are passed for a DEVMODE or a stored environment. A block with a device name alone
  // passes NULL.
  const void* data = ps->ModeKind == MODE_DEVMODE || ps->ModeSize > 0 ? ps->DeviceData : NULL;
  HDC dc = CreateDC(driver, device, port, data);
  // The block stays locked until CreateDC returns, because data points into it.
  GlobalUnlock(settings);
  return dc;
}

// Cancel leaves the printer and the menu as they were.
void ChoosePrinter(HWND main_window) {
  HGLOBAL chosen = RunPrinterSetup(main_window, PrinterSettings, PS_HIDE_NULL_PORT);
  if (!chosen) return;
  // A change of the system's settings while the dialog was open may have replaced the block it
  // started from: the one given up is the one in use now.
  if (PrinterSettings) GlobalFree(PrinterSettings);
  PrinterSettings = chosen;
  char null_port[PORT_NAME_SIZE], device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
  GetProfileString("windows", "NullPort", "", null_port, sizeof null_port);
  PrinterName(PrinterSettings, device, sizeof device, port, sizeof port);
  // Print needs a real port and at least one record. Both are tested here, as the new printer
  // alone does not decide the item's state.
  BOOL usable = lstrcmpi(port, null_port) != 0 && RecordCount != 0;
  EnableMenuItem(MainMenu, IDM_PRINT, MF_BYCOMMAND | (usable ? MF_ENABLED : MF_GRAYED));
}
