// A viewpoint (position and three axes) with a perspective projection, turned into the view
// and projection matrices of the device. Both matrices are rebuilt lazily, only on request
// and only while their dirty flag is set. Abstract: see FirstPersonCamera and OrbitCamera.
#pragma once

#include <cstdint>

#include "camera/CameraMode.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

class Player;

class Camera {
public:
    virtual ~Camera();
    virtual void AttachPlayer(Player* followed);
    virtual void DetachPlayer();
    virtual void SetPosition(const D3DXVECTOR3* newPosition);
    // Adds shift to position.
    virtual void Move(const D3DXVECTOR3* shift);
    // Amounts in degrees; the base camera does not turn.
    virtual void Rotate(float pitchDegrees, float yawDegrees, float rollDegrees);
    // One frame of following the Player; elapsed and lag in seconds.
    virtual void Update(float elapsed, float lag);
    // Takes over the viewpoint and projection values of source (null: nothing).
    virtual void CopyState(const Camera* source);
    virtual CameraMode GetMode() const = 0;

    // Stores the viewport (MinZ 0, MaxZ 1) and the planes; also sets it on device when given.
    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearDistance, float farDistance,
                     IDirect3DDevice9* device);
    const D3DXMATRIX* GetProjectionMatrix();
    void ApplyProjectionTransform(IDirect3DDevice9* device);
    const D3DXMATRIX* GetViewMatrix();
    void ApplyViewTransform(IDirect3DDevice9* device);
    // Turns the axes toward target, with the Player's up as the up direction. Without a
    // Player there is no up direction to keep, and nothing changes.
    void LookAt(const D3DXVECTOR3* target);

    Player* player; // not owned
    D3DXMATRIX view;
    D3DXMATRIX projection;
    bool viewDirty;
    bool projectionDirty;
    float fov; // vertical, degrees
    float nearPlane;
    float farPlane;
    D3DVIEWPORT9 viewport; // Width / Height is the aspect ratio
    D3DXVECTOR3 position;
    D3DXVECTOR3 up;
    D3DXVECTOR3 look;
    D3DXVECTOR3 right;

protected:
    Camera();
    // The state copy that both kinds of camera perform.
    void CopyViewpointAndProjection(const Camera* source);
};
