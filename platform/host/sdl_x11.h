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

}  // namespace host
