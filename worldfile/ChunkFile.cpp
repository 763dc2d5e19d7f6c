// ChunkFile: opening, the header test, the depth-first walk with its framing checks,
// dispatch, the handler table, and the buffered reads behind Read, Seek and Tell.
#include "worldfile/ChunkFile.h"

#include <bit>
#include <cstdlib>
#include <new>

#include <sys/stat.h>

#include "platform/win32_base.h"

static_assert(std::endian::native == std::endian::little,
              "fields are read from the file as little-endian values in place");

namespace {

constexpr uint32_t SIGNATURE_ZZOL = 0x4C4F5A5Au; // "ZZOL" as a little-endian value
constexpr uint32_t VERSION_FIRST = 0x02000000u;
constexpr uint32_t VERSION_LAST = 0x0200FFFFu;
// Six 4-byte words precede the first chunk, the same six that Open writes in write mode: 6 * 4 =
// 24.
constexpr int64_t FIRST_CHUNK_POSITION = 24;
constexpr int64_t FOOTER_SIZE = 6;
// Seeks take signed 32-bit offsets, so larger files cannot be walked.
constexpr int64_t FILE_SIZE_LIMIT = int64_t(1) << 31;

// Size of an open file, or -1 when it cannot be told or is too large to walk.
int64_t WalkableSize(FILE* file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size >= FILE_SIZE_LIMIT) {
        return -1;
    }
    return info.st_size;
}

// True when the file, read from its start, has the signature and a version that the
// reader walks, and a size it can walk.
bool HasWalkableHeader(FILE* file)
{
    uint32_t values[4] = {};
    // The && chain stops reading at the first failure. After a pass, the stream stands 16 bytes
    // in, so a caller that goes on reading must seek first.
    bool valid = WalkableSize(file) >= 0;
    for (uint32_t& value : values) {
        valid = valid && std::fread(&value, 1, 4, file) == 4;
    }
    return valid && values[0] == SIGNATURE_ZZOL && values[1] >= VERSION_FIRST && values[1] <= VERSION_LAST;
}

int64_t ChildPosition(const OpenChunk* chunk)
{
    return chunk->position + ChunkFile::ChunkHeaderSize(chunk) + chunk->header.childOffset;
}

} // namespace

ChunkFile::ChunkFile()
    : mode(MODE_CLOSED), stream(nullptr), currentChunk(nullptr), authorFilter(), authorFilterLength(0),
      handlers(nullptr), openDepth(0), fileSize(0), bufferFill(0), bufferPos(0), bufferOrigin(0)
{}

// Virtual dispatch in a destructor stops at this class, so the Close that runs here is ChunkFile's
// own even when a derived class overrides it.
ChunkFile::~ChunkFile()
{
    ClearHandlers();
    Close();
}

void ChunkFile::Open(const char* path, ChunkFileMode newMode, FileHeader* header)
{
    if (newMode != MODE_READ && newMode != MODE_WRITE) {
        throw CHUNKERR_BADMODE;
    }
    Close();
    if (newMode == MODE_READ) {
        // The path is resolved and opened once: the header test reads the stream the walk
        // then uses, so what was tested is what is read.
        FILE* file = OpenFileForReading(path);
        if (!file) {
            throw CHUNKERR_BADFILE;
        }
        if (!HasWalkableHeader(file)) {
            std::fclose(file);
            throw CHUNKERR_BADFILE;
        }
        // The header test consumed 16 bytes. The stream must be back at 0 before ResetBuffer(0),
        // or every position derived from bufferOrigin would be off by that much.
        if (std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            throw CHUNKERR_OPENFAILED;
        }
        stream = file;
        fileSize = WalkableSize(file);
        ResetBuffer(0);
        if (header) {
            *header = FileHeader{};
            Read(header->signature, 4);
            Read(&header->version, 4);
            Read(&header->infoA, 4);
            Read(&header->infoB, 4);
        }
    } else {
        FILE* file = path ? std::fopen(path, "wb") : nullptr;
        if (!file) {
            throw CHUNKERR_OPENFAILED;
        }
        stream = file;
        ResetBuffer(0);
        const uint32_t words[6] = {SIGNATURE_ZZOL, VERSION_FIRST, 0, 0, 0, 0};
        for (const uint32_t& word : words) {
            Write(&word, 4);
        }
    }
    mode = newMode;
}

