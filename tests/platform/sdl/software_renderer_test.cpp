/*
 * Checks which OpenGL renderer names are taken to mean drawing on the CPU.
 */
#include "platform/sdl/software_renderer.h"

#include <gtest/gtest.h>

namespace qrk::sdl {
namespace {

TEST(SoftwareRenderer, TellsMesasRasterisersFromGpus) {
  struct Case {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"SWR (LLVM 12.0.0, 256 bits)", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
      {"", false},
  };
  // The AMD name contains LLVM just as the llvmpipe one does, so that word alone must not decide.
  // An empty name counts as no software renderer.
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
}  // namespace qrk::sdl
