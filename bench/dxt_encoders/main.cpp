// DXT encoders compared on the images of Data/ and the shared corpus and on generated
// photographs and gradients: ours, libsquish's range fit and cluster fit (the reference)
// and stb_dxt in its high-quality mode. For each image and block kind it prints the colour
// error (RMSE over the image's pixels and over its worst 4x4 block, every encoder's blocks
// read back by our decoder), then each encoder's time per block on one thread, then the
// verdict: our RMSE at most 1.15 times the cluster fit's on every image.
#include "platform/d3dx9/texture/dxt_codec.h"
#include "platform/d3dx9/texture/image.h"
#include "platform/win32.h"
#include "bench/support/GeneratedImages.h"
#include "bench/support/Targets.h"

#include <squish.h>
#include <stb_dxt.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using corvane::bench::GeneratedImage;
using corvane::texture::DxtKind;

// Gives all encoders one signature. The pixels are 16 values with alpha in the top byte, then red,
// green and blue, row by row. The block receives 8 bytes for DXT1 and 16 for DXT3 and DXT5, so
// callers provide 16.
struct Encoder {
    const char* name;
    void (*encode)(DxtKind kind, const uint32_t pixels[16], uint8_t* block);
};

// Both libraries take bytes in R, G, B, A order.
void ToRgba(const uint32_t pixels[16], uint8_t rgba[64])
{
    // The pixel 0xFF102030 becomes the bytes 10, 20, 30, FF.
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(pixels[i]);
        rgba[4 * i + 3] = static_cast<uint8_t>(pixels[i] >> 24);
    }
}

// The block kind and the fit are separate bits of one flags word, so the two wrappers below differ
// only in the fit they pass.
void Squish(DxtKind kind, const uint32_t pixels[16], uint8_t* block, int fit)
{
    uint8_t rgba[64];
    ToRgba(pixels, rgba);
    const int kindFlag = kind == DxtKind::Dxt1 ? squish::kDxt1 : kind == DxtKind::Dxt3 ? squish::kDxt3 : squish::kDxt5;
    squish::Compress(rgba, block, kindFlag | fit);
}

void SquishRange(DxtKind kind, const uint32_t pixels[16], uint8_t* block)
{
    Squish(kind, pixels, block, squish::kColourRangeFit);
}

void SquishCluster(DxtKind kind, const uint32_t pixels[16], uint8_t* block)
{
    Squish(kind, pixels, block, squish::kColourClusterFit);
}

// stb_dxt has no DXT3 and no transparent pixels in DXT1: its DXT1 is opaque colour, and it
// is left out of DXT3.
void Stb(DxtKind kind, const uint32_t pixels[16], uint8_t* block)
{
    uint8_t rgba[64];
    ToRgba(pixels, rgba);
    // The fourth argument asks for an alpha block: with 1 the result is a 16-byte DXT5 block, with
    // 0 an 8-byte DXT1 block.
    stb_compress_dxt_block(block, rgba, kind == DxtKind::Dxt5 ? 1 : 0, STB_DXT_HIGHQUAL);
}

// The order matters: the constants below are positions in this table, and the errors and totals in
// main use the same positions.
const Encoder kEncoders[] = {
    {"squish cluster", SquishCluster},
    {"squish range", SquishRange},
    {"stb_dxt HQ", Stb},
    {"ours", corvane::texture::EncodeDxtBlock},
};
constexpr size_t kReference = 0, kStb = 2, kOurs = 3;

// The result for one image, kind and encoder. Zero blocks mark an encoder that was not run, which
// main prints as a dash.
struct Error {
    double rmse = 0;       // colour, over the pixels that count
    double worstBlock = 0; // colour RMSE of the worst block
    double alphaRmse = 0;  // DXT3 and DXT5
    double seconds = 0;
    size_t blocks = 0;
};

