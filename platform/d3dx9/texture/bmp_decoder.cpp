// Windows bitmaps: core (12-byte) and info (40-byte and later) headers, 1, 4, 8, 16, 24
// and 32 bits a pixel, uncompressed, bit fields, RLE8 and RLE4; bottom-up or top-down.
#include "platform/d3dx9/texture/byte_reader.h"
#include "platform/d3dx9/texture/image.h"

#include <new>

namespace corvane::texture {
namespace {

// Turns a Windows bitmap held in memory into 32-bit ARGB pixels stored top row first. DecodeBmp
// gathers either header layout into one BmpInfo, settles the masks and palette there, and rejects
// combinations of depth and compression it cannot decode before it allocates pixels. Run-length
// data then passes through DecodeRle into a plane of palette indices, which is flipped and
// coloured in a second pass; other data is converted straight from its padded rows. The image is
// cleared at the start and again on a later failure, so a caller never sees half-decoded pixels.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Width and height are 64-bit so that a stored height of -2147483648 can be negated without
// overflow.
struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
};

// Run-length data, bottom-up rows; pixels not written stay index 0.
bool DecodeRle(const uint8_t* p, const uint8_t* end, const BmpInfo& info, std::vector<uint8_t>& indices)
{
    // The casts lose nothing: DecodeBmp has already made the height positive and passed both sizes
    // through DimensionsAcceptable.
    const uint32_t width = static_cast<uint32_t>(info.width);
    const uint32_t height = static_cast<uint32_t>(info.height);
    const bool four = info.compression == kRle4;
    uint32_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
        // Pixels beyond the right edge or above the last row are dropped, but x still advances. An
        // overlong run therefore does not wrap into the next row; only an escape code changes y.
        if (x < width && y < height) {
            indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(index);
        }
        ++x;
    };
    while (end - p >= 2) {
        const uint32_t count = p[0];
        const uint32_t value = p[1];
        p += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                // In RLE4 a run alternates the two nibbles, high one first: count 5 with value
                // 0x37 writes 3, 7, 3, 7, 3.
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            }
            continue;
        }
        // A zero count makes the second byte an escape: 0 ends the row, 1 ends the bitmap, 2 moves
        // the position, and 3 or more gives the number of literal pixels that follow.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2) {
                return false;
            }
            // The move is relative and goes right and up, since rows count from the bottom.
            // Skipped pixels keep index 0.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Literal pixels are padded to an even number of bytes: five RLE4 pixels fill 3 bytes
            // and occupy 4.
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (static_cast<size_t>(end - p) < bytes) {
                return false;
            }
            for (uint32_t i = 0; i < value; ++i) {
                put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            }
            // Only the pixel bytes were required above, so the final pad byte may be absent; the
            // step is clamped to keep p from passing end.
            p += padded < static_cast<size_t>(end - p) ? padded : static_cast<size_t>(end - p);
        }
        // Checked after escapes only, as runs leave y alone. y equal to height is let through,
        // because an end-of-bitmap code may still follow the last row's end.
        if (y > height) {
            return true;
        }
    }
    // Files that stop without an end-of-bitmap code are taken as they stand.
    return true;
}

} // namespace

