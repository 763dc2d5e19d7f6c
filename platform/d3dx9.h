// D3DX 9 as Corvane uses it: vector and matrix math, meshes and progressive meshes,
// frame hierarchies from .x files, textures from image files, and the effect pass
// interface. The pieces live in platform/d3dx9/, one concern a folder.
#pragma once

#include "platform/d3d9.h"

// Only this header may include its parts from outside the library that implements each
// (see each part); the parts may include one another.
#define CORVANE_D3DX9_H_INSIDE
#include "platform/d3dx9/math/vector_math.h"
#include "platform/d3dx9/mesh/effect.h"
#include "platform/d3dx9/mesh/mesh.h"
#include "platform/d3dx9/texture/texture.h"
#include "platform/d3dx9/xfile/xfile.h"
#undef CORVANE_D3DX9_H_INSIDE
