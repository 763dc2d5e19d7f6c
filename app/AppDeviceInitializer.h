// The viewer's device initializer: the survey keeps only display modes of at least 640 x 480
// at 60 Hz or more, devices that dither, shade Gouraud RGB, cull counter-clockwise and test
// depth less-or-equal, and no mixed vertex processing.
#pragma once

#include "device/DeviceInitializer.h"

class AppDeviceInitializer : public DeviceInitializer {
public:
    AppDeviceInitializer();
    ~AppDeviceInitializer() override;

protected:
    bool ValidateDisplayMode(const D3DDISPLAYMODE& mode) override;
    bool ValidateDeviceCaps(D3DDEVTYPE deviceType, const D3DCAPS9& caps) override;
    bool ValidateVertexProcessingType(VERTEXPROCESSING_TYPE type) override;
};
