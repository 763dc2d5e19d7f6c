// The body through which the user moves the viewpoint: a position with its own axes,
// accumulated and limited orientation angles, the camera offset, and movement physics
// (velocity, gravity, a direction-dependent speed limit, friction) that runs only in
// first-person mode. Owns the current camera and replaces it on a mode change.
#pragma once

#include <cstdint>

#include "camera/Camera.h"
#include "camera/CameraMode.h"
#include "camera/DirectionFlags.h"
#include "platform/d3dx9.h"

class Player;

// Called after the first-person move of Player::Update.
struct PlayerCallback {
    void (*function)(void* context, Player* player, float elapsed);
    void* context;
};

// Called after the camera update of Player::Update.
struct CameraCallback {
    void (*function)(void* context, Camera* camera, float elapsed);
    void* context;
};

class Player {
public:
    Player();
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Replaces the camera by a new one of the requested kind, built from the current one.
    // False, with nothing changed, for an unknown mode or when no camera can be allocated.
    bool SetCameraMode(CameraMode mode);
    // Stores the offset and places the camera at it, turned by the Player's angles.
    void SetCameraOffset(const D3DXVECTOR3* offset);
    // Amounts in degrees; pitch is kept within -89..89, roll within -20..20, yaw in 0..360.
    void Rotate(float pitchAmount, float yawAmount, float rollAmount);
    // First person only: a shift of distance along the flagged directions.
    void Move(DirectionFlags directions, float distance, bool intoVelocity);
    // First person only: adds shift to the velocity, or moves the Player and its camera.
    void ApplyMove(const D3DXVECTOR3* shift, bool intoVelocity);
    // One frame: physics in first person, then the camera's follow; elapsed in seconds.
    void Update(float elapsed);

    // Capacity of each callback list; counts beyond it are not followed past the array.
    static constexpr int MAX_CALLBACKS = 255;

    Camera* camera; // owned
    CameraMode cameraMode;
    D3DXVECTOR3 position;
    D3DXVECTOR3 up;
    D3DXVECTOR3 right;
    D3DXVECTOR3 look;
    D3DXVECTOR3 cameraOffset;
    float pitch;          // degrees
    float roll;           // degrees
    float yaw;            // degrees
    D3DXVECTOR3 velocity; // units per second
    D3DXVECTOR3 gravity;  // added to the velocity per second
    float maxVelocityXZ;
    float maxVelocityY;
    float friction;  // speed lost per second
    float cameraLag; // seconds; 0 follows at once
    PlayerCallback playerCallbacks[MAX_CALLBACKS];
    CameraCallback cameraCallbacks[MAX_CALLBACKS];
    uint16_t playerCallbackCount;
    uint16_t cameraCallbackCount;

private:
    // The offset turned by the yaw, pitch and roll angles.
    D3DXVECTOR3 TurnedOffset(const D3DXVECTOR3& offset) const;
    void RunCameraCallbacks(float elapsed);
};
