// FrameMatrixRef: a binding to one frame's transformation matrix inside a loaded
// HierarchyModel, which it turns in place (the car's wheels). It owns nothing; whoever
// deletes the model unbinds it first.
#pragma once

#include "platform/d3dx9.h"

class FrameMatrixRef {
public:
    FrameMatrixRef();
    virtual ~FrameMatrixRef();
    FrameMatrixRef(const FrameMatrixRef&) = delete;
    FrameMatrixRef& operator=(const FrameMatrixRef&) = delete;

    // Binds to target; null unbinds.
    void Bind(D3DXMATRIX* target);
    // Turn the bound matrix by radians about X or Y: with local, about the frame's own axis
    // through its own origin (R x matrix); otherwise about the parent's (matrix x R).
    // Unbound: nothing happens.
    void RotateX(float radians, bool local);
    void RotateY(float radians, bool local);

    D3DXMATRIX* matrix; // not owned; null when unbound

private:
    void Apply(const D3DXMATRIX& rotation, bool local);
};
