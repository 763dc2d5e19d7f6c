// A headless device on llvmpipe for the Direct3D tests, with read-back of the back buffer.
#pragma once

#include "platform/d3d9.h"
#include "platform/d3d9/testing.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/WorldVertex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace corvane::testing {

struct Rgb {
    int r;
    int g;
    int b;
};

D3DPRESENT_PARAMETERS HeadlessParameters(UINT width, UINT height, D3DFORMAT format = D3DFMT_X8R8G8B8,
                                         D3DFORMAT depth = D3DFMT_D24S8);

class DeviceTest : public HeadlessDeviceTest {
protected:
    static constexpr UINT kSize = 32;

    DeviceTest() : HeadlessDeviceTest(kSize, kSize, D3DFMT_D24S8) {}

    void SetUp() override;
    void TearDown() override;

    // Colour of a back-buffer pixel (X8R8G8B8 back buffer), read through GetRenderTargetData.
    Rgb Pixel(UINT x, UINT y);
    // A quad at depth z covering the viewport under identity transforms, wound clockwise on
    // screen, facing the viewer (normal -z), texture coordinates 0..uvScale.
    void DrawQuad(float z, float uvScale = 1.0f, float halfSize = 1.0f);
    // A texture of the given levels, each filled with its own colour or a checker of two.
    IDirect3DTexture9* MakeTexture(UINT size, const std::vector<D3DCOLOR>& levelColors, bool checker = false);
};

} // namespace corvane::testing
