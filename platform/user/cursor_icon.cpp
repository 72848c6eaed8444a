// Cursors and icons. The system's cursors are the host's pointer shapes; the program's icons are
// XPM pictures in its resources; the system's icons (the application window, and the stop,
// question, exclamation and information signs) are drawn here.
#include "user/window_manager.h"

#include "gdi/gdi_internal.h"
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace user {

namespace {

// Cursors and icons share one handle table, and the cursor flag says which fields count: shape for
// a cursor, picture and the two bitmaps for an icon. Since either kind of handle can be passed to
// any function, the users of an object check the flag before they read it.
struct IconObject {
  bool cursor = false;
  host::Cursor shape = host::Cursor::Arrow;
  gfx::Surface picture;         // gdi::kTransparentPixel where the icon shows what lies under it
  HBITMAP color = 0, mask = 0;  // made for DrawIcon on first use
};

// The table owns the objects, while the map only remembers which handle a key was given, so that
// loading the same thing twice gives the same handle. A map entry can outlast its object, so a
// lookup must also ask the table whether the handle still resolves.
struct Icons {
  kernel::HandleTable<IconObject> table{kernel::HandleKind::Icon};
  std::map<std::string, HANDLE> loaded;
};

Icons& I() {
  static Icons icons;
  return icons;
}

HANDLE AddObject(const std::string& key, std::unique_ptr<IconObject> object) {
  HANDLE h = I().table.add(std::move(object));
  // A failed add is not remembered, so a later load tries again. A stale entry under the same key
  // is overwritten.
  if (h) I().loaded[key] = h;
  return h;
}

// Names are folded to upper case, ASCII letters only, so that different spellings share one icon.
// Instance 5 with "App" gives "5:APP", and with the number 7 gives "5:#7", the same key as the
// string "#7".
std::string ResourceKey(HINSTANCE instance, LPCSTR name) {
  std::string key = std::to_string(instance) + ":";
  if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  for (const char* p = name; *p; ++p) key += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 32) : *p;
  return key;
}

// 5 x 7 glyphs for the signs, drawn three times their size.
constexpr const char* kQuestion[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
constexpr const char* kExclamation[7] = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."};
constexpr const char* kInformation[7] = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};

uint32_t Px(COLORREF c) { return gfx::PixelFromColorref(c); }

void Disk(gfx::Surface& s, uint32_t fill, uint32_t outline) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The centre lies between pixels 15 and 16, which keeps the disk symmetric on a 32-pixel
      // square. Along row 15, x = 0 is 15.5 away and stays transparent, x = 1 and 2 get the
      // outline, and the fill starts at x = 3.
      double d = std::hypot(x - 15.5, y - 15.5);
      if (d <= 13.5)
        s.set(x, y, fill);
      else if (d <= 15.0)
        s.set(x, y, outline);
    }
}

// Each '#' becomes a 3 x 3 block, with the glyph's corner at (9, 5). Column 2 of row 6 fills from
// (15, 23) up to but not including (18, 26).
void Glyph(gfx::Surface& s, const char* const* rows, uint32_t ink) {
  for (int gy = 0; gy < 7; ++gy)
    for (int gx = 0; gx < 5; ++gx)
      if (rows[gy][gx] == '#') s.fill({9 + gx * 3, 5 + gy * 3, 12 + gx * 3, 8 + gy * 3}, ink);
}

bool SystemIconPicture(WORD id, gfx::Surface& s) {
  // The whole square starts transparent, so whatever the shapes below don't cover lets the
  // background through.
  s.resize(32, 32, gdi::kTransparentPixel);
  uint32_t black = Px(RGB(0, 0, 0)), white = Px(RGB(255, 255, 255));
  switch (id) {
    case 32512:  // IDI_APPLICATION: a window with a caption
      s.fill({2, 3, 30, 29}, black);
      s.fill({3, 4, 29, 28}, white);
      s.fill({3, 4, 29, 9}, Px(RGB(0, 0, 128)));
      s.fill({3, 9, 29, 10}, black);
      return true;
    case 32513:  // IDI_HAND: a red stop sign with a white bar
      Disk(s, Px(RGB(255, 0, 0)), black);
      s.fill({7, 13, 25, 19}, white);
      return true;
    case 32514:  // IDI_QUESTION
      Disk(s, white, black);
      Glyph(s, kQuestion, black);
      return true;
    case 32515:  // IDI_EXCLAMATION
      Disk(s, Px(RGB(255, 255, 0)), black);
      Glyph(s, kExclamation, black);
      return true;
    case 32516:  // IDI_ASTERISK
      Disk(s, white, black);
      Glyph(s, kInformation, Px(RGB(0, 0, 255)));
      return true;
    default: return false;
  }
}

bool MakeBitmaps(IconObject& icon) {
  // The bitmaps are kept between draws, but reused only while both handles still lead to a
  // surface.
  if (icon.color && gdi::BitmapSurface(icon.color) && icon.mask && gdi::BitmapSurface(icon.mask)) return true;
  int w = icon.picture.width(), h = icon.picture.height();
  icon.color = CreateCompatibleBitmap(0, w, h);
  icon.mask = CreateCompatibleBitmap(0, w, h);
  gfx::Surface* color = gdi::BitmapSurface(icon.color);
  gfx::Surface* mask = gdi::BitmapSurface(icon.mask);
  if (!color || !mask || color->width() != w || mask->width() != w) return false;
  // mask: white where the icon is clear, black where it paints; colour: black where it is clear.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = icon.picture.get(x, y);
      bool clear = v == gdi::kTransparentPixel;
      mask->set(x, y, clear ? 0xFFFFFF : 0);
      color->set(x, y, clear ? 0 : (v & 0xFFFFFF));
    }
  return true;
}

}  // namespace

