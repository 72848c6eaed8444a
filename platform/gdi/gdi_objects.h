// The drawing objects behind the handles: pens, brushes, fonts, bitmaps, regions, palettes and
// device contexts, all in one table so that a handle of one kind is never taken for another.
#pragma once
#include "gdi/surface.h"
#include "kernel/handle_table.h"
#include "win16_gdi.h"

#include <array>
#include <cstdint>

namespace gdi {

namespace fonts {
struct RealizedFont;
}

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette, DC };

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  const ObjectKind kind;
  bool stock = false;  // never deleted, survives Reset
  int selections = 0;  // device contexts that have it selected now; such an object is not deleted
};

struct Pen : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Pen;
  Pen() : GdiObject(kKind) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  Brush() : GdiObject(kKind) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  // BS_PATTERN: 8 x 8 surface pixels, rows from the top. A monochrome pattern takes the text and
  // background colours of the device context it paints on, as a monochrome bitmap does.
  std::array<uint32_t, 64> pattern{};
  bool pattern_mono = false;
};

struct Bitmap : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Bitmap;
  Bitmap() : GdiObject(kKind) {}
  gfx::Surface pixels;  // a monochrome bitmap holds only black (0) and white (0xFFFFFF)
  bool mono = false;
  HDC selected_into = 0;  // the memory device context that holds it, 0 when none
};

struct RegionObject : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Region;
  RegionObject() : GdiObject(kKind) {}
  gfx::Region region;
};

struct Font : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Font;
  Font() : GdiObject(kKind) {}
  LOGFONT logfont{};
  const fonts::RealizedFont* realized = nullptr;  // looked up on first use; owned by the catalog
};

struct Palette : GdiObject {
  static constexpr ObjectKind kKind = ObjectKind::Palette;
  Palette() : GdiObject(kKind) {}
  WORD entries = 16;
};

kernel::HandleTable<GdiObject>& Objects();

template <class T>
T* Get(HANDLE handle) {
  GdiObject* o = Objects().get(handle);
  return (o && o->kind == T::kKind) ? static_cast<T*>(o) : nullptr;
}

// Adds an object to the table; 0 when the table is full.
HANDLE AddObject(std::unique_ptr<GdiObject> object);

// The stock objects by GetStockObject's index, and the 1 x 1 monochrome bitmap that every new
// memory device context starts with.
HGDIOBJ StockObject(int index);
HBITMAP DefaultBitmap();

// Keeps the selection counts of objects going in and out of device contexts.
void NoteSelected(HANDLE object);
void NoteDeselected(HANDLE object);

}  // namespace gdi