// Doing nothing is enough to skip a chunk, because ReadNextChunk seeks to its footer wherever the
// stream was left.
void ChunkFile::OnUnhandledChunk(OpenChunk*, ChunkParent*)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
}

// Handlers survive a Close, but the author filter does not. Since Open calls Close, the filter has
// to be set after Open, not before it.
void ChunkFile::Close()
{
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    // Chunks are still linked here when a walk was abandoned, for instance by an exception.
    // UnlinkChunk moves currentChunk outward each time, so the loop frees from the innermost chunk
    // to the outermost.
    while (currentChunk) {
        OpenChunk* chunk = currentChunk;
        UnlinkChunk(chunk);
        delete chunk;
    }
    openDepth = 0;
    fileSize = 0;
    ResetBuffer(0);
    authorFilterLength = 0;
    mode = MODE_CLOSED;
}

bool ChunkFile::IsValidFile(const char* path)
{
    FILE* file = OpenFileForReading(path);
    if (!file) {
        return false;
    }
    const bool valid = HasWalkableHeader(file);
    std::fclose(file);
    return valid;
}

void ChunkFile::ProcessChunks(ChunkParent* parent)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
    if (!stream) {
        throw CHUNKERR_NOTOPEN;
    }
    DispatchChunks(parent);
}

// Handlers call this again to walk the children of their own chunk, so recursion follows the
// nesting. When it returns normally, the last child has been unlinked and currentChunk is again
// what it was on entry, which lets the outer loop find that chunk's footer.
void ChunkFile::DispatchChunks(ChunkParent* parent)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
    if (!IsOpen()) {
        throw CHUNKERR_NOTOPEN;
    }
    if (!ReadNextChunk(nullptr, true)) {
        return;
    }
    do {
        OpenChunk* chunk = currentChunk;
        // A chunk that fails this test is passed over with its whole subtree, since children are
        // reached only when a handler descends into them.
        if (chunk->header.id == CHUNK_ENTITY || AuthorMatches(chunk->header.author, chunk->header.authorLength)) {
            ChunkHandler* handler = handlers;
            while (handler && handler->id != chunk->header.id) {
                handler = handler->next;
            }
            if (handler) {
                // The callback's result is not looked at; a handler stops the walk by throwing.
                // The chunk is deleted by the next non-descending ReadNextChunk, so a handler must
                // not keep the pointer.
                handler->callback(handler->userData, chunk, parent);
            } else {
                OnUnhandledChunk(chunk, parent);
            }
        }
    } while (ReadNextChunk(nullptr, false));
}

