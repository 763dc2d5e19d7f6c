// The viewer's fixed render states with linear filters, for tests and benchmarks that draw a
// scene as the viewer does without starting the viewer.
#pragma once

#include "app/FixedRenderStates.h"
#include "platform/d3d9.h"

namespace corvane::testing {

inline void SetViewerRenderStates(IDirect3DDevice9* device)
{
    SetFixedRenderStates(device);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER}) {
        device->SetSamplerState(0, filter, D3DTEXF_LINEAR);
    }
}

} // namespace corvane::testing
