// Scene: loading a ZOL world file. The reader's records become materials, textures, one
// welded, vertex-cache ordered progressive Mesh per world mesh (more than one when its
// surfaces hold more vertices than 16-bit indices address), and the entities' lights,
// sky box and placed models.
#include <memory>
#include <new>

#include "platform/win32.h"
#include "scene/DefaultLights.h"
#include "scene/NoThrowCall.h"
#include "scene/PresizedMesh.h"
#include "scene/Scene.h"
#include "worldfile/WorldFileLoader.h"

namespace {

constexpr uint32_t WORLD_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr uint32_t TEXTURE_KIND_IMAGE_FILE = 1;
constexpr uint32_t SURFACE_HAS_TEXTURE_LAYERS = 0x10;
constexpr uint32_t SURFACE_HAS_MATERIAL_LAYERS = 0x20;
constexpr uint32_t STYLE_NOT_BUILT = 0x1;
constexpr uint32_t STYLE_TWO_SIDED = 0x8;
// Progressive meshes could be reduced down to this many faces.
constexpr uint32_t PMESH_MINIMUM_FACES = 50;

D3DCOLORVALUE Colour(const float (&rgba)[4]) { return D3DCOLORVALUE{rgba[0], rgba[1], rgba[2], rgba[3]}; }

bool IsBuilt(const MeshSurface* surface) { return surface != nullptr && (surface->style & STYLE_NOT_BUILT) == 0; }

// The first entry of a layer array the surface flags as present, or -1.
int32_t FirstLayer(const MeshSurface& surface, uint32_t flag, const int16_t* layers)
{
    return (surface.surfaceFlags & flag) != 0 && surface.layerCount > 0 && layers != nullptr ? layers[0] : -1;
}

// The index when it names an entry below count (compared unsigned), else -1.
int32_t Within(int32_t index, uint32_t count) { return uint32_t(index) < count ? index : -1; }

} // namespace

bool Scene::LoadWorldFile(const char* path, uint32_t lightLimit)
{
    if (path == nullptr) {
        return false;
    }
    SetFolderFromPath(path);
    try {
        WorldFileLoader loader;
        loader.Load(path, 0);
        maxLights = lightLimit;
        if (!ProcessMaterials(loader) || !ProcessTextures(loader) || !ProcessMeshes(loader) ||
            !ProcessEntities(loader)) {
            return false;
        }
        loader.Clear();
    } catch (...) {
        return false;
    }
    if (lightCount == 0) {
        SetDefaultLights(WORLD_DEFAULT_LIGHTS);
    }
    BindWheels();
    return true;
}

bool Scene::ProcessMaterials(WorldFileLoader& loader)
{
    for (const WorldMaterial* source : loader.materials) {
        if (materialCount >= SCENE_MAX_MATERIALS) {
            break;
        }
        D3DMATERIAL9& material = materials[materialCount++];
        material.Diffuse = Colour(source->diffuse);
        material.Ambient = Colour(source->ambient);
        material.Specular = Colour(source->specular);
        material.Emissive = Colour(source->emissive);
        material.Power = source->power;
    }
    return true;
}

bool Scene::ProcessTextures(WorldFileLoader& loader)
{
    for (const WorldTexture* source : loader.textures) {
        if (textureCount >= SCENE_MAX_TEXTURES) {
            break;
        }
        if (source->kind != TEXTURE_KIND_IMAGE_FILE) {
            continue;
        }
        // Every image-file entry takes its slot, loaded or not, so that the surfaces'
        // texture indices keep naming the entries the file means.
        TextureItem* item = new (std::nothrow) TextureItem{nullptr, nullptr};
        if (item == nullptr) {
            return false;
        }
        if (source->name != nullptr) {
            item->name = _strdup(source->name);
            if (item->name == nullptr) {
                delete item;
                return false;
            }
            char joined[MAX_PATH];
            if (JoinFolder(source->name, joined)) {
                NoThrowCall([&] {
                    return D3DXCreateTextureFromFileExA(device, joined, D3DX_DEFAULT, D3DX_DEFAULT, 3, 0, textureFormat,
                                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                        nullptr, &item->texture);
                });
            }
        }
        textures[textureCount++] = item;
    }
    return true;
}

