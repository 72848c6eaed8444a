// What SDL leaves unsaid of an X11 desktop, asked of X itself. Kept apart from the rest of the
// host: the window system's headers define names such as Expose and None as macros. On any other
// video driver these tell nothing.
#pragma once

struct SDL_SysWMmsg;
struct SDL_Window;

namespace host {

// Whether the desktop's message says that another client (the window manager, for one of its
// shortcuts) has just taken the keyboard from the window.
bool KeyboardTakenByDesktop(const SDL_SysWMmsg* msg);

// The screen's dots per inch by the size the X server gives it, for when SDL knows none (an X
// server without RandR outputs, such as Xvfb with -dpi); 0 when unknown.
float ScreenDpiFromX11(SDL_Window* window);

// Whether the desktop has the window maximized, as X itself says: 1 or 0, or -1 where that is
// not known (another video driver). SDL forgets a maximize when a maximized window comes back
// from being minimized: it reports the window restored, although the window manager maps it
// maximized again.
int X11WindowMaximized(SDL_Window* window);

// Asks the window manager to maximize the window or to give it back its normal size, whatever
// SDL believes its state to be; false where X is not the window system.
bool X11SetWindowMaximized(SDL_Window* window, bool maximized);

// Keeps X from ending the program for an event sent to a window that is already gone. SDL wakes
// its waiting loop by sending an event to the window over a second connection to the X server;
// the server may carry out the window's destruction, asked over the first connection, before it:
// the send then fails with BadWindow, and Xlib's own handler ends the process with status 1 once
// that error is read (at the latest when SDL closes its connections at the end). Called before
// SDL's video starts, so that SDL's own handler passes every other error on to the one found.
// Does nothing where the program is built without Xlib.
void PassOverSendsToGoneWindows();

}  // namespace host
