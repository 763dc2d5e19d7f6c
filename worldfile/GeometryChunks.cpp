// The geometry chunk handlers of WorldFileLoader: mesh, surfaces, indices and vertices.
// The surfaces handler reads its entries before it walks its children, so the surfaces
// exist when their index and vertex lists arrive; both lists address them by position.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "worldfile/StreamedVertexWriter.h"
#include "worldfile/WorldFileLoader.h"

namespace {

using corvane::worldfile::StreamedVertexWriter;

constexpr uint32_t MESH_TRANSFORM = 0x01;
constexpr uint32_t MESH_BOUNDS = 0x02;
constexpr uint32_t MESH_AUX_VALUE = 0x04;
constexpr uint32_t MESH_CUSTOM_DATA = 0x08;

constexpr uint32_t SURFACE_AUX_TRIPLE = 0x001;
constexpr uint32_t SURFACE_AUX_BYTE = 0x002;
constexpr uint32_t SURFACE_BLOCK = 0x004;
constexpr uint32_t SURFACE_STYLE = 0x008;
constexpr uint32_t SURFACE_LAYERS = 0x0F0;
constexpr uint32_t SURFACE_CUSTOM_DATA = 0x100;

constexpr uint32_t VERTEX_POSITION = 0x01;
constexpr uint32_t VERTEX_AUX_A = 0x02;
constexpr uint32_t VERTEX_NORMAL = 0x04;
constexpr uint32_t VERTEX_AUX_B = 0x08;
constexpr uint32_t VERTEX_AUX_C = 0x10;
constexpr uint32_t VERTEX_AUX_D = 0x20;
constexpr uint32_t VERTEX_TEXCOORDS = 0x40;
constexpr uint32_t VERTEX_LAYOUT = 0x80;
// The parts that lie before the coordinate sets.
constexpr uint32_t VERTEX_PARTS = 0x3F;

constexpr uint8_t INDEX_LIST_STORED = 1;
constexpr uint8_t INDEX_STORED_16BIT = 0x01;
constexpr uint8_t INDEX_SKIPPED_32BIT = 0x02;

// Smallest vertex list: primitive, vertex count and vertex flags.
constexpr uint64_t VERTEX_LIST_MIN = 1 + 2 + 4;
// Smallest index list: count, flags and type.
constexpr uint64_t INDEX_LIST_MIN = 2 + 1 + 1;
// Smallest surface entry: its flags.
constexpr uint64_t SURFACE_ENTRY_MIN = 4;

WorldFileLoader* LoaderOf(void* userData) { return static_cast<WorldFileLoader*>(userData); }

WorldMesh* MeshOf(ChunkParent* parent, uint16_t id, uint16_t otherId)
{
    if (!parent || (parent->id != id && parent->id != otherId) || !parent->object) {
        throw CHUNKERR_BADPARENT;
    }
    return static_cast<WorldMesh*>(parent->object);
}

// Bytes one vertex occupies in the file.
uint64_t VertexSize(uint32_t flags, uint8_t setCount, const uint8_t* dims)
{
    uint64_t size = 0;
    size += flags & VERTEX_POSITION ? 12 : 0;
    size += flags & VERTEX_AUX_A ? 4 : 0;
    size += flags & VERTEX_NORMAL ? 12 : 0;
    size += flags & VERTEX_AUX_B ? 4 : 0;
    size += flags & VERTEX_AUX_C ? 4 : 0;
    size += flags & VERTEX_AUX_D ? 4 : 0;
    if (flags & VERTEX_TEXCOORDS) {
        for (uint8_t i = 0; i < setCount; ++i) {
            size += 4u * dims[i];
        }
    }
    return size;
}

// The coordinate layout of one vertex list.
struct CoordinateLayout {
    bool present; // the vertices carry sets
    TexCoordLayout sets;
    size_t bytes; // all sets' floats, which follow one another in the file and in memory
};

// The layout of a list that does not give its own: one set of two floats.
constexpr uint8_t DEFAULT_DIMS[1] = {2};
constexpr TexCoordLayout DEFAULT_SETS(1, DEFAULT_DIMS);

// The shape of the vertices of a list: the parts they carry and their coordinate sets.
// Fixed when the program is built for the usual shapes (position and normal, or position
// alone, each with or without the default coordinate layout), so that their vertices are
// read without a test per part; taken from the list for any other.
template <uint32_t Flags>
struct FixedShape {
    static_assert(Flags & VERTEX_POSITION);
    static constexpr bool Has(uint32_t part) { return (Flags & part) != 0; }
    static constexpr bool HasSets() { return Has(VERTEX_TEXCOORDS); }
    static constexpr const TexCoordLayout& Sets() { return DEFAULT_SETS; }
    static constexpr size_t SetBytes() { return 2 * sizeof(float); }
    // Makes the vertex at target, memory that holds none, from its bytes in the file.
    static void Write(StreamedVertexWriter& writer, SurfaceVertex* target, const uint8_t* bytes)
    {
        constexpr size_t normalOffset = 3 * sizeof(float);
        constexpr size_t setOffset = normalOffset + (Has(VERTEX_NORMAL) ? 3 * sizeof(float) : 0);
        writer.Write(target, bytes, Has(VERTEX_NORMAL) ? bytes + normalOffset : nullptr,
                     HasSets() ? bytes + setOffset : nullptr);
    }
};
struct ListShape {
    uint32_t flags;
    const CoordinateLayout& layout;
    bool Has(uint32_t part) const { return (flags & part) != 0; }
    bool HasSets() const { return layout.present; }
    const TexCoordLayout& Sets() const { return layout.sets; }
    size_t SetBytes() const { return layout.bytes; }
};

// Fills one vertex with the parts it has, in the file's order; read(target, size)
// supplies the next size bytes.
template <typename Shape, typename Reader>
void ReadVertex(SurfaceVertex& vertex, const Shape& shape, Reader&& read)
{
    if (shape.Has(VERTEX_POSITION)) {
        read(vertex.position, sizeof vertex.position);
    }
    if (shape.Has(VERTEX_AUX_A)) {
        read(&vertex.auxValueA, 4);
    }
    if (shape.Has(VERTEX_NORMAL)) {
        read(vertex.normal, sizeof vertex.normal);
    }
    if (shape.Has(VERTEX_AUX_B)) {
        read(&vertex.auxValueB, 4);
    }
    if (shape.Has(VERTEX_AUX_C)) {
        read(&vertex.auxValueC, 4);
    }
    if (shape.Has(VERTEX_AUX_D)) {
        read(&vertex.auxValueD, 4);
    }
    if (shape.HasSets()) {
        float* floats;
        if (!vertex.AllocTexCoordSets(shape.Sets(), &floats)) {
            throw CHUNKERR_NOMEMORY;
        }
        if (shape.SetBytes() > 0) {
            read(floats, shape.SetBytes());
        }
    }
}

bool HasLayout(const MeshSurface& surface, uint8_t setCount, const uint8_t* dims)
{
    return surface.texCoordSetCount == setCount &&
           (setCount == 0 || std::memcmp(surface.texCoordDims, dims, setCount) == 0);
}

// Replaces the vertex's sets, read in the list's layout, by sets in the surface's layout:
// each set keeps the floats both layouts give it, and is zero beyond them.
void ConformCoordinates(SurfaceVertex& vertex, const TexCoordLayout& read, const MeshSurface& surface)
{
    if (!vertex.texCoordSets) {
        return;
    }
    SurfaceVertex conformed;
    if (!conformed.AllocTexCoordSets(surface.texCoordSetCount, surface.texCoordDims)) {
        throw CHUNKERR_NOMEMORY;
    }
    const uint8_t common = read.count < surface.texCoordSetCount ? read.count : surface.texCoordSetCount;
    for (uint8_t i = 0; i < common; ++i) {
        const uint8_t floats = read.dims[i] < surface.texCoordDims[i] ? read.dims[i] : surface.texCoordDims[i];
        if (floats > 0) {
            std::memcpy(conformed.texCoordSets[i], vertex.texCoordSets[i], floats * sizeof(float));
        }
    }
    std::memcpy(conformed.position, vertex.position, sizeof vertex.position);
    conformed.auxValueA = vertex.auxValueA;
    std::memcpy(conformed.normal, vertex.normal, sizeof vertex.normal);
    conformed.auxValueB = vertex.auxValueB;
    conformed.auxValueC = vertex.auxValueC;
    conformed.auxValueD = vertex.auxValueD;
    vertex = static_cast<SurfaceVertex&&>(conformed);
}

} // namespace

