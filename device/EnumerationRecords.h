// The tree the device enumeration builds: one AdapterInfo per kept adapter, one DeviceInfo
// per kept device type of an adapter, one FormatCombination per kept (adapter format,
// back-buffer format, windowed) triple of a device. Each owner deletes the records its list
// points to; records are never copied.
#pragma once

#include "device/DeviceSettings.h"
#include "platform/d3d9.h"

#include <vector>

struct FormatCombination {
    FormatCombination(UINT adapterOrdinal, D3DDEVTYPE deviceType, const D3DCAPS9& caps, D3DFORMAT adapterFormat,
                      D3DFORMAT backBufferFormat, bool windowed);
    ~FormatCombination();
    FormatCombination(const FormatCombination&) = delete;
    FormatCombination& operator=(const FormatCombination&) = delete;

    UINT adapterOrdinal;
    D3DDEVTYPE deviceType;
    D3DCAPS9 caps; // a copy of the owning device's
    D3DFORMAT adapterFormat;
    D3DFORMAT backBufferFormat;
    bool windowed;
    std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes;
    std::vector<DWORD> multiSampleQualities; // quality-level count of the type at the same position
    std::vector<D3DFORMAT> depthStencilFormats;
    std::vector<VERTEXPROCESSING_TYPE> vertexProcessingTypes;
    std::vector<UINT> presentIntervals;
};

struct DeviceInfo {
    DeviceInfo(D3DDEVTYPE deviceType, const D3DCAPS9& caps);
    ~DeviceInfo();
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;

    D3DDEVTYPE deviceType;
    D3DCAPS9 caps;
    std::vector<FormatCombination*> formatCombinations; // owned
};

struct AdapterInfo {
    explicit AdapterInfo(UINT adapterOrdinal);
    ~AdapterInfo();
    AdapterInfo(const AdapterInfo&) = delete;
    AdapterInfo& operator=(const AdapterInfo&) = delete;

    UINT adapterOrdinal;
    D3DADAPTER_IDENTIFIER9 adapterIdentifier; // Description names the adapter in the settings dialog
    std::vector<D3DDISPLAYMODE> displayModes; // in enumeration order
    std::vector<DeviceInfo*> deviceInfos;     // owned
};
