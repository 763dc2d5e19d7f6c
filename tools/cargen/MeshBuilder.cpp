// Vertex and triangle collection of generated meshes, and the shape helpers.
#include "tools/cargen/MeshBuilder.h"

#include <cmath>

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalized(const Vec3& a)
{
    double length = std::sqrt(Dot(a, a));
    if (length == 0) {
        return a;
    }
    return a * (1.0 / length);
}

uint32_t MeshBuilder::AddVertex(const Vec3& position, double u, double v)
{
    vertices.push_back({position, {0, 0, 0}, u, v});
    smooth.push_back(true);
    return static_cast<uint32_t>(vertices.size() - 1);
}

uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec3& normal, double u, double v)
{
    vertices.push_back({position, Normalized(normal), u, v});
    smooth.push_back(false);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t material)
{
    triangles.push_back({a, b, c, material});
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t material)
{
    AddTriangle(a, b, c, material);
    AddTriangle(a, c, d, material);
}

void MeshBuilder::FinishNormals()
{
    std::vector<Vec3> sums(vertices.size());
    for (const MeshTriangle& t : triangles) {
        // The cross product's length is twice the area: larger triangles weigh more.
        Vec3 n =
            Cross(vertices[t.b].position - vertices[t.a].position, vertices[t.c].position - vertices[t.a].position);
        for (uint32_t index : {t.a, t.b, t.c}) {
            sums[index] = sums[index] + n;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (smooth[i]) {
            vertices[i].normal = Normalized(sums[i]);
            smooth[i] = false;
        }
    }
}

void MeshBuilder::MirrorX()
{
    for (MeshVertex& vertex : vertices) {
        vertex.position.x = -vertex.position.x;
        vertex.normal.x = -vertex.normal.x;
    }
    for (MeshTriangle& t : triangles) {
        std::swap(t.b, t.c);
    }
}

void MeshBuilder::Scale(double factor)
{
    for (MeshVertex& vertex : vertices) {
        vertex.position = vertex.position * factor;
    }
}

void MeshBuilder::BoxFaceCorners(const Vec3& low, const Vec3& high, int face, Vec3 corners[4])
{
    const double x0 = low.x, y0 = low.y, z0 = low.z;
    const double x1 = high.x, y1 = high.y, z1 = high.z;
    // Corner 0 is the top left of the face seen from outside with +Y up (for the
    // horizontal faces, with +Z away from the viewer); the others follow clockwise.
    switch (face) {
    case 0: // -X, seen from -X: +Z is to the left
        corners[0] = {x0, y1, z1};
        corners[1] = {x0, y1, z0};
        corners[2] = {x0, y0, z0};
        corners[3] = {x0, y0, z1};
        break;
    case 1: // +X
        corners[0] = {x1, y1, z0};
        corners[1] = {x1, y1, z1};
        corners[2] = {x1, y0, z1};
        corners[3] = {x1, y0, z0};
        break;
    case 2: // -Y, seen from below
        corners[0] = {x0, y0, z0};
        corners[1] = {x1, y0, z0};
        corners[2] = {x1, y0, z1};
        corners[3] = {x0, y0, z1};
        break;
    case 3: // +Y, seen from above
        corners[0] = {x0, y1, z1};
        corners[1] = {x1, y1, z1};
        corners[2] = {x1, y1, z0};
        corners[3] = {x0, y1, z0};
        break;
    case 4: // -Z, the face toward the viewer in the default view direction
        corners[0] = {x0, y1, z0};
        corners[1] = {x1, y1, z0};
        corners[2] = {x1, y0, z0};
        corners[3] = {x0, y0, z0};
        break;
    default: // +Z, seen from +Z: +X is to the left
        corners[0] = {x1, y1, z1};
        corners[1] = {x0, y1, z1};
        corners[2] = {x0, y0, z1};
        corners[3] = {x1, y0, z1};
        break;
    }
}