int WorldFileLoader::OnMeshChunk(void* userData, OpenChunk* chunk, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    WorldMesh* mesh = new (std::nothrow) WorldMesh();
    if (!mesh) {
        throw CHUNKERR_NOMEMORY;
    }
    loader->Link(mesh, loader->meshes, parent);
    loader->ReadString(1, &mesh->name);
    loader->Skip(8);
    mesh->componentFlags = loader->ReadValue<uint32_t>();
    if (mesh->componentFlags & MESH_TRANSFORM) {
        loader->ReadExact(mesh->transform, sizeof mesh->transform);
    }
    if (mesh->componentFlags & MESH_BOUNDS) {
        loader->ReadExact(mesh->boundsMin, sizeof mesh->boundsMin);
        loader->ReadExact(mesh->boundsMax, sizeof mesh->boundsMax);
    }
    if (mesh->componentFlags & MESH_AUX_VALUE) {
        mesh->auxValue = loader->ReadValue<uint32_t>();
    }
    if (mesh->componentFlags & MESH_CUSTOM_DATA) {
        loader->ReadCustomData(chunk, &mesh->customDataSize, &mesh->customData);
    }
    ChunkParent self{CHUNK_MESH, mesh};
    loader->DispatchChunks(&self);
    return 0;
}

int WorldFileLoader::OnSurfacesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    WorldMesh* mesh = MeshOf(parent, CHUNK_MESH, CHUNK_MESH);
    const uint32_t count = loader->ReadValue<uint32_t>();
    loader->RequireRoom(chunk, count, SURFACE_ENTRY_MIN);
    const int first = mesh->AddSurfaces(count);
    if (first < 0) {
        throw CHUNKERR_NOMEMORY;
    }
    for (uint32_t i = 0; i < count; ++i) {
        MeshSurface* surface = mesh->surfaces[static_cast<uint32_t>(first) + i];
        const uint32_t flags = loader->ReadValue<uint32_t>();
        surface->surfaceFlags = flags;
        if (flags & SURFACE_AUX_TRIPLE) {
            loader->ReadExact(surface->auxTriple, sizeof surface->auxTriple);
        }
        if (flags & SURFACE_AUX_BYTE) {
            surface->auxByte = loader->ReadValue<uint8_t>();
        }
        if (flags & SURFACE_STYLE) {
            surface->style = loader->ReadValue<uint32_t>();
        }
        if (flags & SURFACE_BLOCK) {
            loader->ReadTaggedBlock(&surface->block);
        }
        if (flags & SURFACE_LAYERS) {
            const uint8_t layers = loader->ReadValue<uint8_t>();
            loader->RequireRoom(chunk, layers, 2u * std::popcount(flags & SURFACE_LAYERS));
            const int firstLayer = surface->AddLayers(layers);
            if (firstLayer < 0) {
                throw CHUNKERR_NOMEMORY;
            }
            int16_t* arrays[] = {surface->textureLayers, surface->materialLayers, surface->auxLayersA,
                                 surface->auxLayersB};
            for (int a = 0; a < 4 && layers > 0; ++a) {
                if (flags & (0x010u << a)) {
                    loader->ReadExact(arrays[a] + firstLayer, 2u * layers);
                }
            }
        }
        if (flags & SURFACE_CUSTOM_DATA) {
            loader->ReadCustomData(chunk, &surface->customDataSize, &surface->customData);
        }
    }
    ChunkParent self{CHUNK_SURFACES, mesh};
    loader->DispatchChunks(&self);
    return 0;
}

