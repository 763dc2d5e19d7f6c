// Writers of the test images. BMP and TGA are written field by field so that each
// variant of the format is exercised exactly.
#include "tests/support/ImageFiles.h"
#include "tools/LittleEndian.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace corvane::testing {
namespace {

// Turns a Picture into the bytes of an image file held in memory. SamplePicture draws its pixels
// from kPalette or from computed grey levels, and the palettised BMP and TGA writers turn such
// colours back into indices through IndexOf, so those kinds accept palette colours only. BMP, TGA
// and DDS output is appended field by field to a byte vector, while PNG and JPEG pixels are
// reordered and handed to libpng and libjpeg. Both DDS entry points end in DdsFile, which writes
// the header and appends the caller's data unchanged.
const uint32_t kPalette[16] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080,
                               0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF404040, 0xFF102030, 0xFF405060,
                               0xFF706050, 0xFFC0C0C0, 0xFF800000, 0xFF008000};

// Searches only the first colors entries and compares the whole value, alpha included. With colors
// 2, only opaque black and white are found; red (0xFFFF0000) throws.
uint32_t IndexOf(uint32_t pixel, uint32_t colors)
{
    for (uint32_t i = 0; i < colors; ++i) {
        if (kPalette[i] == pixel) {
            return i;
        }
    }
    throw std::runtime_error("pixel outside the palette");
}

uint32_t GreyOf(uint32_t index)
{
    // The factor is odd, so indices 0 to 255 give distinct levels even though the product wraps:
    // index 2 gives 74, index 7 gives 259 & 255 = 3. Multiplying by 0x010101 copies the level into
    // red, green and blue.
    const uint32_t level = (index * 37) & 255;
    return 0xFF000000u | level * 0x010101u;
}

} // namespace

// The colors argument must not be 0, since it is a divisor, and without grey it must not exceed
// the 16 entries of kPalette.
Picture SamplePicture(uint32_t width, uint32_t height, uint32_t colors, bool grey)
{
    Picture picture{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // The x * y term makes the pattern differ from row to row, so swapped or flipped rows
            // show up. At x = 2, y = 1 the sum is 6 + 5 + 2 = 13, which is index 13 of 16 colours
            // or index 1 of 2.
            const uint32_t index = (x * 3 + y * 5 + x * y) % colors;
            picture.pixels.push_back(grey ? GreyOf(index) : kPalette[index]);
        }
    }
    return picture;
}

