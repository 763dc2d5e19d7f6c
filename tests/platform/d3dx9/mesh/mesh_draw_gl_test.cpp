// Drawing meshes on the headless llvmpipe device: DrawSubset covers exactly the pixels
// of its attribute's triangles, for plain and progressive meshes and through the scene's
// Mesh with its material records.
#include <gtest/gtest.h>

#include "scene/Mesh.h"
#include "tests/platform/d3d9/device_fixture.h"
#include "tests/support/MeshTestSupport.h"

namespace corvane::testing {
namespace {

// The viewport split into a left (attribute 0) and a right (attribute 1) quad, facing the
// viewer and wound clockwise on screen.
ID3DXMesh* HalvesMesh(IDirect3DDevice9* device)
{
    std::vector<WorldVertex> vertices;
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        vertices.push_back({x, 1, 0.5f, 0, 0, -1, 0, 0});
        vertices.push_back({x, -1, 0.5f, 0, 0, -1, 0, 1});
    }
    const std::vector<uint32_t> indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    return MakeMesh(device, kWorldFvf, vertices, indices, {0, 0, 1, 1});
}

class MeshDrawTest : public DeviceTest {
protected:
    bool Lit(UINT x, UINT y)
    {
        const Rgb c = Pixel(x, y);
        return c.r > 128 && c.g > 128 && c.b > 128;
    }
    void Clear() { device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }
    void Draw(ID3DXBaseMesh* mesh, DWORD attribute)
    {
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        EXPECT_EQ(mesh->DrawSubset(attribute), S_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
    }
};

TEST_F(MeshDrawTest, DrawSubsetCoversOnlyItsAttributesTriangles)
{
    ID3DXMesh* mesh = HalvesMesh(device);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        DWORD attribute;
        bool left, right;
    } cases[] = {{0, true, false}, {1, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        Clear();
        Draw(mesh, c.attribute);
        EXPECT_EQ(Lit(8, 16), c.left) << c.attribute;
        EXPECT_EQ(Lit(24, 16), c.right) << c.attribute;
    }
    // A change through the attribute buffer shows in the next draw.
    DWORD* ids = nullptr;
    mesh->LockAttributeBuffer(0, &ids);
    ids[0] = ids[1] = 1;
    mesh->UnlockAttributeBuffer();
    Clear();
    Draw(mesh, 1);
    EXPECT_TRUE(Lit(8, 16));
    EXPECT_TRUE(Lit(24, 16));
    mesh->Release();
}

TEST_F(MeshDrawTest, ProgressiveMeshDrawsAtFullDetail)
{
    ID3DXMesh* mesh = HalvesMesh(device);
    ID3DXPMesh* pmesh = nullptr;
    ASSERT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 1, D3DXMESHSIMP_FACE, &pmesh), S_OK);
    mesh->Release();
    ASSERT_EQ(pmesh->OptimizeBaseLOD(D3DXMESHOPT_VERTEXCACHE, nullptr), S_OK);
    Clear();
    Draw(pmesh, 1);
    EXPECT_FALSE(Lit(8, 16));
    EXPECT_TRUE(Lit(24, 16));
    pmesh->Release();
}

TEST_F(MeshDrawTest, SceneMeshSetsEachRecordsMaterial)
{
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    ::Mesh mesh;
    ID3DXMesh* halves = HalvesMesh(device);
    ASSERT_EQ(mesh.Attach(halves, nullptr), S_OK);
    halves->Release();
    ASSERT_EQ(mesh.AddAttributes(2), 0);
    AttributeRecord* records = mesh.GetAttributeRecords();
    records[0].material.Ambient = {1, 0, 0, 1}; // red left
    records[1].material.Ambient = {0, 0, 1, 1}; // blue right
    Clear();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    mesh.Draw();
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const Rgb left = Pixel(8, 16), right = Pixel(24, 16);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
}

} // namespace
} // namespace corvane::testing
