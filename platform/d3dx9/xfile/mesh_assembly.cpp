// Triangle fans and normal splits. Splits of one vertex are chained, so finding the
// copy for a (vertex, normal) corner walks only that vertex's own copies.
#include "platform/d3dx9/xfile/mesh_assembly.h"

namespace corvane::xfile {
namespace {

// Flattens polygons with per-corner normals into a triangle list where one index selects all
// attributes of a vertex. The vertex arrays are copied first, then each corner is mapped to a
// vertex with its normal, appending copies where needed, and finally the faces are fanned over the
// mapped corners. This value marks "no normal yet" and "no further copy".
constexpr uint32_t kNone = UINT32_MAX;

// Appends a copy of one vertex's values; an empty array means the attribute is absent and must
// stay empty.
template <typename T>
void CopyVertex(std::vector<T>& values, size_t width, uint32_t from)
{
    if (values.empty()) {
        return;
    }
    for (size_t i = 0; i < width; ++i) {
        values.push_back(values[from * width + i]);
    }
}

} // namespace

void AssembleMesh(const RawMesh& raw, MeshData& out)
{
    // faceStarts ends with the total corner count, so it has one entry more than there are faces
    // and must not be empty.
    const uint32_t faceCount = static_cast<uint32_t>(raw.faceStarts.size()) - 1;
    out.positions = raw.positions;
    out.texcoords = raw.texcoords;
    out.colors = raw.colors;
    out.vertexCount = raw.vertexCount;

    size_t triangleCount = 0;
    for (uint32_t f = 0; f < faceCount; ++f) {
        // A face of n corners gives n - 2 triangles. Fewer than two corners would wrap the
        // unsigned subtraction.
        triangleCount += raw.faceStarts[f + 1] - raw.faceStarts[f] - 2;
    }
    out.indices.reserve(triangleCount * 3);
    out.attributes.reserve(triangleCount);

    const bool splitNormals = !raw.normalCorners.empty();
    std::vector<uint32_t> cornerVertex;
    if (splitNormals) {
        // normalOf: the normal index an output vertex carries; nextCopy: the next copy
        // of the same source vertex.
        std::vector<uint32_t> normalOf(raw.vertexCount, kNone);
        std::vector<uint32_t> nextCopy(raw.vertexCount, kNone);
        cornerVertex.resize(raw.corners.size());
        for (size_t c = 0; c < raw.corners.size(); ++c) {
            const uint32_t source = raw.corners[c];
            const uint32_t normal = raw.normalCorners[c];
            uint32_t vertex = source;
            if (normalOf[source] == kNone) {
                normalOf[source] = normal;
            } else {
                // With 8 vertices, corners using vertex 5 with normals 2, 7 and 2 give 5, a new
                // vertex 8, and 5 again.
                while (normalOf[vertex] != normal && nextCopy[vertex] != kNone) {
                    vertex = nextCopy[vertex];
                }
                if (normalOf[vertex] != normal) {
                    const uint32_t copy = out.vertexCount++;
                    CopyVertex(out.positions, 3, source);
                    CopyVertex(out.texcoords, 2, source);
                    CopyVertex(out.colors, 1, source);
                    // Both arrays grow with vertexCount, so they stay indexable by output vertex.
                    normalOf.push_back(normal);
                    nextCopy.push_back(kNone);
                    nextCopy[vertex] = copy;
                    vertex = copy;
                }
            }
            cornerVertex[c] = vertex;
        }
        out.normals.assign(static_cast<size_t>(out.vertexCount) * 3, 0.0f);
        for (uint32_t v = 0; v < out.vertexCount; ++v) {
            // Vertices that no corner uses keep a zero normal.
            if (normalOf[v] == kNone) {
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                out.normals[v * 3 + i] = raw.normals[normalOf[v] * 3 + i];
            }
        }
    } else {
        out.normals = raw.vertexNormals;
    }
    const std::vector<uint32_t>& vertices = splitNormals ? cornerVertex : raw.corners;

    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint32_t first = raw.faceStarts[f];
        const uint32_t end = raw.faceStarts[f + 1];
        const uint32_t material = raw.faceMaterials.empty() ? 0 : raw.faceMaterials[f];
        // A quad with corners 0 to 3 yields (0, 1, 2) and (0, 2, 3).
        for (uint32_t c = first + 1; c + 1 < end; ++c) {
            out.indices.push_back(vertices[first]);
            out.indices.push_back(vertices[c]);
            out.indices.push_back(vertices[c + 1]);
            out.attributes.push_back(material);
        }
    }
}

} // namespace corvane::xfile
