// Other encodings of one .x file, for tests and fuzz seeds: no writer of the compressed
// text form or of 64-bit binary files is at hand, so they are made from existing files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::testing {

std::vector<uint8_t> ReadWholeFile(const std::string& path);

// The file compressed into MSZIP blocks of at most blockBytes (1 to 32768) uncompressed
// bytes each, its header's format changed from "txt "/"bin " to "tzip"/"bzip".
std::vector<uint8_t> Compress(const std::vector<uint8_t>& file, size_t blockBytes = 32768);

// A 32-bit binary file rewritten with 64-bit float lists and the header "0064".
std::vector<uint8_t> WidenBinaryFloats(const std::vector<uint8_t>& file);

} // namespace corvane::testing
