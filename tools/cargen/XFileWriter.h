// Writes a frame hierarchy with its meshes as a DirectX .x file in the text format
// ("xof 0302txt 0032"): frames with transformation matrices, meshes with normals,
// texture coordinates and a material list whose materials are written in place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/cargen/MeshBuilder.h"

struct ModelFrame {
    std::string name;
    // Row-major, row vectors: the fourth row holds the translation.
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::optional<MeshBuilder> mesh; // its triangles' material indices point into materials
    std::string meshName;
    std::vector<MeshMaterial> materials;
    std::vector<ModelFrame> children;
};

// A frame placed by a translation.
ModelFrame TranslatedFrame(const std::string& name, const Vec3& offset);

// The whole file. Numbers are written with six decimals, so the text depends only on
// the values given.
std::string WriteXFileText(const ModelFrame& root);
