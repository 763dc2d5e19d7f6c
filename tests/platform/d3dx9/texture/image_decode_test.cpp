// Image decoders, box filters, format conversion and the DXT codec, on plain pixel
// buffers (no device).
#include "platform/d3dx9/texture/dxt_codec.h"
#include "platform/d3dx9/texture/image.h"
#include "platform/d3dx9/texture/image_resize.h"
#include "platform/d3dx9/texture/pixel_convert.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using namespace corvane::texture;
using namespace corvane::testing;

namespace {

// A channel stored in 5 bits and read back.
uint32_t Through5Bits(uint32_t pixel)
{
    uint32_t out = pixel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = ((pixel >> shift) & 255) >> 3;
        out |= ((v * 255 + 15) / 31) << shift;
    }
    return out;
}

int LargestChannelError(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    }
    return largest;
}

void ExpectPixels(const Image& image, const Picture& expected, int tolerance = 0)
{
    ASSERT_EQ(image.width, expected.width);
    ASSERT_EQ(image.height, expected.height);
    ASSERT_EQ(image.pixels.size(), expected.pixels.size());
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        ASSERT_LE(LargestChannelError(image.pixels[i], expected.pixels[i]), tolerance)
            << "pixel " << i << ": " << std::hex << image.pixels[i] << " expected " << expected.pixels[i];
    }
}

struct BmpCase {
    const char* name;
    BmpKind kind;
    uint32_t colors;
    bool fiveBits;
};

TEST(ImageDecode, DecodesEveryBmpVariant)
{
    const BmpCase cases[] = {
        {"24-bit", BmpKind::Bits24, 16, false}, {"32-bit top-down", BmpKind::Bits32TopDown, 16, false},
        {"16-bit", BmpKind::Bits16, 16, true},  {"8-bit", BmpKind::Bits8, 16, false},
        {"4-bit", BmpKind::Bits4, 16, false},   {"1-bit", BmpKind::Bits1, 2, false},
        {"RLE8", BmpKind::Rle8, 16, false},     {"RLE4", BmpKind::Rle4, 16, false},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t width : {1u, 5u, 7u}) {
            Picture picture = SamplePicture(width, 3, c.colors);
            const std::vector<uint8_t> file = MakeBmp(c.kind, picture);
            Image image;
            ASSERT_EQ(DecodeImage(file.data(), file.size(), image), DecodeStatus::Ok) << width;
            EXPECT_EQ(image.fileFormat, ImageFileFormat::Bmp);
            if (c.fiveBits) {
                for (uint32_t& p : picture.pixels) {
                    p = Through5Bits(p);
                }
            }
            ExpectPixels(image, picture);
        }
    }
}

TEST(ImageDecode, DecodesEveryTgaVariant)
{
    struct TgaCase {
        const char* name;
        TgaKind kind;
        bool grey;
        bool fiveBits;
    };
    const TgaCase cases[] = {
        {"24-bit", TgaKind::Bits24, false, false}, {"32-bit top-down", TgaKind::Bits32TopDown, false, false},
        {"16-bit", TgaKind::Bits16, false, true},  {"RLE 32-bit", TgaKind::Rle32, false, false},
        {"grey", TgaKind::Grey8, true, false},     {"colour-mapped", TgaKind::Mapped8, false, false},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = SamplePicture(6, 4, c.kind == TgaKind::Rle32 ? 3 : 16, c.grey);
        if (c.kind == TgaKind::Rle32 || c.kind == TgaKind::Bits32TopDown) {
            picture.pixels[1] = 0x40123456; // a translucent pixel
        }
        const std::vector<uint8_t> file = MakeTga(c.kind, picture);
        Image image;
        ASSERT_EQ(DecodeImage(file.data(), file.size(), image), DecodeStatus::Ok);
        EXPECT_EQ(image.fileFormat, ImageFileFormat::Tga);
        if (c.fiveBits) {
            for (uint32_t& p : picture.pixels) {
                p = Through5Bits(p);
            }
        }
        ExpectPixels(image, picture);
    }
}

