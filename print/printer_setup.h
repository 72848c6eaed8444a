// The printer settings block: which printer, driver and port the program prints on, and the
// Printer setup dialog that chooses them.
#pragma once
#include "win16.h"

// Packed as the block always was: the four fixed fields take 79 bytes, a block without device
// data 143; a block handed between printer setup and the print job must keep that layout.
#pragma pack(push, 1)
typedef struct tagPSSTRUCT {
  char Port[25];
  char Driver[50];
  WORD ModeKind;
  short ModeSize;
  char DeviceData[64];  // at least 64: a block may be larger, the device data runs to its end
} PSSTRUCT;
#pragma pack(pop)
static_assert(sizeof(PSSTRUCT) == 143, "the printer settings block without device data is 143 bytes");
#define PSSTRUCT_FIXED 79  // the bytes before DeviceData

// ModeKind
#define MODE_NONE 0
#define MODE_DEVMODE 1      // DeviceData is the driver's DEVMODE (ExtDeviceMode)
#define MODE_ENVIRONMENT 2  // DeviceData is the port's environment (DeviceMode only)

// PSMode: leave the ports equal to WIN.INI's null port out of the list.
#define PS_HIDE_NULL_PORT 1

#define IDC_PRINTER_LIST 120
#define IDC_PRINTER_SETUP 121

extern HGLOBAL PrinterSettings;  // 0 when there is no printer

HGLOBAL ReadDefaultPrinter();
#define DEVICE_NAME_SIZE 32  // 31 characters and the zero, as at the start of a DEVMODE
#define DRIVER_NAME_SIZE 50
#define PORT_NAME_SIZE 25
#define PROFILE_VALUE_SIZE 109  // a WIN.INI value: 108 characters
#define LIST_LINE_SIZE 218      // a printer list line: 217 characters

// Splits "device,driver,port" or "device=driver,port". The outputs hold DRIVER_NAME_SIZE,
// DEVICE_NAME_SIZE and PORT_NAME_SIZE bytes; longer parts are cut to fit (a driver name keeps
// room for the ".DRV" that add_extension appends to a name without a dot).
void ParseDeviceString(LPCSTR text, BOOL add_extension, LPSTR driver, LPSTR device, LPSTR port);
// Runs the PRINTERSETUP dialog on a copy of `current` (0 for none); returns the new block (the
// caller owns it) or 0 when the dialog was cancelled, listed no printer or could not be made.
HGLOBAL RunPrinterSetup(HWND owner, HGLOBAL current, WORD mode);
BOOL PRINTERSETUPPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Loads the driver named by "device=driver,port" and makes a new block from its settings, with
// its dialog when `window` is not 0; the new block replaces *working. 0, or 1 no driver, 2 not a
// usable driver, 3 no memory (then *working is as it was).
int SetupPrinterDriver(HGLOBAL* working, HWND window, LPCSTR device_string);
// A printer device context for the block, 0 when none can be made.
HDC CreatePrinterDC(HGLOBAL settings);
// The device name and port of a block, read within their widths (empty for no block).
void PrinterName(HGLOBAL settings, LPSTR device, int device_size, LPSTR port, int port_size);
// The Printer setup command: the dialog, and on OK the new block and the Print item's state.
void ChoosePrinter(HWND main_window);
