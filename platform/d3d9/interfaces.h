// IUnknown and the Direct3D 9 interfaces: the Direct3D object, the device and its resources.
// Every interface is a class of pure virtual functions with reference counting; an object is
// destroyed by its last Release, never by delete, so the destructors are protected.
#pragma once

#if !defined(CORVANE_D3D9_H_INSIDE) && !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/interfaces.h is part of platform/d3d9.h: include that"
#endif

#include "platform/d3d9/caps.h"
#include "platform/d3d9/types.h"

// Interface identifiers (ours).
inline constexpr IID IID_IUnknown = {0xC0A70000, 0x0001, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x01}};
// InterfaceMatches compares whole identifiers, so each must be distinct. The ones here differ in
// the second field and in the last byte; a new one needs a number of its own.
inline constexpr IID IID_IDirect3D9 = {0xC0A70000, 0x0002, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x02}};
inline constexpr IID IID_IDirect3DDevice9 = {
    0xC0A70000, 0x0003, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x03}};
// Answered by buffers, textures and surfaces alike, each of which lists it in QueryInterface next
// to its own identifier.
inline constexpr IID IID_IDirect3DResource9 = {
    0xC0A70000, 0x0004, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x04}};
// Texture answers to this one as well as to the resource and texture identifiers; surfaces and
// buffers do not.
inline constexpr IID IID_IDirect3DBaseTexture9 = {
    0xC0A70000, 0x0005, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x05}};
inline constexpr IID IID_IDirect3DTexture9 = {
    0xC0A70000, 0x0006, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x06}};
inline constexpr IID IID_IDirect3DSurface9 = {
    0xC0A70000, 0x0007, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x07}};
inline constexpr IID IID_IDirect3DVertexBuffer9 = {
    0xC0A70000, 0x0008, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x08}};
inline constexpr IID IID_IDirect3DIndexBuffer9 = {
    0xC0A70000, 0x0009, 0x4D39, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x00, 0x09}};

// RefCounted supplies the counting for the classes that implement these interfaces. An object
// starts with one reference, which belongs to whoever created it.
class IUnknown {
public:
    // Success adds a reference that the caller must release. In RefCounted::Query an unknown riid
    // sets *ppvObject to null and gives E_NOINTERFACE, and a null ppvObject gives E_POINTER.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    // Returns the new count. For a texture level or a framebuffer surface that is the count of the
    // texture or device behind it, so the number says little about the surface itself.
    virtual ULONG AddRef() = 0;
    // Returns the references left. At 0 the object is gone and the pointer must not be used again.
    virtual ULONG Release() = 0;

protected:
    // Virtual because RefCounted runs "delete this" from a base class, and the destructor of the
    // most derived class has to run.
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Resources hand out the device and the device creates resources, so one side must be declared
// ahead; pointers need no more than that.
class IDirect3DDevice9;
class IDirect3DSurface9;

// Anything the device owns: buffers, textures, surfaces.
class IDirect3DResource9 : public IUnknown {
public:
    // The device comes back with a reference added, to be released by the caller. A resource that
    // has been cut off from its device gives D3DERR_INVALIDCALL.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual DWORD SetPriority(DWORD PriorityNew) = 0;
    virtual DWORD GetPriority() = 0;
    // For a texture this creates the GL object if there is none and uploads changed levels now,
    // which moves that cost out of the next draw.
    virtual void PreLoad() = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

// The type SetTexture and GetTexture work with. A caller that needs levels or locks asks for
// IID_IDirect3DTexture9 through QueryInterface.
class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    // Returns the previous value, not an HRESULT. Texture changes its value for the managed pool
    // alone and clamps to the last level: with 5 levels, asking for 9 selects 4.
    virtual DWORD SetLOD(DWORD LODNew) = 0;
    virtual DWORD GetLOD() = 0;
    virtual DWORD GetLevelCount() = 0;
};

// A 2-D surface: a texture level, the back buffer, the depth buffer or a system-memory copy.
class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    // The texture the surface is a level of, or the device for a stand-alone surface.
    virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;
    // Copies the description fixed when the surface was made; a null pDesc gives
    // D3DERR_INVALIDCALL.
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    // pRect null locks the whole surface; a surface that is already locked gives D3DERR_INVALIDCALL.
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    // Gives D3DERR_INVALIDCALL unless the surface is locked. On a texture level it ends the
    // texture's own lock of that level, so either interface may close what the other opened.
    virtual HRESULT UnlockRect() = 0;
};