TEST(ImageDecode, DecodesPngWithAndWithoutAlpha)
{
    Picture picture = SamplePicture(9, 5, 16);
    picture.pixels[3] = 0x80FF8040;
    for (bool alpha : {true, false}) {
        Picture expected = picture;
        if (!alpha) {
            expected.pixels[3] |= 0xFF000000u;
        }
        const std::vector<uint8_t> file = MakePng(picture, alpha);
        Image image;
        ASSERT_EQ(DecodeImage(file.data(), file.size(), image), DecodeStatus::Ok);
        EXPECT_EQ(image.sourceFormat, alpha ? SourceFormat::Alpha32 : SourceFormat::Opaque32);
        ExpectPixels(image, expected);
    }
}

TEST(ImageDecode, DecodesJpegWithinItsLoss)
{
    // Flat grey 8x8 blocks (no chroma to subsample) survive quality 100 within a few levels.
    Picture picture{16, 16, {}};
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            picture.pixels.push_back((x < 8) == (y < 8) ? 0xFFC0C0C0u : 0xFF404040u);
        }
    }
    const std::vector<uint8_t> file = MakeJpeg(picture, 100);
    Image image;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), image), DecodeStatus::Ok);
    EXPECT_EQ(image.fileFormat, ImageFileFormat::Jpeg);
    ExpectPixels(image, picture, 6);
}

TEST(ImageDecode, DecodesDdsCompressedAndUncompressed)
{
    // DXT1: end points pure red and pure blue, pixel i takes index i % 4.
    const std::vector<uint8_t> block = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    std::vector<uint8_t> withMips = block;
    withMips.insert(withMips.end(), block.begin(), block.end()); // 2x2 and 1x1 levels
    withMips.insert(withMips.end(), block.begin(), block.end());
    const std::vector<uint8_t> dxt1 = MakeDds(4, 4, 0x31545844, withMips, 3);
    Image image;
    ASSERT_EQ(DecodeImage(dxt1.data(), dxt1.size(), image), DecodeStatus::Ok);
    EXPECT_EQ(image.sourceFormat, SourceFormat::Dxt1);
    EXPECT_EQ(image.fileMipLevels, 3u);
    const uint32_t expectedRow[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu};
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(LargestChannelError(image.pixels[i], expectedRow[i % 4]), 1) << i;
    }

    const Picture picture = SamplePicture(3, 2, 16);
    std::vector<uint8_t> raw(picture.pixels.size() * 4);
    std::memcpy(raw.data(), picture.pixels.data(), raw.size());
    const std::vector<uint8_t> uncompressed = MakeDds(3, 2, 0, raw, 1);
    ASSERT_EQ(DecodeImage(uncompressed.data(), uncompressed.size(), image), DecodeStatus::Ok);
    EXPECT_EQ(image.sourceFormat, SourceFormat::Alpha32);
    ExpectPixels(image, picture);
}

