// The container layer of ZOL world files: the 24-byte file header, HEAD/FOOT-framed
// chunks walked depth first, dispatch of each chunk to the callback registered for its
// id, and the CHUNKERR_* codes. Every failure is thrown as a uint32_t error code.
//
// The walk refuses framing that could make it run without end: a chunk (footer
// included) must lie inside its parent chunk, or inside the file at the top level, its
// children must start inside it, and chunks nest at most MAX_CHUNK_DEPTH deep. Files of
// 2 GiB or more are refused as bad files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "worldfile/ChunkIds.h"

constexpr uint32_t CHUNKERR_BADFILE = 0x89671B58u;
constexpr uint32_t CHUNKERR_BADMODE = 0x89671B59u;
constexpr uint32_t CHUNKERR_BADTAG = 0x89671B5Bu;
constexpr uint32_t CHUNKERR_BADPARENT = 0x89671B5Du;
constexpr uint32_t CHUNKERR_NULLARG = 0x89671B5Fu;
constexpr uint32_t CHUNKERR_NOMEMORY = 0x89671B60u;
constexpr uint32_t CHUNKERR_OPENFAILED = 0x89671B61u;
constexpr uint32_t CHUNKERR_NOTOPEN = 0x89671B62u;

constexpr uint16_t FOOTER_LAST_SIBLING = 0xF001;

// Deepest nesting of open chunks the walk accepts; the world format needs five levels
// plus one per group.
constexpr int MAX_CHUNK_DEPTH = 64;

struct ChunkHeader {
    char tag[4];
    uint16_t id;
    uint32_t length;      // bytes from the end of the header to the footer
    uint32_t childOffset; // bytes from the end of the header to the first child
    uint8_t authorLength;
    char author[255];
};

struct ChunkFooter {
    char tag[4];
    uint16_t flags;
};

struct OpenChunk {
    ChunkHeader header;
    int64_t position; // file position of the chunk's "HEAD" tag
    OpenChunk* inner;
    OpenChunk* outer;
};

// Describes the chunk whose handler walks its children; null stands for the top level.
struct ChunkParent {
    uint16_t id;
    void* object;
};

// A chunk handler; it reads its payload from the current stream position.
typedef int (*ChunkCallback)(void* userData, OpenChunk* chunk, ChunkParent* parent);

struct ChunkHandler {
    uint16_t id;
    ChunkCallback callback;
    void* userData;
    ChunkHandler* next;
};

struct FileHeader {
    char signature[4];
    uint32_t version;
    uint32_t infoA;
    uint32_t infoB;
};

struct TaggedBlock {
    uint8_t kind;
    uint16_t size;
    uint8_t* data; // owned, malloc'ed; null when size is 0
};

enum ChunkFileMode {
    MODE_CLOSED = 0,
    MODE_READ = 1,
    MODE_WRITE = 2,
};

class ChunkFile {
public:
    ChunkFile();
    virtual ~ChunkFile();
    ChunkFile(const ChunkFile&) = delete;
    ChunkFile& operator=(const ChunkFile&) = delete;

    // Opens path for MODE_READ (header, when given, gets the first 16 bytes) or creates
    // it for MODE_WRITE with a bare file header. Throws CHUNKERR_BADMODE, _BADFILE or
    // _OPENFAILED; a failed Open leaves the object closed.
    virtual void Open(const char* path, ChunkFileMode mode, FileHeader* header);
    // Called for a dispatched chunk without handler; the chunk is then skipped.
    virtual void OnUnhandledChunk(OpenChunk* chunk, ChunkParent* parent);
    virtual void Close();

    // True when the file opens, is smaller than 2 GiB, and starts with the signature
    // "ZZOL" and a version from 0x02000000 to 0x0200FFFF.
    static bool IsValidFile(const char* path);

    void ProcessChunks(ChunkParent* parent);
    void DispatchChunks(ChunkParent* parent);
    bool ReadNextChunk(ChunkHeader* out, bool descend);
    void ReadChunkHeader(ChunkHeader* out);
    void ReadChunkFooter(ChunkFooter* out);
    static uint16_t ChunkHeaderSize(const OpenChunk* chunk);

