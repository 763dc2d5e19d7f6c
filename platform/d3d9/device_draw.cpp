// Drawing: the recorded state is applied to GL at the first draw after it changed, the bound
// texture's changed levels uploaded with it; a draw of no primitives returns before touching GL.
#include "platform/d3d9/device.h"

#include "platform/d3d9/vertex_format.h"

#include <algorithm>
#include <cstring>

namespace corvane::d3d9 {
namespace {

// Turns the recorded Direct3D state into GL calls and issues the draws. The public draw methods
// reject bad arguments first, then return early on a lost device, and only then call PrepareDraw,
// which applies the groups marked in dirty. ApplyVertexInput follows, since it relies on the
// context and the format check from PrepareDraw, and Draw comes last. Draws from user memory take
// the same path after copying the data into two buffers kept for them. The small translation
// functions map Direct3D values to GL ones, and GL_NONE from the primitive mapping marks a type
// that cannot be drawn.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_NONE;
    }
}

// Vertices that primitiveCount primitives of the type use; 0 for an unknown type.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    // Lists share no vertices, while strips and fans reuse earlier ones: 4 triangles take 12
    // vertices as a list but 6 as a strip or fan. For indexed draws the same number counts
    // indices.
    switch (type) {
    case D3DPT_POINTLIST:
        return primitiveCount;
    case D3DPT_LINELIST:
        return primitiveCount * 2;
    case D3DPT_LINESTRIP:
        return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
        return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

// The table follows the order of the D3DCMP_ values, which start at 1, hence the subtraction:
// D3DCMP_LESSEQUAL is 4, so index 3 gives GL_LEQUAL. Values outside 1 to 8 also give GL_LEQUAL,
// the Direct3D default for the depth test.
GLenum CompareFunction(DWORD function)
{
    static const GLenum functions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return function >= D3DCMP_NEVER && function <= D3DCMP_ALWAYS ? functions[function - D3DCMP_NEVER] : GL_LEQUAL;
}

// Works like CompareFunction, with D3DBLEND_ZERO at 1: D3DBLEND_SRCALPHA is 5, so index 4 gives
// GL_SRC_ALPHA. Values outside the table take the caller's fallback, because source and
// destination need different ones.
GLenum BlendFactor(DWORD blend, GLenum fallback)
{
    static const GLenum factors[] = {GL_ZERO,
                                     GL_ONE,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_DST_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA_SATURATE};
    return blend >= D3DBLEND_ZERO && blend <= D3DBLEND_SRCALPHASAT ? factors[blend - D3DBLEND_ZERO] : fallback;
}

// D3DTADDRESS_WRAP and unknown values both end at GL_REPEAT.
GLint AddressMode(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

void SetEnabled(GLenum capability, bool enabled)
{
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace

bool Device::PrepareDraw(D3DPRIMITIVETYPE type)
{
    // A vertex format is decoded again only when it changed since the last draw bound it.
    const bool formatDecodes = state.fvf == boundFvf || DecodeVertexFormat(state.fvf).size != 0;
    // These tests come before any GL call, so a refused draw leaves both GL and the dirty bits as
    // they were, and the next valid draw still applies the changes.
    if (PrimitiveMode(type) == GL_NONE || !inScene || !formatDecodes) {
        return false;
    }
    // GL calls act on the context current on the calling thread, so this has to come before the
    // first of them.
    MakeCurrent();
    if (dirty & kDirtyUniforms) {
        UploadUniforms();
    }
    if (dirty & kDirtyRaster) {
        ApplyRaster();
    }
    if (dirty & kDirtySampler) {
        ApplySampler();
    }
    Texture* texture = state.textures[0];
    // Checked on every draw, since a texture's contents can change without another SetTexture. It
    // must run before the kDirtyTexture test below, because a true result from PrepareGl asks for
    // the texture to be bound again.
    if (texture != nullptr && texture->Stale() && texture->PrepareGl()) {
        dirty |= kDirtyTexture;
    }
    if (dirty & kDirtyTexture) {
        glBindTextureUnit(0, texture != nullptr ? texture->Name() : 0);
    }
    if (dirty & kDirtyViewport) {
        ApplyViewport();
    }
    // Everything but the vertex input has now been applied. That bit stays because the buffer,
    // offset and stride are known only to the caller, which passes them to ApplyVertexInput.
    dirty &= kDirtyVertexInput;
    return true;
}

// Sets the whole group whenever one state in it changed, so there is no need to track which one it
// was.
void Device::ApplyRaster()
{
    const DWORD* rs = state.renderStates;
    // Any ZENABLE value other than D3DZB_FALSE turns the test on, D3DZB_USEW included. GL writes
    // no depth while the test is disabled, so the write mask below matters only when it is on.
    SetEnabled(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthBuffer != 0);
    glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    glDepthMask(rs[D3DRS_ZWRITEENABLE] != FALSE ? GL_TRUE : GL_FALSE);
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT); // front faces are the clockwise ones
        break;
    // Covers D3DCULL_CCW, the Direct3D default, as well as unknown values.
    default:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    }
    const DWORD fill = rs[D3DRS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK,
                  fill == D3DFILL_POINT ? GL_POINT : (fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL));
    SetEnabled(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
    // With both fallbacks in use the result is ONE and ZERO, which writes the source colour
    // unblended.
    glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE), BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO));
    const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes colour and leaves the stored
    // alpha alone.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    SetEnabled(GL_DITHER, rs[D3DRS_DITHERENABLE] != FALSE);
    SetEnabled(GL_MULTISAMPLE, rs[D3DRS_MULTISAMPLEANTIALIAS] != FALSE);
}