// Every channel layout a DDS file stores uncompressed pixels in, the common 32-bit ones
// included (those are copied whole): each channel read from its mask and scaled to 8 bits,
// missing alpha opaque, luminance on all three colours.
TEST(ImageDecode, DecodesDdsOfEveryChannelLayout)
{
    struct Case {
        const char* name;
        DdsLayout layout;
    };
    const Case cases[] = {
        {"A8R8G8B8", {0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}},
        {"X8R8G8B8", {0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}},
        {"X8R8G8B8 without alpha mask", {0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0}}},
        {"A8B8G8R8", {0x41, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}},
        {"A2R10G10B10", {0x41, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}}},
        {"R8G8B8", {0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}}},
        {"R5G6B5", {0x40, 16, {0xF800, 0x7E0, 0x1F, 0}}},
        {"A1R5G5B5", {0x41, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}}},
        {"A4R4G4B4", {0x41, 16, {0xF00, 0xF0, 0xF, 0xF000}}},
        {"L8", {0x20000, 8, {0xFF, 0, 0, 0}}},
        {"A8L8", {0x20001, 16, {0xFF, 0, 0, 0xFF00}}},
        {"A8", {0x2, 8, {0, 0, 0, 0xFF}}},
    };
    const uint32_t width = 7, height = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DdsLayout& layout = c.layout;
        const bool luminance = (layout.flags & 0x20000) != 0, alphaOnly = (layout.flags & 0x20040) == 0;
        const bool alpha = (layout.flags & 0x3) != 0 && layout.masks[3] != 0;
        std::vector<uint8_t> data;
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < width * height; ++i) {
            const uint32_t source = 0x9E3779B9u * (i + 1) ^ 0x5A17C3E1u; // four unrelated 8-bit channels
            const uint32_t channel[4] = {source >> 16 & 255, source >> 8 & 255, source & 255, source >> 24};
            uint32_t stored = 0, pixel = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t mask = layout.masks[k];
                if (mask == 0) {
                    continue;
                }
                const int shift = std::countr_zero(mask), bits = std::popcount(mask);
                // The top `bits` bits of the channel (repeated to fill more than 8).
                const uint32_t value =
                    bits <= 8 ? channel[k] >> (8 - bits) : (channel[k] << (bits - 8) | channel[k] >> (16 - bits));
                stored |= value << shift;
                const uint32_t maximum = (1u << std::min(bits, 8)) - 1;
                const uint32_t scaled = bits <= 8 ? (value * 255 + maximum / 2) / maximum : channel[k];
                pixel |= scaled << (k == 3 ? 24 : 16 - 8 * k);
            }
            if (luminance) {
                pixel = (pixel & 0xFF000000u) | (pixel >> 16 & 255) * 0x010101u;
            }
            if (!alpha && !alphaOnly) {
                pixel |= 0xFF000000u;
            }
            for (uint32_t b = 0; b < layout.bitCount / 8; ++b) {
                data.push_back(static_cast<uint8_t>(stored >> (8 * b)));
            }
            expected.push_back(pixel);
        }
        const std::vector<uint8_t> file = MakeDdsUncompressed(width, height, layout, data);
        Image image;
        ASSERT_EQ(DecodeImage(file.data(), file.size(), image), DecodeStatus::Ok);
        EXPECT_EQ(image.sourceFormat, alpha || alphaOnly ? SourceFormat::Alpha32 : SourceFormat::Opaque32);
        EXPECT_EQ(std::vector<uint32_t>(image.pixels.begin(), image.pixels.end()), expected);
    }
}

TEST(ImageDecode, DecodesTheCorpusImages)
{
    const std::string data = std::string(CORVANE_SHARED_DIR) + "/data/x/";
    struct Case {
        const char* file;
        ImageFileFormat format;
    };
    const Case cases[] = {
        {"dxsdk/tiger.bmp", ImageFileFormat::Bmp},       {"dxsdk/lobbyxneg.JPG", ImageFileFormat::Jpeg},
        {"dxsdk/sky_v2b_tex.dds", ImageFileFormat::Dds}, {"assimp/test.png", ImageFileFormat::Png},
        {"assimp/bottom.tga", ImageFileFormat::Tga},     {"irrlicht/earth.jpg", ImageFileFormat::Jpeg},
    };
    for (const Case& c : cases) {
        std::ifstream in(data + c.file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image image;
        ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), image), DecodeStatus::Ok) << c.file;
        EXPECT_EQ(image.fileFormat, c.format) << c.file;
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height) << c.file;
    }
}

