// Menu objects: building them from resources or by calls, finding, changing and removing items,
// and the menu fields of windows.
#include "user/menu_model.h"

#include "kernel/ansi_chars.h"
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "user/user_internal.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace user::menu {
namespace {

// Popups nest only a few levels in practice; the limit keeps a menu that was (wrongly) made to
// contain itself from sending a search round in circles.
constexpr int kMaxDepth = 16;

// Created on the first call, and shared by the lookups, additions and removals below. It owns the
// Menu objects; the rest of the code holds handles and goes through Get.
kernel::HandleTable<Menu>& Table() {
  static kernel::HandleTable<Menu> table{kernel::HandleKind::Menu};
  return table;
}

// An entry appears with the first write for a window. The getters use find instead of operator[],
// so asking about a window without fields adds nothing to the map.
struct WindowFields {
  HMENU bar = 0;
  HMENU system_copy = 0;
  bool painted = false;
  gfx::Rect painted_bar;
};
std::unordered_map<HWND, WindowFields>& Fields() {
  static std::unordered_map<HWND, WindowFields> fields;
  return fields;
}

// Looks through this menu's own items before entering any popup, so a direct item wins over a
// nested one with the same id, even if the popup comes first. A popup item matches by its handle,
// a separator not at all. On failure `out` is left as it was.
bool FindByCommand(HMENU handle, UINT id, int depth, bool blocked, Location* out) {
  Menu* m = Get(handle);
  if (!m || depth > kMaxDepth) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    bool is_popup = (it.flags & MF_POPUP) != 0;
    if ((!is_popup && !it.separator() && it.id == id) || (is_popup && it.popup == id)) {
      *out = Location{handle, i, blocked};
      return true;
    }
  }
  // Carries `blocked` downwards: once a popup item on the way is grayed or disabled, whatever is
  // found below it is reported blocked. The state of the found item itself is not counted.
  for (const Item& it : m->items)
    if ((it.flags & MF_POPUP) && FindByCommand(it.popup, id, depth + 1, blocked || it.inactive(), out)) return true;
  return false;
}

// Takes the menu out of the table before going into its popups, so a menu reached a second time is
// no longer there and the recursion ends. The unique_ptr keeps the items alive until the loop is
// done.
void DestroyTree(HMENU handle, int depth) {
  if (depth > kMaxDepth) return;
  std::unique_ptr<Menu> m = Table().remove(handle);
  if (!m) return;
  for (const Item& it : m->items)
    if (it.flags & MF_POPUP) DestroyTree(it.popup, depth + 1);
}

// A window field that names a destroyed menu would come back as some later menu's handle.
void ForgetMenu(HMENU handle) {
  // Goes through all windows because SetMenu does not refuse a menu that is already the bar of
  // another window.
  for (auto& [window, f] : Fields()) {
    if (f.bar == handle) f.bar = 0;
    if (f.system_copy == handle) f.system_copy = 0;
  }
}

// Besides the explicit flag, an item with id 0 and no text counts as a separator. A popup item is
// exempt, since its id and text may be empty while a nested level still follows it.
bool IsResourceSeparator(const res::MenuItem& r) {
  if (r.flags & MF_SEPARATOR) return true;
  return !(r.flags & MF_POPUP) && r.id == 0 && (!r.text || !*r.text);
}

// Reads one level of a flat resource menu from `pos` on: items up to the one marked MF_END (or
// the end of the table); a popup item's level follows it at once.
HMENU BuildLevel(const res::Menu& source, size_t& pos, bool popup, int depth) {
  Menu level;
  level.is_popup = popup;
  std::vector<HMENU> made;  // freed again when a nested level cannot be made
  // Relies on DestroyMenu taking nested popups along, so `made` needs just the handles of the
  // level directly below.
  auto fail = [&]() -> HMENU {
    for (HMENU h : made) DestroyMenu(h);
    return 0;
  };
  // Nothing has been made yet at this point. The 0 makes the calling level fail too, so a resource
  // nested too deeply gives no menu at all instead of a cut-off one.
  if (depth > kMaxDepth) return 0;
  while (pos < source.count) {
    const res::MenuItem& r = source.items[pos++];
    // On a popup item the mark ends the level that holds the item, not the nested one. It is
    // therefore acted on after the nested level has been read and the item stored.
    bool last = (r.flags & MF_END) != 0;
    Item it;
    if (IsResourceSeparator(r)) {
      it.flags = MF_SEPARATOR;
    } else {
      it.flags = r.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
      it.text = r.text ? r.text : "";
      if (r.flags & MF_POPUP) {
        // `pos` is shared by reference, so the nested call uses up its own items and leaves `pos`
        // at the next one of this level. With File (popup), Open, Exit (MF_END), Help (MF_END),
        // the nested call reads entries 1 and 2 and this loop goes on with 3.
        HMENU sub = BuildLevel(source, pos, true, depth + 1);
        if (!sub) return fail();
        made.push_back(sub);
        it.popup = sub;
        it.id = sub;
      } else {
        it.id = r.id;
      }
    }
    level.items.push_back(std::move(it));
    if (last) break;
  }
  HMENU h = Add(std::move(level));
  if (!h) return fail();
  return h;
}

