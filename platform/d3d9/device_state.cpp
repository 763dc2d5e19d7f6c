// Recorded device state: transforms, viewport, material, lights, render and sampler states,
// textures, vertex format and streams. Setters only record and mark what a draw must upload.
#include "platform/d3d9/device.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace corvane::d3d9 {
namespace {

// Holds a device's fixed-function state in memory and turns it into one uniform block for the
// shaders. The Set methods check their arguments, store the value and, where a draw depends on it,
// set bits in dirty; the Get methods answer from the same stored state. A bound texture or buffer
// holds one reference until it is replaced or ReleaseBindings drops it. ResetState fills in
// defaults and needs presentParameters to be set beforehand. UploadUniforms derives matrices,
// flags and view-space lights from the stored state and sends the block with a single GL call.
constexpr DWORD kMaxLightIndex = 4096;

constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// Render states are stored as DWORDs, so a float state holds its bit pattern, not a converted
// number: 1.0f becomes 0x3F800000, not 1. memcpy does this without the undefined behaviour of
// reading a float through a DWORD pointer.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The light LightEnable makes at an index that was never set: white, directional, along +z.
D3DLIGHT9 DefaultLight()
{
    // Value initialization leaves specular, ambient, position, range and the attenuations at zero.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// Row-by-column product a * b. With Direct3D's row vectors the transform in a is applied first and
// b second, so callers must mind the argument order.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

} // namespace

void Device::ResetState()
{
    // Bound objects are given up through Release, as just clearing the pointers would leak the
    // references they stand for.
    ReleaseBindings();
    state.world = kIdentity;
    state.view = kIdentity;
    state.projection = kIdentity;
    for (D3DMATRIX& matrix : state.textureTransforms) {
        matrix = kIdentity;
    }
    // Covers the whole back buffer with the full depth range, so a 640x480 buffer gives {0, 0,
    // 640, 480, 0, 1}.
    state.viewport = {0, 0, presentParameters.BackBufferWidth, presentParameters.BackBufferHeight, 0.0f, 1.0f};
    state.material = D3DMATERIAL9{};
    state.lights.clear();
    // States without a line below start at zero, which reads as FALSE for the switches: alpha
    // test, blending and specular begin switched off.
    std::memset(state.renderStates, 0, sizeof state.renderStates);
    DWORD* rs = state.renderStates;
    // Depth testing starts enabled when the present parameters ask for an automatic depth buffer,
    // and disabled otherwise.
    rs[D3DRS_ZENABLE] = presentParameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = 1;
    rs[D3DRS_STENCILZFAIL] = 1;
    rs[D3DRS_STENCILPASS] = 1;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    // Vertex colours are the default source for diffuse and specular, but UploadUniforms falls
    // back to the material when the vertex format lacks that colour.
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = 1;
    for (DWORD index = 0; index < kSamplerCount; ++index) {
        DWORD* ss = state.samplerStates[index];
        // sizeof has to name the array row: sizeof ss would be the size of a pointer and clear
        // just the first entries.
        std::memset(ss, 0, sizeof state.samplerStates[index]);
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }
    state.fvf = 0;
    // The defaults are written without comparing them with the old values, so all the bits are
    // set.
    dirty = kDirtyAll;
}

// Drops the references taken by SetTexture, SetStreamSource and SetIndices. Each pointer is nulled
// after its Release, so a second call finds nothing to release and no getter can hand out an
// object that is gone. It leaves dirty alone.
void Device::ReleaseBindings()
{
    for (Texture*& texture : state.textures) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
    if (state.stream != nullptr) {
        state.stream->Release();
        state.stream = nullptr;
    }
    if (state.indices != nullptr) {
        state.indices->Release();
        state.indices = nullptr;
    }
    state.streamOffset = 0;
    state.streamStride = 0;
}

// ---- Transforms and viewport ---------------------------------------------------------------

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    // A failed call changes nothing. World, view and projection share the store at the end through
    // target, while the other accepted ranges return early.
    if (pMatrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DMATRIX* target = nullptr;
    if (State == D3DTS_WORLD) {
        target = &state.world;
    } else if (State == D3DTS_VIEW) {
        target = &state.view;
    } else if (State == D3DTS_PROJECTION) {
        target = &state.projection;
    } else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7) {
        // The index is the distance from D3DTS_TEXTURE0, so D3DTS_TEXTURE2 lands in slot 2. No bit
        // is marked, since UploadUniforms takes nothing from these matrices.
        state.textureTransforms[State - D3DTS_TEXTURE0] = *pMatrix;
        return D3D_OK;
    } else if (State > D3DTS_WORLD && State <= D3DTS_WORLDMATRIX(255)) {
        return D3D_OK; // blend matrices: accepted, unused without vertex blending
    } else {
        return D3DERR_INVALIDCALL;
    }
    *target = *pMatrix;
    // All three matrices feed the uniform block: world and view as a product, view again for the
    // lights, and projection on its own.
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    // Accepts the same states as SetTransform. Blend matrices are not stored there, so they read
    // back as identity whatever was set.
    if (pMatrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (State == D3DTS_WORLD) {
        *pMatrix = state.world;
    } else if (State == D3DTS_VIEW) {
        *pMatrix = state.view;
    } else if (State == D3DTS_PROJECTION) {
        *pMatrix = state.projection;
    } else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7) {
        *pMatrix = state.textureTransforms[State - D3DTS_TEXTURE0];
    } else if (State > D3DTS_WORLD && State <= D3DTS_WORLDMATRIX(255)) {
        *pMatrix = kIdentity;
    } else {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    // Works through GetTransform and SetTransform, so the valid states and the dirty marking are
    // theirs.
    D3DMATRIX current;
    if (pMatrix == nullptr || FAILED(GetTransform(State, &current))) {
        return D3DERR_INVALIDCALL;
    }
    // The new matrix goes on the left and so acts before the current one. With a current
    // translation of 10 and a new scale of 2, x = 1 becomes 2 and then 12; the other order would
    // give 22.
    const D3DMATRIX product = Multiply(*pMatrix, current);
    return SetTransform(State, &product);
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* pViewport)
{
    // The depth limits are tested as negated comparisons so that NaN is refused: NaN >= 0 is
    // false, and its negation rejects the call. MinZ equal to MaxZ is accepted.
    if (pViewport == nullptr || pViewport->Width == 0 || pViewport->Height == 0 ||
        pViewport->X + pViewport->Width > presentParameters.BackBufferWidth ||
        pViewport->Y + pViewport->Height > presentParameters.BackBufferHeight || !(pViewport->MinZ >= 0.0f) ||
        !(pViewport->MaxZ <= 1.0f) || pViewport->MinZ > pViewport->MaxZ) {
        return D3DERR_INVALIDCALL;
    }
    state.viewport = *pViewport;
    // Uniforms are marked too because the block carries a copy of the viewport rectangle.
    dirty |= kDirtyViewport | kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (pViewport == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pViewport = state.viewport;
    return D3D_OK;
}

// ---- Material and lights -------------------------------------------------------------------

HRESULT Device::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    if (pMaterial == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Compares bytes, not float values. 0.0f and -0.0f therefore count as different, which costs
    // no more than one extra upload.
    if (std::memcmp(&state.material, pMaterial, sizeof state.material) != 0) {
        state.material = *pMaterial;
        dirty |= kDirtyUniforms;
    }
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (pMaterial == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pMaterial = state.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD Index, const D3DLIGHT9* pLight)
{
    // Range matters just for point and spot lights. Its upper limit, about 1.8e19, keeps the
    // squared range finite, and the negated test also refuses NaN.
    if (pLight == nullptr || Index >= kMaxLightIndex || pLight->Type < D3DLIGHT_POINT ||
        pLight->Type > D3DLIGHT_DIRECTIONAL ||
        (pLight->Type != D3DLIGHT_DIRECTIONAL && !(pLight->Range >= 0.0f && pLight->Range <= std::sqrt(FLT_MAX)))) {
        return D3DERR_INVALIDCALL;
    }
    // Slots are dense, so setting light 5 on an empty list also makes lights 0 to 4 as disabled
    // defaults. The index limit checked above bounds this growth and keeps Index + 1 from
    // wrapping.
    if (Index >= state.lights.size()) {
        state.lights.resize(Index + 1, LightSlot{DefaultLight(), false});
    }
    // The slot's enabled flag stays as it was, so a light can be changed while it is on, or
    // described before it is switched on.
    state.lights[Index].light = *pLight;
    dirty |= kDirtyUniforms;
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD Index, D3DLIGHT9* pLight)
{
    // The bound is the current list size, not kMaxLightIndex: getters never create a slot.
    if (pLight == nullptr || Index >= state.lights.size()) {
        return D3DERR_INVALIDCALL;
    }
    *pLight = state.lights[Index].light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD Index, BOOL Enable)
{
    if (Index >= kMaxLightIndex) {
        return D3DERR_INVALIDCALL;
    }
    // Even a call that disables a light creates its slot, filled with the default light.
    if (Index >= state.lights.size()) {
        state.lights.resize(Index + 1, LightSlot{DefaultLight(), false});
    }
    // BOOL can carry any nonzero value as true. Reducing it to bool first makes 1 and 2 the same
    // state, so switching between them marks nothing.
    const bool enabled = Enable != FALSE;
    if (state.lights[Index].enabled != enabled) {
        state.lights[Index].enabled = enabled;
        dirty |= kDirtyUniforms;
    }
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD Index, BOOL* pEnable)
{
    if (pEnable == nullptr || Index >= state.lights.size()) {
        return D3DERR_INVALIDCALL;
    }
    *pEnable = state.lights[Index].enabled ? TRUE : FALSE;
    return D3D_OK;
}

// ---- Render and sampler states, textures ---------------------------------------------------

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    // The cast turns a negative enum value into a very large DWORD, so one comparison guards both
    // ends of the array.
    if (static_cast<DWORD>(State) >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    if (state.renderStates[State] != Value) {
        state.renderStates[State] = Value;
        // Both bits are set without sorting out which state matters where; D3DRS_ALPHAREF, for
        // example, ends up in the uniform block.
        dirty |= kDirtyRaster | kDirtyUniforms;
    }
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    if (pValue == nullptr || static_cast<DWORD>(State) >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = state.renderStates[State];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    // Sampler state types start at 1, so entry 0 of each row is refused although the array has
    // room for it.
    if (Sampler >= kSamplerCount || Type < D3DSAMP_ADDRESSU || static_cast<DWORD>(Type) >= kSamplerStateCount) {
        return D3DERR_INVALIDCALL;
    }
    if (state.samplerStates[Sampler][Type] != Value) {
        state.samplerStates[Sampler][Type] = Value;
        // Changes to the other samplers are kept for GetSamplerState but mark nothing.
        if (Sampler == 0) {
            dirty |= kDirtySampler;
        }
    }
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    if (pValue == nullptr || Sampler >= kSamplerCount || Type < D3DSAMP_ADDRESSU ||
        static_cast<DWORD>(Type) >= kSamplerStateCount) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = state.samplerStates[Sampler][Type];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    if (Stage >= kSamplerCount) {
        return D3DERR_INVALIDCALL;
    }
    Texture* texture = nullptr;
    if (pTexture != nullptr) {
        texture = dynamic_cast<Texture*>(pTexture);
        // The cast yields null for a texture object of some other class, and the owner test
        // refuses one made by another device. Both return before a reference is taken.
        if (texture == nullptr || texture->Owner() != this) {
            return D3DERR_INVALIDCALL;
        }
    }
    Texture*& slot = state.textures[Stage];
    // Setting the same texture again leaves its reference count alone; this also covers null over
    // null.
    if (slot == texture) {
        return D3D_OK;
    }
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = texture;
    // Uniforms depend on stage 0 because the textured flag is computed from whether that slot is
    // filled.
    if (Stage == 0) {
        dirty |= kDirtyTexture | kDirtyUniforms;
    }
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    if (ppTexture == nullptr || Stage >= kSamplerCount) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = state.textures[Stage];
    // The caller receives a reference of its own and must release it. An empty stage is a success
    // that returns null.
    if (*ppTexture != nullptr) {
        (*ppTexture)->AddRef();
    }
    return D3D_OK;
}

// ---- Vertex input --------------------------------------------------------------------------

HRESULT Device::SetFVF(DWORD FVF)
{
    // The uniforms are marked along with the vertex input because the flags for normals, colours
    // and pretransformed positions come from these bits.
    if (state.fvf != FVF) {
        state.fvf = FVF;
        dirty |= kDirtyVertexInput | kDirtyUniforms;
    }
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* pFVF)
{
    if (pFVF == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pFVF = state.fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride)
{
    if (StreamNumber != 0) {
        return D3DERR_INVALIDCALL;
    }
    VertexBuffer* buffer = nullptr;
    if (pStreamData != nullptr) {
        buffer = dynamic_cast<VertexBuffer*>(pStreamData);
        // The offset must fall inside the buffer: with a length of 96, offset 95 passes and 96 is
        // refused. Offsets are not checked when the buffer is null.
        if (buffer == nullptr || buffer->Owner() != this || OffsetInBytes >= buffer->Length()) {
            return D3DERR_INVALIDCALL;
        }
        // The new reference is taken before the old one is dropped. If the same buffer is bound
        // again and the device holds its last reference, releasing first would destroy it.
        buffer->AddRef();
    }
    if (state.stream != nullptr) {
        state.stream->Release();
    }
    state.stream = buffer;
    state.streamOffset = OffsetInBytes;
    state.streamStride = Stride;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                UINT* pStride)
{
    // All the out pointers are checked before the first write, so a failed call cannot leave the
    // caller with a reference.
    if (StreamNumber != 0 || ppStreamData == nullptr || pOffsetInBytes == nullptr || pStride == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppStreamData = state.stream;
    if (state.stream != nullptr) {
        state.stream->AddRef();
    }
    *pOffsetInBytes = state.streamOffset;
    *pStride = state.streamStride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    IndexBuffer* buffer = nullptr;
    if (pIndexData != nullptr) {
        buffer = dynamic_cast<IndexBuffer*>(pIndexData);
        if (buffer == nullptr || buffer->Owner() != this) {
            return D3DERR_INVALIDCALL;
        }
        buffer->AddRef();
    }
    // As with the vertex stream, the old buffer is released after the new one has been referenced,
    // which keeps rebinding the same buffer valid.
    if (state.indices != nullptr) {
        state.indices->Release();
    }
    state.indices = buffer;
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** ppIndexData)
{
    if (ppIndexData == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppIndexData = state.indices;
    if (state.indices != nullptr) {
        state.indices->AddRef();
    }
    return D3D_OK;
}

// ---- Upload of the recorded state -----------------------------------------------------------

void Device::UploadUniforms()
{
    // Rebuilds the block from the recorded state on each call and neither reads nor clears dirty,
    // which is left to the caller.
    const DWORD* rs = state.renderStates;
    FixedFunctionBlock& u = uniforms;
    const D3DMATRIX worldView = Multiply(state.world, state.view);
    std::memcpy(u.worldView, worldView.m, sizeof u.worldView);
    std::memcpy(u.projection, state.projection.m, sizeof u.projection);
    // Normals go through the inverse transpose of the upper 3x3 of world * view; GLSL reads the
    // stored matrix transposed, so the inverse itself is stored transposed.
    const float(&a)[4][4] = worldView.m;
    const float cofactor[3][3] = {
        {a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
         a[1][0] * a[2][1] - a[1][1] * a[2][0]},
        {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
         a[0][1] * a[2][0] - a[0][0] * a[2][1]},
        {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
         a[0][0] * a[1][1] - a[0][1] * a[1][0]},
    };
    // Expands along the first row, reusing the cofactors already computed.
    const float determinant = a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2];
    // A singular matrix, such as one that scales an axis to zero, has no inverse. Its normals
    // become zero instead of infinities or NaN.
    const float scale = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    std::memset(u.normalMatrix, 0, sizeof u.normalMatrix);
    // inverse[i][j] = cofactor[j][i] / det; stored transposed: normalMatrix[r][c] = inverse[c][r].
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // For a scale of 2 along x, the diagonal cofactors are 1, 2, 2 and the determinant is
            // 2, giving 0.5, 1, 1: normals shrink along the stretched axis.
            u.normalMatrix[r * 4 + c] = cofactor[r][c] * scale;
        }
    }
    u.normalMatrix[15] = 1.0f;

    auto color = [](float* out, const D3DCOLORVALUE& value) {
        out[0] = value.r;
        out[1] = value.g;
        out[2] = value.b;
        out[3] = value.a;
    };
    color(u.materialDiffuse, state.material.Diffuse);
    color(u.materialAmbient, state.material.Ambient);
    color(u.materialSpecular, state.material.Specular);
    color(u.materialEmissive, state.material.Emissive);
    // The colour is packed as ARGB, so 0xFF804020 unpacks to about 0.502, 0.251, 0.125 and alpha
    // 1.
    const DWORD ambient = rs[D3DRS_AMBIENT];
    u.globalAmbient[0] = static_cast<float>((ambient >> 16) & 0xFF) / 255.0f;
    u.globalAmbient[1] = static_cast<float>((ambient >> 8) & 0xFF) / 255.0f;
    u.globalAmbient[2] = static_cast<float>(ambient & 0xFF) / 255.0f;
    u.globalAmbient[3] = static_cast<float>(ambient >> 24) / 255.0f;
    u.viewport[0] = static_cast<float>(state.viewport.X);
    u.viewport[1] = static_cast<float>(state.viewport.Y);
    u.viewport[2] = static_cast<float>(state.viewport.Width);
    u.viewport[3] = static_cast<float>(state.viewport.Height);
    u.power = state.material.Power;
    u.alphaReference = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f;

    const DWORD fvf = state.fvf;
    u.lighting = rs[D3DRS_LIGHTING] != FALSE;
    u.specularEnable = rs[D3DRS_SPECULARENABLE] != FALSE;
    u.localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
    u.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != FALSE;
    u.hasNormal = (fvf & D3DFVF_NORMAL) != 0;
    u.hasDiffuse = (fvf & D3DFVF_DIFFUSE) != 0;
    u.hasSpecular = (fvf & D3DFVF_SPECULAR) != 0;
    // The whole position field is compared, because blend-weight formats such as D3DFVF_XYZB1
    // share a bit with D3DFVF_XYZRHW.
    u.pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    // Yields 0 for the material, 1 for the diffuse and 2 for the specular vertex colour. A colour
    // the vertices do not have falls back to 0. It reads u.hasDiffuse and u.hasSpecular, so these
    // must be set before it is called.
    auto source = [&](DWORD value) {
        if (rs[D3DRS_COLORVERTEX] == FALSE) {
            return 0;
        }
        if (value == D3DMCS_COLOR1 && u.hasDiffuse) {
            return 1;
        }
        return value == D3DMCS_COLOR2 && u.hasSpecular ? 2 : 0;
    };
    u.diffuseSource = source(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    u.specularSource = source(rs[D3DRS_SPECULARMATERIALSOURCE]);
    u.ambientSource = source(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    u.emissiveSource = source(rs[D3DRS_EMISSIVEMATERIALSOURCE]);

    int count = 0;
    const float(&v)[4][4] = state.view.m;
    for (const LightSlot& slot : state.lights) {
        // Lights are taken in index order; once the block is full, further enabled ones are
        // skipped.
        if (!slot.enabled || count == kMaxActiveLights) {
            continue;
        }
        const D3DLIGHT9& light = slot.light;
        LightBlock& block = u.lights[count++];
        color(block.diffuse, light.Diffuse);
        color(block.specular, light.Specular);
        color(block.ambient, light.Ambient);
        const D3DVECTOR& p = light.Position;
        const D3DVECTOR& d = light.Direction;
        for (int c = 0; c < 3; ++c) {
            // Lights go to the shader in view space. A position also takes the translation row, a
            // direction does not: under a view that moves z by 5, position (0, 0, 1) becomes (0,
            // 0, 6) while direction (0, 0, 1) stays.
            block.position[c] = p.x * v[0][c] + p.y * v[1][c] + p.z * v[2][c] + v[3][c];
            block.direction[c] = d.x * v[0][c] + d.y * v[1][c] + d.z * v[2][c];
        }
        block.position[3] = 1.0f;
        block.direction[3] = 0.0f;
        block.range = light.Range;
        block.falloff = light.Falloff;
        block.attenuation0 = light.Attenuation0;
        block.attenuation1 = light.Attenuation1;
        block.attenuation2 = light.Attenuation2;
        // Theta and Phi are full cone angles, hence the halving. A Theta of 90 degrees is stored
        // as cos 45, about 0.707.
        block.cosHalfTheta = std::cos(light.Theta * 0.5f);
        block.cosHalfPhi = std::cos(light.Phi * 0.5f);
        block.type = static_cast<float>(light.Type);
    }
    // Entries from this count on may still hold lights of an earlier call, so the count marks
    // where valid data ends.
    u.lightCount = count;
    u.textured = state.textures[0] != nullptr;
    // Comparison functions are numbered from 1, which leaves 0 free to mean that the alpha test is
    // off.
    u.alphaFunction = rs[D3DRS_ALPHATESTENABLE] != FALSE ? static_cast<int32_t>(rs[D3DRS_ALPHAFUNC]) : 0;
    u.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    glNamedBufferSubData(uniformBuffer, 0, sizeof uniforms, &uniforms);
}

} // namespace corvane::d3d9
