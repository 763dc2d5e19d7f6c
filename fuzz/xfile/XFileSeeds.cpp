// Writes the encodings no corpus file has (compressed text, 64-bit binary, compressed
// 64-bit binary) of the corpus cube into the folder named by argv[1].
#include "tests/platform/d3dx9/xfile/XFileForms.h"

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::string corpus = std::string(CORVANE_SHARED_DIR) + "/data/x/assimp/";
    const std::vector<uint8_t> text = xfile_forms::ReadWholeFile(corpus + "test_cube_text.x");
    const std::vector<uint8_t> binary = xfile_forms::ReadWholeFile(corpus + "test_cube_binary.x");
    const std::vector<uint8_t> wide = xfile_forms::WidenBinaryFloats(binary);
    Write(folder / "cube_tzip.x", xfile_forms::Compress(text, 1024));
    Write(folder / "cube_bin64.x", wide);
    Write(folder / "cube_bzip64.x", xfile_forms::Compress(wide, 1024));
    return 0;
}
