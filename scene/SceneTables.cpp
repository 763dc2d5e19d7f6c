// Scene: construction and release, the device, the three lists, the folder, the texture
// cache and the attribute numbering.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/NoThrowCall.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"

const char* const SCENE_WHEEL_NAMES[SCENE_WHEEL_COUNT] = {"Wheel_FL", "Wheel_FR",       "Wheel_BL",
                                                          "Wheel_BR", "Wheel_Pivot_FL", "Wheel_Pivot_FR"};

namespace {

// The multibyte comparison treats a two-byte character as a unit, so a second byte that happens to
// look like a letter is not case-folded.
bool SameName(const char* a, const char* b)
{
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)) == 0;
}

// Also takes a half-made item from GetTexture, where the texture, the name or both may still be
// null.
void DeleteTextureItem(TextureItem* item)
{
    if (item->texture != nullptr) {
        item->texture->Release();
    }
    std::free(item->name);
    delete item;
}

// Grows list by n null entries; the old count, or -1 with the list unchanged.
template <typename T>
int32_t GrowList(T**& list, uint32_t& count, int32_t n)
{
    // The sum is taken in 64 bits so that it cannot wrap, and the limit keeps every index
    // representable as int32_t, with -1 left for failure. With count 3 and n 2 the result is 3,
    // entries 3 and 4 are null and count becomes 5.
    if (n < 0 || uint64_t(count) + uint64_t(n) > uint64_t(INT32_MAX)) {
        return -1;
    }
    T** grown = new (std::nothrow) T*[size_t(count) + size_t(n)];
    if (grown == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        grown[i] = list[i];
    }
    for (int32_t i = 0; i < n; ++i) {
        grown[count + uint32_t(i)] = nullptr;
    }
    // The old array goes only after the copy is complete, so a failed allocation leaves the list
    // intact. The objects stay where they are, but a pointer into the array itself is stale after
    // any growth.
    delete[] list;
    list = grown;
    const int32_t first = int32_t(count);
    count += uint32_t(n);
    return first;
}

// Entries that were added but never filled are null, and deleting null does nothing. Resetting the
// pointer and count lets Release run again, as it does when the destructor follows an explicit
// call.
template <typename T>
void DeleteList(T**& list, uint32_t& count)
{
    for (uint32_t i = 0; i < count; ++i) {
        delete list[i];
    }
    delete[] list;
    list = nullptr;
    count = 0;
}

} // namespace

float Scene::steeringAngle = 0.0f;
float Scene::steeringRate = 1000.0f;

// Null pointers and zero counts make Release valid on a Scene that has loaded nothing. With
// maxLights at 0, ProcessEntities stores no light until a limit is set.
Scene::Scene()
    : maxLights(0), device(nullptr), textureFormat(D3DFORMAT(0)), folder(nullptr), textures{}, materials{}, lights{},
      textureCount(0), materialCount(0), lightCount(0), objects(nullptr), objectCount(0), meshes(nullptr), meshCount(0),
      models(nullptr), modelCount(0), attributes{}, attributeCount(0), defaultMaterial{}
{
    defaultMaterial.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
}

Scene::~Scene() { Release(); }

void Scene::Release()
{
    // Gives up only the cache's own references. The sky box took one more for each face texture,
    // so those textures live until skyBox.Release below.
    for (uint32_t i = 0; i < textureCount; ++i) {
        if (textures[i] != nullptr) {
            DeleteTextureItem(textures[i]);
        }
    }
    // Objects point into the models and meshes, so they go first.
    DeleteList(objects, objectCount);
    DeleteList(models, modelCount);
    DeleteList(meshes, meshCount);
    skyBox.Release();
    if (device != nullptr) {
        device->Release();
    }
    device = nullptr;
    std::free(folder);
    folder = nullptr;
    maxLights = 0;
    textureCount = materialCount = lightCount = attributeCount = 0;
    std::memset(textures, 0, sizeof textures);
    std::memset(materials, 0, sizeof materials);
    std::memset(lights, 0, sizeof lights);
    std::memset(attributes, 0, sizeof attributes);
    for (FrameMatrixRef& wheel : wheels) {
        wheel.Bind(nullptr);
    }
}

void Scene::SetD3DDevice(IDirect3DDevice9* newDevice)
{
    if (newDevice == nullptr) {
        return;
    }
    // Take the new reference before dropping the old one, in case they are one device.
    newDevice->AddRef();
    if (device != nullptr) {
        device->Release();
    }
    device = newDevice;
}

void Scene::SetTextureFormat(D3DFORMAT format) { textureFormat = format; }

int32_t Scene::AddMeshes(int32_t n) { return GrowList(meshes, meshCount, n); }

int32_t Scene::AddHierarchyModels(int32_t n) { return GrowList(models, modelCount, n); }

int32_t Scene::AddObjects(int32_t n) { return GrowList(objects, objectCount, n); }

