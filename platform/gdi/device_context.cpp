// Device contexts: making and deleting them, their modes and origins, saved states, the display's
// capabilities, and the surface DCs that the window manager hands out.
#include "gdi/device_context.h"

#include "gdi/canvas.h"

#include "gdi/gdi_internal.h"
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace gdi {

namespace {

// Not owned here; null until SetScreen is called, and then display DCs can only be information
// contexts.
gfx::Surface* g_screen = nullptr;

// The type must be set before this runs, as only a memory DC receives a bitmap. Each selected pen,
// brush and font is noted here and released again in ReleaseSelections.
void SelectDefaults(DeviceContext& dc) {
  dc.state.pen = StockObject(BLACK_PEN);
  dc.state.brush = StockObject(WHITE_BRUSH);
  dc.state.font = StockObject(SYSTEM_FONT);
  NoteSelected(dc.state.pen);
  NoteSelected(dc.state.brush);
  NoteSelected(dc.state.font);
  if (dc.type == DcType::Memory) dc.state.bitmap = DefaultBitmap();
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  DeviceContext& ref = *dc;
  SelectDefaults(ref);
  HDC h = AddObject(std::move(dc));
  return h;
}

// Undoes the selection notes before a DC goes away. Clearing selected_into marks the bitmap as
// held by no DC; stock bitmaps are passed over.
void ReleaseSelections(DeviceContext& dc) {
  NoteDeselected(dc.state.pen);
  NoteDeselected(dc.state.brush);
  NoteDeselected(dc.state.font);
  if (Bitmap* b = Get<Bitmap>(dc.state.bitmap); b && !b->stock) b->selected_into = 0;
}

// Packs x into the low word and y into the high word, 16 bits each: (-1, 2) becomes 0x0002FFFF.
// Larger coordinates lose their upper bits.
DWORD PackPoint(POINT p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

bool IsDisplayName(LPCSTR s) { return s && kernel::SameName(s, "DISPLAY"); }

}  // namespace

DeviceContext* FindDC(HDC dc) { return Get<DeviceContext>(dc); }

// Null means there is nothing to draw on: information and printer DCs, or a memory DC whose bitmap
// handle no longer resolves.
gfx::Surface* TargetSurface(const DeviceContext& dc) {
  switch (dc.type) {
    case DcType::Surface: return dc.target;
    case DcType::Memory:
      if (Bitmap* b = Get<Bitmap>(dc.state.bitmap)) return &b->pixels;
      return nullptr;
    case DcType::Info:
    case DcType::Printer: return nullptr;
  }
  return nullptr;
}

// A memory DC whose bitmap cannot be found counts as monochrome.
bool TargetIsMono(const DeviceContext& dc) {
  if (dc.type != DcType::Memory) return false;
  Bitmap* b = Get<Bitmap>(dc.state.bitmap);
  return !b || b->mono;
}

// A logical point moves by viewport origin minus window origin: with viewport (10, 0) and window
// (3, 0), logical x = 5 lands on device x = 12.
POINT LogicalToDeviceOffset(const DeviceContext& dc) {
  return {dc.state.viewport_org.x - dc.state.window_org.x, dc.state.viewport_org.y - dc.state.window_org.y};
}

POINT LogicalToSurfaceOffset(const DeviceContext& dc) {
  POINT d = LogicalToDeviceOffset(dc);
  if (dc.type == DcType::Surface) {
    d.x += dc.origin.x;
    d.y += dc.origin.y;
  }
  return d;
}

// Needed after a change to the clip, origin or visible region, none of which the size check in
// EffectiveClip would notice.
void InvalidateClip(DeviceContext& dc) { dc.effective_valid = false; }

// Returns the region that may be painted, in surface coordinates, computed only when the cache is
// stale. The result lives in the DC and the next rebuild replaces it. Without a surface the region
// is empty.
const gfx::Region& EffectiveClip(DeviceContext& dc) {
  gfx::Surface* s = TargetSurface(dc);
  int w = s ? s->width() : 0, h = s ? s->height() : 0;
  // The size is compared as well, so the cache is rebuilt when the target is resized or a bitmap
  // of another size is selected.
  if (dc.effective_valid && w == dc.effective_w && h == dc.effective_h) return dc.effective_clip;
  gfx::Region r;
  if (s) {
    if (dc.type == DcType::Surface) {
      r = dc.visible;
      r.intersect(s->bounds());
    } else {
      r = gfx::Region(s->bounds());
    }
    if (dc.state.has_clip) {
      gfx::Region own = dc.state.clip;
      // The program's clip is kept relative to the DC's origin, so a copy is shifted into surface
      // coordinates and the stored one stays unmoved.
      if (dc.type == DcType::Surface) own.offset(dc.origin.x, dc.origin.y);
      r.intersect(own);
    }
  }
  dc.effective_clip = std::move(r);
  dc.effective_bounds = dc.effective_clip.bounds();
  dc.effective_valid = true;
  dc.effective_w = w;
  dc.effective_h = h;
  return dc.effective_clip;
}

const gfx::Rect& EffectiveClipBounds(DeviceContext& dc) {
  EffectiveClip(dc);
  return dc.effective_bounds;
}

// Falls back to 1024 x 768 while there is no screen or it has no width, so that size queries still
// get a plausible answer.
gfx::Rect ScreenBounds() {
  if (g_screen && g_screen->width() > 0) return g_screen->bounds();
  return {0, 0, 1024, 768};
}

// The handles are collected first because DeleteDC removes entries from the table being walked.
void DropAllDCs() {
  std::vector<HANDLE> dcs;
  Objects().for_each([&](HANDLE h, GdiObject& o) {
    if (o.kind == ObjectKind::DC) dcs.push_back(h);
  });
  for (HANDLE h : dcs) DeleteDC(h);
}

// The DC keeps only a pointer to the target, which must outlive it. The clip is in surface
// coordinates, unlike the program's own clip.
HDC CreateSurfaceDC(gfx::Surface* target, POINT origin, const gfx::Region& clip) {
  if (!target) return 0;
  auto dc = std::make_unique<DeviceContext>();
  dc->type = DcType::Surface;
  dc->target = target;
  dc->origin = origin;
  dc->visible = clip;
  return AddDC(std::move(dc));
}

// Moves an existing DC without touching its selections or modes; the cached clipping has to be
// dropped because neither origin nor region is part of its validity check.
void SetSurfaceDCGeometry(HDC dc, POINT origin, const gfx::Region& clip) {
  DeviceContext* d = FindDC(dc);
  if (!d || d->type != DcType::Surface) return;
  d->origin = origin;
  d->visible = clip;
  InvalidateClip(*d);
}

gfx::Surface* DCSurface(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? TargetSurface(*d) : nullptr;
}

void SetScreen(gfx::Surface* screen) { g_screen = screen; }

}  // namespace gdi

using namespace gdi;

// The given DC is only checked for validity, and nothing is copied from it; null is accepted. The
// new DC starts with the default bitmap.
HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDC(dc)) return 0;
  auto d = std::make_unique<DeviceContext>();
  d->type = DcType::Memory;
  return AddDC(std::move(d));
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  // Must come before the removal, which destroys the state that names the selected objects.
  ReleaseSelections(*d);
  Objects().remove(dc);
  return TRUE;
}

