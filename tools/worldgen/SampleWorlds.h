// The sample worlds: their meshes, materials, textures and entities as data, and the
// world files written from them.
//
// The showroom: a tiled floor of triangle strips, walls of indexed triangle lists, two
// pedestals of fans and strips carrying the car twice (one reference names it in other
// letter case), a two-sided banner, a ceiling surface marked not to be built (so the
// sky box shows above the open room), three lights (directional, point, spot) and a
// sky box. The terrain: sixteen tiles of a rolling height field, about 80,000
// triangles, with the car placed six times, for timing large loads.
#pragma once

#include <string>
#include <vector>

#include "tools/worldgen/WorldGeometry.h"

struct WorldMeshData {
    std::string name;
    std::vector<WorldSurface> surfaces;
};

struct WorldEntityData {
    ZolEntity entity;
    std::string author;
};

struct SampleWorld {
    std::vector<ZolMaterial> materials;
    std::vector<ZolTexture> textures;
    std::vector<WorldMeshData> meshes;
    std::vector<WorldEntityData> entities;
};

SampleWorld BuildShowroom();
SampleWorld BuildTerrain();

// The file bytes: materials, textures, meshes, then entities, each as top-level chunks.
std::vector<uint8_t> WorldFileBytes(const SampleWorld& world);
