// The printer settings block: which printer, driver and port the program prints on.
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

extern HGLOBAL PrinterSettings;  // 0 when there is no printer

HGLOBAL ReadDefaultPrinter();
#define DEVICE_NAME_SIZE 32  // 31 characters and the zero, as at the start of a DEVMODE
#define DRIVER_NAME_SIZE 50
#define PORT_NAME_SIZE 25

// Splits "device,driver,port" or "device=driver,port". The outputs hold DRIVER_NAME_SIZE,
// DEVICE_NAME_SIZE and PORT_NAME_SIZE bytes; longer parts are cut to fit (a driver name keeps
// room for the ".DRV" that add_extension appends to a name without a dot).
void ParseDeviceString(LPCSTR text, BOOL add_extension, LPSTR driver, LPSTR device, LPSTR port);
