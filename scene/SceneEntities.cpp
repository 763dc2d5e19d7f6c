// Scene: the entities of a world file: lights, the sky box and references to .x models.
// Every data block is read within its size: a block too short for what it must hold is
// passed over.
#include <cstring>

#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/NoThrowCall.h"
#include "scene/Scene.h"
#include "scene/SceneEntityData.h"
#include "worldfile/WorldFileLoader.h"

namespace {

constexpr uint32_t SKY_BOX_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr float SKY_BOX_HALF_SIZE = 10.0f;

// Reads little-endian values of a block, refusing any read past its end.
class BlockReader {
public:
    BlockReader(const uint8_t* data, uint32_t size) : bytes(data), end(size), at(0) {}

    bool Read(void* target, uint32_t size)
    {
        if (size > end - at) {
            return false;
        }
        std::memcpy(target, bytes + at, size);
        at += size;
        return true;
    }
    // A uint16 length, then that many bytes into buffer (zero-filled, NUL-terminated);
    // a name that does not fit leaves the buffer empty. False when the block ends first.
    template <size_t N>
    bool ReadName(char (&buffer)[N])
    {
        uint16_t length = 0;
        if (!Read(&length, 2) || length > end - at) {
            return false;
        }
        std::memset(buffer, 0, N);
        if (length < N) {
            std::memcpy(buffer, bytes + at, length);
        }
        at += length;
        return true;
    }

private:
    const uint8_t* bytes;
    uint32_t end;
    uint32_t at;
};

BlockReader ReaderOf(const WorldEntity& entity) { return BlockReader(entity.data, entity.dataSize); }

// A light from a light entity: the colours and factors of its block, placed and aimed by
// its matrix. False for a short block, for "no light" and for type codes that name no
// light type.
bool LightFromEntity(const WorldEntity& entity, D3DLIGHT9* light)
{
    LightData data;
    if (!ReaderOf(entity).Read(&data, sizeof data)) {
        return false;
    }
    if (data.type < 0 || data.type >= LIGHT_DATA_NO_LIGHT) {
        return false;
    }
    *light = D3DLIGHT9{};
    light->Type = D3DLIGHTTYPE(data.type + 1);
    light->Diffuse = {data.diffuse[0], data.diffuse[1], data.diffuse[2], data.diffuse[3]};
    light->Specular = {data.specular[0], data.specular[1], data.specular[2], data.specular[3]};
    light->Ambient = {data.ambient[0], data.ambient[1], data.ambient[2], data.ambient[3]};
    light->Range = data.range;
    light->Falloff = data.falloff;
    light->Attenuation0 = data.attenuation0;
    light->Attenuation1 = data.attenuation1;
    light->Attenuation2 = data.attenuation2;
    light->Theta = data.theta;
    light->Phi = data.phi;
    const float* m = entity.transform;
    light->Position = {m[12], m[13], m[14]};
    light->Direction = {m[8], m[9], m[10]};
    return true;
}

bool ReadSkyBoxData(const WorldEntity& entity, SkyBoxData* sky)
{
    BlockReader reader = ReaderOf(entity);
    if (!reader.Read(&sky->value0, 4)) {
        return false;
    }
    for (char(&name)[256] : sky->names) {
        if (!reader.ReadName(name)) {
            return false;
        }
    }
    return true;
}

// The trailing values are kept when the block holds them and are 0 otherwise.
bool ReadReferenceData(const WorldEntity& entity, ReferenceData* reference)
{
    BlockReader reader = ReaderOf(entity);
    std::memset(reference->values, 0, sizeof reference->values);
    if (!reader.Read(&reference->type, 4) || !reader.Read(&reference->values[0], 4) ||
        !reader.ReadName(reference->fileName)) {
        return false;
    }
    for (int i = 1; i < 4; ++i) {
        reader.Read(&reference->values[i], 4);
    }
    return true;
}

struct SkyVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// The corners of face k (+Z, -Z, -X, +X, +Y, -Y), with (u, v) (0, 0), (1, 0), (1, 1), (0, 1):
// seen from inside, each runs clockwise.
void SkyFaceCorners(uint32_t face, SkyVertex (&corners)[4])
{
    static const float positions[6][4][3] = {
        {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    };
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        const float* p = positions[face][c];
        corners[c] = {
            p[0] * SKY_BOX_HALF_SIZE, p[1] * SKY_BOX_HALF_SIZE, p[2] * SKY_BOX_HALF_SIZE, 0, 0, 0, uv[c][0], uv[c][1]};
    }
}

} // namespace

