// Sampling-based Hausdorff distance with exact point-to-triangle distances.
#include "bench/mesh_pipeline/Hausdorff.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace corvane::bench {

namespace {

// Estimates how far two triangle meshes lie apart by measuring points of each one against the
// nearest triangle of the other. OneSided builds a TriangleGrid over the target mesh, feeds it the
// source's vertices and then random surface points, and keeps the largest distance. The grid
// narrows each query to nearby triangles, and ClosestOnTriangle supplies the exact point on each
// candidate. HausdorffDistance runs this in both directions. Positions are stored as floats, but
// the arithmetic is in double.
struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

V3 Vertex(const TriangleSoup& m, uint32_t i)
{
    return {m.positions[3 * i], m.positions[3 * i + 1], m.positions[3 * i + 2]};
}

// Closest point on triangle abc to p (Ericson, "Real-Time Collision Detection", 5.1.5).
V3 ClosestOnTriangle(V3 p, V3 a, V3 b, V3 c)
{
    const V3 ab = b - a, ac = c - a, ap = p - a;
    // Projections of p on the two edges leaving a; both non-positive means a itself is the closest
    // point.
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) {
        return a;
    }
    const V3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        return b;
    }
    // Scaled barycentric weight of c; when it is not positive, p projects on or beyond edge ab.
    // With a=(0,0), b=(4,0), c=(0,4) and p=(1,-2), d1=4, d3=-12 and vc=-128, so the step along ab
    // is 4/16 and the result is (1,0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        return a + ab * (d1 / (d1 - d3));
    }
    const V3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) {
        return c;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        return a + ac * (d2 / (d2 - d6));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // The vertex and edge regions have returned by now, so p projects inside the face and the
    // three weights are normalised to sum to one.
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

class TriangleGrid {
public:
    explicit TriangleGrid(const TriangleSoup& mesh) : mesh_(mesh)
    {
        const size_t triangles = mesh.indices.size() / 3;
        low_ = {INFINITY, INFINITY, INFINITY};
        V3 high{-INFINITY, -INFINITY, -INFINITY};
        for (size_t i = 0; i < mesh.positions.size() / 3; ++i) {
            const V3 p = Vertex(mesh, uint32_t(i));
            low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y), std::min(low_.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const V3 size = high - low_;
        const double volume = std::max(size.x, 1e-9) * std::max(size.y, 1e-9) * std::max(size.z, 1e-9);
        // Aims at about one cell per triangle of the bounding box's volume.
        cell_ = std::cbrt(volume / std::max<size_t>(1, triangles));
        // A flat mesh has almost no volume, which would make the cells tiny and the grid huge.
        // This floor limits an axis to about 513 cells: a 100 x 100 sheet gets cells of at least
        // 100/512.
        cell_ = std::max(cell_, std::max({size.x, size.y, size.z}) / 512.0);
        for (int a = 0; a < 3; ++a) {
            const double extent = a == 0 ? size.x : a == 1 ? size.y : size.z;
            dims_[a] = std::max(1, int(extent / cell_) + 1);
        }
        cells_.resize(size_t(dims_[0]) * dims_[1] * dims_[2]);
        for (uint32_t t = 0; t < triangles; ++t) {
            V3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
            for (int k = 0; k < 3; ++k) {
                const V3 p = Vertex(mesh, mesh.indices[3 * t + k]);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            // Registers the triangle in every cell its bounding box overlaps. That can include
            // cells it does not touch, but it cannot miss one it does, which the early stop in
            // Distance depends on.
            int a[3], b[3];
            CellOf(lo, a);
            CellOf(hi, b);
            for (int x = a[0]; x <= b[0]; ++x) {
                for (int y = a[1]; y <= b[1]; ++y) {
                    for (int z = a[2]; z <= b[2]; ++z) {
                        cells_[Index(x, y, z)].push_back(t);
                    }
                }
            }
        }
        stamp_.assign(triangles, 0);
    }

    // Searches cube-shaped shells of cells outward from the query's cell. It writes to the stamps,
    // so concurrent queries on one grid would interfere.
    double Distance(V3 p)
    {
        ++clock_;
        int c[3];
        CellOf(p, c);
        double best = INFINITY;
        const int maxRing = std::max({dims_[0], dims_[1], dims_[2]});
        for (int r = 0; r <= maxRing; ++r) {
            for (int x = c[0] - r; x <= c[0] + r; ++x) {
                for (int y = c[1] - r; y <= c[1] + r; ++y) {
                    for (int z = c[2] - r; z <= c[2] + r; ++z) {
                        // Keeps only the surface of the cube; its inside was covered by smaller r.
                        if (std::max({std::abs(x - c[0]), std::abs(y - c[1]), std::abs(z - c[2])}) != r) {
                            continue;
                        }
                        if (x < 0 || y < 0 || z < 0 || x >= dims_[0] || y >= dims_[1] || z >= dims_[2]) {
                            continue;
                        }
                        for (uint32_t t : cells_[Index(x, y, z)]) {
                            // A triangle spanning several cells is tested once per query.
                            if (stamp_[t] == clock_) {
                                continue;
                            }
                            stamp_[t] = clock_;
                            const V3 q = ClosestOnTriangle(p, Vertex(mesh_, mesh_.indices[3 * t]),
                                                           Vertex(mesh_, mesh_.indices[3 * t + 1]),
                                                           Vertex(mesh_, mesh_.indices[3 * t + 2]));
                            best = std::min(best, std::sqrt(Dot(p - q, p - q)));
                        }
                    }
                }
            }
            // Every triangle not yet seen lies at least r cells away from the query's cell.
            if (best <= r * cell_) {
                // The first hit is not enough, since a nearer triangle may sit in the next shell.
                // With cells of 2 and a best of 3, the search continues through r = 2, where 3 <=
                // 4. The bound also holds for points outside the box, as they are no nearer to its
                // contents than their clamped position is.
                break;
            }
        }
        return best;
    }

private:
    void CellOf(V3 p, int out[3]) const
    {
        const double v[3] = {p.x - low_.x, p.y - low_.y, p.z - low_.z};
        for (int a = 0; a < 3; ++a) {
            // Query points may lie outside the target's box, so they are moved to the nearest
            // border cell.
            out[a] = std::clamp(int(v[a] / cell_), 0, dims_[a] - 1);
        }
    }
    // Widening z first keeps the product out of int arithmetic.
    size_t Index(int x, int y, int z) const { return (size_t(z) * dims_[1] + y) * dims_[0] + x; }

    // Held by reference, so the mesh must outlive the grid and stay unchanged.
    const TriangleSoup& mesh_;
    V3 low_;
    double cell_;
    int dims_[3];
    std::vector<std::vector<uint32_t>> cells_;
    // Per triangle, the clock_ value of the last query that tested it; this avoids clearing a
    // visited list for each query.
    std::vector<uint32_t> stamp_;
    uint32_t clock_ = 0;
};

double OneSided(const TriangleSoup& from, const TriangleSoup& to, uint32_t samples)
{
    TriangleGrid grid(to);
    double worst = 0;
    // Vertices are measured whatever the sample count, so corners and spikes are not left to
    // chance.
    for (size_t i = 0; i < from.positions.size() / 3; ++i) {
        worst = std::max(worst, grid.Distance(Vertex(from, uint32_t(i))));
    }
    const size_t triangles = from.indices.size() / 3;
    std::vector<double> cumulative(triangles);
    double total = 0;
    for (size_t t = 0; t < triangles; ++t) {
        const V3 a = Vertex(from, from.indices[3 * t]), b = Vertex(from, from.indices[3 * t + 1]),
                 c = Vertex(from, from.indices[3 * t + 2]);
        const V3 n = Cross(b - a, c - a);
        // Twice the triangle's area; the common factor cancels out in the selection below.
        total += std::sqrt(Dot(n, n));
        cumulative[t] = total;
    }
    // The fixed seed makes repeated runs draw the same sequence.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (uint32_t s = 0; s < samples && total > 0; ++s) {
        // Picks triangles in proportion to area. Running totals of 2, 2 and 8 with a draw of 0.5
        // look up 4 and give triangle 2; the zero-area triangle 1 is passed over.
        const size_t t =
            std::lower_bound(cumulative.begin(), cumulative.end(), unit(random) * total) - cumulative.begin();
        double u = unit(random), v = unit(random);
        // Folds the outer half of the parallelogram back onto the triangle, keeping the points
        // uniform: (0.8, 0.7) becomes (0.2, 0.3).
        if (u + v > 1) {
            u = 1 - u;
            v = 1 - v;
        }
        const V3 a = Vertex(from, from.indices[3 * t]), b = Vertex(from, from.indices[3 * t + 1]),
                 c = Vertex(from, from.indices[3 * t + 2]);
        worst = std::max(worst, grid.Distance(a + (b - a) * u + (c - a) * v));
    }
    return worst;
}

} // namespace

double HausdorffDistance(const TriangleSoup& a, const TriangleSoup& b, uint32_t samplesPerMesh)
{
    // Both directions are needed: a small patch cut from a large mesh is at distance zero from it,
    // while the large mesh reaches far from the patch.
    return std::max(OneSided(a, b, samplesPerMesh), OneSided(b, a, samplesPerMesh));
}

double BoundingBoxDiagonal(const TriangleSoup& mesh)
{
    // With no positions these bounds stay infinite, and so does the returned length.
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], double(mesh.positions[i]));
        hi[i % 3] = std::max(hi[i % 3], double(mesh.positions[i]));
    }
    const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace corvane::bench