int WorldFileLoader::OnIndicesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    WorldMesh* mesh = MeshOf(parent, CHUNK_SURFACES, CHUNK_SURFACES);
    loader->Skip(4);
    loader->Skip(4);
    loader->RequireRoom(chunk, mesh->surfaceCount, INDEX_LIST_MIN);
    for (uint32_t s = 0; s < mesh->surfaceCount; ++s) {
        MeshSurface* surface = mesh->surfaces[s];
        const uint16_t count = loader->ReadValue<uint16_t>();
        const uint8_t flags = loader->ReadValue<uint8_t>();
        const uint8_t type = loader->ReadValue<uint8_t>();
        if (type != INDEX_LIST_STORED) {
            const uint32_t width = flags & INDEX_SKIPPED_32BIT ? 4 : 2;
            loader->RequireRoom(chunk, count, width);
            loader->Skip(static_cast<int32_t>(count * width));
            continue;
        }
        const uint32_t width = flags & INDEX_STORED_16BIT ? 2 : 4;
        loader->RequireRoom(chunk, count, width);
        const int first = surface->AddIndices(count);
        if (first < 0) {
            throw CHUNKERR_NOMEMORY;
        }
        if (count > 0) {
            uint32_t* target = surface->indices + first;
            loader->ReadExact(target, count * width);
            if (width == 2) {
                // Widen in place from the back, so no entry is overwritten before it is read.
                for (int i = count - 1; i >= 0; --i) {
                    uint16_t narrow;
                    std::memcpy(&narrow, reinterpret_cast<uint8_t*>(target) + 2 * i, 2);
                    target[i] = narrow;
                }
            }
        }
        surface->indexFlags = flags;
        surface->indexListType = type;
    }
    return 0;
}

