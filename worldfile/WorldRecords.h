// The records one load of a world file produces: meshes with their surfaces and
// vertices, entities, groups, materials and textures. Plain data with a few growers;
// every record owns what its pointers point to (strings and small arrays are malloc'ed,
// records are new'ed, and the vertex and index arrays, nearly all of a load's memory,
// come from the record memory, RecordMemory.h). Counts always describe elements that exist: a grower that
// cannot grow (allocation failure, or a count that would no longer fit its field)
// returns -1 and changes nothing. Growers keep some room behind the count when an array
// grows a second time, so that growing one element at a time (one chunk after another)
// costs linear, not quadratic, time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "worldfile/ChunkFile.h"

constexpr uint16_t ENTITY_LIGHT = 16;
constexpr uint16_t ENTITY_SKYBOX = 514;
constexpr uint16_t ENTITY_REFERENCE = 515;

// Base of the records that lists and groups hold: meshes, entities and groups.
class WorldObject {
public:
    virtual ~WorldObject() = default;
};

// A coordinate-set layout as a vertex holds it: count sets, set i of dims[i] floats. A
// list of vertices shares one, so it is worked out once for them all.
struct TexCoordLayout {
    uint8_t count;
    const uint8_t* dims; // not owned
    size_t blockBytes;   // the set pointers, then every set's floats one after another

    constexpr TexCoordLayout(uint8_t setCount, const uint8_t* setDims) : count(setCount), dims(setDims), blockBytes(0)
    {
        size_t floats = 0;
        for (uint8_t i = 0; i < count; ++i) {
            floats += dims[i];
        }
        blockBytes = count * sizeof(float*) + floats * sizeof(float);
    }
    // Heap bytes each vertex with this layout takes: 0 when the sets fit inside it.
    size_t HeapBytes() const;
};

namespace corvane::worldfile {
class StreamedVertexWriter;
}

struct SurfaceVertex {
    float position[3];
    uint32_t auxValueA;
    float normal[3];
    uint32_t auxValueB;
    uint32_t auxValueC;
    uint32_t auxValueD;
    uint8_t texCoordSetCount;
    float** texCoordSets; // texCoordSetCount sets; null entries for sets of dimension 0

    SurfaceVertex()
        : position(), auxValueA(0), normal(), auxValueB(0), auxValueC(0), auxValueD(0), texCoordSetCount(0),
          texCoordSets(nullptr)
    {}
    ~SurfaceVertex() { FreeTexCoordSets(); }
    SurfaceVertex(const SurfaceVertex&) = delete;
    SurfaceVertex& operator=(const SurfaceVertex&) = delete;
    // Take the other vertex's values and coordinate sets, leaving it without sets.
    SurfaceVertex(SurfaceVertex&& other) noexcept : SurfaceVertex() { *this = static_cast<SurfaceVertex&&>(other); }
    SurfaceVertex& operator=(SurfaceVertex&& other) noexcept;

    // Replaces the sets by count new zeroed sets, set i holding dims[i] floats. The
    // sets' floats lie one after another in set order.
    bool AllocTexCoordSets(uint8_t count, const uint8_t* dims)
    {
        float* floats;
        return AllocTexCoordSets(TexCoordLayout(count, dims), &floats);
    }
    // The same for a layout worked out before, which also tells where the floats begin.
    // Inline, as a load calls it once for every vertex.
    bool AllocTexCoordSets(const TexCoordLayout& layout, float** floats)
    {
        FreeTexCoordSets();
        if (layout.count == 0) {
            *floats = nullptr;
            return true;
        }
        void* block = inlineSets;
        if (layout.blockBytes <= sizeof inlineSets) {
            std::memset(inlineSets, 0, sizeof inlineSets);
        } else if (!(block = AllocSetBlock(layout.blockBytes))) {
            return false;
        }
        float** sets = static_cast<float**>(block);
        float* next = reinterpret_cast<float*>(sets + layout.count);
        *floats = next;
        for (uint8_t i = 0; i < layout.count; ++i) {
            sets[i] = layout.dims[i] > 0 ? next : nullptr;
            next += layout.dims[i];
        }
        texCoordSets = sets;
        texCoordSetCount = layout.count;
        return true;
    }

private:
    friend struct TexCoordLayout;
    friend class corvane::worldfile::StreamedVertexWriter;

    void FreeTexCoordSets()
    {
        if (texCoordSets && texCoordSets != reinterpret_cast<float**>(inlineSets)) {
            std::free(texCoordSets);
        }
        texCoordSets = nullptr;
        texCoordSetCount = 0;
    }
    // A zeroed heap block for the sets of a layout too large for inlineSets, or null.
    static void* AllocSetBlock(size_t bytes);

    // Storage for small layouts (one set of up to two floats, the common case), so that
    // a large world's vertices need no allocation each; larger layouts go to the heap.
    // Only the sets use it, so it stays unwritten until they do.
    alignas(float*) unsigned char inlineSets[16];
};