// Moves the walk one step and leaves the new chunk as currentChunk. With descend it looks for the
// first child of the current chunk; without, it finishes the current chunk and goes on to its
// sibling. False means that there was no child, or that the finished chunk was the last of its
// row.
bool ChunkFile::ReadNextChunk(ChunkHeader* out, bool descend)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
    // limit: where the region that the next chunk must fit in ends.
    int64_t limit;
    int64_t target;
    if (!currentChunk) {
        target = FIRST_CHUNK_POSITION;
        limit = fileSize;
    } else if (descend) {
        target = ChildPosition(currentChunk);
        limit = FooterPosition(currentChunk);
    } else {
        OpenChunk* finished = currentChunk;
        // A handler may stop anywhere in its payload, so the footer is found from the header's
        // numbers and not from the stream position. The cast keeps the value: accepted chunks end
        // within the file, which is below 2 GiB.
        if (Seek(static_cast<int32_t>(FooterPosition(finished)), 0) != 0) {
            throw CHUNKERR_BADTAG;
        }
        ChunkFooter footer;
        ReadChunkFooter(&footer);
        // Unlinked only after the footer was read, so that a bad footer leaves the chunk on the
        // stack for Close to free. Unlinking also makes the parent current, which the limit below
        // relies on.
        UnlinkChunk(finished);
        delete finished;
        if (footer.flags == FOOTER_LAST_SIBLING) {
            return false;
        }
        target = Tell();
        limit = currentChunk ? FooterPosition(currentChunk) : fileSize;
    }
    if (Seek(static_cast<int32_t>(target), 0) != 0) {
        throw CHUNKERR_BADTAG;
    }
    const int64_t position = Tell();

    ChunkHeader header;
    if (descend) {
        // Not finding "HEAD" is normal when descending. With childOffset equal to length, the
        // target is the footer itself, whose "FOOT" tag means no children; the position is then
        // restored and nothing is pushed. A sibling gets no such leniency, because the footer
        // before it announced another chunk.
        try {
            ReadChunkHeader(&header);
        } catch (uint32_t code) {
            if (code != CHUNKERR_BADTAG) {
                throw;
            }
            Seek(static_cast<int32_t>(position), 0);
            return false;
        }
    } else {
        ReadChunkHeader(&header);
    }

    // A chunk must end, footer included, inside the region it starts in, and its
    // children must start before its footer: then every chunk lies strictly inside its
    // parent and each sibling starts behind the one before, so the walk ends.
    const int64_t end = position + 15 + header.authorLength + int64_t(header.length) + FOOTER_SIZE;
    // For a chunk at 24 with a 3-byte author and length 100, end is 24 + 15 + 3 + 100 + 6 = 148,
    // so a 148-byte file just holds it. A header cut short by the end of the file also fails here,
    // as its 15 bytes alone pass the limit.
    if (header.childOffset > header.length || end > limit || openDepth >= MAX_CHUNK_DEPTH) {
        throw CHUNKERR_BADTAG;
    }
    OpenChunk* chunk = new (std::nothrow) OpenChunk{};
    if (!chunk) {
        throw CHUNKERR_NOMEMORY;
    }
    chunk->header = header;
    chunk->position = position;
    PushChunk(chunk);
    if (out) {
        *out = header;
    }
    return true;
}

void ChunkFile::ReadChunkHeader(ChunkHeader* out)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
    if (!out) {
        throw CHUNKERR_NULLARG;
    }
    // Fields are read singly because the struct has padding that the file lacks. The fixed part is
    // 4 + 2 + 4 + 4 + 1 = 15 bytes, the number ChunkHeaderSize uses. The author bytes get no
    // terminator.
    ReadOrZero(out->tag, 4);
    if (std::memcmp(out->tag, "HEAD", 4) != 0) {
        throw CHUNKERR_BADTAG;
    }
    ReadOrZero(&out->id, 2);
    ReadOrZero(&out->length, 4);
    ReadOrZero(&out->childOffset, 4);
    ReadOrZero(&out->authorLength, 1);
    ReadOrZero(out->author, out->authorLength);
}

void ChunkFile::ReadChunkFooter(ChunkFooter* out)
{
    if (mode != MODE_READ) {
        throw CHUNKERR_BADMODE;
    }
    if (!out) {
        throw CHUNKERR_NULLARG;
    }
    ReadOrZero(out->tag, 4);
    if (std::memcmp(out->tag, "FOOT", 4) != 0) {
        throw CHUNKERR_BADTAG;
    }
    ReadOrZero(&out->flags, 2);
}

uint16_t ChunkFile::ChunkHeaderSize(const OpenChunk* chunk)
{
    return chunk ? static_cast<uint16_t>(15 + chunk->header.authorLength) : 0;
}

// The stack owns the chunk from here on: ReadNextChunk or Close deletes it. Links run outer
// towards the top level and inner towards the newest chunk.
void ChunkFile::PushChunk(OpenChunk* chunk)
{
    if (!chunk) {
        return;
    }
    chunk->inner = nullptr;
    chunk->outer = currentChunk;
    if (currentChunk) {
        currentChunk->inner = chunk;
    }
    currentChunk = chunk;
    ++openDepth;
}

