// WorldFileLoader: the load, the lists and Clear, the linking of new records, and the
// group, entity, materials and textures chunks. The geometry chunks are in
// GeometryChunks.cpp.
#include "worldfile/WorldFileLoader.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Smallest entry of a materials chunk: an empty name, four colours and the power.
constexpr uint64_t MATERIAL_ENTRY_MIN = 1 + 4 * 16 + 4;
// Smallest entry of a textures chunk: kind, an empty name, auxByte and the size field.
constexpr uint64_t TEXTURE_ENTRY_MIN = 1 + 2 + 1 + 4;

// The cast undoes the conversion of this to void* in Load, so handlers must be registered with a
// WorldFileLoader pointer, not one to a base class.
WorldFileLoader* LoaderOf(void* userData) { return static_cast<WorldFileLoader*>(userData); }

} // namespace

WorldFileLoader::WorldFileLoader() : options(0) {}

WorldFileLoader::~WorldFileLoader() { Clear(); }

// Does not empty the lists first: a second load without Clear in between appends to the records of
// the first.
void WorldFileLoader::Load(const char* path, uint32_t loadOptions)
{
    FileHeader header;
    Open(path, MODE_READ, &header);
    RegisterHandler(CHUNK_GROUP, OnGroupChunk, this);
    RegisterHandler(CHUNK_MESH, OnMeshChunk, this);
    RegisterHandler(CHUNK_SURFACES, OnSurfacesChunk, this);
    RegisterHandler(CHUNK_INDICES, OnIndicesChunk, this);
    RegisterHandler(CHUNK_VERTICES, OnVerticesChunk, this);
    RegisterHandler(CHUNK_TEXTURES, OnTexturesChunk, this);
    RegisterHandler(CHUNK_MATERIALS, OnMaterialsChunk, this);
    RegisterHandler(CHUNK_ENTITY, OnEntityChunk, this);
    // Must be set before the walk starts, because OnGroupChunk tests LOAD_GROUPS to decide whether
    // to make a record and Link tests it to choose between a list and the parent group.
    options = loadOptions;
    ProcessChunks(nullptr);
}

// Deletes the listed records and then empties the lists, so that the destructor can follow an
// explicit Clear without deleting anything twice. Records linked under a group are in none of
// these lists and are reached only through that group.
void WorldFileLoader::Clear()
{
    for (WorldMesh* mesh : meshes) {
        delete mesh;
    }
    for (WorldTexture* texture : textures) {
        if (texture) {
            std::free(texture->name);
            std::free(texture->data);
            delete texture;
        }
    }
    for (WorldMaterial* material : materials) {
        if (material) {
            material->Release();
            delete material;
        }
    }
    for (WorldEntity* entity : entities) {
        delete entity;
    }
    for (WorldGroup* group : groups) {
        delete group;
    }
    meshes.clear();
    textures.clear();
    materials.clear();
    entities.clear();
    groups.clear();
}

void WorldFileLoader::Skip(int32_t count)
{
    if (Seek(count, 1) != 0) {
        throw CHUNKERR_BADTAG;
    }
}

void WorldFileLoader::RequireRoom(const OpenChunk* chunk, uint64_t count, uint64_t entrySize)
{
    const int64_t left = BytesLeftInChunk(chunk);
    if (count == 0) {
        return;
    }
    // Dividing avoids the overflow that count * entrySize could have, and the early return above
    // keeps the divisor from being 0. With 100 bytes left and entries of 69, a count of 1 passes
    // (69 <= 100) and a count of 2 is refused (69 > 50).
    if (left < 0 || entrySize > static_cast<uint64_t>(left) / count) {
        throw CHUNKERR_NOMEMORY;
    }
}

// A size of 0 leaves *size and *data as they were; any other size replaces the earlier block.
void WorldFileLoader::ReadCustomData(const OpenChunk* chunk, uint16_t* size, uint8_t** data)
{
    const uint16_t bytes = ReadValue<uint16_t>();
    if (bytes == 0) {
        return;
    }
    RequireRoom(chunk, bytes, 1);
    uint8_t* block = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!block) {
        throw CHUNKERR_NOMEMORY;
    }
    // The new block is handed to the record before it is filled, so a read that throws leaks
    // nothing and leaves zeros in the part not read.
    std::free(*data);
    *data = block;
    *size = bytes;
    ReadExact(block, bytes);
}