TEST(ImageDecode, RejectsHeadersThatAskForTooMuch)
{
    // Each claims a 60000 x 60000 image (or more data than it has) in a few bytes.
    std::vector<uint8_t> bmp = MakeBmp(BmpKind::Bits24, SamplePicture(2, 2, 16));
    bmp[18] = 0x60, bmp[19] = 0xEA;
    std::vector<uint8_t> tga = MakeTga(TgaKind::Bits24, SamplePicture(2, 2, 16));
    tga[12] = 0xFF, tga[13] = 0x7F; // 32767 wide, but data for 2 x 2
    std::vector<uint8_t> dds = MakeDds(4, 4, 0x35545844, std::vector<uint8_t>(16), 1);
    dds[12] = 0x60, dds[13] = 0xEA, dds[16] = 0x60, dds[17] = 0xEA;
    std::vector<uint8_t> mapped = MakeTga(TgaKind::Mapped8, SamplePicture(2, 2, 16));
    mapped[mapped.size() - 1] = 200; // index outside the 16-entry map
    std::vector<uint8_t> png = MakePng(SamplePicture(2, 2, 16), true);
    png[16] = 0x7F; // width in IHDR (the CRC no longer matches either)
    for (const auto* file : {&bmp, &tga, &dds, &mapped, &png}) {
        Image image;
        EXPECT_EQ(DecodeImage(file->data(), file->size(), image), DecodeStatus::Invalid);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageDecode, FailsCleanlyAtEveryTruncatedLength)
{
    const Picture picture = SamplePicture(5, 4, 16);
    const std::vector<std::vector<uint8_t>> files = {
        MakeBmp(BmpKind::Bits24, picture),
        MakeBmp(BmpKind::Rle8, picture),
        MakeBmp(BmpKind::Rle4, picture),
        MakeTga(TgaKind::Rle32, picture),
        MakeTga(TgaKind::Mapped8, picture),
        MakePng(picture, true),
        MakeJpeg(picture, 90),
        MakeDds(8, 8, 0x33545844, std::vector<uint8_t>(64), 1),
    };
    for (const std::vector<uint8_t>& file : files) {
        for (size_t length = 0; length < file.size(); ++length) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + length);
            Image image;
            DecodeImage(cut.data(), cut.size(), image);
            EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
        }
    }
}

