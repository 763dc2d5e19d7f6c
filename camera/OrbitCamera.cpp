// OrbitCamera: the lagged follow of a point fixed relative to the Player.
#include "camera/OrbitCamera.h"

#include "camera/Player.h"

OrbitCamera::OrbitCamera(const Camera* previous) { OrbitCamera::CopyState(previous); }

void OrbitCamera::Move(const D3DXVECTOR3*) {}

void OrbitCamera::Update(float elapsed, float lag)
{
    if (!player) {
        return;
    }
    const float factor = lag != 0.0f ? (1.0f / lag) * elapsed : 1.0f;
    const D3DXVECTOR3& offset = player->cameraOffset;
    const D3DXVECTOR3 target =
        player->position + offset.x * player->right + offset.y * player->up + offset.z * player->look;

    const D3DXVECTOR3 delta = target - position;
    const float distance = D3DXVec3Length(&delta);
    D3DXVECTOR3 direction;
    D3DXVec3Normalize(&direction, &delta);

    float step = distance * factor;
    if (step > distance) {
        step = distance;
    }
    if (distance < 0.01f) {
        step = distance;
    }
    if (!(step > 0.0f)) {
        return;
    }
    // Landing sets the target itself, so that a camera on its target stays still.
    if (step == distance) {
        position = target;
    } else {
        position += direction * step;
    }
    LookAt(&player->position);
    viewDirty = true;
}

void OrbitCamera::CopyState(const Camera* source) { CopyViewpointAndProjection(source); }

CameraMode OrbitCamera::GetMode() const { return CAMERA_MODE_ORBIT; }
