// From settings to a device: presentation parameters, the window (created, or restyled for
// windowed or fullscreen display), device creation and reset. Fullscreen display is a
// borderless window covering the display mode without its menu; windowed display is an
// overlapped window.
#include "device/DeviceInitializer.h"

namespace {

// Turns the active settings block into a window and a device. CreateDisplay makes a window or
// restyles the given one, then builds the presentation parameters and creates the device on it;
// ResetDisplay takes the same route for a device that already exists. In both, the window gets its
// final style and size before Direct3D is called, because a windowed back buffer is sized from the
// client area.
DWORD VertexProcessingFlags(VERTEXPROCESSING_TYPE type)
{
    switch (type) {
    case SOFTWARE_VP:
        return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    case MIXED_VP:
        return D3DCREATE_MIXED_VERTEXPROCESSING;
    case HARDWARE_VP:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case PURE_HARDWARE_VP:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    }
    // A settings record can hold a value outside the enumeration, such as 7. It adds no flag, and
    // CreateDevice then sees only the caller's extra flags.
    return 0;
}

void ApplyFullscreenStyle(HWND window, const D3DDISPLAYMODE& mode)
{
    SetMenu(window, nullptr);
    // The whole style is replaced, which removes caption and borders. WS_VISIBLE has to be named
    // again, or the visible bit would be lost with the old style.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    SetWindowPos(window, nullptr, 0, 0, static_cast<int>(mode.Width), static_cast<int>(mode.Height), SWP_NOZORDER);
}

void ApplyWindowedStyle(HWND window, const RECT& placement)
{
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    // The new style lacks WS_VISIBLE, so SWP_SHOWWINDOW makes the window visible again.
    // HWND_NOTOPMOST takes it out of the topmost layer. A placement of {50, 50, 450, 450} gives an
    // outer size of 400 x 400, frame included.
    SetWindowPos(window, HWND_NOTOPMOST, placement.left, placement.top, placement.right - placement.left,
                 placement.bottom - placement.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

} // namespace

void DeviceInitializer::BuildPresentParameters(D3DPRESENT_PARAMETERS& parameters, const DeviceSettings& settings,
                                               DWORD extraFlags)
{
    const ModeSettings& active = ActiveModeSettings(settings);
    parameters = {};
    // A windowed back buffer takes the size of the window's client area.
    parameters.BackBufferWidth = settings.windowed ? 0 : active.displayMode.Width;
    parameters.BackBufferHeight = settings.windowed ? 0 : active.displayMode.Height;
    parameters.BackBufferFormat = active.backBufferFormat;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = active.multiSampleType;
    parameters.MultiSampleQuality = active.multiSampleQuality;
    // Multisampling is allowed only with the discard swap effect, so any other choice here would
    // rule out most entries of multiSampleTypes.
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // With no device window named, Direct3D presents to the focus window, which CreateDisplay
    // passes to CreateDevice.
    parameters.hDeviceWindow = nullptr;
    parameters.Windowed = settings.windowed ? TRUE : FALSE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = active.depthStencilFormat;
    // Depth contents are undefined after each Present, so a frame must clear the depth buffer and
    // not build on the last one.
    parameters.Flags = extraFlags | D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    // Direct3D requires a refresh rate of zero for windowed display.
    parameters.FullScreen_RefreshRateInHz = settings.windowed ? 0 : active.displayMode.RefreshRate;
    parameters.PresentationInterval = active.presentInterval;
}

HRESULT DeviceInitializer::CreateDisplay(const DeviceSettings& settings, DWORD extraBehaviorFlags, HWND existingWindow,
                                         WNDPROC windowProcedure, const char* className, int width, int height,
                                         void* creationParameter)
{
    if (direct3D == nullptr) {
        return E_FAIL;
    }
    const ModeSettings& active = ActiveModeSettings(settings);
    if (existingWindow == nullptr) {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA windowClass = {};
        windowClass.style = CS_BYTEALIGNCLIENT | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = className;
        // Registered already (a second display in one run) is no failure: the window creation tells.
        RegisterClassA(&windowClass);
        if (settings.windowed) {
            // The window procedure already receives messages during this call, before the member
            // window is assigned, so it must not rely on GetWindow there. It can reach
            // creationParameter through the creation message.
            window = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, width,
                                     height, nullptr, nullptr, instance, creationParameter);
        } else {
            window = CreateWindowExA(
                0, className, className, WS_POPUP | WS_VISIBLE, 0, 0, static_cast<int>(active.displayMode.Width),
                static_cast<int>(active.displayMode.Height), nullptr, nullptr, instance, creationParameter);
        }
        if (window == nullptr) {
            return E_FAIL;
        }
    } else {
        // The class name, procedure, size and creation parameter are ignored on this path.
        window = existingWindow;
        if (settings.windowed) {
            RECT placement{};
            // The rectangle is the outer one, which is also what SetWindowPos expects, so the
            // window keeps its place and size.
            GetWindowRect(window, &placement);
            ApplyWindowedStyle(window, placement);
        } else {
            ApplyFullscreenStyle(window, active.displayMode);
        }
    }

    D3DPRESENT_PARAMETERS parameters;
    BuildPresentParameters(parameters, settings, 0);
    const DWORD behaviorFlags = extraBehaviorFlags | VertexProcessingFlags(active.vertexProcessingType);
    // CreateDevice overwrites the pointer, so the reference to an earlier device has to be given
    // up first.
    if (device != nullptr) {
        device->Release();
    }
    device = nullptr;
    const HRESULT result =
        direct3D->CreateDevice(active.adapterOrdinal, active.deviceType, window, behaviorFlags, &parameters, &device);
    // The device is null after a failure, but the member window stays set, so the caller can still
    // get the window through GetWindow.
    if (FAILED(result)) {
        if (device != nullptr) {
            device->Release();
        }
        device = nullptr;
        return result;
    }
    return S_OK;
}

HRESULT DeviceInitializer::ResetDisplay(IDirect3DDevice9* target, const DeviceSettings& settings, HWND targetWindow)
{
    // Works on the device passed in, not on the member, so neither Enumerate nor CreateDisplay has
    // to come first.
    if (target == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS parameters;
    BuildPresentParameters(parameters, settings, 0);
    if (targetWindow != nullptr) {
        if (settings.windowed) {
            // Back to the window's own size and place after fullscreen display, every time.
            ApplyWindowedStyle(targetWindow, {50, 50, 450, 450});
        } else {
            ApplyFullscreenStyle(targetWindow, ActiveModeSettings(settings).displayMode);
        }
    }
    // Reset fails while resources in the default pool still exist, so the caller must release them
    // beforehand and create them again afterwards.
    const HRESULT result = target->Reset(&parameters);
    return FAILED(result) ? result : S_OK;
}