TEST(ImageResize, BoxFiltersDownUpAndHalves)
{
    // 4x2 of two colour halves to 2x1: each target pixel averages one 2x2 box.
    const std::vector<uint32_t> source = {0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF,
                                          0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF000000};
    PixelBuffer out;
    ResizeBox(source.data(), 4, 2, 2, 1, out);
    EXPECT_EQ(out, (PixelBuffer{0xFF000080, 0xFFBFBFBF}));
    HalveBox(source.data(), 4, 2, out);
    EXPECT_EQ(out, (PixelBuffer{0xFF000080, 0xFFBFBFBF}));
    // Enlarging 2x1 to 4x1 blends the two source pixels at the inner positions.
    const std::vector<uint32_t> pair = {0xFF000000, 0xFF0000FF};
    ResizeBox(pair.data(), 2, 1, 4, 1, out);
    EXPECT_EQ(out, (PixelBuffer{0xFF000000, 0xFF000040, 0xFF0000BF, 0xFF0000FF}));
    // A 1-wide level halves along its other side only.
    HalveBox(pair.data(), 1, 2, out);
    EXPECT_EQ(out, (PixelBuffer{0xFF000080}));
    // Every width takes the exact (sum + 2) / 4 of its 2x2 block, on the vector path
    // for whole pairs and the general path for the edge.
    const Picture sample = SamplePicture(7, 4, 16);
    for (uint32_t width : {7u, 6u, 4u}) {
        std::vector<uint32_t> cropped;
        for (uint32_t y = 0; y < 4; ++y) {
            cropped.insert(cropped.end(), sample.pixels.begin() + y * 7, sample.pixels.begin() + y * 7 + width);
        }
        HalveBox(cropped.data(), width, 4, out);
        ASSERT_EQ(out.size(), (width / 2) * 2u);
        for (uint32_t y = 0; y < 2; ++y) {
            for (uint32_t x = 0; x < width / 2; ++x) {
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t sum = 2;
                    for (uint32_t k = 0; k < 4; ++k) {
                        sum += (cropped[(2 * y + k / 2) * width + 2 * x + k % 2] >> shift) & 255;
                    }
                    EXPECT_EQ((out[y * (width / 2) + x] >> shift) & 255, sum / 4) << width << " " << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(FullMipCount(2048, 2048), 12u);
    EXPECT_EQ(FullMipCount(8, 2), 4u);
    EXPECT_EQ(FullMipCount(1, 1), 1u);
}

// The vector path and the plain one (what builds without SSE2 take) give the exact 2x2
// averages at every shape: odd and even sides, sides of 1, rows shorter than a vector.
TEST(ImageResize, HalvingGivesTheSameAveragesWithAndWithoutVectors)
{
    const Picture sample = SamplePicture(13, 7, 16);
    const uint32_t sizes[][2] = {{1, 1}, {1, 7}, {13, 1}, {2, 2},  {3, 3}, {4, 2},
                                 {5, 4}, {8, 6}, {9, 7},  {12, 5}, {13, 7}};
    for (const auto& size : sizes) {
        const uint32_t width = size[0], height = size[1];
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                pixels.push_back(sample.pixels[y * 13 + x] ^ (x * 0x01030507u + y * 0x09000B0Du));
            }
        }
        const uint32_t halfWidth = std::max(1u, width / 2), halfHeight = std::max(1u, height / 2);
        std::vector<uint32_t> expected;
        for (uint32_t y = 0; y < halfHeight; ++y) {
            for (uint32_t x = 0; x < halfWidth; ++x) {
                const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const uint32_t y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                uint32_t pixel = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const auto at = [&](uint32_t px, uint32_t py) { return (pixels[py * width + px] >> shift) & 255; };
                    pixel |= ((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4) << shift;
                }
                expected.push_back(pixel);
            }
        }
        std::vector<uint32_t> vector(expected.size() + 1, 0xDEADBEEF), plain(expected.size() + 1, 0xDEADBEEF);
        HalveBox(pixels.data(), width, height, vector.data());
        HalveBoxPlain(pixels.data(), width, height, plain.data());
        EXPECT_EQ(vector.back(), 0xDEADBEEF) << width << "x" << height << ": wrote past the level";
        vector.pop_back(), plain.pop_back();
        EXPECT_EQ(vector, expected) << width << "x" << height;
        EXPECT_EQ(plain, expected) << width << "x" << height;
    }
}

TEST(PixelConvert, WritesEachFormat)
{
    struct Case {
        D3DFORMAT format;
        uint32_t expected; // the 16- or 32-bit value written for 0x80FF8000
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 0x80FF8000},
        {D3DFMT_X8R8G8B8, 0xFFFF8000},
        {D3DFMT_R5G6B5, 0xFC00 | (32 << 5)},
        {D3DFMT_X1R5G5B5, 0x8000 | 0x7C00 | (16 << 5)},
        {D3DFMT_A1R5G5B5, 0x8000 | 0x7C00 | (16 << 5)},
        {D3DFMT_A4R4G4B4, 0x8F80},
    };
    const uint32_t pixels[2] = {0x80FF8000, 0x80FF8000};
    for (const Case& c : cases) {
        uint8_t dest[16] = {};
        ConvertPixels(c.format, pixels, 1, 2, dest, 8); // rows 8 bytes apart
        const bool wide = c.format == D3DFMT_A8R8G8B8 || c.format == D3DFMT_X8R8G8B8;
        uint32_t first = 0, second = 0;
        std::memcpy(&first, dest, wide ? 4 : 2);
        std::memcpy(&second, dest + 8, wide ? 4 : 2);
        EXPECT_EQ(first, c.expected) << c.format;
        EXPECT_EQ(second, c.expected) << c.format;
        EXPECT_TRUE(CanConvertTo(c.format));
    }
    EXPECT_FALSE(CanConvertTo(D3DFMT_R8G8B8));
}

// Smooth ramps, the content block compression is made for: colour along x only (so each
// block's colours lie on one line, here with red rising as blue falls, a line at right
// angles to grey), alpha along both axes.
Picture Ramps(uint32_t width, uint32_t height)
{
    Picture picture{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            picture.pixels.push_back((x * 16 + y * 4) % 256 << 24 | (40 + x * 6) << 16 | 0x8000 | (250 - x * 6));
        }
    }
    return picture;
}

