// HierarchyModel and HierarchyAllocator on a headless device: loading and its failures,
// callback slots, combined matrices, frame search, and how mesh containers are prepared.
#include "scene/HierarchyAllocator.h"
#include "scene/HierarchyModel.h"
#include "scene/Mesh.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/HeadlessDeviceTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvane::testing {
namespace {

// Root R (translation 1,2,3) with children A (scale 2) and B (translation 0,0,5); A holds
// a mesh of three triangles with normals and three materials.
const char kModel[] =
    "xof 0303txt 0032\n"
    "Frame Root { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,2,3,1;; }\n"
    " Frame Wheel_FL { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n"
    "  Mesh body { 5; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 2;0;0;; 3; 3;0,2,1;, 3;1,2,3;, 3;1,3,4;;\n"
    "   MeshNormals { 1; 0;0;-1;; 3; 3;0,0,0;, 3;0,0,0;, 3;0,0,0;; }\n"
    "   MeshMaterialList { 3; 3; 0, 1, 2;\n"
    "    Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"red.bmp\"; } }\n"
    "    Material { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; }\n"
    "    Material { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"blue.bmp\"; } } } } }\n"
    " Frame B { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }\n"
    "  Frame wheel_fl { } } }\n";

// The model loads by file name, so each test writes its text into the scratch folder first and
// passes on the path it gets back.
class HierarchyModelTest : public HeadlessDeviceTest {
protected:
    std::string Write(const std::string& name, const std::string& text) { return scratch.Write(name, text); }

    ScratchFolder scratch;

    // The mesh of the first container below frame "Wheel_FL".
    HierarchyMeshContainer* BodyContainer(HierarchyModel& model)
    {
        HierarchyFrame* frame = model.FindFrame("Wheel_FL", nullptr);
        // The frame stores its container under the D3DX base type, and the cast leads back to the
        // derived one. Null when no such frame is loaded.
        return frame ? static_cast<HierarchyMeshContainer*>(frame->pMeshContainer) : nullptr;
    }

    // Copies the ids out, one DWORD per face, so the buffer is unlocked again before the caller
    // looks at them.
    std::vector<DWORD> Attributes(ID3DXMesh* mesh)
    {
        DWORD* ids = nullptr;
        EXPECT_EQ(mesh->LockAttributeBuffer(0, &ids), D3D_OK);
        std::vector<DWORD> out(ids, ids + mesh->GetNumFaces());
        mesh->UnlockAttributeBuffer();
        return out;
    }
};

void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int i = 0; i < 16; ++i) {
        // Reads the matrix as 16 floats in a row starting at _11. The printed index is row * 4 +
        // column, so a failure at 12 is _41, the x translation.
        EXPECT_FLOAT_EQ((&actual._11)[i], (&expected._11)[i]) << i;
    }
}

D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

D3DXMATRIX Scale(float s) { return D3DXMATRIX(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1); }

TEST_F(HierarchyModelTest, LoadKeepsNameAndAFailedOrRefusedLoadLeavesTheRightState)
{
    const std::string path = Write("model.x", kModel);
    HierarchyModel model;
    ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    EXPECT_STREQ(model.GetFileName(), path.c_str());
    // Missing inputs and names that do not fit change nothing.
    EXPECT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, nullptr), D3DERR_INVALIDCALL);
    // A null device or name, or a name that is too long, is refused before the loaded model is
    // touched. MAX_PATH counts the terminator, so a name of MAX_PATH characters is one too long.
    EXPECT_EQ(model.LoadFromFile(nullptr, D3DXMESH_MANAGED, device), D3DERR_INVALIDCALL);
    EXPECT_EQ(model.LoadFromFile(std::string(MAX_PATH, 'a').c_str(), D3DXMESH_MANAGED, device), D3DERR_INVALIDCALL);
    EXPECT_STREQ(model.GetFileName(), path.c_str());
    EXPECT_NE(model.FindFrame("Root", nullptr), nullptr);

    // The brace that closes Root stands in the last line of kModel, so the first 300 characters
    // leave it open and the parser runs out of text.
    const std::string broken = Write("broken.x", std::string(kModel).substr(0, 300));
    EXPECT_EQ(model.LoadFromFile(broken.c_str(), D3DXMESH_MANAGED, device), D3DXFERR_PARSEERROR);
    // Unlike the refusals above, a load that fails while parsing has already given up the earlier
    // model: both its name and its frames are gone.
    EXPECT_STREQ(model.GetFileName(), "");
    EXPECT_EQ(model.FindFrame("Root", nullptr), nullptr);
    // Nothing is asserted here; the calls just have to return when there are no frames to draw.
    model.Draw(0);
    model.Draw(-1);
}

