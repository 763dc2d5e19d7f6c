// A test fixture holding a headless Direct3D device, with a check that every Direct3D object
// made during the test is gone at its end. A fixture that keeps objects of its own releases
// them in its TearDown before calling this one's.
#pragma once

#include <gtest/gtest.h>

#include "platform/d3d9.h"

namespace corvane::testing {

class HeadlessDeviceTest : public ::testing::Test {
protected:
    // A 16 x 16 back buffer without depth buffer: enough for loaders that only need a device.
    HeadlessDeviceTest() = default;
    HeadlessDeviceTest(UINT width, UINT height, D3DFORMAT depthFormat);

    void SetUp() override;
    void TearDown() override;

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    unsigned liveAtStart = 0;

private:
    UINT backBufferWidth = 16;
    UINT backBufferHeight = 16;
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
};

} // namespace corvane::testing
