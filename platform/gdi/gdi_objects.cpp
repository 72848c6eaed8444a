// The object table, the stock objects, pens, brushes and the calls that work on any object.
#include "gdi/gdi_objects.h"

#include "gdi/device_context.h"
#include "gdi/font_catalog.h"
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// The stock handles by index; an index that is never filled stays 0, and StockObject returns that
// 0.
struct StockTable {
  HGDIOBJ objects[kStockCount] = {};
  HBITMAP default_bitmap = 0;
};

// Adds straight to the table rather than through AddObject, which calls Stock() and would re-enter
// it while the table is still being built.
HANDLE AddStock(std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return Objects().add(std::move(object));
}

HANDLE StockPen(int style, COLORREF color) {
  auto pen = std::make_unique<Pen>();
  pen->style = style;
  pen->color = color;
  return AddStock(std::move(pen));
}

HANDLE StockBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<Brush>();
  brush->style = style;
  brush->color = color;
  return AddStock(std::move(brush));
}

HANDLE StockFontObject(int index) {
  auto font = std::make_unique<Font>();
  // The catalog fills in the LOGFONT as well, so GetObject can describe a stock font like any
  // other.
  font->realized = fonts::StockFont(index, &font->logfont);
  return AddStock(std::move(font));
}

StockTable& Stock() {
  // Built on the first call and deliberately never freed, so the handles remain usable while
  // static objects are destroyed at exit.
  static StockTable* table = [] {
    auto* t = new StockTable;
    t->objects[DEFAULT_PALETTE] = AddStock(std::make_unique<Palette>());
    t->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    t->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    t->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    t->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    t->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    t->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    t->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    t->objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    t->objects[NULL_PEN] = StockPen(PS_NULL, 0);
    for (int f : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT})
      t->objects[f] = StockFontObject(f);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->pixels.resize(1, 1, 0);
    bitmap->mono = true;
    t->default_bitmap = AddStock(std::move(bitmap));
    return t;
  }();
  return *table;
}

}  // namespace

kernel::HandleTable<GdiObject>& Objects() {
  static auto* table = new kernel::HandleTable<GdiObject>(kernel::HandleKind::Drawing);
  return *table;
}

HANDLE AddObject(std::unique_ptr<GdiObject> object) {
  Stock();  // the stock objects take the first handles, so they are made before anything else
  return Objects().add(std::move(object));
}

HGDIOBJ StockObject(int index) {
  // Indexes come straight from programs, so they are checked before the array is read.
  if (index < 0 || index >= kStockCount) return 0;
  return Stock().objects[index];
}

HBITMAP DefaultBitmap() { return Stock().default_bitmap; }

void NoteSelected(HANDLE object) {
  // A handle that is no longer live is ignored, here and in NoteDeselected.
  if (GdiObject* o = Objects().get(object)) ++o->selections;
}

void NoteDeselected(HANDLE object) {
  // The count stops at 0, so an unmatched deselection cannot make it negative and hide a later
  // selection from DeleteObject.
  if (GdiObject* o = Objects().get(object)) o->selections = std::max(0, o->selections - 1);
}

bool IsBrush(HGDIOBJ object) { return Get<Brush>(object) != nullptr; }