// Makes an item from the arguments of AppendMenu, InsertMenu and ModifyMenu.
bool MakeItem(UINT flags, UINT id, LPCSTR text, Item* out) {
  // Pictures and owner-drawn items carry handles in place of text; nothing here draws them.
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) return false;
  Item it;
  // A separator keeps neither id nor text, whatever the caller passed.
  if (flags & MF_SEPARATOR) {
    it.flags = MF_SEPARATOR;
  } else {
    it.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    it.text = text ? text : "";
    if (flags & MF_POPUP) {
      HMENU sub = static_cast<HMENU>(id);
      // The popup has to exist already; a stale handle or 0 makes the whole call fail, and `out`
      // stays untouched.
      if (!Get(sub)) return false;
      it.popup = sub;
      it.id = sub;
    } else {
      // Command ids are cut to 16 bits, as Find cuts the id it looks for, so 0x12345 is stored and
      // found as 0x2345. Popup handles above are kept whole.
      it.id = id & 0xFFFF;
    }
  }
  *out = std::move(it);
  return true;
}

}  // namespace

Menu* Get(HMENU handle) { return handle ? Table().get(handle) : nullptr; }
HMENU Add(Menu menu) { return Table().add(std::make_unique<Menu>(std::move(menu))); }

// Looks the menu up anew on each call and checks nothing, so it is meant for a Location that Find
// has just filled. The reference ends with the next insertion or removal in that menu, or with the
// menu itself.
Item& Location::item() const { return Get(menu)->items[index]; }

// Without MF_BYPOSITION the search is by command. A position counts in this menu alone, with
// separators included, and gives `blocked` as false because no popup item leads to it.
bool Find(HMENU handle, UINT position, UINT flags, Location* out) {
  Menu* m = Get(handle);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (position >= m->items.size()) return false;
    *out = Location{handle, position, false};
    return true;
  }
  return FindByCommand(handle, position & 0xFFFF, 0, false, out);
}

unsigned char FoldCase(unsigned char c) { return kernel::AnsiToLowerChar(c); }

bool ResourceNameMatches(const char* resource, LPCSTR wanted) {
  if (!resource) return false;
  if (IS_INTRESOURCE(wanted)) {
    // Room enough for the longest case, "#65535" and its terminator: 7 bytes.
    char number[8];
    std::snprintf(number, sizeof number, "#%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(wanted)));
    return std::strcmp(resource, number) == 0;
  }
  for (; *resource && *wanted; ++resource, ++wanted)
    if (FoldCase(static_cast<unsigned char>(*resource)) != FoldCase(static_cast<unsigned char>(*wanted))) return false;
  // The loop stops at the end of the shorter name, so the two are equal here only if both have
  // ended: "FILE" against "FILEMENU" compares the terminator with 'M' and fails.
  return *resource == *wanted;
}

// "E&xit\tAlt+F4" gives "Exit" and "A && B" gives "A & B". A single '&' at the very end is
// dropped.
std::string PlainText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

// The first single '&' decides; "&&" is skipped as a pair, so "Save && E&xit" gives 'x'. An '&' at
// the end or just before the tab marks nothing.
unsigned char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    if (text[i + 1] == '\t') break;
    return FoldCase(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

HMENU WindowBar(HWND window) {
  auto it = Fields().find(window);
  return it == Fields().end() ? 0 : it->second.bar;
}

HMENU WindowSystemCopy(HWND window) {
  auto it = Fields().find(window);
  return it == Fields().end() ? 0 : it->second.system_copy;
}

void SetWindowSystemCopy(HWND window, HMENU menu) { Fields()[window].system_copy = menu; }

// False, with `out` untouched, until SetPaintedBarRect has been called for the window.
bool PaintedBarRect(HWND window, gfx::Rect* out) {
  auto it = Fields().find(window);
  if (it == Fields().end() || !it->second.painted) return false;
  *out = it->second.painted_bar;
  return true;
}

void SetPaintedBarRect(HWND window, const gfx::Rect& rect) {
  WindowFields& f = Fields()[window];
  f.painted = true;
  f.painted_bar = rect;
}

// Clears both together, so no window is left with the handle of a dropped menu.
void ResetObjects() {
  Table().clear();
  Fields().clear();
}

}  // namespace user::menu

namespace user {

void SetWindowMenuField(HWND window, HMENU handle) { menu::Fields()[window].bar = handle; }

void MenusWindowDestroyed(HWND window) {
  auto it = menu::Fields().find(window);
  if (it == menu::Fields().end()) return;
  // Copies the fields and erases the entry first, because DestroyMenu walks and changes the same
  // map through ForgetMenu.
  menu::WindowFields f = it->second;
  menu::Fields().erase(it);
  if (f.bar) DestroyMenu(f.bar);
  if (f.system_copy) DestroyMenu(f.system_copy);
}

void ResetMenus() {
  menu::ResetTracking();
  menu::ResetObjects();
  menu::ResetAccelerators();
}

}  // namespace user

using user::menu::Find;
using user::menu::Get;
using user::menu::Item;
using user::menu::Location;
using user::menu::Menu;

// The first resource whose name matches decides: if it cannot be built, later ones are not tried.
// A matching resource with no items gives an empty menu, not 0.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  const res::Module* module = kernel::ModuleResources(instance);
  if (!module) return 0;
  for (size_t i = 0; i < module->menu_count; ++i) {
    const res::Menu& source = module->menus[i];
    if (!user::menu::ResourceNameMatches(source.name, name)) continue;
    if (!source.items && source.count) return 0;
    size_t pos = 0;
    return user::menu::BuildLevel(source, pos, false, 0);
  }
  return 0;
}

