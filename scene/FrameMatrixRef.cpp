// FrameMatrixRef: binding and turning a frame's matrix in place.
#include "scene/FrameMatrixRef.h"

// Turns a matrix owned elsewhere: Bind stores its address, and RotateX and RotateY build a
// rotation that Apply multiplies into it.
FrameMatrixRef::FrameMatrixRef() : matrix(nullptr) {}

FrameMatrixRef::~FrameMatrixRef() { matrix = nullptr; }

void FrameMatrixRef::Bind(D3DXMATRIX* target) { matrix = target; }

void FrameMatrixRef::RotateX(float radians, bool local)
{
    if (matrix == nullptr) {
        return;
    }
    D3DXMATRIX rotation;
    D3DXMatrixRotationX(&rotation, radians);
    Apply(rotation, local);
}

void FrameMatrixRef::RotateY(float radians, bool local)
{
    if (matrix == nullptr) {
        return;
    }
    D3DXMATRIX rotation;
    D3DXMatrixRotationY(&rotation, radians);
    Apply(rotation, local);
}

void FrameMatrixRef::Apply(const D3DXMATRIX& rotation, bool local)
{
    const D3DXMATRIX current = *matrix;
    if (local) {
        // D3DX uses row vectors, so the left factor acts first and the frame's translation stays
        // unchanged.
        D3DXMatrixMultiply(matrix, &rotation, &current);
    } else {
        // Here the translation turns too: RotateY by 90 degrees takes (1, 0, 0) to (0, 0, -1).
        D3DXMatrixMultiply(matrix, &current, &rotation);
    }
}
