// Seed file writing for the seed generators.
#include "fuzz/SeedFiles.h"

#include <cstdio>
#include <fstream>

// A path that cannot be opened leaves the stream failed, so the one check after the write reports
// that case on stderr too.
bool WriteSeed(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out.good()) {
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
}
