// The settings record the application, the device initializer and the settings dialog pass
// around whole: which block is active, and one block of device settings for windowed and one
// for fullscreen display.
#pragma once

#include "platform/d3d9.h"

// How the device processes vertices; each value adds its creation flags (see
// DeviceInitializer::CreateDisplay). A settings record may hold any 32-bit value here.
enum VERTEXPROCESSING_TYPE : UINT {
    SOFTWARE_VP = 1,
    MIXED_VP = 2,
    HARDWARE_VP = 3,
    PURE_HARDWARE_VP = 4,
};

// Everything a device is created with, for one kind of display: twelve 32-bit values.
struct ModeSettings {
    UINT adapterOrdinal;
    D3DDISPLAYMODE displayMode; // Format is the adapter (display) format
    D3DDEVTYPE deviceType;
    D3DFORMAT backBufferFormat;
    D3DFORMAT depthStencilFormat;
    D3DMULTISAMPLE_TYPE multiSampleType;
    DWORD multiSampleQuality; // below the level count enumerated for the type
    VERTEXPROCESSING_TYPE vertexProcessingType;
    UINT presentInterval; // a D3DPRESENT_INTERVAL_ value
};
static_assert(sizeof(ModeSettings) == 12 * 4, "ModeSettings is twelve 32-bit values");

struct DeviceSettings {
    bool windowed; // true: windowedSettings is active, false: fullscreenSettings
    ModeSettings windowedSettings;
    ModeSettings fullscreenSettings;
};

// The block that `windowed` selects.
inline ModeSettings& ActiveModeSettings(DeviceSettings& settings)
{
    return settings.windowed ? settings.windowedSettings : settings.fullscreenSettings;
}

inline const ModeSettings& ActiveModeSettings(const DeviceSettings& settings)
{
    return settings.windowed ? settings.windowedSettings : settings.fullscreenSettings;
}