// Encodes image with one encoder (edge blocks repeat the last row and column, as our image
// encoder does) and measures the decoded result. In DXT1 pixels with alpha below 128 become
// transparent and their colour does not count.
Error Measure(const GeneratedImage& image, DxtKind kind, const Encoder& encoder)
{
    Error error;
    double sum = 0, alphaSum = 0;
    size_t counted = 0, alphaCounted = 0;
    uint32_t source[16], decoded[16];
    uint8_t block[16];
    // Rounds up so that a partial block at the edge is included: a width of 10 gives 3 blocks
    // across.
    for (uint32_t by = 0; by < (image.height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (image.width + 3) / 4; ++bx) {
            for (uint32_t i = 0; i < 16; ++i) {
                // With a width of 10, the third block covers x from 8 to 11, and 10 and 11 are
                // read from column 9.
                const uint32_t x = std::min(bx * 4 + i % 4, image.width - 1);
                const uint32_t y = std::min(by * 4 + i / 4, image.height - 1);
                source[i] = image.pixels[static_cast<size_t>(y) * image.width + x];
            }
            // Only the encoding is timed. Gathering the pixels and decoding stay outside.
            const auto start = std::chrono::steady_clock::now();
            encoder.encode(kind, source, block);
            error.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++error.blocks;
            corvane::texture::DecodeDxtBlock(kind, block, decoded);
            double blockSum = 0;
            size_t blockCounted = 0;
            for (uint32_t i = 0; i < 16; ++i) {
                // The repeated edge pixels were encoded but are not part of the image, so they do
                // not count towards its error.
                if (bx * 4 + i % 4 >= image.width || by * 4 + i / 4 >= image.height) {
                    continue;
                }
                const int alpha = static_cast<int>(source[i] >> 24);
                // Alpha is compared for DXT3 and DXT5 only. There the colour counts at every
                // alpha, even in fully transparent pixels.
                if (kind != DxtKind::Dxt1) {
                    const double d = alpha - static_cast<int>(decoded[i] >> 24);
                    alphaSum += d * d;
                    ++alphaCounted;
                } else if (alpha < 128) {
                    continue;
                }
                // Shifts 0, 8 and 16 are blue, green and red; alpha in the top byte is left out.
                for (int shift = 0; shift < 24; shift += 8) {
                    const double d =
                        static_cast<int>((source[i] >> shift) & 255) - static_cast<int>((decoded[i] >> shift) & 255);
                    blockSum += d * d;
                }
                ++blockCounted;
            }
            // A DXT1 block whose pixels are all transparent has nothing counted, and would
            // otherwise divide by zero.
            if (blockCounted > 0) {
                // Each pixel adds three channel differences, hence the 3. If 16 pixels count and a
                // single channel of one is off by 12, the result is the root of 144 / 48, about
                // 1.73.
                error.worstBlock = std::max(error.worstBlock, std::sqrt(blockSum / (3.0 * blockCounted)));
            }
            // Squares are summed over the image and the root is taken once at the end. Averaging
            // the blocks' own RMSEs would give a thin edge block the weight of a full one.
            sum += blockSum;
            counted += blockCounted;
        }
    }
    error.rmse = counted > 0 ? std::sqrt(sum / (3.0 * counted)) : 0;
    error.alphaRmse = alphaCounted > 0 ? std::sqrt(alphaSum / alphaCounted) : 0;
    return error;
}

bool IsImageFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // Lower case first, so that names such as PHOTO.TGA are found too.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) { return std::tolower(c); });
    return extension == ".bmp" || extension == ".tga" || extension == ".png" || extension == ".jpg" ||
           extension == ".jpeg" || extension == ".dds";
}

// Every image file under the folders, decoded by our decoders, in name order.
std::vector<GeneratedImage> ImagesUnder(const std::vector<std::filesystem::path>& folders)
{
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder : folders) {
        std::error_code ignored;
        // With the error code, a folder that cannot be opened yields no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
            if (entry.is_regular_file() && IsImageFile(entry.path())) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is not defined, so sorting keeps the rows of the table in the same order
    // between runs.
    std::sort(files.begin(), files.end());
    std::vector<GeneratedImage> images;
    for (const std::filesystem::path& file : files) {
        std::vector<uint8_t> bytes;
        ReadFileBytes(file.string().c_str(), &bytes);
        corvane::texture::Image decoded;
        if (corvane::texture::DecodeImage(bytes.data(), bytes.size(), decoded) != corvane::texture::DecodeStatus::Ok) {
            std::fprintf(stderr, "cannot decode %s\n", file.c_str());
            // The image is left out with a message, so the verdict rests only on those that could
            // be decoded.
            continue;
        }
        // Only the last folder and the file name are kept, which fits the narrow first column.
        images.push_back({file.parent_path().filename().string() + "/" + file.filename().string(), decoded.width,
                          decoded.height, std::vector<uint32_t>(decoded.pixels.begin(), decoded.pixels.end())});
    }
    return images;
}

