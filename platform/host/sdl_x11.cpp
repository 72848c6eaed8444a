#include "host/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace host {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent
XErrorHandler next_handler = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == kSendEventRequest) return 0;
  return next_handler ? next_handler(display, error) : 0;
}

}  // namespace
#endif

void PassOverSendsToGoneWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Looked up rather than linked: the program calls nothing else of Xlib, and where SDL runs on
  // another window system Xlib need not be loaded at all.
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
  if (!set) return;
  XErrorHandler previous = set(&HandleXError);
  if (previous != &HandleXError) next_handler = previous;
#endif
}

bool KeyboardTakenByDesktop(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // A grab moves the focus away with the mode Grab; the focus coming back (Ungrab) needs
  // nothing, as the keys pressed meanwhile were never ours.
  return msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == FocusOut &&
         msg->msg.x11.event.xfocus.mode == NotifyGrab;
#else
  (void)msg;
  return false;
#endif
}

float ScreenDpiFromX11(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return 0;
  Display* display = info.info.x11.display;
  const int screen = DefaultScreen(display);
  const int mm = DisplayWidthMM(display, screen);
  return mm > 0 ? DisplayWidth(display, screen) * 25.4f / static_cast<float>(mm) : 0;
#else
  (void)window;
  return 0;
#endif
}

}  // namespace host
