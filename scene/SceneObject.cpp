// SceneObject: construction of a placement.
#include "scene/SceneObject.h"

// Exactly one pointer is set, because Scene::Render tests mesh first and reaches the model only
// when mesh is null.
SceneObject::SceneObject(Mesh* placedMesh) : mesh(placedMesh), model(nullptr) { D3DXMatrixIdentity(&worldMatrix); }

SceneObject::SceneObject(HierarchyModel* placedModel) : mesh(nullptr), model(placedModel)
{
    D3DXMatrixIdentity(&worldMatrix);
}

SceneObject::~SceneObject() = default;
