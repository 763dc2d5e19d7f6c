// IDirect3DDevice9 over one OpenGL context. The back buffer is a framebuffer object of the
// requested format, size and sample count; Present blits it to the window surface, if any.
// Set* calls only record state and mark what changed; a draw uploads what changed.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/device.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/driver.h"
#include "platform/d3d9/fixed_function.h"
#include "platform/d3d9/object.h"
#include "platform/d3d9/resources.h"
#include "platform/win32/native_surface.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace corvane::d3d9 {

// Holds what a Direct3D 9 device must remember between calls: the recorded state, the GL objects
// that carry it out, and a note of what those objects are currently set to. A draw checks its
// arguments, calls PrepareDraw for the state marked in dirty, then ApplyVertexInput for the vertex
// layout, and finally Draw. Two caches spare GL calls: the bits in dirty, and the bound* fields,
// which are compared by value. Code that changes the shared GL objects directly must keep both in
// step, or a later draw skips a call it needs.
class Direct3D9;

constexpr DWORD kSamplerCount = 16;
// D3DSAMP_MAXANISOTROPY is 10, which gives 11 slots, so a sampler state type can index its row
// directly. Direct3D numbers these types from 1, so slot 0 stands idle.
constexpr DWORD kSamplerStateCount = D3DSAMP_MAXANISOTROPY + 1;
// Large enough to index by the D3DRS_ value itself; the highest one Direct3D 9 defines is 209.
constexpr DWORD kRenderStateCount = 256;

class Device final : public RefCounted<IDirect3DDevice9> {
public:
    Device(Direct3D9* direct3D, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
           const DriverInfo* driver);
    ~Device() override;

    // Makes the context and the back buffer; fills in the resolved parameters.
    HRESULT Initialize(D3DPRESENT_PARAMETERS* parameters);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    // Succeeds without doing any work, so callers may not count on memory being released.
    HRESULT EvictManagedResources() override { return D3D_OK; }
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const void* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;

    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;

    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

    // Used by the resources and the testing functions.
    void MakeCurrent() const { context.MakeCurrent(); }
    void AddChild(DeviceChild* child);
    void RemoveChild(DeviceChild* child);
    // Dereferences the pointer unchecked, and so does ApplySampler, so it must be set before
    // either runs.
    const DriverInfo& Driver() const { return *driver; }
    // Drops a buffer about to be deleted from what the draws believe is bound: GL may hand its
    // name to the next buffer made.
    void ForgetBuffer(GLuint name);
    void ForceLoss(bool hold);

private:
    // One bit for each group of state that can be applied by itself. PrepareDraw tests the bits
    // and clears them together, except kDirtyVertexInput, which it leaves for ApplyVertexInput.
    enum DirtyBits : DWORD {
        kDirtyUniforms = 1,
        kDirtyRaster = 2,
        kDirtySampler = 4,
        kDirtyTexture = 8,
        kDirtyVertexInput = 16,
        kDirtyViewport = 32,
        // The sum of the bits above: 1 + 2 + 4 + 8 + 16 + 32 = 63. A new group has to be added
        // here and tested in PrepareDraw, which would otherwise clear its bit without applying it.
        kDirtyAll = 63,
    };

    struct LightSlot {
        D3DLIGHT9 light;
        bool enabled;
    };

    struct RecordedState {
        D3DMATRIX world;
        D3DMATRIX view;
        D3DMATRIX projection;
        D3DMATRIX textureTransforms[8];
        D3DVIEWPORT9 viewport;
        D3DMATERIAL9 material;
        std::vector<LightSlot> lights;
        // Raw DWORDs indexed by D3DRS_ value and translated to GL in ApplyRaster, so the values
        // kept here are still Direct3D's own.
        DWORD renderStates[kRenderStateCount];
        // One row for each sampler, indexed by state type. Float states such as the mip bias are
        // kept as their bit pattern, not as a converted number.
        DWORD samplerStates[kSamplerCount][kSamplerStateCount];
        // Null means nothing is bound to the stage. The draws read entry 0.
        Texture* textures[kSamplerCount];
        DWORD fvf;
        // May be null; DrawPrimitive and DrawIndexedPrimitive then fail with D3DERR_INVALIDCALL,
        // as they do when streamStride is 0.
        VertexBuffer* stream;
        UINT streamOffset;
        UINT streamStride;
        IndexBuffer* indices;
    };

