/*
 * Turns an SDL key into a virtual key in three steps: first by the symbol the layout gives, then
 * as a keypad key, last by the key's position on the board. The first step that matches wins, so a
 * layout that moves its letters is respected, and 0 comes out only when all three fail.
 */
#include "host/sdl_keys.h"

#include "win16.h"

#include <SDL.h>

namespace host {

namespace {

// Returns 0 for a key outside the keypad, which lets the caller go on to its next step.
int KeypadKey(SDL_Keycode sym, bool numlock) {
  // Without Num Lock the keypad is a second set of moving keys, laid out as on the keys.
  static const int kMoving[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                  VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
  int digit = -1;
  switch (sym) {
    case SDLK_KP_0: digit = 0; break;
    case SDLK_KP_1: digit = 1; break;
    case SDLK_KP_2: digit = 2; break;
    case SDLK_KP_3: digit = 3; break;
    case SDLK_KP_4: digit = 4; break;
    case SDLK_KP_5: digit = 5; break;
    case SDLK_KP_6: digit = 6; break;
    case SDLK_KP_7: digit = 7; break;
    case SDLK_KP_8: digit = 8; break;
    case SDLK_KP_9: digit = 9; break;
    case SDLK_KP_PERIOD: return numlock ? VK_DECIMAL : VK_DELETE;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
  }
  // Only the digit keys get here. With Num Lock on, keypad 7 gives VK_NUMPAD0 + 7; with it off,
  // kMoving[7] gives VK_HOME, so the table must stay in digit order.
  return numlock ? VK_NUMPAD0 + digit : kMoving[digit];
}

}  // namespace

int SdlKeyToVk(int sym_value, int scancode_value, bool numlock) {
  SDL_Keycode sym = sym_value;
  // SDL's letter symbols are the lower-case ones, while virtual keys use the capitals: SDLK_c is 2
  // past SDLK_a and gives 'C'.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
  switch (sym) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    default: break;
  }
  if (int vk = KeypadKey(sym, numlock)) return vk;
  // A layout whose letter keys give no Latin letter (Cyrillic, Greek) still needs Ctrl+C and
  // the accelerators: take the key's position instead.
  SDL_Scancode sc = static_cast<SDL_Scancode>(scancode_value);
  // A Cyrillic letter on the key where a US board has C matches no symbol above; its scancode is 2
  // past SDL_SCANCODE_A, so it gives 'C'.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  // Scancodes follow the digit row, where 0 comes after 9, so it can't join the range above.
  if (sc == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace host
