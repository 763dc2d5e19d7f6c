// Times D3DXCreateTextureFromFileExA on 2048 x 2048 JPEG and PNG files (3 mip levels,
// X8R8G8B8 and DXT3, as the scene loads textures) beside decoding the same files alone
// with libjpeg and libpng, and the upload of the X8R8G8B8 texture to GL that its first draw
// makes. Prints the median of several runs.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/d3dx9/texture/Image.h"
#include "platform/d3dx9/texture/ImageResize.h"
#include "platform/d3dx9/texture/PixelConvert.h"
#include "bench/support/BenchDevice.h"
#include "bench/support/Timing.h"
#include "tests/support/ImageFiles.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using corvane::bench::Median;
using corvane::bench::MedianSeconds;

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plain libjpeg decode to RGB, the reference cost.
bool DecodeJpegAlone(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    pixels.resize(static_cast<size_t>(info.output_width) * info.output_height * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(info.output_scanline) * info.output_width * info.output_components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Plain libpng decode (simplified API) to RGB.
bool DecodePngAlone(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// Smooth shapes with some fine detail, so both encoders see photograph-like content.
image_files::Picture MakePicture(uint32_t size)
{
    image_files::Picture picture{size, size, {}};
    picture.pixels.reserve(static_cast<size_t>(size) * size);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            noise = noise * 1103515245 + 12345;
            const double fx = x / 97.0, fy = y / 131.0;
            const uint32_t r = static_cast<uint32_t>(127 + 100 * std::sin(fx) * std::cos(fy)) + ((noise >> 16) & 7);
            const uint32_t g = static_cast<uint32_t>(127 + 100 * std::sin(fx + fy));
            const uint32_t b = (x ^ y) & 255;
            picture.pixels.push_back(0xFF000000u | std::min(r, 255u) << 16 | g << 8 | b);
        }
    return picture;
}

IDirect3DTexture9* LoadTexture(IDirect3DDevice9* device, const std::string& path, D3DFORMAT format)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 3, 0, format,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                            &texture)))
        return nullptr;
    return texture;
}

} // namespace

int main()
{
    const corvane::bench::BenchDevice benchDevice(16, 16);
    IDirect3DDevice9* device = benchDevice.Device();
    if (device == nullptr)
        return 1;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_texture_bench";
    std::filesystem::create_directories(folder);
    const image_files::Picture picture = MakePicture(2048);
    const std::string jpeg = (folder / "big.jpg").string();
    const std::string png = (folder / "big.png").string();
    {
        const std::vector<uint8_t> jpegBytes = image_files::MakeJpeg(picture, 90);
        const std::vector<uint8_t> pngBytes = image_files::MakePng(picture, false);
        std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(jpegBytes.data()), jpegBytes.size());
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(pngBytes.data()), pngBytes.size());
    }
    const int runs = 7;
    std::printf("%-6s %12s %15s %7s %22s %7s %11s %18s\n", "file", "decode (ms)", "X8R8G8B8 (ms)", "ratio",
                "same without device (ms)", "ratio", "DXT3 (ms)", "X8 to GL (ms)");
    for (const auto& [label, path, decode] :
         {std::tuple{"JPEG", jpeg, &DecodeJpegAlone}, std::tuple{"PNG", png, &DecodePngAlone}}) {
        // Each run decodes into fresh memory, as a loader does.
        const double alone = MedianSeconds(runs, [&, p = path, d = decode] {
            std::vector<uint8_t> pixels;
            return d(ReadFile(p), pixels);
        });
        // The loader's own work for X8R8G8B8 with 3 levels: decode, two halvings, conversion
        // into memory standing for the locked levels (here in separate passes over each level,
        // where the loader converts and halves a band of rows at a time).
        std::vector<uint8_t> levels(2048 * 2048 * 4);
        const double cpu = MedianSeconds(runs, [&, p = path] {
            const std::vector<uint8_t> bytes = ReadFile(p);
            texture::Image image;
            if (texture::DecodeImage(bytes.data(), bytes.size(), image) != texture::DecodeStatus::Ok)
                return false;
            std::vector<uint32_t> level = std::move(image.pixels), next;
            for (uint32_t size = 2048; size >= 512; size /= 2) {
                texture::ConvertPixels(D3DFMT_X8R8G8B8, level.data(), size, size, levels.data(), size * 4);
                if (size > 512) {
                    texture::HalveBox(level.data(), size, size, next);
                    level.swap(next);
                }
            }
            return true;
        });
        auto load = [&, p = path](D3DFORMAT format) {
            return MedianSeconds(runs, [&, format] {
                IDirect3DTexture9* texture = LoadTexture(device, p, format);
                if (texture == nullptr)
                    return false;
                texture->Release();
                return true;
            });
        };
        const double x8 = load(D3DFMT_X8R8G8B8);
        const double dxt3 = load(D3DFMT_DXT3);
        // A managed texture reaches GL at its first draw; PreLoad does that part alone.
        std::vector<double> uploads;
        for (int i = 0; i < runs; ++i) {
            IDirect3DTexture9* texture = LoadTexture(device, path, D3DFMT_X8R8G8B8);
            if (texture == nullptr)
                break;
            const auto start = std::chrono::steady_clock::now();
            texture->PreLoad();
            uploads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            texture->Release();
        }
        const double upload = uploads.empty() ? -1.0 : Median(uploads);
        std::printf("%-6s %12.1f %15.1f %7.2f %22.1f %7.2f %11.1f %18.1f\n", label, alone * 1e3, x8 * 1e3, x8 / alone,
                    cpu * 1e3, cpu / alone, dxt3 * 1e3, upload * 1e3);
    }
    if (!std::getenv("CORVANE_BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    return 0;
}
