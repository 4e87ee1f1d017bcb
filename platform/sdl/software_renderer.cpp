#include "platform/sdl/software_renderer.h"

#include <SDL_opengl.h>

namespace qrk::sdl {

namespace {

// Mesa's software rasterisers, and Windows's OpenGL without a driver.
constexpr std::string_view kSoftwareGl[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                            "swrast",   "SWR",      "GDI Generic"};

}  // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
  for (std::string_view name : kSoftwareGl) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

bool RendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  // The renderer's context is current once it has been made.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name && IsSoftwareGl(reinterpret_cast<const char*>(name));
}

}  // namespace qrk::sdl
