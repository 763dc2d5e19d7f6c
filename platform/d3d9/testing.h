// Functions for tests of code that runs on the Direct3D layer: forcing a device loss and
// counting the objects still alive.
#pragma once

#if !defined(CORVANE_TESTING) && !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/testing.h is for tests and fuzz targets only"
#endif

#include <string>

#include "platform/d3d9.h"

// Makes the device lost, as a fullscreen device is when its window is minimised: Present and
// TestCooperativeLevel answer D3DERR_DEVICELOST. With holdLoss the cause persists (Reset also
// answers D3DERR_DEVICELOST) until a call with holdLoss FALSE; without it TestCooperativeLevel
// answers D3DERR_DEVICENOTRESET until a successful Reset. D3DERR_INVALIDCALL for a device that
// is not one of ours.
HRESULT D3D9ForceDeviceLoss(IDirect3DDevice9* device, BOOL holdLoss);

// Objects of the platform currently alive: Direct3D objects, devices and resources, and the
// D3DX buffers and meshes.
unsigned D3D9LiveObjectCount();

// What a debug build prints at exit while objects are alive: their number and how many of
// each kind ("... ID3DXBuffer x1 ..."); empty when none is alive.
std::string D3D9LiveObjectReport();
