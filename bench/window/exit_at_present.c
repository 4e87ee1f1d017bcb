/* Preloaded into a program (LD_PRELOAD), ends it as soon as its first
   picture has been presented, by SDL's renderer or through the window's
   surface: a start-up timed from outside then ends at the first frame
   shown. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  _exit(0);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int (*update)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  update(window);
  _exit(0);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int (*update)(SDL_Window*, const SDL_Rect*, int) =
      (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  update(window, rects, count);
  _exit(0);
}
