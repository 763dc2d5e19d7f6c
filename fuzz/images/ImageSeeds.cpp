// Writes one small file of every image variant the decoders handle into argv[1].
#include "tests/platform/d3dx9/texture/ImageFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    using namespace image_files;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Picture picture = SamplePicture(7, 5, 16);
    const Picture twoColours = SamplePicture(7, 5, 2);
    const struct {
        const char* name;
        BmpKind kind;
    } bmps[] = {{"24", BmpKind::Bits24}, {"32", BmpKind::Bits32TopDown}, {"16", BmpKind::Bits16},
                {"8", BmpKind::Bits8},   {"4", BmpKind::Bits4},          {"rle8", BmpKind::Rle8},
                {"rle4", BmpKind::Rle4}};
    for (const auto& bmp : bmps)
        Write(folder / (std::string("seed_") + bmp.name + ".bmp"), MakeBmp(bmp.kind, picture));
    Write(folder / "seed_1.bmp", MakeBmp(BmpKind::Bits1, twoColours));
    const struct {
        const char* name;
        TgaKind kind;
    } tgas[] = {{"24", TgaKind::Bits24}, {"32", TgaKind::Bits32TopDown}, {"16", TgaKind::Bits16},
                {"rle32", TgaKind::Rle32}, {"mapped", TgaKind::Mapped8}};
    for (const auto& tga : tgas)
        Write(folder / (std::string("seed_") + tga.name + ".tga"), MakeTga(tga.kind, picture));
    Write(folder / "seed_grey.tga", MakeTga(TgaKind::Grey8, SamplePicture(7, 5, 16, true)));
    Write(folder / "seed_alpha.png", MakePng(picture, true));
    Write(folder / "seed_opaque.png", MakePng(picture, false));
    Write(folder / "seed.jpg", MakeJpeg(picture, 75));
    Write(folder / "seed_dxt5.dds", MakeDds(8, 8, 0x35545844, std::vector<uint8_t>(4 * 16, 0x5A), 1));
    Write(folder / "seed_dxt1.dds", MakeDds(8, 4, 0x31545844, std::vector<uint8_t>(2 * 8 + 8 + 8, 0xA5), 3));
    Write(folder / "seed_argb.dds", MakeDds(3, 2, 0, std::vector<uint8_t>(3 * 2 * 4, 0x77), 1));
    return 0;
}
