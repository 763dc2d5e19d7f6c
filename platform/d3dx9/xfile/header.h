// The 16-byte header of an .x file: "xof ", a version, the body's format and the size
// of its floats.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/header.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>

namespace corvane::xfile {

enum class BodyFormat : uint8_t { Text, Binary, CompressedText, CompressedBinary };

struct FileHeader {
    BodyFormat format = BodyFormat::Text;
    bool doubleFloats = false; // "0064": binary float lists hold 64-bit values
};

constexpr size_t kHeaderBytes = 16;

// False when the data is shorter than a header or the header is not one of ours:
// magic "xof ", major version "03", four-character format ("txt ", "bin ", "tzip",
// "bzip") and float size "0032" or "0064".
bool ParseFileHeader(const uint8_t* data, size_t size, FileHeader& header);

} // namespace corvane::xfile
