// World-file records: construction, growers, allocators, author tests and destruction.
#include "worldfile/WorldRecords.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "worldfile/RecordMemory.h"

namespace {

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Used as a starting value with the sign turned round: the minimum begins at +9999999 and the
// maximum at -9999999, so a mesh without bounds has its minimum above its maximum.
constexpr float BOUNDS_UNSET = 9999999.0f;

// Room for count + n elements: exactly that when an array first grows, later at least
// twice the old count (up to limit).
size_t GrownCapacity(size_t count, size_t n, size_t limit)
{
    // With a limit of 65535, count 0 and n 3 give 3, count 3 and n 1 give 6, and count 40000 and n
    // 1 give 65535. Callers check count + n against the limit first, so the result never exceeds
    // it.
    const size_t needed = count + n;
    const size_t doubled = count * 2 < limit ? count * 2 : limit;
    return needed > doubled ? needed : doubled;
}

// Replaces *array by one of capacity elements holding the old count in front and zeros
// behind; false and nothing changed when it cannot be allocated.
template <typename T>
bool GrowArray(T** array, size_t count, size_t capacity)
{
    T* grown = static_cast<T*>(std::calloc(capacity, sizeof(T)));
    if (!grown) {
        return false;
    }
    // On the first growth *array is still null, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) {
        std::memcpy(grown, *array, count * sizeof(T));
    }
    std::free(*array);
    *array = grown;
    return true;
}

// Gives *array, which holds count elements in capacity, room for grownCapacity: in
// place when its block allows, else in new record memory that takes the elements in
// front (relocate(target, source) moves one and ends the source's life). False and
// nothing changed when the memory cannot be had.
template <typename T, typename Relocate>
bool GrowRecordArray(T** array, size_t count, size_t capacity, size_t grownCapacity, Relocate relocate)
{
    // Growth in place leaves every element at its address, so relocate is not called and pointers
    // into the array stay valid.
    if (*array && corvane::worldfile::GrowRecordMemoryInPlace(*array, grownCapacity * sizeof(T))) {
        return true;
    }
    T* grown = static_cast<T*>(corvane::worldfile::AllocateRecordMemory(grownCapacity * sizeof(T)));
    if (!grown) {
        return false;
    }
    // Elements move one by one rather than by memcpy because a SurfaceVertex may point into its
    // own inlineSets, and a byte copy would keep pointing into the old array.
    for (size_t i = 0; i < count; ++i) {
        relocate(grown + i, *array + i);
    }
    // Record memory is given back with its size, so this must be the old capacity, not the count
    // or the new capacity.
    corvane::worldfile::FreeRecordMemory(*array, capacity * sizeof(T));
    *array = grown;
    return true;
}

} // namespace

// Takes over a heap block by copying the pointer, but sets stored inline have to be copied and
// their pointers rebased. ReserveVertices relies on this when the vertex array moves.
SurfaceVertex& SurfaceVertex::operator=(SurfaceVertex&& other) noexcept
{
    if (this != &other) {
        // Must come before texCoordSets is overwritten, or a heap block this vertex holds would
        // leak.
        FreeTexCoordSets();
        std::memcpy(position, other.position, sizeof position);
        auxValueA = other.auxValueA;
        std::memcpy(normal, other.normal, sizeof normal);
        auxValueB = other.auxValueB;
        auxValueC = other.auxValueC;
        auxValueD = other.auxValueD;
        texCoordSetCount = other.texCoordSetCount;
        texCoordSets = other.texCoordSets;
        if (other.texCoordSets == reinterpret_cast<float**>(other.inlineSets)) {
            // Sets kept inside the other vertex move into this one.
            std::memcpy(inlineSets, other.inlineSets, sizeof inlineSets);
            texCoordSets = reinterpret_cast<float**>(inlineSets);
            // The copied pointers still refer to the other vertex's storage, so each keeps its
            // offset and changes its base. With 8-byte pointers and one set of two floats, the
            // floats lie at offset 8 in both vertices. Null entries, the sets of dimension 0, stay
            // null.
            for (uint8_t i = 0; i < texCoordSetCount; ++i) {
                if (texCoordSets[i]) {
                    const ptrdiff_t offset = reinterpret_cast<unsigned char*>(texCoordSets[i]) - other.inlineSets;
                    texCoordSets[i] = reinterpret_cast<float*>(inlineSets + offset);
                }
            }
        }
        // Without this the other vertex's destructor would free the heap block that now belongs
        // here.
        other.texCoordSetCount = 0;
        other.texCoordSets = nullptr;
    }
    return *this;
}

