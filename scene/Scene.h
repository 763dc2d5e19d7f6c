// Scene: everything that is drawn. It holds the textures, materials and lights of the
// loaded file, the meshes and .x models built from it, the objects that place them, the
// sky box, and one table of (texture, material) pairs whose positions are the attribute
// ids every mesh of the scene tags its triangles with. It loads a ZOL world file or a
// DirectX .x file into itself, turns the car's wheels, and draws itself every frame.
//
// The tables are fixed arrays inside the object; nothing past their capacities is ever
// written: a pair, material or texture that no longer fits is not stored (see
// CollectAttributeID and GetTexture for what the caller gets instead).
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "scene/FrameMatrixRef.h"
#include "scene/Mesh.h"

class Camera;
class HierarchyModel;
class MeshSurface;
class SceneObject;
class Timer;
class WorldFileLoader;
struct SkyBoxData;
struct ReferenceData;

constexpr uint32_t SCENE_MAX_TEXTURES = 10000;
constexpr uint32_t SCENE_MAX_MATERIALS = 1000;
constexpr uint32_t SCENE_MAX_LIGHTS = 50;
constexpr uint32_t SCENE_MAX_ATTRIBUTES = 10000;

// Vertices one world Mesh can address with its 16-bit indices.
constexpr uint32_t SCENE_MAX_MESH_VERTICES = 65536;

// Wheel bindings: 0-3 spin, 4 and 5 steer.
constexpr uint32_t SCENE_WHEEL_COUNT = 6;
extern const char* const SCENE_WHEEL_NAMES[SCENE_WHEEL_COUNT];

// One cached texture.
struct TextureItem {
    char* name;                 // the file name as requested (malloc'ed), or null
    IDirect3DTexture9* texture; // one reference owned; null for a world texture that did not load
};

// One attribute id's texture and material; -1 for none.
struct AttributePair {
    int32_t textureIndex;
    int32_t materialIndex;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Frees everything loaded, drops the device and unbinds the wheels. The texture format,
    // the default material and the steering state stay.
    void Release();
    // Takes a reference to a non-null device (giving up one held before); null changes nothing.
    void SetD3DDevice(IDirect3DDevice9* newDevice);
    void SetTextureFormat(D3DFORMAT format);

    // Each grows its list by n null entries and returns the old count; -1 (list unchanged)
    // when n is negative or the storage cannot be had.
    int32_t AddMeshes(int32_t n);
    int32_t AddHierarchyModels(int32_t n);
    int32_t AddObjects(int32_t n);

    // The texture of a file name relative to the folder, cached by name (any letter case);
    // the Scene keeps the reference. Null for a missing scene or name, a failed load (not
    // cached, so tried again next time), a full table, or a folder and name that together
    // do not fit MAX_PATH.
    static IDirect3DTexture9* GetTexture(Scene* scene, const char* name);
    // The attribute id of (texture name, material), either may be null; context is the
    // Scene (0 without one). The signature is HierarchyModel's AttributeCallback; the effect
    // is not used. A material the full material table cannot take counts as no material;
    // when the pair table is full nothing is stored and the result is the first pair with
    // the same texture, else the first with the same material, else pair 0.
    static uint32_t CollectAttributeID(void* context, const char* textureName, const D3DMATERIAL9* material,
                                       const D3DXEFFECTINSTANCE* effect);

    // Draws the sky box, then every object for every attribute id, with the lights enabled
    // for the frame. Nothing without a device; no sky box without a camera.
    void Render(Camera* camera);
    void RenderSkyBox(Camera* camera);

    // .x files and the car's wheels (SceneXFile.cpp).
    bool LoadXFile(const char* path);
    void BindWheels();
    void AnimateWheels(const Timer& timer);
    // keys: the 256-byte table of GetKeyboardState.
    void ProcessSteering(const uint8_t* keys, const Timer& timer);

