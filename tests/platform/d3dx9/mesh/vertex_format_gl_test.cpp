// The mesh library and the device read a vertex format alike: a mesh cloned into another
// format writes each component where the device then reads it, so the cloned quad shows
// the source's colour and texture coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/platform/d3d9/device_fixture.h"
#include "tests/support/MeshTestSupport.h"

namespace corvane::testing {
namespace {

// Draws one textured, vertex-coloured quad through clones of a mesh in several vertex formats and
// reads back the centre pixel. The fixture binds a 2x2 texture whose texels differ, so the pixel
// matches the vertex colour only if both colour and coordinates are read from the right offsets. A
// second test feeds the device formats it must refuse, then one it must accept.
struct ColoredVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
// Must describe ColoredVertex byte for byte: position at 0, diffuse at 12, coordinates at 16, 24
// bytes in all.
constexpr DWORD kColoredFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr D3DCOLOR kDiffuse = D3DCOLOR_XRGB(64, 192, 128);

class VertexFormatAgreementTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would run on without a usable device.
        if (HasFatalFailure()) {
            return;
        }
        // White only in the top-left quarter: any other coordinates tint the colour.
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const D3DCOLOR texels[2][2] = {{D3DCOLOR_XRGB(255, 255, 255), D3DCOLOR_XRGB(255, 0, 0)},
                                       {D3DCOLOR_XRGB(0, 255, 0), D3DCOLOR_XRGB(0, 0, 255)}};
        for (int row = 0; row < 2; ++row) {
            // Copied row by row because Pitch may exceed the 8 bytes that two texels take.
            std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch, texels[row], sizeof texels[row]);
        }
        texture->UnlockRect(0);
        device->SetTexture(0, texture);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    void TearDown() override
    {
        if (device != nullptr) {
            // A bound texture is referenced by the device; unbinding drops that reference before
            // the fixture gives up its own.
            device->SetTexture(0, nullptr);
        }
        if (texture != nullptr) {
            texture->Release();
        }
        DeviceTest::TearDown();
    }

    IDirect3DTexture9* texture = nullptr;
};

TEST_F(VertexFormatAgreementTest, ClonedMeshDrawsWithTheSourcesColourAndCoordinates)
{
    // The whole viewport, every corner coloured kDiffuse at coordinates inside the white texel.
    std::vector<ColoredVertex> vertices;
    for (float y : {1.0f, -1.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            vertices.push_back({x, y, 0.5f, kDiffuse, 0.25f, 0.25f});
        }
    }
    // The corners run top-left, top-right, bottom-left, bottom-right, so the two triangles share
    // the diagonal 1-2.
    ID3DXMesh* source = MakeMesh(device, kColoredFvf, vertices, {0, 1, 2, 2, 1, 3});
    ASSERT_NE(source, nullptr);

    // Each format after the first moves the colour, the coordinates or both. With a normal,
    // diffuse goes from offset 12 to 24; with XYZB2 and a normal, to 12 + 8 + 12 = 32. In the
    // last, specular pushes the coordinates to 20 and set 0 grows to three floats.
    const DWORD formats[] = {
        kColoredFvf,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2,
        D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1,
        D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1,
        D3DFVF_XYZB5 | D3DFVF_LASTBETA_D3DCOLOR | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_TEX1,
        D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(0),
    };
    for (const DWORD fvf : formats) {
        ID3DXMesh* clone = nullptr;
        ASSERT_EQ(source->CloneMeshFVF(D3DXMESH_MANAGED, fvf, device, &clone), S_OK) << std::hex << fvf;
        // Clearing to black keeps one format's result from passing for the next: an undrawn pixel
        // is off by 64 + 192 + 128 = 384.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        EXPECT_EQ(device->SetFVF(clone->GetFVF()), D3D_OK);
        EXPECT_EQ(clone->DrawSubset(0), S_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        const Rgb pixel = Pixel(kSize / 2, kSize / 2);
        // The limit of 6 is for the three channels together. Sampling the red texel instead would
        // give about (64, 0, 0), off by 320.
        EXPECT_LE(std::abs(pixel.r - 64) + std::abs(pixel.g - 192) + std::abs(pixel.b - 128), 6)
            << std::hex << fvf << std::dec << ": " << pixel.r << " " << pixel.g << " " << pixel.b;
        clone->Release();
    }
    source->Release();
}

TEST_F(VertexFormatAgreementTest, DeviceRefusesToDrawWithAFormatWithoutLayout)
{
    const ColoredVertex triangle[] = {
        {-1, 1, 0.5f, kDiffuse, 0, 0}, {1, 1, 0.5f, kDiffuse, 0, 0}, {-1, -1, 0.5f, kDiffuse, 0, 0}};
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // In turn: no components at all, colour and coordinates without a position, and a valid format
    // with a reserved bit set.
    for (const DWORD fvf : {DWORD(0), DWORD(D3DFVF_DIFFUSE | D3DFVF_TEX1), DWORD(kColoredFvf | D3DFVF_RESERVED0)}) {
        device->SetFVF(fvf);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColoredVertex)), D3DERR_INVALIDCALL)
            << std::hex << fvf;
    }
    // The same vertices in the same scene now draw, so the refusals above came from the format
    // alone.
    device->SetFVF(kColoredFvf);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColoredVertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

} // namespace
} // namespace corvane::testing
