// Inflation of a compressed .x body ("tzip", "bzip"): a 32-bit size of the whole
// uncompressed file (header included), then blocks of 16-bit uncompressed size,
// 16-bit compressed size (counting the "CK" signature), "CK" and raw deflate data; each
// block is inflated with the previous block's output as its dictionary.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/mszip.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane::xfile {

// Largest uncompressed block the format allows.
constexpr size_t kMszipBlockBytes = 32768;

// body/size: the bytes after the 16-byte header. False for a truncated block, a missing
// signature, corrupt deflate data, a block that inflates to another size than it says
// or to more than 32 KiB, or a total that differs from the size field. The output grows
// only as blocks really inflate, so a lying size field cannot make it allocate.
bool InflateMszip(const uint8_t* body, size_t size, std::vector<uint8_t>& out);

} // namespace corvane::xfile
