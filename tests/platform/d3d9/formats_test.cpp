// Formats end to end: compressed textures decode when drawn, and back buffers of other
// formats and sample counts read back what was cleared into them.
#include "tests/platform/d3d9/device_fixture.h"

#include <cstring>
#include <string>

namespace corvane::testing {
namespace {

// The size of block doubles as the format's bytes per block: 8 for DXT1, 16 for DXT3 and DXT5. The
// test derives pitch and offsets from it.
struct DxtCase {
    const char* name;
    D3DFORMAT format;
    std::vector<BYTE> block; // one 4x4 block of solid red
};

class DxtTest : public DeviceTest, public ::testing::WithParamInterface<DxtCase> {};

TEST_P(DxtTest, SolidBlockDrawsItsColour)
{
    const DxtCase& c = GetParam();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // An 8-pixel row holds two 4x4 blocks, so the pitch is 16 bytes for DXT1 and 32 for the other
    // two.
    EXPECT_EQ(locked.Pitch, static_cast<INT>(2 * c.block.size())); // two blocks a row
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Here row counts rows of blocks, so one pitch moves down four pixel rows. All four
            // blocks get the same data, which makes the sampled position irrelevant.
            std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch + column * c.block.size(), c.block.data(),
                        c.block.size());
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    device->SetTexture(0, texture);
    DrawQuad(0.5f);
    const Rgb pixel = Pixel(16, 16);
    // Red is stored as 31 of 31 in five bits, which expands to exactly 255, so no tolerance is
    // needed.
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 0);
    texture->Release();
}

// Colour 0 is red in 5:6:5, colour 1 black, every index 0.
const std::vector<BYTE> kRedColourBlock = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};

// DXT3 and DXT5 store the 8 alpha bytes ahead of the 8 colour bytes, so alpha must be the first
// argument.
std::vector<BYTE> Concat(std::vector<BYTE> alpha, const std::vector<BYTE>& colour)
{
    alpha.insert(alpha.end(), colour.begin(), colour.end());
    return alpha;
}

// Both alpha halves are opaque. In DXT3 the 0xFF bytes are sixteen 4-bit alphas of 15. In DXT5 the
// two endpoints are 255 and 0, and the zero index bits all pick the first.
INSTANTIATE_TEST_SUITE_P(
    Compressed, DxtTest,
    ::testing::Values(DxtCase{"Dxt1", D3DFMT_DXT1, kRedColourBlock},
                      DxtCase{"Dxt3", D3DFMT_DXT3, Concat(std::vector<BYTE>(8, 0xFF), kRedColourBlock)},
                      DxtCase{"Dxt5", D3DFMT_DXT5, Concat({0xFF, 0x00, 0, 0, 0, 0, 0, 0}, kRedColourBlock)}),
    [](const ::testing::TestParamInfo<DxtCase>& param) { return param.param.name; });

struct BackBufferCase {
    const char* name;
    D3DFORMAT format;
    D3DMULTISAMPLE_TYPE samples;
    UINT bytesPerPixel;
    DWORD expected; // 0xFFC0FF40 cleared, as stored in the format (channels rounded)
};

// Creates its own object and device, because the back-buffer format and sample count have to be
// known when the device is made.
class BackBufferFormatTest : public ::testing::TestWithParam<BackBufferCase> {};

TEST_P(BackBufferFormatTest, ClearReadsBackInTheFormat)
{
    const BackBufferCase& c = GetParam();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, c.format, TRUE, c.samples, nullptr) != D3D_OK) {
        // The skip returns immediately, so the object is released first.
        d3d->Release();
        GTEST_SKIP() << "the driver offers no such back buffer";
    }
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8, c.format, D3DFMT_D24S8);
    pp.MultiSampleType = c.samples;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC0FF40, 1.0f, 0);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    // GetRenderTargetData needs a system-memory surface of the back buffer's size and format. The
    // four-sample case reads through the same kind of copy and expects the same value as the
    // single-sample one.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(8, 8, c.format, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Two-byte formats fill only the low half of value, so the rest must already be zero for the
    // comparison.
    DWORD value = 0;
    // Reads the pixel at x 5, y 3, stepping rows by Pitch because they may be padded.
    std::memcpy(&value, static_cast<BYTE*>(locked.pBits) + 3 * locked.Pitch + 5 * c.bytesPerPixel, c.bytesPerPixel);
    copy->UnlockRect();
    EXPECT_EQ(value, c.expected) << std::hex << value;
    copy->Release();
    backBuffer->Release();
    device->Release();
    d3d->Release();
}

// Channels round to nearest. For R5G6B5, red 192 * 31 / 255 = 23.3 gives 23, where a shift by
// three would give 24, and blue 64 * 31 / 255 = 7.8 gives 8. A2B10G10R10 keeps red in the lowest
// bits: 192 * 1023 / 255 = 770.3 gives 0x302.
INSTANTIATE_TEST_SUITE_P(
    Formats, BackBufferFormatTest,
    ::testing::Values(BackBufferCase{"A8R8G8B8", D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 4, 0xFFC0FF40},
                      BackBufferCase{"R5G6B5", D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 2, (23u << 11) | (63u << 5) | 8u},
                      BackBufferCase{"A1R5G5B5", D3DFMT_A1R5G5B5, D3DMULTISAMPLE_NONE, 2,
                                     0x8000u | (23u << 10) | (31u << 5) | 8u},
                      BackBufferCase{"A2B10G10R10", D3DFMT_A2B10G10R10, D3DMULTISAMPLE_NONE, 4,
                                     (3u << 30) | (0x101u << 20) | (0x3FFu << 10) | 0x302u},
                      BackBufferCase{"A8R8G8B8FourSamples", D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 4, 0xFFC0FF40}),
    [](const ::testing::TestParamInfo<BackBufferCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace corvane::testing
