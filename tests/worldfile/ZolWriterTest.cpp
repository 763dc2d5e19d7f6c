// Byte-level checks of the ZOL writer: header, chunk framing with automatic footer flags,
// the entry layouts whose widths depend on flags, and refusal of inconsistent input.
#include "tools/zolwriter/ZolWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Only the top byte needs the cast: the others are promoted to int, where shifting a byte of 0x80
// or more by 24 would reach the sign bit. Nothing checks the offset, so tests assert the buffer
// size before reading fields from it.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | uint32_t(bytes[offset + 3]) << 24;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset, size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, size);
}

TEST(ZolWriter, WritesDefaultAndCustomHeaders)
{
    // Four little-endian 32-bit values and eight zero bytes make up the 24-byte header. The bytes
    // 0, 0, 0, 2 are therefore the second value, 0x02000000.
    const std::vector<uint8_t> expected = {'Z', 'Z', 'O', 'L', 0, 0, 0, 2, 0, 0, 0, 0,
                                           0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ZolWriter().Bytes(), expected);

    ZolWriter custom(ZolHeader{0x11223344, 0x0200FFFF, 7, 9});
    const std::vector<uint8_t>& bytes = custom.Bytes();
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(U32At(bytes, 0), 0x11223344u);
    EXPECT_EQ(U32At(bytes, 4), 0x0200FFFFu);
    EXPECT_EQ(U32At(bytes, 8), 7u);
    EXPECT_EQ(U32At(bytes, 12), 9u);
}

// Top level: A (author "AB", payload 3 bytes, one child C) then B. C is the last of its
// own list, A is followed by B, B ends the top-level list.
TEST(ZolWriter, FramesNestedChunksAndMarksLastSiblings)
{
    ZolWriter writer;
    writer.BeginChunk(0x1234, "AB");
    writer.Raw("xyz");
    writer.BeginChildren();
    writer.BeginChunk(0x0020);
    writer.U8(0x55);
    writer.EndChunk();
    writer.EndChunk();
    // A is already closed here, yet its footer must say that a sibling follows. The automatic flag
    // thus depends on calls made after EndChunk, and closing B with nothing after it leaves B
    // marked as last.
    writer.BeginChunk(0x0030);
    writer.EndChunk();
    EXPECT_EQ(writer.OpenChunkCount(), 0u);

    const std::vector<uint8_t>& bytes = writer.Bytes();
    const size_t a = 24;
    // The 15 bytes before the author text are a 4-byte tag, a 2-byte type, a 4-byte length, a
    // 4-byte child offset and the 1-byte author length. With the header in front this gives aBody
    // 41, c 44, cFooter 60, aFooter 66, b 72 and a total size of 93.
    const size_t aBody = a + 15 + 2;
    const size_t c = aBody + 3;
    const size_t cFooter = c + 15 + 1;
    const size_t aFooter = cFooter + 6;
    const size_t b = aFooter + 6;
    ASSERT_EQ(bytes.size(), b + 15 + 6);

    EXPECT_EQ(TextAt(bytes, a, 4), "HEAD");
    EXPECT_EQ(U16At(bytes, a + 4), 0x1234);
    // The length runs from the end of the author text to the chunk's own footer, and so includes
    // whole children: 3 payload bytes plus 15 + 1 + 6 for C is 25.
    EXPECT_EQ(U32At(bytes, a + 6), aFooter - aBody);
    // Children start at this offset from the body, just past the 3 bytes of "xyz".
    EXPECT_EQ(U32At(bytes, a + 10), 3u);
    EXPECT_EQ(bytes[a + 14], 2);
    EXPECT_EQ(TextAt(bytes, a + 15, 2), "AB");
    EXPECT_EQ(TextAt(bytes, aBody, 3), "xyz");

    EXPECT_EQ(U32At(bytes, c + 6), 1u);
    // C never calls BeginChildren, so its child offset equals its full length, 1.
    EXPECT_EQ(U32At(bytes, c + 10), 1u);
    EXPECT_EQ(TextAt(bytes, cFooter, 4), "FOOT");
    EXPECT_EQ(U16At(bytes, cFooter + 4), ZolWriter::FOOTER_LAST_SIBLING);
    EXPECT_EQ(TextAt(bytes, aFooter, 4), "FOOT");
    EXPECT_EQ(U16At(bytes, aFooter + 4), ZolWriter::FOOTER_MORE_SIBLINGS);

    EXPECT_EQ(U32At(bytes, b + 6), 0u);
    EXPECT_EQ(U32At(bytes, b + 10), 0u);
    EXPECT_EQ(U16At(bytes, b + 15 + 4), ZolWriter::FOOTER_LAST_SIBLING);
}

TEST(ZolWriter, KeepsExplicitFlagsAndOverrides)
{
    ZolWriter writer;
    writer.BeginChunk(0x10);
    // Overrides change only the stored numbers. No payload is written, so the footer still sits at
    // 24 + 15 whatever the length field claims.
    writer.OverrideLength(1000);
    writer.OverrideChildOffset(7);
    // The second chunk is there to tempt the writer into marking this footer as followed by a
    // sibling; an explicit flag value has to survive that.
    writer.EndChunk(0x1234);
    writer.BeginChunk(0x10);
    writer.EndChunk();
    const std::vector<uint8_t>& bytes = writer.Bytes();
    EXPECT_EQ(U32At(bytes, 24 + 6), 1000u);
    EXPECT_EQ(U32At(bytes, 24 + 10), 7u);
    EXPECT_EQ(U16At(bytes, 24 + 15 + 4), 0x1234);
}

