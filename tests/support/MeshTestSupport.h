// Helpers of the mesh tests: meshes made from arrays on a recording device, and reading
// their buffers back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3dx9.h"
#include "tests/support/RecordingDevice.h"

namespace corvane::testing {

// Position and texture coordinates: D3DFVF_XYZ | D3DFVF_TEX1.
struct TexturedVertex {
    float x, y, z, u, v;
};
inline constexpr DWORD kTexturedFVF = D3DFVF_XYZ | D3DFVF_TEX1;

// A mesh holding the vertices, faces and attribute ids (all 0 when empty).
template <typename Vertex>
ID3DXMesh* MakeMesh(IDirect3DDevice9* device, DWORD fvf, const std::vector<Vertex>& vertices,
                    const std::vector<uint32_t>& indices, std::vector<DWORD> attributes = {},
                    DWORD options = D3DXMESH_MANAGED)
{
    const DWORD faces = DWORD(indices.size() / 3);
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXCreateMeshFVF(faces, DWORD(vertices.size()), options, fvf, device, &mesh), S_OK);
    if (!mesh) {
        return nullptr;
    }
    void* data = nullptr;
    mesh->LockVertexBuffer(0, &data);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(0, &data);
    if (options & D3DXMESH_32BIT) {
        std::memcpy(data, indices.data(), indices.size() * 4);
    } else {
        for (size_t i = 0; i < indices.size(); ++i) {
            static_cast<uint16_t*>(data)[i] = uint16_t(indices[i]);
        }
    }
    mesh->UnlockIndexBuffer();
    DWORD* ids = nullptr;
    mesh->LockAttributeBuffer(0, &ids);
    attributes.resize(faces, 0);
    std::memcpy(ids, attributes.data(), faces * sizeof(DWORD));
    mesh->UnlockAttributeBuffer();
    return mesh;
}

// The first GetNumFaces faces of a mesh as 32-bit indices (read-only locks, so that
// reading leaves the cached adjacency alone).
inline std::vector<uint32_t> IndicesOf(ID3DXBaseMesh* mesh)
{
    void* data = nullptr;
    std::vector<uint32_t> out(size_t(mesh->GetNumFaces()) * 3);
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) {
        return {};
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] =
            (mesh->GetOptions() & D3DXMESH_32BIT) ? static_cast<uint32_t*>(data)[i] : static_cast<uint16_t*>(data)[i];
    }
    mesh->UnlockIndexBuffer();
    return out;
}

template <typename Vertex>
std::vector<Vertex> VerticesOf(ID3DXBaseMesh* mesh)
{
    void* data = nullptr;
    std::vector<Vertex> out(mesh->GetNumVertices());
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
        return {};
    }
    std::memcpy(out.data(), data, out.size() * sizeof(Vertex));
    mesh->UnlockVertexBuffer();
    return out;
}

inline std::vector<D3DXATTRIBUTERANGE> TableOf(ID3DXBaseMesh* mesh)
{
    DWORD size = 0;
    mesh->GetAttributeTable(nullptr, &size);
    std::vector<D3DXATTRIBUTERANGE> table(size);
    if (size) {
        mesh->GetAttributeTable(table.data(), &size);
    }
    return table;
}

} // namespace corvane::testing
