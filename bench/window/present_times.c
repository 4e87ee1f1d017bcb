/* Preloaded into a program (LD_PRELOAD), notes the time of every picture
   it presents, by SDL's renderer or through the window's surface: one line
   of nanoseconds on the monotonic clock, appended to the file named by
   QRK_PRESENT_LOG. The frame pacing is read from the intervals. */
#include "sdl_function.h" /* first: it asks for the GNU extensions */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static void Note(void) {
  static int fd = -2;
  if (fd == -2) {
    const char* log = getenv("QRK_PRESENT_LOG");
    fd = log ? open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (fd < 0) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[32];
  const int n = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  if (write(fd, line, (size_t)n) != n) return;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))SdlFunction("SDL_RenderPresent");
  present(renderer);
  Note();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int (*update)(SDL_Window*) = (int (*)(SDL_Window*))SdlFunction("SDL_UpdateWindowSurface");
  const int result = update(window);
  Note();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int (*update)(SDL_Window*, const SDL_Rect*, int) =
      (int (*)(SDL_Window*, const SDL_Rect*, int))SdlFunction("SDL_UpdateWindowSurfaceRects");
  const int result = update(window, rects, count);
  Note();
  return result;
}