int WorldFileLoader::OnGroupChunk(void* userData, OpenChunk*, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    if (!(loader->options & LOAD_GROUPS)) {
        loader->DispatchChunks(nullptr);
        return 0;
    }
    WorldGroup* group = new (std::nothrow) WorldGroup();
    if (!group) {
        throw CHUNKERR_NOMEMORY;
    }
    // The group is linked only after its name, so it is owned here until then.
    std::unique_ptr<WorldGroup> owned(group);
    loader->ReadString(1, &group->name);
    // Ownership is given up before the call because Link deletes the record itself when it fails;
    // keeping it in owned would delete it twice.
    loader->Link(owned.release(), loader->groups, parent);
    // Lives on the stack just for the dispatch below, during which the handlers of nested chunks
    // receive it as parent and Link adds their records to this group.
    ChunkParent self{CHUNK_GROUP, group};
    loader->DispatchChunks(&self);
    return 0;
}

int WorldFileLoader::OnEntityChunk(void* userData, OpenChunk* chunk, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    WorldEntity* entity = new (std::nothrow) WorldEntity();
    if (!entity) {
        throw CHUNKERR_NOMEMORY;
    }
    // Linked before its fields are read, so if a later read throws, the partly filled entity
    // already has an owner.
    loader->Link(entity, loader->entities, parent);
    entity->authorLength = chunk->header.authorLength;
    std::memcpy(entity->author, chunk->header.author, chunk->header.authorLength);
    entity->typeId = loader->ReadValue<uint16_t>();
    loader->ReadString(1, &entity->name);
    loader->Skip(4);
    loader->ReadExact(entity->transform, sizeof entity->transform);
    const uint32_t size = loader->ReadValue<uint32_t>();
    loader->RequireRoom(chunk, size, 1);
    if (!entity->AllocData(size)) {
        throw CHUNKERR_NOMEMORY;
    }
    loader->ReadExact(entity->data, size);
    return 0;
}

int WorldFileLoader::OnMaterialsChunk(void* userData, OpenChunk* chunk, ChunkParent*)
{
    WorldFileLoader* loader = LoaderOf(userData);
    const uint32_t count = loader->ReadValue<uint32_t>();
    // An entry takes at least 1 + 64 + 4 = 69 bytes, so 690 bytes left admit at most 10 materials.
    // Longer names can still exhaust the chunk later.
    loader->RequireRoom(chunk, count, MATERIAL_ENTRY_MIN);
    for (uint32_t i = 0; i < count; ++i) {
        WorldMaterial* material = new (std::nothrow) WorldMaterial();
        if (!material) {
            throw CHUNKERR_NOMEMORY;
        }
        loader->Append(material, loader->materials);
        loader->ReadString(1, &material->name);
        loader->ReadExact(material->diffuse, sizeof material->diffuse);
        loader->ReadExact(material->ambient, sizeof material->ambient);
        loader->ReadExact(material->emissive, sizeof material->emissive);
        loader->ReadExact(material->specular, sizeof material->specular);
        loader->ReadExact(&material->power, sizeof material->power);
    }
    return 0;
}

int WorldFileLoader::OnTexturesChunk(void* userData, OpenChunk* chunk, ChunkParent*)
{
    WorldFileLoader* loader = LoaderOf(userData);
    const uint32_t count = loader->ReadValue<uint32_t>();
    loader->RequireRoom(chunk, count, TEXTURE_ENTRY_MIN);
    for (uint32_t i = 0; i < count; ++i) {
        WorldTexture* texture = new (std::nothrow) WorldTexture{};
        if (!texture) {
            throw CHUNKERR_NOMEMORY;
        }
        loader->Append(texture, loader->textures);
        texture->kind = loader->ReadValue<uint8_t>();
        loader->ReadString(2, &texture->name);
        texture->auxByte = loader->ReadValue<uint8_t>();
        // The size field's high 16 bits are not part of the length.
        const uint16_t size = static_cast<uint16_t>(loader->ReadValue<uint32_t>());
        // A size field of 0x00030000 also counts as 0 here: the entry gets no data and the next
        // one is read straight after the field.
        if (size == 0) {
            continue;
        }
        loader->RequireRoom(chunk, size, 1);
        // Comes from calloc because Clear releases it with free.
        texture->data = static_cast<uint8_t*>(std::calloc(size, 1));
        if (!texture->data) {
            throw CHUNKERR_NOMEMORY;
        }
        texture->dataSize = size;
        loader->ReadExact(texture->data, size);
    }
    return 0;
}