HMENU CreateMenu() { return user::menu::Add(Menu{}); }

HMENU CreatePopupMenu() {
  Menu m;
  m.is_popup = true;
  return user::menu::Add(std::move(m));
}

BOOL DestroyMenu(HMENU handle) {
  if (!Get(handle)) return FALSE;
  // Popups that the menu opens go with it; a window whose bar it was is left without one.
  std::vector<HMENU> gone{handle};
  // Collects the handles while the menus can still be read, as after DestroyTree they are gone.
  // The loop works by index because the vector grows under it, and the bound ends it for menus
  // that contain each other.
  for (size_t n = 0; n < gone.size() && n < 4096; ++n)
    if (Menu* m = Get(gone[n]))
      for (const Item& it : m->items)
        if (it.flags & MF_POPUP) gone.push_back(it.popup);
  user::menu::DestroyTree(handle, 0);
  for (HMENU h : gone) {
    user::menu::ForgetMenu(h);
    user::menu::ContentChanged(h);
  }
  return TRUE;
}

HMENU GetMenu(HWND window) { return user::menu::WindowBar(window); }

// The former bar is neither destroyed nor returned, so a caller that still needs its handle gets
// it with GetMenu beforehand. A handle of 0 takes the bar away.
BOOL SetMenu(HWND window, HMENU handle) {
  if (!IsWindow(window)) return FALSE;
  if (GetWindowLong(window, GWL_STYLE) & WS_CHILD) return FALSE;  // child windows carry an id here
  if (handle && !Get(handle)) return FALSE;
  user::SetWindowMenuField(window, handle);
  user::RecalcNonClient(window);
  return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Location loc;
  if (position < 0 || !Find(handle, static_cast<UINT>(position), MF_BYPOSITION, &loc)) return 0;
  const Item& it = loc.item();
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

// -1 tells an invalid handle from an empty menu, which gives 0.
int GetMenuItemCount(HMENU handle) {
  Menu* m = Get(handle);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  Location loc;
  if (position < 0 || !Find(handle, static_cast<UINT>(position), MF_BYPOSITION, &loc)) return static_cast<UINT>(-1);
  const Item& it = loc.item();
  // A popup item does hold an id, its popup's handle, but it is not a command, so the caller gets
  // -1.
  if (it.flags & MF_POPUP) return static_cast<UINT>(-1);
  return it.separator() ? 0 : it.id;
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags) {
  Location loc;
  if (!Find(handle, id, flags, &loc)) return static_cast<UINT>(-1);
  const Item& it = loc.item();
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK |
                           MF_MENUBARBREAK | MF_HILITE | MF_HELP);
  if (it.flags & MF_POPUP) {
    // A popup's state carries its item count in the high byte, as the old call reported it.
    Menu* sub = Get(it.popup);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // Just the low byte of the flags survives beside the count: a grayed popup item (0x11) with 3
    // items gives 0x0311.
    state = ((count & 0xFF) << 8) | (state & 0xFF);
  }
  return state;
}

