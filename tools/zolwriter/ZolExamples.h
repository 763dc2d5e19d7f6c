// Small world files that use every chunk kind and every optional payload part: the
// valid inputs that tests cut down and that seed the fuzz target.
#pragma once

#include <vector>

#include "tools/zolwriter/ZolWriter.h"

// Materials, textures, an authored sky-box entity, a light, and a group holding a mesh
// whose surfaces carry every optional part, with stored and skipped index lists and
// vertex lists of both coordinate layouts.
ZolWriter ExampleWorld();

// Only materials and textures: a named and an unnamed material, a texture with and one
// without a data block.
ZolWriter ExampleMaterialsWorld();

// A group inside a group holding a fan-shaped mesh with material layers and an entity
// with an author tag.
ZolWriter ExampleNestedWorld();

// Every example world above.
std::vector<ZolWriter> ExampleWorlds();