    HRESULT CreateBackBuffer(D3DPRESENT_PARAMETERS* parameters);
    void FreeBackBuffer();
    void ResetState();
    void ReleaseBindings();
    // Lost while a fullscreen window is minimised or unfocused, or while a test holds a loss.
    bool LossCauseActive();

    // Applies what changed since the last draw; false when nothing can be drawn.
    bool PrepareDraw(D3DPRIMITIVETYPE type);
    void UploadUniforms();
    void ApplyRaster();
    void ApplySampler();
    // Call it after PrepareDraw has succeeded: it needs the context current and a vertex format
    // that decodes.
    void ApplyVertexInput(GLuint buffer, UINT offset, UINT stride);
    void ApplyViewport();
    // With an indexType of GL_NONE, indexOffset is the first vertex to draw; otherwise it is a
    // byte offset into the index buffer. vertexCount is the number of indices in the second case.
    void Draw(D3DPRIMITIVETYPE type, UINT vertexCount, GLenum indexType, UINT indexOffset, INT baseVertex);
    void ResolveBackBuffer() const;
    // Null indices select a plain draw. vertexCount is how many vertices to upload, which for an
    // indexed draw differs from how many indices are drawn.
    HRESULT DrawUserPrimitive(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT vertexCount, const void* indices,
                              D3DFORMAT indexFormat, const void* vertices, UINT stride);

    Direct3D9* direct3D;
    UINT adapter;
    D3DDEVTYPE deviceType;
    HWND focusWindow;
    DWORD behaviorFlags;
    const DriverInfo* driver;
    // Declared ahead of the surfaces below, so it is destroyed after them: members go in reverse
    // order of declaration.
    GlContext context;

    D3DPRESENT_PARAMETERS presentParameters{};
    HWND presentWindow = nullptr;
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    // 0 means there is no depth buffer, and ApplyRaster then keeps the depth test off whatever
    // D3DRS_ZENABLE says.
    GLuint depthBuffer = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveBuffer = 0;
    std::unique_ptr<Surface> backBuffer;
    std::unique_ptr<Surface> depthStencil;
    int swapInterval = -1;
    NativeWindowSurface surfaceWindow{}; // the window's state when the window surface was made

    GLuint program = 0;
    GLuint uniformBuffer = 0;
    // The one vertex array that the draws set up. Its buffer binding 0, attribute formats and
    // element buffer are what the bound* fields describe.
    GLuint vertexArray = 0;
    GLuint sampler = 0;
    // Refilled by each user-memory draw that reaches GL; userIndexBuffer is refilled when that
    // draw has indices.
    GLuint userVertexBuffer = 0;
    GLuint userIndexBuffer = 0;
    FixedFunctionBlock uniforms{};

    RecordedState state{};
    // Starts with all bits set, so the first draw applies every group, even those no Set call has
    // touched.
    DWORD dirty = kDirtyAll;
    // What the vertex array was last given. The value 0 matches no real buffer name, so it forces
    // the next draw to attach its buffer.
    GLuint boundVertexBuffer = 0;
    UINT boundVertexOffset = 0;
    UINT boundVertexStride = 0;
    // Starts at a value meant to differ from the recorded format, which starts at 0, so the first
    // draw sets up the attributes.
    DWORD boundFvf = 0xFFFFFFFF;
    GLuint boundIndexBuffer = 0;

    // PrepareDraw refuses to draw while this is false.
    bool inScene = false;
    // While set, draws still check their arguments but then return D3D_OK without touching GL.
    bool lost = false;
    bool lossHeld = false;
    // Raw pointers that keep no child alive. Being a set, it holds a child once even if it is
    // added twice.
    std::unordered_set<DeviceChild*> children;
};

} // namespace corvane::d3d9
