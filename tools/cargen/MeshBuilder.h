// Collects the vertices and triangles of one mesh of a generated model: positions,
// normals, texture coordinates and a material index per triangle, with helpers for the
// shapes the generators are made of (lofted rings, surfaces of revolution, boxes).
// Triangles run clockwise as seen from outside, the front-face order of the renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, double s);
Vec3 Cross(const Vec3& a, const Vec3& b);
double Dot(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& a);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    double u = 0;
    double v = 0;
};

struct MeshTriangle {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    uint32_t material = 0;
};

// A material as the .x and world writers store it. Colours are red, green, blue (alpha
// in diffuse); an empty texture name means an untextured material.
struct MeshMaterial {
    std::string name;
    double diffuse[4] = {1, 1, 1, 1};
    double power = 0;
    double specular[3] = {0, 0, 0};
    double emissive[3] = {0, 0, 0};
    std::string texture;
};

class MeshBuilder {
public:
    // A vertex whose normal is the area-weighted average of the triangles that use it,
    // worked out by FinishNormals.
    uint32_t AddVertex(const Vec3& position, double u, double v);
    // A vertex with a fixed normal (hard edges, flat caps).
    uint32_t AddVertex(const Vec3& position, const Vec3& normal, double u, double v);

    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t material);
    // Two triangles (a, b, c) and (a, c, d): the corners in clockwise order from outside.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t material);

    // Joins consecutive rings of vertex indices with quads. Each ring lists its points
    // clockwise as seen looking from the last ring toward the first one;
    // closed rings also join their last point to their first. materialOf(ring, segment)
    // gives the material of the quad between ring and ring + 1, segment and segment + 1.
    template <typename MaterialOf>
    void JoinRings(const std::vector<std::vector<uint32_t>>& rings, bool closed, MaterialOf materialOf)
    {
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const std::vector<uint32_t>& near = rings[r];
            const std::vector<uint32_t>& far = rings[r + 1];
            size_t segments = closed ? near.size() : near.size() - 1;
            for (size_t s = 0; s < segments; ++s) {
                size_t t = (s + 1) % near.size();
                AddQuad(near[s], near[t], far[t], far[s], materialOf(r, s));
            }
        }
    }

    // A box between two corners with flat faces; uvOf(face, corner) gives the texture
    // coordinates of the corners (face 0..5: -X, +X, -Y, +Y, -Z, +Z; corner 0..3).
    template <typename UvOf>
    void AddBox(const Vec3& low, const Vec3& high, uint32_t material, UvOf uvOf)
    {
        const Vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (int face = 0; face < 6; ++face) {
            Vec3 corners[4];
            BoxFaceCorners(low, high, face, corners);
            uint32_t first = 0;
            for (int corner = 0; corner < 4; ++corner) {
                double uv[2];
                uvOf(face, corner, uv);
                uint32_t index = AddVertex(corners[corner], normals[face], uv[0], uv[1]);
                if (corner == 0) {
                    first = index;
                }
            }
            AddQuad(first, first + 1, first + 2, first + 3, material);
        }
    }

    // Normals of the vertices added without one.
    void FinishNormals();

    // Mirrors x to -x (positions and normals) and swaps two corners of every triangle so
    // that they stay clockwise from outside.
    void MirrorX();

    // Scales every position about the origin (normals keep their directions).
    void Scale(double factor);

    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    const std::vector<MeshTriangle>& Triangles() const { return triangles; }

private:
    static void BoxFaceCorners(const Vec3& low, const Vec3& high, int face, Vec3 corners[4]);

    std::vector<MeshVertex> vertices;
    std::vector<bool> smooth;
    std::vector<MeshTriangle> triangles;
};
