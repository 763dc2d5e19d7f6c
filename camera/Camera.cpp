// Camera: construction values, the lazy view and projection rebuilds, viewport and look-at.
#include "camera/Camera.h"

#include "camera/Axes.h"
#include "camera/Player.h"

// Holds the viewpoint as a position and three axes and turns it into matrices on request: changes
// raise viewDirty or projectionDirty, and the matching getter rebuilds its matrix and lowers the
// flag. Code that writes a position, axis, angle or plane directly must raise the flag itself, or
// the getter returns the old matrix. Both flags start raised, so neither matrix counts as built
// after construction.
Camera::Camera()
    : player(nullptr), viewDirty(true), projectionDirty(true), fov(60.0f), nearPlane(1.0f),
      farPlane(100.0f), viewport{0, 0, 640, 480, 0.0f, 1.0f}, position(0, 0, 0), up(0, 1, 0), look(0, 0, 1),
      right(1, 0, 0)
{
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

Camera::~Camera() = default;

void Camera::AttachPlayer(Player* followed) { player = followed; }

void Camera::DetachPlayer() { player = nullptr; }

void Camera::SetPosition(const D3DXVECTOR3* newPosition)
{
    position = *newPosition;
    viewDirty = true;
}

void Camera::Move(const D3DXVECTOR3* shift)
{
    position += *shift;
    viewDirty = true;
}

void Camera::Rotate(float, float, float) {}

void Camera::Update(float, float) {}

void Camera::CopyState(const Camera*) {}

void Camera::CopyViewpointAndProjection(const Camera* source)
{
    if (!source) {
        return;
    }
    // The player pointer and the matrices are not taken over: AttachPlayer supplies the one, and
    // the flags raised below make this camera build the others itself.
    position = source->position;
    right = source->right;
    look = source->look;
    up = source->up;
    fov = source->fov;
    nearPlane = source->nearPlane;
    farPlane = source->farPlane;
    viewport = source->viewport;
    viewDirty = true;
    projectionDirty = true;
}

void Camera::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearDistance, float farDistance,
                         IDirect3DDevice9* device)
{
    viewport = D3DVIEWPORT9{x, y, width, height, 0.0f, 1.0f};
    nearPlane = nearDistance;
    farPlane = farDistance;
    projectionDirty = true;
    if (device) {
        device->SetViewport(&viewport);
    }
}

const D3DXMATRIX* Camera::GetProjectionMatrix()
{
    // A viewport without height (a collapsed window) has no aspect ratio: the projection
    // stays as it was until the viewport has one.
    if (projectionDirty && viewport.Height > 0) {
        // Converted before dividing, since 640 / 480 in integers would be 1 instead of 1.333.
        const float aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
        D3DXMatrixPerspectiveFovLH(&projection, fov * DEGREES_TO_RADIANS, aspect, nearPlane, farPlane);
        projectionDirty = false;
    }
    return &projection;
}

void Camera::ApplyProjectionTransform(IDirect3DDevice9* device)
{
    if (device) {
        device->SetTransform(D3DTS_PROJECTION, GetProjectionMatrix());
    }
}

const D3DXMATRIX* Camera::GetViewMatrix()
{
    if (viewDirty) {
        // Must come first: the axes can be written as columns, the transpose of the camera's
        // rotation, only because they are orthonormal. The fourth column keeps its values from the
        // identity.
        OrthonormalizeAxes(&right, &up, &look);
        view._11 = right.x;
        view._12 = up.x;
        view._13 = look.x;
        view._21 = right.y;
        view._22 = up.y;
        view._23 = look.y;
        view._31 = right.z;
        view._32 = up.z;
        view._33 = look.z;
        // Moves the world opposite to the camera along each axis: at (0, 0, -5) looking along +z,
        // _43 is 5, so the origin lies 5 ahead.
        view._41 = -D3DXVec3Dot(&position, &right);
        view._42 = -D3DXVec3Dot(&position, &up);
        view._43 = -D3DXVec3Dot(&position, &look);
        viewDirty = false;
    }
    return &view;
}

void Camera::ApplyViewTransform(IDirect3DDevice9* device)
{
    if (device) {
        device->SetTransform(D3DTS_VIEW, GetViewMatrix());
    }
}

void Camera::LookAt(const D3DXVECTOR3* target)
{
    if (!player) {
        return;
    }
    D3DXMATRIX lookAt;
    D3DXMatrixLookAtLH(&lookAt, &position, target, &player->up);
    // The axes are the columns of the matrix, the same layout GetViewMatrix writes; the matrix
    // itself is dropped and rebuilt from them later.
    right = D3DXVECTOR3(lookAt._11, lookAt._21, lookAt._31);
    up = D3DXVECTOR3(lookAt._12, lookAt._22, lookAt._32);
    look = D3DXVECTOR3(lookAt._13, lookAt._23, lookAt._33);
    viewDirty = true;
}
