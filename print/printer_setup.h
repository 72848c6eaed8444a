// The printer settings block: which printer, driver and port the program prints on.
#pragma once
#include "win16.h"

typedef struct tagPSSTRUCT {
  char Port[25];
  char Driver[50];
  WORD ModeKind;
  short ModeSize;
  char DeviceData[64];  // at least 64: a block may be larger, the device data runs to its end
} PSSTRUCT;

extern HGLOBAL PrinterSettings;  // 0 when there is no printer

HGLOBAL ReadDefaultPrinter();
void ParseDeviceString(LPCSTR text, BOOL add_extension, LPSTR driver, LPSTR device, LPSTR port);