bool Scene::ProcessMeshes(WorldFileLoader& loader)
{
    for (const WorldMesh* worldMesh : loader.meshes) {
        MeshSurface* const* surfaces = worldMesh->surfaces;
        const uint32_t count = worldMesh->surfaceCount;
        bool anyBuilt = false;
        uint32_t first = 0;
        do {
            // The longest run of surfaces whose vertices one Mesh can address; a single
            // surface always fits, so every run holds at least one.
            uint32_t last = first;
            uint32_t vertices = 0;
            for (; last < count; ++last) {
                if (!IsBuilt(surfaces[last])) {
                    continue;
                }
                if (vertices + surfaces[last]->vertexCount > SCENE_MAX_MESH_VERTICES) {
                    break;
                }
                vertices += surfaces[last]->vertexCount;
            }
            bool built = false;
            if (!ConvertMeshPiece(surfaces, first, last, last == count && !anyBuilt, &built)) {
                return false;
            }
            anyBuilt = anyBuilt || built;
            first = last;
        } while (first < count);
    }
    return true;
}

bool Scene::ConvertMeshPiece(MeshSurface* const* surfaces, uint32_t first, uint32_t last, bool mustBuild, bool* built)
{
    *built = false;
    std::unique_ptr<PresizedMesh> mesh(new (std::nothrow) PresizedMesh());
    if (!mesh) {
        return false;
    }
    mesh->SetDataFormat(WORLD_VERTEX_FVF, 2);
    uint64_t vertexTotal = 0;
    uint64_t faceTotal = 0;
    for (uint32_t s = first; s < last; ++s) {
        if (!IsBuilt(surfaces[s])) {
            continue;
        }
        vertexTotal += surfaces[s]->vertexCount;
        faceTotal += uint64_t(CountSurfaceTriangles(surfaces[s])) * ((surfaces[s]->style & STYLE_TWO_SIDED) ? 2 : 1);
    }
    if (!mesh->Reserve(vertexTotal, faceTotal)) {
        return false;
    }

    for (uint32_t s = first; s < last; ++s) {
        const MeshSurface* surface = surfaces[s];
        if (!IsBuilt(surface)) {
            continue;
        }
        const int32_t materialIndex =
            Within(FirstLayer(*surface, SURFACE_HAS_MATERIAL_LAYERS, surface->materialLayers), materialCount);
        const int32_t textureIndex =
            Within(FirstLayer(*surface, SURFACE_HAS_TEXTURE_LAYERS, surface->textureLayers), textureCount);
        const uint32_t id = CollectAttributeID(this, textureIndex >= 0 ? textures[textureIndex]->name : nullptr,
                                               materialIndex >= 0 ? &materials[materialIndex] : nullptr, nullptr);
        if (!AddSurfaceIndices(mesh.get(), surface, id, false) ||
            ((surface->style & STYLE_TWO_SIDED) != 0 && !AddSurfaceIndices(mesh.get(), surface, id, true)) ||
            !AddSurfaceVertices(mesh.get(), surface)) {
            return false;
        }
    }

    // A piece that makes no triangle draws nothing; only a world mesh that makes none at
    // all fails, as it cannot be built.
    if (mesh->GetNumFaces() == 0 && !mustBuild) {
        return true;
    }
    if (FAILED(NoThrowCall([&] { return mesh->BuildMesh(D3DXMESH_MANAGED, device, true); }))) {
        return false;
    }
    // Welding and ordering are improvements only: their failures leave the mesh as it is.
    NoThrowCall([&] { return mesh->WeldVertices(0, nullptr); });
    NoThrowCall([&] { return mesh->OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
    if (FAILED(NoThrowCall(
            [&] { return mesh->GeneratePMesh(nullptr, nullptr, PMESH_MINIMUM_FACES, D3DXMESHSIMP_FACE, true); }))) {
        return false;
    }
    NoThrowCall([&] { return mesh->OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
    *built = true;
    Mesh* stored = mesh.release();
    return AddMesh(stored) && PlaceMesh(stored);
}
