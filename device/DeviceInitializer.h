// DeviceInitializer: surveys what a Direct3D object offers (adapters, display modes, device
// types and format combinations, each passed through a validation hook that a derived class
// may override), chooses windowed and fullscreen settings from that survey, creates or
// restyles the window, creates the device and resets it. An initializer serves one
// operation of the application and is then destroyed; the window outlives it.
#pragma once

#include "device/DeviceSettings.h"
#include "device/EnumerationRecords.h"
#include "platform/d3d9.h"
#include "platform/win32.h"

#include <vector>

class DeviceInitializer {
public:
    DeviceInitializer();
    // Releases the Direct3D object and the device it holds and frees the records; the window stays.
    virtual ~DeviceInitializer();
    DeviceInitializer(const DeviceInitializer&) = delete;
    DeviceInitializer& operator=(const DeviceInitializer&) = delete;

    // Takes a reference to direct3D and builds the records. E_FAIL for a null object; the
    // failure code of a mode query, or E_OUTOFMEMORY, ends the survey (records already kept
    // stay). S_OK also when no adapter was kept. A second call starts over.
    HRESULT Enumerate(IDirect3D9* direct3D);

    // Fill settings.windowedSettings (and set windowed) from the best windowed combination on
    // the desktop's format; false, leaving settings unchanged, when there is none.
    bool ChooseWindowedSettings(DeviceSettings& settings, bool requireHAL, bool requireREF);
    // Fill settings.fullscreenSettings (and clear windowed) from the best fullscreen
    // combination for wantedMode, whose non-zero fields replace those of each adapter's
    // current mode (null: the current mode); false, leaving settings unchanged, when there is none.
    bool ChooseFullscreenSettings(DeviceSettings& settings, const D3DDISPLAYMODE* wantedMode, bool requireHAL,
                                  bool requireREF);

    // Presentation parameters for the active block of settings.
    static void BuildPresentParameters(D3DPRESENT_PARAMETERS& parameters, const DeviceSettings& settings,
                                       DWORD extraFlags);

    // Without existingWindow: registers className and creates a window of that class and
    // caption (windowed: overlapped, width x height at the default place, not yet shown;
    // fullscreen: a visible popup covering the display mode). With existingWindow: restyles it
    // for the active block. Then creates the device. E_FAIL before Enumerate or when the
    // window cannot be made; otherwise CreateDevice's code. The window is never destroyed here.
    HRESULT CreateDisplay(const DeviceSettings& settings, DWORD extraBehaviorFlags, HWND existingWindow,
                          WNDPROC windowProcedure, const char* className, int width, int height,
                          void* creationParameter);
    // Restyles window for the active block (none: leaves the window alone), then resets the
    // device. D3DERR_INVALIDCALL without a device; otherwise Reset's code.
    HRESULT ResetDisplay(IDirect3DDevice9* device, const DeviceSettings& settings, HWND window);

    IDirect3DDevice9* GetDevice();   // AddRef'd for the caller, or null
    HWND GetWindow() const;          // null until CreateDisplay
    IDirect3D9* GetDirect3D() const; // lent
    const std::vector<AdapterInfo*>& GetAdapterInfos() const;

protected:
    // Each hook returns false to leave the item out of the survey; the defaults keep everything.
    virtual bool ValidateDisplayMode(const D3DDISPLAYMODE& mode);
    virtual bool ValidateDeviceCaps(D3DDEVTYPE deviceType, const D3DCAPS9& caps);
    virtual bool ValidateFormatCombination(D3DFORMAT backBufferFormat, bool windowed);
    virtual bool ValidateDepthStencilFormat(D3DFORMAT format);
    virtual bool ValidateMultiSampleType(D3DMULTISAMPLE_TYPE type);
    virtual bool ValidateVertexProcessingType(VERTEXPROCESSING_TYPE type);
    virtual bool ValidatePresentInterval(UINT presentInterval);

    // The steps of the survey. Each gives S_OK when it kept at least one item, E_ABORT when it
    // kept none (the caller then drops the record), or a failure that ends the survey.
    HRESULT EnumerateAdapters();
    HRESULT EnumerateDisplayModes(AdapterInfo& adapter);
    HRESULT EnumerateDevices(AdapterInfo& adapter);
    HRESULT EnumerateFormatCombinations(DeviceInfo& device, const AdapterInfo& adapter);
    HRESULT CollectDepthStencilFormats(FormatCombination& combination);
    HRESULT CollectMultiSampleTypes(FormatCombination& combination);
    HRESULT CollectVertexProcessingTypes(FormatCombination& combination);
    HRESULT CollectPresentIntervals(FormatCombination& combination);

    IDirect3D9* direct3D;
    IDirect3DDevice9* device;
    HWND window;
    std::vector<AdapterInfo*> adapterInfos; // owned, in adapter order

private:
    void ReleaseSurvey();
};
