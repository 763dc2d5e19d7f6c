// A decoded image as every decoder delivers it and every later step takes it: 32-bit
// pixels 0xAARRGGBB (A8R8G8B8 in memory), top row first, rows packed.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/image.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace corvane::texture {

// An allocator whose vectors leave the elements that resize adds uninitialised: decoders and
// filters write every pixel they ask room for, so zero-filling it first is wasted work.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {}
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Pixels 0xAARRGGBB, rows packed. resize leaves new pixels unwritten.
using PixelBuffer = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;

enum class ImageFileFormat : uint8_t { Bmp, Tga, Png, Jpeg, Dds };

// Which of the formats a DDS file stores its pixels in; others decode to A8R8G8B8.
enum class SourceFormat : uint8_t { Opaque32, Alpha32, Dxt1, Dxt3, Dxt5 };

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    PixelBuffer pixels;
    SourceFormat sourceFormat = SourceFormat::Opaque32;
    ImageFileFormat fileFormat = ImageFileFormat::Bmp;
    uint32_t fileMipLevels = 1;
};

enum class DecodeStatus : uint8_t { Ok, Invalid, OutOfMemory };

// Largest width or height any decoder accepts; larger images are refused before any
// pixel memory is allocated, so a header cannot ask for unbounded memory.
constexpr uint32_t kMaxImageDimension = 8192;

inline bool DimensionsAcceptable(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension;
}

// Each decoder: data/size is the whole file. On failure the image is left empty.
DecodeStatus DecodeBmp(const uint8_t* data, size_t size, Image& image);
DecodeStatus DecodeTga(const uint8_t* data, size_t size, Image& image);
DecodeStatus DecodePng(const uint8_t* data, size_t size, Image& image);
DecodeStatus DecodeJpeg(const uint8_t* data, size_t size, Image& image);
DecodeStatus DecodeDds(const uint8_t* data, size_t size, Image& image);

// Pixels that a file stores as the image holds them (0xAARRGGBB rows, packed), so they need
// no decoding: rows points into the file's data; opaque when the stored alpha bytes carry
// nothing and read as 255.
struct StoredPixels {
    const uint8_t* rows = nullptr;
    bool opaque = false;
};

// For a DDS file of 32-bit A8R8G8B8 or X8R8G8B8 pixels on a little-endian machine: true, with
// the image's size and formats (no pixels) as DecodeImage gives them and where the pixels
// are. False for every other file, which DecodeImage decodes.
bool FindStoredPixels(const uint8_t* data, size_t size, Image& image, StoredPixels& stored);

// Picks the decoder from the file's signature ("BM", PNG, JPEG, "DDS "); anything else
// is tried as TGA, which has none.
DecodeStatus DecodeImage(const uint8_t* data, size_t size, Image& image);

} // namespace corvane::texture
