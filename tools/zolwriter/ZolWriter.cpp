// ZOL world file writer: little-endian fields, chunk framing and the payload layouts.
#include "tools/zolwriter/ZolWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Appends fields to one growing byte buffer and goes back to patch the few values that are known
// only later. BeginChunk pushes a record on the stack of open chunks and leaves zeros for length
// and child offset; Finish pops the record, fills both in and adds the footer. The order for a
// chunk is BeginChunk, payload, BeginChildren if it has children, the child chunks, then EndChunk.
// Sizes are checked before they are narrowed to their field, but a check that fails midway through
// an entry leaves the fields before it in the buffer.
constexpr uint32_t kLayerFlags[] = {ZolWriter::SURFACE_TEXTURE_LAYERS, ZolWriter::SURFACE_MATERIAL_LAYERS,
                                    ZolWriter::SURFACE_AUX_LAYERS_A, ZolWriter::SURFACE_AUX_LAYERS_B};

// The order must match kLayerFlags: SurfaceEntry uses one index for both the flag and its array.
const std::vector<int16_t>& LayerArray(const ZolSurface& surface, size_t index)
{
    const std::vector<int16_t>* arrays[] = {&surface.textureLayers, &surface.materialLayers, &surface.auxLayersA,
                                            &surface.auxLayersB};
    return *arrays[index];
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        throw std::invalid_argument(what);
    }
}

} // namespace

// Six 32-bit words make the 24 bytes, so the first chunk of a file starts at offset 24.
ZolWriter::ZolWriter(const ZolHeader& header)
{
    U32(header.signature);
    U32(header.version);
    U32(header.infoA);
    U32(header.infoB);
    U32(0);
    U32(0);
}

void ZolWriter::U8(uint8_t value) { bytes.push_back(value); }

void ZolWriter::U16(uint16_t value)
{
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

// Low half first, and U16 puts the low byte first: 0x01020304 becomes 04 03 02 01.
void ZolWriter::U32(uint32_t value)
{
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
}

void ZolWriter::I16(int16_t value) { U16(static_cast<uint16_t>(value)); }

// Copies the bit pattern instead of converting the value, so 1.0f goes out as 0x3F800000 and NaN
// or negative zero need no special case.
void ZolWriter::F32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void ZolWriter::Floats(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        F32(values[i]);
    }
}

