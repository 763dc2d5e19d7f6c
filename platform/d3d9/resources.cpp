// Buffers, textures and surfaces: memory copies that locks hand out, GL objects that unlocks
// (buffers) or the next draw (textures) update.
#include "platform/d3d9/resources.h"

#include "platform/d3d9/device.h"

#include <algorithm>
#include <cstring>

namespace corvane::d3d9 {

// ---- DeviceChild ---------------------------------------------------------------------------

DeviceChild::DeviceChild(Device* owner, D3DPOOL resourcePool) : device(owner), pool(resourcePool)
{
    // Level and framebuffer surfaces pass null: the texture or the device behind them manages
    // their life, so they are not registered. The derived part is not yet constructed here, so the
    // device can store the pointer but not call into it.
    if (device != nullptr) {
        device->AddChild(this);
    }
}

DeviceChild::~DeviceChild()
{
    // An orphaned child has no device left and must not reach back to one.
    if (device != nullptr) {
        device->RemoveChild(this);
    }
}

// Cuts a resource off from its device while the application may still hold references to it. Later
// calls find device null and either fail or work on the memory copy alone.
void DeviceChild::Orphan()
{
    // Must come before device is cleared: FreeGl needs the owner's context to delete the GL object
    // and would otherwise just drop its name.
    FreeGl();
    device = nullptr;
}

HRESULT DeviceChild::GetOwnerDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr || device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The reference belongs to the caller, who must release it.
    device->AddRef();
    *ppDevice = device;
    return D3D_OK;
}

// False means that the resource is orphaned and no GL call may follow. Paths that touch GL outside
// a draw go through here first.
bool DeviceChild::MakeOwnerCurrent() const
{
    if (device == nullptr) {
        return false;
    }
    device->MakeCurrent();
    return true;
}

// ---- Buffers -------------------------------------------------------------------------------

BufferStore::BufferStore(Device* owner, D3DPOOL bufferPool, UINT length, DWORD bufferUsage)
    : DeviceChild(owner, bufferPool), data(length), usage(bufferUsage)
{}

BufferStore::~BufferStore()
{
    // Done here rather than in ~DeviceChild, where the override of FreeGl is already out of reach.
    // An orphan has freed its buffer before.
    if (device != nullptr) {
        FreeGl();
    }
}

bool BufferStore::CreateGl()
{
    MakeOwnerCurrent();
    glCreateBuffers(1, &buffer);
    // Reserves storage of the full length with no contents; Unlock fills it by ranges, which needs
    // the size to be fixed beforehand.
    glNamedBufferData(buffer, static_cast<GLsizeiptr>(data.size()), nullptr,
                      (usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer != 0 && glGetError() == GL_NO_ERROR;
}

void BufferStore::FreeGl()
{
    if (buffer != 0 && MakeOwnerCurrent()) {
        // Comes before the deletion, since GL may give a deleted name to a later buffer and an old
        // use of it would then seem to match.
        device->ForgetBuffer(buffer);
        glDeleteBuffers(1, &buffer);
    }
    // Cleared even when no context could be reached, so that a second call does nothing.
    buffer = 0;
}

HRESULT BufferStore::Lock(UINT offset, UINT size, void** ppbData, DWORD flags)
{
    // offset is checked first, so data.size() - offset cannot wrap, and size is compared with what
    // is left because offset + size could overflow. With 256 bytes and offset 200, a size of 56
    // passes and 57 fails.
    if (ppbData == nullptr || locked || offset > data.size() || size > data.size() - offset) {
        return D3DERR_INVALIDCALL;
    }
    // Size 0 means the rest of the buffer: offset 200 of 256 locks 56 bytes. An offset equal to
    // the length locks an empty range, for which Unlock uploads nothing.
    if (size == 0) {
        size = static_cast<UINT>(data.size()) - offset;
    }
    locked = true;
    // Kept for Unlock, which skips the upload. The other lock flags have no effect on this memory
    // copy.
    readOnly = (flags & D3DLOCK_READONLY) != 0;
    lockOffset = offset;
    lockSize = size;
    *ppbData = data.data() + offset;
    return D3D_OK;
}

HRESULT BufferStore::Unlock()
{
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    // Sends just the locked bytes. On an orphaned buffer the unlock still succeeds, but nothing is
    // sent.
    if (!readOnly && lockSize != 0 && MakeOwnerCurrent()) {
        glNamedBufferSubData(buffer, lockOffset, lockSize, data.data() + lockOffset);
    }
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* owner, UINT length, DWORD bufferUsage, DWORD vertexFormat, D3DPOOL bufferPool)
    : RefCounted("IDirect3DVertexBuffer9"), BufferStore(owner, bufferPool, length, bufferUsage), fvf(vertexFormat)
{}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** ppvObject)
{
    return Query(riid, ppvObject, {&IID_IDirect3DResource9, &IID_IDirect3DVertexBuffer9});
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, Usage(), pool, Length(), fvf};
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device* owner, UINT length, DWORD bufferUsage, D3DFORMAT indexFormat, D3DPOOL bufferPool)
    : RefCounted("IDirect3DIndexBuffer9"), BufferStore(owner, bufferPool, length, bufferUsage), format(indexFormat)
{}

