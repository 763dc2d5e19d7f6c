// The kind of camera the Player holds; every camera reports its own.
#pragma once

#include <cstdint>

enum CameraMode : int32_t {
    CAMERA_MODE_NONE = 0,        // the Player has no camera yet
    CAMERA_MODE_FIRSTPERSON = 1, // FirstPersonCamera; the movement physics runs only here
    CAMERA_MODE_ORBIT = 2,       // OrbitCamera, the start-up mode
};