TEST_F(HierarchyModelTest, CallbackSlotsAcceptOnlyTheirIndicesAndNotUnderALoadedModel)
{
    HierarchyModel model;
    // The unary plus turns the lambda into a plain function pointer, which the cast to void*
    // needs. The same pointer also goes into the attribute slot below, whose callbacks have
    // another signature; that works because no load follows, so it is not called there.
    void* function = reinterpret_cast<void*>(+[](void*, const char*) -> IDirect3DTexture9* { return nullptr; });
    EXPECT_FALSE(model.SetCallback(3, function, nullptr));
    EXPECT_FALSE(model.SetCallback(-1, function, nullptr));
    EXPECT_TRUE(model.SetCallback(CALLBACK_TEXTURE, function, nullptr));
    const std::string path = Write("model.x", kModel);
    ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    // While a model is loaded a slot can be cleared but not filled; after Unload it takes a
    // function again.
    EXPECT_FALSE(model.SetCallback(CALLBACK_ATTRIBUTEID, function, nullptr));
    EXPECT_TRUE(model.SetCallback(CALLBACK_ATTRIBUTEID, nullptr, nullptr));
    model.Unload();
    EXPECT_TRUE(model.SetCallback(CALLBACK_ATTRIBUTEID, function, nullptr));
}

TEST_F(HierarchyModelTest, CombinedMatricesFollowTheParentsAndOnlyOnUpdate)
{
    const std::string path = Write("model.x", kModel);
    HierarchyModel model;
    ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    HierarchyFrame* root = model.FindFrame("Root", nullptr);
    HierarchyFrame* child = model.FindFrame("Wheel_FL", nullptr);
    HierarchyFrame* sibling = model.FindFrame("B", nullptr);
    ASSERT_TRUE(root && child && sibling);
    // Loading leaves the combined matrices at zero, so zero below means that no update has reached
    // the frame.
    const D3DXMATRIX zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ExpectMatrix(child->CombinedMatrix, zero);

    const D3DXMATRIX placement = Translation(10, 0, 0);
    // With false the world matrix is handed over without the walk through the frames, so the
    // child's combined matrix stays as it was.
    model.SetWorldMatrix(&placement, false);
    ExpectMatrix(child->CombinedMatrix, zero);
    model.SetWorldMatrix(&placement, true);
    D3DXMATRIX rp, crp, srp;
    // Row vectors: a frame's own matrix comes first and its parent's second. Root's translation
    // 1,2,3 with the placement 10,0,0 gives 11,2,3; B adds its 5 along z for 11,2,8; Wheel_FL
    // scales by 2 and then moves by 11,2,3.
    D3DXMatrixMultiply(&rp, &root->TransformationMatrix, &placement);
    D3DXMatrixMultiply(&crp, &child->TransformationMatrix, &rp);
    D3DXMatrixMultiply(&srp, &sibling->TransformationMatrix, &rp);
    ExpectMatrix(root->CombinedMatrix, rp);
    ExpectMatrix(child->CombinedMatrix, crp);
    ExpectMatrix(sibling->CombinedMatrix, srp);
    // The update writes the combined matrices alone; the frames' own matrices still hold what the
    // file gave them.
    ExpectMatrix(child->TransformationMatrix, Scale(2));
    ExpectMatrix(sibling->TransformationMatrix, Translation(0, 0, 5));

    // A turned wheel shows at the next update, not before.
    child->TransformationMatrix = Scale(3);
    ExpectMatrix(child->CombinedMatrix, crp);
    // A null world matrix counts as the identity, so Root's combined matrix becomes its own.
    model.SetWorldMatrix(nullptr, true);
    ExpectMatrix(root->CombinedMatrix, root->TransformationMatrix);
    D3DXMATRIX turned;
    D3DXMatrixMultiply(&turned, &child->TransformationMatrix, &root->TransformationMatrix);
    ExpectMatrix(child->CombinedMatrix, turned);
    model.Draw(0);
    model.Draw(-1);
}