// A size of 0 appends nothing. The source must not lie inside this writer's own buffer, since a
// vector cannot insert a range of itself.
void ZolWriter::Raw(const void* data, size_t size)
{
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

void ZolWriter::Raw(std::string_view text) { Raw(text.data(), text.size()); }

void ZolWriter::Zeros(size_t count) { bytes.resize(bytes.size() + count, 0); }

// The check comes before the length byte, so a text that is too long leaves the buffer as it was.
// An empty text is a single zero byte.
void ZolWriter::String1(std::string_view text)
{
    Require(text.size() <= 0xFF, "string1 longer than 255 bytes");
    U8(static_cast<uint8_t>(text.size()));
    Raw(text);
}

void ZolWriter::String2(std::string_view text)
{
    Require(text.size() <= 0xFFFF, "string2 longer than 65535 bytes");
    U16(static_cast<uint16_t>(text.size()));
    Raw(text);
}

void ZolWriter::BeginChunk(uint16_t id, std::string_view author)
{
    Require(author.size() <= 0xFF, "author id longer than 255 bytes");
    const size_t level = open.size();
    // An earlier chunk in this same list was marked as the last one, which stops being true now.
    // The mark is then cleared, as the new chunk sets its own when it ends.
    if (level < lastSiblingMark.size() && lastSiblingMark[level]) {
        PatchU16(*lastSiblingMark[level], FOOTER_MORE_SIBLINGS);
        lastSiblingMark[level].reset();
    }
    PendingChunk chunk{};
    chunk.start = bytes.size();
    // Offsets from here: id at 4, length at 6, child offset at 10, author size at 14, author at
    // 15. Finish patches at 6 and 10, so these fields must keep their places.
    Raw("HEAD");
    U16(id);
    U32(0);
    U32(0);
    U8(static_cast<uint8_t>(author.size()));
    Raw(author);
    chunk.bodyStart = bytes.size();
    open.push_back(chunk);
}

ZolWriter::PendingChunk& ZolWriter::Innermost()
{
    if (open.empty()) {
        throw std::logic_error("no chunk is open");
    }
    return open.back();
}

// BeginChunk does not call this itself: a nested chunk begun without it is still written inside
// the parent, but the parent's child offset then points past it to the end of the body.
void ZolWriter::BeginChildren()
{
    PendingChunk& chunk = Innermost();
    Require(!chunk.childrenStart, "children already begun");
    chunk.childrenStart = bytes.size();
}

// Applies to the chunk that is innermost at the time of the call, so a parent's override has to be
// set while none of its children is open. The value is only kept here and replaces the computed
// one in Finish.
void ZolWriter::OverrideLength(uint32_t length) { Innermost().length = length; }

void ZolWriter::OverrideChildOffset(uint32_t childOffset) { Innermost().childOffset = childOffset; }

void ZolWriter::EndChunk() { Finish(std::nullopt); }

void ZolWriter::EndChunk(uint16_t footerFlags) { Finish(footerFlags); }

void ZolWriter::Finish(std::optional<uint16_t> footerFlags)
{
    // A copy, because pop_back destroys the record. With no chunk open, Innermost throws before
    // anything has changed.
    const PendingChunk chunk = Innermost();
    open.pop_back();
    // Both sizes count from just past the author id and leave out the footer. A group named
    // "level" has a payload of 1 + 5 = 6 bytes, so its child offset is 6 while its length also
    // covers its children with their frames. Without BeginChildren the two values are equal.
    const size_t body = bytes.size() - chunk.bodyStart;
    const size_t payload = (chunk.childrenStart ? *chunk.childrenStart : bytes.size()) - chunk.bodyStart;
    PatchU32(chunk.start + 6, chunk.length ? *chunk.length : static_cast<uint32_t>(body));
    PatchU32(chunk.start + 10, chunk.childOffset ? *chunk.childOffset : static_cast<uint32_t>(payload));
    Raw("FOOT");
    const size_t flagsAt = bytes.size();
    U16(footerFlags ? *footerFlags : FOOTER_LAST_SIBLING);

    // The lists nested inside this chunk are complete; this chunk's own list may go on.
    const size_t level = open.size();
    // Shrinking drops the marks of deeper levels; otherwise the first child of the next chunk
    // would patch the footer of a child of this one. Growing fills skipped levels with empty
    // marks.
    lastSiblingMark.resize(level + 1);
    // Explicit flags leave no mark, so a later sibling does not overwrite them.
    lastSiblingMark[level] = footerFlags ? std::nullopt : std::optional<size_t>(flagsAt);
}

size_t ZolWriter::OpenChunkCount() const { return open.size(); }

void ZolWriter::GroupPayload(std::string_view name) { String1(name); }

void ZolWriter::MeshPayload(const ZolMesh& mesh)
{
    String1(mesh.name);
    Zeros(8);
    U32(mesh.componentFlags);
    if (mesh.componentFlags & MESH_TRANSFORM) {
        Floats(mesh.transform.data(), mesh.transform.size());
    }
    if (mesh.componentFlags & MESH_BOUNDS) {
        Floats(mesh.boundsMin.data(), mesh.boundsMin.size());
        Floats(mesh.boundsMax.data(), mesh.boundsMax.size());
    }
    if (mesh.componentFlags & MESH_AUX_VALUE) {
        U32(mesh.auxValue);
    }
    if (mesh.componentFlags & MESH_CUSTOM_DATA) {
        Require(mesh.customData.size() <= 0xFFFF, "mesh custom data longer than 65535 bytes");
        U16(static_cast<uint16_t>(mesh.customData.size()));
        Raw(mesh.customData.data(), mesh.customData.size());
    }
}

// The parts have a fixed order that is not the order of the flag bits: the style (0x008) comes
// before the block (0x004). Data whose flag is not set is neither checked nor written.
void ZolWriter::SurfaceEntry(const ZolSurface& surface)
{
    const uint32_t flags = surface.surfaceFlags;
    U32(flags);
    if (flags & SURFACE_AUX_TRIPLE) {
        for (uint32_t value : surface.auxTriple) {
            U32(value);
        }
    }
    if (flags & SURFACE_AUX_BYTE) {
        U8(surface.auxByte);
    }
    if (flags & SURFACE_STYLE) {
        U32(surface.style);
    }
    if (flags & SURFACE_BLOCK) {
        Require(surface.blockData.size() <= 0xFFFF, "tagged block longer than 65535 bytes");
        U8(surface.blockKind);
        U16(static_cast<uint16_t>(surface.blockData.size()));
        Raw(surface.blockData.data(), surface.blockData.size());
    }
    // Stays empty when no layer flag is set, and then no count byte is written at all; flagged but
    // empty arrays give a count of 0.
    std::optional<size_t> layerCount;
    for (size_t i = 0; i < 4; ++i) {
        if (flags & kLayerFlags[i]) {
            const size_t size = LayerArray(surface, i).size();
            Require(!layerCount || *layerCount == size, "flagged layer arrays differ in size");
            layerCount = size;
        }
    }
    if (layerCount) {
        Require(*layerCount <= 0xFF, "more than 255 layers");
        U8(static_cast<uint8_t>(*layerCount));
        // One count serves all flagged arrays, which follow whole, one after another. Two flagged
        // arrays of 3 layers take 1 + 2 * 3 * 2 = 13 bytes.
        for (size_t i = 0; i < 4; ++i) {
            if (flags & kLayerFlags[i]) {
                for (int16_t value : LayerArray(surface, i)) {
                    I16(value);
                }
            }
        }
    }
    if (flags & SURFACE_CUSTOM_DATA) {
        Require(surface.customData.size() <= 0xFFFF, "surface custom data longer than 65535 bytes");
        U16(static_cast<uint16_t>(surface.customData.size()));
        Raw(surface.customData.data(), surface.customData.size());
    }
}

void ZolWriter::SurfacesPayload(const std::vector<ZolSurface>& surfaces)
{
    U32(static_cast<uint32_t>(surfaces.size()));
    for (const ZolSurface& surface : surfaces) {
        SurfaceEntry(surface);
    }
}

void ZolWriter::IndexList(const ZolIndexList& list)
{
    Require(list.indices.size() <= 0xFFFF, "more than 65535 indices in one list");
    U16(static_cast<uint16_t>(list.indices.size()));
    U8(list.flags);
    U8(list.type);
    // The two flags work in opposite directions: for type 1 a set INDEX_16BIT narrows the entries,
    // for other types a set INDEX_SKIP_32BIT widens them.
    const bool narrow = list.type == 1 ? (list.flags & INDEX_16BIT) != 0 : (list.flags & INDEX_SKIP_32BIT) == 0;
    for (uint32_t index : list.indices) {
        if (narrow) {
            Require(index <= 0xFFFF, "index does not fit 16 bits");
            U16(static_cast<uint16_t>(index));
        } else {
            U32(index);
        }
    }
}

// No list count is stored; the lists simply run on to the end of the payload.
void ZolWriter::IndicesPayload(const std::vector<ZolIndexList>& lists)
{
    Zeros(8);
    for (const ZolIndexList& list : lists) {
        IndexList(list);
    }
}

void ZolWriter::VertexList(const ZolVertexList& list)
{
    Require(list.vertices.size() <= 0xFFFF, "more than 65535 vertices in one list");
    const uint32_t flags = list.vertexFlags;
    U8(list.primitive);
    U16(static_cast<uint16_t>(list.vertices.size()));
    U32(flags);
    // Floats each vertex must supply. The layout table replaces the default of 2 with the sum of
    // its set sizes, and it is written even when VERTEX_TEXCOORDS is not set.
    size_t coordinateFloats = 2;
    if (flags & VERTEX_LAYOUT) {
        Require(list.texCoordDims.size() <= 0xFF, "more than 255 coordinate sets");
        U8(static_cast<uint8_t>(list.texCoordDims.size()));
        Raw(list.texCoordDims.data(), list.texCoordDims.size());
        coordinateFloats = 0;
        for (uint8_t dims : list.texCoordDims) {
            coordinateFloats += dims;
        }
    }
    for (const ZolVertex& vertex : list.vertices) {
        if (flags & VERTEX_POSITION) {
            Floats(vertex.position.data(), 3);
        }
        if (flags & VERTEX_AUX_A) {
            U32(vertex.auxValueA);
        }
        if (flags & VERTEX_NORMAL) {
            Floats(vertex.normal.data(), 3);
        }
        if (flags & VERTEX_AUX_B) {
            U32(vertex.auxValueB);
        }
        if (flags & VERTEX_AUX_C) {
            U32(vertex.auxValueC);
        }
        if (flags & VERTEX_AUX_D) {
            U32(vertex.auxValueD);
        }
        if (flags & VERTEX_TEXCOORDS) {
            Require(vertex.texCoords.size() == coordinateFloats, "texture coordinates do not match the layout");
            Floats(vertex.texCoords.data(), vertex.texCoords.size());
        }
    }
}

void ZolWriter::VerticesPayload(const std::vector<ZolVertexList>& lists, uint8_t format)
{
    U8(format);
    Zeros(4);
    U32(static_cast<uint32_t>(lists.size()));
    for (const ZolVertexList& list : lists) {
        VertexList(list);
    }
}

void ZolWriter::EntityPayload(const ZolEntity& entity)
{
    U16(entity.typeId);
    String1(entity.name);
    Zeros(4);
    Floats(entity.transform.data(), entity.transform.size());
    U32(static_cast<uint32_t>(entity.data.size()));
    Raw(entity.data.data(), entity.data.size());
}

void ZolWriter::MaterialEntry(const ZolMaterial& material)
{
    String1(material.name);
    Floats(material.diffuse.data(), 4);
    Floats(material.ambient.data(), 4);
    Floats(material.emissive.data(), 4);
    Floats(material.specular.data(), 4);
    F32(material.power);
}

void ZolWriter::MaterialsPayload(const std::vector<ZolMaterial>& materials)
{
    U32(static_cast<uint32_t>(materials.size()));
    for (const ZolMaterial& material : materials) {
        MaterialEntry(material);
    }
}

// The two 16-bit fields after auxByte form one little-endian 32-bit size: 3 data bytes with
// sizeHighBits 1 read as 0x00010003.
void ZolWriter::TextureEntry(const ZolTexture& texture)
{
    Require(texture.data.size() <= 0xFFFF, "texture data longer than 65535 bytes");
    U8(texture.kind);
    String2(texture.name);
    U8(texture.auxByte);
    U16(static_cast<uint16_t>(texture.data.size()));
    U16(texture.sizeHighBits);
    Raw(texture.data.data(), texture.data.size());
}

void ZolWriter::TexturesPayload(const std::vector<ZolTexture>& textures)
{
    U32(static_cast<uint32_t>(textures.size()));
    for (const ZolTexture& texture : textures) {
        TextureEntry(texture);
    }
}

void ZolWriter::MeshChunk(const ZolMesh& mesh, const std::vector<ZolSurface>& surfaces,
                          const std::vector<ZolIndexList>& indexLists, const std::vector<ZolVertexList>& vertexLists)
{
    BeginChunk(CHUNK_MESH);
    MeshPayload(mesh);
    BeginChildren();
    BeginChunk(CHUNK_SURFACES);
    SurfacesPayload(surfaces);
    // With both lists empty no child follows, and the child offset equals the length, just as
    // without this call.
    BeginChildren();
    if (!indexLists.empty()) {
        BeginChunk(CHUNK_INDICES);
        IndicesPayload(indexLists);
        EndChunk();
    }
    if (!vertexLists.empty()) {
        // Beginning this chunk turns the footer of the indices chunk, if there is one, into
        // FOOTER_MORE_SIBLINGS.
        BeginChunk(CHUNK_VERTICES);
        VerticesPayload(vertexLists);
        EndChunk();
    }
    EndChunk();
    EndChunk();
}

void ZolWriter::EntityChunk(const ZolEntity& entity, std::string_view author)
{
    BeginChunk(CHUNK_ENTITY, author);
    EntityPayload(entity);
    EndChunk();
}

void ZolWriter::MaterialsChunk(const std::vector<ZolMaterial>& materials)
{
    BeginChunk(CHUNK_MATERIALS);
    MaterialsPayload(materials);
    EndChunk();
}

void ZolWriter::TexturesChunk(const std::vector<ZolTexture>& textures)
{
    BeginChunk(CHUNK_TEXTURES);
    TexturesPayload(textures);
    EndChunk();
}

void ZolWriter::PatchU8(size_t offset, uint8_t value)
{
    if (offset >= bytes.size()) {
        throw std::out_of_range("patch beyond the end of the file");
    }
    bytes[offset] = value;
}

// The highest byte goes first so that its bounds check fails before any byte has changed. PatchU32
// does the same: at offset 22 of a 24-byte file it tests offset 25 first and throws.
void ZolWriter::PatchU16(size_t offset, uint16_t value)
{
    PatchU8(offset + 1, static_cast<uint8_t>(value >> 8));
    PatchU8(offset, static_cast<uint8_t>(value));
}

void ZolWriter::PatchU32(size_t offset, uint32_t value)
{
    PatchU16(offset + 2, static_cast<uint16_t>(value >> 16));
    PatchU16(offset, static_cast<uint16_t>(value));
}

size_t ZolWriter::Size() const { return bytes.size(); }

// Refers to the live buffer: later writes show through it and may move the data, which invalidates
// pointers and iterators into it.
const std::vector<uint8_t>& ZolWriter::Bytes() const { return bytes; }

bool ZolWriter::WriteFile(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then. On failure a partial file can
    // remain.
    return std::fclose(file) == 0 && written;
}
