// Truevision TGA: colour-mapped, true-colour and grey images, uncompressed or RLE, 8, 15,
// 16, 24 and 32 bits a pixel, any origin corner.
#include "platform/d3dx9/texture/byte_reader.h"
#include "platform/d3dx9/texture/image.h"

#include <algorithm>
#include <new>

namespace corvane::texture {
namespace {

// The RLE flag is a bit added to the three base kinds: type 10 is 8 + 2, run-length encoded true
// colour.
constexpr uint8_t kColorMapped = 1, kTrueColor = 2, kGrey = 3, kRleFlag = 8;

uint32_t Pixel16(uint32_t value, bool alpha)
{
    // The top bit counts as alpha only when the caller says so; otherwise the pixel is opaque
    // whatever that bit holds.
    uint32_t a = alpha ? ((value & 0x8000) ? 255 : 0) : 255;
    return a << 24 | Expand((value >> 10) & 31, 5) << 16 | Expand((value >> 5) & 31, 5) << 8 | Expand(value & 31, 5);
}

// One stored value of `bytes` bytes as a pixel: a grey level, a colour, or a map index.
uint32_t StoredPixel(const uint8_t* p, uint32_t bytes, bool alpha)
{
    // Colours are stored blue first, and a single byte is spread over all three channels, so 0x80
    // becomes 0xFF808080. The default case reads four bytes; callers pass only 1 to 4.
    switch (bytes) {
    case 1:
        return 0xFF000000u | p[0] * 0x010101u;
    case 2:
        return Pixel16(ReadU16(p), alpha);
    case 3:
        return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    default:
        return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    }
}

} // namespace

DecodeStatus DecodeTga(const uint8_t* data, size_t size, Image& image)
{
    image = Image();
    // The fixed header is 18 bytes, and the reads up to data[17] below rely on this check.
    if (size < 18) {
        return DecodeStatus::Invalid;
    }
    const uint32_t idLength = data[0];
    const uint32_t mapType = data[1];
    const uint8_t type = data[2];
    const uint32_t mapFirst = ReadU16(data + 3);
    const uint32_t mapLength = ReadU16(data + 5);
    const uint32_t mapBits = data[7];
    const uint32_t width = ReadU16(data + 12);
    const uint32_t height = ReadU16(data + 14);
    const uint32_t bits = data[16];
    const uint8_t descriptor = data[17];
    const uint8_t kind = type & ~kRleFlag;
    const bool rle = (type & kRleFlag) != 0;
    if (kind != kColorMapped && kind != kTrueColor && kind != kGrey) {
        return DecodeStatus::Invalid;
    }
    // A map is required for colour-mapped images but allowed with the other kinds, where it is
    // read and stepped over.
    if (mapType > 1 || (kind == kColorMapped && mapType != 1) || !DimensionsAcceptable(width, height)) {
        return DecodeStatus::Invalid;
    }
    // Grey has to be one byte a pixel, since StoredPixel picks the grey conversion by byte count
    // alone.
    if (kind == kGrey && bits != 8) {
        return DecodeStatus::Invalid;
    }
    if (kind == kColorMapped && bits != 8 && bits != 16) {
        return DecodeStatus::Invalid;
    }
    if (kind == kTrueColor && bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        return DecodeStatus::Invalid;
    }
    const uint32_t alphaBits = descriptor & 15;
    // Rounds up to whole bytes, so 15-bit pixels take (15 + 7) / 8 = 2.
    const uint32_t pixelBytes = (bits + 7) / 8;

    // Skips the header and the identification field behind it. This may land past the end of the
    // data, so it is compared with size before anything is read there.
    size_t at = 18 + idLength;
    std::vector<uint32_t> map;
    try {
        if (mapType == 1) {
            const uint32_t entryBytes = (mapBits + 7) / 8;
            if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) {
                return DecodeStatus::Invalid;
            }
            // Testing at > size first keeps size - at from wrapping, and dividing avoids a
            // product. The depth check above has already ruled out an entryBytes of zero.
            if (at > size || (size - at) / entryBytes < mapLength) {
                return DecodeStatus::Invalid;
            }
            map.resize(mapLength);
            for (uint32_t i = 0; i < mapLength; ++i) {
                map[i] = StoredPixel(data + at + i * entryBytes, entryBytes, mapBits == 16 && alphaBits > 0);
            }
            at += static_cast<size_t>(mapLength) * entryBytes;
        }
        // Without a map nothing has checked this offset yet; from here on size - at cannot wrap.
        if (at > size) {
            return DecodeStatus::Invalid;
        }

        const size_t count = static_cast<size_t>(width) * height;
        // The data must be able to hold that many pixels (a repeat packet gives at most
        // 128) before the pixel memory is allocated.
        const size_t remaining = size - at;
        // With 24-bit RLE a packet of 4 bytes gives at most 128 pixels, so a 256x256 image (65536
        // pixels) needs at least 2048 bytes.
        if (rle ? remaining / (1 + pixelBytes) * 128 < count : remaining / pixelBytes < count) {
            return DecodeStatus::Invalid;
        }
        image.pixels.resize(count);
        const bool alpha16 = bits == 16 && alphaBits > 0;
        auto convert = [&](const uint8_t* p, uint32_t& out) {
            if (kind != kColorMapped) {
                out = StoredPixel(p, pixelBytes, alpha16);
                return true;
            }
            // The subtraction is unsigned, so an index below mapFirst wraps to a huge value and
            // fails the same test as one past the end: index 3 with mapFirst 16 is rejected.
            const uint32_t index = (pixelBytes == 1 ? p[0] : ReadU16(p)) - mapFirst;
            if (index >= map.size()) {
                return false;
            }
            out = map[index];
            return true;
        };
        size_t written = 0;
        while (written < count) {
            // Uncompressed data is treated as one run covering the whole image, so the loop then
            // goes round once.
            uint32_t run = static_cast<uint32_t>(count - written);
            bool repeat = false;
            if (rle) {
                if (at >= size) {
                    break;
                }
                // The low seven bits hold the run length less one and the top bit marks a repeat:
                // 0x83 is one stored pixel used 4 times, 0x03 is 4 stored pixels.
                run = (data[at] & 0x7F) + 1u;
                repeat = (data[at] & 0x80) != 0;
                ++at;
            }
            // A last packet that runs past the image is cut short, which keeps the writes below
            // inside image.pixels.
            if (run > count - written) {
                run = static_cast<uint32_t>(count - written);
            }
            const size_t needed = static_cast<size_t>(repeat ? 1 : run) * pixelBytes;
            // Leaving the loop early keeps written below count, and the check after the loop turns
            // that into Invalid.
            if (size - at < needed) {
                break;
            }
            for (uint32_t i = 0; i < run; ++i) {
                if (!convert(data + at + (repeat ? 0 : i * pixelBytes), image.pixels[written + i])) {
                    image = Image();
                    return DecodeStatus::Invalid;
                }
            }
            at += needed;
            written += run;
        }
        // A file that ends early gives no partial image.
        if (written < count) {
            image = Image();
            return DecodeStatus::Invalid;
        }
        // Stored rows run bottom-up unless the descriptor says top-down; columns left to
        // right unless it says right-to-left.
        const bool topDown = (descriptor & 0x20) != 0;
        const bool rightToLeft = (descriptor & 0x10) != 0;
        if (!topDown) {
            // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 change
            // places, and the middle row stays.
            for (uint32_t y = 0; y < height / 2; ++y) {
                std::swap_ranges(image.pixels.begin() + static_cast<size_t>(y) * width,
                                 image.pixels.begin() + static_cast<size_t>(y + 1) * width,
                                 image.pixels.begin() + static_cast<size_t>(height - 1 - y) * width);
            }
        }
        if (rightToLeft) {
            for (uint32_t y = 0; y < height; ++y) {
                std::reverse(image.pixels.begin() + static_cast<size_t>(y) * width,
                             image.pixels.begin() + static_cast<size_t>(y + 1) * width);
            }
        }
    } catch (const std::bad_alloc&) {
        // Covers both allocations, the colour map and the pixels.
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    // Size and formats are filled in only once all pixels are in place, so each failure above
    // leaves a default Image.
    image.width = width;
    image.height = height;
    image.fileFormat = ImageFileFormat::Tga;
    const bool hasAlpha = bits == 32 || (bits == 16 && alphaBits > 0) ||
                          (kind == kColorMapped && (mapBits == 32 || (mapBits == 16 && alphaBits > 0)));
    // When the caller names no format, D3DXCreateTextureFromFileExA makes Alpha32 an A8R8G8B8
    // texture and Opaque32 an X8R8G8B8 one.
    image.sourceFormat = hasAlpha ? SourceFormat::Alpha32 : SourceFormat::Opaque32;
    return DecodeStatus::Ok;
}

} // namespace corvane::texture
