// Helpers of the Scene tests: a device that logs the state calls and draws the Scene
// makes (with the world matrix of every draw), a counted texture that stands in for a
// loaded one, Scenes on the heap, and small world files and .x files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Timer.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "scene/Scene.h"
#include "tests/support/MatrixExpectations.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/WorldVertex.h"
#include "tools/worldgen/WorldGeometry.h"
#include "tools/zolwriter/ZolWriter.h"

namespace corvane::testing {

// A texture that only counts its references.
class CountedTexture final : public IDirect3DTexture9 {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD SetLOD(DWORD) override { return 0; }
    DWORD GetLOD() override { return 0; }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT, D3DSURFACE_DESC*) override { return E_NOTIMPL; }
    HRESULT GetSurfaceLevel(UINT, IDirect3DSurface9**) override { return E_NOTIMPL; }
    HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRect(UINT) override { return E_NOTIMPL; }
    HRESULT AddDirtyRect(const RECT*) override { return E_NOTIMPL; }

    ULONG references = 1;
};

// Logs, in order, every render and sampler state, transform, light, material, texture,
// vertex format and draw: "SetRenderState 143 1", "SetTransform WORLD", "LightEnable 0 1",
// "SetMaterial 0.5 0 0 1" (the diffuse colour), "SetTexture t1" (names given by the test,
// "null" for none), "SetFVF 0x112", "Draw".
class SceneRecordingDevice : public RecordingDevice {
public:
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        Log("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
        return S_OK;
    }
    HRESULT SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        Log("SetSamplerState " + std::to_string(stage) + " " + std::to_string(type) + " " + std::to_string(value));
        return S_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override
    {
        if (type == D3DTS_WORLD) {
            world = *matrix;
            Log("SetTransform WORLD");
        } else {
            Log("SetTransform " + std::to_string(type));
        }
        return S_OK;
    }
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override
    {
        Log("SetLight " + std::to_string(index));
        lightsSet.push_back(*light);
        return S_OK;
    }
    HRESULT LightEnable(DWORD index, BOOL enable) override
    {
        Log("LightEnable " + std::to_string(index) + " " + std::to_string(enable));
        return S_OK;
    }
    HRESULT SetMaterial(const D3DMATERIAL9* material) override
    {
        lastMaterial = *material;
        char text[80];
        std::snprintf(text, sizeof text, "SetMaterial %g %g %g %g", material->Diffuse.r, material->Diffuse.g,
                      material->Diffuse.b, material->Diffuse.a);
        Log(text);
        return S_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
    {
        std::string name = "null";
        for (const auto& [known, knownName] : textureNames) {
            if (known == texture) {
                name = knownName;
            }
        }
        if (texture != nullptr && name == "null") {
            name = "unnamed";
        }
        Log("SetTexture " + std::to_string(stage) + " " + name);
        return S_OK;
    }
    HRESULT SetFVF(DWORD fvf) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "SetFVF 0x%x", fvf);
        Log(text);
        return S_OK;
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT numVertices, UINT startIndex,
                                 UINT primitiveCount) override
    {
        worldAtDraw.push_back(world);
        Log("Draw");
        return RecordingDevice::DrawIndexedPrimitive(type, base, minIndex, numVertices, startIndex, primitiveCount);
    }

    void Name(IDirect3DBaseTexture9* texture, const std::string& name) { textureNames.emplace_back(texture, name); }
    void Log(const std::string& entry) { log.push_back(entry); }

    std::vector<std::string> log;
    std::vector<D3DMATRIX> worldAtDraw;
    std::vector<D3DLIGHT9> lightsSet;
    D3DMATERIAL9 lastMaterial{};
    D3DMATRIX world{};

private:
    std::vector<std::pair<IDirect3DBaseTexture9*, std::string>> textureNames;
};

// The Scene is large (its tables are inside it), so tests keep it on the heap.
inline std::unique_ptr<Scene> NewScene() { return std::make_unique<Scene>(); }

// A timer whose smoothed frame time is elapsed seconds.
inline Timer TimerWithElapsed(float elapsed)
{
    Timer timer;
    timer.timeElapsed = elapsed;
    return timer;
}

inline D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// A directional light as the default light tables give it: diffuse and specular colours
// (alpha 0) and a direction.
struct ExpectedLight {
    float diffuse[3], specular[3], direction[3];
};

// The scene's first lights are the expected directional lights, byte for byte.
inline void ExpectDirectionalLights(const Scene& scene, const std::vector<ExpectedLight>& expected)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {expected[i].diffuse[0], expected[i].diffuse[1], expected[i].diffuse[2], 0};
        light.Specular = {expected[i].specular[0], expected[i].specular[1], expected[i].specular[2], 0};
        light.Direction = {expected[i].direction[0], expected[i].direction[1], expected[i].direction[2]};
        EXPECT_EQ(std::memcmp(&scene.lights[i], &light, sizeof light), 0);
    }
}

