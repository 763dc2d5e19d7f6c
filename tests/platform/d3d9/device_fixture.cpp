// The headless device fixture of the Direct3D tests.
#include "tests/platform/d3d9/device_fixture.h"

#include "tests/support/BackBufferImage.h"
#include "tests/support/HeadlessDevice.h"

namespace corvane::testing {

D3DPRESENT_PARAMETERS HeadlessParameters(UINT width, UINT height, D3DFORMAT format, D3DFORMAT depth)
{
    return HeadlessPresentParameters(width, height, format, depth);
}

void DeviceTest::SetUp()
{
    // A fatal gtest assertion returns only from the function it stands in, so a failed base set-up
    // still comes back here. The check after the call keeps the state setup from running in that
    // case.
    HeadlessDeviceTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    // These settings replace Direct3D defaults that a Reset brings back, so a test that resets the
    // device must set again whichever of them it relies on.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(kWorldFvf);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void DeviceTest::TearDown()
{
    // A test may release the device itself and set the pointer to null. Otherwise stage 0 is
    // unbound first, so that the device's reference to a test's texture is gone before the base
    // class tears down.
    if (device != nullptr) {
        device->SetTexture(0, nullptr);
    }
    HeadlessDeviceTest::TearDown();
}

Rgb DeviceTest::Pixel(UINT x, UINT y)
{
    // Each call reads back the whole back buffer. Coordinates out of range fail the test and yield
    // black instead of reading past the image.
    const BackBufferImage image = ReadBackBuffer(device);
    EXPECT_TRUE(x < image.width && y < image.height);
    const uint32_t value = x < image.width && y < image.height ? image.At(x, y) : 0;
    // The value is laid out as 0xXXRRGGBB, so 0xFF20C040 gives {32, 192, 64}.
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
}

void DeviceTest::DrawQuad(float z, float uvScale, float halfSize)
{
    const float h = halfSize;
    // Clockwise on screen: top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right.
    const WorldVertex vertices[] = {
        {-h, h, z, 0, 0, -1, 0, 0},        {h, h, z, 0, 0, -1, uvScale, 0}, {-h, -h, z, 0, 0, -1, 0, uvScale},
        {-h, -h, z, 0, 0, -1, 0, uvScale}, {h, h, z, 0, 0, -1, uvScale, 0}, {h, -h, z, 0, 0, -1, uvScale, uvScale},
    };
    // Only depth is cleared, so the quad passes the depth test whatever was drawn before, while
    // earlier colour stays. The scene is opened here, so callers must not already be inside one.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(WorldVertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

IDirect3DTexture9* DeviceTest::MakeTexture(UINT size, const std::vector<D3DCOLOR>& levelColors, bool checker)
{
    IDirect3DTexture9* texture = nullptr;
    // The caller owns the returned reference. An empty colour list would request a full mip chain,
    // which the loop below would leave unfilled.
    EXPECT_EQ(device->CreateTexture(size, size, static_cast<UINT>(levelColors.size()), 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    for (UINT level = 0; level < levelColors.size(); ++level) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch counts bytes and may exceed the row's texels, so the row address is computed
            // on a byte pointer.
            auto* row =
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * static_cast<UINT>(locked.Pitch));
            for (UINT x = 0; x < desc.Width; ++x) {
                // Odd texels take entry 1 on every level, so a checker needs at least two colours.
                const bool odd = checker && ((x + y) & 1) != 0;
                row[x] = odd ? levelColors[1] : levelColors[level];
            }
        }
        EXPECT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    return texture;
}

} // namespace corvane::testing
