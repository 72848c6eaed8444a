// The device side of a printer driver, as the drawing code meets it: a printer DC hands its
// capabilities, its font, its text and its escapes to the driver that made it.
#pragma once
#include "win16.h"

#include <memory>

namespace gdi {

// One per printer (or information) context; the job it holds, if any, goes when it does.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual int Caps(int index) const = 0;
  // The device font: the only font a printer context draws in.
  virtual const TEXTMETRIC& Metrics() const = 0;
  virtual int TextWidth(const char* text, int count) const = 0;
  // Text whose cell's top left is at (x, y), device units from the printable area's top left.
  virtual bool Text(int x, int y, const char* text, int count, COLORREF color) = 0;
  virtual int Escape(HDC dc, int escape, int count, const void* in, void* out) = 0;
};

// What a built-in printer library carries for the drawing code (kernel::BuiltinLibrary::device).
class PrinterDriver {
 public:
  virtual ~PrinterDriver() = default;
  // settings: the driver's own device data (a DEVMODE), or nullptr for its defaults. nullptr
  // when the settings are not the driver's or the context cannot be made.
  virtual std::unique_ptr<PrinterDevice> Open(const char* device, const char* port, const void* settings,
                                              bool information_only) const = 0;
};

}  // namespace gdi