// Only takes the chunk off the stack; the caller deletes it. The chunk must be on the stack, since
// openDepth drops in any case.
void ChunkFile::UnlinkChunk(OpenChunk* chunk)
{
    if (!chunk) {
        return;
    }
    if (chunk->inner) {
        chunk->inner->outer = chunk->outer;
    }
    if (chunk->outer) {
        chunk->outer->inner = chunk->inner;
    }
    if (currentChunk == chunk) {
        currentChunk = chunk->outer;
    }
    chunk->inner = nullptr;
    chunk->outer = nullptr;
    --openDepth;
}

OpenChunk* ChunkFile::CurrentChunk() { return currentChunk; }

// Keeps one handler per id: registering an id again replaces its callback and userData in place.
// False means out of memory, with the list unchanged.
bool ChunkFile::RegisterHandler(uint16_t id, ChunkCallback callback, void* userData)
{
    for (ChunkHandler* handler = handlers; handler; handler = handler->next) {
        if (handler->id == id) {
            handler->callback = callback;
            handler->userData = userData;
            return true;
        }
    }
    ChunkHandler* handler = new (std::nothrow) ChunkHandler{id, callback, userData, handlers};
    if (!handler) {
        return false;
    }
    handlers = handler;
    return true;
}

void ChunkFile::ClearHandlers()
{
    while (handlers) {
        ChunkHandler* next = handlers->next;
        delete handlers;
        handlers = next;
    }
}

void ChunkFile::SetAuthorFilter(const char* bytes, uint8_t length)
{
    if (!bytes) {
        authorFilterLength = 0;
        return;
    }
    // A uint8_t length is at most 255, the size of authorFilter, so the copy always fits.
    std::memcpy(authorFilter, bytes, length);
    authorFilterLength = length;
}

// A chunk without author passes under any filter. With no filter set, only such chunks pass,
// because a non-zero length never equals 0.
bool ChunkFile::AuthorMatches(const char* bytes, uint8_t length)
{
    if (length == 0) {
        return true;
    }
    return length == authorFilterLength && bytes && std::memcmp(bytes, authorFilter, length) == 0;
}

// Returns fewer than count bytes only when the stream gives no more. For 100 bytes with 40
// buffered, it copies 40, refills, then copies the other 60.
size_t ChunkFile::ReadBuffered(void* buffer, size_t count)
{
    uint8_t* target = static_cast<uint8_t*>(buffer);
    size_t moved = 0;
    while (moved < count && stream) {
        const size_t available = bufferFill - bufferPos;
        if (available > 0) {
            const size_t part = count - moved < available ? count - moved : available;
            std::memcpy(target + moved, readBuffer + bufferPos, part);
            bufferPos += part;
            moved += part;
            continue;
        }
        // The buffer is used up here, so moving the origin by its fill keeps Tell unchanged while
        // emptying it.
        bufferOrigin += static_cast<int64_t>(bufferFill);
        bufferFill = 0;
        bufferPos = 0;
        if (count - moved >= READ_BUFFER_SIZE) {
            // Large blocks go straight to the caller.
            const size_t got = std::fread(target + moved, 1, count - moved, stream);
            bufferOrigin += static_cast<int64_t>(got);
            moved += got;
            break;
        }
        bufferFill = std::fread(readBuffer, 1, READ_BUFFER_SIZE, stream);
        if (bufferFill == 0) {
            break;
        }
    }
    return moved;
}

void ChunkFile::ReadExactBuffered(void* buffer, size_t count)
{
    if (count == 0) {
        return;
    }
    // The size test comes first so that a request beyond the end moves nothing. The count test
    // catches a stream that yields less than fileSize promised.
    if (fileSize - Tell() < static_cast<int64_t>(count) || ReadBuffered(buffer, count) != count) {
        throw CHUNKERR_BADTAG;
    }
}

size_t ChunkFile::ReadOrZero(void* buffer, size_t count)
{
    const size_t moved = Read(buffer, count);
    // Zeroing the missing tail makes a tag cut off by the end of the file compare unequal, instead
    // of being tested on stale bytes.
    std::memset(static_cast<uint8_t*>(buffer) + moved, 0, count - moved);
    return moved;
}

