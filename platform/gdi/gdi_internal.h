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

// The screen: CreateDC("DISPLAY") draws on it and GetDeviceCaps reports its size. Until it is set
// the display is taken to be 1024 x 768 and a display DC draws nothing.
void SetScreen(gfx::Surface* screen);

// Called after each drawing call on a surface DC with the part of the surface it may have changed
// (never empty), so that the window manager can tell the host what to show again.
using SurfaceDrawnHook = void (*)(const gfx::Surface* surface, const gfx::Rect& changed);
void SetSurfaceDrawnHook(SurfaceDrawnHook hook);

// Whether a handle is a live brush (a class background may also be a system colour + 1).
bool IsBrush(HGDIOBJ object);

// Bitmaps.
gfx::Surface* BitmapSurface(HBITMAP bitmap);
// XPM 3 text as C arrays hold it: "w h ncolors cpp", ncolors colour lines ("c #RRGGBB", "c None"),
// then h rows. The array ends after its last row or at a null pointer; a null pointer before the
// last row, or anything that does not fit the header, makes the picture malformed. "None" pixels
// come out as kTransparentPixel (ParseXpm) or white (BitmapFromXpm).
constexpr uint32_t kTransparentPixel = 0xFF000000u;
HBITMAP BitmapFromXpm(const char* const* xpm);  // a colour bitmap; 0 when the picture is malformed
bool ParseXpm(const char* const* xpm, gfx::Surface& out, std::string* error = nullptr);
// scale: each pixel written as a block of scale x scale, as a scaled host window shows it.
bool WritePng(const gfx::Surface& surface, const std::string& host_path, std::string* error = nullptr, int scale = 1);

// Erasing a window's background: FillRect with the brush, remembering which pixels of the screen
// that left in the brush's one colour, so that opaque text drawn over them in that colour before
// anything else touches them need not fill its cells a second time. Every later change of the
// screen must reach NoteSurfaceWritten (the window manager passes on all it is to present);
// ForgetErasedBackground ends it, at the end of the paint.
void EraseBackground(HDC dc, const RECT& r, HBRUSH brush);
void NoteSurfaceWritten(const gfx::Surface* surface, const gfx::Rect& changed);
void ForgetErasedBackground();

// Fonts: the installed fonts are looked up and the first fonts measured on a thread of their own
// (while the host makes its window), instead of at the first font call, which waits for them.
// FinishPreparingFonts waits for that thread; call it before leaving when the program never ran.
// PrepareFontsApart has helper processes do it instead (false: none could start), for a process
// that must have no thread while the host starts.
void PrepareFonts();
bool PrepareFontsApart();
void FinishPreparingFonts();

// The screen's resolution: 96 dots per inch.
constexpr int kScreenDpi = 96;

// Drops every object made by the program; stock objects stay.
void Reset();

}  // namespace gdi
