// The viewer's fixed render states with linear filters, for tests and benchmarks that draw a
// scene as the viewer does without starting the viewer.
#pragma once

#include "platform/d3d9.h"

namespace corvane::testing {

inline void SetViewerRenderStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0x000D0D0D);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER}) {
        device->SetSamplerState(0, filter, D3DTEXF_LINEAR);
    }
}

} // namespace corvane::testing