// A world file of one mesh holding the surfaces, followed by the entities given (with the
// author each asks for), written with the materials and textures given.
struct WorldFileContent {
    std::vector<ZolMaterial> materials;
    std::vector<ZolTexture> textures;
    std::vector<std::vector<WorldSurface>> meshes;
    std::vector<std::pair<ZolEntity, std::string>> entities;
};

inline std::string WorldFileBytes(const WorldFileContent& content)
{
    ZolWriter writer;
    if (!content.materials.empty()) {
        writer.MaterialsChunk(content.materials);
    }
    if (!content.textures.empty()) {
        writer.TexturesChunk(content.textures);
    }
    for (size_t m = 0; m < content.meshes.size(); ++m) {
        WriteWorldMesh(writer, "Mesh" + std::to_string(m), content.meshes[m]);
    }
    for (const auto& [entity, author] : content.entities) {
        writer.EntityChunk(entity, author);
    }
    const std::vector<uint8_t>& bytes = writer.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// A flat square of side `size` at height y, facing up, as an indexed list of
// 2 * cells * cells triangles over a grid: enough faces for a progressive mesh.
inline WorldSurface FloorSurface(int16_t texture, int16_t material, float size, float y, int cells = 8,
                                 uint32_t style = 0)
{
    WorldSurface surface = MakeSurface(texture, material, style);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            AddWorldVertex(surface, {size * (float(i) / cells - 0.5f), y, size * (0.5f - float(j) / cells)}, {0, 1, 0},
                           float(i) / cells, float(j) / cells);
        }
    }
    surface.indices.flags = ZolWriter::PRIMITIVE_LIST | ZolWriter::INDEX_16BIT;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const uint32_t a = uint32_t(j * (cells + 1) + i), b = a + 1, c = a + uint32_t(cells + 1), d = c + 1;
            surface.indices.indices.insert(surface.indices.indices.end(), {a, b, c, b, d, c});
        }
    }
    return surface;
}

inline ZolEntity LightEntity(const WorldLight& light, const std::array<float, 16>& transform)
{
    ZolEntity entity;
    entity.typeId = WORLD_ENTITY_LIGHT;
    entity.transform = transform;
    entity.data = LightEntityData(light);
    return entity;
}

inline ZolEntity SkyBoxEntity(const std::array<std::string, 6>& faces)
{
    ZolEntity entity;
    entity.typeId = WORLD_ENTITY_SKYBOX;
    entity.data = SkyBoxEntityData(faces);
    return entity;
}

inline ZolEntity ReferenceEntity(const std::string& file, const std::array<float, 16>& transform)
{
    ZolEntity entity;
    entity.typeId = WORLD_ENTITY_REFERENCE;
    entity.transform = transform;
    entity.data = ReferenceEntityData(file);
    return entity;
}

// A quad of side 2 around the origin in the y = 0 plane, with one material of the given
// diffuse colour (and texture file, when given).
inline std::string QuadMeshText(const std::string& name, const std::string& diffuse, const std::string& texture = "")
{
    std::string text = "Mesh " + name +
                       " { 4; -1;0;-1;, -1;0;1;, 1;0;1;, 1;0;-1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
                       "  MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; }\n"
                       "  MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }\n"
                       "  MeshMaterialList { 1; 2; 0, 0; Material { " +
                       diffuse + ";; 5; 0;0;0;; 0;0;0;;";
    if (!texture.empty()) {
        text += " TextureFilename { \"" + texture + "\"; }";
    }
    return text + " } } }\n";
}

inline std::string TranslatedFrameHead(const std::string& name, float x, float y, float z)
{
    return "Frame " + name + " { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, " + std::to_string(x) + "," +
           std::to_string(y) + "," + std::to_string(z) + ",1;; }\n";
}

// A small car: a root frame "Car" with a body quad; the front wheels hang below their
// steering pivots, the back wheels below the root. names[i] is the frame name given to
// wheel binding i (Wheel_FL, Wheel_FR, Wheel_BL, Wheel_BR, Wheel_Pivot_FL, Wheel_Pivot_FR
// in any case, or other names).
inline std::string WheeledModelText(const std::array<std::string, 6>& names)
{
    const std::string wheel = QuadMeshText("Tyre", "0.1;0.1;0.1;1");
    return "xof 0303txt 0032\n" + TranslatedFrameHead("Car", 0, 0, 0) + QuadMeshText("Body", "1;0;0;1") +
           TranslatedFrameHead(names[4], 2, 0, 3) + TranslatedFrameHead(names[0], 0, -1, 0) + wheel + "} }\n" +
           TranslatedFrameHead(names[5], -2, 0, 3) + TranslatedFrameHead(names[1], 0, -1, 0) + wheel + "} }\n" +
           TranslatedFrameHead(names[2], 2, -1, -3) + wheel + "}\n" + TranslatedFrameHead(names[3], -2, -1, -3) +
           wheel + "}\n}\n";
}

inline const std::array<std::string, 6> WHEEL_FRAMES = {"Wheel_FL", "Wheel_FR",       "Wheel_BL",
                                                        "Wheel_BR", "Wheel_Pivot_FL", "Wheel_Pivot_FR"};

} // namespace corvane::testing
