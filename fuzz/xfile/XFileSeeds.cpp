// Writes the encodings no corpus file has (compressed text, 64-bit binary, compressed
// 64-bit binary) of the corpus cube into the folder named by argv[1].
#include "fuzz/SeedFiles.h"
#include "tests/support/XFileForms.h"
#include "tools/OutputFolder.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    std::string folderName;
    if (const int status = OutputFolderArgument(argc, argv, &folderName); status != 0) {
        return status;
    }
    const std::filesystem::path folder = folderName;
    bool written = true;
    const std::string corpus = std::string(CORVANE_SHARED_DIR) + "/data/x/assimp/";
    const std::vector<uint8_t> text = corvane::testing::ReadWholeFile(corpus + "test_cube_text.x");
    const std::vector<uint8_t> binary = corvane::testing::ReadWholeFile(corpus + "test_cube_binary.x");
    const std::vector<uint8_t> wide = corvane::testing::WidenBinaryFloats(binary);
    written &= WriteSeed(folder / "cube_tzip.x", corvane::testing::Compress(text, 1024));
    written &= WriteSeed(folder / "cube_bin64.x", wide);
    written &= WriteSeed(folder / "cube_bzip64.x", corvane::testing::Compress(wide, 1024));
    return written ? 0 : 1;
}
