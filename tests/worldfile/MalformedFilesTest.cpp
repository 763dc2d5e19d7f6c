// Hostile and damaged world files: counts the chunk cannot hold, payloads running off
// the end of the file, and every truncation of a valid world. Each must end in a
// CHUNKERR_* code without a crash, a large allocation or a leak (run under ASan).
#include "worldfile/WorldFileLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/worldfile/WorldFileTestSupport.h"
#include "tools/zolwriter/ZolExamples.h"
#include "tools/zolwriter/ZolWriter.h"

namespace corvane::testing {
namespace {

uint32_t Load(const std::vector<uint8_t>& bytes, uint32_t options = 0)
{
    TempWorldFile file(bytes);
    WorldFileLoader loader;
    return ThrownCode([&] { loader.Load(file.Path(), options); });
}

// A mesh with one surface, whose surfaces chunk holds the given child payload.
void MeshWithChild(ZolWriter& w, uint16_t childId, const std::function<void(ZolWriter&)>& payload)
{
    w.BeginChunk(ZolWriter::CHUNK_MESH);
    w.MeshPayload(ZolMesh{});
    w.BeginChildren();
    w.BeginChunk(ZolWriter::CHUNK_SURFACES);
    w.SurfacesPayload({ZolSurface{}});
    w.BeginChildren();
    w.BeginChunk(childId);
    payload(w);
    w.EndChunk();
    w.EndChunk();
    w.EndChunk();
}

TEST(MalformedFiles, ExampleWorldsLoad)
{
    for (const ZolWriter& world : ExampleWorlds()) {
        EXPECT_EQ(Load(world.Bytes()), 0u);
        EXPECT_EQ(Load(world.Bytes(), LOAD_GROUPS), 0u);
    }
}

// Each count is far larger than its chunk's bytes: it must be refused before records
// are made for it (a million records here would show as a slow test and a big heap).
TEST(MalformedFiles, RefusesCountsTheChunkCannotHold)
{
    struct Case {
        const char* name;
        std::function<void(ZolWriter&)> write;
    };
    const Case cases[] = {
        {"a million materials in 40 bytes",
         [](ZolWriter& w) {
             w.BeginChunk(ZolWriter::CHUNK_MATERIALS);
             w.U32(1000000);
             w.Zeros(36);
             w.EndChunk();
         }},
        {"a billion textures",
         [](ZolWriter& w) {
             w.BeginChunk(ZolWriter::CHUNK_TEXTURES);
             w.U32(1000000000);
             w.Zeros(16);
             w.EndChunk();
         }},
        {"four billion surfaces",
         [](ZolWriter& w) {
             w.BeginChunk(ZolWriter::CHUNK_MESH);
             w.MeshPayload(ZolMesh{});
             w.BeginChildren();
             w.BeginChunk(ZolWriter::CHUNK_SURFACES);
             w.U32(0xFFFFFFFF);
             w.Zeros(8);
             w.EndChunk();
             w.EndChunk();
         }},
        {"entity data of 4 GiB",
         [](ZolWriter& w) {
             w.BeginChunk(ZolWriter::CHUNK_ENTITY);
             w.U16(16);
             w.String1("");
             w.Zeros(4 + 64);
             w.U32(0xFFFFFFFF);
             w.EndChunk();
         }},
        {"index list longer than its chunk",
         [](ZolWriter& w) {
             MeshWithChild(w, ZolWriter::CHUNK_INDICES, [](ZolWriter& p) {
                 p.Zeros(8);
                 p.U16(0xFFFF);
                 p.U8(0);
                 p.U8(1);
             });
         }},
        {"skipped index list longer than its chunk",
         [](ZolWriter& w) {
             MeshWithChild(w, ZolWriter::CHUNK_INDICES, [](ZolWriter& p) {
                 p.Zeros(8);
                 p.U16(0xFFFF);
                 p.U8(2);
                 p.U8(0);
             });
         }},
        {"vertices without parts",
         [](ZolWriter& w) {
             MeshWithChild(w, ZolWriter::CHUNK_VERTICES, [](ZolWriter& p) {
                 p.U8(1);
                 p.Zeros(4);
                 p.U32(1);
                 p.U8(0);
                 p.U16(0xFFFF);
                 p.U32(0);
             });
         }},
        {"vertex coordinates longer than the chunk",
         [](ZolWriter& w) {
             MeshWithChild(w, ZolWriter::CHUNK_VERTICES, [](ZolWriter& p) {
                 p.U8(1);
                 p.Zeros(4);
                 p.U32(1);
                 p.U8(0);
                 p.U16(1);
                 p.U32(0xC0);
                 p.U8(255);
                 p.Raw(std::vector<uint8_t>(255, 255).data(), 255);
             });
         }},
    };
    for (const Case& c : cases) {
        ZolWriter writer;
        c.write(writer);
        EXPECT_EQ(Load(writer.Bytes()), CHUNKERR_NOMEMORY) << c.name;
    }
}

// A mesh of surfaceCount surfaces whose vertices chunk holds the lists that writeLists
// writes, followed by padding bytes that no list reads.
ZolWriter MeshWithVertexLists(uint32_t surfaceCount, const std::function<void(ZolWriter&)>& writeLists, size_t padding)
{
    ZolWriter w;
    w.BeginChunk(ZolWriter::CHUNK_MESH);
    w.MeshPayload(ZolMesh{});
    w.BeginChildren();
    w.BeginChunk(ZolWriter::CHUNK_SURFACES);
    w.SurfacesPayload(std::vector<ZolSurface>(surfaceCount));
    w.BeginChildren();
    w.BeginChunk(ZolWriter::CHUNK_VERTICES);
    w.U8(1);
    w.Zeros(4);
    w.U32(surfaceCount);
    writeLists(w);
    w.Zeros(padding);
    w.EndChunk();
    w.EndChunk();
    w.EndChunk();
    return w;
}

// Memory the vertex records of a load hold, their coordinate sets included.
uint64_t VertexMemory(const WorldFileLoader& loader)
{
    uint64_t bytes = 0;
    for (const WorldMesh* mesh : loader.meshes) {
        for (uint32_t s = 0; s < mesh->surfaceCount; ++s) {
            const MeshSurface* surface = mesh->surfaces[s];
            for (uint16_t v = 0; v < surface->vertexCount; ++v) {
                const SurfaceVertex& vertex = surface->vertices[v];
                bytes += sizeof(SurfaceVertex);
                if (vertex.texCoordSets) {
                    bytes += TexCoordLayout(vertex.texCoordSetCount, surface->texCoordDims).HeapBytes();
                }
            }
        }
    }
    return bytes;
}

// Vertices that take no bytes in the file still cost a record each (and a block of
// set pointers with many sets): a file of some 68 KB used to make the reader allocate
// 1.2 GB. Whatever such a file holds, its vertices may take only a bounded multiple of
// the file's size, and the list that would pass it is refused.
TEST(MalformedFiles, VerticesWithoutBytesCannotMakeASmallFileAllocateMuch)
{
    struct Case {
        const char* name;
        ZolWriter file;
    };
    const Case cases[] = {
        {"255 lists of 65535 vertices without parts", MeshWithVertexLists(
                                                          255,
                                                          [](ZolWriter& w) {
                                                              for (int list = 0; list < 255; ++list) {
                                                                  w.U8(0);
                                                                  w.U16(0xFFFF);
                                                                  w.U32(0);
                                                              }
                                                          },
                                                          65535)},
        {"lists of 65535 vertices with 255 coordinate sets of dimension 0",
         MeshWithVertexLists(
             8,
             [](ZolWriter& w) {
                 for (int list = 0; list < 8; ++list) {
                     w.U8(0);
                     w.U16(0xFFFF);
                     w.U32(ZolWriter::VERTEX_LAYOUT | ZolWriter::VERTEX_TEXCOORDS);
                     w.U8(255);
                     w.Zeros(255);
                 }
             },
             65535)},
    };
    for (const Case& c : cases) {
        TempWorldFile file(c.file.Bytes());
        for (uint32_t options : {0u, LOAD_GROUPS}) {
            WorldFileLoader loader;
            EXPECT_EQ(ThrownCode([&] { loader.Load(file.Path(), options); }), CHUNKERR_NOMEMORY) << c.name;
            EXPECT_LE(VertexMemory(loader), VERTEX_MEMORY_PER_CHUNK_BYTE * c.file.Size()) << c.name;
        }
    }
}

// The bound is on the chunk as a whole: short lists of vertices without bytes, with
// nothing behind them in the chunk, and long lists of small vertices load.
TEST(MalformedFiles, VertexMemoryBoundLeavesSmallListsAlone)
{
    struct Case {
        const char* name;
        uint32_t flags;
        uint16_t count;
        size_t vertexBytes;
    };
    const Case cases[] = {
        {"3 vertices without parts", 0, 3, 0},
        {"65535 vertices of one 4-byte value", ZolWriter::VERTEX_AUX_A, 0xFFFF, 4},
    };
    for (const Case& c : cases) {
        const ZolWriter writer = MeshWithVertexLists(
            1,
            [&c](ZolWriter& w) {
                w.U8(0);
                w.U16(c.count);
                w.U32(c.flags);
                w.Zeros(c.count * c.vertexBytes);
            },
            0);
        TempWorldFile file(writer.Bytes());
        WorldFileLoader loader;
        ASSERT_EQ(ThrownCode([&] { loader.Load(file.Path(), 0); }), 0u) << c.name;
        EXPECT_EQ(loader.meshes[0]->surfaces[0]->vertexCount, c.count) << c.name;
    }
}

TEST(MalformedFiles, PayloadRunningOffTheEndOfTheFileFails)
{
    // The last chunk's entity reads its transform past its own footer and off the file.
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_ENTITY);
    writer.U16(16);
    writer.String1("lamp");
    writer.EndChunk();
    EXPECT_EQ(Load(writer.Bytes()), CHUNKERR_BADTAG);
}

// Every cut of a valid world either leaves no chunk to walk (a header that passes, then
// less than a whole "HEAD" tag) or fails with a CHUNKERR_* code; never a crash.
TEST(MalformedFiles, EveryTruncationFailsCleanly)
{
    for (const ZolWriter& example : ExampleWorlds()) {
        const std::vector<uint8_t> world = example.Bytes();
        for (uint32_t options : {0u, LOAD_GROUPS}) {
            for (size_t length = 0; length < world.size(); ++length) {
                const std::vector<uint8_t> cut(world.begin(), world.begin() + static_cast<std::ptrdiff_t>(length));
                const uint32_t code = Load(cut, options);
                if (length < 16) {
                    EXPECT_EQ(code, CHUNKERR_BADFILE) << length;
                } else if (length < 24 + 4) {
                    EXPECT_EQ(code, 0u) << length;
                } else {
                    EXPECT_TRUE(code >= CHUNKERR_BADFILE && code <= CHUNKERR_NOTOPEN) << length << " " << code;
                }
            }
        }
    }
}

} // namespace
} // namespace corvane::testing
