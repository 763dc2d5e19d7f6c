// PresizedMesh: room made by the Mesh's own growth, with the counts set back.
#include "scene/PresizedMesh.h"

bool PresizedMesh::Reserve(uint64_t vertexTotal, uint64_t faceTotal)
{
    if (vertexTotal > INT32_MAX || faceTotal > INT32_MAX) {
        return false;
    }
    const uint32_t extraVertices = vertexTotal > vertexCount ? uint32_t(vertexTotal - vertexCount) : 0;
    const uint32_t extraFaces = faceTotal > faceCount ? uint32_t(faceTotal - faceCount) : 0;
    if (AddVertices(extraVertices, nullptr) < 0) {
        return false;
    }
    vertexCount -= extraVertices;
    if (AddFaces(extraFaces, nullptr, 0) < 0) {
        return false;
    }
    faceCount -= extraFaces;
    return true;
}
