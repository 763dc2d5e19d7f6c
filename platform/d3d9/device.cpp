// The device's life: creation, back buffer, reset, loss, presentation, clears, resources.
#include "platform/d3d9/device.h"

#include "platform/d3d9/direct3d9.h"
#include "platform/d3d9/testing.h"
#include "platform/win32/native_surface.h"

#include <algorithm>

namespace corvane::d3d9 {
namespace {

// Carries a device from creation to destruction on one OpenGL context. Initialize makes the
// context and the GL objects, and CreateBackBuffer then checks the present parameters and builds
// the framebuffer that clears, readbacks and presentation share. Reset runs CreateBackBuffer again
// on the same context once no default-pool child is left. The lost flag links these steps:
// Present, Reset and TestCooperativeLevel set it when they see a loss, Present and
// GetRenderTargetData fail while it is set, and a successful Reset clears it.
bool ValidInterval(UINT interval, bool windowed)
{
    switch (interval) {
    case D3DPRESENT_INTERVAL_DEFAULT:
    case D3DPRESENT_INTERVAL_ONE:
    case D3DPRESENT_INTERVAL_IMMEDIATE:
        return true;
    case D3DPRESENT_INTERVAL_TWO:
    case D3DPRESENT_INTERVAL_THREE:
    case D3DPRESENT_INTERVAL_FOUR:
        return !windowed;
    default:
        return false;
    }
}

// Gives the number of vertical blanks to wait for at each swap. DEFAULT and ONE share the last
// branch and yield 1. Values that ValidInterval refuses do not get here from Present, because
// CreateBackBuffer stores only parameters that passed its checks.
int SwapIntervalOf(UINT interval)
{
    switch (interval) {
    case D3DPRESENT_INTERVAL_IMMEDIATE:
        return 0;
    case D3DPRESENT_INTERVAL_TWO:
        return 2;
    case D3DPRESENT_INTERVAL_THREE:
        return 3;
    case D3DPRESENT_INTERVAL_FOUR:
        return 4;
    default:
        return 1;
    }
}

// D24S8 is the one format attached with a stencil part, which agrees with Clear, where a stencil
// clear is accepted for that format alone.
GLenum DepthAttachment(D3DFORMAT format)
{
    return format == D3DFMT_D24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

} // namespace

Device::Device(Direct3D9* owner, UINT adapterOrdinal, D3DDEVTYPE type, HWND window, DWORD flags, const DriverInfo* info)
    : RefCounted("IDirect3DDevice9"), direct3D(owner), adapter(adapterOrdinal), deviceType(type), focusWindow(window),
      behaviorFlags(flags), driver(info)
{
    // Keeps the Direct3D object alive as long as the device. The destructor gives this reference
    // back as its last step, after everything that might still use the object.
    direct3D->AddRef();
}

// Also serves a device whose Initialize failed. Without a context there is nothing in GL to free
// and only the reference on the Direct3D object is returned.
Device::~Device()
{
    if (context.context != EGL_NO_CONTEXT) {
        MakeCurrent();
        ReleaseBindings();
        // Loops over a copy of the set, so a child that leaves it through RemoveChild while being
        // orphaned does not invalidate the iteration. This happens while the context is still
        // current, before Destroy takes it away.
        for (DeviceChild* child : std::vector<DeviceChild*>(children.begin(), children.end())) {
            child->Orphan();
        }
        FreeBackBuffer();
        // GL ignores the name 0 in its delete calls, so objects that a halted Initialize never
        // made need no test here.
        glDeleteProgram(program);
        const GLuint buffers[] = {uniformBuffer, userVertexBuffer, userIndexBuffer};
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteSamplers(1, &sampler);
        context.Destroy();
    }
    direct3D->Release();
}

// Must succeed before the device is used. A failure returns at once and leaves whatever was
// already made to the destructor. Everything after MakeCurrent relies on the new context being the
// current one.
HRESULT Device::Initialize(D3DPRESENT_PARAMETERS* parameters)
{
    NativeWindowSurface native{};
    const HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    const bool hasNative = window != nullptr && GetNativeWindowSurface(window, &native);
    // Without a native window the context is requested with a null display and window 0, so a
    // device can exist with nothing to show on.
    if (!CreateGlContext(deviceType, hasNative ? native.x11Display : nullptr, hasNative ? native.x11Window : 0,
                         &context)) {
        return D3DERR_NOTAVAILABLE;
    }
    surfaceWindow = native;
    MakeCurrent();
    program = BuildFixedFunctionProgram();
    if (program == 0) {
        return D3DERR_DRIVERINTERNALERROR;
    }
    glCreateBuffers(1, &uniformBuffer);
    // Only reserves room for the whole uniform block; the null pointer means that no values are
    // uploaded yet.
    glNamedBufferData(uniformBuffer, sizeof uniforms, nullptr, GL_DYNAMIC_DRAW);
    glCreateBuffers(1, &userVertexBuffer);
    glCreateBuffers(1, &userIndexBuffer);
    glCreateVertexArrays(1, &vertexArray);
    glCreateSamplers(1, &sampler);
    glUseProgram(program);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniformBuffer);
    glBindVertexArray(vertexArray);
    glBindSampler(0, sampler);
    // Direct3D's conventions: rows from the top (so the framebuffer's first row is the top one and
    // edges on pixel centres follow the top-left rule), depth from 0 to 1, clockwise front faces,
    // flat shading from the first vertex.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    const HRESULT result = CreateBackBuffer(parameters);
    if (FAILED(result)) {
        return result;
    }
    // Here and in Reset, the state is set back only after the back buffer was made, so a failed
    // call returns before touching it.
    ResetState();
    return D3D_OK;
}

HRESULT Device::QueryInterface(REFIID riid, void** ppvObject)
{
    return Query(riid, ppvObject, {&IID_IDirect3DDevice9});
}

void Device::AddChild(DeviceChild* child) { children.insert(child); }

void Device::RemoveChild(DeviceChild* child) { children.erase(child); }

// ---- Back buffer ---------------------------------------------------------------------------

HRESULT Device::CreateBackBuffer(D3DPRESENT_PARAMETERS* parameters)
{
    // All defaults are filled into a copy. The caller's structure is overwritten only on success,
    // so after a failure it still holds what was passed in.
    D3DPRESENT_PARAMETERS pp = *parameters;
    HWND window = pp.hDeviceWindow != nullptr ? pp.hDeviceWindow : focusWindow;
    NativeWindowSurface native{};
    const bool hasNative = window != nullptr && GetNativeWindowSurface(window, &native);
    // Only windowed mode replaces a zero size or an unknown format. A window with an empty client
    // area counts as 1 pixel, while no native window leaves the size at 0, which the check below
    // refuses. Full screen has to name its size and format.
    if (pp.Windowed) {
        if (pp.BackBufferWidth == 0) {
            pp.BackBufferWidth = hasNative ? static_cast<UINT>(std::max<LONG>(native.clientWidth, 1)) : 0;
        }
        if (pp.BackBufferHeight == 0) {
            pp.BackBufferHeight = hasNative ? static_cast<UINT>(std::max<LONG>(native.clientHeight, 1)) : 0;
        }
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) {
            D3DDISPLAYMODE desktop{};
            direct3D->GetAdapterDisplayMode(adapter, &desktop);
            pp.BackBufferFormat = desktop.Format;
        }
    }
    // A count of 0 means 1, and up to 3 are accepted, but a single colour buffer stands for all of
    // them (see GetBackBuffer).
    if (pp.BackBufferCount == 0) {
        pp.BackBufferCount = 1;
    }
    const UINT maxSize = static_cast<UINT>(driver->maxTextureSize);
    const int samples = direct3D->SampleCount(*driver, pp.BackBufferFormat, pp.MultiSampleType, pp.MultiSampleQuality);
    // The depth format must yield the same sample count as the colour format, because a GL
    // framebuffer is complete only when its attachments agree on it.
    const bool depthOk =
        !pp.EnableAutoDepthStencil || (driver->Combines(pp.BackBufferFormat, pp.AutoDepthStencilFormat) &&
                                       direct3D->SampleCount(*driver, pp.AutoDepthStencilFormat, pp.MultiSampleType,
                                                             pp.MultiSampleQuality) == samples);
    // All refusals come before the first GL call, so a rejected Reset still has its old back
    // buffer. A sample count of 0 marks an unsupported combination, and multisampling is allowed
    // only together with the discard swap effect.
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0 || pp.BackBufferWidth > maxSize ||
        pp.BackBufferHeight > maxSize || !direct3D->IsBackBufferFormat(pp.BackBufferFormat) ||
        !driver->RendersColor(pp.BackBufferFormat) || pp.BackBufferCount > 3 || samples == 0 || !depthOk ||
        pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY ||
        (samples > 1 && pp.SwapEffect != D3DSWAPEFFECT_DISCARD) ||
        !ValidInterval(pp.PresentationInterval, pp.Windowed != FALSE)) {
        return D3DERR_INVALIDCALL;
    }

    // From here on the previous back buffer is gone: if GL fails below, the device is left without
    // one.
    FreeBackBuffer();
    const GLsizei width = static_cast<GLsizei>(pp.BackBufferWidth);
    const GLsizei height = static_cast<GLsizei>(pp.BackBufferHeight);
    // A count of 1 would still ask GL for multisampled storage, so a plain back buffer passes 0.
    const GLsizei sampleCount = samples > 1 ? samples : 0;
    glCreateFramebuffers(1, &framebuffer);
    glCreateRenderbuffers(1, &colorBuffer);
    glNamedRenderbufferStorageMultisample(colorBuffer, sampleCount, FindFormat(pp.BackBufferFormat)->internalFormat,
                                          width, height);
    glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    if (pp.EnableAutoDepthStencil) {
        glCreateRenderbuffers(1, &depthBuffer);
        glNamedRenderbufferStorageMultisample(depthBuffer, sampleCount,
                                              FindFormat(pp.AutoDepthStencilFormat)->internalFormat, width, height);
        glNamedFramebufferRenderbuffer(framebuffer, DepthAttachment(pp.AutoDepthStencilFormat), GL_RENDERBUFFER,
                                       depthBuffer);
    }
    // GL can neither read pixels from a multisampled framebuffer nor stretch it in a blit, so such
    // a back buffer gets a single-sample copy for ResolveBackBuffer to fill.
    if (samples > 1) {
        glCreateFramebuffers(1, &resolveFramebuffer);
        glCreateRenderbuffers(1, &resolveBuffer);
        glNamedRenderbufferStorage(resolveBuffer, FindFormat(pp.BackBufferFormat)->internalFormat, width, height);
        glNamedFramebufferRenderbuffer(resolveFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
    }
    // Storage that could not be allocated shows up as a GL error, so the error state is read as
    // well as the completeness.
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        FreeBackBuffer();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // This binding is the resting state: Present and GetRenderTargetData put it back when they are
    // done.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    const D3DSURFACE_DESC colorDesc = {pp.BackBufferFormat, D3DRTYPE_SURFACE,   D3DUSAGE_RENDERTARGET,
                                       D3DPOOL_DEFAULT,     pp.MultiSampleType, pp.MultiSampleQuality,
                                       pp.BackBufferWidth,  pp.BackBufferHeight};
    backBuffer = std::make_unique<Surface>(this, Surface::Kind::RenderTarget, colorDesc);
    if (pp.EnableAutoDepthStencil) {
        D3DSURFACE_DESC depthDesc = colorDesc;
        depthDesc.Format = pp.AutoDepthStencilFormat;
        depthDesc.Usage = D3DUSAGE_DEPTHSTENCIL;
        depthStencil = std::make_unique<Surface>(this, Surface::Kind::DepthStencil, depthDesc);
    }
    // Stored only after success and with the defaults filled in, so Present and GetDisplayMode
    // read the real size and not a 0 from the caller.
    presentParameters = pp;
    presentWindow = window;
    *parameters = pp;
    return D3D_OK;
}

