// What the other parts of the platform (gdi, hosts, driver, menus, dialogs, scroll bars) may ask
// of the window manager. Owned by the window manager; extend it here rather than reaching into
// its files.
#pragma once
#include "gdi/surface.h"
#include "host/host.h"
#include "win16.h"

#include <functional>

namespace user {

// Start-up and tear-down of the window manager on a host (the screen is w x h pixels).
bool Initialize(host::Host* on, int w, int h);
void Reset();  // drops every window, class, timer and queued message without sending messages

// Registers one of the platform's own classes (controls, dialogs, the custom controls): global,
// so every instance finds it. 0 when it cannot be registered.
WORD RegisterPlatformClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, int extra_bytes);

host::Host* CurrentHost();
gfx::Surface& Screen();
void MarkDirty(const gfx::Rect& screen_rect);  // the host is shown this part at the next present
// The main window as the host window itself (the desktop window manager draws its frame) rather
// than a window on a virtual desktop; chosen before Initialize, kept across resets.
void SetIntegratedMode(bool integrated);
bool IntegratedMode();
// Where the screen surface's top-left pixel lies in screen coordinates (0, 0 on a virtual
// desktop; the host window's corner on the real screen when the main window is the host window).
POINT SurfaceOrigin();
gfx::Rect ShownScreenRect();      // the part of the screen the surface shows
bool IsHostWindowHandle(HWND w);  // w is the main window that is the host window
void PresentNow();                // hands the dirty part to the host

// Geometry in screen coordinates.
gfx::Rect WindowScreenRect(HWND w);
gfx::Rect ClientScreenRect(HWND w);
// The part of the window (its client area only, or all of it) not covered by other windows and
// inside its parents, in screen coordinates. Drawing through a DC is clipped to it.
gfx::Region VisibleRegion(HWND w, bool client_only);

// Non-client parts: after a change that moves the client area (a scroll bar shown or hidden, a
// menu set), recompute the client rectangle and repaint the frame.
void RecalcNonClient(HWND w);
void RedrawFrame(HWND w);

// Non-client extensions: the menu bar and the standard scroll bars register here so the window
// manager can size, paint, hit-test and track them without knowing their insides.
struct NonClientPart {
  // Height (or width) the part takes from the window's non-client area, given the window.
  std::function<int(HWND)> menu_bar_height;                                   // 0 when the window has none
  std::function<void(HWND, HDC window_dc, const gfx::Rect&)> paint_menu_bar;  // rect in window coords
  std::function<bool(HWND, int bar)> scroll_bar_visible;                      // bar: SB_HORZ or SB_VERT
  std::function<void(HWND, HDC window_dc, int bar, const gfx::Rect&)> paint_scroll_bar;
  std::function<void(HWND, int hit_test, POINT screen)> track;  // HTMENU, HTVSCROLL, HTHSCROLL, HTSYSMENU
  std::function<void(HWND, WPARAM sc, LPARAM)> key_menu;        // SC_KEYMENU / SC_MOUSEMENU
};
// How the window manager calls them:
// - menu_bar_height only for windows that are not WS_CHILD; a one-row bar should be SM_CYMENU
//   high, the line under it included (AdjustWindowRect counts that much).
// - a press on the menu bar or the system menu box calls track(w, HTMENU or HTSYSMENU, point);
//   a press on a standard scroll bar track(w, HTVSCROLL or HTHSCROLL, point), in a nested loop
//   of the hook's own until the button comes up. WM_SYSCOMMAND SC_KEYMENU (Alt, F10, Alt+letter
//   with the letter in lParam, Alt+Space with ' ') and SC_MOUSEMENU reach key_menu(w, wParam,
//   lParam); w is the top-level window.
// - paint_* draw in window coordinates on a DC of the whole window, clipped to what is visible.
NonClientPart& NonClient();

// One step of a nested message loop: gets the next message (waiting when the queue and the host
// are empty) and returns it without dispatching. False on WM_QUIT, which stays queued.
bool NextMessage(MSG& msg, bool wait = true);
// Runs the queue until it is empty and no window needs painting; for tests and the driver.
void RunUntilIdle();