HRESULT IndexBuffer::QueryInterface(REFIID riid, void** ppvObject)
{
    return Query(riid, ppvObject, {&IID_IDirect3DResource9, &IID_IDirect3DIndexBuffer9});
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = {format, D3DRTYPE_INDEXBUFFER, Usage(), pool, Length()};
    return D3D_OK;
}

// ---- Surfaces ------------------------------------------------------------------------------

namespace {

// Checks a lock rectangle against a level and returns the byte offset of its first pixel.
bool LockOffset(const FormatInfo& info, UINT width, UINT height, const RECT* rect, size_t* offset)
{
    // No rectangle means the whole level, so the lock starts at byte 0.
    if (rect == nullptr) {
        *offset = 0;
        return true;
    }
    // Empty and inverted rectangles are refused. With left and top at least 0 and right and bottom
    // greater, the casts to UINT see no negative value.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height) {
        return false;
    }
    // DXT data can be addressed by whole 4x4 blocks only, so the corner must lie on a multiple of
    // 4. Left 4 and top 8 pass; left 4 and top 6 leave a low bit set and fail.
    if (info.kind == FormatKind::Compressed && ((rect->left | rect->top) & 3) != 0) {
        return false;
    }
    // Offsets count blocks for DXT and pixels otherwise. In a 64-wide DXT1 level a row of blocks
    // is 128 bytes, so left 8, top 4 gives 1 * 128 + 2 * 8 = 144.
    const UINT unit = info.kind == FormatKind::Compressed ? 4 : 1;
    *offset = static_cast<size_t>(rect->top / static_cast<LONG>(unit)) * RowPitch(info, width) +
              static_cast<size_t>(rect->left / static_cast<LONG>(unit)) * info.bytesPerUnit;
    return true;
}

} // namespace

// A level surface is a view of one level: it has no pixels of its own, and owner is a plain
// pointer because the texture owns the surface, not the reverse.
Surface::Surface(Texture* owner, UINT surfaceLevel)
    : RefCounted("IDirect3DSurface9"), DeviceChild(nullptr, D3DPOOL_MANAGED), kind(Kind::TextureLevel), texture(owner),
      level(surfaceLevel)
{
    texture->GetLevelDesc(level, &desc);
}

