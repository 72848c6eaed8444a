// The window manager's own state: classes, windows, the queue, focus and the screen. Private to
// the window manager's files; the rest of the platform goes through user_internal.h.
#pragma once
#include "kernel/handle_table.h"
#include "user/per_window.h"
#include "user/user_internal.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace user {

// Window coordinates are held to the old platform's 16-bit range, so that no sum of them (an edge
// from a position and a size, a size from two edges, a rectangle moved by a parent's origin) can
// overflow, whatever a program or a settings file asks for.
constexpr int kMinCoord = -32768, kMaxCoord = 32767;
inline int ClampCoord(int v) { return v < kMinCoord ? kMinCoord : v > kMaxCoord ? kMaxCoord : v; }
inline int ClampExtent(int v) { return v < 0 ? 0 : v > kMaxCoord ? kMaxCoord : v; }

struct WindowClass {
  std::string name;
  WORD atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menu_name;  // empty when the class has no menu
  WORD menu_id = 0;       // the menu by number, when menu_name is empty
  std::vector<uint8_t> extra;
};

struct Window {
  HWND self = 0;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = 0;  // the desktop for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;      // the top of the Z order first
  gfx::Rect rect;                  // the whole window, in the parent's client coordinates
  gfx::Rect client;                // the client area, relative to the window's top-left corner
  gfx::Rect normal;                // the restored rectangle while minimized or maximized
  bool restore_maximized = false;  // a minimized window that was maximized before
  int icon_slot = -1;
  std::string text;
  WORD id = 0;
  HINSTANCE instance = 0;
  std::vector<uint8_t> extra;
  std::vector<std::pair<std::string, HANDLE>> props;
  gfx::Region update;  // client coordinates
  bool erase = false;
  bool nc_dirty = false;
  bool nc_active = false;  // the caption is drawn active
  bool no_redraw = false;  // WM_SETREDRAW FALSE
  bool destroying = false;
  bool created = false;
  bool other_task = false;  // MarkOtherTask
  HWND last_focus = 0;
  std::vector<std::pair<const void*, std::unique_ptr<WindowData>>> data;  // per_window.h
  uint64_t serial = 0;                                                    // creation order
};

struct Timer {
  HWND window;
  UINT id;
  UINT elapse;
  TIMERPROC proc;
  uint32_t due;
};

struct LiveDC {
  HDC dc;
  HWND window;
  enum Kind { Client, Whole, Screen, Paint } kind;
  gfx::Region paint;  // screen coordinates, for Paint
};

struct ClickRecord {
  bool valid = false;
  HWND window = 0;
  int button = 0;
  bool client = false;
  uint32_t time = 0;
  POINT pt{};
};

struct State {
  bool initialized = false;
  host::Host* host = nullptr;
  gfx::Surface screen;
  gfx::Rect dirty;
  uint32_t last_present = 0;

  kernel::HandleTable<Window> windows{kernel::HandleKind::Window};
  std::vector<std::unique_ptr<WindowClass>> classes;
  WORD next_atom = 0xC000;
  HWND desktop = 0;
  uint64_t next_serial = 1;
  int default_placements = 0;

  std::deque<MSG> queue;
  std::deque<host::Event> raw_input;
  std::vector<Timer> timers;
  UINT next_timer_id = 1;
  DWORD message_time = 0;

  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  HWND lock_update = 0;

  BYTE keys[256] = {};        // as the messages retrieved so far left them
  BYTE async_keys[256] = {};  // as the host input taken so far left them
  POINT cursor{};             // as the messages retrieved so far left it
  POINT async_cursor{};
  bool alt_alone = false;      // Alt went down and nothing else was pressed since
  unsigned char alt_char = 0;  // the mnemonic TranslateMessage made of an Alt+key, while Alt is down
  ClickRecord last_click;
  HCURSOR current_cursor = 0;
  int host_cursor = -1;  // the shape last given to the host
  int beeps = 0;

  std::vector<LiveDC> dcs;
  HWND main_window = 0;
  std::string host_title;
  bool host_title_set = false;
  bool terminate_pending = false;

  // The main window is the host window: the desktop is the real screen (display), and the
  // screen surface shows only the host window's part of it (viewport), at the main window's
  // rectangle. Without it the surface is the whole desktop and the viewport is all of it.
  bool integrated = false;
  HWND host_window = 0;
  gfx::Rect viewport;
  gfx::Rect display_area;          // where windows may go: the real screen less panels, or the desktop
  bool placing_from_host = false;  // the host reported the change: it is not told it again
  gfx::Rect given_back;            // the host window's rectangle before a dialog enlarged it
  bool enlarged = false;           // the process was asked to end; the main window not yet told
  HWND host_icon_window = 0;

  COLORREF sys_colors[21] = {RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(255, 255, 255),
                             RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
                             RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
                             RGB(255, 255, 232), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
                             RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(0, 0, 0),
                             RGB(255, 255, 255)};
  // The system colour brushes, made on first use.
  HBRUSH sys_brushes[21] = {};
};

