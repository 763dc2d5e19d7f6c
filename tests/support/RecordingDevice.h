// A recording stand-in for the Direct3D device in unit tests of meshes, models and
// cameras: it keeps vertex and index buffers in memory and records the state calls,
// transforms, viewports and draws it is given, so tests can check which triangles a draw
// covers, and at which world matrix, without a GL context.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9.h"
#include "tests/support/NullDevice.h"

namespace corvane::testing {

// Each state call appends its name to one shared log and, for materials, transforms and viewports,
// a copy of its argument to a list of its own, so the nth "SetTransform" in the log belongs to the
// nth stored transform. Index buffers live in plain memory, and a draw reads its indices from the
// buffer bound last. The faces are resolved at the moment of the draw, so later changes to the
// buffer do not alter what was recorded. Buffers must therefore be filled and bound before the
// draw that uses them.
struct RecordedDraw {
    UINT minIndex, numVertices, startIndex, primitiveCount;
    std::vector<std::array<uint32_t, 3>> triangles; // vertex indices of the faces drawn
};

class RecordingDevice : public NullDevice {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirect3DDevice9)) {
            // A successful query hands out a counted reference, which the caller has to give back
            // with Release.
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Reaching zero deletes nothing: the count is there for tests to compare, and whoever made the
    // device still owns it.
    ULONG Release() override { return --references; }

    HRESULT CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9** out, HANDLE*) override
    {
        *out = new VertexBuffer(length);
        // The new buffer starts with one reference, which belongs to the caller; the Release that
        // brings it to zero deletes it.
        return S_OK;
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL, IDirect3DIndexBuffer9** out,
                              HANDLE*) override
    {
        auto* buffer = new IndexBuffer(length);
        // The index width has to be kept here because the bytes alone do not tell it, and At needs
        // it to find an index.
        buffer->is32 = format == D3DFMT_INDEX32;
        *out = buffer;
        return S_OK;
    }
    HRESULT SetMaterial(const D3DMATERIAL9* material) override
    {
        calls.push_back("SetMaterial");
        materials.push_back(*material);
        return S_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
    {
        calls.push_back("SetTexture");
        // Every stage is logged, but the pointer is kept for stage 0 alone, and without taking a
        // reference.
        if (stage == 0) {
            lastTexture = texture;
        }
        return S_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        calls.push_back("SetTransform");
        transforms.emplace_back(state, *matrix);
        return S_OK;
    }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override
    {
        calls.push_back("SetViewport");
        viewports.push_back(*viewport);
        return S_OK;
    }
    HRESULT SetFVF(DWORD fvf) override
    {
        calls.push_back("SetFVF");
        lastFVF = fvf;
        return S_OK;
    }
    // Neither this call nor SetIndices enters the log, so tests that compare the log see no buffer
    // binding in it.
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT) override { return S_OK; }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override
    {
        // The cast holds for buffers made by this device's CreateIndexBuffer. No reference is
        // taken, so the buffer must stay alive until the last draw from it.
        boundIndices = static_cast<IndexBuffer*>(buffer);
        return S_OK;
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, INT, UINT minIndex, UINT numVertices, UINT startIndex,
                                 UINT primitiveCount) override
    {
        calls.push_back("Draw");
        RecordedDraw draw{minIndex, numVertices, startIndex, primitiveCount, {}};
        // Each primitive takes three indices of its own, as in a triangle list. With startIndex 6
        // and primitiveCount 2 the faces come from indices 6 to 8 and 9 to 11. The values are
        // stored as the buffer holds them, with no base vertex added.
        for (UINT t = 0; t < primitiveCount; ++t) {
            std::array<uint32_t, 3> face{};
            for (UINT k = 0; k < 3; ++k) {
                face[k] = boundIndices->At(startIndex + 3 * t + k);
            }
            draw.triangles.push_back(face);
        }
        draws.push_back(draw);
        return S_OK;
    }

    std::vector<std::string> calls;
    std::vector<std::pair<D3DTRANSFORMSTATETYPE, D3DMATRIX>> transforms;
    std::vector<D3DVIEWPORT9> viewports;
    std::vector<D3DMATERIAL9> materials;
    std::vector<RecordedDraw> draws;
    IDirect3DBaseTexture9* lastTexture = nullptr;
    DWORD lastFVF = 0;
    // Starts at one for the creator, as a COM object does, so a test can check that the code under
    // test returned to the count it began with.
    ULONG references = 1;

private:
    // The vertex and index buffer interfaces differ in the description type that GetDesc takes,
    // hence the second parameter.
    template <class Interface, class Description>
    struct MemoryBuffer : Interface {
        explicit MemoryBuffer(UINT length) : bytes(length, 0) {}
        HRESULT QueryInterface(REFIID, void** object) override
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return ++references; }
        ULONG Release() override
        {
            // The count is copied first because the member is gone once the object has deleted
            // itself.
            const ULONG left = --references;
            if (left == 0) {
                delete this;
            }
            return left;
        }
        HRESULT GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
        DWORD SetPriority(DWORD) override { return 0; }
        DWORD GetPriority() override { return 0; }
        void PreLoad() override {}
        D3DRESOURCETYPE GetType() override { return D3DRESOURCETYPE(0); }
        // The pointer leads straight into the storage, so writes count at once and Unlock has
        // nothing to copy. It stays valid while the buffer lives, since the storage is not resized
        // after construction.
        HRESULT Lock(UINT offset, UINT, void** data, DWORD) override
        {
            *data = bytes.data() + offset;
            return S_OK;
        }
        HRESULT Unlock() override { return S_OK; }
        HRESULT GetDesc(Description*) override { return E_NOTIMPL; }
        std::vector<unsigned char> bytes;
        ULONG references = 1;
    };
    using VertexBuffer = MemoryBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
    struct IndexBuffer final : MemoryBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC> {
        using MemoryBuffer::MemoryBuffer;
        uint32_t At(size_t i) const
        {
            if (is32) {
                uint32_t v;
                // Copying the bytes avoids reading through a cast pointer. Index 5 is at bytes 20
                // to 23 here, and at bytes 10 and 11 in the 16-bit case below.
                std::memcpy(&v, bytes.data() + 4 * i, 4);
                return v;
            }
            uint16_t v;
            std::memcpy(&v, bytes.data() + 2 * i, 2);
            return v;
        }
        bool is32 = false;
    };
    IndexBuffer* boundIndices = nullptr;
};

} // namespace corvane::testing
