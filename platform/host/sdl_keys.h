// The SDL key codes as the old virtual keys.
#pragma once

namespace host {

// sym: an SDL_Keycode; scancode: its SDL_Scancode; numlock: whether Num Lock is on (the keypad
// gives digits with it, moving keys without). 0 for a key the platform has no code for.
int SdlKeyToVk(int sym, int scancode, bool numlock);

}  // namespace host