namespace {

HDC CreateDisplayDC(bool information_only) {
  auto d = std::make_unique<DeviceContext>();
  if (!information_only && g_screen) {
    d->type = DcType::Surface;
    d->target = g_screen;
    // EffectiveClip cuts this to the surface's real bounds, so it needs no update when the screen
    // changes size.
    d->visible = gfx::Region(gfx::Rect{0, 0, 32767, 32767});  // the whole screen, whatever its size
  } else {
    d->type = DcType::Info;
  }
  return AddDC(std::move(d));
}

// A printer's context comes from its driver, one of the platform's built-in libraries; no other
// driver exists.
HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* settings, bool information_only) {
  // Fails with 0 if the library is unknown or has no device side, if the device or port name is
  // missing, or if the driver declines to open.
  const kernel::BuiltinLibrary* library = kernel::FindBuiltinLibrary(driver);
  if (!library || !library->device || !device || !port) return 0;
  const auto* printer_driver = static_cast<const PrinterDriver*>(library->device);
  std::unique_ptr<PrinterDevice> device_side = printer_driver->Open(device, port, settings, information_only);
  if (!device_side) return 0;
  auto d = std::make_unique<DeviceContext>();
  d->type = DcType::Printer;
  d->printer = std::move(device_side);
  return AddDC(std::move(d));
}

}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* settings) {
  return IsDisplayName(driver) ? CreateDisplayDC(false) : CreatePrinterDC(driver, device, port, settings, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* settings) {
  return IsDisplayName(driver) ? CreateDisplayDC(true) : CreatePrinterDC(driver, device, port, settings, true);
}

// Returns the new level, counted from 1, which RestoreDC accepts. 0 means a bad handle or 256
// states already saved.
int SaveDC(HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (!d || d->saved.size() >= 256) return 0;
  d->saved.push_back(d->state);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DeviceContext* d = FindDC(dc);
  if (!d || d->saved.empty()) return FALSE;
  // Negative values count back from the newest: with three states saved, -1 gives level 3 and -3
  // gives level 1. Zero falls out of range and fails.
  int level = saved < 0 ? static_cast<int>(d->saved.size()) + 1 + saved : saved;
  if (level < 1 || level > static_cast<int>(d->saved.size())) return FALSE;
  DcState s = d->saved[static_cast<size_t>(level - 1)];
  // The restored level and those above it are discarded: restoring level 2 of 3 leaves one. The
  // state was copied out first, as this destroys it.
  d->saved.resize(static_cast<size_t>(level - 1));
  // Objects come back through SelectObject so that the selection rules hold; one that has been
  // deleted since leaves the current one in place.
  HPEN pen = s.pen;
  HBRUSH brush = s.brush;
  HFONT font = s.font;
  HBITMAP bitmap = s.bitmap;
  // The current handles stay in the state for now, so that it still names what is really selected
  // when SelectObject replaces each one. Assigning the saved handles directly would bypass that
  // step.
  s.pen = d->state.pen;
  s.brush = d->state.brush;
  s.font = d->state.font;
  s.bitmap = d->state.bitmap;
  d->state = s;
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectObject(dc, font);
  if (bitmap && d->type == DcType::Memory) SelectObject(dc, bitmap);
  // The restored state may bring another clip or none, which the cached region does not reflect.
  InvalidateClip(*d);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  // A printer DC answers every index through its driver; the values below describe the display.
  if (d->printer) return d->printer->Caps(index);
  gfx::Rect screen = ScreenBounds();
  if (d->type == DcType::Surface && d->target) screen = d->target->bounds();
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screen.width();
    case VERTRES: return screen.height();
    // Millimetres, width * 25.4 / dpi in whole numbers; adding half the divisor rounds to nearest.
    // At 96 dots per inch, 1024 pixels would give 260576 / 960 = 271.
    case HORZSIZE: return (screen.width() * 254 + kScreenDpi * 5) / (kScreenDpi * 10);
    case VERTSIZE: return (screen.height() * 254 + kScreenDpi * 5) / (kScreenDpi * 10);
    case BITSPIXEL: return 4;
    case PLANES: return 1;
    case NUMCOLORS: return 16;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->state.text_color;
  // Only the three colour bytes are kept, so a flag in the top byte is lost and GetTextColor will
  // not return it.
  d->state.text_color = color & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? d->state.text_color : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->state.bk_color;
  d->state.bk_color = color & 0xFFFFFF;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* d = FindDC(dc);
  // An unknown mode leaves the old one in force and returns 0.
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = d->state.bk_mode;
  d->state.bk_mode = mode;
  return previous;
}

int SetROP2(HDC dc, int mode) {
  DeviceContext* d = FindDC(dc);
  // The range check keeps out codes that ApplyRop2 would otherwise wrap into some other operation
  // through its 4-bit mask.
  if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int previous = d->state.rop2;
  d->state.rop2 = mode;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  UINT previous = d->state.text_align;
  d->state.text_align = align;
  return previous;
}

DWORD SetViewportOrg(HDC dc, int x, int y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  POINT previous = d->state.viewport_org;
  // With both origins held within 2^28, their difference is at most 2^29 and cannot overflow int.
  // No clip invalidation is needed, since the cached region does not depend on these origins.
  d->state.viewport_org = {ClampCoordinate(x), ClampCoordinate(y)};
  return PackPoint(previous);
}

DWORD GetViewportOrg(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? PackPoint(d->state.viewport_org) : 0;
}

DWORD SetWindowOrg(HDC dc, int x, int y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  POINT previous = d->state.window_org;
  d->state.window_org = {ClampCoordinate(x), ClampCoordinate(y)};
  return PackPoint(previous);
}

int Escape(HDC dc, int escape, int count, const void* in_data, void* out_data) {
  // The display takes no escapes; a printer DC is made by a printer driver, which answers its own.
  DeviceContext* d = FindDC(dc);
  // A bad handle gives SP_ERROR, whereas a valid DC without a printer gives 0.
  if (!d) return SP_ERROR;
  return d->printer ? d->printer->Escape(dc, escape, count, in_data, out_data) : 0;
}
