// What the device setup tests share: an initializer that records every hook call and can be
// told to refuse items, a text form of the survey it built, and scripted adapters to start from.
#pragma once

#include "device/DeviceInitializer.h"
#include "tests/support/ScriptedDirect3D.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane::testing {

// Each hook call as one line, e.g. "mode 800x600@60 X8R8G8B8", "caps HAL lights=8",
// "combination A8R8G8B8 windowed", "depth D24S8", "multisample 4_SAMPLES", "vertex MIXED_VP",
// "interval IMMEDIATE". A hook refuses what its predicate (when set) refuses.
class RecordingInitializer : public DeviceInitializer {
public:
    std::vector<std::string> calls;
    std::function<bool(const D3DDISPLAYMODE&)> acceptMode;
    std::function<bool(D3DDEVTYPE)> acceptDevice;
    std::function<bool(D3DFORMAT, bool)> acceptCombination;
    std::function<bool(D3DFORMAT)> acceptDepth;
    std::function<bool(D3DMULTISAMPLE_TYPE)> acceptMultiSample;
    std::function<bool(VERTEXPROCESSING_TYPE)> acceptVertexProcessing;
    std::function<bool(UINT)> acceptInterval;

    // Lets a test put records together by hand, as no survey would.
    std::vector<AdapterInfo*>& Records() { return adapterInfos; }
    void SetDirect3D(IDirect3D9* object)
    {
        direct3D = object;
        direct3D->AddRef();
    }

protected:
    bool ValidateDisplayMode(const D3DDISPLAYMODE& mode) override;
    bool ValidateDeviceCaps(D3DDEVTYPE deviceType, const D3DCAPS9& caps) override;
    bool ValidateFormatCombination(D3DFORMAT backBufferFormat, bool windowed) override;
    bool ValidateDepthStencilFormat(D3DFORMAT format) override;
    bool ValidateMultiSampleType(D3DMULTISAMPLE_TYPE type) override;
    bool ValidateVertexProcessingType(VERTEXPROCESSING_TYPE type) override;
    bool ValidatePresentInterval(UINT presentInterval) override;
};

// Names without their prefix: "X8R8G8B8", "HAL", "4_SAMPLES", "IMMEDIATE".
std::string FormatText(D3DFORMAT format);
std::string DeviceTypeText(D3DDEVTYPE type);
std::string MultiSampleText(D3DMULTISAMPLE_TYPE type);
std::string IntervalText(UINT interval);
std::string ModeText(const D3DDISPLAYMODE& mode); // "800x600@60 X8R8G8B8"

// A drop-down list of a dialog as "(off) first | *selected | other"; "(off)" when disabled.
std::string ListText(HWND dialog, int id);

// A settings block: "adapter 0 HAL X8R8G8B8/A8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0
// vp PURE_HARDWARE_VP pi IMMEDIATE".
std::string SettingsText(const ModeSettings& block);

// The survey, one line per record:
//   adapter 0 "Name" modes 800x600@60 X8R8G8B8, 640x480@60 X8R8G8B8
//    HAL
//     X8R8G8B8/A8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp PURE_HARDWARE_VP SOFTWARE_VP pi IMMEDIATE DEFAULT
std::string DescribeSurvey(const DeviceInitializer& initializer);

// One adapter offering 800x600 at 60 Hz in X8R8G8B8 on a 1024x768 desktop.
ScriptedAdapter SmallAdapter();
// A HAL device with the standard caps accepting the given triples.
ScriptedDeviceType DeviceWith(D3DDEVTYPE type, std::vector<ScriptedCombination> combinations);

D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format = D3DFMT_X8R8G8B8);

} // namespace corvane::testing
