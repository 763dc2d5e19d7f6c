// A camera that turns itself by the amounts it is given (pitch about its own right axis,
// yaw about the Player's up, roll about the Player's look) and is moved by the Player.
#pragma once

#include "camera/Camera.h"

class FirstPersonCamera : public Camera {
public:
    // Takes over the viewpoint and projection of previous (null: the construction values).
    explicit FirstPersonCamera(const Camera* previous);

    void Rotate(float pitchDegrees, float yawDegrees, float rollDegrees) override;
    void CopyState(const Camera* source) override;
    CameraMode GetMode() const override;
};