// Writes the states of sampler 0 into the one sampler object. GL joins the minification and mip
// filters in a single value, so the two Direct3D states are combined first: linear with a point
// mip filter becomes GL_LINEAR_MIPMAP_NEAREST.
void Device::ApplySampler()
{
    const DWORD* ss = state.samplerStates[0];
    const DWORD minFilter = ss[D3DSAMP_MINFILTER];
    const DWORD magFilter = ss[D3DSAMP_MAGFILTER];
    const bool linearMin = minFilter == D3DTEXF_LINEAR || minFilter == D3DTEXF_ANISOTROPIC;
    // This value stands when the mip filter is D3DTEXF_NONE, which keeps GL to a minification
    // filter without mipmaps.
    GLint min = linearMin ? GL_LINEAR : GL_NEAREST;
    if (ss[D3DSAMP_MIPFILTER] == D3DTEXF_POINT) {
        min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else if (ss[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR) {
        min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        magFilter == D3DTEXF_LINEAR || magFilter == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST);
    // Anisotropy widens the minification footprint only (magnified, it is linear filtering).
    // Without a mip filter the top level is filtered linearly: GL's anisotropic sampling may
    // reach into the mip chain even under a min filter without mipmaps, as llvmpipe's does.
    float anisotropy = 1.0f;
    if (minFilter == D3DTEXF_ANISOTROPIC && ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE) {
        // Requests are held between 1 and the driver's limit: with a limit of 8, a request for 16
        // gives 8 and a request for 0 gives 1.
        anisotropy = std::clamp(static_cast<float>(ss[D3DSAMP_MAXANISOTROPY]), 1.0f, driver->maxAnisotropy);
    }
    // A limit of 1 leaves nothing to set, and the parameter is then not passed to GL at all.
    // Otherwise it is written even at 1, to undo a higher value from an earlier call.
    if (driver->maxAnisotropy > 1.0f) {
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, anisotropy);
    }
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(ss[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(ss[D3DSAMP_ADDRESSV]));
    // A D3DCOLOR holds alpha in its top byte, then red, green and blue, while GL wants red first:
    // 0x80FF0000 becomes 1, 0, 0 and about 0.5.
    const DWORD border = ss[D3DSAMP_BORDERCOLOR];
    const float borderColor[4] = {
        static_cast<float>((border >> 16) & 0xFF) / 255.0f, static_cast<float>((border >> 8) & 0xFF) / 255.0f,
        static_cast<float>(border & 0xFF) / 255.0f, static_cast<float>(border >> 24) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColor);
    float bias;
    // The DWORD carries the bits of a float, so they are copied and not converted: 0x3F800000 must
    // give 1.0, where a cast would give 1065353216.
    std::memcpy(&bias, &ss[D3DSAMP_MIPMAPLODBIAS], sizeof bias);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    // Direct3D's MAXMIPLEVEL names the most detailed level allowed, which is GL's minimum level of
    // detail: a value of 2 keeps levels 0 and 1 from being used.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(ss[D3DSAMP_MAXMIPLEVEL]));
}

void Device::ApplyViewport()
{
    const D3DVIEWPORT9& viewport = state.viewport;
    glViewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y), static_cast<GLsizei>(viewport.Width),
               static_cast<GLsizei>(viewport.Height));
    // Maps depth into the MinZ to MaxZ part of the buffer; GL clamps both ends to the range 0 to
    // 1.
    glDepthRangef(viewport.MinZ, viewport.MaxZ);
}