    void PushChunk(OpenChunk* chunk);
    void UnlinkChunk(OpenChunk* chunk);
    OpenChunk* CurrentChunk();

    bool RegisterHandler(uint16_t id, ChunkCallback callback, void* userData);
    void ClearHandlers();

    void SetAuthorFilter(const char* bytes, uint8_t length);
    bool AuthorMatches(const char* bytes, uint8_t length);

    // Raw stream access; none of these tests the mode. Reads are served from a buffer
    // of the reader's own, so that fields can be read one at a time cheaply.
    size_t Read(void* buffer, size_t count)
    {
        // count - 1 wraps for 0, which the slow path answers without touching buffer.
        if (count - 1 < bufferFill - bufferPos) {
            std::memcpy(buffer, readBuffer + bufferPos, count);
            bufferPos += count;
            return count;
        }
        return ReadBuffered(buffer, count);
    }
    size_t Write(const void* buffer, size_t count);
    // origin 0 counts from the start of the file, 1 from the current position; 0 on success.
    int Seek(int32_t offset, int origin);
    int64_t Tell();
    bool IsOpen();

    // Reads a width-byte little-endian length L (1 to 8 bytes) and L bytes into a new
    // NUL-terminated string in *out (malloc'ed); L = 0 leaves *out as it was.
    size_t ReadString(uint8_t width, char** out);
    void ReadTaggedBlock(TaggedBlock* block);

protected:
    // Reads exactly count bytes, or throws CHUNKERR_BADTAG with nothing moved when the
    // file ends before them: a payload never takes values from bytes that were not read.
    void ReadExact(void* buffer, size_t count)
    {
        if (count - 1 < bufferFill - bufferPos) {
            std::memcpy(buffer, readBuffer + bufferPos, count);
            bufferPos += count;
            return;
        }
        ReadExactBuffered(buffer, count);
    }
    // The next count bytes, consumed, when the buffer already holds all of them; else
    // null and nothing consumed. Lets a reader of many small fields take them in place.
    const uint8_t* TakeBuffered(size_t count)
    {
        if (count - 1 < bufferFill - bufferPos) {
            const uint8_t* bytes = readBuffer + bufferPos;
            bufferPos += count;
            return bytes;
        }
        return nullptr;
    }
    // As many whole entries of entrySize bytes as the buffer holds, at most maxCount,
    // consumed: their bytes, with *count set to how many; null and 0 when it holds not one
    // (or entrySize is 0). A reader of many entries then walks them with a pointer of its
    // own, which the compiler can keep in a register while the entries are stored away.
    const uint8_t* TakeBufferedEntries(size_t entrySize, size_t maxCount, size_t* count)
    {
        const size_t held = entrySize == 0 ? 0 : std::min((bufferFill - bufferPos) / entrySize, maxCount);
        *count = held;
        return held == 0 ? nullptr : TakeBuffered(held * entrySize);
    }
    // Bytes from the current position to the chunk's footer; negative past it.
    int64_t BytesLeftInChunk(const OpenChunk* chunk);
    static int64_t FooterPosition(const OpenChunk* chunk);

    ChunkFileMode mode;
    FILE* stream;
    OpenChunk* currentChunk;
    char authorFilter[255];
    uint8_t authorFilterLength;
    ChunkHandler* handlers;

private:
    size_t ReadBuffered(void* buffer, size_t count);
    void ReadExactBuffered(void* buffer, size_t count);
    size_t ReadOrZero(void* buffer, size_t count);
    void ResetBuffer(int64_t position);

    static constexpr size_t READ_BUFFER_SIZE = 65536;

    int openDepth;        // chunks on the stack of open chunks
    int64_t fileSize;     // size of the file being read
    size_t bufferFill;    // valid bytes in readBuffer
    size_t bufferPos;     // next byte to hand out
    int64_t bufferOrigin; // file position of readBuffer[0]
    uint8_t readBuffer[READ_BUFFER_SIZE];
};
