/*
 * Answers questions about the X11 window and screen through the display connection SDL already
 * holds, and sends window-state requests over it. The maximize functions first get the display and
 * window id through one shared lookup, then exchange _NET_WM_STATE data with the window manager.
 * The error filter is separate and keeps the handler it displaced in a file-level pointer, so it
 * must be installed before errors can pass through it. Builds or windows without X11 get neutral
 * results: -1, false or 0.
 */
#include "host/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SONAFILE_HAVE_XLIB)
// Guards the code that calls Xlib functions. The focus and DPI functions need only SDL's X11
// support, since the Display macros they use read fields of the structure without calling the
// library.
#define SONAFILE_ASK_X 1
#include <X11/Xatom.h>
#endif

namespace host {

#if defined(SONAFILE_ASK_X)
namespace {

constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent
XErrorHandler next_handler = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  // Both conditions must hold: BadWindow from any other request still goes to the next handler.
  if (error->error_code == BadWindow && error->request_code == kSendEventRequest) return 0;
  return next_handler ? next_handler(display, error) : 0;
}

}  // namespace
#endif

#if defined(SONAFILE_ASK_X)
namespace {

bool X11Of(SDL_Window* window, Display** display, Window* xwindow) {
  SDL_SysWMinfo info;
  // SDL checks this version before filling the structure, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return true;
}

}  // namespace
#endif

int X11WindowMaximized(SDL_Window* window) {
#if defined(SONAFILE_ASK_X)
  Display* display;
  Window xwindow;
  if (!X11Of(window, &display, &xwindow)) return -1;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom vert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom horz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 atoms. A window without the property still yields Success, with no items, and
  // so counts as not maximized rather than unknown.
  if (XGetWindowProperty(display, xwindow, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
      Success)
    return -1;
  bool has_vert = false, has_horz = false;
  if (data && type == XA_ATOM && format == 32) {
    // Xlib hands out format 32 items as C longs, even where a long has 64 bits, so they can be
    // read as Atoms.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      has_vert = has_vert || atoms[i] == vert;
      has_horz = has_horz || atoms[i] == horz;
    }
  }
  if (data) XFree(data);
  // A window maximized in one direction only gives 0.
  return has_vert && has_horz ? 1 : 0;
#else
  (void)window;
  return -1;
#endif
}

bool X11SetWindowMaximized(SDL_Window* window, bool maximized) {
#if defined(SONAFILE_ASK_X)
  Display* display;
  Window xwindow;
  if (!X11Of(window, &display, &xwindow)) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwindow;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = maximized ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;  // asked by an application
  // Goes to the root window with these masks because the window manager listens there for such
  // requests.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // Without the flush the request could wait in Xlib's output buffer. True then means asked, not
  // done.
  XFlush(display);
  return true;
#else
  (void)window;
  (void)maximized;
  return false;
#endif
}

void PassOverSendsToGoneWindows() {
#if defined(SONAFILE_ASK_X)
  XErrorHandler previous = XSetErrorHandler(&HandleXError);
  // On a second call the previous handler is this one; storing it would make it call itself
  // endlessly.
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
  // 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96. A width of 0 mm gives 0 instead of a
  // division by zero.
  return mm > 0 ? DisplayWidth(display, screen) * 25.4f / static_cast<float>(mm) : 0;
#else
  (void)window;
  return 0;
#endif
}

}  // namespace host
