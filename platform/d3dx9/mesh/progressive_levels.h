// The levels of a progressive mesh: vertices ordered so that every level uses a prefix
// of them, and the faces of any level rebuilt from the full mesh and the collapses.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/progressive_levels.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/simplify.h"

namespace corvane::mesh {

class ProgressiveLevels {
public:
    ProgressiveLevels() = default;
    // sequence describes the mesh of faceCount triangles over vertexCount vertices.
    ProgressiveLevels(const CollapseSequence& sequence, uint32_t vertexCount, uint32_t faceCount);

    // New vertex i is old vertex VertexOrder()[i]: vertices that stay come first, then the
    // removed ones, latest removed first.
    const std::vector<uint32_t>& VertexOrder() const { return vertexOrder_; }
    // Level 0 is the full mesh, level LevelCount() - 1 the smallest.
    uint32_t LevelCount() const { return uint32_t(facesAt_.size()); }
    uint32_t FacesAt(uint32_t level) const { return facesAt_[level]; }
    uint32_t VerticesAt(uint32_t level) const { return verticesAt_[level]; }
    // The finest level with at most `faces` faces (vertices); the smallest level when none.
    uint32_t LevelForFaces(uint32_t faces) const;
    uint32_t LevelForVertices(uint32_t vertices) const;
    bool FaceAlive(uint32_t face, uint32_t level) const { return faceStep_[face] >= level; }

    // Writes, for every face of fullIndices (in the new vertex numbering), its corners at
    // the level: each vertex beyond the level's vertex count follows its parents down.
    void IndicesAt(uint32_t level, const uint32_t* fullIndices, uint32_t* out) const;

private:
    std::vector<uint32_t> vertexOrder_;
    std::vector<uint32_t> parent_;   // new numbering; for vertices that stay, themselves
    std::vector<uint32_t> faceStep_; // step that removes the face; kNeverRemoved
    std::vector<uint32_t> facesAt_, verticesAt_;
};

} // namespace corvane::mesh
