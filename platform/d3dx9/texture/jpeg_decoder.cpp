// JPEG through libjpeg: baseline and progressive, grey or YCbCr, decoded straight to BGRA
// (A8R8G8B8 in memory). libjpeg reports errors by longjmp back to this function.
#include "platform/d3dx9/texture/image.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

namespace corvane::texture {
namespace {

// Decodes a JPEG held in memory into an opaque 32-bit image, row by row into the final buffer.
// ErrorManager carries the jump target next to libjpeg's own error state, so a fatal error in any
// later library call lands in DecodeJpeg's setjmp branch. Each exit after that point destroys the
// decompressor, and failures leave the image empty.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// The cast relies on base being the first member, as info->err points to base.
[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void OnMessage(j_common_ptr, int) {}

} // namespace

DecodeStatus DecodeJpeg(const uint8_t* data, size_t size, Image& image)
{
    image = Image();
    // The upper bound keeps the cast to unsigned long lossless where that type has 32 bits.
    if (size < 4 || size > 0xFFFFFFFFu) {
        return DecodeStatus::Invalid;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    // Nothing with a destructor is created in this frame after the setjmp.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        image = Image();
        return DecodeStatus::Invalid;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!DimensionsAcceptable(info.image_width, info.image_height) ||
        (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
         info.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::Invalid;
    }
    // Bytes B, G, R, A with alpha 255 read as 0xFFRRGGBB on a little-endian machine.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    try {
        image.pixels.resize(static_cast<size_t>(info.output_width) * info.output_height);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        image = Image();
        return DecodeStatus::OutOfMemory;
    }
    // jpeg_read_scanlines advances output_scanline, which both selects the row and ends the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(&image.pixels[static_cast<size_t>(info.output_scanline) * info.output_width]);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    image.width = info.output_width;
    image.height = info.output_height;
    jpeg_destroy_decompress(&info);
    image.fileFormat = ImageFileFormat::Jpeg;
    image.sourceFormat = SourceFormat::Opaque32;
    return DecodeStatus::Ok;
}

} // namespace corvane::texture
