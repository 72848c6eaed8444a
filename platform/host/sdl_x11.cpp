#include "host/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host {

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
