// D3DXLoadMeshHierarchyFromXA and D3DXFrameDestroy on a headless device, through an
// allocator that records what the loader hands it.
#include "platform/d3dx9/xfile/parser.h"
#include "platform/d3dx9.h"
#include "tests/support/XFileForms.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/HeadlessDeviceTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvane::testing {
namespace {

// Loads .x files through D3DXLoadMeshHierarchyFromXA and checks both the frame tree it returns and
// the arguments it gave the allocator. RecordingAllocator notes each container it accepts, counts
// live objects and can refuse a chosen request, while the fixture owns the current root. Corpus
// files are also parsed directly with ParseXFile, and the loaded tree is compared with that model.
// A test that loads successfully must call Destroy before the next load overwrites root, and
// TearDown fails the test if a frame or container is still alive.
const std::string kCorpus = std::string(CORVANE_SHARED_DIR) + "/data/x/";

// What the loader passed for one container.
struct ContainerCall {
    std::string name;
    DWORD faces = 0;
    DWORD vertices = 0;
    DWORD fvf = 0;
    DWORD options = 0;
    DWORD numMaterials = 0;
    std::vector<std::string> textures; // "(none)" for a material without one
    std::vector<std::string> effects;
    // True once an adjacency entry names a real neighbour, meaning at least one pair of faces
    // shares an edge.
    bool adjacencyJoinsFaces = false;
};

// Frames and containers as plain records; counts what is alive; can refuse the n-th
// frame or container.
class RecordingAllocator : public ID3DXAllocateHierarchy {
public:
    HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) override
    {
        *ppNewFrame = nullptr;
        // Refused requests are counted too, and the count is raised before the comparison.
        // Numbering thus starts at 1, and a refuseFrame of 0 refuses nothing.
        if (++framesMade == refuseFrame) {
            return E_OUTOFMEMORY;
        }
        // The braces zero the sibling, child and container pointers, so a new frame is linked to
        // nothing until the loader attaches it.
        D3DXFRAME* frame = new D3DXFRAME{};
        // A missing name stays null, so tests can tell an unnamed frame from one with an empty
        // name. The copy comes from malloc and is paired with free in DestroyFrame.
        frame->Name = Name ? strdup(Name) : nullptr;
        D3DXMatrixIdentity(&frame->TransformationMatrix);
        ++liveFrames;
        *ppNewFrame = frame;
        return S_OK;
    }

    HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* data, const D3DXMATERIAL* materials,
                                const D3DXEFFECTINSTANCE* effects, DWORD count, const DWORD* adjacency,
                                LPD3DXSKININFO skin, LPD3DXMESHCONTAINER* out) override
    {
        *out = nullptr;
        // Refuses with E_FAIL where CreateFrame uses E_OUTOFMEMORY, so a test can see that the
        // loader passes on the allocator's own error.
        if (++containersMade == refuseContainer) {
            return E_FAIL;
        }
        EXPECT_EQ(data->Type, D3DXMESHTYPE_MESH);
        EXPECT_EQ(skin, nullptr);
        ContainerCall call;
        call.name = Name ? Name : "(unnamed)";
        call.faces = data->pMesh->GetNumFaces();
        call.vertices = data->pMesh->GetNumVertices();
        call.fvf = data->pMesh->GetFVF();
        call.options = data->pMesh->GetOptions();
        call.numMaterials = count;
        for (DWORD i = 0; i < count; ++i) {
            // Names are stored as strings, so the record does not rely on the loader's pointers
            // after this call returns.
            call.textures.push_back(materials[i].pTextureFilename ? materials[i].pTextureFilename : "(none)");
            call.effects.push_back(effects[i].pEffectFilename ? effects[i].pEffectFilename : "(none)");
        }
        // Adjacency holds three entries per face, one for each edge, with 0xFFFFFFFF where an edge
        // has no neighbour.
        for (DWORD i = 0; i < call.faces * 3; ++i) {
            call.adjacencyJoinsFaces = call.adjacencyJoinsFaces || adjacency[i] != 0xFFFFFFFF;
        }
        calls.push_back(call);
        D3DXMESHCONTAINER* container = new D3DXMESHCONTAINER{};
        container->MeshData.Type = D3DXMESHTYPE_MESH;
        container->MeshData.pMesh = data->pMesh;
        // The container keeps the mesh after this call, so it takes its own reference, which
        // DestroyMeshContainer releases.
        data->pMesh->AddRef();
        ++liveContainers;
        *out = container;
        return S_OK;
    }

    HRESULT DestroyFrame(LPD3DXFRAME frame) override
    {
        // Frees only this frame. Children, siblings and containers get their own calls as
        // D3DXFrameDestroy walks the tree.
        free(frame->Name);
        delete frame;
        --liveFrames;
        return S_OK;
    }

    HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER container) override
    {
        container->MeshData.pMesh->Release();
        delete container;
        --liveContainers;
        return S_OK;
    }

    // The live counts rise only on success and fall on destruction, while the made counts also
    // include refused requests and never fall by themselves.
    int liveFrames = 0;
    int liveContainers = 0;
    int framesMade = 0;
    int containersMade = 0;
    int refuseFrame = 0;
    int refuseContainer = 0;
    std::vector<ContainerCall> calls;
};

