// Random broken meshes through every mesh operation: indices beyond the vertices, NaN and
// repeated positions, degenerate and duplicate faces, huge attribute ids and adjacency
// garbage must give an error or a cleaned result, never a crash or a stray write (the
// sanitizer build runs this test).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/MeshTestSupport.h"

namespace corvane::testing {
namespace {

// Every triangle drawn so far names only existing vertices; forgets the draws.
void ExpectDrawsWithin(RecordingDevice& device, DWORD vertexCount)
{
    for (const RecordedDraw& draw : device.draws) {
        for (const auto& face : draw.triangles) {
            for (uint32_t index : face) {
                EXPECT_LT(index, vertexCount);
            }
        }
    }
    // Draws left here would be measured against the vertex count of the next mesh, which may be
    // smaller.
    device.draws.clear();
}

TEST(MeshBadInputTest, BrokenMeshesFailCleanlyOrAreCleaned)
{
    RecordingDevice device;
    // The fixed seed gives the same number sequence on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(20270101);
    for (int round = 0; round < 300; ++round) {
        const uint32_t vertexCount = 3 + random() % 12;
        const uint32_t faceCount = 1 + random() % 20;
        std::vector<TexturedVertex> vertices(vertexCount);
        for (TexturedVertex& v : vertices) {
            // Few distinct positions, so faces repeat, touch and fold.
            v = {float(random() % 3), float(random() % 3), float(random() % 2), float(random() % 2), 0};
            if (random() % 40 == 0) {
                v.y = NAN;
            }
        }
        std::vector<uint32_t> indices(faceCount * 3);
        for (uint32_t& i : indices) {
            // About one corner in ten draws from a range five wider: with 3 vertices it gets 0 to
            // 7, where 3 to 7 name no vertex.
            i = random() % (vertexCount + (random() % 10 == 0 ? 5 : 0));
        }
        std::vector<DWORD> attributes(faceCount);
        for (DWORD& a : attributes) {
            // A quarter of the faces get ids from 0xFFFFFFF0 to 0xFFFFFFFF, which would break code
            // that sizes an array by the largest id or adds one to it.
            a = random() % 4 == 0 ? 0xFFFFFFF0u + random() % 16 : random() % 3;
        }
        ID3DXMesh* mesh = MakeMesh(&device, kTexturedFVF, vertices, indices, attributes);
        if (!mesh) {
            continue;
        }

        std::vector<DWORD> adjacency(faceCount * 3);
        // This fails when an index is out of range. The later calls then get made-up adjacency:
        // about a third arbitrary 32-bit values, the rest real face numbers that need not point
        // back at each other.
        if (FAILED(mesh->GenerateAdjacency(0.5f, adjacency.data()))) {
            for (DWORD& a : adjacency) {
                a = random() % 3 == 0 ? random() : random() % faceCount;
            }
        }
        D3DXValidMesh(mesh, adjacency.data(), nullptr);
        std::vector<DWORD> cleanedAdjacency(faceCount * 3);
        ID3DXMesh* cleaned = nullptr;
        // The output array is sized by the input's faces, which is enough only while cleaning adds
        // none, as checked below.
        const HRESULT clean =
            D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, adjacency.data(), &cleaned, cleanedAdjacency.data(), nullptr);
        if (SUCCEEDED(clean)) {
            EXPECT_LE(cleaned->GetNumFaces(), faceCount);
            ID3DXPMesh* pmesh = nullptr;
            if (SUCCEEDED(D3DXGeneratePMesh(cleaned, cleanedAdjacency.data(), nullptr, nullptr, 1, D3DXMESHSIMP_FACE,
                                            &pmesh))) {
                pmesh->SetNumFaces(0);
                for (uint32_t index : IndicesOf(pmesh)) {
                    EXPECT_LT(index, pmesh->GetNumVertices());
                }
                pmesh->OptimizeBaseLOD(D3DXMESHOPT_VERTEXCACHE, nullptr);
                // No mesh here has this many vertices, so the draws are checked against the count
                // the mesh itself reports afterwards.
                pmesh->SetNumVertices(0xFFFFFFFFu);
                for (DWORD a = 0; a < 4; ++a) {
                    pmesh->DrawSubset(a);
                }
                ExpectDrawsWithin(device, pmesh->GetNumVertices());
                pmesh->Release();
            }
            cleaned->Release();
        } else {
            EXPECT_EQ(clean, D3DXERR_INVALIDMESH);
        }
        // Distinct positions lie at least 1 apart, so a tolerance of 0.5 joins only equal ones.
        D3DXWELDEPSILONS epsilons{};
        epsilons.Position = 0.5f;
        // Runs on the uncleaned mesh even when cleaning failed, with one array as both input and
        // output adjacency.
        D3DXWeldVertices(mesh, 0, &epsilons, adjacency.data(), adjacency.data(), nullptr, nullptr);
        mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_COMPACT, adjacency.data(), adjacency.data(),
                              nullptr, nullptr);
        for (DWORD a : attributes) {
            mesh->DrawSubset(a);
        }
        ExpectDrawsWithin(device, mesh->GetNumVertices());
        mesh->Release();
    }
    // The one reference left is the device's own; a higher count means some round leaked a mesh.
    EXPECT_EQ(device.references, 1u);
}

} // namespace
} // namespace corvane::testing
