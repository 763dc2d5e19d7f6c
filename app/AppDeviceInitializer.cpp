// What the viewer accepts of the device survey.
#include "app/AppDeviceInitializer.h"

AppDeviceInitializer::AppDeviceInitializer() = default;

AppDeviceInitializer::~AppDeviceInitializer() = default;

bool AppDeviceInitializer::ValidateDisplayMode(const D3DDISPLAYMODE& mode)
{
    // A mode that reports no refresh rate (0) is refused too.
    return mode.Width >= 640 && mode.Height >= 480 && mode.RefreshRate >= 60;
}

bool AppDeviceInitializer::ValidateDeviceCaps(D3DDEVTYPE, const D3DCAPS9& caps)
{
    return (caps.RasterCaps & D3DPRASTERCAPS_DITHER) && (caps.ShadeCaps & D3DPSHADECAPS_COLORGOURAUDRGB) &&
           (caps.PrimitiveMiscCaps & D3DPMISCCAPS_CULLCCW) && (caps.ZCmpCaps & D3DPCMPCAPS_LESSEQUAL);
}

bool AppDeviceInitializer::ValidateVertexProcessingType(VERTEXPROCESSING_TYPE type) { return type != MIXED_VP; }
