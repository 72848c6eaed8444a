// Accelerator tables: keys that stand for menu commands.
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "user/menu_model.h"
#include "user/menu_system.h"
#include "user/user_internal.h"

namespace user::menu {
namespace {

struct AcceleratorTable {
  const res::AcceleratorTable* source = nullptr;
  std::vector<res::Accelerator> entries;
};

kernel::HandleTable<AcceleratorTable>& Tables() {
  static kernel::HandleTable<AcceleratorTable> tables{kernel::HandleKind::Accelerator};
  return tables;
}

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

bool Matches(const res::Accelerator& a, const MSG& msg) {
  bool key = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (a.flags & FVIRTKEY) {
    if (!key || a.key != msg.wParam) return false;
    return ((a.flags & FSHIFT) != 0) == KeyDown(VK_SHIFT) && ((a.flags & FCONTROL) != 0) == KeyDown(VK_CONTROL) &&
           ((a.flags & FALT) != 0) == KeyDown(VK_MENU);
  }
  // A character entry: the typed character itself, Alt telling WM_SYSCHAR from WM_CHAR.
  if (!character || a.key != (msg.wParam & 0xFF)) return false;
  return ((a.flags & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

// Sends the command the way choosing its menu item would, unless that item cannot be chosen.
void Fire(HWND window, WORD command) {
  HMENU bar = GetMenu(window);
  Location loc;
  if (bar && Find(bar, command, MF_BYCOMMAND, &loc)) {
    if (loc.item().inactive() || loc.blocked) return;
    SendMessage(window, WM_INITMENU, bar, 0);
    SendMessage(window, WM_COMMAND, command, MAKELPARAM(0, 1));
    return;
  }
  HMENU system = SystemMenuOf(window);
  if (system && Find(system, command, MF_BYCOMMAND, &loc)) {
    UpdateSystemMenu(window, system);
    if (loc.item().inactive()) return;
    SendMessage(window, WM_SYSCOMMAND, command, 0);
    return;
  }
  if (bar) SendMessage(window, WM_INITMENU, bar, 0);
  SendMessage(window, WM_COMMAND, command, MAKELPARAM(0, 1));
}

}  // namespace

void ResetAccelerators() { Tables().clear(); }

}  // namespace user::menu

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  using user::menu::Tables;
  if (!name) return 0;
  const res::Module* module = kernel::ModuleResources(instance);
  if (!module) return 0;
  for (size_t i = 0; i < module->accelerator_count; ++i) {
    const res::AcceleratorTable& source = module->accelerators[i];
    if (!user::menu::ResourceNameMatches(source.name, name)) continue;
    if (!source.entries && source.count) return 0;
    // The same resource loaded again gives the same table, as it did when resources were shared.
    HACCEL found = 0;
    Tables().for_each([&](uint16_t h, const user::menu::AcceleratorTable& t) {
      if (t.source == &source) found = h;
    });
    if (found) return found;
    auto table = std::make_unique<user::menu::AcceleratorTable>();
    table->source = &source;
    table->entries.assign(source.entries, source.entries + source.count);
    return Tables().add(std::move(table));
  }
  return 0;
}

int TranslateAccelerator(HWND window, HACCEL accel, MSG* msg) {
  if (!msg || !IsWindow(window)) return 0;
  if (user::InOtherTask(msg->hwnd)) return 0;  // the help viewer's keys are its own
  const user::menu::AcceleratorTable* table = user::menu::Tables().get(accel);
  if (!table) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
      msg->message != WM_SYSCHAR)
    return 0;
  for (const res::Accelerator& a : table->entries) {
    if (!user::menu::Matches(a, *msg)) continue;
    // A key whose command is grayed is still taken: it does nothing at all, not even as a key.
    user::menu::Fire(window, a.command);
    return 1;
  }
  return 0;
}
