// The start-up benchmark's model conversion: faces that the viewer culls as back faces,
// normals pointing inward or a mirrored model would all still load and time, so these
// tests look at orientation and at the way back to the peer's right-handed OBJ.
#include "bench/viewer_startup/ModelFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// A cube around (1, 2, 3) whose quads run counter-clockwise seen from outside, the OBJ
// convention of a right-handed space.
constexpr const char* kCube =
    "v 0 1 2\nv 2 1 2\nv 2 3 2\nv 0 3 2\nv 0 1 4\nv 2 1 4\nv 2 3 4\nv 0 3 4\n"
    "f 5 6 7 8\nf 1 4 3 2\nf 2 3 7 6\nf 1 5 8 4\nf 4 8 7 3\nf 1 2 6 5\n";

ObjMesh ReadText(const std::string& text)
{
    ScratchFolder folder;
    ObjMesh mesh;
    EXPECT_TRUE(ReadObj(folder.Write("mesh.obj", text), &mesh));
    return mesh;
}

Vec3 Centre(const std::vector<MeshVertex>& vertices)
{
    Vec3 sum;
    for (const MeshVertex& v : vertices) {
        sum = sum + v.position;
    }
    return sum * (1.0 / static_cast<double>(vertices.size()));
}

TEST(ModelFilesTest, LeftHandedFacesAndNormalsPointOutward)
{
    const MeshBuilder mesh = corvane::bench::LeftHanded(ReadText(kCube));
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(mesh.Triangles().size(), 12u);
    // Mirrored in z: the cube around (1, 2, 3) is now around (1, 2, -3).
    const Vec3 centre = Centre(vertices);
    EXPECT_NEAR(centre.z, -3, 1e-9);
    for (const MeshTriangle& t : mesh.Triangles()) {
        // Clockwise seen from outside in a left-handed space: this cross product points out.
        const Vec3& a = vertices[t.a].position;
        const Vec3 face = Cross(vertices[t.b].position - a, vertices[t.c].position - a);
        EXPECT_GT(Dot(face, a - centre), 0) << "triangle " << t.a << " " << t.b << " " << t.c;
    }
    for (const MeshVertex& v : vertices) {
        EXPECT_NEAR(Dot(v.normal, v.normal), 1, 1e-9);
        EXPECT_GT(Dot(v.normal, v.position - centre), 0);
    }
}

TEST(ModelFilesTest, ObjTextGivesThePeerTheOriginalMeshWithOutwardNormals)
{
    const ObjMesh original = ReadText(kCube);
    const std::string text = corvane::bench::ObjText(corvane::bench::LeftHanded(original));
    const ObjMesh back = ReadText(text);
    ASSERT_EQ(back.vertices.size(), original.vertices.size());
    for (size_t i = 0; i < original.vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(back.vertices[i].x, original.vertices[i].x);
        EXPECT_FLOAT_EQ(back.vertices[i].y, original.vertices[i].y);
        EXPECT_FLOAT_EQ(back.vertices[i].z, original.vertices[i].z);
    }
    EXPECT_EQ(back.indices, original.indices); // the same corners in the same turning order

    std::istringstream lines(text);
    std::string line;
    size_t normal = 0;
    while (std::getline(lines, line)) {
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "vn %f %f %f", &x, &y, &z) != 3) {
            continue;
        }
        ASSERT_LT(normal, original.vertices.size());
        const auto& p = original.vertices[normal++];
        EXPECT_GT(x * (p.x - 1) + y * (p.y - 2) + z * (p.z - 3), 0) << line;
    }
    EXPECT_EQ(normal, original.vertices.size());
}

TEST(ModelFilesTest, FitAroundOriginCentresTheBoxAndScalesItsLargestSide)
{
    ObjMesh mesh = ReadText("v 1 2 3\nv 3 6 4\nf 1 2 1\n");
    corvane::bench::FitAroundOrigin(&mesh, 10);
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, -2.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, -5);
    EXPECT_FLOAT_EQ(mesh.vertices[0].z, -1.25f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].x, 2.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].y, 5);
    EXPECT_FLOAT_EQ(mesh.vertices[1].z, 1.25f);
}

TEST(ModelFilesTest, FitAroundOriginLeavesAMeshOfOnePointAsItIs)
{
    ObjMesh mesh = ReadText("v 1 2 3\nf 1 1 1\n");
    corvane::bench::FitAroundOrigin(&mesh, 10);
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 1);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, 2);
    EXPECT_FLOAT_EQ(mesh.vertices[0].z, 3);
}

} // namespace
} // namespace corvane::testing