    // World files (SceneWorldFile.cpp, SurfaceTriangulation.cpp, SceneEntities.cpp).
    bool LoadWorldFile(const char* path, uint32_t lightLimit);
    bool ProcessMaterials(WorldFileLoader& loader);
    bool ProcessTextures(WorldFileLoader& loader);
    bool ProcessMeshes(WorldFileLoader& loader);
    // Append the surface's triangles (all tagged attributeId; with reversed, each turned the
    // other way round) or its vertices to a world mesh (16-bit indices). A triangle naming
    // a vertex outside the surface, or one whose position is not finite, is left out.
    // False for a null mesh or surface, for a surface whose vertices the mesh's indices
    // could no longer address, and when the arrays cannot grow.
    static bool AddSurfaceIndices(Mesh* mesh, const MeshSurface* surface, uint32_t attributeId, bool reversed);
    static bool AddSurfaceVertices(Mesh* mesh, const MeshSurface* surface);
    // Triangles AddSurfaceIndices makes of the surface (one winding); 0 for null.
    static uint32_t CountSurfaceTriangles(const MeshSurface* surface);
    bool ProcessEntities(WorldFileLoader& loader);
    bool ProcessSkyBox(const SkyBoxData& skyBoxData);
    bool ProcessReference(const ReferenceData& reference, const D3DXMATRIX& placement);

    uint32_t maxLights;
    IDirect3DDevice9* device;
    D3DFORMAT textureFormat;
    char* folder; // with its trailing separator; null or empty for none
    Mesh skyBox;
    TextureItem* textures[SCENE_MAX_TEXTURES];
    D3DMATERIAL9 materials[SCENE_MAX_MATERIALS];
    D3DLIGHT9 lights[SCENE_MAX_LIGHTS];
    FrameMatrixRef wheels[SCENE_WHEEL_COUNT];
    uint32_t textureCount;
    uint32_t materialCount;
    uint32_t lightCount;
    SceneObject** objects;
    uint32_t objectCount;
    Mesh** meshes;
    uint32_t meshCount;
    HierarchyModel** models;
    uint32_t modelCount;
    AttributePair attributes[SCENE_MAX_ATTRIBUTES];
    uint32_t attributeCount;
    D3DMATERIAL9 defaultMaterial;

    // Steering of the front wheels, kept for the whole run: degrees within -45..45, and
    // degrees per second.
    static float steeringAngle;
    static float steeringRate;

private:
    // folder becomes path up to its last '\' (else its last '/'), or empty.
    void SetFolderFromPath(const char* path);
    // folder followed by name in buffer; false (buffer unusable) when they do not fit.
    bool JoinFolder(const char* name, char (&buffer)[MAX_PATH]) const;
    // First entries equal to the material (all 68 bytes) or named name (any case); -1 for none.
    int32_t FindMaterial(const D3DMATERIAL9* material) const;
    int32_t FindTexture(const char* name) const;
    // Lights 0-3 become the four lights given, the rest no longer count.
    void SetDefaultLights(const D3DLIGHT9 (&defaults)[4]);
    // A new model of the .x file at path (a name of the file as it stands), its materials
    // numbered by the Scene; null when it cannot be made or loaded. The loader tags the
    // faces of a mesh without materials with id 0, so an empty pair table gets the pair
    // without texture or material first: such a mesh is then drawn in the default material.
    HierarchyModel* LoadModel(const char* path);
    // Each stores an object it is given at the end of its list, which then owns it; when the
    // list cannot grow the object is deleted and the result is false.
    bool AddMesh(Mesh* mesh);
    bool AddModel(HierarchyModel* model);
    bool AddObject(SceneObject* object);
    // A new object placing mesh or model; false when it cannot be made or stored.
    bool PlaceMesh(Mesh* mesh);
    bool PlaceModel(HierarchyModel* model, const D3DXMATRIX* placement);
    // Turns the surfaces [first, last) of a world mesh into one Mesh placed by one object.
    // A piece without triangles is not built: *built says whether it was, and it fails
    // only when mustBuild is set.
    bool ConvertMeshPiece(MeshSurface* const* surfaces, uint32_t first, uint32_t last, bool mustBuild, bool* built);
};
