// The format table of the Direct3D layer. D3D formats name channels from the most significant
// bit of a little-endian word, so A8R8G8B8 is the byte order B, G, R, A.
#include "platform/d3d9/formats.h"

namespace corvane::d3d9 {
namespace {

// Alpha swizzle for the X formats, whose unused bits may hold anything: GL_ONE makes a sample
// opaque whatever the memory says. An X8R8G8B8 pixel of 0x00FF0000 reads as (1, 0, 0, 1), not as
// transparent red.
constexpr GLint kOpaque[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

// The _REV types put the last channel of the GL format in the top bits, so GL_BGRA with
// 8_8_8_8_REV has alpha highest and blue lowest, as in A8R8G8B8. R5G6B5 needs no _REV because
// 5_6_5 already starts with red at the top. kOpaque is spelled out by element since an array
// member cannot be initialised from another array. DXT rows leave the pixel format and type at 0:
// their upload passes the internal format instead.
constexpr FormatInfo kFormats[] = {
    // format, kind, bytes, internal, pixel format, pixel type, swizzle, back buffer
    {D3DFMT_A8R8G8B8, FormatKind::Color, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {0}, true},
    {D3DFMT_X8R8G8B8,
     FormatKind::Color,
     4,
     GL_RGBA8,
     GL_BGRA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     {kOpaque[0], kOpaque[1], kOpaque[2], kOpaque[3]},
     true},
    {D3DFMT_A8B8G8R8, FormatKind::Color, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, {0}, false},
    {D3DFMT_X8B8G8R8,
     FormatKind::Color,
     4,
     GL_RGBA8,
     GL_RGBA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     {kOpaque[0], kOpaque[1], kOpaque[2], kOpaque[3]},
     false},
    {D3DFMT_R5G6B5, FormatKind::Color, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {0}, true},
    {D3DFMT_X1R5G5B5,
     FormatKind::Color,
     2,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     {kOpaque[0], kOpaque[1], kOpaque[2], kOpaque[3]},
     true},
    {D3DFMT_A1R5G5B5, FormatKind::Color, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {0}, true},
    {D3DFMT_A4R4G4B4, FormatKind::Color, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {0}, false},
    {D3DFMT_X4R4G4B4,
     FormatKind::Color,
     2,
     GL_RGBA4,
     GL_BGRA,
     GL_UNSIGNED_SHORT_4_4_4_4_REV,
     {kOpaque[0], kOpaque[1], kOpaque[2], kOpaque[3]},
     false},
    {D3DFMT_A2R10G10B10, FormatKind::Color, 4, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, {0}, false},
    {D3DFMT_A2B10G10R10, FormatKind::Color, 4, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, {0}, true},
    {D3DFMT_R3G3B2, FormatKind::Color, 1, GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, {0}, false},
    {D3DFMT_A8, FormatKind::Color, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false},
    {D3DFMT_L8, FormatKind::Color, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false},
    {D3DFMT_A8L8, FormatKind::Color, 2, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false},
    {D3DFMT_L16, FormatKind::Color, 2, GL_R16, GL_RED, GL_UNSIGNED_SHORT, {GL_RED, GL_RED, GL_RED, GL_ONE}, false},
    {D3DFMT_G16R16, FormatKind::Color, 4, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}, false},
    {D3DFMT_A16B16G16R16, FormatKind::Color, 8, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, {0}, false},
    {D3DFMT_R16F, FormatKind::Color, 2, GL_R16F, GL_RED, GL_HALF_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}, false},
    {D3DFMT_G16R16F, FormatKind::Color, 4, GL_RG16F, GL_RG, GL_HALF_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}, false},
    {D3DFMT_A16B16G16R16F, FormatKind::Color, 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {0}, false},
    {D3DFMT_R32F, FormatKind::Color, 4, GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}, false},
    {D3DFMT_G32R32F, FormatKind::Color, 8, GL_RG32F, GL_RG, GL_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}, false},
    {D3DFMT_A32B32G32R32F, FormatKind::Color, 16, GL_RGBA32F, GL_RGBA, GL_FLOAT, {0}, false},
    {D3DFMT_DXT1, FormatKind::Compressed, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {0}, false},
    {D3DFMT_DXT3, FormatKind::Compressed, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {0}, false},
    {D3DFMT_DXT5, FormatKind::Compressed, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {0}, false},
    {D3DFMT_D16_LOCKABLE, FormatKind::Depth, 2, GL_DEPTH_COMPONENT16, 0, 0, {0}, false},
    {D3DFMT_D32, FormatKind::Depth, 4, GL_DEPTH_COMPONENT32, 0, 0, {0}, false},
    {D3DFMT_D24S8, FormatKind::Depth, 4, GL_DEPTH24_STENCIL8, 0, 0, {0}, false},
    {D3DFMT_D24X8, FormatKind::Depth, 4, GL_DEPTH_COMPONENT24, 0, 0, {0}, false},
    {D3DFMT_D16, FormatKind::Depth, 2, GL_DEPTH_COMPONENT16, 0, 0, {0}, false},
    {D3DFMT_D32F_LOCKABLE, FormatKind::Depth, 4, GL_DEPTH_COMPONENT32F, 0, 0, {0}, false},
};

} // namespace

// Linear search of a constant table. The pointer refers to static storage, so a Texture can keep
// it for its whole life without owning it.
const FormatInfo* FindFormat(D3DFORMAT format)
{
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return &info;
        }
    }
    // Callers that dereference the result at once, such as the Surface constructor, rely on the
    // format having been checked before.
    return nullptr;
}

UINT RowPitch(const FormatInfo& info, UINT width)
{
    // Rows are packed with no padding, which Texture::Upload must tell GL. Partial blocks round
    // up: a DXT1 row 10 pixels wide has (10 + 3) / 4 = 3 blocks, or 24 bytes, while the same width
    // in R5G6B5 takes 20.
    return info.kind == FormatKind::Compressed ? ((width + 3) / 4) * info.bytesPerUnit : width * info.bytesPerUnit;
}

UINT RowCount(const FormatInfo& info, UINT height)
{
    // Rounds up like RowPitch, so a level 1 pixel high still has one row of blocks. Pitch times
    // rows is the size of a level: DXT1 at 10x10 gives 24 * 3 = 72 bytes.
    return info.kind == FormatKind::Compressed ? (height + 3) / 4 : height;
}

} // namespace corvane::d3d9
