// Window classes: one table for the whole platform. A class belongs to the instance that
// registered it, unless it was registered with CS_GLOBALCLASS, which every instance sees.
#include "user/window_manager.h"

#include "kernel/ansi_chars.h"

#include <cstring>

namespace user {

namespace {

// Keeps the table of window classes in S().classes and answers questions about it. RegisterClass
// checks a WNDCLASS, copies it into a new entry and hands out its atom; lookups by name or atom go
// through FindClass. Windows hold a plain pointer to their class, so GetClassWord and SetClassWord
// act on one entry shared by its windows, and UnregisterClass refuses to drop an entry while a
// window still points at it.
constexpr int kMaxExtraBytes = 1024;

}  // namespace

// A name in the integer range is an atom in pointer form: it is compared as a number and must not
// be read as a string.
static bool Matches(const WindowClass& c, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return c.atom == static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  return kernel::SameName(c.name, name);
}

// The returned pointer stays good while the table grows, because unique_ptr holds each entry; it
// dies when the class is unregistered or the state is reset.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  State& s = S();
  for (auto& c : s.classes)
    if (!(c->style & CS_GLOBALCLASS) && c->instance == instance && Matches(*c, name)) return c.get();
  for (auto& c : s.classes)
    if ((c->style & CS_GLOBALCLASS) && Matches(*c, name)) return c.get();
  return nullptr;
}

}  // namespace user

using user::S;
using user::WindowClass;

WORD RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return 0;
  if (!*wc->lpszClassName) return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > user::kMaxExtraBytes ||
      wc->cbWndExtra > user::kMaxExtraBytes)
    return 0;
  user::State& s = S();
  // A name may be registered once per instance, and a global name only once.
  for (auto& c : s.classes) {
    if (!kernel::SameName(c->name, wc->lpszClassName)) continue;
    // Two instances may each have a private "View", but if either registration is global the
    // second one is refused, whichever came first.
    if ((c->style & CS_GLOBALCLASS) || (wc->style & CS_GLOBALCLASS) || c->instance == wc->hInstance) return 0;
  }
  // Atoms run from 0xC000 to 0xFFFE and are not reused after UnregisterClass, so at most 16383
  // registrations succeed before the state is reset.
  if (s.next_atom == 0xFFFF) return 0;
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->atom = s.next_atom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cls_extra = wc->cbClsExtra;
  c->wnd_extra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c->menu_id = static_cast<WORD>(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
    else
      c->menu_name = wc->lpszMenuName;
  }
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  // Read now, because the move below leaves c empty.
  WORD atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
  WindowClass* c = user::FindClass(name, instance);
  // The desktop's own class, which CreateDesktop puts in the table, cannot be removed.
  if (!c || c->name == "#32769") return FALSE;
  bool in_use = false;
  S().windows.for_each([&](uint16_t, const user::Window& w) { in_use |= w.cls == c; });
  if (in_use) return FALSE;
  auto& list = S().classes;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      return TRUE;
    }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* wc) {
  WindowClass* c = user::FindClass(name, instance);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->cls_extra;
  wc->cbWndExtra = c->wnd_extra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  // The menu name and class name handed out are the entry's own strings, not copies, so they last
  // only as long as the class.
  wc->lpszMenuName = !c->menu_name.empty() ? c->menu_name.c_str() : c->menu_id ? MAKEINTRESOURCE(c->menu_id) : nullptr;
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  user::Window* w = user::W(window);
  if (!w || !buffer || size <= 0) return 0;
  int n = static_cast<int>(w->cls->name.size());
  // One byte is kept for the terminator: with size 5, "Button" is cut to "Butt" and 4 is returned.
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

WORD GetClassWord(HWND window, int index) {
  user::Window* w = user::W(window);
  if (!w) return 0;
  WindowClass* c = w->cls;
  switch (index) {
    case GCW_HBRBACKGROUND: return c->background;
    case GCW_HCURSOR: return c->cursor;
    case GCW_HICON: return c->icon;
    case GCW_STYLE: return static_cast<WORD>(c->style);
    default: break;
  }
  // A word takes two bytes, low byte first: with 4 extra bytes, index 2 is the last one accepted
  // and 3 gives 0.
  if (index < 0 || index + 2 > c->cls_extra) return 0;
  return static_cast<WORD>(c->extra[static_cast<size_t>(index)] | (c->extra[static_cast<size_t>(index) + 1] << 8));
}

WORD SetClassWord(HWND window, int index, WORD value) {
  user::Window* w = user::W(window);
  if (!w) return 0;
  WindowClass* c = w->cls;
  // Read before the switch changes anything, since the caller gets the old value back.
  WORD old = GetClassWord(window, index);
  switch (index) {
    case GCW_HBRBACKGROUND: c->background = value; return old;
    case GCW_HCURSOR: c->cursor = value; return old;
    case GCW_HICON: c->icon = value; return old;
    // Only the low 16 bits can be set: style 0x00012003 with value 0x0008 becomes 0x00010008.
    case GCW_STYLE: c->style = (c->style & 0xFFFF0000u) | value; return old;
    default: break;
  }
  if (index < 0 || index + 2 > c->cls_extra) return 0;
  c->extra[static_cast<size_t>(index)] = static_cast<uint8_t>(value & 0xFF);
  c->extra[static_cast<size_t>(index) + 1] = static_cast<uint8_t>(value >> 8);
  return old;
}

// The global flag is forced on and hInstance stays 0, so these classes are found for every
// instance.
WORD user::RegisterPlatformClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, int extra_bytes) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra_bytes;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}