TEST_F(HierarchyModelTest, FindFrameIgnoresCaseAndSearchesSiblingsBeforeChildren)
{
    HierarchyModel model;
    // With nothing loaded the search finds nothing instead of failing.
    EXPECT_EQ(model.FindFrame("Root", nullptr), nullptr);
    const std::string path = Write("model.x", kModel);
    ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    HierarchyFrame* found = model.FindFrame("wheel_fl", nullptr);
    ASSERT_NE(found, nullptr);
    // Wheel_FL is Root's first child; B's child "wheel_fl" comes later in the order.
    EXPECT_STREQ(found->Name, "Wheel_FL");
    HierarchyFrame* b = model.FindFrame("B", nullptr);
    // Starting at B leaves out Wheel_FL, its earlier sibling, so the same name now leads to B's
    // child.
    EXPECT_STREQ(model.FindFrame("WHEEL_FL", b)->Name, "wheel_fl");
    EXPECT_EQ(model.FindFrame("nowhere", nullptr), nullptr);
}

// Material i gets id i, except material 0, which gets 5; the context counts the calls.
uint32_t ShiftFirstMaterial(void* context, const char*, const D3DMATERIAL9*, const D3DXEFFECTINSTANCE*)
{
    // Takes the count before this call as the material's index, which relies on one call per
    // material, in order, from a counter that starts at 0.
    const uint32_t material = (*static_cast<uint32_t*>(context))++;
    return material == 0 ? 5 : material;
}

// Gives each material its own index back, the case in which no face's id has to change.
uint32_t Identity(void* context, const char*, const D3DMATERIAL9*, const D3DXEFFECTINSTANCE*)
{
    return (*static_cast<uint32_t*>(context))++;
}

TEST_F(HierarchyModelTest, AttributeCallbackRemapsOnlyWhenSomeIdChanges)
{
    const std::string path = Write("model.x", kModel);
    {
        HierarchyModel model;
        uint32_t counter = 0;
        ASSERT_TRUE(model.SetCallback(CALLBACK_ATTRIBUTEID, reinterpret_cast<void*>(&Identity), &counter));
        ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
        HierarchyMeshContainer* container = BodyContainer(model);
        ASSERT_NE(container, nullptr);
        // One call for each of the three materials.
        EXPECT_EQ(counter, 3u);
        EXPECT_EQ(container->NumMaterials, 3u);
        // With an attribute callback the ids are the caller's, and the container keeps neither the
        // materials nor attribute records, though NumMaterials still tells how many there were.
        EXPECT_EQ(container->pMaterials, nullptr);
        EXPECT_EQ(container->pRenderMesh->GetAttributeRecords(), nullptr);
        std::vector<DWORD> ids = Attributes(container->MeshData.pMesh);
        // Sorted because the order of the faces in the prepared mesh is not part of this check,
        // just the set of ids.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<DWORD>{0, 1, 2}));
    }
    HierarchyModel model;
    uint32_t counter = 0;
    ASSERT_TRUE(model.SetCallback(CALLBACK_ATTRIBUTEID, reinterpret_cast<void*>(&ShiftFirstMaterial), &counter));
    ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    std::vector<DWORD> ids = Attributes(BodyContainer(model)->MeshData.pMesh);
    std::sort(ids.begin(), ids.end());
    // The file gives its three faces the ids 0, 1 and 2; the callback turns 0 into 5 and leaves
    // the others, which sorts to 1, 2, 5.
    EXPECT_EQ(ids, (std::vector<DWORD>{1, 2, 5}));
}

IDirect3DTexture9* g_texture = nullptr;
int g_textureCalls = 0;
// Hands out g_texture without adding a reference, so the test's own one stays with the test. The
// null check comes before strcmp because the second material has no texture name.
IDirect3DTexture9* LendTexture(void*, const char* name)
{
    ++g_textureCalls;
    return name != nullptr && std::strcmp(name, "red.bmp") == 0 ? g_texture : nullptr;
}

