// Turns one ZOL world file into lists of world-file records: registers a handler for
// each of the eight chunk kinds and walks the file once. Failures are thrown as
// CHUNKERR_* codes; the records read up to a failure stay in the lists until Clear or
// the destructor.
//
// Counts in a payload that the rest of their chunk cannot hold are refused with
// CHUNKERR_NOMEMORY before anything is allocated for them, and a payload the file
// ends inside fails with CHUNKERR_BADTAG. Memory is bounded the same way: every other
// element takes bytes in the file, but a vertex may take none (no parts in its list's
// flags, or only coordinate sets of dimension 0) while its record takes 72 bytes and
// its sets more, so the vertex lists of one vertices chunk may take at most
// VERTEX_MEMORY_PER_CHUNK_BYTE bytes of memory for each byte of the chunk; a list
// beyond that is refused with CHUNKERR_NOMEMORY before it allocates. A vertex with a
// position takes at most 6 bytes of memory per byte it takes in the file.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "worldfile/ChunkFile.h"
#include "worldfile/WorldRecords.h"

constexpr uint32_t LOAD_GROUPS = 1;
constexpr uint64_t VERTEX_MEMORY_PER_CHUNK_BYTE = 64;

class WorldFileLoader : public ChunkFile {
public:
    std::vector<WorldMesh*> meshes;
    std::vector<WorldTexture*> textures;
    std::vector<WorldMaterial*> materials;
    std::vector<WorldEntity*> entities;
    std::vector<WorldGroup*> groups;
    uint32_t options;

    WorldFileLoader();
    ~WorldFileLoader() override;

    void Load(const char* path, uint32_t loadOptions);
    void Clear();

    static int OnGroupChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnMeshChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnSurfacesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnIndicesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnVerticesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnEntityChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnMaterialsChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);
    static int OnTexturesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent);

private:
    template <typename T>
    T ReadValue()
    {
        T value;
        ReadExact(&value, sizeof value);
        return value;
    }
    void Skip(int32_t count);
    // Refuses count entries of entrySize bytes that the rest of the chunk cannot hold.
    void RequireRoom(const OpenChunk* chunk, uint64_t count, uint64_t entrySize);
    // Reads a uint16 size S, then S bytes into a new block.
    void ReadCustomData(const OpenChunk* chunk, uint16_t* size, uint8_t** data);
    // Links a new mesh, entity or group: into list, or with LOAD_GROUPS and a parent as
    // the last child of the parent group. On failure the record is deleted.
    template <typename T>
    void Link(T* record, std::vector<T*>& list, ChunkParent* parent)
    {
        if (!(options & LOAD_GROUPS) || !parent) {
            Append(record, list);
            return;
        }
        if (parent->id != CHUNK_GROUP || !parent->object) {
            delete record;
            throw CHUNKERR_BADPARENT;
        }
        WorldGroup* group = static_cast<WorldGroup*>(parent->object);
        if (group->AddChildren(1) < 0) {
            delete record;
            throw CHUNKERR_NOMEMORY;
        }
        group->children[group->childCount - 1] = record;
    }
    // Appends a new record to list; on failure the record is deleted.
    template <typename T>
    void Append(T* record, std::vector<T*>& list)
    {
        try {
            list.push_back(record);
        } catch (const std::bad_alloc&) {
            delete record;
            throw CHUNKERR_NOMEMORY;
        }
    }
    // Reads one vertex list into surface; *memoryLeft is what the chunk's lists may
    // still allocate.
    void ReadVertexList(const OpenChunk* chunk, MeshSurface* surface, uint64_t* memoryLeft);
};