std::vector<uint8_t> MakeBmp(BmpKind kind, const Picture& picture)
{
    const uint32_t w = picture.width, h = picture.height;
    // The colors value serves three ends: the range IndexOf searches, the number of palette
    // entries written and the palette's share of the pixel offset. It stays 0 for kinds without a
    // palette.
    uint32_t bits = 24, compression = 0, colors = 0;
    switch (kind) {
    case BmpKind::Bits24:
        bits = 24;
        break;
    case BmpKind::Bits32TopDown:
        bits = 32;
        break;
    case BmpKind::Bits16:
        bits = 16;
        break;
    case BmpKind::Bits8:
        bits = 8, colors = 16;
        break;
    case BmpKind::Bits4:
        bits = 4, colors = 16;
        break;
    case BmpKind::Bits1:
        bits = 1, colors = 2;
        break;
    case BmpKind::Rle8:
        bits = 8, colors = 16, compression = 1;
        break;
    case BmpKind::Rle4:
        bits = 4, colors = 16, compression = 2;
        break;
    }
    const bool topDown = kind == BmpKind::Bits32TopDown;
    std::vector<uint8_t> data;
    for (uint32_t row = 0; row < h; ++row) {
        // BMP stores the bottom row first unless the height is negative, so the source row is
        // mirrored: with h = 4, stored row 0 is picture row 3.
        const uint32_t y = topDown ? row : h - 1 - row;
        const uint32_t* src = &picture.pixels[static_cast<size_t>(y) * w];
        std::vector<uint8_t> line;
        if (compression == 1) {
            // Alternate encoded runs of one pixel and an absolute run of the rest.
            line.push_back(1), line.push_back(static_cast<uint8_t>(IndexOf(src[0], colors)));
            // After a 0 byte, the values 0, 1 and 2 are escape codes, so an absolute run needs at
            // least three pixels. A width of 4 leaves exactly three after the first; narrower rows
            // use runs of one instead.
            if (w > 3) {
                line.push_back(0), line.push_back(static_cast<uint8_t>(w - 1));
                for (uint32_t x = 1; x < w; ++x) {
                    line.push_back(static_cast<uint8_t>(IndexOf(src[x], colors)));
                }
                // Absolute runs are padded to an even number of bytes. A width of 6 leaves five
                // indices and needs one pad byte; a width of 5 leaves four and needs none.
                if ((w - 1) % 2) {
                    line.push_back(0);
                }
            } else {
                for (uint32_t x = 1; x < w; ++x) {
                    line.push_back(1), line.push_back(static_cast<uint8_t>(IndexOf(src[x], colors)));
                }
            }
            line.push_back(0), line.push_back(0);
            data.insert(data.end(), line.begin(), line.end());
            continue;
        }
        if (compression == 2) {
            // Each pair becomes a run of two whose byte holds the left pixel in the high nibble:
            // indices 3 and 5 give 2, 0x35. On an odd width the last run has length 1 and a low
            // nibble of 0.
            for (uint32_t x = 0; x < w; x += 2) {
                const uint32_t a = IndexOf(src[x], colors);
                const uint32_t b = x + 1 < w ? IndexOf(src[x + 1], colors) : 0;
                line.push_back(static_cast<uint8_t>(x + 1 < w ? 2 : 1));
                line.push_back(static_cast<uint8_t>(a << 4 | b));
            }
            line.push_back(0), line.push_back(0);
            data.insert(data.end(), line.begin(), line.end());
            continue;
        }
        // Uncompressed rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits,
        // so (120 + 31) / 32 = 4 words, or 16 bytes, of which the last stays zero.
        const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
        line.assign(stride, 0);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = src[x];
            switch (bits) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 0 shifts by 7, x = 7 by 0, and x =
                // 8 starts the next byte.
                line[x / 8] |= static_cast<uint8_t>(IndexOf(p, colors) << (7 - x % 8));
                break;
            case 4:
                line[x / 2] |= static_cast<uint8_t>(IndexOf(p, colors) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                line[x] = static_cast<uint8_t>(IndexOf(p, colors));
                break;
            case 16: {
                // Keeps the top five bits of each channel. 0xFF405060 has 8, 10 and 12 there,
                // giving 0x214C, stored as 4C 21.
                const uint32_t v = ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
                line[2 * x] = static_cast<uint8_t>(v), line[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24:
                line[3 * x] = p & 255, line[3 * x + 1] = (p >> 8) & 255, line[3 * x + 2] = (p >> 16) & 255;
                break;
            default:
                // Copies the integer as it lies in memory; on a little-endian host that is blue,
                // green, red, alpha.
                std::memcpy(&line[4 * x], &p, 4);
                break;
            }
        }
        data.insert(data.end(), line.begin(), line.end());
    }
    // The pair 0, 1 ends a compressed bitmap and follows the 0, 0 that closes its last row.
    if (compression != 0) {
        data.push_back(0), data.push_back(1);
    }
    std::vector<uint8_t> out = {'B', 'M'};
    // File header, info header, then four bytes a palette entry: 54 without a palette, 62 for two
    // colours, 118 for sixteen.
    const uint32_t offset = 14 + 40 + colors * 4;
    PutU32(out, offset + static_cast<uint32_t>(data.size()));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, w);
    // The negated height tells readers that the top row comes first; it must agree with the row
    // order chosen in the loop above.
    PutU32(out, topDown ? static_cast<uint32_t>(-static_cast<int32_t>(h)) : h);
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, compression);
    PutU32(out, static_cast<uint32_t>(data.size()));
    PutU32(out, 2835), PutU32(out, 2835);
    PutU32(out, colors), PutU32(out, 0);
    for (uint32_t i = 0; i < colors; ++i) {
        // The fourth byte of a BMP palette entry is reserved, so the alpha is masked off.
        PutU32(out, kPalette[i] & 0xFFFFFF);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> MakeTga(TgaKind kind, const Picture& picture)
{
    const uint32_t w = picture.width, h = picture.height;
    uint8_t type = 2, bits = 24, descriptor = 0, mapType = 0;
    switch (kind) {
    case TgaKind::Bits24:
        break;
    case TgaKind::Bits32TopDown:
        bits = 32, descriptor = 0x28;
        // Bit 0x20 puts the origin at the top, and the low four bits give the number of alpha
        // bits, here 8. The row order below is derived from this same byte.
        break;
    case TgaKind::Bits16:
        bits = 16, descriptor = 1;
        break;
    case TgaKind::Rle32:
        type = 10, bits = 32, descriptor = 8;
        break;
    case TgaKind::Grey8:
        type = 3, bits = 8;
        break;
    case TgaKind::Mapped8:
        type = 1, bits = 8, mapType = 1;
        break;
    }
    // The leading 3 is the length of the identification text appended after the header. The two
    // must change together, or readers would look for the colour map or pixels at the wrong place.
    std::vector<uint8_t> out = {3, mapType, type};
    PutU16(out, 0);
    PutU16(out, mapType ? 16 : 0);
    out.push_back(mapType ? 24 : 0);
    PutU16(out, 0), PutU16(out, 0);
    PutU16(out, w), PutU16(out, h);
    out.push_back(bits), out.push_back(descriptor);
    out.insert(out.end(), {'i', 'd', '!'});
    if (mapType) {
        for (uint32_t c : kPalette) {
            out.push_back(c & 255), out.push_back((c >> 8) & 255), out.push_back((c >> 16) & 255);
        }
    }
    // Encodes one pixel for the chosen kind, so the packet writer and the plain writer share the
    // same byte layouts.
    auto pixelBytes = [&](uint32_t p) {
        std::vector<uint8_t> b;
        switch (kind) {
        case TgaKind::Bits16: {
            // The single attribute bit is set from alpha 128 upwards; each colour keeps its top
            // five bits.
            const uint32_t v =
                ((p >> 24) >= 128 ? 0x8000 : 0) | ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
            b = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
            break;
        }
        case TgaKind::Grey8:
            // Takes the blue channel as the level, which stands for the pixel only when all three
            // channels are equal, as GreyOf makes them.
            b = {static_cast<uint8_t>(p & 255)};
            break;
        case TgaKind::Mapped8:
            b = {static_cast<uint8_t>(IndexOf(p, 16))};
            break;
        case TgaKind::Bits24:
            b = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)};
            break;
        default:
            b = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
                 static_cast<uint8_t>(p >> 24)};
            break;
        }
        return b;
    };
    const bool topDown = (descriptor & 0x20) != 0;
    std::vector<uint32_t> stored;
    for (uint32_t row = 0; row < h; ++row) {
        const uint32_t y = topDown ? row : h - 1 - row;
        stored.insert(stored.end(), picture.pixels.begin() + static_cast<size_t>(y) * w,
                      picture.pixels.begin() + static_cast<size_t>(y + 1) * w);
    }
    if (type == 10) {
        // Runs of equal pixels as repeat packets, the rest as raw packets; packets may
        // cross rows.
        for (size_t i = 0; i < stored.size();) {
            size_t run = 1;
            // A packet header has seven bits for the length less one, hence the limit of 128. Five
            // equal pixels become 0x84 and one pixel value.
            while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) {
                ++run;
            }
            if (run > 1) {
                out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
                auto b = pixelBytes(stored[i]);
                out.insert(out.end(), b.begin(), b.end());
            } else {
                run = 1;
                // Stops at a pixel equal to the one before it, so the raw packet also takes the
                // first pixel of the next run. For A B C C C it writes header 2 with A B C, and
                // the next pass writes the remaining C C as a repeat packet.
                while (i + run < stored.size() && run < 128 && stored[i + run] != stored[i + run - 1]) {
                    ++run;
                }
                out.push_back(static_cast<uint8_t>(run - 1));
                for (size_t k = 0; k < run; ++k) {
                    auto b = pixelBytes(stored[i + k]);
                    out.insert(out.end(), b.begin(), b.end());
                }
            }
            i += run;
        }
    } else {
        for (uint32_t p : stored) {
            auto b = pixelBytes(p);
            out.insert(out.end(), b.begin(), b.end());
        }
    }
    return out;
}

