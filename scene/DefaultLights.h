// The lights a scene takes when its file brings none: one set for a world file, one for
// an .x model. Directions are used as they stand, not normalised.
#pragma once

#if !defined(CORVANE_INSIDE_SCENE)
#error "scene/DefaultLights.h is internal to corvane_scene: include scene/Scene.h"
#endif

#include "platform/d3d9.h"

// A warm sun, a grey fill and two lights from above and behind.
extern const D3DLIGHT9 WORLD_DEFAULT_LIGHTS[4];
// A warm key light, two dim fills and a reddish back light.
extern const D3DLIGHT9 X_FILE_DEFAULT_LIGHTS[4];