TEST(ZolWriter, WritesFlagDependentWidths)
{
    // Each size is written as a sum of its parts, so a mismatch can be traced to one field.
    struct Case {
        const char* name;
        std::function<void(ZolWriter&)> write;
        size_t size;
    };
    const std::vector<Case> cases = {
        {"stored 16-bit indices",
         [](ZolWriter& w) {
             w.IndexList({ZolWriter::INDEX_16BIT, 1, {1, 2, 3}});
         },
         4 + 6},
        {"stored 32-bit indices",
         [](ZolWriter& w) {
             w.IndexList({0, 1, {1, 2, 3}});
         },
         4 + 12},
        {"skipped narrow indices",
         [](ZolWriter& w) {
             // With 0 as the second member the indices still take space: 2 bytes each here, while
             // the next case needs INDEX_SKIP_32BIT to get 4.
             w.IndexList({ZolWriter::INDEX_16BIT, 0, {1, 2}});
         },
         4 + 4},
        {"skipped wide indices",
         [](ZolWriter& w) {
             w.IndexList({ZolWriter::INDEX_SKIP_32BIT, 0, {1, 2}});
         },
         4 + 8},
        {"default coordinate layout",
         [](ZolWriter& w) {
             ZolVertexList list{
                 ZolWriter::PRIMITIVE_LIST, ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_TEXCOORDS, {}, {}};
             // Only the position (12 bytes) and two coordinates (8 bytes) are flagged, so the
             // other members add nothing to the size.
             list.vertices.push_back({{1, 2, 3}, 0, {0, 0, 0}, 0, 0, 0, {0.5f, 0.25f}});
             w.VertexList(list);
         },
         7 + 12 + 8},
        {"explicit coordinate layout",
         [](ZolWriter& w) {
             // The layout entries 3, 0 and 1 add up to the four coordinates supplied, 16 bytes.
             // Without VERTEX_POSITION the position takes no space.
             ZolVertexList list{
                 0, ZolWriter::VERTEX_LAYOUT | ZolWriter::VERTEX_TEXCOORDS | ZolWriter::VERTEX_AUX_D, {3, 0, 1}, {}};
             list.vertices.push_back({{}, 0, {}, 0, 0, 9, {1, 2, 3, 4}});
             w.VertexList(list);
         },
         7 + 1 + 3 + 4 + 16},
        {"surface with every part",
         [](ZolWriter& w) {
             ZolSurface s;
             s.surfaceFlags = 0x1FF;
             s.blockData = {1, 2};
             // All four arrays get the same two entries because the writer refuses layer arrays of
             // different sizes.
             s.textureLayers = s.materialLayers = s.auxLayersA = s.auxLayersB = {1, 2};
             s.customData = {9};
             w.SurfaceEntry(s);
         },
         4 + 12 + 1 + 4 + 3 + 2 + 1 + 16 + 2 + 1},
        {"texture entry",
         [](ZolWriter& w) {
             w.TextureEntry({1, "a.png", 0, 0, {1, 2, 3}});
         },
         1 + 2 + 5 + 1 + 4 + 3},
        {"material entry",
         [](ZolWriter& w) {
             w.MaterialEntry({"m", {}, {}, {}, {}, 2});
         },
         2 + 68},
        {"entity payload",
         [](ZolWriter& w) {
             w.EntityPayload({16, "lamp", {}, {1, 2}});
         },
         2 + 5 + 4 + 64 + 4 + 2},
        {"mesh with every part",
         [](ZolWriter& w) {
             ZolMesh mesh;
             mesh.name = "m";
             mesh.componentFlags = 0x0F;
             mesh.customData = {1, 2, 3};
             w.MeshPayload(mesh);
         },
         2 + 8 + 4 + 64 + 24 + 4 + 2 + 3},
    };
    for (const Case& c : cases) {
        ZolWriter writer;
        c.write(writer);
        // A new writer already holds the 24-byte header, which is not part of the entry.
        EXPECT_EQ(writer.Size() - 24, c.size) << c.name;
    }
}

TEST(ZolWriter, RefusesInconsistentInput)
{
    const std::vector<std::pair<const char*, std::function<void(ZolWriter&)>>> cases = {
        {"long string1", [](ZolWriter& w) { w.String1(std::string(256, 'a')); }},
        {"long author", [](ZolWriter& w) { w.BeginChunk(0x80, std::string(256, 'a')); }},
        {"end without open chunk", [](ZolWriter& w) { w.EndChunk(); }},
        {"wide index in a 16-bit list",
         [](ZolWriter& w) {
             // 70000 is above 65535 and would be cut to 4464 in 16 bits, silently pointing at
             // another vertex.
             w.IndexList({ZolWriter::INDEX_16BIT, 1, {70000}});
         }},
        {"layer arrays of different sizes",
         [](ZolWriter& w) {
             ZolSurface s;
             s.surfaceFlags = ZolWriter::SURFACE_TEXTURE_LAYERS | ZolWriter::SURFACE_MATERIAL_LAYERS;
             // The material layers are flagged but left empty, so the counts are 1 and 0.
             s.textureLayers = {1};
             w.SurfaceEntry(s);
         }},
        {"coordinates not matching the layout",
         [](ZolWriter& w) {
             // The flag asks for coordinates, and with no explicit layout that means two, but the
             // default vertex brings none.
             ZolVertexList list{0, ZolWriter::VERTEX_TEXCOORDS, {}, {ZolVertex{}}};
             w.VertexList(list);
         }},
    };
    for (const auto& [name, write] : cases) {
        ZolWriter writer;
        // Any exception type passes. Each case has its own writer, so whatever state a refused
        // call leaves behind cannot affect the next one.
        EXPECT_ANY_THROW(write(writer)) << name;
    }
}

} // namespace
