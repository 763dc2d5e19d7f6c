// Small image files made byte by byte (BMP, TGA, DDS) or through libpng and libjpeg,
// for the decoder tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace corvane::testing {

// Pixels are 0xAARRGGBB, top row first.
struct Picture {
    uint32_t width;
    uint32_t height;
    std::vector<uint32_t> pixels;
};

enum class BmpKind { Bits24, Bits32TopDown, Bits16, Bits8, Bits4, Bits1, Rle8, Rle4 };
enum class TgaKind { Bits24, Bits32TopDown, Bits16, Rle32, Grey8, Mapped8 };

// A picture that every kind can hold exactly: for the palettised and grey kinds its
// colours come from a small palette (two colours for 1 bit, grey levels for grey).
Picture SamplePicture(uint32_t width, uint32_t height, uint32_t colors, bool grey = false);

std::vector<uint8_t> MakeBmp(BmpKind kind, const Picture& picture);
std::vector<uint8_t> MakeTga(TgaKind kind, const Picture& picture);
std::vector<uint8_t> MakePng(const Picture& picture, bool alpha);
std::vector<uint8_t> MakeJpeg(const Picture& picture, int quality);
// fourCC 0 writes uncompressed 32-bit A8R8G8B8; otherwise the blocks are given.
std::vector<uint8_t> MakeDds(uint32_t width, uint32_t height, uint32_t fourCC, const std::vector<uint8_t>& data,
                             uint32_t mipCount);

// An uncompressed DDS of one pixel layout: format flags (0x40 RGB, 0x1 alpha pixels, 0x20000
// luminance, 0x2 alpha only), bits a pixel and the red, green, blue and alpha masks; data
// holds the pixels as stored.
struct DdsLayout {
    uint32_t flags;
    uint32_t bitCount;
    uint32_t masks[4];
};
std::vector<uint8_t> MakeDdsUncompressed(uint32_t width, uint32_t height, const DdsLayout& layout,
                                         const std::vector<uint8_t>& data);

} // namespace corvane::testing
