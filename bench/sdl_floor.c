/* The floor for the start-up measure: a plain SDL program that opens a window as the program's
   host does (the same hints, the software renderer, one streaming texture, shown after its
   first picture) and draws nothing else. Its start-to-map time is what SDL and the X server
   cost before the program's own work begins.

     sdl_floor [WIDTH HEIGHT]     (default 960 x 768, the program's first window on 1280 x 1024)

   Runs until SIGTERM or its window is closed. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  int w = argc > 2 ? atoi(argv[1]) : 960, h = argc > 2 ? atoi(argv[2]) : 768;
  if (w < 1 || h < 1) return 2;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h) : NULL;
  Uint32* pixels = (Uint32*)malloc((size_t)w * (size_t)h * sizeof(Uint32));
  if (!texture || !pixels) return 1;
  for (int i = 0; i < w * h; ++i) pixels[i] = 0xC0C0C0;
  SDL_UpdateTexture(texture, NULL, pixels, w * (int)sizeof(Uint32));
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, NULL, NULL);
  SDL_RenderPresent(renderer);
  SDL_ShowWindow(window);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) break;
  free(pixels);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