Surface::Surface(Device* owner, Kind surfaceKind, const D3DSURFACE_DESC& surfaceDesc)
    : RefCounted("IDirect3DSurface9"), DeviceChild(surfaceKind == Kind::Plain ? owner : nullptr, surfaceDesc.Pool),
      kind(surfaceKind), framebufferDevice(surfaceKind == Kind::Plain ? nullptr : owner), desc(surfaceDesc)
{
    // Only a stand-alone surface gets memory; a 640x480 X8R8G8B8 one takes 2560 * 480 = 1228800
    // bytes. Framebuffer surfaces leave pixels empty, which is why LockRect refuses them.
    if (kind == Kind::Plain) {
        const FormatInfo* info = FindFormat(desc.Format);
        pixels.resize(static_cast<size_t>(RowPitch(*info, desc.Width)) * RowCount(*info, desc.Height));
    }
}

Surface::~Surface() = default;

// Forwards the count to whatever owns the surface, so a caller holding only a level or the back
// buffer keeps the texture or device alive. The count in RefCounted serves stand-alone surfaces.
ULONG Surface::AddRef()
{
    switch (kind) {
    case Kind::TextureLevel:
        return texture->AddRef();
    case Kind::RenderTarget:
    case Kind::DepthStencil:
        return framebufferDevice->AddRef();
    default:
        return RefCounted::AddRef();
    }
}

// Mirrors AddRef, so both must pick the same target for a kind. The last release may destroy the
// texture and this surface with it, so nothing may touch a member after the forwarded call.
ULONG Surface::Release()
{
    switch (kind) {
    case Kind::TextureLevel:
        return texture->Release();
    case Kind::RenderTarget:
    case Kind::DepthStencil:
        return framebufferDevice->Release();
    default:
        return RefCounted::Release();
    }
}

HRESULT Surface::QueryInterface(REFIID riid, void** ppvObject)
{
    // Query takes its reference through the virtual AddRef, so for a level it lands on the
    // texture.
    return Query(riid, ppvObject, {&IID_IDirect3DResource9, &IID_IDirect3DSurface9});
}

