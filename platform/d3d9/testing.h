// Functions for tests of code that runs on the Direct3D layer: forcing a device loss and
// counting the Direct3D objects still alive.
#pragma once

#include "platform/d3d9.h"

// Makes the device lost, as a fullscreen device is when its window is minimised: Present and
// TestCooperativeLevel answer D3DERR_DEVICELOST. With holdLoss the cause persists (Reset also
// answers D3DERR_DEVICELOST) until a call with holdLoss FALSE; without it TestCooperativeLevel
// answers D3DERR_DEVICENOTRESET until a successful Reset. D3DERR_INVALIDCALL for a device that
// is not one of ours.
HRESULT D3D9ForceDeviceLoss(IDirect3DDevice9* device, BOOL holdLoss);

// Direct3D objects of the layer currently alive (Direct3D objects, devices, resources).
unsigned D3D9LiveObjectCount();
