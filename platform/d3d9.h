// Direct3D 9 as Corvane uses it: IUnknown, the Direct3D object and device with their
// resources, and every structure, enumeration, flag and result code they take. Implemented
// over OpenGL 4.x core through EGL in platform/d3d9/.
#pragma once

// Only this header may include its parts from outside corvane_d3d9 (see each part).
#define CORVANE_D3D9_H_INSIDE
#include "platform/d3d9/caps.h"
#include "platform/d3d9/interfaces.h"
#include "platform/d3d9/types.h"
#undef CORVANE_D3D9_H_INSIDE
