// Turning and re-orthonormalising frames of three axes.
#include "camera/Axes.h"

// Builds rotations from degrees, turns vectors in place, and squares up a frame whose axes have
// drifted through repeated turns.
D3DXMATRIX AxisRotation(const D3DXVECTOR3& axis, float degrees)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, degrees * DEGREES_TO_RADIANS);
    return rotation;
}

void TurnDirections(const D3DXMATRIX& rotation, std::initializer_list<D3DXVECTOR3*> directions)
{
    for (D3DXVECTOR3* direction : directions) {
        D3DXVec3TransformNormal(direction, direction, &rotation);
    }
}

void OrthonormalizeAxes(D3DXVECTOR3* right, D3DXVECTOR3* up, D3DXVECTOR3* look)
{
    // look leads because the others are derived from it; up must not be parallel to it, or right
    // becomes zero.
    D3DXVec3Normalize(look, look);
    D3DXVec3Cross(right, up, look);
    D3DXVec3Normalize(right, right);
    D3DXVec3Cross(up, look, right);
    D3DXVec3Normalize(up, up);
}