// Copies the stored text, with '&' markers and key text. With size 5, "&Open" is cut to "&Ope" and
// the result is 4. Without a buffer the result is the full length; a failed search leaves an empty
// string.
int GetMenuString(HMENU handle, UINT id, LPSTR buffer, int size, UINT flags) {
  Location loc;
  if (buffer && size > 0) buffer[0] = 0;
  if (!Find(handle, id, flags, &loc)) return 0;
  const std::string& text = loc.item().text;
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT id, LPCSTR text) {
  Menu* m = Get(handle);
  Item it;
  if (!m || !user::menu::MakeItem(flags, id, text, &it)) return FALSE;
  if ((it.flags & MF_POPUP) && it.popup == handle) return FALSE;
  m->items.push_back(std::move(it));
  user::menu::ContentChanged(handle);
  return TRUE;
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT id, LPCSTR text) {
  Menu* m = Get(handle);
  Item it;
  if (!m || !user::menu::MakeItem(flags, id, text, &it)) return FALSE;
  HMENU target = handle;
  size_t index = m->items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m->items.size()) index = position;  // -1 or beyond the end: append
  } else {
    Location loc;
    if (!Find(handle, position, MF_BYCOMMAND, &loc)) return FALSE;
    // A command may be found in a nested popup; the new item then goes into that popup, in front
    // of the one found, and not into `handle`.
    target = loc.menu;
    index = loc.index;
  }
  if ((it.flags & MF_POPUP) && it.popup == target) return FALSE;
  Menu* dest = Get(target);
  dest->items.insert(dest->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(it));
  user::menu::ContentChanged(target);
  return TRUE;
}

BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, UINT id, LPCSTR text) {
  Location loc;
  Item it;
  if (!Find(handle, position, flags, &loc) || !user::menu::MakeItem(flags, id, text, &it)) return FALSE;
  if ((it.flags & MF_POPUP) && it.popup == loc.menu) return FALSE;
  Item& old = loc.item();
  // Passing the same popup again, say to change its text, keeps it alive. This has to be settled
  // before `it` is moved from.
  HMENU replaced = (old.flags & MF_POPUP) && old.popup != it.popup ? old.popup : 0;
  old = std::move(it);
  // The popup that the item opened goes with it, as the old call did.
  if (replaced) DestroyMenu(replaced);
  user::menu::ContentChanged(loc.menu);
  return TRUE;
}

static BOOL TakeItem(HMENU handle, UINT position, UINT flags, bool destroy_popup) {
  Location loc;
  if (!Find(handle, position, flags, &loc)) return FALSE;
  Menu* m = Get(loc.menu);
  // The popup's handle is read before the erase, which ends the item. Erasing before destroying
  // means this menu does not name a destroyed popup.
  HMENU popup = (m->items[loc.index].flags & MF_POPUP) ? m->items[loc.index].popup : 0;
  m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(loc.index));
  if (destroy_popup && popup) DestroyMenu(popup);
  user::menu::ContentChanged(loc.menu);
  return TRUE;
}

// The popup of a removed item stays alive, so it can be attached again; from then on the caller
// has to destroy it.
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) { return TakeItem(handle, position, flags, false); }
BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) { return TakeItem(handle, position, flags, true); }

// Both bits are replaced together, so flags with neither of them enable the item. The result is
// the old pair of bits, 0 for an enabled item, and -1 when nothing was found.
BOOL EnableMenuItem(HMENU handle, UINT id, UINT flags) {
  Location loc;
  if (!Find(handle, id, flags, &loc)) return -1;
  Item& it = loc.item();
  UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  user::menu::ContentChanged(loc.menu);
  return static_cast<BOOL>(previous);
}

// Returns the former MF_CHECKED bit, or 0 if it was clear; -1 means that there is no such item.
BOOL CheckMenuItem(HMENU handle, UINT id, UINT flags) {
  Location loc;
  if (!Find(handle, id, flags, &loc)) return -1;
  Item& it = loc.item();
  UINT previous = it.flags & MF_CHECKED;
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  user::menu::ContentChanged(loc.menu);
  return static_cast<BOOL>(previous);
}

void DrawMenuBar(HWND window) {
  if (IsWindow(window) && user::menu::WindowBar(window)) user::menu::RefreshBar(window);
}