std::vector<uint8_t> MakePng(const Picture& picture, bool alpha)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = picture.width;
    png.height = picture.height;
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> source;
    for (uint32_t p : picture.pixels) {
        source.push_back(p & 255), source.push_back((p >> 8) & 255), source.push_back((p >> 16) & 255);
        if (alpha) {
            source.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    // The first call has no buffer and only reports the size needed; the second encodes into a
    // buffer of that size. A row stride of 0 means tightly packed rows, as built above.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source.data(), 0, nullptr)) {
        throw std::runtime_error("png size");
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, source.data(), 0, nullptr)) {
        throw std::runtime_error("png write");
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> MakeJpeg(const Picture& picture, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes libjpeg allocate and grow the buffer itself. It stays ours to
    // free, after the compressor is destroyed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and they reset the quantisation
    // tables, so the quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(picture.width * 3);
    // The loop ends because jpeg_write_scanlines advances next_scanline, which also selects the
    // picture row.
    while (info.next_scanline < info.image_height) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.pixels[static_cast<size_t>(info.next_scanline) * picture.width + x];
            row[3 * x] = (p >> 16) & 255, row[3 * x + 1] = (p >> 8) & 255, row[3 * x + 2] = p & 255;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer pointer and size are final only once jpeg_finish_compress has flushed the output.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

namespace {

std::vector<uint8_t> DdsFile(uint32_t width, uint32_t height, uint32_t mipCount, uint32_t formatFlags, uint32_t fourCC,
                             uint32_t bitCount, const uint32_t masks[4], const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    // The header size leaves out the four magic bytes, so the data starts at byte 128.
    PutU32(out, 124);
    // A single level gives 0x1007; four levels give 0x21007, marking the mip count as valid.
    PutU32(out, 0x1007 | (mipCount > 1 ? 0x20000 : 0));
    PutU32(out, height);
    PutU32(out, width);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, mipCount);
    for (int i = 0; i < 11; ++i) {
        PutU32(out, 0);
    }
    PutU32(out, 32);
    PutU32(out, formatFlags), PutU32(out, fourCC), PutU32(out, bitCount);
    for (int i = 0; i < 4; ++i) {
        PutU32(out, masks[i]);
    }
    PutU32(out, 0x1000), PutU32(out, 0), PutU32(out, 0), PutU32(out, 0), PutU32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

std::vector<uint8_t> MakeDds(uint32_t width, uint32_t height, uint32_t fourCC, const std::vector<uint8_t>& data,
                             uint32_t mipCount)
{
    if (fourCC != 0) {
        const uint32_t none[4] = {0, 0, 0, 0};
        return DdsFile(width, height, mipCount, 0x4, fourCC, 0, none, data);
    }
    // The flags join 0x40 (RGB) and 0x1 (alpha pixels); the masks follow in red, green, blue,
    // alpha order.
    const DdsLayout argb{0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    return MakeDdsUncompressed(width, height, argb, data);
}

std::vector<uint8_t> MakeDdsUncompressed(uint32_t width, uint32_t height, const DdsLayout& layout,
                                         const std::vector<uint8_t>& data)
{
    // The data length is not compared with the dimensions, so the caller supplies width * height *
    // bitCount / 8 bytes.
    return DdsFile(width, height, 1, layout.flags, 0, layout.bitCount, layout.masks, data);
}

} // namespace corvane::testing