DecodeStatus DecodeBmp(const uint8_t* data, size_t size, Image& image)
{
    image = Image();
    // 26 bytes are the 14-byte file header plus the smallest info header, which covers every read
    // up to the choice of header layout.
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        return DecodeStatus::Invalid;
    }
    const uint32_t pixelOffset = ReadU32(data + 10);
    const uint32_t headerSize = ReadU32(data + 14);
    BmpInfo info;
    size_t paletteEntryBytes = 4;
    if (headerSize == 12) {
        info.width = ReadU16(data + 18);
        // Read as signed, so a negative height selects top-down rows here just as in the longer
        // headers.
        info.height = static_cast<int16_t>(ReadU16(data + 20));
        info.bitCount = ReadU16(data + 24);
        paletteEntryBytes = 3;
    } else if (headerSize >= 40 && headerSize <= size - 14) {
        info.width = static_cast<int32_t>(ReadU32(data + 18));
        info.height = static_cast<int32_t>(ReadU32(data + 22));
        info.bitCount = ReadU16(data + 28);
        info.compression = ReadU32(data + 30);
        info.paletteSize = ReadU32(data + 46);
        if (info.compression == kBitFields) {
            // The masks follow a 40-byte header and are inside the later, longer ones.
            if (size < 14 + 40 + 12) {
                return DecodeStatus::Invalid;
            }
            for (int i = 0; i < 3; ++i) {
                info.masks[i] = ReadU32(data + 54 + 4 * i);
            }
            // The alpha mask ends 56 bytes into the header. With a shorter header it stays 0,
            // which MaskedPixel treats as fully opaque.
            if (headerSize >= 56 && size >= 14 + 56) {
                info.masks[3] = ReadU32(data + 66);
            }
        }
    } else {
        return DecodeStatus::Invalid;
    }
    if (info.height < 0) {
        info.topDown = true;
        info.height = -info.height;
    }
    if (!DimensionsAcceptable(info.width, info.height)) {
        return DecodeStatus::Invalid;
    }
    const uint32_t bits = info.bitCount;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    if (!indexed && bits != 16 && bits != 24 && bits != 32) {
        return DecodeStatus::Invalid;
    }
    const bool rle = info.compression == kRle8 || info.compression == kRle4;
    // Run-length data must match its own depth and cannot be top-down, because the RLE pass below
    // always flips the rows. Bit fields need 16 or 32 bits.
    if ((info.compression == kRle8 && bits != 8) || (info.compression == kRle4 && bits != 4) ||
        (info.compression == kBitFields && bits != 16 && bits != 32) || info.compression > kBitFields ||
        (rle && info.topDown)) {
        return DecodeStatus::Invalid;
    }
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8 with the top byte ignored.
    // A 5-bit value of 16 becomes (16 * 255 + 15) / 31 = 132.
    if (info.compression != kBitFields) {
        if (bits == 16) {
            info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
        } else {
            info.masks[0] = 0xFF0000, info.masks[1] = 0xFF00, info.masks[2] = 0xFF;
        }
    }

    if (indexed) {
        const uint32_t maximum = 1u << bits;
        // Zero stands for a full palette, 16 entries at 4 bits. Capping larger counts also keeps
        // the loop below inside the 256-entry array.
        if (info.paletteSize == 0 || info.paletteSize > maximum) {
            info.paletteSize = maximum;
        }
        const size_t paletteStart = 14 + headerSize + (info.compression == kBitFields ? 12 : 0);
        for (uint32_t i = 0; i < info.paletteSize; ++i) {
            const size_t at = paletteStart + i * paletteEntryBytes;
            // Three bytes suffice even for four-byte entries, since the fourth is never read;
            // alpha is set to 255 instead.
            if (at + 3 > size) {
                break; // a short palette leaves the remaining entries black
            }
            info.palette[i] = 0xFF000000u | static_cast<uint32_t>(data[at + 2]) << 16 | data[at + 1] << 8 | data[at];
        }
    }
    if (pixelOffset >= size) {
        return DecodeStatus::Invalid;
    }

    const uint32_t width = static_cast<uint32_t>(info.width);
    const uint32_t height = static_cast<uint32_t>(info.height);
    const uint8_t* pixels = data + pixelOffset;
    const size_t available = size - pixelOffset;
    try {
        image.pixels.resize(static_cast<size_t>(width) * height);
        if (rle) {
            std::vector<uint8_t> indices(static_cast<size_t>(width) * height, 0);
            if (!DecodeRle(pixels, data + size, info, indices)) {
                image = Image();
                return DecodeStatus::Invalid;
            }
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    // Index rows run bottom-up and image rows top-down, so y is mirrored. An index
                    // is one byte, so it cannot leave the 256-entry palette.
                    image.pixels[static_cast<size_t>(height - 1 - y) * width + x] =
                        info.palette[indices[static_cast<size_t>(y) * width + x]];
                }
            }
        } else {
            // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 +
            // 31) / 32 * 4 gives 12 bytes.
            const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
            // Dividing rather than multiplying stride by height avoids overflow. The pixels are
            // already allocated by now, hence the reset before returning.
            if (available / stride < height) {
                image = Image();
                return DecodeStatus::Invalid;
            }
            for (uint32_t row = 0; row < height; ++row) {
                const uint8_t* src = pixels + stride * row;
                uint32_t* dst = &image.pixels[static_cast<size_t>(info.topDown ? row : height - 1 - row) * width];
                for (uint32_t x = 0; x < width; ++x) {
                    switch (bits) {
                    case 1:
                        // The leftmost pixel is the highest bit, so a byte of 0x80 gives index 1
                        // to the first of its eight pixels.
                        dst[x] = info.palette[(src[x / 8] >> (7 - x % 8)) & 1];
                        break;
                    case 4:
                        dst[x] = info.palette[(src[x / 2] >> ((x & 1) ? 0 : 4)) & 15];
                        break;
                    case 8:
                        dst[x] = info.palette[src[x]];
                        break;
                    case 16:
                        dst[x] = MaskedPixel(ReadU16(src + 2 * x), info.masks[0], info.masks[1], info.masks[2],
                                             info.masks[3]);
                        break;
                    case 24:
                        dst[x] = 0xFF000000u | static_cast<uint32_t>(src[3 * x + 2]) << 16 | src[3 * x + 1] << 8 |
                                 src[3 * x];
                        break;
                    default:
                        dst[x] = MaskedPixel(ReadU32(src + 4 * x), info.masks[0], info.masks[1], info.masks[2],
                                             info.masks[3]);
                        break;
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    image.width = width;
    image.height = height;
    image.fileFormat = ImageFileFormat::Bmp;
    // Depends on an alpha mask having been read, not on the pixels' values, so a 32-bit file
    // without that mask is reported as opaque.
    image.sourceFormat = info.masks[3] != 0 ? SourceFormat::Alpha32 : SourceFormat::Opaque32;
    return DecodeStatus::Ok;
}

} // namespace corvane::texture