State& S();
Window* W(HWND h);                                        // nullptr for a bad or stale handle
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);  // the instance's own class first, then a global one
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
bool IsIconicWindow(const Window* w);

// Window placement (window_placement.cpp).
gfx::Rect ScreenRectOf(const Window* w);        // the whole window
gfx::Rect ClientRectOnScreen(const Window* w);  // its client area
POINT ClientOrigin(const Window* w);
bool ReallyVisible(const Window* w);                      // it and its parents are visible and no parent is minimized
gfx::Region OccupiedRegion(const Window* w);              // screen pixels the window and its children cover
void InvalidateSubtree(Window* w);                        // the whole window and its children, frames included
void InvalidateScreen(const gfx::Region& screen_region);  // every window showing part of it
void RecalcClient(Window* w);
void FixZOrder();
gfx::Rect IconLabelRect(const Window* w);  // the title under a minimized window's icon, on the desktop
void InvalidateIconLabel(const Window* w);
void SetWindowTextField(Window* w, const char* text);  // what WM_SETTEXT does by default
void DefaultMinMaxInfo(const Window* w, MINMAXINFO& mmi);
void LayoutMaximizedWindows();  // after the screen changed size

// Painting (painting.cpp).
void RefreshDCs();  // after any change of geometry or visibility
// Moves screen pixels: each pixel of dest (screen coordinates) takes the one dx, dy away from it.
void CopyScreenPixels(const gfx::Region& dest, int dx, int dy);
void ForgetDCsOf(HWND w);
HBRUSH SysColorBrush(int index);
HBRUSH ClassBrush(HBRUSH b);  // a class background: a brush, or a system colour + 1
void PaintNonClientNow(Window* w);
void PaintPendingFrames();            // WM_NCPAINT to every shown window whose frame is out of date
HWND FindWindowToPaint(HWND filter);  // a shown window with an update region, parents first

// Non-client area (non_client.cpp).
struct FrameLayout {
  gfx::Rect caption;  // window coordinates; empty when none
  gfx::Rect sys_box, min_box, max_box;
  gfx::Rect menu_bar;
  gfx::Rect vscroll, hscroll, size_box;
  gfx::Rect client;
  int frame = 0;  // width of the border on each side
};
FrameLayout ComputeFrame(const Window* w, const gfx::Rect& window_rect_in_window_coords);
int FrameThickness(DWORD style, DWORD ex_style);
bool HasCaption(DWORD style);
LRESULT DefaultHitTest(Window* w, POINT screen);
void DefaultNcPaint(Window* w);
void DrawCaptionButton(Window* w, int hit, bool pressed);

// Focus and activation (focus_activation.cpp).
void ActivateWindow(HWND w, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
// The active window (or a window owning it) is going away: activates the next one, or leaves
// nothing active. ActivateNextWindow leaves the activation alone when there is no other window.
void ActivateAnotherThan(Window* going);
bool ActivateNextWindow(Window* going);
void FocusLeaving(Window* going);  // the window or one of its children is going away

// Input (input.cpp).
bool ConvertNextInput();  // takes one host event into the queue; false when none is waiting
// Every event the host has into the buffer, as long as the buffer has room, so that the
// asynchronous key state and cursor are as they are now.
void PullHostEvents();
// Host events that came no later than the oldest queued message are taken into the queue, so
// that posted messages that keep posting others never hold the user's input back.
void ConvertInputBeforeQueued();
void KeepHostEvent(const host::Event& e);  // into the buffer; the asynchronous state follows it

// The queue (message_queue.cpp).
void PurgeMessagesFor(HWND w);
bool PostInput(const MSG& m);  // false when the queue is full
void KillTimersOf(HWND w);

// Host integration (window_manager.cpp).
void UpdateHostWindow();  // the host window's title and icon follow the main window
// A request to end the process reaches the main window as its Close as soon as the main window
// can take it (not while a modal dialog or a print job has it disabled); it is kept until then.
void DeliverPendingTerminate();

// The host window (integrated mode): is w it, and what follows a change of its rectangle or state.
bool IsHostWindow(const Window* w);
void HostWindowPlaced(Window* w, const gfx::Rect& old_rect);
void HostWindowStateChanged(Window* w);
// While a dialog or other top-level window would reach outside the host window, the host
// window is enlarged to hold it; it is given its size back when no such window is left.
void FitHostWindowToPopups();
// Surface pixels <-> screen coordinates: they differ by the viewport's corner.
gfx::Rect ScreenToSurface(const gfx::Rect& r);
void MarkSurfaceDirty(const gfx::Rect& surface_rect);
// Gives the screen a new size: in the host's own picture when the host offers one of that size,
// so that presenting copies nothing, else in memory of its own filled with `fill`. The caller has
// every window drawn again.
void SizeScreen(int width, int height, uint32_t fill);

// Icons (cursor_icon.cpp).
const gfx::Surface* IconPicture(HICON icon);
HICON DefaultAppIcon();
void ResetIcons();
host::Cursor CursorShape(HCURSOR c);

// Clipboard (clipboard.cpp).
void ResetClipboard();

}  // namespace user
