// Writes one small file of every image variant the decoders handle into argv[1].
#include "fuzz/SeedFiles.h"
#include "tests/support/ImageFiles.h"
#include "tools/OutputFolder.h"

#include <filesystem>
#include <string>

// Encodes generated sample pictures as BMP, TGA, PNG and JPEG files, fills DDS files with constant
// bytes, and writes them all into the folder from the command line. Each result goes into one
// flag, which decides the exit code only at the end.
int main(int argc, char** argv)
{
    using namespace corvane::testing;
    std::string folderName;
    if (const int status = OutputFolderArgument(argc, argv, &folderName); status != 0) {
        return status;
    }
    const std::filesystem::path folder = folderName;
    bool written = true;
    const Picture picture = SamplePicture(7, 5, 16);
    // One bit per pixel can tell only two colours apart, so seed_1.bmp needs a picture of its own.
    const Picture twoColours = SamplePicture(7, 5, 2);
    const struct {
        const char* name;
        BmpKind kind;
    } bmps[] = {{"24", BmpKind::Bits24}, {"32", BmpKind::Bits32TopDown}, {"16", BmpKind::Bits16}, {"8", BmpKind::Bits8},
                {"4", BmpKind::Bits4},   {"rle8", BmpKind::Rle8},        {"rle4", BmpKind::Rle4}};
    for (const auto& bmp : bmps) {
        // The right side of &= runs even when written is already false, so one failed file does
        // not keep the later ones from being written.
        written &= WriteSeed(folder / (std::string("seed_") + bmp.name + ".bmp"), MakeBmp(bmp.kind, picture));
    }
    written &= WriteSeed(folder / "seed_1.bmp", MakeBmp(BmpKind::Bits1, twoColours));
    const struct {
        const char* name;
        TgaKind kind;
    } tgas[] = {{"24", TgaKind::Bits24},
                {"32", TgaKind::Bits32TopDown},
                {"16", TgaKind::Bits16},
                {"rle32", TgaKind::Rle32},
                {"mapped", TgaKind::Mapped8}};
    for (const auto& tga : tgas) {
        written &= WriteSeed(folder / (std::string("seed_") + tga.name + ".tga"), MakeTga(tga.kind, picture));
    }
    written &= WriteSeed(folder / "seed_grey.tga", MakeTga(TgaKind::Grey8, SamplePicture(7, 5, 16, true)));
    written &= WriteSeed(folder / "seed_alpha.png", MakePng(picture, true));
    written &= WriteSeed(folder / "seed_opaque.png", MakePng(picture, false));
    written &= WriteSeed(folder / "seed.jpg", MakeJpeg(picture, 75));
    written &= WriteSeed(folder / "seed_dxt5.dds", MakeDds(8, 8, 0x35545844, std::vector<uint8_t>(4 * 16, 0x5A), 1));
    // The bytes cover three levels of 8-byte blocks: 8x4 is two 4x4 blocks (16 bytes), and 4x2 and
    // 2x1 still take a whole block each, 32 bytes in all.
    written &=
        WriteSeed(folder / "seed_dxt1.dds", MakeDds(8, 4, 0x31545844, std::vector<uint8_t>(2 * 8 + 8 + 8, 0xA5), 3));
    written &= WriteSeed(folder / "seed_argb.dds", MakeDds(3, 2, 0, std::vector<uint8_t>(3 * 2 * 4, 0x77), 1));
    return written ? 0 : 1;
}
