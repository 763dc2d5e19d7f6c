// Scene: drawing one frame, and the sky box around the camera.
#include "camera/Camera.h"
#include "scene/HierarchyModel.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"

namespace {

// The sky box hangs this far above the camera.
constexpr float SKY_BOX_RAISE = 1.3f;

} // namespace

void Scene::Render(Camera* camera)
{
    if (device == nullptr) {
        return;
    }
    // A world matrix that scales would also change the length of the normals and so the
    // brightness; this makes Direct3D bring them back to unit length before lighting.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    // The sky goes first and writes no depth, so every object drawn afterwards covers it.
    RenderSkyBox(camera);
    for (uint32_t i = 0; i < lightCount; ++i) {
        device->SetLight(i, &lights[i]);
        device->LightEnable(i, TRUE);
    }
    for (uint32_t o = 0; o < objectCount; ++o) {
        SceneObject* object = objects[o];
        if (object->mesh != nullptr) {
            device->SetTransform(D3DTS_WORLD, &object->worldMatrix);
            // Mesh::DrawSubset leaves the vertex format to its caller, so it must be set here for
            // each mesh.
            device->SetFVF(object->mesh->GetFVF());
        } else if (object->model != nullptr) {
            object->model->SetWorldMatrix(&object->worldMatrix, true);
        } else {
            continue;
        }
        // Every id of the scene, used by the object or not: an unused subset draws nothing.
        for (uint32_t id = 0; id < attributeCount; ++id) {
            const AttributePair& pair = attributes[id];
            // An index of -1 selects the default material here and no texture below, so nothing
            // carries over from the id drawn before.
            device->SetMaterial(pair.materialIndex >= 0 ? &materials[pair.materialIndex] : &defaultMaterial);
            device->SetTexture(0, pair.textureIndex >= 0 ? textures[pair.textureIndex]->texture : nullptr);
            if (object->mesh != nullptr) {
                object->mesh->DrawSubset(id);
            } else {
                object->model->Draw(int32_t(id));
            }
        }
    }
    for (uint32_t i = 0; i < lightCount; ++i) {
        device->LightEnable(i, FALSE);
    }
}

void Scene::RenderSkyBox(Camera* camera)
{
    if (device == nullptr || camera == nullptr || skyBox.GetNumFaces() == 0) {
        return;
    }
    D3DXMATRIX placement;
    // The box moves with the camera, so its walls never come nearer: a camera at (5, 2, 7) puts
    // the centre at (5, 3.3, 7).
    D3DXMatrixTranslation(&placement, camera->position.x, camera->position.y + SKY_BOX_RAISE, camera->position.z);
    device->SetTransform(D3DTS_WORLD, &placement);
    // The corners carry zero normals, so lighting could not shade them.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The box reaches only 10 units from its centre; depth written here would hide everything
    // farther away.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Clamping keeps filtering at a face's border from blending in the opposite edge of its image,
    // which would show as seams.
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    skyBox.Draw();
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
}