bool Scene::ProcessEntities(WorldFileLoader& loader)
{
    bool skyBoxTaken = false;
    for (WorldEntity* entity : loader.entities) {
        if (entity->dataSize == 0 || entity->data == nullptr) {
            continue;
        }
        if (lightCount < maxLights && lightCount < SCENE_MAX_LIGHTS &&
            entity->IsEntityType(ENTITY_LIGHT, -1, nullptr)) {
            D3DLIGHT9 light;
            if (LightFromEntity(*entity, &light)) {
                lights[lightCount++] = light;
            }
            continue;
        }
        if (!entity->HasAuthor(SCENE_ENTITY_AUTHOR_LENGTH, SCENE_ENTITY_AUTHOR)) {
            continue;
        }
        if (entity->typeId == ENTITY_SKYBOX) {
            SkyBoxData sky;
            if (!skyBoxTaken && ReadSkyBoxData(*entity, &sky)) {
                skyBoxTaken = true;
                ProcessSkyBox(sky);
            }
        } else if (entity->typeId == ENTITY_REFERENCE) {
            ReferenceData reference;
            D3DXMATRIX placement;
            std::memcpy(&placement, entity->transform, sizeof placement);
            if (ReadReferenceData(*entity, &reference) && !ProcessReference(reference, placement)) {
                return false;
            }
        }
    }
    return true;
}

bool Scene::ProcessSkyBox(const SkyBoxData& sky)
{
    skyBox.Release();
    skyBox.SetDataFormat(SKY_BOX_FVF, 2);
    bool made = true;
    for (uint32_t face = 0; face < 6 && made; ++face) {
        SkyVertex corners[4];
        SkyFaceCorners(face, corners);
        const uint16_t k = uint16_t(4 * face);
        const uint16_t triangles[6] = {
            k, uint16_t(k + 1), uint16_t(k + 3), uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 3)};
        made = skyBox.AddVertices(4, corners) >= 0 && skyBox.AddFaces(2, triangles, face) >= 0;
    }
    made = made && skyBox.AddAttributes(6) >= 0;
    if (made) {
        AttributeRecord* records = skyBox.GetAttributeRecords();
        for (uint32_t face = 0; face < 6; ++face) {
            records[face].material = D3DMATERIAL9{};
            records[face].material.Diffuse = {1, 1, 1, 1};
            records[face].material.Ambient = {1, 1, 1, 1};
            // An empty name names no image: the face stays untextured without a load.
            IDirect3DTexture9* texture = sky.names[face][0] != '\0' ? GetTexture(this, sky.names[face]) : nullptr;
            if (texture != nullptr) {
                texture->AddRef();
            }
            records[face].texture = texture;
        }
        made = SUCCEEDED(NoThrowCall([&] { return skyBox.BuildMesh(D3DXMESH_MANAGED, device, true); }));
    }
    // A sky box that cannot be made whole is left out, with whatever it held.
    if (!made) {
        skyBox.Release();
    }
    return true;
}

bool Scene::ProcessReference(const ReferenceData& reference, const D3DXMATRIX& placement)
{
    if (reference.type != REFERENCE_EXTERNAL_XFILE) {
        return true;
    }
    // A reference that names no file, or one whose path does not fit, cannot be loaded.
    char path[MAX_PATH];
    if (reference.fileName[0] == '\0' || !JoinFolder(reference.fileName, path)) {
        return false;
    }
    HierarchyModel* model = nullptr;
    for (uint32_t i = 0; i < modelCount && model == nullptr; ++i) {
        if (models[i] != nullptr && _mbsicmp(reinterpret_cast<const unsigned char*>(models[i]->GetFileName()),
                                             reinterpret_cast<const unsigned char*>(path)) == 0) {
            model = models[i];
        }
    }
    if (model == nullptr) {
        model = LoadModel(path);
        if (model == nullptr || !AddModel(model)) {
            return false;
        }
    }
    return PlaceModel(model, &placement);
}
