// The resources a device creates: vertex and index buffers, textures and surfaces. Each keeps
// the application's copy of its contents in memory (locks read and write it there) and the
// GL object the device draws from. A buffer's unlock brings its GL buffer up to date; a
// texture, as Direct3D's runtime does with managed resources, makes its GL texture and
// uploads the levels changed since at the first draw that uses it (or at PreLoad).
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/resources.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/formats.h"
#include "platform/d3d9/gl.h"
#include "platform/d3d9/object.h"
#include "platform/d3d9/system_memory.h"

#include <memory>
#include <vector>

namespace corvane::d3d9 {

class Device;

// A resource's tie to the device that made it. The device does not hold references to its
// resources; when it goes first it frees their GL objects and they become orphans.
class DeviceChild {
public:
    DeviceChild(Device* owner, D3DPOOL pool);
    virtual ~DeviceChild();
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Frees the GL objects; called by the device before it is destroyed.
    void Orphan();
    Device* Owner() const { return device; }
    D3DPOOL Pool() const { return pool; }

protected:
    virtual void FreeGl() = 0;
    HRESULT GetOwnerDevice(IDirect3DDevice9** ppDevice);
    // Makes the owner's context current; false for an orphan.
    bool MakeOwnerCurrent() const;

    Device* device;
    D3DPOOL pool;
};

// Memory and GL buffer of a vertex or index buffer.
class BufferStore : public DeviceChild {
public:
    BufferStore(Device* owner, D3DPOOL pool, UINT length, DWORD usage);
    ~BufferStore() override;

    bool CreateGl();
    HRESULT Lock(UINT offset, UINT size, void** ppbData, DWORD flags);
    HRESULT Unlock();
    GLuint Name() const { return buffer; }
    UINT Length() const { return static_cast<UINT>(data.size()); }
    DWORD Usage() const { return usage; }
    const BYTE* Data() const { return data.data(); }

protected:
    void FreeGl() override;

private:
    std::vector<BYTE> data;
    DWORD usage;
    GLuint buffer = 0;
    bool locked = false;
    bool readOnly = false;
    UINT lockOffset = 0;
    UINT lockSize = 0;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9>, public BufferStore {
public:
    VertexBuffer(Device* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return GetOwnerDevice(ppDevice); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** ppbData, DWORD flags) override
    {
        return BufferStore::Lock(offset, size, ppbData, flags);
    }
    HRESULT Unlock() override { return BufferStore::Unlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

private:
    DWORD fvf;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9>, public BufferStore {
public:
    IndexBuffer(Device* owner, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return GetOwnerDevice(ppDevice); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** ppbData, DWORD flags) override
    {
        return BufferStore::Lock(offset, size, ppbData, flags);
    }
    HRESULT Unlock() override { return BufferStore::Unlock(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

    D3DFORMAT Format() const { return format; }

private:
    D3DFORMAT format;
};

class Texture;

// A surface: a level of a texture (its references are the texture's), the back buffer or
// depth buffer of the device (its references are the device's), or a stand-alone surface in
// memory (its own references; a child of the device that made it).
class Surface final : public RefCounted<IDirect3DSurface9>, public DeviceChild {
public:
    enum class Kind { TextureLevel, RenderTarget, DepthStencil, Plain };

    Surface(Texture* texture, UINT level);
    Surface(Device* owner, Kind kind, const D3DSURFACE_DESC& desc);
    ~Surface() override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetContainer(REFIID riid, void** ppContainer) override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    Kind SurfaceKind() const { return kind; }
    const D3DSURFACE_DESC& Desc() const { return desc; }
    BYTE* Pixels() { return pixels.data(); }

protected:
    void FreeGl() override {}

private:
    // The device whose back buffer or depth buffer this is, or the device of a plain surface.
    Device* Holder() const { return kind == Kind::Plain ? device : framebufferDevice; }

    Kind kind;
    Texture* texture = nullptr;
    UINT level = 0;
    Device* framebufferDevice = nullptr;
    D3DSURFACE_DESC desc{};
    std::vector<BYTE> pixels; // plain surfaces only
    bool locked = false;
};

class Texture final : public RefCounted<IDirect3DTexture9>, public DeviceChild {
public:
    Texture(Device* owner, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo* format, D3DPOOL pool);
    ~Texture() override;

    // Allocates the memory copies of the levels; false when memory runs out.
    bool AllocateLevels();
    // Makes the GL texture if there is none and uploads the levels changed since the last
    // call; the owner's context must be current. True when the GL texture was made just now
    // (a texture unit must be bound to it again).
    bool PrepareGl();
    // Whether PrepareGl has anything to do.
    bool Stale() const { return stale; }
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return GetOwnerDevice(ppDevice); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD SetLOD(DWORD LODNew) override;
    DWORD GetLOD() override { return lod; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(levels.size()); }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;
    HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

    GLuint Name() const { return texture; }

protected:
    void FreeGl() override;

private:
    struct LevelStore {
        UINT width;
        UINT height;
        size_t size;
        SystemMemory data;
        bool locked = false;
        bool readOnly = false;
        bool dirty = true; // changed since its last upload
        std::unique_ptr<Surface> surface;
    };

    bool CreateGl();
    void Upload(UINT level);

    const FormatInfo* format;
    DWORD usage;
    std::vector<LevelStore> levels;
    DWORD lod = 0;
    GLuint texture = 0;
    bool stale = true; // no GL texture yet, or a level is dirty
};

} // namespace corvane::d3d9