bool Scene::AddMesh(Mesh* mesh)
{
    const int32_t slot = AddMeshes(1);
    if (slot < 0) {
        delete mesh;
        return false;
    }
    meshes[slot] = mesh;
    return true;
}

// The model belongs to the list from this call on, even when it fails: ProcessReference returns
// false straight afterwards and must not delete the model itself.
bool Scene::AddModel(HierarchyModel* model)
{
    const int32_t slot = AddHierarchyModels(1);
    if (slot < 0) {
        delete model;
        return false;
    }
    models[slot] = model;
    return true;
}

bool Scene::AddObject(SceneObject* object)
{
    const int32_t slot = AddObjects(1);
    if (slot < 0) {
        delete object;
        return false;
    }
    objects[slot] = object;
    return true;
}

// A failure here loses only the placement. The mesh stays with its owner, since deleting a
// SceneObject frees nothing it points to.
bool Scene::PlaceMesh(Mesh* mesh)
{
    SceneObject* object = new (std::nothrow) SceneObject(mesh);
    return object != nullptr && AddObject(object);
}

bool Scene::PlaceModel(HierarchyModel* model, const D3DXMATRIX* placement)
{
    SceneObject* object = new (std::nothrow) SceneObject(model);
    if (object == nullptr) {
        return false;
    }
    // Without a placement the identity matrix from the constructor stays.
    if (placement != nullptr) {
        object->worldMatrix = *placement;
    }
    return AddObject(object);
}

// Overwrites whatever lights 0-3 held; entries from 4 on keep their old contents, but lightCount
// hides them from Render. maxLights is not consulted.
void Scene::SetDefaultLights(const D3DLIGHT9 (&defaults)[4])
{
    for (uint32_t i = 0; i < 4; ++i) {
        lights[i] = defaults[i];
    }
    lightCount = 4;
}

// The old folder is freed before path is read, so path must not point into folder.
void Scene::SetFolderFromPath(const char* path)
{
    std::free(folder);
    const unsigned char* text = reinterpret_cast<const unsigned char*>(path);
    // A multibyte search is needed because the second byte of a two-byte character can have the
    // value of a backslash. A slash counts only when there is no backslash at all: "data\a/b.zol"
    // gives "data\".
    const unsigned char* separator = _mbsrchr(text, '\\');
    if (separator == nullptr) {
        separator = _mbsrchr(text, '/');
    }
    // The extra 1 keeps the separator, so JoinFolder can append a name directly. For
    // "maps\town.zol" the separator is at 4, the length is 5 and the folder becomes "maps\";
    // without a separator the length is 0 and the folder is an empty string.
    const size_t length = separator != nullptr ? size_t(separator - text) + 1 : 0;
    folder = static_cast<char*>(std::malloc(length + 1));
    if (folder == nullptr) {
        return; // no folder: names are then taken as they stand
    }
    std::memcpy(folder, path, length);
    folder[length] = '\0';
}

bool Scene::JoinFolder(const char* name, char (&buffer)[MAX_PATH]) const
{
    const size_t folderLength = folder != nullptr ? std::strlen(folder) : 0;
    const size_t nameLength = std::strlen(name);
    // Equality is refused as well, because the terminating NUL needs a byte: with MAX_PATH at 260,
    // 259 characters fit and 260 do not.
    if (folderLength + nameLength >= MAX_PATH) {
        return false;
    }
    if (folderLength > 0) {
        std::memcpy(buffer, folder, folderLength);
    }
    // The added 1 copies the name's NUL, which ends the joined path.
    std::memcpy(buffer + folderLength, name, nameLength + 1);
    return true;
}

// The struct is 17 floats without padding, so comparing bytes is reliable, but it is stricter than
// comparing values: 0.0 and -0.0 count as different materials.
int32_t Scene::FindMaterial(const D3DMATERIAL9* material) const
{
    for (uint32_t i = 0; i < materialCount; ++i) {
        if (std::memcmp(&materials[i], material, sizeof(D3DMATERIAL9)) == 0) {
            return int32_t(i);
        }
    }
    return -1;
}

// Compares names as they were requested, without the folder, so two spellings of one path are two
// entries.
int32_t Scene::FindTexture(const char* name) const
{
    for (uint32_t i = 0; i < textureCount; ++i) {
        if (textures[i] != nullptr && textures[i]->name != nullptr && SameName(textures[i]->name, name)) {
            return int32_t(i);
        }
    }
    return -1;
}

