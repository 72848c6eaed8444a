// The printer settings block and the default printer of WIN.INI.
#include "print/printer_setup.h"

#include <cstring>

HGLOBAL PrinterSettings;

// Copies text up to one of the delimiters (or its end) into out, cut to size - 1 characters;
// returns where the copy stopped.
static LPCSTR CopyUntil(LPCSTR text, LPCSTR delimiters, LPSTR out, int size) {
  int length = 0;
  while (text[length] && !std::strchr(delimiters, text[length])) length++;
  int kept = length < size - 1 ? length : size - 1;
  std::memcpy(out, text, static_cast<size_t>(kept));
  out[kept] = 0;
  return text + length;
}

void ParseDeviceString(LPCSTR text, BOOL add_extension, LPSTR driver, LPSTR device, LPSTR port) {
  LPCSTR p = CopyUntil(text, "=,", device, DEVICE_NAME_SIZE);
  if (*p) p++;
  p = CopyUntil(p, ",", driver, DRIVER_NAME_SIZE);
  if (add_extension && driver[0] && !std::strchr(driver, '.')) {
    driver[DRIVER_NAME_SIZE - 5] = 0;  // room for the extension
    lstrcat(driver, ".DRV");
  }
  if (*p) p++;
  CopyUntil(p, "", port, PORT_NAME_SIZE);
}

HGLOBAL ReadDefaultPrinter() {
  char value[109];
  GetProfileString("windows", "device", "", value, sizeof value);
  if (!value[0]) return 0;
  char driver[DRIVER_NAME_SIZE];
  char device[DEVICE_NAME_SIZE];
  char port[PORT_NAME_SIZE];
  ParseDeviceString(value, FALSE, driver, device, port);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PSSTRUCT));
  PSSTRUCT* settings = static_cast<PSSTRUCT*>(GlobalLock(block));
  if (!settings) {
    if (block) GlobalFree(block);
    return 0;
  }
  lstrcpyn(settings->Port, port, sizeof settings->Port);
  lstrcpyn(settings->Driver, driver, sizeof settings->Driver);
  settings->ModeKind = 0;
  settings->ModeSize = 0;
  lstrcpyn(settings->DeviceData, device, sizeof settings->DeviceData);
  GlobalUnlock(block);
  return block;
}