// The set pointers and all their floats share one block: inside the vertex when they
// fit (see AllocTexCoordSets), else one allocation.
void* SurfaceVertex::AllocSetBlock(size_t bytes) { return std::calloc(1, bytes); }

size_t TexCoordLayout::HeapBytes() const
{
    // With 8-byte pointers, one set of two floats takes 8 + 8 = 16 bytes and fits inline, giving
    // 0; two such sets take 16 + 16 = 32 and go to the heap.
    return count == 0 || blockBytes <= sizeof(SurfaceVertex::inlineSets) ? 0 : blockBytes;
}

MeshSurface::MeshSurface()
    : surfaceFlags(0), auxTriple(), auxByte(0), style(0), block(), layerCount(0), textureLayers(nullptr),
      materialLayers(nullptr), auxLayersA(nullptr), auxLayersB(nullptr), customDataSize(0), customData(nullptr),
      vertexFlags(0), vertexPrimitive(0), vertexCount(0), texCoordSetCount(0), texCoordDims(nullptr), indexListType(0),
      indexFlags(0), indexCount(0), vertices(nullptr), indices(nullptr), vertexCapacity(0), indexCapacity(0)
{}

MeshSurface::~MeshSurface()
{
    // The vertices were constructed in raw record memory, so their destructors are called by hand,
    // and before that memory is released. Only the first vertexCount slots hold vertices; the room
    // behind them was never constructed.
    for (uint16_t i = 0; i < vertexCount; ++i) {
        vertices[i].~SurfaceVertex();
    }
    corvane::worldfile::FreeRecordMemory(vertices, vertexCapacity * sizeof(SurfaceVertex));
    corvane::worldfile::FreeRecordMemory(indices, indexCapacity * sizeof(uint32_t));
    std::free(textureLayers);
    std::free(materialLayers);
    std::free(auxLayersA);
    std::free(auxLayersB);
    std::free(texCoordDims);
    std::free(customData);
    std::free(block.data);
}

// Leaves vertexCount alone: ConstructVertices raises it once the new slots hold vertices, since
// the destructor destroys everything the count covers. Growth may move the array, so pointers to
// vertices do not outlast this call.
int MeshSurface::ReserveVertices(uint16_t n)
{
    const int first = vertexCount;
    if (first + n > UINT16_MAX) {
        return -1;
    }
    if (first + n > vertexCapacity) {
        const size_t capacity = GrownCapacity(first, n, UINT16_MAX);
        auto relocate = [](SurfaceVertex* target, SurfaceVertex* source) {
            new (target) SurfaceVertex(static_cast<SurfaceVertex&&>(*source));
            source->~SurfaceVertex();
        };
        if (!GrowRecordArray(&vertices, first, vertexCapacity, capacity, relocate)) {
            return -1;
        }
        vertexCapacity = static_cast<uint16_t>(capacity);
    }
    return first;
}

int MeshSurface::AddIndices(uint16_t n)
{
    const int first = indexCount;
    if (n == 0) {
        return first;
    }
    if (first + n > UINT16_MAX) {
        return -1;
    }
    if (first + n > indexCapacity) {
        const size_t capacity = GrownCapacity(first, n, UINT16_MAX);
        auto relocate = [](uint32_t* target, const uint32_t* source) { *target = *source; };
        if (!GrowRecordArray(&indices, first, indexCapacity, capacity, relocate)) {
            return -1;
        }
        indexCapacity = static_cast<uint16_t>(capacity);
    }
    // GrowRecordArray does not clear the room it adds, so the new indices are zeroed here.
    std::memset(indices + first, 0, n * sizeof(uint32_t));
    indexCount = static_cast<uint16_t>(first + n);
    return first;
}

int MeshSurface::AddLayers(uint8_t n)
{
    const int first = layerCount;
    if (n == 0) {
        return first;
    }
    if (first + n > UINT8_MAX) {
        return -1;
    }
    int16_t** arrays[] = {&textureLayers, &materialLayers, &auxLayersA, &auxLayersB};
    // The four arrays share layerCount, which rises only after all of them have grown. If a later
    // one fails, the earlier ones are merely longer than the count says, and a further call copies
    // their first entries again.
    for (int16_t** array : arrays) {
        if (!GrowArray(array, first, first + n)) {
            return -1;
        }
    }
    layerCount = static_cast<uint8_t>(first + n);
    return first;
}