// Tracks the buffer attachment and the attribute formats separately, so switching between buffers
// of one vertex format costs a single GL call.
void Device::ApplyVertexInput(GLuint buffer, UINT offset, UINT stride)
{
    if (buffer != boundVertexBuffer || offset != boundVertexOffset || stride != boundVertexStride) {
        glVertexArrayVertexBuffer(vertexArray, 0, buffer, offset, static_cast<GLsizei>(stride));
        boundVertexBuffer = buffer;
        boundVertexOffset = offset;
        boundVertexStride = stride;
    }
    const DWORD fvf = state.fvf;
    // Cleared before the early return below, since at that point the recorded format is already in
    // place.
    dirty &= ~kDirtyVertexInput;
    if (fvf == boundFvf) {
        return;
    }
    boundFvf = fvf;
    // Each attribute reads from binding 0, the one the buffer is attached to above; at is its byte
    // offset within a vertex.
    auto attribute = [this](GLuint location, GLint size, GLenum type, GLboolean normalized, GLuint at) {
        glEnableVertexArrayAttrib(vertexArray, location);
        glVertexArrayAttribFormat(vertexArray, location, size, type, normalized, at);
        glVertexArrayAttribBinding(vertexArray, location, 0);
    };
    // Turns off what the previous format used, so that an attribute missing from the new one is
    // not fetched from unrelated bytes. An attribute numbered outside this range would not be
    // reset.
    for (GLuint location = kAttributePosition; location <= kAttributeTexCoord; ++location) {
        glDisableVertexArrayAttrib(vertexArray, location);
    }
    // Draws refuse a code that does not decode, so the format here always has a position.
    const VertexFormat format = DecodeVertexFormat(fvf);
    attribute(kAttributePosition, static_cast<GLint>(format.positionFloats), GL_FLOAT, GL_FALSE, 0);
    // A negative offset means the format lacks the component, and its attribute then stays
    // disabled.
    if (format.normalOffset >= 0) {
        attribute(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, static_cast<GLuint>(format.normalOffset));
    }
    if (format.diffuseOffset >= 0) {
        // A D3DCOLOR lies in memory as blue, green, red, alpha on a little-endian machine. GL_BGRA
        // in place of a size swaps red and blue back, and GL accepts it only for normalized
        // attributes.
        attribute(kAttributeDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLuint>(format.diffuseOffset));
    }
    if (format.specularOffset >= 0) {
        attribute(kAttributeSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLuint>(format.specularOffset));
    }
    // Texture coordinate set 0 is the one fed to GL, matching the single texture unit that
    // PrepareDraw binds.
    if (format.texcoordSets > 0) {
        attribute(kAttributeTexCoord, static_cast<GLint>(format.texcoordFloats[0]), GL_FLOAT, GL_FALSE,
                  format.texcoordOffset[0]);
    }
}

// Suppose buffer 7 is deleted and the next one made is also named 7, with the same offset and
// stride. Without the reset, the comparison in ApplyVertexInput would match and the new buffer
// would never be attached.
void Device::ForgetBuffer(GLuint name)
{
    if (boundVertexBuffer == name) {
        boundVertexBuffer = 0;
    }
    if (boundIndexBuffer == name) {
        boundIndexBuffer = 0;
    }
}

void Device::Draw(D3DPRIMITIVETYPE type, UINT vertexCount, GLenum indexType, UINT indexOffset, INT baseVertex)
{
    const GLenum mode = PrimitiveMode(type);
    if (indexType == GL_NONE) {
        glDrawArrays(mode, static_cast<GLint>(indexOffset), static_cast<GLsizei>(vertexCount));
    } else {
        // The element buffer comes from the vertex array, so GL takes the pointer argument as a
        // byte offset into it. baseVertex is added to each index after it is read, and it may be
        // negative.
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(vertexCount), indexType,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(indexOffset)), baseVertex);
    }
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    if (PrimitiveCount == 0) {
        return D3D_OK;
    }
    const UINT vertexCount = VertexCount(PrimitiveType, PrimitiveCount);
    if (vertexCount == 0 || state.stream == nullptr || state.streamStride == 0 ||
        static_cast<uint64_t>(StartVertex + vertexCount) * state.streamStride + state.streamOffset >
            state.stream->Length()) {
        return D3DERR_INVALIDCALL;
    }
    // Placed after the argument checks, so a bad call fails on a lost device too. The scene and
    // vertex format checks are in PrepareDraw and do not run in this case.
    if (lost) {
        return D3D_OK;
    }
    if (!PrepareDraw(PrimitiveType)) {
        return D3DERR_INVALIDCALL;
    }
    ApplyVertexInput(state.stream->Name(), state.streamOffset, state.streamStride);
    Draw(PrimitiveType, vertexCount, GL_NONE, StartVertex, 0);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT, UINT, UINT StartIndex,
                                     UINT PrimitiveCount)
{
    if (PrimitiveCount == 0) {
        return D3D_OK;
    }
    const UINT indexCount = VertexCount(PrimitiveType, PrimitiveCount);
    // Without an index buffer this yields 2, which is never used: the test below rejects the call.
    const UINT indexSize = state.indices != nullptr && state.indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    // StartIndex is widened before the addition so that the sum cannot wrap. For example, 2 listed
    // triangles from index 6 with 16-bit indices need (6 + 6) * 2 = 24 bytes.
    if (indexCount == 0 || state.stream == nullptr || state.streamStride == 0 || state.indices == nullptr ||
        (static_cast<uint64_t>(StartIndex) + indexCount) * indexSize > state.indices->Length()) {
        return D3DERR_INVALIDCALL;
    }
    if (lost) {
        return D3D_OK;
    }
    if (!PrepareDraw(PrimitiveType)) {
        return D3DERR_INVALIDCALL;
    }
    ApplyVertexInput(state.stream->Name(), state.streamOffset, state.streamStride);
    // The vertex array remembers its element buffer, so attaching it again is needed only when the
    // name differs.
    if (boundIndexBuffer != state.indices->Name()) {
        boundIndexBuffer = state.indices->Name();
        glVertexArrayElementBuffer(vertexArray, boundIndexBuffer);
    }
    // GL wants bytes where Direct3D counts indices: index 6 at 2 bytes each starts at byte 12. The
    // length check above also keeps this product within 32 bits.
    Draw(PrimitiveType, indexCount, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, StartIndex * indexSize,
         BaseVertexIndex);
    return D3D_OK;
}

