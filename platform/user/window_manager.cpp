// The window manager's start-up and tear-down, the screen it draws on, and what it tells the host.
#include "user/window_manager.h"

#include "gdi/gdi_internal.h"
#include "kernel/codepage.h"

#include <algorithm>

namespace user {

namespace {

// Owns the single State that the window manager works on and ties it to the host. Initialize opens
// the host, sizes the screen, creates the desktop and then runs the registered hooks; Reset runs
// its own hooks first and takes everything down again. Between the two, drawing collects in one
// dirty rectangle through MarkSurfaceDirty until PresentNow hands it to the host. UpdateHostWindow
// picks the main window and passes its title and icon on, and DeliverPendingTerminate uses that
// choice to deliver a close request.
std::vector<std::function<void()>>& InitializeHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
// The hooks are kept outside State, so they survive Reset and run again with the next start.
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// The desktop paints its colour and the titles under the icons of minimized windows.
LRESULT DesktopProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    State& s = S();
    Window* desk = W(s.desktop);
    if (dc && desk) {
      SetBkMode(dc, TRANSPARENT);
      // The label rectangles are in screen coordinates, which are also the desktop's client
      // coordinates, so they can be drawn without conversion.
      for (HWND h : desk->children) {
        Window* w = W(h);
        if (!w || !IsIconicWindow(w) || !ReallyVisible(w)) continue;
        gfx::Rect label = IconLabelRect(w);
        RECT r{label.left, label.top, label.right, label.bottom};
        bool active = h == s.active;
        if (active) FillRect(dc, &r, SysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &r,
                 DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
    }
    // Reached even when there was no DC or no desktop, so that each BeginPaint has its EndPaint.
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

// Builds the class and the window by hand, without RegisterClass. The fixed atom lies below
// 0xC000, where next_atom starts, so it cannot clash with a registered one, and serial 0 comes
// before next_serial's first value.
void CreateDesktop() {
  State& s = S();
  auto cls = std::make_unique<WindowClass>();
  cls->name = "#32769";
  cls->atom = 32769;
  cls->style = CS_GLOBALCLASS;
  cls->proc = DesktopProc;
  cls->background = COLOR_BACKGROUND + 1;
  cls->cursor = LoadCursor(0, IDC_ARROW);
  WindowClass* c = cls.get();
  s.classes.push_back(std::move(cls));

  auto w = std::make_unique<Window>();
  Window* raw = w.get();
  raw->cls = c;
  raw->proc = c->proc;
  raw->style = WS_VISIBLE | WS_CLIPCHILDREN;
  raw->rect = s.screen.bounds();
  raw->client = {0, 0, raw->rect.width(), raw->rect.height()};
  raw->serial = 0;
  raw->created = true;
  s.desktop = s.windows.add(std::move(w));
  // The handle exists only once the table has taken the window, so self is filled in through the
  // raw pointer afterwards.
  raw->self = s.desktop;
  raw->update = gfx::Region(raw->client);
  raw->erase = true;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

Window* W(HWND h) { return h ? S().windows.get(h) : nullptr; }

bool IsTopLevel(const Window* w) { return w && w->parent == S().desktop && w->self != S().desktop; }

// Climbs until the parent is the desktop. The desktop itself, and a chain broken by a stale parent
// handle, give nullptr.
Window* TopLevelOf(Window* w) {
  while (w && w->parent && w->parent != S().desktop) w = W(w->parent);
  return w && w->self != S().desktop ? w : nullptr;
}

bool IsIconicWindow(const Window* w) { return w && (w->style & WS_MINIMIZE); }

void OnInitialize(std::function<void()> hook) { InitializeHooks().push_back(std::move(hook)); }
void OnReset(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void MarkOtherTask(HWND top_level) {
  if (Window* w = W(top_level)) w->other_task = true;
}

// The mark is looked for on the window and all its parents, so children of a marked top-level
// window count too; owners are not followed.
bool InOtherTask(HWND window) {
  for (Window* w = W(window); w; w = w->parent ? W(w->parent) : nullptr)
    if (w->other_task) return true;
  return false;
}

namespace {
bool integrated_mode = false;
}

// Takes effect at the next Initialize, which copies it into State. It is kept outside State, so
// Reset does not clear it.
void SetIntegratedMode(bool integrated) { integrated_mode = integrated; }
bool IntegratedMode() { return integrated_mode; }

bool Initialize(host::Host* h, int width, int height) {
  // Starting twice tears the first session down, even if the new arguments are then refused.
  if (S().initialized) Reset();
  if (!h || width <= 0 || height <= 0) return false;
  if (!h->Open(width, height)) return false;
  State& s = S();
  // Must come before SizeScreen, which asks s.host for a picture to draw in.
  s.host = h;
  SizeScreen(width, height, 0);
  s.dirty = s.screen.bounds();
  s.initialized = true;
  s.viewport = s.screen.bounds();
  s.integrated = integrated_mode;
  gfx::Rect display = s.integrated ? h->DisplayArea() : gfx::Rect{};
  // Without integration, or when the host reports no area, windows may use the whole screen.
  if (display.empty()) display = s.screen.bounds();
  s.cursor = s.async_cursor = POINT{width / 2, height / 2};
  s.last_present = h->Ticks();
  gdi::SetScreen(&s.screen);
  gdi::SetSurfaceDrawnHook([](const gfx::Surface* surface, const gfx::Rect& changed) {
    // Drawing on other surfaces, such as memory bitmaps, must not cause a present.
    if (surface == &S().screen) MarkSurfaceDirty(changed);
  });
  CreateDesktop();
  s.display_area = display;
  if (Window* desk = W(s.desktop)) {
    // The desktop's client coordinates are the screen's, whatever part of it windows may use.
    desk->rect = {0, 0, display.right, display.bottom};
    desk->client = {0, 0, display.right, display.bottom};
    desk->update = gfx::Region(desk->client);
  }
  InitializeMenus();
  InitializeScrollBars();
  // Run last, so that a hook finds the desktop, menus and scroll bars ready.
  for (auto& hook : InitializeHooks()) hook();
  return true;
}

void Reset() {
  // Run first, while the windows and the host pointer are still there for the hooks to use.
  for (auto& hook : ResetHooks()) hook();
  ResetMenus();
  ResetScrollBars();
  gdi::SetSurfaceDrawnHook(nullptr);
  gdi::ForgetErasedBackground();
  gdi::SetScreen(nullptr);
  State& s = S();
  // The DCs and brushes belong to gdi, which drops them in its own reset.
  ResetIcons();
  ResetClipboard();
  // The window table outlives the reset, so that a window handle kept from before it is refused.
  s.windows.clear();
  // The table is moved out and back around the assignment, which would otherwise replace it with a
  // new one that knows nothing of the old handles.
  kernel::HandleTable<Window> windows = std::move(s.windows);
  s = State();
  s.windows = std::move(windows);
}

host::Host* CurrentHost() { return S().host; }

gfx::Surface& Screen() { return S().screen; }

void SizeScreen(int width, int height, uint32_t fill) {
  State& s = S();
  gdi::ForgetErasedBackground();
  uint32_t* shown = s.host ? s.host->Framebuffer(width, height) : nullptr;
  // The host's picture is not filled first: every window is drawn again after a change of size
  // before anything is shown, and a fresh picture untouched costs nothing (the window is often
  // sized again before its first frame).
  if (shown)
    s.screen.adopt(shown, width, height);
  else
    s.screen.resize(width, height, fill);
}

void MarkSurfaceDirty(const gfx::Rect& r) {
  State& s = S();
  gfx::Rect clipped = r.intersect(s.screen.bounds());
  if (clipped.empty()) return;
  // One rectangle covers all changes: marks at {0, 0, 10, 10} and {90, 90, 100, 100} make the
  // whole {0, 0, 100, 100} dirty.
  s.dirty = s.dirty.unite(clipped);
  gdi::NoteSurfaceWritten(&s.screen, clipped);
}

void MarkDirty(const gfx::Rect& r) { MarkSurfaceDirty(ScreenToSurface(r)); }

gfx::Rect ShownScreenRect() { return S().viewport; }
bool IsHostWindowHandle(HWND h) { return IsHostWindow(W(h)); }

POINT SurfaceOrigin() { return {S().viewport.left, S().viewport.top}; }

// With the viewport's corner at 200, 100, the screen point 250, 130 is surface pixel 50, 30.
gfx::Rect ScreenToSurface(const gfx::Rect& r) { return r.offset(-S().viewport.left, -S().viewport.top); }

bool IsHostWindow(const Window* w) { return w && S().integrated && w->self == S().host_window; }

void PresentNow() {
  State& s = S();
  if (!s.host) return;
  if (!s.dirty.empty()) {
    gfx::Rect d = s.dirty;
    // Cleared before the call, so that anything marked dirty during Present is kept for the next
    // one.
    s.dirty = {};
    s.host->Present(s.screen, d);
  }
  s.last_present = s.host->Ticks();
}

int BeepCount() { return S().beeps; }

void DeliverPendingTerminate() {
  State& s = S();
  if (!s.terminate_pending) return;
  // Chooses a main window first if none is set, since the request can go nowhere without one.
  UpdateHostWindow();
  Window* main = W(s.main_window);
  if (!main || main->destroying || (main->style & WS_DISABLED)) return;
  // Cleared before posting, so one request gives one Close.
  s.terminate_pending = false;
  PostMessage(main->self, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void UpdateHostWindow() {
  State& s = S();
  if (!s.host) return;
  Window* main = W(s.main_window);
  // The choice is kept until the window is destroyed; hiding it does not pass the role to another.
  if (!main || main->destroying) {
    main = nullptr;
    s.main_window = 0;
    Window* desk = W(s.desktop);
    if (!desk) return;
    for (HWND h : desk->children) {
      Window* w = W(h);
      if (!w || w->destroying || w->owner || !HasCaption(w->style) || !(w->style & WS_VISIBLE)) continue;
      // The lowest serial wins, so the oldest suitable window becomes the main one, whatever the Z
      // order.
      if (!main || w->serial < main->serial) main = w;
    }
    if (!main) return;
    s.main_window = main->self;
  }
  // The flag tells an empty title from one never sent; without it, a first window with no text
  // would not reach the host.
  if (!s.host_title_set || s.host_title != main->text) {
    s.host_title = main->text;
    s.host_title_set = true;
    s.host->SetTitle(kernel::Cp1252ToUtf8(main->text));
  }
  // Compared by window, so the icon is sent once for each new main window, not on every call.
  if (s.host_icon_window != main->self) {
    s.host_icon_window = main->self;
    HICON icon = main->cls ? main->cls->icon : 0;
    const gfx::Surface* picture = IconPicture(icon ? icon : DefaultAppIcon());
    if (picture) s.host->SetIcon(*picture);
  }
}

}  // namespace user
