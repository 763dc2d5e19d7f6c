// Whole-file reads for the benchmarks.
#include "bench/support/WholeFile.h"

#include "platform/win32/file_path.h"

#include <cstdio>

namespace corvane::bench {

// Finds the size by seeking to the end, then reads everything in one call; failures and an empty
// file alike give an empty vector.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = OpenFileForReading(path.c_str());
    if (file == nullptr)
        return bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // ftell reports failure as -1, which this test also rejects before the resize.
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                bytes.clear();
        }
    }
    std::fclose(file);
    return bytes;
}

} // namespace corvane::bench
