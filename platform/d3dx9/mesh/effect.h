// The effect pass interface: an effect draws a subset in passes. Nothing in Corvane
// creates effects; objects that carry one hand it in through this interface.
#pragma once

#if !defined(CORVANE_D3DX9_H_INSIDE) && !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/effect.h is part of platform/d3dx9.h: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"

inline constexpr IID IID_ID3DXEffect = {0xC0A70D00, 0x0010, 0x4D58, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x0D, 0x10}};

class ID3DXEffect : public IUnknown {
public:
    // Starts the effect; *pPasses receives the number of passes. A failure means nothing
    // may be drawn with the effect.
    virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;
    // Sets the state of pass Pass (0 to passes - 1); a failed pass is skipped.
    virtual HRESULT BeginPass(UINT Pass) = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;
