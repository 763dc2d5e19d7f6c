// EGL displays and contexts of the device types, and the probe of what each driver renders.
#include "platform/d3d9/driver.h"

#include "platform/d3d9/formats.h"

#include <cstring>
#include <memory>

namespace corvane::d3d9 {
namespace {

// Opens EGL displays and OpenGL contexts for the device types and finds out, by building tiny
// framebuffers, which formats, format pairs and sample counts each driver accepts. CreateGlContext
// takes its display from HeadlessDisplay, or from the X11 connection when there is a window.
// FindDriver runs Probe once per type on a temporary surfaceless context and keeps the results for
// the life of the process; the DriverInfo lookups then read those lists without touching GL. The
// current context is state shared by the whole thread, so Probe restores the one it found, while
// RenewWindowSurface leaves its own current.
const D3DFORMAT kColorCandidates[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                      D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A2B10G10R10};
// Probe dereferences the FindFormat result of each candidate unchecked, so a format added to
// either list needs an entry there first. The order here becomes the order of depthTargets.
const D3DFORMAT kDepthCandidates[] = {D3DFMT_D16_LOCKABLE, D3DFMT_D32, D3DFMT_D24S8,
                                      D3DFMT_D24X8,        D3DFMT_D16, D3DFMT_D32F_LOCKABLE};

// Headless and window contexts share this list, so Probe measures the same GL version and profile
// that a device gets. The glCreate* and glNamed* calls below are core from 4.5 on.
const EGLint kContextAttributes[] = {
    EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};

// Matches whole words in a space-separated list: looking for "EGL_EXT_device" in
// "EGL_EXT_device_base" finds the text, but the next character is '_', so the search moves on. A
// null list, which a failed EGL query gives, counts as empty.
bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        // Reading at[length] stays inside the string: strstr matched length characters, so the
        // next one is at worst the terminator.
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// Folds "no such display" and "display does not initialize" into EGL_NO_DISPLAY, so callers test
// one value. Initializing a display again is harmless in EGL, which lets each window context pass
// through here.
EGLDisplay InitializedDisplay(EGLDisplay display)
{
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        return EGL_NO_DISPLAY;
    }
    return display;
}

// Walks the EGL devices and opens the first one marked as Mesa's software rasterizer. If that one
// fails to initialize, the search does not go on to another.
EGLDisplay OpenSoftwareDeviceDisplay()
{
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto queryDeviceString =
        reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (queryDevices == nullptr || queryDeviceString == nullptr) {
        return EGL_NO_DISPLAY;
    }
    // EGL writes no more than the 16 entries it is told of and sets count to the number written,
    // so the loop stays within the array.
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (queryDevices(16, devices, &count) != EGL_TRUE) {
        return EGL_NO_DISPLAY;
    }
    for (EGLint i = 0; i < count; ++i) {
        if (HasExtension(queryDeviceString(devices[i], EGL_EXTENSIONS), "EGL_MESA_device_software")) {
            return InitializedDisplay(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
        }
    }
    return EGL_NO_DISPLAY;
}

// The headless display of a device type, opened once.
EGLDisplay HeadlessDisplay(D3DDEVTYPE type)
{
    // Both displays are opened on the first call, whichever type is asked for. A failure is kept
    // as well: EGL_NO_DISPLAY stays the answer until the process ends.
    static const EGLDisplay hal = [] {
        eglBindAPI(EGL_OPENGL_API);
        return InitializedDisplay(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
    }();
    static const EGLDisplay ref = OpenSoftwareDeviceDisplay();
    switch (type) {
    case D3DDEVTYPE_HAL:
        return hal;
    case D3DDEVTYPE_REF:
        return ref;
    default:
        return EGL_NO_DISPLAY;
    }
}

// Tries a combination by attaching 4x4 renderbuffers and asking GL for the verdict; nothing is
// drawn. A format of 0 leaves that attachment out, and samples of 0 means single-sampled storage.
// The context must be current with no GL error pending, because an older error would be read here
// as a refusal of this combination.
bool FramebufferComplete(GLenum colorFormat, GLenum depthFormat, int samples)
{
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    glCreateFramebuffers(1, &framebuffer);
    glCreateRenderbuffers(2, buffers);
    if (colorFormat != 0) {
        glNamedRenderbufferStorageMultisample(buffers[0], samples, colorFormat, 4, 4);
        glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    } else {
        // Without a colour attachment the draw buffer is turned off, so the depth format is judged
        // on its own.
        glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
    }
    if (depthFormat != 0) {
        glNamedRenderbufferStorageMultisample(buffers[1], samples, depthFormat, 4, 4);
        // Of the depth formats, only the packed one carries stencil bits and takes the combined
        // attachment point.
        const GLenum attachment =
            depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glNamedFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, buffers[1]);
    }
    // The error test comes first because a refused storage call, for example for an unsupported
    // sample count, shows up as a GL error.
    const bool complete = glGetError() == GL_NO_ERROR &&
                          glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

// Asks GL for the counts it claims for the format, then keeps those that also complete with a
// partner of the other kind at the same count: RGBA8 for a depth format, 24-bit depth for a colour
// format. Counts of 1 or above 16 are dropped.
std::vector<int> ProbeSampleCounts(GLenum internalFormat, bool depth)
{
    GLint count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<int> counts;
    if (count <= 0) {
        return counts;
    }
    std::vector<GLint> samples(static_cast<size_t>(count));
    glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_SAMPLES, count, samples.data());
    for (GLint value : samples) {
        const bool complete = depth ? FramebufferComplete(GL_RGBA8, internalFormat, value)
                                    : FramebufferComplete(internalFormat, GL_DEPTH_COMPONENT24, value);
        if (value > 1 && value <= 16 && complete) {
            // Inserting at the front turns the list round: 8, 4, 2 from GL ends up as 2, 4, 8.
            counts.insert(counts.begin(), value); // GL lists them descending
        }
    }
    return counts;
}

// Builds the DriverInfo of a type on a context of its own, or returns null when no context can be
// made. It may run while the caller has a context current, so the display, both surfaces and the
// context are noted first and bound again at the end.
std::unique_ptr<DriverInfo> Probe(D3DDEVTYPE type)
{
    GlContext context;
    const EGLDisplay previousDisplay = eglGetCurrentDisplay();
    const EGLContext previousContext = eglGetCurrentContext();
    const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    if (!CreateGlContext(type, nullptr, 0, &context)) {
        return nullptr;
    }
    context.MakeCurrent();
    auto info = std::make_unique<DriverInfo>();
    auto text = [](GLenum name) {
        // glGetString returns null on an error, and a std::string must not be built from null.
        const GLubyte* value = glGetString(name);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    info->renderer = text(GL_RENDERER);
    info->vendor = text(GL_VENDOR);
    info->version = text(GL_VERSION);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info->maxTextureSize);
    GLint extensionCount = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensionCount);
    bool anisotropic = false;
    // A core profile has no single extension string, so the names are read one by one.
    for (GLint i = 0; i < extensionCount; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0) {
            info->s3tc = true;
        }
        if (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
            std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0) {
            anisotropic = true;
        }
    }
    // Without the extension this query could raise a GL error, which the first FramebufferComplete
    // below would take as a refusal of its format. maxAnisotropy then keeps its default of 1.
    if (anisotropic) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &info->maxAnisotropy);
    }
    // Colour formats go first because the depth loop pairs each working depth format with the
    // colorTargets found here.
    for (D3DFORMAT format : kColorCandidates) {
        const FormatInfo* color = FindFormat(format);
        if (FramebufferComplete(color->internalFormat, 0, 0)) {
            info->colorTargets.push_back(format);
            info->sampleCounts.emplace_back(format, ProbeSampleCounts(color->internalFormat, false));
        }
    }
    for (D3DFORMAT format : kDepthCandidates) {
        const FormatInfo* depth = FindFormat(format);
        if (FramebufferComplete(0, depth->internalFormat, 0)) {
            info->depthTargets.push_back(format);
            info->sampleCounts.emplace_back(format, ProbeSampleCounts(depth->internalFormat, true));
            for (D3DFORMAT colorFormat : info->colorTargets) {
                if (FramebufferComplete(FindFormat(colorFormat)->internalFormat, depth->internalFormat, 0)) {
                    info->matches.emplace_back(colorFormat, format);
                }
            }
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // Releases the context before it is destroyed; when the caller had none current, the thread is
    // left without one.
    eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    context.Destroy();
    if (previousContext != EGL_NO_CONTEXT) {
        eglMakeCurrent(previousDisplay, previousDraw, previousRead, previousContext);
    }
    return info;
}

} // namespace

