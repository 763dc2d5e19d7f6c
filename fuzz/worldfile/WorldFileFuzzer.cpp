// Fuzz target: every input is written to an in-memory file (memfd, opened through its
// /proc/self/fd path) and loaded as a world file, flat and with LOAD_GROUPS. A load may fail only with a CHUNKERR_*
// code; anything else (a crash, another exception, a leak, a sanitizer report) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "worldfile/WorldFileLoader.h"

namespace {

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
    static const int fd = memfd_create("corvane-worldfile-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) {
        std::abort();
    }
    size_t written = 0;
    while (written < size) {
        const ssize_t part = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (part <= 0) {
            std::abort();
        }
        written += static_cast<size_t>(part);
    }
    LoadExpectingOnlyChunkErrors(path.c_str(), 0);
    LoadExpectingOnlyChunkErrors(path.c_str(), LOAD_GROUPS);
    return 0;
}