// Each level has its own lock, so several can be open at once. Level surfaces share the reference
// count of the texture and live exactly as long as it does.
class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    // Level 0 is the largest. In a 256x64 texture level 3 is 32x8; a Level past the last gives
    // D3DERR_INVALIDCALL.
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    // The caller receives a reference of its own to the level's surface.
    virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) = 0;
    // pBits points at the first pixel of pRect, but Pitch spans a row of the whole level, so a
    // caller steps down by Pitch, not by the width of the rectangle. Textures in D3DPOOL_DEFAULT
    // can be locked only if created with D3DUSAGE_DYNAMIC.
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    // Unless the lock was read-only, marks the level as changed; the pixels reach GL later, at a
    // draw or PreLoad.
    virtual HRESULT UnlockRect(UINT Level) = 0;
    virtual HRESULT AddDirtyRect(const RECT* pDirtyRect) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
public:
    // SizeToLock 0 locks from OffsetToLock to the end; a locked buffer cannot be locked again.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    // Sends the locked range to GL at once, unlike a texture. A read-only lock sends nothing.
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
public:
    // Offsets and sizes are bytes, not indices: the 16-bit index number 100 starts at byte 200.
    // The rules are those of the vertex buffer, since both use BufferStore::Lock.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    // Format in the description tells 16-bit from 32-bit indices, which the raw bytes of a lock
    // cannot.
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
};

// Declared ahead for GetDirect3D; the full interface in turn needs the device for CreateDevice.
class IDirect3D9;

// The rendering device. Set* calls record state; draws apply what changed.
class IDirect3DDevice9 : public IUnknown {
public:
    // Device state and presentation
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual UINT GetAvailableTextureMem() = 0;
    virtual HRESULT EvictManagedResources() = 0;
    virtual HRESULT GetDirect3D(IDirect3D9** ppD3D9) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                            const void* pDirtyRegion) = 0;
    // A back-buffer surface counts its references on the device, so a forgotten Release keeps the
    // whole device alive. It has no memory copy to lock; GetRenderTargetData reads its pixels.
    virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer) = 0;

    // Resources
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) = 0;
    // Length is in bytes: 100 vertices of 24 bytes need 2400. D3DUSAGE_DYNAMIC in Usage becomes
    // the GL_DYNAMIC_DRAW hint.
    virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) = 0;
    // The surface lives in memory alone and has no GL object. Its Format must be in the format
    // table, because the Surface constructor sizes the pixels from that entry.
    virtual HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) = 0;
    // Copies a render target (the back buffer) into a system-memory surface of its size and format.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) = 0;
    virtual HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) = 0;
    // The depth buffer shares the device's reference count like the back buffer, and its LockRect
    // is refused.
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) = 0;

    // Frame
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Flags choose the buffers, so Color, Z and Stencil matter only for the ones named there.
    virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) = 0;

    // Fixed-function state
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) = 0;
    virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) = 0;
    virtual HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) = 0;
    // The uniform block of the fixed-function program has room for kMaxActiveLights, 8, lights at
    // a time.
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) = 0;
    // States that are floats travel as their bit pattern: 1.0f goes in as 0x3F800000, while an
    // ordinary conversion to DWORD would pass 1.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
    // The device holds a reference to a bound texture until it is unbound (null) or replaced.
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) = 0;

    // Geometry
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT GetFVF(DWORD* pFVF) = 0;
    // Vertex n starts at OffsetInBytes + n * Stride: with offset 64 and stride 24, vertex 3 is at
    // byte 136.
    virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                    UINT Stride) = 0;
    virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                    UINT* pStride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) = 0;
    // Counts primitives, not vertices. Ten triangles read 30 vertices as a list and 12 as a strip.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) = 0;
    // BaseVertexIndex is added to each index read, so index 5 with base 100 fetches vertex 105.
    // StartIndex counts indices, not bytes.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                         UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) = 0;
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;
    // The indices come as an untyped pointer, so IndexDataFormat alone tells their width: 30
    // indices are 60 bytes at 16 bits and 120 at 32.
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                           UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                           const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;
};

// The Direct3D object: adapters, modes, format checks, capabilities, device creation.
class IDirect3D9 : public IUnknown {
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) = 0;
    virtual UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) = 0;
    // Mode runs from 0 to one less than GetAdapterModeCount gives for the same Adapter and Format.
    virtual HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
    // This and the checks below answer with an HRESULT. D3D_OK is 0, so a test of the result as a
    // boolean reads backwards; use SUCCEEDED or FAILED.
    virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                    D3DFORMAT BackBufferFormat, BOOL bWindowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                      D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                               BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                               DWORD* pQualityLevels) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                           D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) = 0;
    virtual HMONITOR GetAdapterMonitor(UINT Adapter) = 0;
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;
};

// Plain pointer aliases, which release nothing when they go out of scope.
typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DResource9* LPDIRECT3DRESOURCE9;
typedef IDirect3DBaseTexture9* LPDIRECT3DBASETEXTURE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9* LPDIRECT3DINDEXBUFFER9;

// The Direct3D object, or null when SDKVersion is not D3D_SDK_VERSION or no GL driver can be
// reached through EGL. The caller owns the one reference it returns.
IDirect3D9* Direct3DCreate9(UINT SDKVersion);