bool DriverInfo::RendersColor(D3DFORMAT format) const
{
    for (D3DFORMAT f : colorTargets) {
        if (f == format) {
            return true;
        }
    }
    return false;
}

bool DriverInfo::RendersDepth(D3DFORMAT format) const
{
    for (D3DFORMAT f : depthTargets) {
        if (f == format) {
            return true;
        }
    }
    return false;
}

// Pairs were probed single-sampled, so a match says nothing about sample counts.
bool DriverInfo::Combines(D3DFORMAT color, D3DFORMAT depth) const
{
    for (const auto& [c, d] : matches) {
        if (c == color && d == depth) {
            return true;
        }
    }
    return false;
}

// Colour and depth formats share this list. The reference points into this DriverInfo, or to a
// static empty list for a format that was not probed as renderable.
const std::vector<int>& DriverInfo::SampleCounts(D3DFORMAT format) const
{
    static const std::vector<int> none;
    for (const auto& [f, counts] : sampleCounts) {
        if (f == format) {
            return counts;
        }
    }
    return none;
}

const DriverInfo* FindDriver(D3DDEVTYPE type)
{
    // The first call probes both types, even when only one is wanted. The pointers handed out stay
    // valid until the process exits and must not be deleted; a type whose probe failed stays null.
    static const std::unique_ptr<DriverInfo> hal = Probe(D3DDEVTYPE_HAL);
    static const std::unique_ptr<DriverInfo> ref = Probe(D3DDEVTYPE_REF);
    switch (type) {
    case D3DDEVTYPE_HAL:
        return hal.get();
    case D3DDEVTYPE_REF:
        return ref.get();
    default:
        return nullptr;
    }
}

