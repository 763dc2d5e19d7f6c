// Fuzz target: every input is written to a file and loaded as a world file, flat and
// with LOAD_GROUPS. A load may fail only with a CHUNKERR_* code; anything else (a
// crash, another exception, a leak, a sanitizer report) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "worldfile/WorldFileLoader.h"

namespace {

const std::string& InputPath()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/corvane-worldfile-fuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        return pattern;
    }();
    return path;
}

void RemoveInput() { std::remove(InputPath().c_str()); }

void LoadExpectingOnlyChunkErrors(const char* path, uint32_t options)
{
    WorldFileLoader loader;
    try {
        loader.Load(path, options);
    } catch (uint32_t code) {
        if (code < CHUNKERR_BADFILE || code > CHUNKERR_NOTOPEN) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = std::atexit(RemoveInput) == 0;
    (void)registered;
    const std::string& path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::abort();
    }
    LoadExpectingOnlyChunkErrors(path.c_str(), 0);
    LoadExpectingOnlyChunkErrors(path.c_str(), LOAD_GROUPS);
    return 0;
}