// The stream itself must already stand at position: the buffer code relies on the stream being at
// bufferOrigin + bufferFill.
void ChunkFile::ResetBuffer(int64_t position)
{
    bufferOrigin = position;
    bufferFill = 0;
    bufferPos = 0;
}

size_t ChunkFile::Write(const void* buffer, size_t count)
{
    if (!stream) {
        return 0;
    }
    const int64_t position = Tell();
    // Buffered reading runs ahead of the caller. With 200 bytes buffered from 0 and 50 consumed,
    // the stream is at 200 but Tell is 50, so the write must first go back to 50.
    if (bufferPos != bufferFill && fseeko(stream, position, SEEK_SET) != 0) {
        return 0;
    }
    const size_t moved = std::fwrite(buffer, 1, count, stream);
    ResetBuffer(position + static_cast<int64_t>(moved));
    return moved;
}

int ChunkFile::Seek(int32_t offset, int origin)
{
    if (!stream || (origin != 0 && origin != 1)) {
        return -1;
    }
    const int64_t target = origin == 0 ? offset : Tell() + offset;
    if (target < 0) {
        return -1;
    }
    // Targets within the buffer, its end included, only move bufferPos, so short hops between
    // headers and footers cost no file seek.
    if (target >= bufferOrigin && target <= bufferOrigin + static_cast<int64_t>(bufferFill)) {
        bufferPos = static_cast<size_t>(target - bufferOrigin);
        return 0;
    }
    if (fseeko(stream, target, SEEK_SET) != 0) {
        return -1;
    }
    ResetBuffer(target);
    return 0;
}

int64_t ChunkFile::Tell() { return stream ? bufferOrigin + static_cast<int64_t>(bufferPos) : -1; }

bool ChunkFile::IsOpen() { return stream != nullptr; }

size_t ChunkFile::ReadString(uint8_t width, char** out)
{
    if (!out || width == 0 || width > 8) {
        throw CHUNKERR_NULLARG;
    }
    uint8_t bytes[8] = {};
    ReadOrZero(bytes, width);
    uint64_t length = 0;
    // Starts at the highest byte: for bytes 34 12 (hex), length becomes 0x12, then 0x1234.
    for (int i = width - 1; i >= 0; --i) {
        length = length << 8 | bytes[i];
    }
    if (length == 0) {
        return 0;
    }
    // Past the end of the file the difference is negative and turns huge when cast, so the second
    // test is needed. Bounding length by the file size also keeps length + 1 from wrapping.
    if (static_cast<uint64_t>(fileSize - Tell()) < length || fileSize < Tell()) {
        throw CHUNKERR_BADTAG;
    }
    char* text = static_cast<char*>(std::calloc(length + 1, 1));
    if (!text) {
        throw CHUNKERR_NOMEMORY;
    }
    *out = text;
    // *out is set before this read, so if it throws, the caller already holds the string and can
    // free it.
    ReadExact(text, length);
    return length;
}

void ChunkFile::ReadTaggedBlock(TaggedBlock* block)
{
    if (!block) {
        throw CHUNKERR_NULLARG;
    }
    uint8_t kind;
    uint16_t size;
    ReadExact(&kind, 1);
    ReadExact(&size, 2);
    block->kind = kind;
    // The block is made empty before anything more can throw, and size is set only once data
    // exists, so the two always agree. An earlier data pointer is overwritten, not freed.
    block->size = 0;
    block->data = nullptr;
    if (size == 0) {
        return;
    }
    if (fileSize - Tell() < size) {
        throw CHUNKERR_BADTAG;
    }
    block->data = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!block->data) {
        throw CHUNKERR_NOMEMORY;
    }
    block->size = size;
    ReadExact(block->data, size);
}

int64_t ChunkFile::BytesLeftInChunk(const OpenChunk* chunk) { return FooterPosition(chunk) - Tell(); }

int64_t ChunkFile::FooterPosition(const OpenChunk* chunk)
{
    return chunk->position + ChunkHeaderSize(chunk) + chunk->header.length;
}
