// Reading a benchmark's input file whole, as the loaders do: one open through the
// platform's path resolution, one read of the file's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::bench {

// The file's bytes; empty when it cannot be opened or read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

} // namespace corvane::bench