const char* KindName(DxtKind kind) { return kind == DxtKind::Dxt1 ? "DXT1" : kind == DxtKind::Dxt3 ? "DXT3" : "DXT5"; }

} // namespace

int main()
{
    std::vector<GeneratedImage> images = ImagesUnder(
        {std::filesystem::path(CORVANE_SOURCE_DIR) / "Data", std::filesystem::path(CORVANE_SHARED_DIR) / "data"});
    for (uint32_t seed : {1u, 2u, 3u}) {
        images.push_back(corvane::bench::Photograph(512, seed));
    }
    for (GeneratedImage& gradient : corvane::bench::Gradients(512)) {
        images.push_back(std::move(gradient));
    }
    images.push_back(corvane::bench::PhotographWithAlpha(512, 4));

    corvane::bench::TargetReport report;
    // One total per encoder over all images and kinds, used only for the times at the end.
    std::vector<Error> totals(std::size(kEncoders));
    std::printf(
        "RMSE of the colour channels (0-255) over the image / over its worst 4x4 block; alpha RMSE for DXT3 "
        "and DXT5 where the image has alpha\n");
    std::printf("%-36s %-9s %-4s", "image", "size", "kind");
    for (const Encoder& encoder : kEncoders) {
        std::printf(" %17s", encoder.name);
    }
    std::printf(" %11s %9s\n", "ours/cluster", "alpha c/o");
    for (DxtKind kind : {DxtKind::Dxt1, DxtKind::Dxt3, DxtKind::Dxt5}) {
        double largestRatio = 0;
        std::string largestImage;
        for (const GeneratedImage& image : images) {
            const bool hasAlpha =
                std::any_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) != 255; });
            std::vector<Error> errors;
            for (size_t e = 0; e < std::size(kEncoders); ++e) {
                if (e == kStb && kind == DxtKind::Dxt3) {
                    // The empty entry keeps the list in step with kEncoders. Without it, kOurs
                    // would point past the end for DXT3.
                    errors.push_back({});
                    continue;
                }
                errors.push_back(Measure(image, kind, kEncoders[e]));
                totals[e].seconds += errors.back().seconds;
                totals[e].blocks += errors.back().blocks;
            }
            const char* name = image.name.c_str();
            // Names are padded or cut to 36 characters so that the columns line up.
            std::printf("%-36.36s %4ux%-4u %-4s", name, image.width, image.height, KindName(kind));
            for (size_t e = 0; e < errors.size(); ++e) {
                if (errors[e].blocks == 0) {
                    std::printf(" %17s", "-");
                } else {
                    std::printf(" %8.3f / %6.2f", errors[e].rmse, errors[e].worstBlock);
                }
            }
            // The floor avoids a division by zero when the reference is exact. If ours is exact
            // too, the ratio is 0; if ours is off by only 0.001, it is 1,000,000 and the target is
            // missed.
            const double ratio = errors[kOurs].rmse / std::max(errors[kReference].rmse, 1e-9);
            std::printf(" %11.3f", ratio);
            if (hasAlpha && kind != DxtKind::Dxt1) {
                std::printf(" %4.2f/%4.2f", errors[kReference].alphaRmse, errors[kOurs].alphaRmse);
            }
            std::printf("\n");
            // Keeps the worst image for this kind, so a single bad image decides the verdict and
            // good ones cannot average it away.
            if (ratio > largestRatio) {
                largestRatio = ratio, largestImage = image.name;
            }
        }
        report.AtMost(std::string(KindName(kind)) + " RMSE of ours over libsquish cluster fit, largest over " +
                          std::to_string(images.size()) + " images (" + largestImage + ")",
                      largestRatio, 1.15);
    }
    std::printf("\ntime per block on one thread:");
    for (size_t e = 0; e < totals.size(); ++e) {
        // The totals mix the block kinds. The stb_dxt figure covers DXT1 and DXT5 only, while the
        // others include DXT3. The minimum of one block avoids a division by zero.
        std::printf("  %s %.0f ns", kEncoders[e].name, totals[e].seconds / std::max<size_t>(totals[e].blocks, 1) * 1e9);
    }
    std::printf("\n");
    return report.Finish();
}