// One step of a nested loop that follows a press of the left button (a scroll bar, a frame moved
// or sized, a caption button): the next message, in the queue's order, so that every move the
// host has told of is seen and the release ends the loop where it was made, however late the
// loop comes to it. False on WM_QUIT, which stays queued, and when the press ended with no
// release to take: every message has been taken and the button is up as the queue last saw it
// (the desktop took the focus while the button was held).
bool NextTrackingMessage(MSG& msg);

// Code to run at the end of every Initialize (e.g. to register the system's control classes with
// CS_GLOBALCLASS) and at the start of every Reset (to drop state kept elsewhere in the platform).
// The layers above the window manager (the custom controls, printing) register theirs from an
// Install call that the platform's start-up on a host makes (host/run_on_host.h); a static
// registrar only runs when its object file is linked in, so use one only in a file that the
// program or the platform references anyway.
void OnInitialize(std::function<void()> hook);
void OnReset(std::function<void()> hook);

// How many times MessageBeep was called: the host has no bell, and tests want to see the refusal.
int BeepCount();

// The brush of a system colour, owned by the window manager (never deleted by its user); the
// controls fill with it when their parent leaves WM_CTLCOLOR to the default.
HBRUSH SysColorBrush(int index);

// ---- Menus (platform/user/menu*.cpp, accelerator.cpp) ------------------------------------------
// user::Initialize calls InitializeMenus, which fills the menu parts of NonClient(); user::Reset
// calls ResetMenus. The menu code keeps the menu field of every window: CreateWindow sets it for a
// top-level window (its hMenu argument, else the class menu from LoadMenu) with SetWindowMenuField
// before the frame is first computed, and DestroyWindow calls MenusWindowDestroyed, which destroys
// the window's menu and its copy of the system menu.
void InitializeMenus();
void ResetMenus();
void SetWindowMenuField(HWND w, HMENU menu);  // no frame change; SetMenu is the public call
void MenusWindowDestroyed(HWND w);

// For the test driver. Texts are compared without '&' and without the key text after a tab, and
// without regard to case; rectangles are in screen coordinates.
bool MenuIsOpen();  // a menu loop (bar, system menu or TrackPopupMenu) is running
// popup_text 0: the item of owner's menu bar called item_text. Otherwise the item called
// item_text in the open popup whose bar item is called popup_text. False when there is none.
bool MenuItemScreenRect(HWND owner, const char* popup_text, const char* item_text, RECT* out);
// The item called item_text in the deepest open popup that has one (the system menu's too).
bool OpenMenuItemScreenRect(const char* item_text, RECT* out);
// The system menu box in the caption of a window with WS_SYSMENU.
bool SystemMenuBoxScreenRect(HWND owner, RECT* out);

// ---- Standard scroll bars (platform/user/scrollbar.cpp) ----------------------------------------
// user::Initialize calls InitializeScrollBars (after InitializeMenus: the track hook passes what
// is not a scroll bar on to the hook it found), which fills scroll_bar_visible, paint_scroll_bar
// and track of NonClient(); user::Reset calls ResetScrollBars; DestroyWindow calls
// ScrollBarsWindowDestroyed. A bar is shown while its style bit (WS_VSCROLL, WS_HSCROLL) is set;
// SetScrollRange sets the bit for a range that is not empty, clears it for an empty one and calls
// RecalcNonClient when the bit changed. The window manager gives the bar SM_CXVSCROLL (or
// SM_CYHSCROLL) beside (below) the client area and paints it through paint_scroll_bar.
void InitializeScrollBars();
void ResetScrollBars();
void ScrollBarsWindowDestroyed(HWND w);

// For the test driver: a part of a window's standard scroll bar (bar SB_VERT or SB_HORZ) in
// screen coordinates; None gives the whole bar. False when the bar or the part is not shown.
enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
bool ScrollBarPartScreenRect(HWND w, int bar, ScrollBarPart part, RECT* out);

// ---- Windows of another task ---------------------------------------------------------------------
// The help viewer's windows stand for another program's: the program's accelerators never take
// their keys (TranslateAccelerator leaves their messages alone). The mark is a top-level window's
// and holds for its children.
void MarkOtherTask(HWND top_level);
bool InOtherTask(HWND window);

}  // namespace user
