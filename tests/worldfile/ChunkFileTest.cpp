// ChunkFile: the header test, opening, the depth-first walk and its dispatch rules, the
// framing the walk refuses, and the string and tagged-block readers.
#include "worldfile/ChunkFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/worldfile/WorldFileTestSupport.h"
#include "tools/zolwriter/ZolWriter.h"

namespace corvane::testing {
namespace {

// Records every dispatched chunk as "id" (or "?id" when no handler took it) and walks
// the children of the ids it is told to.
class RecordingChunkFile : public ChunkFile {
public:
    // Visits are in dispatch order, handled and unhandled chunks in one list, so a test can
    // compare the whole walk at once.
    std::vector<std::string> visits;
    std::set<uint16_t> walked;
    // Optional; runs in each handled chunk before its children are walked, so a test can move the
    // file position there.
    std::function<void(ChunkFile&)> payloadReader;

    explicit RecordingChunkFile(std::set<uint16_t> handled, std::set<uint16_t> walkedIds = {})
        : walked(std::move(walkedIds))
    {
        for (uint16_t id : handled) {
            // All ids share one callback and pass this object as user data, so the object must
            // stay where it is while it is in use.
            RegisterHandler(id, &RecordingChunkFile::OnChunk, this);
        }
    }
    void OnUnhandledChunk(OpenChunk* chunk, ChunkParent* parent) override
    {
        visits.push_back("?" + std::to_string(chunk->header.id));
        // The base class still does its own work, so recording does not change how an unhandled
        // chunk is treated.
        ChunkFile::OnUnhandledChunk(chunk, parent);
    }
    void Walk(const char* path)
    {
        Open(path, MODE_READ, nullptr);
        ProcessChunks(nullptr);
    }

private:
    // Static because handlers are registered as plain function pointers; the object comes back
    // through userData.
    static int OnChunk(void* userData, OpenChunk* chunk, ChunkParent*)
    {
        RecordingChunkFile* self = static_cast<RecordingChunkFile*>(userData);
        self->visits.push_back(std::to_string(chunk->header.id));
        if (self->payloadReader) {
            self->payloadReader(*self);
        }
        // Children are visited only if the handler asks for it. An id outside the set is recorded
        // and its subtree passed over.
        if (self->walked.count(chunk->header.id)) {
            ChunkParent parent{chunk->header.id, nullptr};
            self->DispatchChunks(&parent);
        }
        return 0;
    }
};

std::vector<std::string> Visits(const ZolWriter& writer, std::set<uint16_t> handled, std::set<uint16_t> walked = {})
{
    // The temporary file is declared before the reader, so it outlives the reader that has it
    // open.
    TempWorldFile file(writer.Bytes());
    RecordingChunkFile reader(std::move(handled), std::move(walked));
    reader.Walk(file.Path());
    return reader.visits;
}

// Gives the error code of a walk, or 0 if it throws nothing. By default all three ids are handled
// and walked, so bad framing at any level is reached.
uint32_t WalkError(const std::vector<uint8_t>& bytes, std::set<uint16_t> walked = {1, 2, 3})
{
    TempWorldFile file(bytes);
    RecordingChunkFile reader({1, 2, 3}, std::move(walked));
    return ThrownCode([&] { reader.Walk(file.Path()); });
}

void Leaf(ZolWriter& writer, uint16_t id, const std::string& payload = "")
{
    writer.BeginChunk(id);
    writer.Raw(payload);
    writer.EndChunk();
}

// The upper half of the version must be 0x0200 while the lower half is free, so 0x0200FFFF passes
// and 0x01FFFFFF and 0x02010000, its neighbours on either side of the range, do not. The 16 bytes
// of the header are enough for a valid file; 15 are not.
TEST(ChunkFile, TestsSignatureVersionAndSize)
{
    struct Case {
        const char* name;
        ZolHeader header;
        size_t keep; // bytes of the file kept
        bool valid;
    };
    const Case cases[] = {
        {"first version", {0x4C4F5A5A, 0x02000000, 0, 0}, 24, true},
        {"last minor version", {0x4C4F5A5A, 0x0200FFFF, 0, 0}, 24, true},
        {"version 1", {0x4C4F5A5A, 0x01FFFFFF, 0, 0}, 24, false},
        {"version 2.1", {0x4C4F5A5A, 0x02010000, 0, 0}, 24, false},
        {"wrong signature", {0x4C4F5A59, 0x02000000, 0, 0}, 24, false},
        {"16 bytes", {0x4C4F5A5A, 0x02000000, 0, 0}, 16, true},
        {"15 bytes", {0x4C4F5A5A, 0x02000000, 0, 0}, 15, false},
        {"empty", {0x4C4F5A5A, 0x02000000, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ZolWriter(c.header).Bytes();
        // Cutting the written file to this length is what makes the short and empty cases.
        bytes.resize(c.keep);
        TempWorldFile file(bytes);
        EXPECT_EQ(ChunkFile::IsValidFile(file.Path()), c.valid) << c.name;
        ChunkFile reader;
        // The static test and Open must agree on every case, and a refused Open must leave the
        // reader closed.
        EXPECT_EQ(ThrownCode([&] { reader.Open(file.Path(), MODE_READ, nullptr); }), c.valid ? 0 : CHUNKERR_BADFILE)
            << c.name;
        EXPECT_EQ(reader.IsOpen(), c.valid) << c.name;
    }
    ChunkFile reader;
    // A missing file is a plain false from the static test but an exception from Open.
    EXPECT_FALSE(ChunkFile::IsValidFile("/nonexistent/world.zol"));
    EXPECT_EQ(ThrownCode([&] { reader.Open("/nonexistent/world.zol", MODE_READ, nullptr); }), CHUNKERR_BADFILE);
}

TEST(ChunkFile, RefusesFilesOf2GiBOrMore)
{
    // The sizes lie on either side of the limit: 2147483647 is the largest signed 32-bit value and
    // passes, and one byte more is refused.
    const int64_t sizes[] = {(int64_t(1) << 31) - 1, int64_t(1) << 31};
    for (int64_t size : sizes) {
        TempWorldFile file(ZolWriter().Bytes());
        std::filesystem::resize_file(file.Path(), static_cast<uintmax_t>(size)); // sparse
        const bool small = size < (int64_t(1) << 31);
        EXPECT_EQ(ChunkFile::IsValidFile(file.Path()), small) << size;
        // No handlers are needed: the file is zeros after what the writer put there, so the
        // smaller one walks to its end without finding a chunk.
        RecordingChunkFile reader({});
        EXPECT_EQ(ThrownCode([&] { reader.Walk(file.Path()); }), small ? 0 : CHUNKERR_BADFILE) << size;
    }
}

TEST(ChunkFile, OpenHandsOutHeaderAndResolvesWindowsPaths)
{
    TempWorldFile file(ZolWriter(ZolHeader{0x4C4F5A5A, 0x0200ABCD, 0x11111111, 0x22222222}).Bytes(), "Maps/Level1.ZOL");
    // The path differs from the file on disk in both case and separators, so opening it shows that
    // the reader resolves both.
    const std::string windowsPath = file.Folder().string() + "\\MAPS\\level1.zol";
    ChunkFile reader;
    FileHeader header;
    reader.Open(windowsPath.c_str(), MODE_READ, &header);
    // The signature number is stored low byte first: 0x4C4F5A5A is 5A 5A 4F 4C in the file, which
    // reads "ZZOL".
    EXPECT_EQ(std::string(header.signature, 4), "ZZOL");
    EXPECT_EQ(header.version, 0x0200ABCDu);
    EXPECT_EQ(header.infoA, 0x11111111u);
    EXPECT_EQ(header.infoB, 0x22222222u);
    // Open stops right behind the 16-byte header, although the writer's file goes on to byte 24.
    EXPECT_EQ(reader.Tell(), 16);
}

TEST(ChunkFile, BadModeLeavesOpenFileOpen)
{
    TempWorldFile file(ZolWriter().Bytes());
    ChunkFile reader;
    reader.Open(file.Path(), MODE_READ, nullptr);
    for (int mode : {0, 3}) {
        // The mode has to be judged before the current file is closed, or a bad call would cost
        // the caller the file already open.
        EXPECT_EQ(ThrownCode([&] { reader.Open(file.Path(), static_cast<ChunkFileMode>(mode), nullptr); }),
                  CHUNKERR_BADMODE);
        EXPECT_TRUE(reader.IsOpen());
    }
    reader.Close();
    EXPECT_EQ(ThrownCode([&] { reader.ProcessChunks(nullptr); }), CHUNKERR_BADMODE);
    EXPECT_EQ(ThrownCode([&] { reader.ReadNextChunk(nullptr, true); }), CHUNKERR_BADMODE);
    // With no file open the mode error comes even for null pointers, so that check has to precede
    // any use of the arguments.
    EXPECT_EQ(ThrownCode([&] { reader.OnUnhandledChunk(nullptr, nullptr); }), CHUNKERR_BADMODE);
}

TEST(ChunkFile, WriteModeCreatesBareHeader)
{
    // The file itself is of no interest here; the object supplies a folder that is cleaned up
    // afterwards.
    TempWorldFile folder({});
    const std::string path = (folder.Folder() / "new.zol").string();
    {
        // The inner scope destroys the writer, and so closes the file, before the test reads it
        // back.
        ChunkFile writer;
        writer.Open(path.c_str(), MODE_WRITE, nullptr);
        EXPECT_EQ(ThrownCode([&] { writer.ProcessChunks(nullptr); }), CHUNKERR_BADMODE);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, ZolWriter().Bytes());
}

TEST(ChunkFile, FilesWithoutChunksWalkToNothing)
{
    ZolWriter garbage;
    // The tag is one letter away from a chunk head. At the start of the list that means there are
    // no chunks, not that the file is broken.
    garbage.Raw("HEAX and more");
    for (const ZolWriter& writer : {ZolWriter(), garbage}) {
        EXPECT_TRUE(Visits(writer, {1, 2}).empty());
    }
}

TEST(ChunkFile, WalksDepthFirstThroughHandlersThatWalkChildren)
{
    // 1 { 2 { 3 }, 3 }, 2 { 3 }, 3 { 3 }: only 1 and 2 walk their children.
    ZolWriter writer;
    writer.BeginChunk(1);
    writer.Raw("payload");
    writer.BeginChildren();
    writer.BeginChunk(2);
    writer.BeginChildren();
    Leaf(writer, 3);
    writer.EndChunk();
    Leaf(writer, 3);
    writer.EndChunk();
    writer.BeginChunk(2);
    writer.BeginChildren();
    Leaf(writer, 3);
    writer.EndChunk();
    writer.BeginChunk(3);
    writer.BeginChildren();
    Leaf(writer, 3);
    writer.EndChunk();
    // The last entry is the top-level 3; its own child is missing because 3 is not in the walked
    // set.
    EXPECT_EQ(Visits(writer, {1, 2, 3}, {1, 2}), (std::vector<std::string>{"1", "2", "3", "3", "2", "3", "3"}));
    // Without a handler for 2 its child is not visited, even though 2 is in the walked set: that
    // set is consulted in the handler alone. The 3 after the first "?2" is its sibling.
    EXPECT_EQ(Visits(writer, {1, 3}, {1, 2}), (std::vector<std::string>{"1", "?2", "3", "?2", "3"}));
}

TEST(ChunkFile, ChildPositionWithoutHeadMeansNoChildren)
{
    ZolWriter writer;
    writer.BeginChunk(1);
    writer.BeginChildren();
    writer.Raw("not a chunk at all");
    // The mark announces a sibling, so the walk must step over the stray text by the chunk's
    // framing and still find chunk 2.
    writer.EndChunk(ZolWriter::FOOTER_MORE_SIBLINGS);
    Leaf(writer, 2);
    EXPECT_EQ(Visits(writer, {1, 2}, {1}), (std::vector<std::string>{"1", "2"}));
}

TEST(ChunkFile, ListWithoutLastSiblingMarkFails)
{
    ZolWriter topLevel;
    Leaf(topLevel, 1);
    // The mark is the last two bytes of the file. The patch promises another sibling where the
    // file ends.
    topLevel.PatchU16(topLevel.Size() - 2, ZolWriter::FOOTER_MORE_SIBLINGS);

    ZolWriter nested;
    nested.BeginChunk(1);
    nested.BeginChildren();
    nested.BeginChunk(2);
    // The same fault one level down: the inner chunk ends with a value that is not the
    // last-sibling mark, and its parent's footer follows.
    nested.EndChunk(0x1234);
    nested.EndChunk();
    for (const ZolWriter* writer : {&topLevel, &nested}) {
        EXPECT_EQ(WalkError(writer->Bytes()), CHUNKERR_BADTAG);
    }
}

TEST(ChunkFile, DispatchesAuthoredChunksOnlyWhenEntities)
{
    ZolWriter writer;
    writer.BeginChunk(CHUNK_MESH, "TANVO");
    writer.BeginChildren();
    Leaf(writer, 3);
    writer.EndChunk();
    writer.BeginChunk(CHUNK_ENTITY, "TANVO");
    writer.EndChunk();
    Leaf(writer, 3);
    // The authored mesh is passed over together with its subtree. Had it been dispatched, its own
    // id and its child 3 would be in the list as well.
    EXPECT_EQ(Visits(writer, {CHUNK_MESH, CHUNK_ENTITY, 3}, {CHUNK_MESH}), (std::vector<std::string>{"128", "3"}));
}

TEST(ChunkFile, RegisteringAnIdAgainReplacesItsCallback)
{
    // The counters are static because a lambda that becomes a function pointer cannot capture
    // locals.
    static int firstCalls = 0;
    static int secondCalls = 0;
    ZolWriter writer;
    Leaf(writer, 7);
    TempWorldFile file(writer.Bytes());
    // The using-declaration makes the base class's handler list accessible to the test.
    struct : ChunkFile {
        using ChunkFile::handlers;
    } reader;
    EXPECT_TRUE(reader.RegisterHandler(
        7, [](void*, OpenChunk*, ChunkParent*) { return ++firstCalls; }, nullptr));
    EXPECT_TRUE(reader.RegisterHandler(
        7, [](void*, OpenChunk*, ChunkParent*) { return ++secondCalls; }, nullptr));
    // Replaced in place: the list holds one handler for the id.
    ASSERT_NE(reader.handlers, nullptr);
    EXPECT_EQ(reader.handlers->next, nullptr);
    reader.Open(file.Path(), MODE_READ, nullptr);
    reader.ProcessChunks(nullptr);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST(ChunkFile, HandlersReadingTooLittleOrTooMuchDoNotDisturbTheWalk)
{
    ZolWriter writer;
    Leaf(writer, 1, "0123456789");
    writer.BeginChunk(2);
    writer.Raw("ab");
    writer.BeginChildren();
    Leaf(writer, 1, "xy");
    writer.EndChunk();
    Leaf(writer, 3);
    // The first chunk holds 10 bytes, so these reads take nothing, a part, or more than the
    // payload. Reading 40 runs on into the chunks behind it, so the walk has to find the next
    // chunk from the framing and not from where the handler stopped.
    for (size_t bytesRead : {0, 1, 40}) {
        TempWorldFile file(writer.Bytes());
        RecordingChunkFile reader({1, 2, 3}, {2});
        reader.payloadReader = [bytesRead](ChunkFile& chunkFile) {
            std::vector<uint8_t> sink(bytesRead);
            chunkFile.Read(sink.data(), sink.size());
        };
        reader.Walk(file.Path());
        EXPECT_EQ(reader.visits, (std::vector<std::string>{"1", "2", "1", "3"})) << bytesRead;
    }
}

// Framing that would let the walk leave its parent, loop, or recurse without end.
TEST(ChunkFile, RefusesChunksOutsideTheirParent)
{
    struct Case {
        const char* name;
        std::function<void(ZolWriter&)> write;
    };
    const Case cases[] = {
        {"children start behind the footer",
         [](ZolWriter& w) {
             w.BeginChunk(1);
             // The chunk is empty, so an offset of 100 lies beyond its footer.
             w.OverrideChildOffset(100);
             w.EndChunk();
         }},
        {"top-level chunk runs past the end of the file",
         [](ZolWriter& w) {
             w.BeginChunk(1);
             w.OverrideLength(1000);
             w.EndChunk();
         }},
        {"child runs past its parent's footer",
         [](ZolWriter& w) {
             w.BeginChunk(1);
             w.BeginChildren();
             w.BeginChunk(2);
             w.OverrideLength(12);
             w.Zeros(6);
             w.EndChunk();
             w.EndChunk();
             // The zeros keep the overlong child inside the file, so the end of the file cannot be
             // what refuses it; the parent's footer has to.
             w.Zeros(32);
         }},
        {"sibling runs past its parent's footer",
         [](ZolWriter& w) {
             w.BeginChunk(1);
             w.BeginChildren();
             // A well-formed first child shows that the limit is applied to later siblings too.
             Leaf(w, 3);
             w.BeginChunk(3);
             w.OverrideLength(40);
             w.EndChunk();
             w.EndChunk();
             w.Zeros(64);
         }},
        {"length wraps around in 32 bits",
         [](ZolWriter& w) {
             w.BeginChunk(1);
             // Added to a position p in 32 bits, this length gives p - 1, which would pass a
             // simple test against the end. The child offset wraps in the same way, to p - 16.
             w.OverrideLength(0xFFFFFFFF);
             w.OverrideChildOffset(0xFFFFFFF0);
             w.EndChunk();
         }},
        {"nesting too deep",
         [](ZolWriter& w) {
             // The loop runs up to and including the limit, so it nests one level more than
             // allowed.
             for (int i = 0; i <= MAX_CHUNK_DEPTH; ++i) {
                 w.BeginChunk(1);
                 w.BeginChildren();
             }
             for (int i = 0; i <= MAX_CHUNK_DEPTH; ++i) {
                 w.EndChunk();
             }
         }},
    };
    for (const Case& c : cases) {
        ZolWriter writer;
        c.write(writer);
        EXPECT_EQ(WalkError(writer.Bytes()), CHUNKERR_BADTAG) << c.name;
    }

    // The counterpart of the last case: exactly the permitted depth walks without an error, which
    // fixes the limit from both sides.
    ZolWriter deepest;
    for (int i = 0; i < MAX_CHUNK_DEPTH; ++i) {
        deepest.BeginChunk(1);
        deepest.BeginChildren();
    }
    for (int i = 0; i < MAX_CHUNK_DEPTH; ++i) {
        deepest.EndChunk();
    }
    EXPECT_EQ(WalkError(deepest.Bytes()), 0u);
}

TEST(ChunkFile, ReadsStringsAndTaggedBlocks)
{
    ZolWriter writer;
    writer.String1("");
    writer.String2("hello");
    writer.U32(3);
    writer.Raw("abc");
    writer.U8(9);
    writer.U16(2);
    writer.Raw("xy");
    writer.U8(4);
    writer.U16(0);
    TempWorldFile file(writer.Bytes());
    ChunkFile reader;
    reader.Open(file.Path(), MODE_READ, nullptr);
    // The test data starts at offset 24, behind what a new writer has already put in the file. No
    // chunks are involved; the readers work from the current position.
    ASSERT_EQ(reader.Seek(24, 0), 0);

    char sentinel = 0;
    char* text = &sentinel;
    // The argument is the width of the length prefix in bytes. An empty string returns 0 and
    // leaves the caller's pointer alone, which the sentinel shows.
    EXPECT_EQ(reader.ReadString(1, &text), 0u);
    EXPECT_EQ(text, &sentinel);
    EXPECT_EQ(reader.ReadString(2, &text), 5u);
    EXPECT_STREQ(text, "hello");
    // A string that was read belongs to the caller, who releases it with free.
    std::free(text);
    EXPECT_EQ(reader.ReadString(4, &text), 3u);
    EXPECT_STREQ(text, "abc");
    std::free(text);

    TaggedBlock block{};
    reader.ReadTaggedBlock(&block);
    EXPECT_EQ(block.kind, 9);
    // The size must be right before the next line builds a string of two bytes from the data.
    ASSERT_EQ(block.size, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data), 2), "xy");
    std::free(block.data);
    // The block still holds the pointer just freed; an empty block has to overwrite it with null.
    reader.ReadTaggedBlock(&block);
    EXPECT_EQ(block.kind, 4);
    EXPECT_EQ(block.size, 0);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(ThrownCode([&] { reader.ReadTaggedBlock(nullptr); }), CHUNKERR_NULLARG);
    // A string longer than the rest of the file is refused before anything is allocated.
    reader.Seek(24, 0);
    // Read with an 8-byte prefix, the two short prefixes and the letters of "hello" (1 + 2 + 5
    // bytes) together form the length, which is far larger than the file.
    EXPECT_EQ(ThrownCode([&] { reader.ReadString(8, &text); }), CHUNKERR_BADTAG);
}

} // namespace
} // namespace corvane::testing
