// SceneObject: one placement of a Mesh or a HierarchyModel in the world. The Scene owns
// both the object and what it points to; several objects may share one model.
#pragma once

#include "platform/d3dx9.h"

class HierarchyModel;
class Mesh;

class SceneObject {
public:
    // Identity placement; exactly one of mesh and model is set.
    explicit SceneObject(Mesh* placedMesh);
    explicit SceneObject(HierarchyModel* placedModel);
    // Frees nothing that the object points to.
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    D3DXMATRIX worldMatrix;
    Mesh* mesh;            // not owned
    HierarchyModel* model; // not owned
};
