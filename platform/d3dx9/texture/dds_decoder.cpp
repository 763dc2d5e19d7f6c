// DirectDraw surfaces: 2-D textures, DXT1 to DXT5 or uncompressed with channel masks
// (RGB, RGBA, luminance, alpha), with or without a mip chain; the top level is decoded.
#include "platform/d3dx9/texture/byte_reader.h"
#include "platform/d3dx9/texture/dxt_codec.h"
#include "platform/d3dx9/texture/image.h"

#include <bit>
#include <cstring>
#include <new>

namespace corvane::texture {
namespace {

// Reads the top level of a 2-D DirectDraw surface, either by pointing at pixels already in the
// wanted layout or by converting them to 32-bit ARGB. Both entry points start with ReadHeader and
// finish with Describe, and both use StandardLayout to recognise files whose bytes can be used
// unchanged. FindStoredPixels accepts only such files and leaves the image's pixel array empty.
// DecodeDds also handles DXT blocks and arbitrary channel masks, using a ChannelReader for each
// channel when the masks allow it and the slower MaskedChannel functions otherwise.
constexpr uint32_t kHeaderBytes = 4 + 124;
constexpr uint32_t kFlagAlphaPixels = 0x1, kFlagAlpha = 0x2, kFlagFourCC = 0x4, kFlagRgb = 0x40,
                   kFlagLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

// A channel's mask taken apart once, read as MaskedChannel reads it: for masks whose set bits
// are contiguous, as in every format files use.
class ChannelReader {
public:
    // False when the mask's set bits are not contiguous.
    bool Prepare(uint32_t channelMask, uint32_t fallbackValue)
    {
        // Mask and fallback are stored before the contiguity test, but the table is filled only
        // after it. Do not call Read once this has returned false.
        mask = channelMask, fallback = fallbackValue;
        if (mask == 0) {
            return true;
        }
        shift = static_cast<uint32_t>(std::countr_zero(mask));
        const uint32_t run = mask >> shift;
        // A solid run of ones has no bit in common with itself plus one: 0xF0 shifts to 15 and 15
        // & 16 is 0, while 0x50 shifts to 5 and 5 & 6 is 4. A full 32-bit run wraps to 0 and
        // passes too.
        if ((run & (run + 1)) != 0) {
            return false;
        }
        uint32_t bits = static_cast<uint32_t>(std::popcount(run));
        // Channels wider than 8 bits keep only their top 8, so the table never needs more than 256
        // entries. A 10-bit mask gives drop 2.
        drop = bits > 8 ? bits - 8 : 0;
        bits -= drop;
        for (uint32_t v = 0; v < (1u << bits); ++v) {
            scaled[v] = static_cast<uint8_t>(Expand(v, bits));
        }
        return true;
    }
    // The mask, the shift and the drop leave at most 8 bits, so the index stays within the filled
    // part of the table.
    uint32_t Read(uint32_t pixel) const { return mask == 0 ? fallback : scaled[((pixel & mask) >> shift) >> drop]; }

private:
    uint32_t mask = 0, fallback = 0, shift = 0, drop = 0;
    uint8_t scaled[256] = {};
};

// Rows of 32-bit pixels stored as A8R8G8B8 (or X8R8G8B8 when !alpha) on a little-endian
// machine: the file's bytes are the image's pixels.
void CopyStandardPixels(const uint8_t* source, size_t count, bool alpha, uint32_t* pixels)
{
    // Source and destination may differ in alignment, which is why bytes are copied instead of
    // reading the file through a uint32_t pointer.
    std::memcpy(pixels, source, count * 4);
    if (!alpha) {
        for (size_t i = 0; i < count; ++i) {
            // The top byte of a pixel without alpha may hold anything, so it is forced to 255.
            pixels[i] |= 0xFF000000u;
        }
    }
}

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, matching what ReadU32 yields for the same text
    // in a file: "DDS " is 0x20534444. Going through uint8_t stops a negative char from spreading
    // its sign into the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// The header fields the decoder reads; false for a file that is not a 2-D DDS of an accepted
// size.
struct Header {
    // These fields have no initial values; use them only after ReadHeader has returned true.
    uint32_t width, height, mipCount, formatFlags, fourCC, bitCount;
    uint32_t masks[4]; // red, green, blue, alpha
    bool hasAlpha, luminance, alphaOnly;
};

bool ReadHeader(const uint8_t* data, size_t size, Header& header)
{
    // The size test comes first and covers the fixed offsets read below, the last of them ending
    // at byte 116.
    if (size < kHeaderBytes || ReadU32(data) != FourCC('D', 'D', 'S', ' ') || ReadU32(data + 4) != 124) {
        return false;
    }
    header.height = ReadU32(data + 12);
    header.width = ReadU32(data + 16);
    header.mipCount = ReadU32(data + 28);
    // The pixel format block starts here, and the offsets of flags, code, bit count and masks are
    // relative to it.
    const uint8_t* format = data + 76;
    header.formatFlags = ReadU32(format + 4);
    header.fourCC = ReadU32(format + 8);
    header.bitCount = ReadU32(format + 12);
    for (int i = 0; i < 4; ++i) {
        header.masks[i] = ReadU32(format + 16 + 4 * i);
    }
    // Alpha needs both a flag and a nonzero mask; a flag alone leaves the surface opaque.
    header.hasAlpha = (header.formatFlags & (kFlagAlphaPixels | kFlagAlpha)) != 0 && header.masks[3] != 0;
    header.luminance = (header.formatFlags & kFlagLuminance) != 0;
    // Means no colour or luminance flag is set. That also holds for many block-compressed files,
    // so it says something only once the FourCC flag has been ruled out.
    header.alphaOnly = (header.formatFlags & (kFlagRgb | kFlagLuminance)) == 0;
    const uint32_t caps2 = ReadU32(data + 112);
    return DimensionsAcceptable(header.width, header.height) && (caps2 & (kCaps2CubeMap | kCaps2Volume)) == 0;
}

// 32-bit pixels stored as A8R8G8B8 (or X8R8G8B8 without alpha) on a little-endian machine:
// the file's bytes are the image's pixels.
bool StandardLayout(const Header& header)
{
    // On a big-endian machine this is false, and DecodeDds then assembles each pixel from its
    // bytes instead.
    return std::endian::native == std::endian::little && (header.formatFlags & kFlagFourCC) == 0 &&
           (header.formatFlags & kFlagRgb) != 0 && !header.luminance && header.bitCount == 32 &&
           header.masks[0] == 0xFF0000 && header.masks[1] == 0xFF00 && header.masks[2] == 0xFF &&
           (!header.hasAlpha || header.masks[3] == 0xFF000000u);
}

void Describe(const Header& header, SourceFormat source, Image& image)
{
    image.width = header.width;
    image.height = header.height;
    image.sourceFormat = source;
    image.fileFormat = ImageFileFormat::Dds;
    // A mip count of 0 is reported as 1, because the top level is there in any case.
    image.fileMipLevels = header.mipCount > 0 ? header.mipCount : 1;
}

} // namespace

bool FindStoredPixels(const uint8_t* data, size_t size, Image& image, StoredPixels& stored)
{
    image = Image();
    Header header;
    // The order matters: ReadHeader proves that size covers the header, so the subtraction cannot
    // wrap, and it fills the fields used after it. Dividing avoids overflow: a 2 by 2 surface
    // needs 16 bytes, and 16 / 4 / 2 gives 2 rows.
    if (data == nullptr || !ReadHeader(data, size, header) || !StandardLayout(header) ||
        (size - kHeaderBytes) / 4 / header.width < header.height) {
        return false;
    }
    Describe(header, header.hasAlpha ? SourceFormat::Alpha32 : SourceFormat::Opaque32, image);
    // This points into the caller's buffer, so data must outlive any use of the rows.
    stored.rows = data + kHeaderBytes;
    // Tells the user of the rows that their top bytes are not alpha, since nothing has been
    // written over them here.
    stored.opaque = !header.hasAlpha;
    return true;
}

DecodeStatus DecodeDds(const uint8_t* data, size_t size, Image& image)
{
    image = Image();
    Header header;
    if (!ReadHeader(data, size, header)) {
        return DecodeStatus::Invalid;
    }
    const uint32_t width = header.width, height = header.height, formatFlags = header.formatFlags;
    const uint32_t fourCC = header.fourCC, bitCount = header.bitCount;
    const uint32_t* masks = header.masks;
    const bool hasAlpha = header.hasAlpha, luminance = header.luminance, alphaOnly = header.alphaOnly;
    const uint8_t* pixels = data + kHeaderBytes;
    const size_t available = size - kHeaderBytes;
    try {
        if (formatFlags & kFlagFourCC) {
            DxtKind kind;
            SourceFormat source;
            // DXT2 and DXT4 share the block layouts of DXT3 and DXT5, so they are decoded and
            // reported as those.
            if (fourCC == FourCC('D', 'X', 'T', '1')) {
                kind = DxtKind::Dxt1, source = SourceFormat::Dxt1;
            } else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3')) {
                kind = DxtKind::Dxt3, source = SourceFormat::Dxt3;
            } else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5')) {
                kind = DxtKind::Dxt5, source = SourceFormat::Dxt5;
            } else {
                return DecodeStatus::Invalid;
            }
            // Blocks cover 4 by 4 pixels and partial ones are stored whole, so a width of 5 takes
            // two blocks per row.
            const size_t rowPitch = ((width + 3) / 4) * DxtBlockBytes(kind);
            // Compares whole rows of blocks. Only the top level has to be present; the smaller
            // levels after it are not read.
            if (available / rowPitch < (height + 3) / 4) {
                return DecodeStatus::Invalid;
            }
            image.pixels.resize(static_cast<size_t>(width) * height);
            DecodeDxtImage(kind, pixels, rowPitch, width, height, image.pixels.data());
            image.sourceFormat = source;
        } else {
            if ((formatFlags & (kFlagRgb | kFlagLuminance | kFlagAlpha)) == 0 ||
                (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
                return DecodeStatus::Invalid;
            }
            const uint32_t bytes = bitCount / 8;
            // Rows are taken as tightly packed: 3 pixels of 24 bits occupy 9 bytes.
            const size_t rowPitch = static_cast<size_t>(width) * bytes;
            if (available / rowPitch < height) {
                return DecodeStatus::Invalid;
            }
            // A zero mask makes the channel read as its fallback, 255 for alpha and 0 for colour.
            // Surfaces without alpha thus come out opaque, and alpha-only ones black.
            const uint32_t alphaMask = hasAlpha || alphaOnly ? masks[3] : 0;
            const uint32_t redMask = luminance || alphaOnly ? 0 : masks[0];
            image.pixels.resize(static_cast<size_t>(width) * height);
            uint32_t* out = image.pixels.data();
            const bool standard = StandardLayout(header);
            ChannelReader channels[4]; // alpha, red, green, blue
            // Preparation stops at the first mask that is not contiguous, leaving later readers
            // unprepared, so one such mask sends the whole image down the MaskedChannel path.
            const bool prepared = channels[0].Prepare(alphaMask, 255) &&
                                  channels[1].Prepare(luminance ? masks[0] : redMask, 0) &&
                                  channels[2].Prepare(luminance || alphaOnly ? 0 : masks[1], 0) &&
                                  channels[3].Prepare(luminance || alphaOnly ? 0 : masks[2], 0);
            if (standard) {
                CopyStandardPixels(pixels, static_cast<size_t>(width) * height, hasAlpha, out);
            } else {
                for (uint32_t y = 0; y < height; ++y) {
                    for (uint32_t x = 0; x < width; ++x) {
                        const uint8_t* p = pixels + y * rowPitch + static_cast<size_t>(x) * bytes;
                        uint32_t value = 0;
                        // Building the value byte by byte works on any byte order and, for 24-bit
                        // pixels, does not read past the last one as a 32-bit read could.
                        for (uint32_t i = 0; i < bytes; ++i) {
                            value |= static_cast<uint32_t>(p[i]) << (8 * i);
                        }
                        uint32_t pixel;
                        if (!prepared) {
                            if (alphaOnly) {
                                pixel = MaskedChannel(value, masks[3], 255) << 24;
                            } else if (luminance) {
                                pixel = MaskedChannel(value, hasAlpha ? masks[3] : 0, 255) << 24 |
                                        MaskedChannel(value, masks[0], 0) * 0x010101u;
                            } else {
                                pixel = MaskedPixel(value, masks[0], masks[1], masks[2], hasAlpha ? masks[3] : 0);
                            }
                        } else if (luminance) {
                            // The multiplication copies one grey level into red, green and blue:
                            // 0x80 becomes 0x808080.
                            pixel = channels[0].Read(value) << 24 | channels[1].Read(value) * 0x010101u;
                        } else {
                            pixel = channels[0].Read(value) << 24 | channels[1].Read(value) << 16 |
                                    channels[2].Read(value) << 8 | channels[3].Read(value);
                        }
                        out[static_cast<size_t>(y) * width + x] = pixel;
                    }
                }
            }
            image.sourceFormat = hasAlpha || alphaOnly ? SourceFormat::Alpha32 : SourceFormat::Opaque32;
        }
    } catch (const std::bad_alloc&) {
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    // Sizes are filled in only after decoding has succeeded. The source format was chosen in the
    // branches above and is passed back unchanged.
    Describe(header, image.sourceFormat, image);
    return DecodeStatus::Ok;
}

} // namespace corvane::texture