TEST(DxtCodec, Dxt3RoundTripStaysWithinTheFormatsError)
{
    // 4-bit alpha is off by at most half a step (8.5); colour by the rounding of 5:6:5 end
    // points (4 levels) plus half the spacing of the thirds between them.
    const Picture picture = Ramps(16, 12);
    std::vector<uint8_t> blocks(4 * 3 * 16);
    EncodeDxtImage(DxtKind::Dxt3, picture.pixels.data(), 16, 12, blocks.data(), 4 * 16);
    std::vector<uint32_t> decoded(picture.pixels.size());
    DecodeDxtImage(DxtKind::Dxt3, blocks.data(), 4 * 16, 16, 12, decoded.data());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const uint32_t a = decoded[i], b = picture.pixels[i];
        EXPECT_LE(std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24)), 8) << i;
        EXPECT_LE(LargestChannelError(a | 0xFF000000u, b | 0xFF000000u), 8) << i;
    }
}

TEST(DxtCodec, Dxt1AndDxt5KeepFlatColoursAndAlpha)
{
    uint32_t flat[16];
    for (uint32_t& p : flat) {
        p = 0xFF3366CC;
    }
    flat[5] = 0x00000000; // one transparent pixel: DXT1's three-colour mode
    uint8_t block[16];
    uint32_t decoded[16];
    EncodeDxtBlock(DxtKind::Dxt1, flat, block);
    DecodeDxtBlock(DxtKind::Dxt1, block, decoded);
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(LargestChannelError(decoded[i], flat[i]), i == 5 ? 0 : 4) << i;
    }

    uint32_t alpha[16];
    for (int i = 0; i < 16; ++i) {
        alpha[i] = static_cast<uint32_t>(i * 17) << 24 | 0x808080;
    }
    EncodeDxtBlock(DxtKind::Dxt5, alpha, block);
    DecodeDxtBlock(DxtKind::Dxt5, block, decoded);
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(std::abs(static_cast<int>(decoded[i] >> 24) - i * 17), 19) << i; // within a seventh
    }
}

// Blocks decoded from DXT hold colours the format can give back exactly; the encoder finds
// their end points again (three-colour DXT1 blocks included, transparent pixels or not).
TEST(DxtCodec, ReencodingDecodedBlocksGivesThemBack)
{
    uint32_t state = 12345;
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (DxtKind kind : {DxtKind::Dxt1, DxtKind::Dxt3, DxtKind::Dxt5}) {
        int changed = 0;
        const int blocks = 3000;
        for (int b = 0; b < blocks; ++b) {
            uint8_t block[16];
            for (uint8_t& byte : block) {
                byte = static_cast<uint8_t>(next());
            }
            uint32_t decoded[16], again[16];
            DecodeDxtBlock(kind, block, decoded);
            uint8_t encoded[16];
            EncodeDxtBlock(kind, decoded, encoded);
            DecodeDxtBlock(kind, encoded, again);
            // Colour, and DXT1's transparency (alpha of DXT3 and DXT5 is not the point here).
            const uint32_t compared = kind == DxtKind::Dxt1 ? 0xFFFFFFFFu : 0xFFFFFFu;
            bool same = true;
            for (int i = 0; i < 16; ++i) {
                same = same && (decoded[i] & compared) == (again[i] & compared);
            }
            changed += !same;
        }
        // The search over splits of four colours is not exhaustive: a rare block may move a little.
        EXPECT_LE(changed, blocks / 500) << static_cast<int>(kind);
    }
}

