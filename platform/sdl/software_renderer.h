#pragma once
// Whether SDL's accelerated renderer is a GPU, or a software OpenGL (such
// as Mesa's llvmpipe on machines without a GPU and in virtual machines),
// through which scaling the picture costs many times the whole program.
#include <SDL.h>

#include <string_view>

namespace qrk::sdl {

// An OpenGL renderer string of a rasteriser that runs on the processor.
bool IsSoftwareGl(std::string_view glRenderer);

// The renderer draws on the processor: SDL's own software renderer, or
// OpenGL on a software rasteriser.
bool RendersInSoftware(SDL_Renderer* renderer);

}  // namespace qrk::sdl
