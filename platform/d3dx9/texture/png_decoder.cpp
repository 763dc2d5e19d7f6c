// PNG through libpng's simplified reader, which takes every colour type and bit depth
// to 8-bit BGRA (A8R8G8B8 in memory) and reports errors without longjmp reaching us.
#include "platform/d3dx9/texture/image.h"

#include <png.h>

#include <new>

namespace corvane::texture {

DecodeStatus DecodePng(const uint8_t* data, size_t size, Image& image)
{
    image = Image();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        return DecodeStatus::Invalid;
    }
    if (!DimensionsAcceptable(png.width, png.height)) {
        png_image_free(&png);
        return DecodeStatus::Invalid;
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;
    try {
        image.pixels.resize(static_cast<size_t>(png.width) * png.height);
    } catch (const std::bad_alloc&) {
        png_image_free(&png);
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        image = Image();
        return DecodeStatus::Invalid;
    }
    image.width = png.width;
    image.height = png.height;
    image.fileFormat = ImageFileFormat::Png;
    image.sourceFormat = alpha ? SourceFormat::Alpha32 : SourceFormat::Opaque32;
    return DecodeStatus::Ok;
}

} // namespace corvane::texture
