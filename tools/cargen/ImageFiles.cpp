// PNG, JPEG and BMP writers of the data generators.
#include "tools/cargen/ImageFiles.h"
#include "tools/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace {

// Turns an RgbImage filled through Set into a file in one of three formats. The PNG writer passes
// its rows to libpng with the file already open, while the JPEG and BMP writers build the whole
// content in memory before they open theirs. The writers share no state and only read the pixels.
// FileCloser lets a FilePointer close the file on whichever return path is taken.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

// Clamping comes first, so speckle that pushes a channel past 1 gives 255 instead of wrapping
// round. Rounds to nearest: 0.78 * 255 = 198.9 becomes 199.
uint8_t ToByte(double channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0)); }

} // namespace

RgbImage::RgbImage(int imageWidth, int imageHeight)
    : width(imageWidth), height(imageHeight), pixels(static_cast<size_t>(imageWidth) * imageHeight * 3, 0)
{}

void RgbImage::Set(int x, int y, double red, double green, double blue)
{
    // Rows follow each other without padding: in an image 128 wide, x = 2 and y = 1 start at byte
    // (128 + 2) * 3 = 390. The coordinates are not checked and must lie inside the image.
    uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    pixel[0] = ToByte(red);
    pixel[1] = ToByte(green);
    pixel[2] = ToByte(blue);
}

bool WritePngFile(const std::string& path, const RgbImage& image)
{
    FilePointer file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, since info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here with a nonzero value, so this must stand before
    // the calls that write. The file was opened earlier, and its FilePointer closes it on this
    // return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, &image.pixels[static_cast<size_t>(y) * image.width * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Data may still sit in the stdio buffer, so a full disk may only show at this flush.
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

bool WriteJpegFile(const std::string& path, const RgbImage& image, int quality)
{
    // Encoded in memory: libjpeg's default error handler ends the process, which cannot
    // happen on a memory destination with valid settings, and the file write is checked.
    jpeg_compress_struct compress;
    jpeg_error_mgr errors;
    // The error manager is set before the compressor is created, because creation can already
    // report errors through it.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer, libjpeg allocates the memory itself and may replace it as the output
    // grows. The buffer and size are final only after jpeg_finish_compress, and the caller must
    // free the buffer.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(image.width);
    compress.image_height = static_cast<JDIMENSION>(image.height);
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they would overwrite a quality
    // chosen earlier.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, quality, TRUE);
    jpeg_start_compress(&compress, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(&image.pixels[static_cast<size_t>(compress.next_scanline) * image.width * 3]);
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);

    FilePointer file(std::fopen(path.c_str(), "wb"));
    bool written = file && std::fwrite(buffer, 1, size, file.get()) == size && std::fflush(file.get()) == 0;
    // Reached whether or not the file could be opened or written.
    std::free(buffer);
    return written;
}

bool WriteBmpFile(const std::string& path, const RgbImage& image)
{
    // BITMAPFILEHEADER and BITMAPINFOHEADER, then bottom-up BGR rows padded to 4 bytes.
    const uint32_t rowSize = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowSize * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + pixelBytes);
    PutU32(out, 0);
    // The pixels start after the two headers, 14 + 40 bytes.
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(image.width));
    // A positive height declares bottom-up rows, so it must agree with the loop below, which
    // starts at the last row.
    PutU32(out, static_cast<uint32_t>(image.height));
    PutU16(out, 1);  // planes
    PutU16(out, 24); // bits a pixel
    PutU32(out, 0);  // BI_RGB
    PutU32(out, pixelBytes);
    PutU32(out, 2835); // 72 dots an inch, as pixels a metre
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = &image.pixels[static_cast<size_t>(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        // A width of 3 gives 9 bytes of colour and a rowSize of 12, so three zeros follow; a width
        // of 64 gives 192 and needs none.
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowSize; ++pad) {
            out.push_back(0);
        }
    }
    FilePointer file(std::fopen(path.c_str(), "wb"));
    return file && std::fwrite(out.data(), 1, out.size(), file.get()) == out.size() && std::fflush(file.get()) == 0;
}
