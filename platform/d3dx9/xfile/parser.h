// Interpretation of the data objects of an .x file into a SceneData: Frame,
// FrameTransformMatrix, Mesh, MeshNormals, MeshTextureCoords, MeshVertexColors,
// MeshMaterialList, Material, TextureFilename, EffectInstance, DeclData and FVFData.
// Templates, skin data, animation and every other object are read past.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/parser.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/xfile/model.h"

#include <cstddef>
#include <cstdint>

namespace corvane::xfile {

enum class ParseStatus : uint8_t { Ok, ParseError, OutOfMemory };

// Reads a whole .x file (header included) of any of the four formats. On failure the
// scene is left empty. Allocation grows only with data actually present, so counts
// larger than the file fail as parse errors instead of allocating.
ParseStatus ParseXFile(const uint8_t* data, size_t size, SceneData& scene);

} // namespace corvane::xfile
