/* For a library preloaded into a program (LD_PRELOAD) that wraps SDL's
   functions: SDL's own function of that name. A program that loads SDL
   through a module of its own (RTLD_LOCAL, as qroomkit loads qrk_sdl.so)
   has it outside the global scope that RTLD_NEXT searches. */
#ifndef QRK_BENCH_SDL_FUNCTION_H
#define QRK_BENCH_SDL_FUNCTION_H

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>

static void* SdlFunction(const char* name) {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  void* f = sdl ? dlsym(sdl, name) : NULL;
  return f ? f : dlsym(RTLD_NEXT, name);
}

#endif
