// The render states the viewer sets once per device and never changes: depth test, dither,
// Gouraud shading, counter-clockwise culling, lighting with specular, and a dim ambient.
#pragma once

#include "platform/d3d9.h"

void SetFixedRenderStates(IDirect3DDevice9* device);
