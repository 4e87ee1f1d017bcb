/* Preloaded into a program (LD_PRELOAD), ends it as soon as its first
   picture has been presented, by SDL's renderer or through the window's
   surface: a start-up timed from outside then ends at the first frame
   shown. */
#include "sdl_function.h" /* first: it asks for the GNU extensions */

#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))SdlFunction("SDL_RenderPresent");
  present(renderer);
  _exit(0);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int (*update)(SDL_Window*) = (int (*)(SDL_Window*))SdlFunction("SDL_UpdateWindowSurface");
  update(window);
  _exit(0);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int (*update)(SDL_Window*, const SDL_Rect*, int) =
      (int (*)(SDL_Window*, const SDL_Rect*, int))SdlFunction("SDL_UpdateWindowSurfaceRects");
  update(window, rects, count);
  _exit(0);
}
