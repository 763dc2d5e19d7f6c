// Builds ZOL world files field by field: the file header, HEAD/FOOT-framed chunks with
// their ids, author ids, payloads, nested children and footer flags, and the payload
// layouts of the eight chunk kinds of the world format. Tests, fuzz seeds, benchmarks
// and the sample-world generators make their files with it, so no opaque binary
// fixture is ever needed. Everything is written little-endian into memory.
//
// The structured helpers (MeshPayload, SurfaceEntry, ...) refuse inconsistent input
// with std::invalid_argument; the raw field writers (U8 ... Raw) and the overrides
// write anything at all, which is how malformed files are made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first 16 bytes of a world file; two zero words follow them.
struct ZolHeader {
    uint32_t signature = 0x4C4F5A5A; // "ZZOL" read as a little-endian 32-bit value
    uint32_t version = 0x02000000;
    uint32_t infoA = 0;
    uint32_t infoB = 0;
};

// Payload of a mesh chunk. Optional parts are written when their flag is set.
struct ZolMesh {
    std::string name;
    uint32_t componentFlags = 0; // ZolWriter::MESH_*
    std::array<float, 16> transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 3> boundsMin = {0, 0, 0};
    std::array<float, 3> boundsMax = {0, 0, 0};
    uint32_t auxValue = 0;
    std::vector<uint8_t> customData;
};

// One entry of a surfaces chunk. The layer count is the size of the flagged layer
// arrays, which must all have the same size (at most 255).
struct ZolSurface {
    uint32_t surfaceFlags = 0; // ZolWriter::SURFACE_*
    std::array<uint32_t, 3> auxTriple = {0, 0, 0};
    uint8_t auxByte = 0;
    uint32_t style = 0;
    uint8_t blockKind = 0;
    std::vector<uint8_t> blockData;
    std::vector<int16_t> textureLayers;
    std::vector<int16_t> materialLayers;
    std::vector<int16_t> auxLayersA;
    std::vector<int16_t> auxLayersB;
    std::vector<uint8_t> customData;
};

// One index list of an indices chunk. With type 1 the entries are stored 2 bytes wide
// when flags has INDEX_16BIT and 4 bytes wide otherwise; with any other type they are
// written at the width the reader skips: 4 bytes with INDEX_SKIP_32BIT, else 2.
struct ZolIndexList {
    uint8_t flags = 0; // a primitive (PRIMITIVE_*) ORed with INDEX_16BIT / INDEX_SKIP_32BIT
    uint8_t type = 1;
    std::vector<uint32_t> indices;
};

// One vertex; which parts are written is decided by its list's vertexFlags.
// texCoords holds the floats of all coordinate sets one after another.
struct ZolVertex {
    std::array<float, 3> position = {0, 0, 0};
    uint32_t auxValueA = 0;
    std::array<float, 3> normal = {0, 0, 0};
    uint32_t auxValueB = 0;
    uint32_t auxValueC = 0;
    uint32_t auxValueD = 0;
    std::vector<float> texCoords;
};

// One vertex list of a vertices chunk. texCoordDims is written only with VERTEX_LAYOUT;
// without it the layout is one set of two floats.
struct ZolVertexList {
    uint8_t primitive = 0;    // PRIMITIVE_*
    uint32_t vertexFlags = 0; // ZolWriter::VERTEX_*
    std::vector<uint8_t> texCoordDims;
    std::vector<ZolVertex> vertices;
};

// Payload of an entity chunk (its author id belongs to the chunk header).
struct ZolEntity {
    uint16_t typeId = 0;
    std::string name;
    std::array<float, 16> transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<uint8_t> data;
};

// One entry of a materials chunk; colours are red, green, blue, alpha.
struct ZolMaterial {
    std::string name;
    std::array<float, 4> diffuse = {0, 0, 0, 0};
    std::array<float, 4> ambient = {0, 0, 0, 0};
    std::array<float, 4> emissive = {0, 0, 0, 0};
    std::array<float, 4> specular = {0, 0, 0, 0};
    float power = 0;
};

// One entry of a textures chunk. The size field is the data length in its low 16 bits
// and sizeHighBits in its high 16 bits (which readers ignore).
struct ZolTexture {
    uint8_t kind = 1;
    std::string name;
    uint8_t auxByte = 0;
    uint16_t sizeHighBits = 0;
    std::vector<uint8_t> data;
};

class ZolWriter {
public:
    static constexpr uint16_t CHUNK_GROUP = 0x10;
    static constexpr uint16_t CHUNK_MESH = 0x20;
    static constexpr uint16_t CHUNK_SURFACES = 0x30;
    static constexpr uint16_t CHUNK_INDICES = 0x40;
    static constexpr uint16_t CHUNK_VERTICES = 0x50;
    static constexpr uint16_t CHUNK_ENTITY = 0x80;
    static constexpr uint16_t CHUNK_MATERIALS = 0x90;
    static constexpr uint16_t CHUNK_TEXTURES = 0xA0;

    static constexpr uint16_t FOOTER_LAST_SIBLING = 0xF001;
    static constexpr uint16_t FOOTER_MORE_SIBLINGS = 0x0000;

    static constexpr uint32_t MESH_TRANSFORM = 0x01;
    static constexpr uint32_t MESH_BOUNDS = 0x02;
    static constexpr uint32_t MESH_AUX_VALUE = 0x04;
    static constexpr uint32_t MESH_CUSTOM_DATA = 0x08;

