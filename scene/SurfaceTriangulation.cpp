// Scene: the triangles and vertices of one world-file surface, appended to a world Mesh.
// A surface's index sequence is its stored indices (their low 16 bits) or its vertices in
// order, read as a triangle strip, list or fan.
#include <cmath>
#include <cstring>
#include <utility>

#include "scene/Scene.h"
#include "worldfile/WorldRecords.h"

namespace {

constexpr uint32_t PRIMITIVE_STRIP = 0x04;
constexpr uint32_t PRIMITIVE_LIST = 0x08;
constexpr uint32_t PRIMITIVE_FAN = 0x10;

struct WorldVertex {
    float position[3];
    float normal[3];
    float u, v;
};

bool Usable(const MeshSurface& surface, uint32_t vertex)
{
    if (vertex >= surface.vertexCount) {
        return false;
    }
    const float* p = surface.vertices[vertex].position;
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Calls visit(a, b, c) with surface vertex numbers for every triangle of the surface whose
// three vertices exist and lie at finite positions; the others are left out.
template <typename Visit>
void ForEachTriangle(const MeshSurface& surface, Visit&& visit)
{
    const bool indexed = surface.indexCount > 0 && surface.indices != nullptr;
    const uint32_t n = indexed ? surface.indexCount : surface.vertexCount;
    const uint32_t primitive = indexed ? (surface.indexFlags & 0xFCu) : (surface.vertexPrimitive & 0xFEu);
    auto at = [&](uint32_t i) { return indexed ? surface.indices[i] & 0xFFFFu : i; };
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (Usable(surface, a) && Usable(surface, b) && Usable(surface, c)) {
            visit(a, b, c);
        }
    };
    switch (primitive) {
    case PRIMITIVE_STRIP:
        // Odd triangles turned round, so that all keep one winding.
        for (uint32_t k = 0; k + 2 < n; ++k) {
            if (k % 2 == 0) {
                emit(at(k), at(k + 1), at(k + 2));
            } else {
                emit(at(k), at(k + 2), at(k + 1));
            }
        }
        break;
    case PRIMITIVE_LIST:
        for (uint32_t k = 0; 3 * k + 2 < n; ++k) {
            emit(at(3 * k), at(3 * k + 1), at(3 * k + 2));
        }
        break;
    case PRIMITIVE_FAN:
        for (uint32_t k = 0; k + 2 < n; ++k) {
            emit(at(0), at(k + 1), at(k + 2));
        }
        break;
    default:
        break;
    }
}

bool Addressable(Mesh* mesh, const MeshSurface* surface)
{
    return uint64_t(mesh->GetNumVertices()) + surface->vertexCount <= SCENE_MAX_MESH_VERTICES;
}

// The first two coordinates of the vertex's first set, when the surface's layout gives
// that set two floats and the vertex's sets are laid out as the surface says; else 0, 0.
// The reader keeps every vertex of a surface in the surface's layout; the checks (set
// count, which sets are empty, how far apart the sets lie) keep records that break that
// rule from being read past a set.
void FirstCoordinates(const MeshSurface& surface, const SurfaceVertex& vertex, float* u, float* v)
{
    *u = *v = 0;
    const uint8_t count = surface.texCoordSetCount;
    const uint8_t* dims = surface.texCoordDims;
    if (count == 0 || dims == nullptr || dims[0] != 2 || vertex.texCoordSets == nullptr ||
        vertex.texCoordSetCount != count) {
        return;
    }
    const float* previous = nullptr;
    uint8_t previousDim = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const float* set = vertex.texCoordSets[i];
        if ((set != nullptr) != (dims[i] > 0)) {
            return;
        }
        if (set == nullptr) {
            continue;
        }
        if (previous != nullptr && set - previous != previousDim) {
            return;
        }
        previous = set;
        previousDim = dims[i];
    }
    *u = vertex.texCoordSets[0][0];
    *v = vertex.texCoordSets[0][1];
}

} // namespace

uint32_t Scene::CountSurfaceTriangles(const MeshSurface* surface)
{
    uint32_t count = 0;
    if (surface != nullptr) {
        ForEachTriangle(*surface, [&count](uint32_t, uint32_t, uint32_t) { ++count; });
    }
    return count;
}

bool Scene::AddSurfaceIndices(Mesh* mesh, const MeshSurface* surface, uint32_t attributeId, bool reversed)
{
    if (mesh == nullptr || surface == nullptr || !Addressable(mesh, surface)) {
        return false;
    }
    const uint32_t base = mesh->GetNumVertices();
    const uint32_t count = CountSurfaceTriangles(surface);
    const int32_t first = mesh->AddFaces(count, nullptr, attributeId);
    if (first < 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    uint16_t* faces = static_cast<uint16_t*>(mesh->GetFaces()) + 3 * size_t(first);
    uint16_t* out = faces;
    ForEachTriangle(*surface, [&out, base](uint32_t a, uint32_t b, uint32_t c) {
        *out++ = uint16_t(base + a);
        *out++ = uint16_t(base + b);
        *out++ = uint16_t(base + c);
    });
    if (reversed) {
        for (uint32_t t = 0; t < count; ++t) {
            std::swap(faces[3 * t], faces[3 * t + 2]);
        }
    }
    return true;
}

bool Scene::AddSurfaceVertices(Mesh* mesh, const MeshSurface* surface)
{
    if (mesh == nullptr || surface == nullptr || !Addressable(mesh, surface)) {
        return false;
    }
    const int32_t first = mesh->AddVertices(surface->vertexCount, nullptr);
    if (first < 0) {
        return false;
    }
    if (surface->vertexCount == 0) {
        return true;
    }
    WorldVertex* out = static_cast<WorldVertex*>(mesh->GetVertices()) + first;
    for (uint32_t i = 0; i < surface->vertexCount; ++i) {
        const SurfaceVertex& vertex = surface->vertices[i];
        std::memcpy(out[i].position, vertex.position, sizeof out[i].position);
        std::memcpy(out[i].normal, vertex.normal, sizeof out[i].normal);
        FirstCoordinates(*surface, vertex, &out[i].u, &out[i].v);
    }
    return true;
}
