// The OpenGL drivers behind the device types, reached through EGL: HAL is the default
// driver (surfaceless platform), REF is Mesa's software rasterizer where EGL lists it as a
// device. What each can do is probed once, from the driver itself.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/driver.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/gl.h"
#include "platform/d3d9/types.h"

#include <string>
#include <vector>

namespace corvane::d3d9 {

struct DriverInfo {
    std::string renderer;
    std::string vendor;
    std::string version;
    GLint maxTextureSize = 0;
    float maxAnisotropy = 1.0f;
    bool s3tc = false;
    std::vector<D3DFORMAT> colorTargets;                              // back-buffer formats the driver renders to
    std::vector<D3DFORMAT> depthTargets;                              // depth/stencil formats it renders to
    std::vector<std::pair<D3DFORMAT, D3DFORMAT>> matches;             // (colour, depth) pairs that combine
    std::vector<std::pair<D3DFORMAT, std::vector<int>>> sampleCounts; // counts above 1, ascending

    bool RendersColor(D3DFORMAT format) const;
    bool RendersDepth(D3DFORMAT format) const;
    bool Combines(D3DFORMAT color, D3DFORMAT depth) const;
    // Sample counts above one the driver offers for a render-target format (empty: none).
    const std::vector<int>& SampleCounts(D3DFORMAT format) const;
};

// What the driver of a device type can do, or null when the type has no driver here.
const DriverInfo* FindDriver(D3DDEVTYPE type);

// An OpenGL context of a device, with the window surface it presents to (if any).
struct GlContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLConfig config = nullptr; // of the window surface
    unsigned long window = 0;   // the X11 window presented to, 0 without one

    // Makes the context current unless it already is.
    void MakeCurrent() const;
    // Makes a new surface on the window, current: the software rasterizer keeps a window
    // surface's buffers at the size the window had when the surface was made, so a window
    // whose size or mapping changed needs a new one. False when none can be made.
    bool RenewWindowSurface();
    void Destroy();
};

// A GL 4.5 core context for a device of the type: on an X11 window when x11Display and
// x11Window are given, else surfaceless. False when the driver gives none.
bool CreateGlContext(D3DDEVTYPE type, void* x11Display, unsigned long x11Window, GlContext* out);

} // namespace corvane::d3d9