void FrameNames(const D3DXFRAME* frame, std::vector<std::string>& names)
{
    // The loop follows siblings and the recursion follows children, so a frame is listed before
    // its children and they before its next sibling. A with children B and C and sibling D gives
    // A, B, C, D.
    for (; frame != nullptr; frame = frame->pFrameSibling) {
        names.push_back(frame->Name ? frame->Name : "-");
        FrameNames(frame->pFrameFirstChild, names);
    }
}

void ModelFrameNames(const std::vector<corvane::xfile::FrameData>& frames, std::vector<std::string>& names)
{
    // Visits the parser's model in the same order as FrameNames and uses the same "-" for no name,
    // so the two lists can be compared directly.
    for (const corvane::xfile::FrameData& frame : frames) {
        names.push_back(frame.hasName ? frame.name : "-");
        ModelFrameNames(frame.children, names);
    }
}

class HierarchyLoad : public HeadlessDeviceTest {
protected:
    // Runs after every test in this fixture, so a leaked frame or container fails even a test that
    // never looks at the counts.
    void TearDown() override
    {
        EXPECT_EQ(allocator.liveFrames, 0);
        EXPECT_EQ(allocator.liveContainers, 0);
        HeadlessDeviceTest::TearDown();
    }

    // The result goes into root without freeing what was there. No user-data loader is given and
    // no animation controller is asked for.
    HRESULT Load(const std::string& path, DWORD options = D3DXMESH_MANAGED)
    {
        return D3DXLoadMeshHierarchyFromXA(path.c_str(), options, device, &allocator, nullptr, &root, nullptr);
    }

    std::string WriteTemporary(const std::string& name, const std::string& text) { return scratch.Write(name, text); }

    ScratchFolder scratch;

    void Destroy()
    {
        EXPECT_EQ(D3DXFrameDestroy(root, &allocator), S_OK);
        // Cleared so that later checks do not see a pointer to freed frames.
        root = nullptr;
    }

    RecordingAllocator allocator;
    LPD3DXFRAME root = nullptr;
};

TEST_F(HierarchyLoad, LoadsEveryWellFormedCorpusFileAsTheFileDescribesIt)
{
    for (const char* file : {"assimp/test_cube_text.x", "assimp/test_cube_binary.x", "assimp/test_cube_compressed.x",
                             "assimp/test.x", "assimp/kwxport_test_cubewithvcolors.x", "assimp/fromtruespace_bin32.x",
                             "assimp/anim_test.x", "assimp/BCN_Epileptic.X", "assimp/malformed_skinweights_oob.x",
                             "dxsdk/tiger.x", "dxsdk/lobby_skybox.x", "dxsdk/skysphere.x", "irrlicht/earth.x"}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = ReadWholeFile(kCorpus + file);
        corvane::xfile::SceneData model;
        ASSERT_EQ(corvane::xfile::ParseXFile(bytes.data(), bytes.size(), model), corvane::xfile::ParseStatus::Ok);
        // One allocator serves all the files in this loop, so the previous file's records must go
        // before the totals below are taken.
        allocator.calls.clear();
        ASSERT_EQ(Load(kCorpus + file), S_OK);
        ASSERT_NE(root, nullptr);

        std::vector<std::string> expected, loaded;
        // A single top-level frame with no loose mesh beside it is the root itself. In other
        // cases, such as two top-level frames or a mesh outside any frame, the loader adds an
        // unnamed root, listed first as "-".
        const bool ownRoot = !(model.frames.size() == 1 && model.meshes.empty());
        if (ownRoot) {
            expected.push_back("-");
        }
        ModelFrameNames(model.frames, expected);
        FrameNames(root, loaded);
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(root->pFrameSibling, nullptr);

        size_t meshes = 0, faces = 0;
        for (const ContainerCall& call : allocator.calls) {
            ++meshes;
            faces += call.faces;
            EXPECT_TRUE(call.adjacencyJoinsFaces) << call.name;
            EXPECT_EQ(call.textures.size(), call.numMaterials);
            EXPECT_EQ(call.options, static_cast<DWORD>(D3DXMESH_MANAGED));
        }
        // Without this, a load that produced no containers could pass the loop above without
        // checking anything.
        EXPECT_GT(meshes, 0u);
        // Exact equality holds because Destroy at the end of the previous pass brought the live
        // count back to 0.
        EXPECT_EQ(allocator.liveContainers, static_cast<int>(meshes));
        size_t modelFaces = 0;
        // Meshes can sit in frames at any depth, so a stack of pending frames reaches them all.
        // Visiting order does not matter for a sum.
        std::vector<const corvane::xfile::FrameData*> stack;
        for (const auto& frame : model.frames) {
            stack.push_back(&frame);
        }
        for (const auto& mesh : model.meshes) {
            // The attribute list holds one entry per face, so its size is the mesh's face count.
            modelFaces += mesh.attributes.size();
        }
        while (!stack.empty()) {
            const corvane::xfile::FrameData* frame = stack.back();
            stack.pop_back();
            for (const auto& mesh : frame->meshes) {
                modelFaces += mesh.attributes.size();
            }
            for (const auto& child : frame->children) {
                stack.push_back(&child);
            }
        }
        EXPECT_EQ(faces, modelFaces);
        Destroy();
    }
}

