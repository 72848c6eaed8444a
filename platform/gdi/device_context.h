// Device contexts: what a DC holds (selected objects, colours, modes, origins, clipping) and how
// its logical coordinates reach the surface it draws on.
#pragma once
#include "gdi/gdi_objects.h"
#include "gdi/printer_device.h"

#include <memory>

#include <vector>

namespace gdi {

enum class DcType {
  Memory,   // draws on the bitmap selected into it
  Surface,  // draws on a surface given by the window manager (the screen)
  Info,     // answers questions (metrics, fonts, capabilities) but draws nothing
  Printer,  // hands its text and escapes to a printer driver (an information context too)
};

// The part of a DC that SaveDC keeps and RestoreDC brings back.
struct DcState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;  // memory DCs only
  COLORREF text_color = 0x000000;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int char_extra = 0;
  POINT viewport_org{0, 0};
  POINT window_org{0, 0};
  POINT position{0, 0};  // the current position, logical coordinates
  bool has_clip = false;
  gfx::Region clip;  // device coordinates (relative to the DC's own origin)
};

struct DeviceContext : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::DC;
  DeviceContext() : GdiObject(kKind) {}
  DcType type = DcType::Memory;
  DcState state;
  std::vector<DcState> saved;

  // Surface DCs: where the DC's (0,0) lies on the surface, and the part of the surface it may
  // touch (surface coordinates).
  gfx::Surface* target = nullptr;
  POINT origin{0, 0};
  gfx::Region visible;

  // Printer DCs: the driver's device.
  std::unique_ptr<PrinterDevice> printer;

  // The clipping that drawing obeys, in surface coordinates; rebuilt when anything it depends on
  // changes.
  gfx::Region effective_clip;
  gfx::Rect effective_bounds;  // of effective_clip
  bool effective_valid = false;
  int effective_w = -1, effective_h = -1;
};

DeviceContext* FindDC(HDC dc);

// The pixels a DC draws on, nullptr for an information context.
gfx::Surface* TargetSurface(const DeviceContext& dc);
// True when the DC draws on a monochrome bitmap.
bool TargetIsMono(const DeviceContext& dc);
// Surface pixel (dx, dy) = logical (x, y) + offset.
POINT LogicalToSurfaceOffset(const DeviceContext& dc);
POINT LogicalToDeviceOffset(const DeviceContext& dc);
const gfx::Region& EffectiveClip(DeviceContext& dc);
const gfx::Rect& EffectiveClipBounds(DeviceContext& dc);  // the box around EffectiveClip
void InvalidateClip(DeviceContext& dc);

// The screen size used by GetDeviceCaps when no surface DC answers for itself.
gfx::Rect ScreenBounds();

// Drops every device context (Reset).
void DropAllDCs();

}  // namespace gdi