HRESULT Surface::GetDevice(IDirect3DDevice9** ppDevice)
{
    // A level has no device pointer of its own and asks its texture, which also handles the
    // orphaned case.
    if (kind == Kind::TextureLevel) {
        return texture->GetDevice(ppDevice);
    }
    Device* holder = Holder();
    if (ppDevice == nullptr || holder == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    holder->AddRef();
    *ppDevice = holder;
    return D3D_OK;
}

HRESULT Surface::GetContainer(REFIID riid, void** ppContainer)
{
    if (ppContainer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (kind == Kind::TextureLevel) {
        // QueryInterface adds the reference and checks riid: a level answers to the texture
        // identifiers, and asking it for the device gives E_NOINTERFACE.
        return texture->QueryInterface(riid, ppContainer);
    }
    Device* holder = Holder();
    if (holder == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return holder->QueryInterface(riid, ppContainer);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (pDesc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = desc;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (kind == Kind::TextureLevel) {
        return texture->LockRect(level, pLockedRect, pRect, Flags);
    }
    const FormatInfo* info = FindFormat(desc.Format);
    size_t offset = 0;
    // The kind is tested first, so LockOffset sees *info only for a stand-alone surface, whose
    // format the constructor has already looked up.
    if (kind != Kind::Plain || pLockedRect == nullptr || locked ||
        !LockOffset(*info, desc.Width, desc.Height, pRect, &offset)) {
        return D3DERR_INVALIDCALL;
    }
    locked = true;
    // The distance between rows of the whole surface, even when pRect covers part of it.
    pLockedRect->Pitch = static_cast<INT>(RowPitch(*info, desc.Width));
    pLockedRect->pBits = pixels.data() + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (kind == Kind::TextureLevel) {
        return texture->UnlockRect(level);
    }
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    // Nothing to upload: the pixels exist in memory alone.
    locked = false;
    return D3D_OK;
}

// ---- Textures ------------------------------------------------------------------------------

Texture::Texture(Device* owner, UINT width, UINT height, UINT levelCount, DWORD textureUsage,
                 const FormatInfo* textureFormat, D3DPOOL texturePool)
    : RefCounted("IDirect3DTexture9"), DeviceChild(owner, texturePool), format(textureFormat), usage(textureUsage)
{
    // Counts the levels down to 1x1 by halving the larger side: 256x64 gives 9, and 5x3 gives 3
    // (5, 2, 1).
    UINT fullChain = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2) {
        ++fullChain;
    }
    // 0 asks for the full chain, and a count beyond it is cut to it, so at least one level exists,
    // which SetLOD and CreateGl rely on.
    if (levelCount == 0 || levelCount > fullChain) {
        levelCount = fullChain;
    }
    levels.resize(levelCount);
    for (UINT i = 0; i < levelCount; ++i) {
        LevelStore& level = levels[i];
        // The shorter side stops at 1 while the longer goes on halving: level 7 of 256x64 is 2x1,
        // as 64 >> 7 is 0.
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        // Only the size is recorded here; AllocateLevels gets the memory, so that running out can
        // be reported as a result.
        level.size = static_cast<size_t>(RowPitch(*format, level.width)) * RowCount(*format, level.height);
    }
}

Texture::~Texture()
{
    // The GL texture goes while this class's FreeGl can still be called. The level surfaces die
    // afterwards, with levels.
    if (device != nullptr) {
        FreeGl();
    }
}

// Has to succeed before the first lock or upload, both of which use the memory of the levels. On
// failure the levels already allocated stay until the texture is destroyed.
bool Texture::AllocateLevels()
{
    for (LevelStore& level : levels) {
        if (!level.data.Allocate(level.size)) {
            return false;
        }
    }
    return true;
}

bool Texture::CreateGl()
{
    // An error left by an earlier call is not this texture's (GL keeps at most a few flags).
    for (int flag = 0; flag < 8 && glGetError() != GL_NO_ERROR; ++flag) {
    }
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    // Immutable storage: GL derives the smaller levels by the same halving as the constructor, and
    // from here on only their contents can change.
    glTextureStorage2D(texture, static_cast<GLsizei>(levels.size()), format->internalFormat,
                       static_cast<GLsizei>(levels[0].width), static_cast<GLsizei>(levels[0].height));
    if (format->swizzle[0] != 0) {
        glTextureParameteriv(texture, GL_TEXTURE_SWIZZLE_RGBA, format->swizzle);
    }
    // Limits sampling to the levels that exist; a chain of 3 ends at index 2.
    glTextureParameteri(texture, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
    // Applies a value that SetLOD stored before there was a GL texture.
    glTextureParameteri(texture, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(lod));
    // GL keeps an error until it is read, so one check covers all the calls above. FreeGl drops
    // the half-made texture and leaves stale set, and the next PrepareGl tries again.
    if (glGetError() != GL_NO_ERROR) {
        FreeGl();
        return false;
    }
    // New storage is empty, so every level has to be sent, including those unchanged since an
    // earlier GL texture was freed.
    for (LevelStore& level : levels) {
        level.dirty = true;
    }
    return true;
}

// Brings the GL texture up to date with memory. The owner's context must be current, as PreLoad
// sees to. True means a GL texture was newly created; false covers nothing to do, a failure and a
// plain update.
bool Texture::PrepareGl()
{
    if (!stale || device == nullptr) {
        return false;
    }
    const bool created = texture == 0;
    if (created && !CreateGl()) {
        return false;
    }
    for (UINT i = 0; i < levels.size(); ++i) {
        // stale says that something changed, dirty says which level; the rest keep what GL already
        // has.
        if (levels[i].dirty) {
            Upload(i);
            levels[i].dirty = false;
        }
    }
    stale = false;
    return created;
}

void Texture::PreLoad()
{
    if (MakeOwnerCurrent()) {
        PrepareGl();
    }
}

void Texture::FreeGl()
{
    if (texture != 0 && MakeOwnerCurrent()) {
        glDeleteTextures(1, &texture);
    }
    // The memory copies stay. With the name at 0 and stale set, the next PrepareGl builds the
    // texture again from them.
    texture = 0;
    stale = true;
}

void Texture::Upload(UINT index)
{
    const LevelStore& level = levels[index];
    const GLsizei width = static_cast<GLsizei>(level.width);
    const GLsizei height = static_cast<GLsizei>(level.height);
    if (format->kind == FormatKind::Compressed) {
        // GL takes DXT data as blocks, so the call needs the byte size and the internal format,
        // not a pixel format and type.
        glCompressedTextureSubImage2D(texture, static_cast<GLint>(index), 0, 0, width, height, format->internalFormat,
                                      static_cast<GLsizei>(level.size), level.data.Data());
        return;
    }
    // GL assumes rows aligned to 4 bytes by default, but the levels are packed: an R5G6B5 row 3
    // pixels wide is 6 bytes and GL would step 8. Both settings belong to the context, not to the
    // texture, so they are set for each upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTextureSubImage2D(texture, static_cast<GLint>(index), 0, 0, width, height, format->pixelFormat, format->pixelType,
                        level.data.Data());
}

HRESULT Texture::QueryInterface(REFIID riid, void** ppvObject)
{
    return Query(riid, ppvObject, {&IID_IDirect3DResource9, &IID_IDirect3DBaseTexture9, &IID_IDirect3DTexture9});
}

DWORD Texture::SetLOD(DWORD LODNew)
{
    const DWORD previous = lod;
    if (pool == D3DPOOL_MANAGED) {
        // With 9 levels, 20 becomes 8. Outside the managed pool the request is ignored and the
        // current value returned.
        lod = std::min<DWORD>(LODNew, static_cast<DWORD>(levels.size()) - 1);
        if (texture != 0 && MakeOwnerCurrent()) {
            glTextureParameteri(texture, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(lod));
        }
    }
    return previous;
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    // Level is tested here before it indexes levels, and the Surface constructor depends on this
    // call to fill its description.
    if (pDesc == nullptr || Level >= levels.size()) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = {format->format,      D3DRTYPE_SURFACE,    usage, pool, D3DMULTISAMPLE_NONE, 0,
              levels[Level].width, levels[Level].height};
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (ppSurfaceLevel == nullptr || Level >= levels.size()) {
        return D3DERR_INVALIDCALL;
    }
    // Made on first request and then kept, so repeated calls give the same pointer for a level.
    if (!levels[Level].surface) {
        levels[Level].surface = std::make_unique<Surface>(this, Level);
    }
    // Taken on the texture, because the surface forwards its Release there; the two balance.
    AddRef();
    *ppSurfaceLevel = levels[Level].surface.get();
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    size_t offset = 0;
    // The order matters: Level is checked before it indexes levels. A level has one lock at a
    // time, and D3DPOOL_DEFAULT needs D3DUSAGE_DYNAMIC.
    if (pLockedRect == nullptr || Level >= levels.size() || levels[Level].locked ||
        (pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC)) ||
        !LockOffset(*format, levels[Level].width, levels[Level].height, pRect, &offset)) {
        return D3DERR_INVALIDCALL;
    }
    LevelStore& level = levels[Level];
    level.locked = true;
    // Remembered until UnlockRect, which decides by it whether the level has to be uploaded.
    level.readOnly = (Flags & D3DLOCK_READONLY) != 0;
    pLockedRect->Pitch = static_cast<INT>(RowPitch(*format, level.width));
    pLockedRect->pBits = level.data.Data() + offset;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT Level)
{
    if (Level >= levels.size() || !levels[Level].locked) {
        return D3DERR_INVALIDCALL;
    }
    LevelStore& level = levels[Level];
    level.locked = false;
    // No GL call here: the level is only marked, whole, even if a small rectangle was locked.
    // Several locks before a draw thus cost one upload. A read-only lock leaves an earlier mark in
    // place.
    if (!level.readOnly) {
        level.dirty = true;
        stale = true;
    }
    return D3D_OK;
}

} // namespace corvane::d3d9
