// A headless Direct3D device on llvmpipe for tests of the D3DX loaders, with a check
// that every Direct3D object made during the test is gone at its end.
#pragma once

#include "platform/d3d9.h"

#include <gtest/gtest.h>

namespace d3dx_test {

class HeadlessDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    unsigned liveAtStart = 0;
};

} // namespace d3dx_test
