// Times D3DXCreateTextureFromFileExA on 2048 x 2048 photograph-like BMP, TGA, PNG, JPEG and
// DDS (A8R8G8B8) files with 3 mip levels, as the scene loads textures, beside decoding the
// same file alone, each run reading the file whole as the loader does: X8R8G8B8 for every
// format, and DXT1, DXT3 and DXT5 for the JPEG. The decode alone is plain libjpeg or libpng
// for those formats, and our own decoder for the formats no library reads here. Decode and
// load runs alternate, so a change in the machine's load moves both; medians are printed,
// then the verdict lines: a load at most 1.4 times the decode for every format, a DXT load at
// most 3 times the JPEG decode. The upload of the X8R8G8B8 texture to GL at its first draw is
// printed beside them.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/d3dx9/texture/image.h"
#include "platform/win32.h"
#include "bench/support/BenchDevice.h"
#include "bench/support/GeneratedImages.h"
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "tests/support/ImageFiles.h"

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using corvane::bench::Median;

// The file's bytes, read as the loader reads them; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(path.c_str(), &bytes) != FileReadResult::Read) {
        bytes.clear();
    }
    return bytes;
}

// Plain libjpeg decode to RGB.
bool DecodeJpegAlone(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    if (bytes.empty()) {
        return false;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<uint8_t> pixels(static_cast<size_t>(info.output_width) * info.output_height * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(info.output_scanline) * info.output_width * info.output_components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Plain libpng decode (simplified API) to RGB.
bool DecodePngAlone(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// Our decoder, for the formats without a library here.
bool DecodeOurs(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    corvane::texture::Image image;
    return corvane::texture::DecodeImage(bytes.data(), bytes.size(), image) == corvane::texture::DecodeStatus::Ok;
}

IDirect3DTexture9* LoadTexture(IDirect3DDevice9* device, const std::string& path, D3DFORMAT format)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 3, 0, format,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                            &texture))) {
        return nullptr;
    }
    return texture;
}

double Seconds(const std::function<bool()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
        return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timed {
    double decode = -1;
    double load = -1;
};

// Medians of decode and load runs taken in turn.
Timed DecodeAndLoad(int runs, const std::function<bool()>& decode, const std::function<bool()>& load)
{
    std::vector<double> decodes, loads;
    for (int i = 0; i < runs; ++i) {
        decodes.push_back(Seconds(decode));
        loads.push_back(Seconds(load));
        if (decodes.back() < 0 || loads.back() < 0) {
            return {};
        }
    }
    return {Median(decodes), Median(loads)};
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

int main()
{
    const corvane::bench::BenchDevice benchDevice(16, 16);
    IDirect3DDevice9* device = benchDevice.Device();
    if (device == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_texture_bench";
    std::filesystem::create_directories(folder);
    const corvane::bench::GeneratedImage photograph = corvane::bench::Photograph(2048, 1);
    const corvane::testing::Picture picture{photograph.width, photograph.height, photograph.pixels};
    std::vector<uint8_t> raw(picture.pixels.size() * 4);
    std::memcpy(raw.data(), picture.pixels.data(), raw.size());

    struct Format {
        const char* name;
        std::string path;
        bool (*decode)(const std::string&);
    };
    const Format formats[] = {
        {"BMP", (folder / "big.bmp").string(), DecodeOurs},
        {"TGA", (folder / "big.tga").string(), DecodeOurs},
        {"PNG", (folder / "big.png").string(), DecodePngAlone},
        {"JPEG", (folder / "big.jpg").string(), DecodeJpegAlone},
        {"DDS", (folder / "big.dds").string(), DecodeOurs},
    };
    Write(formats[0].path, corvane::testing::MakeBmp(corvane::testing::BmpKind::Bits24, picture));
    Write(formats[1].path, corvane::testing::MakeTga(corvane::testing::TgaKind::Bits24, picture));
    Write(formats[2].path, corvane::testing::MakePng(picture, false));
    Write(formats[3].path, corvane::testing::MakeJpeg(picture, 90));
    Write(formats[4].path, corvane::testing::MakeDds(picture.width, picture.height, 0, raw, 1));

    const int runs = 9;
    // The first loads of a process pay once for growing the heap and the driver's memory,
    // and whichever file came first would carry that cost in its figures: every file is
    // decoded, loaded and uploaded a few times before anything is timed.
    for (int warmUp = 0; warmUp < runs; ++warmUp) {
        for (const Format& file : formats) {
            file.decode(file.path);
            if (IDirect3DTexture9* texture = LoadTexture(device, file.path, D3DFMT_X8R8G8B8)) {
                texture->PreLoad();
                texture->Release();
            }
        }
    }
    corvane::bench::TargetReport report;
    std::printf("%-6s %-9s %12s %12s %7s %14s\n", "file", "format", "decode (ms)", "load (ms)", "ratio", "to GL (ms)");
    for (const Format& file : formats) {
        const std::string path = file.path;
        const auto decode = [&] { return file.decode(path); };
        std::vector<D3DFORMAT> loads = {D3DFMT_X8R8G8B8};
        if (std::strcmp(file.name, "JPEG") == 0) {
            loads.insert(loads.end(), {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5});
        }
        for (D3DFORMAT format : loads) {
            const Timed timed = DecodeAndLoad(runs, decode, [&] {
                IDirect3DTexture9* texture = LoadTexture(device, path, format);
                if (texture == nullptr) {
                    return false;
                }
                texture->Release();
                return true;
            });
            const bool compressed = format != D3DFMT_X8R8G8B8;
            const char* formatName = format == D3DFMT_DXT1   ? "DXT1"
                                     : format == D3DFMT_DXT3 ? "DXT3"
                                     : format == D3DFMT_DXT5 ? "DXT5"
                                                             : "X8R8G8B8";
            const std::string figure = std::string(file.name) + " into " + formatName + " with 3 levels / decode alone";
            if (timed.decode <= 0) {
                report.NotMeasured(figure, "the file did not decode or load");
                continue;
            }
            // A managed texture reaches GL at its first draw; PreLoad does that part alone.
            std::vector<double> uploads;
            for (int i = 0; i < runs && !compressed; ++i) {
                IDirect3DTexture9* texture = LoadTexture(device, path, format);
                uploads.push_back(Seconds([&] {
                    texture->PreLoad();
                    return true;
                }));
                texture->Release();
            }
            const double ratio = timed.load / timed.decode;
            std::printf("%-6s %-9s %12.1f %12.1f %7.2f", file.name, formatName, timed.decode * 1e3, timed.load * 1e3,
                        ratio);
            if (uploads.empty()) {
                std::printf(" %14s\n", "-");
            } else {
                std::printf(" %14.1f\n", Median(uploads) * 1e3);
            }
            report.AtMost(figure, ratio, compressed ? 3.0 : 1.4);
        }
    }
    if (!std::getenv("CORVANE_BENCH_KEEP")) {
        std::filesystem::remove_all(folder);
    }
    return report.Finish();
}
