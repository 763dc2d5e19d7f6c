// How each Direct3D format is stored in OpenGL: its memory layout as the application sees it
// (bytes per pixel, or per 4x4 block for DXT) and the GL internal format, pixel format and type.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/formats.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/gl.h"
#include "platform/d3d9/types.h"

namespace corvane::d3d9 {

enum class FormatKind { Color, Depth, Compressed };

struct FormatInfo {
    D3DFORMAT format;
    FormatKind kind;
    UINT bytesPerUnit;     // bytes per pixel, or per 4x4 block
    GLenum internalFormat; // GL storage
    GLenum pixelFormat;    // GL client format matching the D3D memory layout (0: none)
    GLenum pixelType;
    GLint swizzle[4]; // GL swizzle of red, green, blue, alpha; all 0 keeps the identity
    bool backBuffer;  // may be a back buffer (a colour render target)
};

// The table entry of a format, or null for a format the layer does not store.
const FormatInfo* FindFormat(D3DFORMAT format);

// Bytes from one row of pixels (or of 4x4 blocks) to the next, for a width in pixels.
UINT RowPitch(const FormatInfo& info, UINT width);
// Rows of pixels (or of blocks) of a level of the given height.
UINT RowCount(const FormatInfo& info, UINT height);

} // namespace corvane::d3d9
