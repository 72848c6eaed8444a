#include "host/sdl_keys.h"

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

}  // namespace host
