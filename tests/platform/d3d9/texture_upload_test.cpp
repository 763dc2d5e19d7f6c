// Texture contents reaching the draws: a texture's GL copy is made and refreshed by the draws
// that use it, so changes made after a draw or a PreLoad, the level of detail set before the
// first draw and large levels must all show.
#include "tests/platform/d3d9/device_fixture.h"

#include <algorithm>
#include <cstring>

namespace corvane::testing {
namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;

class TextureUploadTest : public DeviceTest {
protected:
    void FillLevel(IDirect3DTexture9* texture, UINT level, D3DCOLOR color)
    {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < desc.Height; ++y) {
            DWORD* row =
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * static_cast<UINT>(locked.Pitch));
            std::fill(row, row + desc.Width, color);
        }
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    // Colour of the centre of a textured quad at full size (level 0) or at a quarter of the
    // width (16 texels of a 16-wide texture on 8 pixels: level 1 under the point mip filter).
    Rgb DrawnColor(bool minified)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
        DrawQuad(0.5f, 1.0f, minified ? 0.25f : 1.0f);
        return Pixel(16, 16);
    }
    static bool Is(Rgb pixel, D3DCOLOR color)
    {
        return pixel.r == static_cast<int>((color >> 16) & 0xFF) && pixel.g == static_cast<int>((color >> 8) & 0xFF) &&
               pixel.b == static_cast<int>(color & 0xFF);
    }
};

struct ChangeCase {
    const char* name;
    D3DPOOL pool;
    DWORD usage;
    bool preLoad; // brought to GL by PreLoad instead of a draw before the change
};

class TextureChangeTest : public TextureUploadTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TextureChangeTest, ChangeAfterTheTextureReachedGlIsDrawn)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, GetParam().usage, D3DFMT_A8R8G8B8, GetParam().pool, &texture, nullptr),
              D3D_OK);
    FillLevel(texture, 0, kRed);
    device->SetTexture(0, texture);
    if (GetParam().preLoad) {
        texture->PreLoad();
    } else {
        EXPECT_TRUE(Is(DrawnColor(false), kRed));
    }
    FillLevel(texture, 0, kGreen);
    EXPECT_TRUE(Is(DrawnColor(false), kGreen));
    // A read-only lock changes nothing.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_TRUE(Is(DrawnColor(false), kGreen));
    device->SetTexture(0, nullptr);
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Pools, TextureChangeTest,
                         ::testing::Values(ChangeCase{"ManagedDrawn", D3DPOOL_MANAGED, 0, false},
                                           ChangeCase{"ManagedPreLoaded", D3DPOOL_MANAGED, 0, true},
                                           ChangeCase{"DynamicDrawn", D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC, false}),
                         [](const ::testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

TEST_F(TextureUploadTest, EachChangedLevelIsDrawnAndTheOthersKept)
{
    IDirect3DTexture9* texture = MakeTexture(16, {kRed, kGreen});
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    EXPECT_TRUE(Is(DrawnColor(false), kRed));
    EXPECT_TRUE(Is(DrawnColor(true), kGreen));
    FillLevel(texture, 1, kBlue);
    EXPECT_TRUE(Is(DrawnColor(true), kBlue));
    EXPECT_TRUE(Is(DrawnColor(false), kRed));
    FillLevel(texture, 0, kGreen);
    EXPECT_TRUE(Is(DrawnColor(false), kGreen));
    EXPECT_TRUE(Is(DrawnColor(true), kBlue));
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(TextureUploadTest, LevelOfDetailSetBeforeTheFirstDrawHolds)
{
    IDirect3DTexture9* texture = MakeTexture(16, {kRed, kGreen});
    EXPECT_EQ(texture->SetLOD(1), 0u);
    device->SetTexture(0, texture);
    EXPECT_TRUE(Is(DrawnColor(false), kGreen));
    EXPECT_EQ(texture->SetLOD(0), 1u);
    EXPECT_TRUE(Is(DrawnColor(false), kRed));
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Small levels come from the heap, large ones from fresh mappings or from those of released
// textures; all start zeroed, the second large texture after the first filled its levels and
// gave them back, and all draw.
TEST_F(TextureUploadTest, NewLevelsReadAsZeroAndLargeLevelsDraw)
{
    for (const UINT size : {4u, 1024u, 1024u}) {
        SCOPED_TRACE(size);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(size, size, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        for (UINT level = 0; level < 2; ++level) {
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            const auto* bytes = static_cast<const BYTE*>(locked.pBits);
            const size_t count = static_cast<size_t>(locked.Pitch) * (size >> level);
            EXPECT_TRUE(std::all_of(bytes, bytes + count, [](BYTE b) { return b == 0; }));
            ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
        }
        FillLevel(texture, 0, kBlue);
        device->SetTexture(0, texture);
        EXPECT_TRUE(Is(DrawnColor(false), kBlue));
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

} // namespace
} // namespace corvane::testing
