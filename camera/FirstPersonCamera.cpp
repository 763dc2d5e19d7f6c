// FirstPersonCamera: turning by pitch, yaw and roll relative to the Player's frame.
#include "camera/FirstPersonCamera.h"

#include "camera/Axes.h"
#include "camera/Player.h"

FirstPersonCamera::FirstPersonCamera(const Camera* previous) { FirstPersonCamera::CopyState(previous); }

void FirstPersonCamera::Rotate(float pitchDegrees, float yawDegrees, float rollDegrees)
{
    if (!player) {
        return;
    }
    if (pitchDegrees != 0.0f) {
        TurnDirections(AxisRotation(right, pitchDegrees), {&look, &up, &right});
    }
    if (yawDegrees != 0.0f) {
        TurnDirections(AxisRotation(player->up, yawDegrees), {&look, &up, &right});
    }
    if (rollDegrees != 0.0f) {
        // Rolling swings the camera around the Player's position, not around itself.
        const D3DXMATRIX rotation = AxisRotation(player->look, rollDegrees);
        D3DXVECTOR3 fromPlayer = position - player->position;
        D3DXVec3TransformCoord(&fromPlayer, &fromPlayer, &rotation);
        position = player->position + fromPlayer;
        TurnDirections(rotation, {&look, &up, &right});
    }
    viewDirty = true;
}

void FirstPersonCamera::CopyState(const Camera* source) { CopyViewpointAndProjection(source); }

CameraMode FirstPersonCamera::GetMode() const { return CAMERA_MODE_FIRSTPERSON; }
