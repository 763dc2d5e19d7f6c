// The texts under which the settings dialog shows enumerated values: formats, multisample
// types, device types, vertex processing types and present intervals. Each returns a
// constant text that lives as long as the program; unknown values have a text of their own.
#pragma once

#if !defined(CORVANE_INSIDE_DEVICE)
#error "device/FormatNames.h is internal to corvane_device: include device/DeviceInitializer.h"
#endif

#include "device/DeviceSettings.h"
#include "platform/d3d9.h"

// The D3DFMT_ enumerator name ("D3DFMT_X8R8G8B8"), or "Unknown format".
const char* FormatName(D3DFORMAT format);
// "D3DMULTISAMPLE_NONE", "D3DMULTISAMPLE_2_SAMPLES" ..., or "Unknown D3DMULTISAMPLE_TYPE".
const char* MultiSampleTypeName(D3DMULTISAMPLE_TYPE type);
// "D3DDEVTYPE_HAL", "D3DDEVTYPE_REF", "D3DDEVTYPE_SW", or "Unknown D3DDEVTYPE".
const char* DeviceTypeName(D3DDEVTYPE type);
// "SOFTWARE_VP" ... "PURE_HARDWARE_VP", or "Unknown VERTEXPROCESSING_TYPE".
const char* VertexProcessingTypeName(VERTEXPROCESSING_TYPE type);
// "D3DPRESENT_INTERVAL_IMMEDIATE", "D3DPRESENT_INTERVAL_DEFAULT" ..., or "Unknown Present-Interval".
const char* PresentIntervalName(UINT interval);