// Needs the device's context to be current. It may run when nothing is allocated, as on the first
// CreateBackBuffer, since deleting the name 0 does nothing.
void Device::FreeBackBuffer()
{
    const GLuint framebuffers[] = {framebuffer, resolveFramebuffer};
    const GLuint renderbuffers[] = {colorBuffer, depthBuffer, resolveBuffer};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    // Zeroed names make a second call harmless, and a resolveFramebuffer of 0 tells the other
    // methods that the back buffer is not multisampled.
    framebuffer = resolveFramebuffer = colorBuffer = depthBuffer = resolveBuffer = 0;
    backBuffer.reset();
    depthStencil.reset();
}

// Does nothing for a single-sample back buffer. Callers run it first and then read from
// resolveFramebuffer if that is not 0, otherwise from framebuffer. Source and destination have the
// same size, as GL demands for a multisampled source.
void Device::ResolveBackBuffer() const
{
    if (resolveFramebuffer != 0) {
        const GLint width = static_cast<GLint>(presentParameters.BackBufferWidth);
        const GLint height = static_cast<GLint>(presentParameters.BackBufferHeight);
        glBlitNamedFramebuffer(framebuffer, resolveFramebuffer, 0, 0, width, height, 0, 0, width, height,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
}

// ---- Loss, reset, presentation ---------------------------------------------------------------

bool Device::LossCauseActive()
{
    // A held loss stays active until ForceLoss is called again with hold false.
    if (lossHeld) {
        return true;
    }
    NativeWindowSurface native{};
    // Only a full-screen device with a native window can be lost this way, by being minimized or
    // losing the focus. A windowed one keeps running in both cases.
    return !presentParameters.Windowed && presentWindow != nullptr && GetNativeWindowSurface(presentWindow, &native) &&
           (native.minimized || !native.focused);
}

// With hold false, the device goes straight to the state where a Reset is due, unless its window
// gives a reason of its own. With hold true, Reset keeps failing with D3DERR_DEVICELOST.
void Device::ForceLoss(bool hold)
{
    lost = true;
    lossHeld = hold;
}

HRESULT Device::TestCooperativeLevel()
{
    // Recording the cause makes a short loss of focus count even after the focus is back: the
    // answer then changes from D3DERR_DEVICELOST to D3DERR_DEVICENOTRESET and stays there until a
    // Reset succeeds.
    if (LossCauseActive()) {
        lost = true;
        return D3DERR_DEVICELOST;
    }
    return lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (pPresentationParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (LossCauseActive()) {
        lost = true;
        return D3DERR_DEVICELOST;
    }
    // As in Direct3D 9, resources of the default pool must be released before a reset.
    for (DeviceChild* child : children) {
        // One remaining default-pool child refuses the reset and also marks the device lost, so
        // Present fails until the child is released and Reset is called again.
        if (child->Pool() == D3DPOOL_DEFAULT) {
            lost = true;
            return D3DERR_INVALIDCALL;
        }
    }
    MakeCurrent();
    const HRESULT result = CreateBackBuffer(pPresentationParameters);
    if (FAILED(result)) {
        lost = true;
        return result;
    }
    lost = false;
    // An open scene does not survive the reset, so the next BeginScene is accepted without an
    // EndScene.
    inScene = false;
    ResetState();
    return D3D_OK;
}

// The rectangles, the window override and the dirty region are ignored: the whole back buffer goes
// to the surface of the device's own window.
HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*)
{
    if (lost || LossCauseActive()) {
        lost = true;
        return D3DERR_DEVICELOST;
    }
    // A device without a window has nothing to show, so presenting succeeds without any GL work.
    // The loss check above still applies to it.
    if (context.window == 0) {
        return D3D_OK;
    }
    MakeCurrent();
    NativeWindowSurface native{};
    const bool known = GetNativeWindowSurface(presentWindow, &native);
    // The window is compared with its state at the last renewal, and a change of client size or
    // visibility renews the EGL surface. When the window cannot be queried, the old surface stays
    // in use.
    if (known && (native.clientWidth != surfaceWindow.clientWidth ||
                  native.clientHeight != surfaceWindow.clientHeight || native.shown != surfaceWindow.shown)) {
        surfaceWindow = native;
        context.RenewWindowSurface();
        swapInterval = -1; // a setting of the surface
    }
    if (context.surface == EGL_NO_SURFACE) {
        return D3D_OK;
    }
    const int interval = SwapIntervalOf(presentParameters.PresentationInterval);
    // The interval is set only when it changes. SwapIntervalOf returns 0 to 4, so the -1 stored
    // after a renewal never matches and the new surface gets its setting.
    if (interval != swapInterval) {
        eglSwapInterval(context.display, interval);
        swapInterval = interval;
    }
    GLint targetWidth = static_cast<GLint>(presentParameters.BackBufferWidth);
    GLint targetHeight = static_cast<GLint>(presentParameters.BackBufferHeight);
    // The picture is stretched to the client area. An unknown or empty client area falls back to
    // the size of the back buffer.
    if (known && native.clientWidth > 0 && native.clientHeight > 0) {
        targetWidth = native.clientWidth;
        targetHeight = native.clientHeight;
    }
    ResolveBackBuffer();
    const GLint width = static_cast<GLint>(presentParameters.BackBufferWidth);
    const GLint height = static_cast<GLint>(presentParameters.BackBufferHeight);
    // At equal sizes nearest filtering copies the pixels exactly; linear filtering is used only
    // when the picture is stretched.
    const bool scaled = width != targetWidth || height != targetHeight;
    // The back buffer's first row is the top one, the window's the bottom one.
    glBlitNamedFramebuffer(resolveFramebuffer != 0 ? resolveFramebuffer : framebuffer, 0, 0, 0, width, height, 0,
                           targetHeight, targetWidth, 0, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    eglSwapBuffers(context.display, context.surface);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return D3D_OK;
}

// ---- Queries -------------------------------------------------------------------------------

UINT Device::GetAvailableTextureMem() { return 512u * 1024u * 1024u; }

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (ppD3D9 == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The caller receives a reference of its own and has to release it.
    direct3D->AddRef();
    *ppD3D9 = direct3D;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps) { return direct3D->GetDeviceCaps(adapter, deviceType, pCaps); }

HRESULT Device::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode)
{
    if (iSwapChain != 0 || pMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    direct3D->GetAdapterDisplayMode(adapter, pMode);
    // A windowed device reports the desktop mode unchanged. In full screen the back buffer's size
    // replaces it, and a refresh rate of 0 keeps the adapter's rate.
    if (!presentParameters.Windowed) {
        pMode->Width = presentParameters.BackBufferWidth;
        pMode->Height = presentParameters.BackBufferHeight;
        if (presentParameters.FullScreen_RefreshRateInHz != 0) {
            pMode->RefreshRate = presentParameters.FullScreen_RefreshRateInHz;
        }
        // A display mode carries no alpha, so an A8R8G8B8 back buffer is reported as X8R8G8B8.
        pMode->Format = presentParameters.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    }
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters)
{
    if (pParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pParameters = {adapter, deviceType, focusWindow, behaviorFlags};
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer)
{
    // Each valid index leads to the same surface: with a count of 2, indices 0 and 1 both return
    // it and 2 is refused.
    if (ppBackBuffer == nullptr || iSwapChain != 0 || iBackBuffer >= presentParameters.BackBufferCount ||
        Type != D3DBACKBUFFER_TYPE_MONO) {
        return D3DERR_INVALIDCALL;
    }
    return GetRenderTarget(0, ppBackBuffer);
}

HRESULT Device::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    if (ppRenderTarget == nullptr || RenderTargetIndex != 0) {
        return D3DERR_INVALIDCALL;
    }
    // The reference is counted on the device, because the surface itself is owned by backBuffer
    // and goes away with it.
    AddRef();
    *ppRenderTarget = backBuffer.get();
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (ppZStencilSurface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // A missing depth buffer is reported with a null result and its own code, while a null
    // argument above is an invalid call.
    if (!depthStencil) {
        *ppZStencilSurface = nullptr;
        return D3DERR_NOTFOUND;
    }
    AddRef();
    *ppZStencilSurface = depthStencil.get();
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    // The cast yields null both for a null pointer and for a surface of another implementation, so
    // one test below covers the two.
    Surface* destination = dynamic_cast<Surface*>(pDestSurface);
    if (pRenderTarget == nullptr || pRenderTarget != backBuffer.get() || destination == nullptr ||
        destination->SurfaceKind() != Surface::Kind::Plain || destination->Owner() != this) {
        return D3DERR_INVALIDCALL;
    }
    const D3DSURFACE_DESC& source = backBuffer->Desc();
    const D3DSURFACE_DESC& target = destination->Desc();
    // The readback neither scales nor converts, so size and format have to match exactly and the
    // target must be in system memory.
    if (target.Pool != D3DPOOL_SYSTEMMEM || target.Width != source.Width || target.Height != source.Height ||
        target.Format != source.Format) {
        return D3DERR_INVALIDCALL;
    }
    if (lost) {
        return D3DERR_DEVICELOST;
    }
    MakeCurrent();
    ResolveBackBuffer();
    const FormatInfo* info = FindFormat(source.Format);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer != 0 ? resolveFramebuffer : framebuffer);
    // Rows are packed without padding. Three R5G6B5 pixels take 6 bytes, which GL's default
    // alignment of 4 would stretch to 8. No flip is needed, because the framebuffer's first row is
    // already the top one.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(source.Width), static_cast<GLsizei>(source.Height), info->pixelFormat,
                 info->pixelType, destination->Pixels());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    return D3D_OK;
}

// ---- Resources -----------------------------------------------------------------------------

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture9** ppTexture, HANDLE*)
{
    if (ppTexture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    const FormatInfo* info = FindFormat(Format);
    const UINT maxSize = static_cast<UINT>(driver->maxTextureSize);
    const DWORD supportedUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    // Compressed formats depend on the driver's S3TC support, depth formats are refused, and a
    // managed texture cannot be dynamic, as in Direct3D 9.
    if (Width == 0 || Height == 0 || Width > maxSize || Height > maxSize || info == nullptr ||
        info->kind == FormatKind::Depth || (info->kind == FormatKind::Compressed && !driver->s3tc) ||
        (Usage & ~supportedUsage) != 0 || Pool > D3DPOOL_SCRATCH ||
        (Pool == D3DPOOL_MANAGED && (Usage & D3DUSAGE_DYNAMIC))) {
        return D3DERR_INVALIDCALL;
    }
    Texture* texture = new Texture(this, Width, Height, Levels, Usage, info, Pool);
    if (!texture->AllocateLevels()) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    // A default-pool texture lives in video memory from the start, so a shortage shows here.
    // The others are made in GL when first drawn.
    if (Pool == D3DPOOL_DEFAULT) {
        MakeCurrent();
        texture->PrepareGl();
        // A texture still stale after PrepareGl did not get its GL storage, which is taken as a
        // shortage of video memory.
        if (texture->Stale()) {
            texture->Release();
            return D3DERR_OUTOFVIDEOMEMORY;
        }
    }
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE*)
{
    if (ppVertexBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppVertexBuffer = nullptr;
    // The scratch pool lies above the system memory pool in the enumeration and is refused here,
    // although CreateTexture accepts it.
    if (Length == 0 || Pool > D3DPOOL_SYSTEMMEM || (Pool == D3DPOOL_MANAGED && (Usage & D3DUSAGE_DYNAMIC))) {
        return D3DERR_INVALIDCALL;
    }
    VertexBuffer* buffer = new VertexBuffer(this, Length, Usage, FVF, Pool);
    // Unlike textures outside the default pool, buffers get their GL object at creation whatever
    // the pool, so a shortage is reported right here.
    if (!buffer->CreateGl()) {
        buffer->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppVertexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE*)
{
    if (ppIndexBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppIndexBuffer = nullptr;
    // Format decides how wide an index is, so nothing but the 16-bit and 32-bit index formats is
    // accepted.
    if (Length == 0 || (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32) || Pool > D3DPOOL_SYSTEMMEM ||
        (Pool == D3DPOOL_MANAGED && (Usage & D3DUSAGE_DYNAMIC))) {
        return D3DERR_INVALIDCALL;
    }
    IndexBuffer* buffer = new IndexBuffer(this, Length, Usage, Format, Pool);
    if (!buffer->CreateGl()) {
        buffer->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppIndexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE*)
{
    if (ppSurface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppSurface = nullptr;
    const FormatInfo* info = FindFormat(Format);
    // Here the managed pool is the one refused, while scratch is allowed. Depth formats cannot be
    // made as plain surfaces.
    if (Width == 0 || Height == 0 || info == nullptr || info->kind == FormatKind::Depth || Pool == D3DPOOL_MANAGED ||
        Pool > D3DPOOL_SCRATCH) {
        return D3DERR_INVALIDCALL;
    }
    const D3DSURFACE_DESC desc = {Format, D3DRTYPE_SURFACE, 0, Pool, D3DMULTISAMPLE_NONE, 0, Width, Height};
    *ppSurface = new Surface(this, Surface::Kind::Plain, desc);
    return D3D_OK;
}

// ---- Frame ---------------------------------------------------------------------------------

HRESULT Device::BeginScene()
{
    // Only the pairing is tracked: a second BeginScene without an EndScene fails, as does an
    // EndScene without a BeginScene. Neither does any GL work.
    if (inScene) {
        return D3DERR_INVALIDCALL;
    }
    inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene) {
        return D3DERR_INVALIDCALL;
    }
    inScene = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    const bool hasStencil = depthStencil && depthStencil->Desc().Format == D3DFMT_D24S8;
    // Count and pRects have to agree: either 0 with null or a count with a pointer. Clearing a
    // depth or stencil part that the device does not have is an error, not a silent skip.
    if ((Count != 0) != (pRects != nullptr) || (Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ||
        ((Flags & D3DCLEAR_ZBUFFER) && !depthStencil) || ((Flags & D3DCLEAR_STENCIL) && !hasStencil) || Z < 0.0f ||
        Z > 1.0f) {
        return D3DERR_INVALIDCALL;
    }
    // A lost device accepts the call and draws nothing, so a frame loop can run on to Present,
    // which reports the loss. Bad arguments are refused even then.
    if (lost || Flags == 0) {
        return D3D_OK;
    }
    MakeCurrent();
    GLbitfield mask = 0;
    if (Flags & D3DCLEAR_TARGET) {
        // glClear obeys the write masks while a Direct3D clear does not, so each cleared buffer
        // first has its mask opened.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // D3DCOLOR holds alpha, red, green and blue from the top byte down: 0x80FF0000 becomes red
        // 1, green 0, blue 0 and alpha 128/255, about 0.5.
        glClearColor(static_cast<float>((Color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((Color >> 8) & 0xFF) / 255.0f, static_cast<float>(Color & 0xFF) / 255.0f,
                     static_cast<float>(Color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (Flags & D3DCLEAR_ZBUFFER) {
        glDepthMask(GL_TRUE);
        glClearDepthf(Z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (Flags & D3DCLEAR_STENCIL) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(Stencil & 0xFF));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Direct3D clears the viewport, or the parts of the given rectangles inside it.
    const D3DVIEWPORT9& viewport = state.viewport;
    // The right and bottom edges are exclusive: X 10 with Width 100 gives x1 10 and x2 110.
    const D3DRECT whole = {static_cast<LONG>(viewport.X), static_cast<LONG>(viewport.Y),
                           static_cast<LONG>(viewport.X + viewport.Width),
                           static_cast<LONG>(viewport.Y + viewport.Height)};
    glEnable(GL_SCISSOR_TEST);
    // The loop runs once even for a Count of 0, and then takes the whole viewport as its
    // rectangle.
    for (DWORD i = 0; i < std::max<DWORD>(Count, 1); ++i) {
        const D3DRECT& rect = Count != 0 ? pRects[i] : whole;
        const LONG x1 = std::max(rect.x1, whole.x1);
        const LONG y1 = std::max(rect.y1, whole.y1);
        const LONG x2 = std::min(rect.x2, whole.x2);
        const LONG y2 = std::min(rect.y2, whole.y2);
        // A rectangle outside the viewport leaves an empty or negative overlap, and glScissor
        // rejects negative sizes. With a viewport from 10 to 110, a rectangle from 0 to 50 is cut
        // to 10 to 50, 40 pixels wide.
        if (x1 < x2 && y1 < y2) {
            // y1 is passed without flipping, since the framebuffer counts its rows from the top.
            glScissor(x1, y1, x2 - x1, y2 - y1);
            glClear(mask);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // The write masks and the scissor test were changed directly in GL, so the raster state is
    // marked to be applied again.
    dirty |= kDirtyRaster;
    return D3D_OK;
}

} // namespace corvane::d3d9

HRESULT D3D9ForceDeviceLoss(IDirect3DDevice9* device, BOOL holdLoss)
{
    // Null and a device of another implementation both come out of the cast as null and are
    // refused.
    auto* ours = dynamic_cast<corvane::d3d9::Device*>(device);
    if (ours == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    ours->ForceLoss(holdLoss != FALSE);
    return D3D_OK;
}
