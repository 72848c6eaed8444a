// What the test driver and the screenshots see of the window manager.
#include "platform_runtime.h"

#include "gdi/gdi_internal.h"
#include "kernel/kernel_internal.h"
#include "user/window_manager.h"

namespace platform {

namespace {

// Lists a window before its children, depth first, so order and depth together give the tree: a
// top-level window has depth 0, its child 1.
void Add(std::vector<WindowInfo>& out, HWND h, int depth) {
  user::Window* w = user::W(h);
  // A handle with no window behind it drops out along with its subtree.
  if (!w) return;
  WindowInfo info;
  info.hwnd = h;
  // Without WS_CHILD, both parent and id are reported as 0, whatever the window holds.
  info.parent = (w->style & WS_CHILD) ? w->parent : 0;
  info.owner = w->owner;
  info.depth = depth;
  info.class_name = w->cls->name;
  info.id = (w->style & WS_CHILD) ? w->id : 0;
  info.text = w->text;
  gfx::Rect r = user::ScreenRectOf(w);
  info.rect = {r.left, r.top, r.right, r.bottom};
  info.visible = IsWindowVisible(h) != 0;
  // Tests the window's own style, so a child of a disabled parent can still count as enabled.
  info.enabled = !(w->style & WS_DISABLED);
  out.push_back(std::move(info));
  for (HWND c : w->children) Add(out, c, depth + 1);
}

}  // namespace

// The desktop itself is not listed; without one the result is empty.
std::vector<WindowInfo> WindowTree() {
  std::vector<WindowInfo> out;
  user::Window* desk = user::W(user::S().desktop);
  if (!desk) return out;
  for (HWND h : desk->children) Add(out, h, 0);
  return out;
}

HWND ActiveTopLevel() { return user::S().active; }

void ResetPlatform() {
  user::Reset();
  gdi::Reset();
  kernel::Reset();
}

}  // namespace platform
