// The SDL key codes as the old virtual keys, and what else of the keyboard SDL leaves unsaid.
#pragma once

struct SDL_SysWMmsg;

namespace host {

// sym: an SDL_Keycode; scancode: its SDL_Scancode; numlock: whether Num Lock is on (the keypad
// gives digits with it, moving keys without). 0 for a key the platform has no code for.
int SdlKeyToVk(int sym, int scancode, bool numlock);

// Whether the desktop's own message says that another client (the window manager, for one of
// its shortcuts) has just taken the keyboard from the window. Kept apart from the rest of the
// host: the window system's headers define names such as Expose and None as macros.
bool KeyboardTakenByDesktop(const SDL_SysWMmsg* msg);

}  // namespace host
