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
