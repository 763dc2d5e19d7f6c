// Encoders for the test forms of .x files: MSZIP through zlib's raw deflate with the
// previous block as dictionary, and a token walk that widens float lists.
#include "tests/support/XFileForms.h"
#include "tools/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvane::testing {
namespace {

// Two converters turn the bytes of an existing .x file into another encoding of the same content.
// Both copy the 16-byte header, patch one four-character field in it, and then work through the
// rest from offset 16, so their input must hold at least those 16 bytes. One cuts the rest into
// compressed blocks without looking at its meaning; the other has to follow the tokens to find the
// floats. Reads of counts go through a bounds check that throws on a truncated file.
uint32_t GetDword(const std::vector<uint8_t>& in, size_t at)
{
    if (at + 4 > in.size()) {
        throw std::runtime_error("truncated binary .x");
    }
    uint32_t value = 0;
    std::memcpy(&value, in.data() + at, 4);
    return value;
}

} // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The check tells a file that cannot be opened from an empty one, which gives an empty vector.
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& file, size_t blockBytes)
{
    std::vector<uint8_t> out(file.begin(), file.begin() + 16);
    std::memcpy(out.data() + 8, std::memcmp(file.data() + 8, "txt ", 4) == 0 ? "tzip" : "bzip", 4);
    // The size stored is that of the whole uncompressed file, header included.
    PutU32(out, static_cast<uint32_t>(file.size()));
    size_t previous = 16;
    for (size_t at = 16; at < file.size(); at += blockBytes) {
        // The last block takes what is left: a 70000-byte file has 69984 bytes after its header,
        // which gives blocks of 32768, 32768 and 4448.
        const size_t length = std::min(blockBytes, file.size() - at);
        z_stream stream{};
        // Negative window bits ask zlib for raw deflate without its header and checksum. Each
        // block gets a fresh stream, so it ends on its own.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Matches may reach back into the block before, so a reader needs that block's output as
        // its history. The first block has none.
        if (at > 16) {
            deflateSetDictionary(&stream, file.data() + previous, static_cast<uInt>(at - previous));
        }
        std::vector<uint8_t> packed(deflateBound(&stream, length) + 16);
        stream.next_in = const_cast<Bytef*>(file.data() + at);
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        PutU16(out, static_cast<uint16_t>(length));
        // The stored size counts the two signature bytes as well as the packed data.
        PutU16(out, static_cast<uint16_t>(packed.size() + 2));
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.end());
        previous = at;
    }
    return out;
}

std::vector<uint8_t> WidenBinaryFloats(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> out(file.begin(), file.begin() + 16);
    std::memcpy(out.data() + 12, "0064", 4);
    size_t at = 16;
    while (at + 2 <= file.size()) {
        // The token code is stored low byte first: 07 00 is 7.
        const uint16_t code = static_cast<uint16_t>(file[at] | file[at + 1] << 8);
        out.insert(out.end(), file.begin() + at, file.begin() + at + 2);
        at += 2;
        size_t payload = 0;
        switch (code) {
        case 1:
        case 2:
            // A byte count and that many bytes: a count of 5 makes a payload of 9.
            payload = 4 + GetDword(file, at);
            break;
        case 3:
            payload = 4;
            break;
        case 5:
            payload = 16;
            break;
        case 6:
            // A count of four-byte values: 3 of them make a payload of 16. The cast does the
            // product in size_t.
            payload = 4 + 4 * static_cast<size_t>(GetDword(file, at));
            break;
        case 7: {
            const uint32_t count = GetDword(file, at);
            // The count stays the same because it counts values, not bytes; two floats grow from 8
            // bytes to 16.
            PutU32(out, count);
            at += 4;
            for (uint32_t i = 0; i < count; ++i) {
                float narrow = 0;
                std::memcpy(&narrow, file.data() + at, 4);
                at += 4;
                // Every float has an exact double, so the widened file holds the same numbers.
                double wide = narrow;
                uint8_t bytes[8];
                std::memcpy(bytes, &wide, 8);
                out.insert(out.end(), bytes, bytes + 8);
            }
            // This case has already written its payload and moved on, so it must skip the shared
            // copy below.
            continue;
        }
        // Any other code is taken to stand alone, with no payload to copy.
        default:
            break;
        }
        if (at + payload > file.size()) {
            throw std::runtime_error("truncated binary .x");
        }
        out.insert(out.end(), file.begin() + at, file.begin() + at + payload);
        at += payload;
    }
    return out;
}

} // namespace corvane::testing
