// A device for camera tests that records the transforms and viewports it is given; every
// other call gets the null device's neutral answer.
#pragma once

#include <utility>
#include <vector>

#include "platform/d3d9.h"
#include "tests/support/NullDevice.h"

class RecordingDevice : public corvane::testsupport::NullDevice {
public:
    std::vector<std::pair<D3DTRANSFORMSTATETYPE, D3DMATRIX>> transforms;
    std::vector<D3DVIEWPORT9> viewports;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        transforms.emplace_back(state, *matrix);
        return D3D_OK;
    }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override
    {
        viewports.push_back(*viewport);
        return D3D_OK;
    }
};
