// The start-up benchmark's model: a scanned OBJ mesh turned into the viewer's start-up
// model (a text .x file, left-handed) and written back as an OBJ (right-handed) for a peer
// that reads no .x files, both holding the same triangles and normals.
#pragma once

#include <string>

#include "tests/support/ObjReader.h"
#include "tools/cargen/MeshBuilder.h"

namespace corvane::bench {

// Moves and scales the mesh so that its bounding box is centred on the origin with its
// largest side size long: a scan's own units are rarely the scale of the viewer's view.
void FitAroundOrigin(corvane::testing::ObjMesh* mesh, float size);

// The OBJ mesh in the viewer's left-handed space: z negated and two corners of each
// triangle swapped, so faces stay clockwise seen from outside; normals are the
// area-weighted average of the faces around each vertex.
MeshBuilder LeftHanded(const corvane::testing::ObjMesh& mesh);

// The mesh as an .x file of one frame and one material.
std::string XFileText(const MeshBuilder& mesh);

// The mesh back in right-handed space as OBJ text: positions, normals, triangles.
std::string ObjText(const MeshBuilder& mesh);

} // namespace corvane::bench
