// Support for the world file reader tests: a world file on disk for one test, and the
// error code an operation throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace corvane::testing {

// The bytes are written to a fresh file in a folder of its own under the temporary
// folder, which is removed again when the object goes.
class TempWorldFile {
public:
    explicit TempWorldFile(const std::vector<uint8_t>& bytes, const std::string& name = "world.zol")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-worldfile-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = (folder / name).string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempWorldFile() { std::filesystem::remove_all(folder); }
    TempWorldFile(const TempWorldFile&) = delete;
    TempWorldFile& operator=(const TempWorldFile&) = delete;

    const char* Path() const { return path.c_str(); }
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    std::string path;
};

// The CHUNKERR_* code that operation throws, or 0 when it returns normally.
template <typename Operation>
uint32_t ThrownCode(Operation&& operation)
{
    try {
        operation();
    } catch (uint32_t code) {
        return code;
    }
    return 0;
}

} // namespace corvane::testing
