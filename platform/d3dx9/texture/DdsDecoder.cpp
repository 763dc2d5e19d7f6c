// DirectDraw surfaces: 2-D textures, DXT1 to DXT5 or uncompressed with channel masks
// (RGB, RGBA, luminance, alpha), with or without a mip chain; the top level is decoded.
#include "platform/d3dx9/texture/ByteReader.h"
#include "platform/d3dx9/texture/DxtCodec.h"
#include "platform/d3dx9/texture/Image.h"

#include <new>

namespace texture {
namespace {

// Decodes the top level of a DDS file held in memory to 32-bit pixels with alpha in the top byte.
// The header is checked first; compressed data then goes to DecodeDxtImage, while an uncompressed
// pixel is assembled from its bytes and split by the channel masks. Both paths check that the
// level's bytes are present before they allocate the output or read a pixel. The size and file
// fields of the image are filled in only on success.
constexpr uint32_t kHeaderBytes = 4 + 124;
constexpr uint32_t kFlagAlphaPixels = 0x1, kFlagAlpha = 0x2, kFlagFourCC = 0x4, kFlagRgb = 0x40,
                   kFlagLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

// The first character lands in the low byte, so a tag compares equal to four file bytes read as a
// little-endian value. Casting through uint8_t keeps a negative char from spreading its sign into
// the higher bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

} // namespace

DecodeStatus DecodeDds(const uint8_t* data, size_t size, Image& image)
{
    // Clearing first means that a rejected file leaves no pixels of an earlier image behind.
    image = Image();
    // The size test must stay first: it keeps the header reads here and below within the 128
    // bytes.
    if (size < kHeaderBytes || ReadU32(data) != FourCC('D', 'D', 'S', ' ') || ReadU32(data + 4) != 124)
        return DecodeStatus::Invalid;
    const uint32_t height = ReadU32(data + 12);
    const uint32_t width = ReadU32(data + 16);
    const uint32_t mipCount = ReadU32(data + 28);
    const uint8_t* format = data + 76;
    const uint32_t formatFlags = ReadU32(format + 4);
    const uint32_t fourCC = ReadU32(format + 8);
    const uint32_t bitCount = ReadU32(format + 12);
    const uint32_t masks[4] = {ReadU32(format + 16), ReadU32(format + 20), ReadU32(format + 24), ReadU32(format + 28)};
    const uint32_t caps2 = ReadU32(data + 112);
    if (!DimensionsAcceptable(width, height) || (caps2 & (kCaps2CubeMap | kCaps2Volume)))
        return DecodeStatus::Invalid;
    const uint8_t* pixels = data + kHeaderBytes;
    const size_t available = size - kHeaderBytes;
    try {
        if (formatFlags & kFlagFourCC) {
            DxtKind kind;
            SourceFormat source;
            // DXT2 and DXT4 use the block layouts of DXT3 and DXT5 and differ in having
            // premultiplied colour, which is passed on unchanged.
            if (fourCC == FourCC('D', 'X', 'T', '1'))
                kind = DxtKind::Dxt1, source = SourceFormat::Dxt1;
            else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3'))
                kind = DxtKind::Dxt3, source = SourceFormat::Dxt3;
            else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5'))
                kind = DxtKind::Dxt5, source = SourceFormat::Dxt5;
            else
                return DecodeStatus::Invalid;
            // Partial blocks are stored whole: a DXT1 level 5 pixels wide has 2 blocks of 8 bytes
            // a row, so 16 bytes.
            const size_t rowPitch = ((width + 3) / 4) * DxtBlockBytes(kind);
            // Dividing the available bytes, rather than multiplying pitch by rows, cannot
            // overflow. It needs a non-zero pitch, hence a non-zero width.
            if (available / rowPitch < (height + 3) / 4)
                return DecodeStatus::Invalid;
            image.pixels.resize(static_cast<size_t>(width) * height);
            DecodeDxtImage(kind, pixels, rowPitch, width, height, image.pixels.data());
            image.sourceFormat = source;
        } else {
            if ((formatFlags & (kFlagRgb | kFlagLuminance | kFlagAlpha)) == 0 ||
                (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
                return DecodeStatus::Invalid;
            const uint32_t bytes = bitCount / 8;
            const size_t rowPitch = static_cast<size_t>(width) * bytes;
            if (available / rowPitch < height)
                return DecodeStatus::Invalid;
            const bool hasAlpha = (formatFlags & (kFlagAlphaPixels | kFlagAlpha)) != 0 && masks[3] != 0;
            const bool luminance = (formatFlags & kFlagLuminance) != 0;
            const bool alphaOnly = (formatFlags & (kFlagRgb | kFlagLuminance)) == 0;
            image.pixels.resize(static_cast<size_t>(width) * height);
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const uint8_t* p = pixels + y * rowPitch + static_cast<size_t>(x) * bytes;
                    uint32_t value = 0;
                    // Gathering single bytes handles 3-byte pixels and unaligned data alike: 10 20
                    // 30 in hex becomes 0x302010.
                    for (uint32_t i = 0; i < bytes; ++i)
                        value |= static_cast<uint32_t>(p[i]) << (8 * i);
                    uint32_t out;
                    if (alphaOnly) {
                        out = MaskedChannel(value, masks[3], 255) << 24;
                    } else if (luminance) {
                        // The multiplication copies the luminance byte into red, green and blue:
                        // 0x80 becomes 0x808080.
                        out = MaskedChannel(value, hasAlpha ? masks[3] : 0, 255) << 24 |
                              MaskedChannel(value, masks[0], 0) * 0x010101u;
                    } else {
                        out = MaskedPixel(value, masks[0], masks[1], masks[2], hasAlpha ? masks[3] : 0);
                    }
                    image.pixels[static_cast<size_t>(y) * width + x] = out;
                }
            }
            image.sourceFormat = hasAlpha || alphaOnly ? SourceFormat::Alpha32 : SourceFormat::Opaque32;
        }
    } catch (const std::bad_alloc&) {
        // The image is reset so that a caller never sees a partly built one.
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    image.width = width;
    image.height = height;
    image.fileFormat = ImageFileFormat::Dds;
    // A header count of 0 is reported as one level, the top one.
    image.fileMipLevels = mipCount > 0 ? mipCount : 1;
    return DecodeStatus::Ok;
}

} // namespace texture