int WorldFileLoader::OnVerticesChunk(void* userData, OpenChunk* chunk, ChunkParent* parent)
{
    WorldFileLoader* loader = LoaderOf(userData);
    WorldMesh* mesh = MeshOf(parent, CHUNK_MESH, CHUNK_SURFACES);
    if (loader->ReadValue<uint8_t>() != 1) {
        return 0;
    }
    loader->Skip(4);
    const uint32_t count = loader->ReadValue<uint32_t>();
    // Lists beyond the mesh's surfaces have no surface to go to; the walk skips them
    // with the rest of the chunk.
    const uint32_t lists = count < mesh->surfaceCount ? count : mesh->surfaceCount;
    loader->RequireRoom(chunk, lists, VERTEX_LIST_MIN);
    uint64_t memoryLeft = VERTEX_MEMORY_PER_CHUNK_BYTE * chunk->header.length;
    for (uint32_t s = 0; s < lists; ++s) {
        loader->ReadVertexList(chunk, mesh->surfaces[s], &memoryLeft);
    }
    return 0;
}

void WorldFileLoader::ReadVertexList(const OpenChunk* chunk, MeshSurface* surface, uint64_t* memoryLeft)
{
    surface->vertexPrimitive = ReadValue<uint8_t>();
    const uint16_t count = ReadValue<uint16_t>();
    const uint32_t flags = ReadValue<uint32_t>();
    surface->vertexFlags = flags;
    uint8_t setCount = 1;
    uint8_t dims[255] = {DEFAULT_DIMS[0]};
    if (flags & VERTEX_LAYOUT) {
        setCount = ReadValue<uint8_t>();
        ReadExact(dims, setCount);
    }
    // Every vertex of a surface has the coordinate layout the surface records, so that no
    // reader takes more floats from a set than it holds: once a surface has vertices, a
    // later list of another layout is stored in the surface's layout.
    const bool conform = surface->vertexCount > 0 && !HasLayout(*surface, setCount, dims);
    if (!conform) {
        surface->texCoordSetCount = setCount;
        if (setCount > 0) {
            uint8_t* copy = static_cast<uint8_t*>(std::malloc(setCount));
            if (!copy) {
                throw CHUNKERR_NOMEMORY;
            }
            std::memcpy(copy, dims, setCount);
            std::free(surface->texCoordDims);
            surface->texCoordDims = copy;
        }
    }

    const uint64_t vertexSize = VertexSize(flags, setCount, dims);
    RequireRoom(chunk, count, vertexSize);
    if (count == 0) {
        return;
    }
    CoordinateLayout layout{(flags & VERTEX_TEXCOORDS) && setCount > 0, TexCoordLayout(setCount, dims), 0};
    // Vertices may take few or no bytes in the file, so the memory their records take is
    // bounded by the chunk's bytes as a whole; the bound is not renewed per list.
    const TexCoordLayout& stored =
        conform ? TexCoordLayout(surface->texCoordSetCount, surface->texCoordDims) : layout.sets;
    const uint64_t memory = count * (sizeof(SurfaceVertex) + (layout.present ? stored.HeapBytes() : 0));
    if (memory > *memoryLeft) {
        throw CHUNKERR_NOMEMORY;
    }
    *memoryLeft -= memory;
    for (uint8_t i = 0; i < setCount; ++i) {
        layout.bytes += 4u * dims[i];
    }
    auto readVertices = [&](const auto& shape) {
        // Vertices the read buffer holds whole are taken in place, a run at a time: those of a
        // fixed shape written to their records at once, others part by part like a vertex that
        // crosses the buffer's end. All take the parts in the same order.
        size_t given = 0, runLeft = 0;
        const uint8_t* run = nullptr;
        StreamedVertexWriter writer;
        return surface->ConstructVertices(count, [&](SurfaceVertex* record) {
            if (runLeft == 0) {
                run = TakeBufferedEntries(vertexSize, count - given, &runLeft);
            }
            ++given;
            if (runLeft == 0) {
                ReadVertex(*new (record) SurfaceVertex(), shape,
                           [this](void* target, size_t size) { ReadExact(target, size); });
            } else {
                const uint8_t* bytes = run;
                run += vertexSize;
                --runLeft;
                if constexpr (!std::is_same_v<std::decay_t<decltype(shape)>, ListShape>) {
                    if (!conform) {
                        shape.Write(writer, record, bytes);
                        return;
                    }
                }
                ReadVertex(*new (record) SurfaceVertex(), shape, [&bytes](void* target, size_t size) {
                    std::memcpy(target, bytes, size);
                    bytes += size;
                });
            }
            if (conform) {
                ConformCoordinates(*record, layout.sets, *surface);
            }
        });
    };
    const bool usualSets = !layout.present || (setCount == 1 && dims[0] == DEFAULT_DIMS[0]);
    int first;
    switch (usualSets ? (flags & VERTEX_PARTS) | (layout.present ? VERTEX_TEXCOORDS : 0) : 0) {
    case VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TEXCOORDS:
        first = readVertices(FixedShape<VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TEXCOORDS>());
        break;
    case VERTEX_POSITION | VERTEX_NORMAL:
        first = readVertices(FixedShape<VERTEX_POSITION | VERTEX_NORMAL>());
        break;
    case VERTEX_POSITION | VERTEX_TEXCOORDS:
        first = readVertices(FixedShape<VERTEX_POSITION | VERTEX_TEXCOORDS>());
        break;
    case VERTEX_POSITION:
        first = readVertices(FixedShape<VERTEX_POSITION>());
        break;
    default:
        first = readVertices(ListShape{flags, layout});
    }
    if (first < 0) {
        throw CHUNKERR_NOMEMORY;
    }
}