TEST_F(HierarchyModelTest, WithoutAttributeCallbackTheMeshKeepsRecordsWithWhiteAmbient)
{
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &g_texture, nullptr), D3D_OK);
    g_textureCalls = 0;
    const std::string path = Write("model.x", kModel);
    {
        HierarchyModel model;
        ASSERT_TRUE(model.SetCallback(CALLBACK_TEXTURE, reinterpret_cast<void*>(&LendTexture), nullptr));
        ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
        // The callback is asked for every material, also for the one without a file name.
        EXPECT_EQ(g_textureCalls, 3);
        HierarchyMeshContainer* container = BodyContainer(model);
        ASSERT_NE(container->pMaterials, nullptr);
        AttributeRecord* records = container->pRenderMesh->GetAttributeRecords();
        ASSERT_NE(records, nullptr);
        for (int i = 0; i < 3; ++i) {
            // The file format has no ambient colour, so the loader's copy in pMaterials stays at
            // 0, while the record used for drawing gets white. Diffuse is the same in both.
            EXPECT_EQ(records[i].material.Ambient.r, 1.0f);
            EXPECT_EQ(records[i].material.Ambient.a, 1.0f);
            EXPECT_EQ(container->pMaterials[i].MatD3D.Ambient.r, 0.0f);
            EXPECT_EQ(container->pMaterials[i].MatD3D.Diffuse.r, records[i].material.Diffuse.r);
        }
        EXPECT_STREQ(container->pMaterials[0].pTextureFilename, "red.bmp");
        EXPECT_EQ(container->pMaterials[1].pTextureFilename, nullptr);
        EXPECT_EQ(records[0].texture, g_texture);
        EXPECT_EQ(records[1].texture, nullptr);
        // The record holds its own reference: ours plus its.
        g_texture->AddRef();
        EXPECT_EQ(g_texture->Release(), 2u);
        model.Draw(-1);
    }
    // The model has to be gone before this. A count of 0 then shows that its record gave its
    // reference back and that the test's was the last.
    EXPECT_EQ(g_texture->Release(), 0u);
    g_texture = nullptr;
}

// Container preparation, called directly with meshes made here.
class AllocatorTest : public HierarchyModelTest {
protected:
    void SetUp() override
    {
        // Comes first because the load below needs the device.
        HierarchyModelTest::SetUp();
        // A loaded model carries the options the allocator clones with.
        const std::string path = Write("model.x", kModel);
        ASSERT_EQ(model.LoadFromFile(path.c_str(), D3DXMESH_MANAGED, device), S_OK);
    }
    void TearDown() override
    {
        // The model is a member and would otherwise outlive this function, so it lets go of its
        // meshes here while the base fixture still has its device.
        model.Unload();
        HierarchyModelTest::TearDown();
    }

    // Makes a unit square in the z = 0 plane from two triangles that share the edge between
    // vertices 1 and 2. Only positions are written, whatever else the format has. The caller owns
    // the returned mesh and releases it.
    ID3DXMesh* MakeMesh(DWORD options, DWORD fvf)
    {
        ID3DXMesh* mesh = nullptr;
        EXPECT_EQ(D3DXCreateMeshFVF(2, 4, options, fvf, device, &mesh), D3D_OK);
        void* data = nullptr;
        mesh->LockVertexBuffer(0, &data);
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const DWORD stride = mesh->GetNumBytesPerVertex();
        for (int v = 0; v < 4; ++v) {
            // Steps by the mesh's own stride, as a vertex has a different size with normals than
            // with texture coordinates.
            float* vertex = reinterpret_cast<float*>(static_cast<uint8_t*>(data) + v * stride);
            vertex[0] = corners[v][0], vertex[1] = corners[v][1], vertex[2] = 0;
        }
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &data);
        // The index width follows the option: 16-bit values copied into a 32-bit buffer would be
        // read in pairs as wrong indices.
        if (options & D3DXMESH_32BIT) {
            const uint32_t indices[6] = {0, 2, 1, 1, 2, 3};
            std::memcpy(data, indices, sizeof(indices));
        } else {
            const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
            std::memcpy(data, indices, sizeof(indices));
        }
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    // Passes no materials, effects or skin, so the container depends on the mesh and the model's
    // options alone.
    HRESULT Create(ID3DXMesh* mesh, D3DXMESHDATATYPE type, LPD3DXMESHCONTAINER* container)
    {
        D3DXMESHDATA data{};
        data.Type = type;
        data.pMesh = mesh;
        const DWORD adjacency[6] = {1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF};
        HierarchyAllocator allocator(&model);
        return allocator.CreateMeshContainer("m", &data, nullptr, nullptr, 0, adjacency, nullptr, container);
    }