IDirect3DTexture9* Scene::GetTexture(Scene* scene, const char* name)
{
    if (scene == nullptr || name == nullptr) {
        return nullptr;
    }
    // The lookup comes before the capacity check, so a cached texture is still found when the
    // table is full.
    const int32_t cached = scene->FindTexture(name);
    if (cached >= 0) {
        // No reference is added for the caller; one who keeps the pointer must call AddRef, as
        // ProcessSkyBox does. The result may be null for a stored item whose texture did not load.
        return scene->textures[cached]->texture;
    }
    char path[MAX_PATH];
    if (scene->textureCount >= SCENE_MAX_TEXTURES || !scene->JoinFolder(name, path)) {
        return nullptr;
    }
    TextureItem* item = new (std::nothrow) TextureItem{nullptr, nullptr};
    if (item == nullptr) {
        return nullptr;
    }
    const HRESULT result = NoThrowCall([&] {
        // Size comes from the file, with at most 3 mip levels; a textureFormat of 0 takes the
        // format from the file too. The managed pool lets the texture survive a device reset.
        return D3DXCreateTextureFromFileExA(scene->device, path, D3DX_DEFAULT, D3DX_DEFAULT, 3, 0, scene->textureFormat,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                            &item->texture);
    });
    if (SUCCEEDED(result)) {
        item->name = _strdup(name);
    }
    // Without its name the texture could never be found again: not cached, like a failed load.
    if (FAILED(result) || item->name == nullptr) {
        DeleteTextureItem(item);
        return nullptr;
    }
    // Items are appended only at the end, so the new index equals the old count;
    // CollectAttributeID depends on this to learn the index.
    scene->textures[scene->textureCount++] = item;
    return item->texture;
}

uint32_t Scene::CollectAttributeID(void* context, const char* textureName, const D3DMATERIAL9* material,
                                   const D3DXEFFECTINSTANCE*)
{
    Scene* scene = static_cast<Scene*>(context);
    if (scene == nullptr) {
        return 0;
    }
    // Turning the material into "none" here is what keeps the store further down within the table:
    // a material that gets there unfound implies a free entry. The search runs only when the table
    // is full.
    if (material != nullptr && scene->materialCount >= SCENE_MAX_MATERIALS && scene->FindMaterial(material) < 0) {
        material = nullptr;
    }

    // These remember indices seen in pairs that match on one side only, so a new pair can reuse
    // them without another table search.
    int32_t textureFound = -1;
    int32_t materialFound = -1;
    // UINT32_MAX means no such pair yet; only the first match is kept, as the fallback for a full
    // pair table.
    uint32_t texturePair = UINT32_MAX;
    uint32_t materialPair = UINT32_MAX;
    for (uint32_t id = 0; id < scene->attributeCount; ++id) {
        const AttributePair& pair = scene->attributes[id];
        const TextureItem* item = pair.textureIndex >= 0 ? scene->textures[pair.textureIndex] : nullptr;
        // A side matches when both have nothing or both have equal contents. The pair (2, -1)
        // therefore matches the name of texture 2 together with a null material, but not the same
        // name with a material.
        const bool textureSide = pair.textureIndex >= 0 ? textureName != nullptr && item->name != nullptr &&
                                                              SameName(item->name, textureName)
                                                        : textureName == nullptr;
        const bool materialSide = pair.materialIndex >= 0
                                      ? material != nullptr && std::memcmp(&scene->materials[pair.materialIndex],
                                                                           material, sizeof(D3DMATERIAL9)) == 0
                                      : material == nullptr;
        if (textureSide) {
            textureFound = pair.textureIndex;
            if (texturePair == UINT32_MAX) {
                texturePair = id;
            }
        }
        if (materialSide) {
            materialFound = pair.materialIndex;
            if (materialPair == UINT32_MAX) {
                materialPair = id;
            }
        }
        if (textureSide && materialSide) {
            return id;
        }
    }

    // Checked after the search, so a full table still returns exact matches, and before anything
    // is loaded or stored, so no texture or material is added that no pair could name.
    if (scene->attributeCount >= SCENE_MAX_ATTRIBUTES) {
        return texturePair != UINT32_MAX ? texturePair : materialPair != UINT32_MAX ? materialPair : 0;
    }
    // The table may hold a material that no pair names yet; finding it avoids storing a duplicate.
    if (materialFound < 0 && material != nullptr) {
        materialFound = scene->FindMaterial(material);
    }
    if (textureFound < 0 && textureName != nullptr) {
        textureFound = scene->FindTexture(textureName);
    }
    if (materialFound < 0 && material != nullptr) {
        scene->materials[scene->materialCount] = *material;
        materialFound = int32_t(scene->materialCount++);
    }
    if (textureFound < 0 && textureName != nullptr) {
        // GetTexture returns a pointer, not an index, so growth of the count shows that the
        // texture was stored: from 7 to 8 means index 7. Without growth the index stays -1 and the
        // pair is drawn untextured.
        const uint32_t before = scene->textureCount;
        GetTexture(scene, textureName);
        if (scene->textureCount > before) {
            textureFound = int32_t(before);
        }
    }
    // The position is the id, so meshes already tagged rely on pairs keeping their places; the
    // third pair stored gets id 2.
    scene->attributes[scene->attributeCount] = AttributePair{textureFound, materialFound};
    return scene->attributeCount++;
}
