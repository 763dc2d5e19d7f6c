// The content of an .x file as the loader understands it, before any device object
// exists: frames with names and matrices, triangle meshes with per-vertex attributes,
// and their materials. The hierarchy builder turns it into frames and mesh containers.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/model.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::xfile {

enum class EffectDefaultKind : uint8_t { String, Floats, Dword };

// One parameter default of an effect instance; value holds the string (with its NUL),
// the floats or the 32-bit value as bytes.
struct EffectDefault {
    std::string parameterName;
    EffectDefaultKind kind = EffectDefaultKind::Dword;
    std::vector<uint8_t> value;
};

struct EffectData {
    std::string fileName;
    std::vector<EffectDefault> defaults;
};

struct MaterialData {
    float diffuse[4] = {0, 0, 0, 0}; // r, g, b, a
    float power = 0;
    float specular[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    bool hasTexture = false;
    std::string textureName; // as the file gives it
    bool hasEffect = false;
    EffectData effect;
};

// A mesh fanned into triangles. Vertices are split where one position carries
// different normals on different faces, so every array is indexed by output vertex.
struct MeshData {
    bool hasName = false;
    std::string name;
    uint32_t vertexCount = 0;
    std::vector<float> positions;     // 3 per vertex
    std::vector<float> normals;       // 3 per vertex, or empty
    std::vector<float> texcoords;     // 2 per vertex, or empty
    std::vector<uint32_t> colors;     // ARGB per vertex, or empty
    std::vector<uint32_t> indices;    // 3 per triangle
    std::vector<uint32_t> attributes; // material index per triangle (0 without materials)
    std::vector<MaterialData> materials;
};

struct FrameData {
    bool hasName = false;
    std::string name;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<MeshData> meshes;
    std::vector<FrameData> children;
};

// Top-level frames and top-level meshes, in file order.
struct SceneData {
    std::vector<FrameData> frames;
    std::vector<MeshData> meshes;
};

} // namespace corvane::xfile
