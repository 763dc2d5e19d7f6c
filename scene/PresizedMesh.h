// PresizedMesh: a Mesh whose vertex and triangle arrays are given their room once,
// before a world mesh's surfaces are appended one after another; otherwise each append
// would copy everything appended before it.
#pragma once

#if !defined(CORVANE_INSIDE_SCENE)
#error "scene/PresizedMesh.h is internal to corvane_scene: include scene/Scene.h"
#endif

#include <cstdint>

#include "scene/Mesh.h"

class PresizedMesh : public Mesh {
public:
    // Room for vertexTotal vertices and faceTotal triangles in all, counts unchanged;
    // false when the arrays cannot grow that far (nothing then changes but the room).
    bool Reserve(uint64_t vertexTotal, uint64_t faceTotal);
};