void GlContext::MakeCurrent() const
{
    // The current context is per thread. Skipping the redundant call avoids the flush that
    // eglMakeCurrent implies.
    if (eglGetCurrentContext() != context) {
        eglMakeCurrent(display, surface, surface, context);
    }
}

bool GlContext::RenewWindowSurface()
{
    // A headless context has no window to renew and keeps its current state.
    if (window == 0) {
        return false;
    }
    // A native window takes one surface at a time.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) {
        eglDestroySurface(display, surface);
    }
    unsigned long native = window;
    // The config must be the one the context was created with, or the two could not be made
    // current together. On failure surface holds EGL_NO_SURFACE, so Destroy has nothing stale to
    // free.
    surface = eglCreatePlatformWindowSurface(display, config, &native, nullptr);
    eglMakeCurrent(display, surface, surface, context);
    return surface != EGL_NO_SURFACE;
}

// Can be called twice: the first call resets display, and the second returns at once. The EGL
// display is not terminated, because HeadlessDisplay hands the same one to other contexts.
void GlContext::Destroy()
{
    if (display == EGL_NO_DISPLAY) {
        return;
    }
    // EGL puts off destroying a context or surface that is still current, so it is released first.
    if (eglGetCurrentContext() == context) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface != EGL_NO_SURFACE) {
        eglDestroySurface(display, surface);
    }
    if (context != EGL_NO_CONTEXT) {
        eglDestroyContext(display, context);
    }
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}

// Writes *out only on success, and the caller then owns the context and ends it with Destroy. If
// either the X11 display or the window is missing, the result is surfaceless.
bool CreateGlContext(D3DDEVTYPE type, void* x11Display, unsigned long x11Window, GlContext* out)
{
    eglBindAPI(EGL_OPENGL_API);
    if (x11Display == nullptr || x11Window == 0) {
        const EGLDisplay display = HeadlessDisplay(type);
        if (display == EGL_NO_DISPLAY) {
            return false;
        }
        const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kContextAttributes);
        if (context == EGL_NO_CONTEXT) {
            return false;
        }
        *out = GlContext{display, context, EGL_NO_SURFACE, nullptr, 0};
        return true;
    }
    // A type with no headless driver gets no window context either, which keeps this in step with
    // FindDriver.
    if (HeadlessDisplay(type) == EGL_NO_DISPLAY) {
        return false;
    }
    const EGLDisplay display = InitializedDisplay(eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11Display, nullptr));
    if (display == EGL_NO_DISPLAY) {
        return false;
    }
    // Sizes are minimums: at least 8 bits for each of red, green and blue.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_WINDOW_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also reports success when nothing matches, hence the test of the count.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
        return false;
    }
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContextAttributes);
    if (context == EGL_NO_CONTEXT) {
        return false;
    }
    // The X11 platform expects a pointer to the window id, not the id itself.
    unsigned long window = x11Window;
    const EGLSurface surface = eglCreatePlatformWindowSurface(display, config, &window, nullptr);
    if (surface == EGL_NO_SURFACE) {
        eglDestroyContext(display, context);
        return false;
    }
    *out = GlContext{display, context, surface, config, x11Window};
    return true;
}

} // namespace corvane::d3d9