TEST_F(HierarchyLoad, PassesMaterialsVertexDataAndTextureNamesAsTheFileGivesThem)
{
    ASSERT_EQ(Load(kCorpus + "assimp/kwxport_test_cubewithvcolors.x"), S_OK);
    ASSERT_EQ(allocator.calls.size(), 1u);
    const ContainerCall& cube = allocator.calls[0];
    EXPECT_EQ(cube.name, "mesh_Box01");
    EXPECT_EQ(cube.fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    ASSERT_EQ(cube.numMaterials, 3u);
    // Each pair of backslashes in this literal is one character, so the expected name has doubled
    // backslashes. The loader must hand the name over as written in the file, without unescaping
    // it.
    EXPECT_EQ(cube.textures[0], "C:\\\\code\\\\sourceforge\\\\kwxport\\\\trunkMerged\\\\test\\\\data\\\\bottom.tga");
    Destroy();

    allocator.calls.clear();
    ASSERT_EQ(Load(kCorpus + "dxsdk/tiger.x"), S_OK);
    // A top-level mesh without a frame gets an unnamed root; tiger.x has no normals.
    EXPECT_EQ(root->Name, nullptr);
    ASSERT_NE(root->pMeshContainer, nullptr);
    EXPECT_EQ(allocator.calls.at(0).fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_TEX1));
    EXPECT_EQ(allocator.calls.at(0).textures, std::vector<std::string>{"tiger.bmp"});
    Destroy();

    // A small scene with a translated frame and a material that has an effect but no texture, so
    // both optional names can be checked on one container.
    const std::string effect =
        WriteTemporary("effect.x",
                       "xof 0303txt 0032\nFrame F { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }\n"
                       " Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                       "  MeshMaterialList { 1; 1; 0; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; EffectInstance { "
                       "\"glow.fx\"; } } } } }");
    allocator.calls.clear();
    ASSERT_EQ(Load(effect), S_OK);
    // The matrix is read row by row with the translation in the last row, so 5, 6, 7 land in _41,
    // _42 and _43.
    EXPECT_EQ(root->TransformationMatrix._41, 5.0f);
    EXPECT_EQ(root->TransformationMatrix._43, 7.0f);
    EXPECT_EQ(allocator.calls.at(0).effects, std::vector<std::string>{"glow.fx"});
    EXPECT_EQ(allocator.calls.at(0).textures, std::vector<std::string>{"(none)"});
    Destroy();
}

TEST_F(HierarchyLoad, UsesThirtyTwoBitIndicesWhenTheMeshNeedsThem)
{
    std::string text = "xof 0303txt 0032\nMesh big { 66000;\n";
    for (int v = 0; v < 66000; ++v) {
        // Lays the vertices on a grid 300 wide and 220 high, so no two share a position: vertex
        // 65999 is at (299, 219).
        text += std::to_string(v % 300) + ";" + std::to_string(v / 300) + ";0;,\n";
    }
    // Both triangles use vertex 65999, an index beyond the 65535 that 16 bits can hold.
    text += "; 2; 3;0,1,65999;, 3;0,65999,2;; }";
    ASSERT_EQ(Load(WriteTemporary("big.x", text)), S_OK);
    // Load asked only for D3DXMESH_MANAGED; the loader must add the 32-bit flag by itself.
    EXPECT_EQ(allocator.calls.at(0).options, static_cast<DWORD>(D3DXMESH_MANAGED | D3DXMESH_32BIT));
    EXPECT_EQ(allocator.calls.at(0).vertices, 66000u);
    Destroy();
}

TEST_F(HierarchyLoad, AFailedFrameOrContainerDestroysEverythingBuilt)
{
    for (int refuse = 1; refuse <= 4; ++refuse) {
        // The refusal is matched against the running count of requests, so the counts restart for
        // each load.
        allocator.framesMade = allocator.containersMade = 0;
        allocator.refuseFrame = refuse;
        // Each pass fails one frame later, leaving more of the tree to undo. The file must ask for
        // at least four frames, or a later pass would succeed.
        EXPECT_EQ(Load(kCorpus + "assimp/anim_test.x"), E_OUTOFMEMORY) << refuse;
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(allocator.liveFrames, 0);
        EXPECT_EQ(allocator.liveContainers, 0);
    }
    // Frame refusal must be off, or the loads below could fail before they reach the container
    // being tested.
    allocator.refuseFrame = 0;
    for (int refuse = 1; refuse <= 6; ++refuse) {
        allocator.framesMade = allocator.containersMade = 0;
        allocator.refuseContainer = refuse;
        // On the last pass five containers already exist when the sixth is refused, and all of
        // them must be destroyed along with their frames.
        EXPECT_EQ(Load(kCorpus + "dxsdk/lobby_skybox.x"), E_FAIL) << refuse;
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(allocator.liveFrames, 0);
        EXPECT_EQ(allocator.liveContainers, 0);
    }
}

TEST_F(HierarchyLoad, RejectsMalformedAndMissingFilesWithoutBuildingAnything)
{
    // The huge.x case declares 178956970 vertices but supplies one. The templates.x case parses
    // but holds neither frame nor mesh, so it gives E_FAIL instead of a parse error.
    const struct {
        std::string path;
        HRESULT expected;
    } cases[] = {
        {kCorpus + "assimp/empty.x", D3DXFERR_PARSEERROR},
        {kCorpus + "assimp/OV_GetNextToken", D3DXFERR_PARSEERROR},
        {WriteTemporary("huge.x", "xof 0303txt 0032\nMesh m { 178956970; 1;2;3;, }"), D3DXFERR_PARSEERROR},
        {WriteTemporary("name.x", "xof 0303txt 0032\nFrame " + std::string(100000, 'n') + " { }"), D3DXFERR_PARSEERROR},
        {WriteTemporary("templates.x",
                        "xof 0303txt 0032\ntemplate T { <11111111-2222-3333-4444-555555555555> DWORD a; }"),
         E_FAIL},
        {kCorpus + "assimp/no_such_file.x", D3DXFERR_FILENOTFOUND},
    };
    for (const auto& c : cases) {
        // Junk that is never dereferenced, so the null check below proves that the loader cleared
        // root itself.
        root = reinterpret_cast<LPD3DXFRAME>(1);
        // Only the last 20 characters of the path are printed, which needs every path in the table
        // to be at least that long.
        EXPECT_EQ(Load(c.path), c.expected) << c.path.substr(c.path.size() - 20);
        EXPECT_EQ(root, nullptr);
        // Refused requests count here as well, so 0 means that CreateFrame was not called at all.
        EXPECT_EQ(allocator.framesMade, 0);
    }
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXA(nullptr, 0, device, &allocator, nullptr, &root, nullptr), D3DERR_INVALIDCALL);
    // This path names a file that fails to parse, yet the null device decides the result.
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXA(cases[0].path.c_str(), 0, nullptr, &allocator, nullptr, &root, nullptr),
              D3DERR_INVALIDCALL);
    // Destroying an empty tree succeeds, but the allocator is still required, as the next call
    // shows.
    EXPECT_EQ(D3DXFrameDestroy(nullptr, &allocator), S_OK);
    EXPECT_EQ(D3DXFrameDestroy(nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(HierarchyLoad, FindsFilesWhateverTheirCaseAndSeparators)
{
    // The folder and file names differ in case from the spelling the corpus test uses for the same
    // file, and the separators are backslashes.
    ASSERT_EQ(Load(std::string(CORVANE_SHARED_DIR) + "\\DATA\\x\\Assimp\\TEST_CUBE_TEXT.X"), S_OK);
    Destroy();
}

} // namespace
} // namespace corvane::testing