    // Uses a new allocator, not the one that made the container, so nothing needed for the release
    // may be kept in the allocator object.
    void Destroy(LPD3DXMESHCONTAINER container)
    {
        HierarchyAllocator allocator(&model);
        EXPECT_EQ(allocator.DestroyMeshContainer(container), S_OK);
    }

    HierarchyModel model;
};

TEST_F(AllocatorTest, AdoptsAMatchingMeshAndClonesTheOthers)
{
    // adopted tells whether the container should hold the very mesh it was given or a clone; what
    // labels the failures of that case.
    struct Case {
        const char* what;
        DWORD options;
        DWORD fvf;
        bool adopted;
    };
    const Case cases[] = {
        {"normals and the model's options", D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL, true},
        {"no normals", D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_TEX1, false},
        {"normals but 32-bit indices as well", D3DXMESH_MANAGED | D3DXMESH_32BIT, D3DFVF_XYZ | D3DFVF_NORMAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ID3DXMesh* mesh = MakeMesh(c.options, c.fvf);
        LPD3DXMESHCONTAINER container = nullptr;
        ASSERT_EQ(Create(mesh, D3DXMESHTYPE_MESH, &container), S_OK);
        ID3DXMesh* held = container->MeshData.pMesh;
        EXPECT_EQ(held == mesh, c.adopted);
        // A clone takes the model's options, which drops the 32-bit indices of the third case, and
        // gains normals if the source had none. An adopted mesh already meets both conditions.
        EXPECT_EQ(held->GetOptions(), static_cast<DWORD>(D3DXMESH_MANAGED));
        EXPECT_EQ(held->GetFVF(), c.fvf | D3DFVF_NORMAL);
        EXPECT_EQ(container->NumMaterials, 0u);
        EXPECT_STREQ(container->Name, "m");
        if (!(c.fvf & D3DFVF_NORMAL)) {
            // Computed normals of the flat quad face along z.
            void* data = nullptr;
            held->LockVertexBuffer(0, &data);
            // In this vertex format the normal directly follows the three position floats.
            const float* normal = static_cast<const float*>(data) + 3;
            // The sign depends on the winding of the triangles, so just the direction along z is
            // checked.
            EXPECT_NEAR(std::fabs(normal[2]), 1.0f, 1e-5f);
            held->UnlockVertexBuffer();
        }
        Destroy(container);
        // After Destroy the test's reference must be the last one, whether the mesh was adopted or
        // cloned.
        EXPECT_EQ(mesh->Release(), 0u);
    }
}

TEST_F(AllocatorTest, RefusesProgressiveAndPatchMeshes)
{
    ID3DXMesh* mesh = MakeMesh(D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL);
    for (D3DXMESHDATATYPE type : {D3DXMESHTYPE_PMESH, D3DXMESHTYPE_PATCHMESH}) {
        // Starts from a pointer that is not null, so the check below shows that the failing call
        // writes null itself.
        LPD3DXMESHCONTAINER container = reinterpret_cast<LPD3DXMESHCONTAINER>(1);
        // The mesh is valid in both rounds, so it is the stated type that leads to the refusal.
        EXPECT_EQ(Create(mesh, type, &container), E_FAIL);
        EXPECT_EQ(container, nullptr);
    }
    // A refusal must not leave a reference on the mesh.
    EXPECT_EQ(mesh->Release(), 0u);
}

} // namespace
} // namespace corvane::testing
