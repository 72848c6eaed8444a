// The host turns the platform's screen into pixels and the user's keys and mouse into platform
// input. Two implementations: "sdl" (a real desktop window) and "headless" (memory only, driven
// by the test driver). Everything above this interface is shared.
#pragma once
#include "gdi/surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace host {

enum class EventType {
  KeyDown,  // vk: the old virtual key; repeat: auto-repeat
  KeyUp,
  Text,        // ch: one Windows-1252 character typed
  MouseMove,   // x, y: screen position
  ButtonDown,  // button: 1 left, 2 right, 3 middle; x, y
  ButtonUp,
  Wheel,      // wheel: notches, positive away from the user; x, y
  Close,      // the user closed the host window
  Terminate,  // the process was asked to end (SIGTERM, SIGINT): closes the program when it can
  Resize,     // w, h: the new screen size
  Moved,      // x, y: the host window's client area moved there on the real screen
  State,      // state: the window manager minimized, maximized or restored the host window
  // Resize and Moved carry the host window's state too, as it was when they were reported: a
  // window manager may tell the new size of a maximized window before it tells that it
  // maximized it.
  Expose,  // the host lost its picture: present the whole screen again
  FocusLost,
  FocusGained,
};

enum class WindowState { Normal, Minimized, Maximized };

struct Event {
  EventType type{};
  int vk = 0;
  bool repeat = false;
  unsigned char ch = 0;
  int x = 0, y = 0;
  int button = 0;
  int wheel = 0;
  int w = 0, h = 0;
  WindowState state = WindowState::Normal;
  uint32_t time = 0;  // milliseconds on the host's clock
};

enum class Cursor { Arrow, Wait, IBeam, SizeAll, SizeNS, SizeWE, SizeNWSE, SizeNESW, Cross, UpArrow };

class Host {
 public:
  virtual ~Host() = default;
  // Opens the screen: w x h pixels. False when the host cannot start (Error() says why). A
  // second call on an open host changes nothing and returns true.
  virtual bool Open(int w, int h) = 0;
  // Shows the screen; dirty is the part that changed since the last call.
  virtual void Present(const gfx::Surface& screen, const gfx::Rect& dirty) = 0;
  // The pixels the host shows, w x h in the platform's layout, one row after another, for the
  // screen to be drawn in directly so that presenting it copies nothing; nullptr where the host
  // keeps a picture of its own (another size, a scale, another pixel layout). Valid until the next
  // call, which the platform makes whenever the screen changes size.
  virtual uint32_t* Framebuffer(int w, int h) {
    (void)w;
    (void)h;
    return nullptr;
  }
  // Next input event. Waits at most timeout_ms (-1: until one comes). Returns false when no
  // event came in time (a host may also return false sooner; the caller simply waits again). Throws host::Shutdown when
  // the host is ending the run.
  virtual bool WaitEvent(Event& out, int timeout_ms) = 0;
  // Next input event without waiting.
  virtual bool PollEvent(Event& out) = 0;
  virtual uint32_t Ticks() = 0;  // milliseconds
  virtual void SetTitle(const std::string& utf8) = 0;
  // Pixels equal to kIconTransparent are left out of the icon.
  virtual void SetIcon(const gfx::Surface& icon) = 0;
  virtual void SetCursor(Cursor c) = 0;
  virtual void SetClipboardText(const std::string& utf8) = 0;
  virtual std::string ClipboardText() = 0;
  virtual const char* Name() const = 0;
  // Why the last Open failed; empty when it did not.
  virtual std::string Error() const { return {}; }

  // When the platform's main window is the host window itself: the part of the real screen a
  // window may use (without panels and docks), and the host window's client area placed on it
  // and shown minimized, maximized or normal. A host with no real screen keeps the screen it
  // was opened with.
  virtual gfx::Rect DisplayArea() { return {}; }
  virtual void PlaceWindow(const gfx::Rect& client_area) { (void)client_area; }
  virtual void SetWindowState(WindowState state) { (void)state; }

  // For screens of high resolution: every pixel of the platform's screen is shown as a block of
  // scale x scale, crisp, and whatever the host reports (the pointer, the host window's size
  // and place, the display area) is divided back, so that nothing above the host knows of it.
  // Asked for before Open; 0 lets the host choose from the display's DPI when it knows it.
  virtual void RequestScale(int scale) { (void)scale; }
  virtual int Scale() const { return 1; }
};

constexpr int kMaxScale = 3;

// The scale for a display of dpi dots per inch (0 or less when unknown) and width x height
// pixels: the whole multiple of 96 dpi nearest to it, from 1 to kMaxScale, but never so large
// that fewer than 800 x 600 of the platform's pixels would fit on it.
int ScaleForDisplay(float dpi, int width, int height);
// n / scale rounded down (towards minus infinity: a pointer left of the window stays left of it).
int ScaleDown(int n, int scale);
// An event's positions and sizes from host pixels to the platform's.
void ScaleEventDown(Event& e, int scale);

constexpr uint32_t kIconTransparent = 0xFF000000;

// Thrown out of WaitEvent/PollEvent when the run is being ended by the host (the driver's
// script is done, or a test is over); the platform's entry catches it.
struct Shutdown {};

// started, if given, is called once SDL's video has started and before the window is made, so
// that work needing no window can go on meanwhile (SDL's start may fork a helper: nothing else
// may run on another thread before then).
std::unique_ptr<Host> CreateSdlHost(std::function<void()> started = {});

}  // namespace host