WorldMesh::WorldMesh()
    : name(nullptr), componentFlags(0),
      transform(), boundsMin{BOUNDS_UNSET, BOUNDS_UNSET, BOUNDS_UNSET}, boundsMax{-BOUNDS_UNSET, -BOUNDS_UNSET,
                                                                                  -BOUNDS_UNSET},
      auxValue(0), customDataSize(0), customData(nullptr), surfaceCount(0), surfaces(nullptr), surfaceCapacity(0)
{
    std::memcpy(transform, IDENTITY, sizeof transform);
}

WorldMesh::~WorldMesh()
{
    for (uint32_t i = 0; i < surfaceCount; ++i) {
        delete surfaces[i];
    }
    std::free(surfaces);
    std::free(name);
    std::free(customData);
}

int WorldMesh::AddSurfaces(uint32_t n)
{
    const uint32_t first = surfaceCount;
    if (n == 0) {
        return static_cast<int>(first);
    }
    // Written as a subtraction because first + n could wrap around in 32 bits; it also keeps every
    // index within the int that is returned.
    if (n > static_cast<uint32_t>(INT_MAX) - first) {
        return -1;
    }
    // Only the array of pointers is replaced, so a MeshSurface keeps its address when surfaces are
    // added.
    if (first + n > surfaceCapacity) {
        const size_t capacity = GrownCapacity(first, n, INT_MAX);
        if (!GrowArray(&surfaces, first, capacity)) {
            return -1;
        }
        surfaceCapacity = static_cast<uint32_t>(capacity);
    }
    for (uint32_t i = 0; i < n; ++i) {
        MeshSurface* surface = new (std::nothrow) MeshSurface();
        if (!surface) {
            return -1;
        }
        // Counting each surface as it is made keeps the destructor right after a failure: if the
        // third of five cannot be had, the count has grown by two and both are deleted with the
        // mesh.
        surfaces[surfaceCount++] = surface;
    }
    return static_cast<int>(first);
}

WorldEntity::WorldEntity()
    : authorLength(0), author(), typeId(0), name(nullptr), transform(), dataSize(0), data(nullptr)
{
    std::memcpy(transform, IDENTITY, sizeof transform);
}

WorldEntity::~WorldEntity()
{
    std::free(data);
    std::free(name);
}

bool WorldEntity::AllocData(uint32_t size)
{
    // The old bytes are gone even when the new allocation fails, so nothing may still read from
    // them.
    std::free(data);
    // One byte at least, so that a zero-length block is still a block.
    data = static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1));
    dataSize = data ? size : 0;
    return data != nullptr;
}

bool WorldEntity::IsEntityType(uint16_t type, int16_t length, const char* bytes)
{
    if (typeId != type) {
        return false;
    }
    if (length >= 0 && length != authorLength) {
        return false;
    }
    // Null bytes match any author here, whereas HasAuthor accepts null only for length 0. With a
    // negative length, bytes must hold at least authorLength characters, as that many are
    // compared.
    return !bytes || authorLength == 0 || std::memcmp(author, bytes, authorLength) == 0;
}

bool WorldEntity::HasAuthor(uint8_t length, const char* bytes)
{
    if (length != authorLength) {
        return false;
    }
    return length == 0 || (bytes && std::memcmp(author, bytes, length) == 0);
}

WorldGroup::WorldGroup() : name(nullptr), childCount(0), children(nullptr), childCapacity(0) {}

WorldGroup::~WorldGroup()
{
    std::free(name);
    // The virtual destructor of WorldObject makes this descend through nested groups. The group
    // owns its children, so an object may stand in only one group; entries still null are skipped
    // by delete.
    for (uint32_t i = 0; i < childCount; ++i) {
        delete children[i];
    }
    std::free(children);
}

int WorldGroup::AddChildren(uint32_t n)
{
    const uint32_t first = childCount;
    if (n > static_cast<uint32_t>(INT_MAX) - first) {
        return -1;
    }
    if (first + n > childCapacity) {
        const size_t capacity = GrownCapacity(first, n, INT_MAX);
        if (!GrowArray(&children, first, capacity)) {
            return -1;
        }
        childCapacity = static_cast<uint32_t>(capacity);
    }
    // The new entries need no clearing, as GrowArray leaves zeros behind the old elements. The
    // caller then stores its objects from the returned index on.
    childCount = first + n;
    return static_cast<int>(first);
}

WorldMaterial::WorldMaterial() : name(nullptr), diffuse(), ambient(), emissive(), specular(), power(0) {}

// WorldMaterial has no destructor, so its owner must call this to free the name. Resetting the
// pointer makes a second call harmless.
void WorldMaterial::Release()
{
    std::free(name);
    name = nullptr;
}
