// The GL names that make a window draw with SDL's software renderer instead of through GL.
#include "platform/render/software_gl.h"

#include <gtest/gtest.h>

namespace brimwell {
namespace {

TEST(SoftwareGl, ProcessorGlsAreToldFromGraphicsCards) {
    struct Case {
        const char* gl_renderer;
        bool on_processor;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"SWR (LLVM 12.0.1, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"virgl (Mesa on llvmpipe)", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_software_gl(c.gl_renderer), c.on_processor) << c.gl_renderer;
    // No renderer, or one that does not draw through GL, has no GL name.
    EXPECT_EQ(gl_renderer_name(nullptr), "");
}

}  // namespace
}  // namespace brimwell
