// What the rest of the platform may ask of the drawing code. Owned by gdi; extend it here.
#pragma once
#include "gdi/surface.h"
#include "win16.h"

#include <string>

namespace gdi {

// A device context that draws on a surface (the screen, normally): the DC's (0,0) is at origin on
// the surface and everything is clipped to clip (surface coordinates). The window manager makes
// one for GetDC, GetWindowDC and BeginPaint and keeps its clip current.
HDC CreateSurfaceDC(gfx::Surface* target, POINT origin, const gfx::Region& clip);
void SetSurfaceDCGeometry(HDC dc, POINT origin, const gfx::Region& clip);
gfx::Surface* DCSurface(HDC dc);  // the surface a DC draws on (a memory DC: its bitmap's)

// Bitmaps.
gfx::Surface* BitmapSurface(HBITMAP bitmap);
HBITMAP BitmapFromXpm(const char* const* xpm);  // 0 when the picture is malformed
bool ParseXpm(const char* const* xpm, gfx::Surface& out);
bool WritePng(const gfx::Surface& surface, const std::string& host_path);

// The screen's resolution: 96 dots per inch.
constexpr int kScreenDpi = 96;

// Drops every object made by the program; stock objects stay.
void Reset();

}  // namespace gdi