class MeshSurface {
public:
    uint32_t surfaceFlags;
    uint32_t auxTriple[3];
    uint8_t auxByte;
    uint32_t style;
    TaggedBlock block;
    uint8_t layerCount;
    int16_t* textureLayers;
    int16_t* materialLayers;
    int16_t* auxLayersA;
    int16_t* auxLayersB;
    uint16_t customDataSize;
    uint8_t* customData;
    uint32_t vertexFlags;
    uint8_t vertexPrimitive;
    uint16_t vertexCount;
    uint8_t texCoordSetCount;
    uint8_t* texCoordDims;
    uint8_t indexListType;
    uint8_t indexFlags;
    uint16_t indexCount;
    SurfaceVertex* vertices;
    uint32_t* indices;

    MeshSurface();
    virtual ~MeshSurface();
    MeshSurface(const MeshSurface&) = delete;
    MeshSurface& operator=(const MeshSurface&) = delete;

    // Each returns the index of the first new element, or -1. New vertices, indices and
    // layer entries start as 0.
    int AddVertices(uint16_t n)
    {
        return AddVertices(n, [](SurfaceVertex&) {});
    }
    int AddIndices(uint16_t n);
    int AddLayers(uint8_t n);

    // AddVertices that hands each new vertex to fill(SurfaceVertex&) as soon as it is
    // constructed, so that a reader writes every record in one pass over its memory
    // instead of zeroing the whole array first and filling it after. When fill throws,
    // the vertices behind the one it was given are constructed all the same and the
    // count still grows by n, as with AddVertices followed by filling; the exception
    // passes on.
    template <typename Fill>
    int AddVertices(uint16_t n, Fill&& fill)
    {
        return ConstructVertices(n, [&fill](SurfaceVertex* record) { fill(*new (record) SurfaceVertex()); });
    }
    // The same, handing over the memory of each new vertex instead: construct(SurfaceVertex*)
    // makes a vertex there, in whatever way (even when it throws after).
    template <typename Construct>
    int ConstructVertices(uint16_t n, Construct&& construct)
    {
        const int first = ReserveVertices(n);
        if (first < 0) {
            return -1;
        }
        // Held here, as what fill writes could otherwise be taken to change the field.
        SurfaceVertex* const storage = vertices;
        const int end = first + n;
        int next = first;
        try {
            for (; next < end; ++next) {
                construct(storage + next);
            }
        } catch (...) {
            while (++next < end) {
                new (storage + next) SurfaceVertex();
            }
            vertexCount = static_cast<uint16_t>(end);
            throw;
        }
        vertexCount = static_cast<uint16_t>(end);
        return first;
    }

private:
    // Room for n vertices behind vertexCount, not yet constructed: vertexCount, or -1.
    int ReserveVertices(uint16_t n);

    uint16_t vertexCapacity;
    uint16_t indexCapacity;
};

class WorldMesh : public WorldObject {
public:
    char* name;
    uint32_t componentFlags;
    float transform[16];
    float boundsMin[3];
    float boundsMax[3];
    uint32_t auxValue;
    uint16_t customDataSize;
    uint8_t* customData;
    uint32_t surfaceCount;
    MeshSurface** surfaces;

    WorldMesh();
    ~WorldMesh() override;
    WorldMesh(const WorldMesh&) = delete;
    WorldMesh& operator=(const WorldMesh&) = delete;

    // Index of the first new surface, or -1 (the surfaces made before a failure stay).
    int AddSurfaces(uint32_t n);

private:
    uint32_t surfaceCapacity;
};

class WorldEntity : public WorldObject {
public:
    uint8_t authorLength;
    char author[255];
    uint16_t typeId;
    char* name;
    float transform[16];
    uint32_t dataSize;
    uint8_t* data;

    WorldEntity();
    ~WorldEntity() override;
    WorldEntity(const WorldEntity&) = delete;
    WorldEntity& operator=(const WorldEntity&) = delete;

    // Replaces the data by size new bytes; false (and no data) when they cannot be had.
    bool AllocData(uint32_t size);
    // A negative authorLength accepts any author length; a null author any author bytes.
    bool IsEntityType(uint16_t type, int16_t length, const char* bytes);
    bool HasAuthor(uint8_t length, const char* bytes);
};

class WorldGroup : public WorldObject {
public:
    char* name;
    uint32_t childCount;
    WorldObject** children;

    WorldGroup();
    ~WorldGroup() override;
    WorldGroup(const WorldGroup&) = delete;
    WorldGroup& operator=(const WorldGroup&) = delete;

    // Appends n null entries; the old childCount, or -1.
    int AddChildren(uint32_t n);

private:
    uint32_t childCapacity;
};

struct WorldMaterial {
    char* name;
    float diffuse[4];
    float ambient[4];
    float emissive[4];
    float specular[4];
    float power;

    WorldMaterial();
    void Release();
};

struct WorldTexture {
    uint8_t kind; // 1: an image file named by name
    char* name;
    uint8_t auxByte;
    uint16_t dataSize;
    uint8_t* data;
};
