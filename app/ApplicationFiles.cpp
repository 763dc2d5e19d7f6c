// Application: opening files, loading the file on show again, and changing the device.
#include <cstdlib>
#include <cstring>

#include "app/AppDeviceInitializer.h"
#include "app/Application.h"
#include "device/SettingsDialog.h"

namespace {

// The open-file dialog's filters: pairs of description and pattern, ended by an empty string.
const char kFileFilters[] =
    "All Supported Formats\0*.ZOL;*.KOL;*.X\0"
    "Zolvane (*.zol,*.kol)\0*.ZOL;*.KOL\0"
    "DirectX Mesh Files (*.x)\0*.X\0";

// The filter the dialog shows first: the one used last, for the whole run.
DWORD rememberedFilterIndex = 1;

// The light limit when the device cannot be asked: what fixed-function devices offer.
constexpr uint32_t kFallbackLightLimit = 8;

} // namespace

uint32_t Application::MaxActiveLights()
{
    const ModeSettings& mode = ActiveModeSettings(settings);
    D3DCAPS9 caps{};
    if (d3d && SUCCEEDED(d3d->GetDeviceCaps(mode.adapterOrdinal, mode.deviceType, &caps))) {
        return caps.MaxActiveLights;
    }
    if (device && SUCCEEDED(device->GetDeviceCaps(&caps))) {
        return caps.MaxActiveLights;
    }
    return kFallbackLightLimit;
}

bool Application::LoadScene(const char* path)
{
    const uint32_t maxLights = MaxActiveLights();
    UnbindDevice();
    scene.Release();
    scene.SetD3DDevice(device);
    scene.SetTextureFormat(textureFormat);
    return scene.LoadWorldFile(path, maxLights) || scene.LoadXFile(path);
}

bool Application::OpenFile()
{
    char path[MAX_PATH] = {};
    OPENFILENAMEA request{};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    request.hwndOwner = window;
    request.lpstrFilter = kFileFilters;
    request.nFilterIndex = rememberedFilterIndex;
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH - 1;
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;

    modalDialogOpen = true;
    const BOOL chosen = GetOpenFileNameA(&request);
    modalDialogOpen = false;
    if (!chosen) {
        return false;
    }
    rememberedFilterIndex = request.nFilterIndex;

    if (!LoadScene(path)) {
        // Neither loader reads the file: the scene on show comes back as it was.
        ReloadFile();
        return false;
    }
    std::free(fileName);
    fileName = _strdup(path);
    return true;
}

bool Application::ReloadFile() { return fileName && LoadScene(fileName); }

void Application::ChangeDevice()
{
    AppDeviceInitializer initializer;
    SettingsDialog dialog;

    UnbindDevice();
    scene.Release();

    if (FAILED(initializer.Enumerate(d3d))) {
        MessageBoxA(window, "Device enumeration failed. The application will now exit.", "Fatal Error!", MB_ICONERROR);
        PostQuitMessage(0);
        return;
    }
    modalDialogOpen = true;
    const int answer = dialog.Show(&initializer, &settings, nullptr);
    modalDialogOpen = false;
    if (answer != IDOK) {
        // The device stays as it was, and so does the scene on show.
        ReloadFile();
        return;
    }
    settings = dialog.GetSettings();

    if (device) {
        device->Release();
        device = nullptr;
    }
    if (FAILED(
            initializer.CreateDisplay(settings, 0, window, nullptr, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, nullptr))) {
        MessageBoxA(window, "Device creation failed. The application will now exit.", "Fatal Error!", MB_ICONERROR);
        PostQuitMessage(0);
        return;
    }
    device = initializer.GetDevice();

    ResizeViewportToDisplay();
    if (settings.windowed) {
        SetMenu(window, menu);
    }
    ReloadFile();
    SetupRenderStates();
}
