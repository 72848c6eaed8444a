// Region objects and the clipping of device contexts.
#include "gdi/canvas.h"

namespace gdi {
namespace {

// Far enough out to stand for "everything" when a DC without a clipping region loses a part.
constexpr gfx::Rect kEverything{-32768, -32768, 32767, 32767};

// Logical coordinates to the device coordinates that the DC's own clip region is kept in.
gfx::Rect DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  return MovedRect(left, top, right, bottom, LogicalToDeviceOffset(dc));
}

// The complexity reported is that of the effective clip, not of the region selected by the program
// alone.
int ClipComplexity(DeviceContext& dc) { return EffectiveClip(dc).complexity(); }

}  // namespace
}  // namespace gdi

using namespace gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto r = std::make_unique<RegionObject>();
  r->region = gfx::Region(gfx::Rect{left, top, right, bottom});
  return AddObject(std::move(r));
}

// dest must already be a region, and may be one of the sources: the result is worked out in a copy
// and stored only at the end, so an error leaves dest as it was.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  RegionObject* d = Get<RegionObject>(dest);
  RegionObject* ra = Get<RegionObject>(a);
  // RGN_COPY never looks at b, so its handle may be null or stale.
  RegionObject* rb = mode == RGN_COPY ? ra : Get<RegionObject>(b);
  if (!d || !ra || !rb) return ERROR;
  gfx::Region result = ra->region;
  switch (mode) {
    case RGN_AND: result.intersect(rb->region); break;
    case RGN_OR: result.add(rb->region); break;
    case RGN_XOR: {
      // Exclusive or is the union less the overlap; the overlap has to be taken from ra before
      // result grows.
      gfx::Region both = ra->region;
      both.intersect(rb->region);
      result.add(rb->region);
      result.subtract(both);
      break;
    }
    case RGN_DIFF: result.subtract(rb->region); break;
    case RGN_COPY: break;
    default: return ERROR;
  }
  result.coalesce();
  d->region = std::move(result);
  return d->region.complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* r = Get<RegionObject>(region);
  return r && r->region.contains(x, y);
}

// The region is taken as it stands, in device coordinates, with no logical offset applied. A null
// handle removes the clip, while a handle that is no region returns ERROR before anything changes.
int SelectClipRgn(HDC dc, HRGN region) {
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  if (!region) {
    d->state.has_clip = false;
    d->state.clip.clear();
  } else {
    RegionObject* r = Get<RegionObject>(region);
    if (!r) return ERROR;
    d->state.has_clip = true;
    d->state.clip = r->region;  // a copy: the program may change or delete its region afterwards
  }
  InvalidateClip(*d);
  return ClipComplexity(*d);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  gfx::Rect r = DeviceRect(*d, left, top, right, bottom);
  if (!d->state.has_clip) {
    d->state.has_clip = true;
    // No clip means no limit, so intersecting with the rectangle leaves just the rectangle.
    d->state.clip = gfx::Region(r);
  } else {
    d->state.clip.intersect(r);
  }
  InvalidateClip(*d);
  return ClipComplexity(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  if (!d->state.has_clip) {
    d->state.has_clip = true;
    d->state.clip = gfx::Region(kEverything);
  }
  d->state.clip.subtract(DeviceRect(*d, left, top, right, bottom));
  // Comes after the change to the clip and before the effective clip is asked for again, as in the
  // other functions that alter it.
  InvalidateClip(*d);
  return ClipComplexity(*d);
}

int GetClipBox(HDC dc, RECT* rect) {
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  const gfx::Region& clip = EffectiveClip(*d);
  gfx::Rect b = clip.bounds();
  POINT o = LogicalToSurfaceOffset(*d);
  // The effective clip lies in surface coordinates, so the offset is taken off to answer in
  // logical ones: with o.x at 100, a left edge of 130 is reported as 30.
  if (rect) *rect = {b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  // Without this an empty clip would come back shifted by the offset instead of as all zeros.
  if (b.empty() && rect) *rect = {0, 0, 0, 0};
  return clip.complexity();
}

BOOL PtVisible(HDC dc, int x, int y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  POINT o = LogicalToSurfaceOffset(*d);
  // A rectangle without size carries the point through the conversion; only its top left corner is
  // read.
  gfx::Rect at = MovedRect(x, y, x, y, o);
  return EffectiveClip(*d).contains(at.left, at.top);
}

// One shared pixel is enough; the rectangle need not lie wholly inside the clip.
BOOL RectVisible(HDC dc, const RECT* rect) {
  DeviceContext* d = FindDC(dc);
  if (!d || !rect) return FALSE;
  POINT o = LogicalToSurfaceOffset(*d);
  return EffectiveClip(*d).intersects(MovedRect(rect->left, rect->top, rect->right, rect->bottom, o));
}
