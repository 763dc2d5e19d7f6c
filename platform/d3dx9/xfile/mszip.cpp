// MSZIP inflation through zlib's raw deflate decoder.
#include "platform/d3dx9/xfile/mszip.h"

#include "platform/d3dx9/xfile/header.h"

#include <zlib.h>

#include <cstring>

namespace corvane::xfile {
namespace {

// zlib stream that is ended whatever way the inflation leaves.
struct InflateStream {
    z_stream stream{};
    bool ready = false;
    // Negative window bits select raw deflate, without zlib's header and checksum.
    InflateStream() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~InflateStream()
    {
        if (ready) {
            inflateEnd(&stream);
        }
    }
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

// Inflates block after block until the announced size is reached; bytes after that point are not
// looked at. After a false return `out` may hold partial output.
bool InflateMszip(const uint8_t* body, size_t size, std::vector<uint8_t>& out)
{
    out.clear();
    if (body == nullptr || size < 4) {
        return false;
    }
    uint32_t fileSize = 0;
    std::memcpy(&fileSize, body, 4);
    if (fileSize < kHeaderBytes) {
        return false;
    }
    // The size field counts the header, so 1016 means 1000 bytes of body.
    const size_t expected = fileSize - kHeaderBytes;
    // Deflate cannot expand by more than about 1032:1, so this bounds the reservation.
    out.reserve(expected < size * 1032 ? expected : size * 1032);

    InflateStream inflater;
    if (!inflater.ready) {
        return false;
    }
    size_t offset = 4;
    // Kept as an offset because resizing `out` may move its storage.
    size_t previousStart = 0;
    size_t previousSize = 0;
    while (out.size() < expected) {
        // Six bytes are the two sizes and the signature; offset never passes size, so the
        // subtraction cannot wrap.
        if (size - offset < 6) {
            return false;
        }
        const size_t blockBytes = Word(body + offset);
        const size_t packedBytes = Word(body + offset + 2);
        offset += 4;
        if (blockBytes == 0 || blockBytes > kMszipBlockBytes || packedBytes < 2 || packedBytes > size - offset) {
            return false;
        }
        if (body[offset] != 'C' || body[offset + 1] != 'K') {
            return false;
        }
        if (blockBytes > expected - out.size()) {
            return false;
        }

        z_stream& stream = inflater.stream;
        // Each block is a deflate stream of its own, so the decoder restarts before it receives
        // the dictionary.
        if (inflateReset(&stream) != Z_OK) {
            return false;
        }
        // zlib copies the dictionary into its window, so the resize below may move these bytes.
        if (previousSize > 0 &&
            inflateSetDictionary(&stream, out.data() + previousStart, static_cast<uInt>(previousSize)) != Z_OK) {
            return false;
        }
        const size_t start = out.size();
        out.resize(start + blockBytes);
        stream.next_in = const_cast<Bytef*>(body + offset + 2);
        stream.avail_in = static_cast<uInt>(packedBytes - 2);
        stream.next_out = out.data() + start;
        stream.avail_out = static_cast<uInt>(blockBytes);
        int status = inflate(&stream, Z_FINISH);
        // The stream must end exactly when the block's announced size is filled; ending early or
        // having more to write both fail.
        if (status != Z_STREAM_END || stream.avail_out != 0) {
            return false;
        }
        offset += packedBytes;
        previousStart = start;
        previousSize = blockBytes;
    }
    return true;
}

} // namespace corvane::xfile
