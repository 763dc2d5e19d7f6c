// Helpers shared by the cameras and the Player for their frames of three axes: turning
// them by angles in degrees and re-orthonormalising them.
#pragma once

#if !defined(CORVANE_INSIDE_CAMERA)
#error "camera/Axes.h is internal to corvane_camera: include camera/Player.h"
#endif

#include <initializer_list>

#include "platform/d3dx9.h"

// Degrees to radians, the single-precision value nearest to pi / 180.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// Rotation about axis (any length) by the angle in degrees.
D3DXMATRIX AxisRotation(const D3DXVECTOR3& axis, float degrees);

// Turns each direction by rotation, in place.
void TurnDirections(const D3DXMATRIX& rotation, std::initializer_list<D3DXVECTOR3*> directions);

// Makes the three axes orthonormal again, keeping the direction of look:
// look normalised, right = up x look normalised, up = look x right normalised.
void OrthonormalizeAxes(D3DXVECTOR3* right, D3DXVECTOR3* up, D3DXVECTOR3* look);