    static constexpr uint32_t SURFACE_AUX_TRIPLE = 0x001;
    static constexpr uint32_t SURFACE_AUX_BYTE = 0x002;
    static constexpr uint32_t SURFACE_BLOCK = 0x004;
    static constexpr uint32_t SURFACE_STYLE = 0x008;
    static constexpr uint32_t SURFACE_TEXTURE_LAYERS = 0x010;
    static constexpr uint32_t SURFACE_MATERIAL_LAYERS = 0x020;
    static constexpr uint32_t SURFACE_AUX_LAYERS_A = 0x040;
    static constexpr uint32_t SURFACE_AUX_LAYERS_B = 0x080;
    static constexpr uint32_t SURFACE_CUSTOM_DATA = 0x100;

    static constexpr uint32_t VERTEX_POSITION = 0x01;
    static constexpr uint32_t VERTEX_AUX_A = 0x02;
    static constexpr uint32_t VERTEX_NORMAL = 0x04;
    static constexpr uint32_t VERTEX_AUX_B = 0x08;
    static constexpr uint32_t VERTEX_AUX_C = 0x10;
    static constexpr uint32_t VERTEX_AUX_D = 0x20;
    static constexpr uint32_t VERTEX_TEXCOORDS = 0x40;
    static constexpr uint32_t VERTEX_LAYOUT = 0x80;

    static constexpr uint8_t PRIMITIVE_STRIP = 0x04;
    static constexpr uint8_t PRIMITIVE_LIST = 0x08;
    static constexpr uint8_t PRIMITIVE_FAN = 0x10;
    static constexpr uint8_t INDEX_16BIT = 0x01;
    static constexpr uint8_t INDEX_SKIP_32BIT = 0x02;

    // Starts the file with its 24-byte header.
    explicit ZolWriter(const ZolHeader& header = ZolHeader());

    // Raw little-endian fields at the end of the file.
    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I16(int16_t value);
    void F32(float value);
    void Floats(const float* values, size_t count);
    void Raw(const void* data, size_t size);
    void Raw(std::string_view text);
    void Zeros(size_t count);
    // Length-prefixed strings without terminator: uint8 (String1) or uint16 (String2) length.
    void String1(std::string_view text);
    void String2(std::string_view text);

    // Opens a chunk inside the innermost open one (or at the top level): writes "HEAD",
    // the id, room for length and child offset, and the author id (at most 255 bytes).
    void BeginChunk(uint16_t id, std::string_view author = {});
    // Ends the open chunk's own payload here: what follows are its child chunks.
    // Without this call the whole body of the chunk counts as payload.
    void BeginChildren();
    // Overrides the length or child offset that EndChunk would store for the innermost
    // open chunk.
    void OverrideLength(uint32_t length);
    void OverrideChildOffset(uint32_t childOffset);
    // Closes the innermost chunk: stores its length and child offset and writes its
    // footer. Without explicit flags the chunk is marked FOOTER_LAST_SIBLING, and that
    // mark becomes FOOTER_MORE_SIBLINGS when another chunk is begun in the same list.
    void EndChunk();
    void EndChunk(uint16_t footerFlags);
    // Chunks begun and not yet ended.
    size_t OpenChunkCount() const;

    // Payload layouts of the chunk kinds, written at the end of the file.
    void GroupPayload(std::string_view name);
    void MeshPayload(const ZolMesh& mesh);
    void SurfaceEntry(const ZolSurface& surface);
    void SurfacesPayload(const std::vector<ZolSurface>& surfaces); // count, then entries
    void IndexList(const ZolIndexList& list);
    void IndicesPayload(const std::vector<ZolIndexList>& lists); // 8 unread bytes, then lists
    void VertexList(const ZolVertexList& list);
    // Format byte, 4 unread bytes, list count, then the lists.
    void VerticesPayload(const std::vector<ZolVertexList>& lists, uint8_t format = 1);
    void EntityPayload(const ZolEntity& entity);
    void MaterialEntry(const ZolMaterial& material);
    void MaterialsPayload(const std::vector<ZolMaterial>& materials); // count, then entries
    void TextureEntry(const ZolTexture& texture);
    void TexturesPayload(const std::vector<ZolTexture>& textures); // count, then entries

    // Whole chunks. MeshChunk writes a mesh chunk holding one surfaces chunk, which holds
    // an indices chunk and a vertices chunk (each left out when its list is empty).
    void MeshChunk(const ZolMesh& mesh, const std::vector<ZolSurface>& surfaces,
                   const std::vector<ZolIndexList>& indexLists, const std::vector<ZolVertexList>& vertexLists);
    void EntityChunk(const ZolEntity& entity, std::string_view author = {});
    void MaterialsChunk(const std::vector<ZolMaterial>& materials);
    void TexturesChunk(const std::vector<ZolTexture>& textures);

    // Overwrites bytes already written (offsets from the start of the file).
    void PatchU8(size_t offset, uint8_t value);
    void PatchU16(size_t offset, uint16_t value);
    void PatchU32(size_t offset, uint32_t value);

    size_t Size() const;
    const std::vector<uint8_t>& Bytes() const;
    // Writes the bytes so far to a file; false when it cannot be written in full.
    bool WriteFile(const std::string& path) const;

private:
    struct PendingChunk {
        size_t start;     // offset of "HEAD"
        size_t bodyStart; // offset just past the author id
        std::optional<size_t> childrenStart;
        std::optional<uint32_t> length;
        std::optional<uint32_t> childOffset;
    };

    void Finish(std::optional<uint16_t> footerFlags);
    PendingChunk& Innermost();

    std::vector<uint8_t> bytes;
    std::vector<PendingChunk> open;
    // For each nesting level, where the automatic last-sibling mark of the list's most
    // recent chunk was written.
    std::vector<std::optional<size_t>> lastSiblingMark;
};