HRESULT Device::DrawUserPrimitive(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT vertexCount, const void* indices,
                                  D3DFORMAT indexFormat, const void* vertices, UINT stride)
{
    // This is the number of vertices or indices to draw, while vertexCount is the number of
    // vertices to copy.
    const UINT count = VertexCount(type, primitiveCount);
    if (count == 0 || vertices == nullptr || stride == 0 || vertexCount == 0 ||
        (indices != nullptr && indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    // As in Direct3D 9, drawing from user memory leaves stream 0 (and the indices) unbound.
    SetStreamSource(0, nullptr, 0, 0);
    if (indices != nullptr) {
        SetIndices(nullptr);
    }
    // Tested after the unbinding, so the recorded bindings end up the same whether or not the
    // device is lost.
    if (lost) {
        return D3D_OK;
    }
    if (!PrepareDraw(type)) {
        return D3DERR_INVALIDCALL;
    }
    // GL copies the data during the call, so the caller may reuse its memory once the draw
    // returns.
    glNamedBufferData(userVertexBuffer, static_cast<GLsizeiptr>(vertexCount) * stride, vertices, GL_STREAM_DRAW);
    // Makes the comparison in ApplyVertexInput fail, so the buffer is attached again after its
    // storage was replaced, even when the stride is unchanged.
    boundVertexBuffer = 0;
    ApplyVertexInput(userVertexBuffer, 0, stride);
    if (indices == nullptr) {
        Draw(type, count, GL_NONE, 0, 0);
        return D3D_OK;
    }
    const UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    glNamedBufferData(userIndexBuffer, static_cast<GLsizeiptr>(count) * indexSize, indices, GL_STREAM_DRAW);
    // Recorded so that a later DrawIndexedPrimitive sees a different name and attaches its own
    // index buffer.
    boundIndexBuffer = userIndexBuffer;
    glVertexArrayElementBuffer(vertexArray, userIndexBuffer);
    Draw(type, count, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, 0, 0);
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                                UINT VertexStreamZeroStride)
{
    if (PrimitiveCount == 0) {
        return D3D_OK;
    }
    // An unknown type gives a count of 0 here, which DrawUserPrimitive rejects. The index format
    // is not looked at when the indices are null.
    return DrawUserPrimitive(PrimitiveType, PrimitiveCount, VertexCount(PrimitiveType, PrimitiveCount), nullptr,
                             D3DFMT_UNKNOWN, pVertexStreamZeroData, VertexStreamZeroStride);
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                       UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                       const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (PrimitiveCount == 0) {
        return D3D_OK;
    }
    // Has to be caught here, because DrawUserPrimitive takes null indices as a request for a plain
    // draw.
    if (pIndexData == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Indices count from the start of the vertex data, not from MinVertexIndex, so the vertices
    // before it are uploaded too: a minimum of 10 with 20 vertices copies 30.
    return DrawUserPrimitive(PrimitiveType, PrimitiveCount, MinVertexIndex + NumVertices, pIndexData, IndexDataFormat,
                             pVertexStreamZeroData, VertexStreamZeroStride);
}

} // namespace corvane::d3d9
