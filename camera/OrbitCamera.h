// A camera that ignores moves and rotations: each update it travels toward the Player's
// camera offset expressed in the Player's axes, then looks at the Player.
#pragma once

#include "camera/Camera.h"

class OrbitCamera : public Camera {
public:
    // Takes over the viewpoint and projection of previous (null: the construction values).
    explicit OrbitCamera(const Camera* previous);

    void Move(const D3DXVECTOR3* shift) override;
    // With lag L > 0 it covers elapsed / L of the remaining distance (all of it once
    // elapsed >= L) and snaps onto the target once closer than 0.01; lag 0 lands at once.
    void Update(float elapsed, float lag) override;
    void CopyState(const Camera* source) override;
    CameraMode GetMode() const override;
};