// A block of one colour decodes to the nearest colour any pair of end points gives, for every
// channel value (the decoder's rounding of the entries between the end points included).
TEST(DxtCodec, OneColourBlocksTakeTheNearestColourTheFormatHolds)
{
    // Best reachable error of each 8-bit value in a 5-bit and a 6-bit channel, by trying every
    // pair of end points through the decoder (red holds 5 bits, green 6).
    int best5[256], best6[256];
    std::fill(std::begin(best5), std::end(best5), 255);
    std::fill(std::begin(best6), std::end(best6), 255);
    for (uint32_t a = 0; a < 64; ++a) {
        for (uint32_t b = 0; b < 64; ++b) {
            const uint32_t c0 = (a & 31) << 11 | a << 5, c1 = (b & 31) << 11 | b << 5;
            const uint8_t block[16] = {0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       static_cast<uint8_t>(c0),
                                       static_cast<uint8_t>(c0 >> 8),
                                       static_cast<uint8_t>(c1),
                                       static_cast<uint8_t>(c1 >> 8),
                                       0xE4,
                                       0xE4,
                                       0xE4,
                                       0xE4};
            uint32_t pixels[16];
            DecodeDxtBlock(DxtKind::Dxt3, block, pixels);
            for (int i = 0; i < 4; ++i) {
                const int red = static_cast<int>(pixels[i] >> 16 & 255), green = static_cast<int>(pixels[i] >> 8 & 255);
                for (int v = 0; v < 256; ++v) {
                    if (a < 32 && b < 32) {
                        best5[v] = std::min(best5[v], std::abs(red - v));
                    }
                    best6[v] = std::min(best6[v], std::abs(green - v));
                }
            }
        }
    }
    for (DxtKind kind : {DxtKind::Dxt1, DxtKind::Dxt3, DxtKind::Dxt5}) {
        for (int v = 0; v < 256; ++v) {
            uint32_t flat[16], decoded[16];
            std::fill(std::begin(flat), std::end(flat), 0xFF000000u | v << 16 | v << 8 | v);
            uint8_t block[16];
            EncodeDxtBlock(kind, flat, block);
            DecodeDxtBlock(kind, block, decoded);
            for (uint32_t pixel : decoded) {
                ASSERT_EQ(std::abs(static_cast<int>(pixel >> 16 & 255) - v), best5[v]) << "red " << v;
                ASSERT_EQ(std::abs(static_cast<int>(pixel >> 8 & 255) - v), best6[v]) << "green " << v;
            }
        }
    }
}

// Alpha of 0 and 255 beside a narrow ramp: the six-level mode holds the extremes exactly and
// spaces its levels over the ramp alone, well within an eighth of the whole range.
TEST(DxtCodec, Dxt5KeepsFullyClearAndOpaqueBesideANarrowRamp)
{
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i) {
        const uint32_t alpha = i == 0 ? 0 : i == 15 ? 255 : 100 + 3 * i;
        pixels[i] = alpha << 24 | 0x406080;
    }
    uint8_t block[16];
    uint32_t decoded[16];
    EncodeDxtBlock(DxtKind::Dxt5, pixels, block);
    DecodeDxtBlock(DxtKind::Dxt5, block, decoded);
    EXPECT_EQ(decoded[0] >> 24, 0u);
    EXPECT_EQ(decoded[15] >> 24, 255u);
    for (int i = 1; i < 15; ++i) {
        EXPECT_LE(std::abs(static_cast<int>(decoded[i] >> 24) - static_cast<int>(pixels[i] >> 24)), 4) << i;
    }
}

// DXT1 blocks of many colours with transparent pixels: those below 128 alpha become transparent
// black, the others opaque and within a quarter of their range (three evenly spaced entries)
// and the rounding of the end points.
TEST(DxtCodec, Dxt1KeepsTransparencyInBlocksOfManyColours)
{
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i) {
        pixels[i] = (i % 5 == 0 ? 0x20u : 0xE0u) << 24 | (100 + 4 * i) << 16 | (160 - 3 * i) << 8 | (90 + 2 * i);
    }
    uint8_t block[8];
    uint32_t decoded[16];
    EncodeDxtBlock(DxtKind::Dxt1, pixels, block);
    DecodeDxtBlock(DxtKind::Dxt1, block, decoded);
    for (int i = 0; i < 16; ++i) {
        if (i % 5 == 0) {
            EXPECT_EQ(decoded[i], 0u) << i;
            continue;
        }
        EXPECT_EQ(decoded[i] >> 24, 255u) << i;
        EXPECT_LE(LargestChannelError(decoded[i] | 0xFF000000u, pixels[i] | 0xFF000000u), 60 / 4 + 4) << i;
    }
}

} // namespace
