// ID3DXBuffer: a reference-counted block of bytes.
#include <new>
#include <vector>

#include "platform/d3d9/object.h"
#include "platform/d3dx9/mesh/mesh.h"

namespace {

// Holds a zero-filled byte block whose size is fixed at construction, and hands it out through a
// counted interface. D3DXCreateBuffer makes the object, and the private destructor keeps callers
// from deleting it directly.
class Buffer final : public corvane::d3d9::RefCounted<ID3DXBuffer> {
public:
    explicit Buffer(DWORD size) : RefCounted("ID3DXBuffer"), bytes_(size, 0) {}

    HRESULT QueryInterface(REFIID riid, void** object) override { return Query(riid, object, {&IID_ID3DXBuffer}); }
    void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD GetBufferSize() override { return DWORD(bytes_.size()); }

private:
    ~Buffer() override = default;
    std::vector<unsigned char> bytes_;
};

} // namespace

HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer)
{
    if (!ppBuffer) {
        return D3DERR_INVALIDCALL;
    }
    *ppBuffer = nullptr;
    // Both the object and its bytes are allocated here; if either throws, *ppBuffer is still null.
    try {
        *ppBuffer = new Buffer(NumBytes);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