void Reset() {
  Stock();
  ForgetErasedBackground();
  // Device contexts go first, while the objects selected into them still exist.
  DropAllDCs();
  // Handles are collected first and removed afterwards, so the table does not change while it is
  // being walked.
  std::vector<HANDLE> doomed;
  Objects().for_each([&](HANDLE h, GdiObject& o) {
    if (!o.stock) doomed.push_back(h);
  });
  for (HANDLE h : doomed) Objects().remove(h);
  // Only stock objects remain, and no device context holds them any more, so their selection
  // records start again from zero.
  Objects().for_each([](HANDLE, GdiObject& o) {
    o.selections = 0;
    if (o.kind == ObjectKind::Bitmap) static_cast<Bitmap&>(o).selected_into = 0;
  });
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF color) {
  // Any other style is drawn as a solid line instead of making the call fail.
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) style = PS_SOLID;
  auto pen = std::make_unique<Pen>();
  pen->style = style;
  pen->width = std::clamp(width, 1, 256);  // width 0 means one pixel, as it always did
  // Only the red, green and blue bytes are kept.
  pen->color = color & 0xFFFFFF;
  return AddObject(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<Brush>();
  brush->style = BS_SOLID;
  brush->color = color & 0xFFFFFF;
  return AddObject(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  Bitmap* b = Get<Bitmap>(bitmap);
  if (!b || b->pixels.width() == 0 || b->pixels.height() == 0) return 0;
  // The pixels are copied, so the brush does not depend on the bitmap afterwards. In a bitmap 4
  // pixels wide, pattern column 6 comes from column 6 % 4 = 2.
  auto brush = std::make_unique<Brush>();
  brush->style = BS_PATTERN;
  // Kept with the pattern because a monochrome one takes its colours from the device context when
  // it paints.
  brush->pattern_mono = b->mono;
  // The pattern is the bitmap's top left 8 x 8 pixels, repeated when the bitmap is smaller.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      brush->pattern[y * 8 + x] = b->pixels.get(x % b->pixels.width(), y % b->pixels.height());
  return AddObject(std::move(brush));
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Objects().get(object);
  // Device contexts share the table but are not deleted through this call.
  if (!o || o->kind == ObjectKind::DC) return FALSE;
  if (o->stock) return TRUE;  // harmless, and the stock object stays
  // Refusing here keeps a device context from holding a dead handle.
  if (o->selections > 0) return FALSE;
  // Bitmaps need their own test, since SelectObject records them in selected_into and not in
  // selections.
  if (o->kind == ObjectKind::Bitmap && static_cast<Bitmap*>(o)->selected_into) return FALSE;
  Objects().remove(object);
  return TRUE;
}

namespace {

template <class T>
int CopyOut(const T& value, int size, void* buffer) {
  // A null buffer asks for the size needed. Otherwise at most size bytes are copied, so a short
  // buffer gets the leading part of the structure and the result says how much.
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size <= 0) return 0;
  int n = std::min(size, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* o = Objects().get(object);
  if (!o) return 0;
  switch (o->kind) {
    case ObjectKind::Pen: {
      auto* p = static_cast<Pen*>(o);
      // The pen's width goes in the x of a point; y is unused and 0.
      LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
      return CopyOut(lp, size, buffer);
    }
    case ObjectKind::Brush: {
      auto* b = static_cast<Brush*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      return CopyOut(lb, size, buffer);
    }
    case ObjectKind::Font: return CopyOut(static_cast<Font*>(o)->logfont, size, buffer);
    case ObjectKind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->pixels.width();
      bm.bmHeight = b->pixels.height();
      // Colour bitmaps are reported as the 16-colour display kept them; the pixels themselves are
      // kept at full depth.
      bm.bmBitsPixel = b->mono ? 1 : 4;
      bm.bmPlanes = 1;
      // Rows are padded to whole 16-bit words: 10 pixels at 4 bits are 40 bits, (40 + 15) / 16 = 3
      // words, 6 bytes.
      bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;
      bm.bmBits = nullptr;
      return CopyOut(bm, size, buffer);
    }
    // A palette is described by its number of entries alone, not by its colours.
    case ObjectKind::Palette: return CopyOut(static_cast<Palette*>(o)->entries, size, buffer);
    case ObjectKind::Region:
    case ObjectKind::DC: return 0;
  }
  return 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = FindDC(dc);
  GdiObject* o = Objects().get(object);
  if (!d || !o) return 0;
  // Exchanges one slot of the device context and keeps both objects' counts in step. Selecting the
  // object already there changes no count, so repeated selections do not pile up.
  auto swap = [&](HANDLE& slot) -> HGDIOBJ {
    HANDLE previous = slot;
    if (previous == object) return previous;
    NoteDeselected(previous);
    slot = object;
    NoteSelected(object);
    return previous;
  };
  switch (o->kind) {
    case ObjectKind::Pen: return swap(d->state.pen);
    case ObjectKind::Brush: return swap(d->state.brush);
    case ObjectKind::Font: return swap(d->state.font);
    case ObjectKind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      // Only a memory device context can take a bitmap; others draw on a surface given to them.
      if (d->type != DcType::Memory) return 0;
      if (d->state.bitmap == object) return object;
      // A bitmap lives in one memory DC at a time (the default bitmap excepted).
      if (!b->stock && b->selected_into && b->selected_into != dc) return 0;
      HBITMAP previous = d->state.bitmap;
      // The outgoing bitmap is released, so it can be deleted or selected elsewhere. Stock bitmaps
      // are not tracked, since several device contexts may hold one at once.
      if (Bitmap* old = Get<Bitmap>(previous); old && !old->stock) old->selected_into = 0;
      if (!b->stock) b->selected_into = dc;
      d->state.bitmap = object;
      // The drawing surface has just changed, so a clip worked out for the old bitmap must not be
      // reused.
      InvalidateClip(*d);
      return previous;
    }
    // A region becomes the clip, and the result is SelectClipRgn's own value, not a previous
    // handle.
    case ObjectKind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(dc, object));
    case ObjectKind::Palette:
    case ObjectKind::DC: return 0;
  }
  return 0;
}
