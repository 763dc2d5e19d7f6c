// Conversion of the benchmark's scanned mesh between the OBJ and .x forms.
#include "bench/viewer_startup/ModelFiles.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "tools/cargen/XFileWriter.h"

namespace corvane::bench {

namespace {

// Mirroring z turns right-handed coordinates into left-handed ones and back.
Vec3 MirroredZ(const Vec3& v) { return {v.x, v.y, -v.z}; }

} // namespace

// Works in place in two passes, the first finding the bounds and the second rewriting positions;
// indices and u, v stay as they were.
void FitAroundOrigin(corvane::testing::ObjMesh* mesh, float size)
{
    if (mesh->vertices.empty()) {
        return;
    }
    // The bounds start inverted, so the first vertex replaces both ends on each axis.
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const corvane::testing::ObjVertex& v : mesh->vertices) {
        const float p[3] = {v.x, v.y, v.z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    const float largest = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    // When all vertices coincide there is no extent to divide by, so the mesh keeps its position.
    if (largest <= 0) {
        return;
    }
    // One factor for all three axes keeps the proportions. With size 15 and a largest side running
    // from 2 to 6, scale is 3.75 and the ends land on -7.5 and 7.5.
    const float scale = size / largest;
    for (corvane::testing::ObjVertex& v : mesh->vertices) {
        v.x = (v.x - 0.5f * (low[0] + high[0])) * scale;
        v.y = (v.y - 0.5f * (low[1] + high[1])) * scale;
        v.z = (v.z - 0.5f * (low[2] + high[2])) * scale;
    }
}

MeshBuilder LeftHanded(const corvane::testing::ObjMesh& mesh)
{
    MeshBuilder builder;
    for (const corvane::testing::ObjVertex& v : mesh.vertices) {
        builder.AddVertex(MirroredZ({v.x, v.y, v.z}), v.u, v.v);
    }
    // Mirroring one axis reverses the winding, so corners 0, 1, 2 go in as 0, 2, 1. Leftover
    // indices short of a full triangle are dropped.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        builder.AddTriangle(mesh.indices[i], mesh.indices[i + 2], mesh.indices[i + 1], 0);
    }
    // Comes after the last triangle because the normals are averaged from the faces.
    builder.FinishNormals();
    return builder;
}

std::string XFileText(const MeshBuilder& mesh)
{
    ModelFrame frame;
    frame.name = "Model";
    frame.meshName = "model";
    frame.mesh = mesh;
    MeshMaterial material;
    material.name = "Matte";
    material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = 0.8;
    material.power = 10;
    material.specular[0] = material.specular[1] = material.specular[2] = 0.2;
    frame.materials.push_back(material);
    return WriteXFileText(frame);
}

// Undoes LeftHanded: z is negated again and b and c trade places, so a triangle stored as 0, 2, 1
// is written as 1, 3, 2 in reverse of storage, counting from 1.
std::string ObjText(const MeshBuilder& mesh)
{
    std::string text;
    char line[128];
    for (const MeshVertex& v : mesh.Vertices()) {
        const Vec3 p = MirroredZ(v.position);
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
        text += line;
    }
    for (const MeshVertex& v : mesh.Vertices()) {
        const Vec3 n = MirroredZ(v.normal);
        std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", n.x, n.y, n.z);
        text += line;
    }
    for (const MeshTriangle& t : mesh.Triangles()) {
        // One index serves position and normal alike; OBJ counts from 1.
        std::snprintf(line, sizeof line, "f %u//%u %u//%u %u//%u\n", t.a + 1, t.a + 1, t.c + 1, t.c + 1, t.b + 1,
                      t.b + 1);
        text += line;
    }
    return text;
}

} // namespace corvane::bench
