// Small world files that use every chunk kind and every optional payload part: the
// valid inputs that tests cut down and that seed the fuzz target.
#pragma once

#include "tools/zolwriter/ZolWriter.h"

// Materials, textures, an authored sky-box entity, a light, and a group holding a mesh
// whose surfaces carry every optional part, with stored and skipped index lists and
// vertex lists of both coordinate layouts.
ZolWriter ExampleWorld();
