// Pieces of the sample worlds as the ZOL writer takes them: a surface entry with its
// index list and vertex list, and the payloads of light, sky-box and reference entities.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/zolwriter/ZolWriter.h"

// One surface of a mesh chunk and the lists that the mesh's indices and vertices
// chunks hold for it.
struct WorldSurface {
    ZolSurface entry;
    ZolIndexList indices;
    ZolVertexList vertices;
};

// A surface with texture index texture (or none when negative) and material index
// material; style goes into the entry only when it is not 0.
WorldSurface MakeSurface(int16_t texture, int16_t material, uint32_t style = 0);

// Appends a vertex with position, normal and one set of texture coordinates.
void AddWorldVertex(WorldSurface& surface, const std::array<float, 3>& position, const std::array<float, 3>& normal,
                    float u, float v);

// A mesh chunk holding the surfaces, with its bounds.
void WriteWorldMesh(ZolWriter& writer, const std::string& name, const std::vector<WorldSurface>& surfaces);

// Row-major matrix with row vectors: rotation about Y by yawDegrees, then translation.
std::array<float, 16> PlacementMatrix(double yawDegrees, double x, double y, double z);

// Light entity data: type code 0 point, 1 spot, 2 directional.
struct WorldLight {
    int32_t type = 0;
    std::array<float, 4> diffuse = {1, 1, 1, 1};
    std::array<float, 4> specular = {0, 0, 0, 0};
    std::array<float, 4> ambient = {0, 0, 0, 0};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
};
std::vector<uint8_t> LightEntityData(const WorldLight& light);

// Sky-box entity data: the six face images in the order +Z, -Z, -X, +X, +Y, -Y.
std::vector<uint8_t> SkyBoxEntityData(const std::array<std::string, 6>& faces);

// Reference entity data naming an external .x file.
std::vector<uint8_t> ReferenceEntityData(const std::string& fileName);

// Author id of the sky-box and reference entities.
inline constexpr const char* WORLD_ENTITY_AUTHOR = "TANVO";
inline constexpr uint16_t WORLD_ENTITY_LIGHT = 16;
inline constexpr uint16_t WORLD_ENTITY_SKYBOX = 514;
inline constexpr uint16_t WORLD_ENTITY_REFERENCE = 515;