// The pointer leads into the object held by the table, so it must not be kept past ResetIcons. A
// cursor handle or an unknown one gives null.
const gfx::Surface* IconPicture(HICON icon) {
  IconObject* o = I().table.get(icon);
  return o && !o->cursor ? &o->picture : nullptr;
}

HICON DefaultAppIcon() { return LoadIcon(0, IDI_APPLICATION); }

host::Cursor CursorShape(HCURSOR c) {
  IconObject* o = I().table.get(c);
  return o && o->cursor ? o->shape : host::Cursor::Arrow;
}

void ResetIcons() {
  // The bitmaps go first, because the objects about to be cleared hold the handles needed to
  // delete them.
  I().table.for_each([](uint16_t, const IconObject& o) {
    if (o.color) DeleteObject(o.color);
    if (o.mask) DeleteObject(o.mask);
  });
  I().table.clear();
  I().loaded.clear();
}

}  // namespace user

using user::S;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  // The program has no cursors of its own; the system's are the host's shapes.
  if (instance || !name || !IS_INTRESOURCE(name)) return 0;
  WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  host::Cursor shape;
  switch (id) {
    case 32512: shape = host::Cursor::Arrow; break;
    case 32513: shape = host::Cursor::IBeam; break;
    case 32514: shape = host::Cursor::Wait; break;
    case 32515: shape = host::Cursor::Cross; break;
    case 32516: shape = host::Cursor::UpArrow; break;
    case 32640:
    case 32641: shape = host::Cursor::SizeAll; break;
    case 32642: shape = host::Cursor::SizeNWSE; break;
    case 32643: shape = host::Cursor::SizeNESW; break;
    case 32644: shape = host::Cursor::SizeWE; break;
    case 32645: shape = host::Cursor::SizeNS; break;
    default: return 0;
  }
  // Icon keys begin with the instance number, so this prefix keeps a cursor apart from the icon
  // with the same id: 32512 is both the arrow and the application icon.
  std::string key = "cursor:" + std::to_string(id);
  auto& loaded = user::I().loaded;
  if (auto it = loaded.find(key); it != loaded.end() && user::I().table.get(it->second)) return it->second;
  auto o = std::make_unique<user::IconObject>();
  o->cursor = true;
  o->shape = shape;
  return user::AddObject(key, std::move(o));
}

HCURSOR SetCursor(HCURSOR cursor) {
  user::State& s = S();
  HCURSOR old = s.current_cursor;
  s.current_cursor = cursor;
  // A zero cursor is recorded, but the host's pointer keeps its shape. Otherwise the host is
  // called only when the shape differs from the last one sent, so repeated calls during mouse
  // moves cost little.
  if (cursor && s.host) {
    int shape = static_cast<int>(user::CursorShape(cursor));
    if (shape != s.host_cursor) {
      s.host_cursor = shape;
      s.host->SetCursor(static_cast<host::Cursor>(shape));
    }
  }
  return old;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  std::string key = user::ResourceKey(instance, name);
  auto& loaded = user::I().loaded;
  if (auto it = loaded.find(key); it != loaded.end() && user::I().table.get(it->second)) return it->second;
  auto o = std::make_unique<user::IconObject>();
  // Instance 0 means the system's icons, which have numbers only; a string name fails here.
  if (!instance) {
    if (!IS_INTRESOURCE(name) ||
        !user::SystemIconPicture(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)), o->picture))
      return 0;
    return user::AddObject(key, std::move(o));
  }
  const res::Module* module = kernel::ModuleResources(instance);
  if (!module) return 0;
  WORD id = 0;
  const char* by_name = nullptr;
  if (IS_INTRESOURCE(name))
    id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  else if (name[0] == '#')
    id = static_cast<WORD>(std::atoi(name + 1));
  else
    by_name = name;
  for (size_t i = 0; i < module->icon_count; ++i) {
    const res::Bitmap& icon = module->icons[i];
    // An id of zero matches nothing, so icons that have only a name can't be picked by number, nor
    // by a string like "#x", which converts to 0.
    bool match =
        by_name ? (icon.name && kernel::SameName(std::string(icon.name), by_name)) : (icon.id && icon.id == id);
    if (!match) continue;
    // The first match decides: if its picture can't be parsed, the load fails and no later entry
    // is tried.
    if (!gdi::ParseXpm(icon.xpm, o->picture)) return 0;
    return user::AddObject(key, std::move(o));
  }
  return 0;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  user::IconObject* o = user::I().table.get(icon);
  if (!o || o->cursor || !user::MakeBitmaps(*o)) return FALSE;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return FALSE;
  int w = o->picture.width(), h = o->picture.height();
  // The mask is ANDed first and the colour XORed second. Under a clear pixel, a green background
  // survives both steps: AND with white keeps it, and XOR with black changes nothing. Under a red
  // pixel, AND with black clears the background and XOR puts red there. The other order would give
  // wrong colours.
  HGDIOBJ old = SelectObject(memory, o->mask);
  BitBlt(dc, x, y, w, h, memory, 0, 0, SRCAND);
  SelectObject(memory, o->color);
  BitBlt(dc, x, y, w, h, memory, 0, 0, SRCINVERT);
  // The icon's bitmap is kept for later draws, so it is taken out of the memory DC before that is
  // deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  return TRUE;
}
