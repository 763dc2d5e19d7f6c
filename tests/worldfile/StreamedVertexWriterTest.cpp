// The streamed vertex writer: what it writes is the record an ordinary vertex of the same
// values holds, sets inside it, and it moves and is destroyed like one.
#include "worldfile/StreamedVertexWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

using corvane::worldfile::StreamedVertexWriter;

// Runs one test body over four vertex shapes: the position is present each time, the normal and
// the texture coordinates are each on or off. A run lays eight floats out in a byte buffer, lets
// the writer build a vertex in raw storage, and compares its fields with the source values or with
// zero. The vertex is then moved and the old one destroyed by hand, so the coordinate pair has to
// live on in the new object.
struct WriteCase {
    const char* name;
    bool normal, texCoords;
};

class StreamedVertexWriterTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(StreamedVertexWriterTest, WritesTheRecordOfAnOrdinaryVertex)
{
    const WriteCase& c = GetParam();
    const float values[8] = {1.5f, -2, 3, 0.25f, 0.5f, -0.75f, 0.125f, 7};
    uint8_t bytes[1 + sizeof values]; // unaligned, as in the read buffer
    std::memcpy(bytes + 1, values, sizeof values);
    const uint8_t* position = bytes + 1;
    // Position fills bytes 0 to 11, the normal 12 to 23 and the coordinate pair 24 to 31, hence
    // values[3] to values[5] and values[6] to values[7] in the checks. Null marks a part as
    // absent.
    const uint8_t* normal = c.normal ? position + 12 : nullptr;
    const uint8_t* texCoords = c.texCoords ? position + 24 : nullptr;

    alignas(SurfaceVertex) unsigned char memory[sizeof(SurfaceVertex)];
    // Over this pattern a field the writer skipped would not read as zero, so the zero checks
    // cannot pass by luck.
    std::memset(memory, 0xAB, sizeof memory); // whatever the memory held before
    SurfaceVertex* written = reinterpret_cast<SurfaceVertex*>(memory);
    {
        // The inner scope destroys the writer before the first check: the record has to be
        // complete by then.
        StreamedVertexWriter writer;
        writer.Write(written, position, normal, texCoords);
    }

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(written->position[i], values[i]);
        EXPECT_EQ(written->normal[i], c.normal ? values[3 + i] : 0.0f);
    }
    EXPECT_EQ(written->auxValueA, 0u);
    EXPECT_EQ(written->auxValueB, 0u);
    EXPECT_EQ(written->auxValueC, 0u);
    EXPECT_EQ(written->auxValueD, 0u);
    ASSERT_EQ(written->texCoordSetCount, c.texCoords ? 1 : 0);
    if (c.texCoords) {
        const unsigned char* set = reinterpret_cast<const unsigned char*>(written->texCoordSets[0]);
        EXPECT_TRUE(set >= memory && set + 2 * sizeof(float) <= memory + sizeof memory) << "the set lies inside";
        EXPECT_EQ(written->texCoordSets[0][0], values[6]);
        EXPECT_EQ(written->texCoordSets[0][1], values[7]);
    } else {
        EXPECT_EQ(written->texCoordSets, nullptr);
    }

    // Moved away, its set goes with the vertex; destroyed, it frees nothing it does not own.
    SurfaceVertex moved(static_cast<SurfaceVertex&&>(*written));
    // A byte array runs no destructor by itself, so the call is explicit.
    written->~SurfaceVertex();
    ASSERT_EQ(moved.texCoordSetCount, c.texCoords ? 1 : 0);
    if (c.texCoords) {
        EXPECT_EQ(moved.texCoordSets[0][0], values[6]);
        EXPECT_EQ(moved.texCoordSets[0][1], values[7]);
        const unsigned char* set = reinterpret_cast<const unsigned char*>(moved.texCoordSets[0]);
        const unsigned char* inside = reinterpret_cast<const unsigned char*>(&moved);
        EXPECT_TRUE(set >= inside && set < inside + sizeof moved) << "the set moved into the new vertex";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StreamedVertexWriterTest,
                         ::testing::Values(WriteCase{"Position", false, false},
                                           WriteCase{"PositionNormal", true, false},
                                           WriteCase{"PositionTexCoords", false, true},
                                           WriteCase{"PositionNormalTexCoords", true, true}),
                         [](const ::testing::TestParamInfo<WriteCase>& param) { return param.param.name; });

} // namespace
