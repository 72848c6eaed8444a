/* The floor for the start-up measure: a plain SDL program that opens a window as the program's
   host does (the same hints, its pixels in the window's own surface, shown after its first
   picture) and draws nothing else. Its start-to-map time and memory are what SDL and the X
   server cost before the program's own work begins.

     sdl_floor [WIDTH HEIGHT]     (default 960 x 768, the program's first window on 1280 x 1024)

   Runs until SIGTERM or its window is closed. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  int w = argc > 2 ? atoi(argv[1]) : 960, h = argc > 2 ? atoi(argv[2]) : 768;
  if (w < 1 || h < 1) return 2;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : NULL;
  if (!shown) return 1;
  SDL_FillRect(shown, NULL, SDL_MapRGB(shown->format, 0xC0, 0xC0, 0xC0));
  SDL_UpdateWindowSurface(window);
  SDL_ShowWindow(window);
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
