// What the device draws, read back from the back buffer: clears, culling, depth, fill mode,
// texture filtering and addressing.
#include "tests/platform/d3d9/device_fixture.h"

#include <cstring>
#include <vector>

namespace corvane::testing {
namespace {

// Draws small shapes with known colours and checks single pixels of the result against exact or
// near values. A typical test sets the state under study, clears the target, draws through
// DrawColored or the fixture's DrawQuad, and then samples with Pixel at places where a right and a
// wrong result differ in colour. Parameterised tests run the same drawing over a table of modes,
// each row carrying its expected outcome. State must be set before the draw it is meant to affect,
// and a clear between two draws matters wherever the second must not show remains of the first.
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kBlack = 0xFF000000;

// The device reads this struct as raw memory, so the member order must match D3DFVF_XYZ |
// D3DFVF_DIFFUSE: 12 bytes of position, then 4 bytes of colour, a stride of 16.
struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};

class RenderTest : public DeviceTest {
protected:
    // The array must hold 3 * triangles vertices, as a triangle list shares none. A failed ASSERT
    // here returns from this helper only; the calling test goes on to its own checks.
    void DrawColored(const ColorVertex* vertices, UINT triangles)
    {
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices, sizeof(ColorVertex)), D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
    }
    void DrawColoredQuad(float z, D3DCOLOR color)
    {
        // Both triangles wind clockwise, so the default cull mode keeps both. They share the edge
        // from bottom left to top right and together fill the viewport.
        const ColorVertex quad[] = {{-1, 1, z, color},  {1, 1, z, color}, {-1, -1, z, color},
                                    {-1, -1, z, color}, {1, 1, z, color}, {1, -1, z, color}};
        DrawColored(quad, 2);
    }
    bool IsColor(Rgb pixel, D3DCOLOR color)
    {
        // Alpha is ignored and the match is exact. kRed, 0xFFFF0000, asks for r = 255, g = 0 and b
        // = 0, so tests whose result may be rounded compare channels with a tolerance instead.
        return pixel.r == static_cast<int>((color >> 16) & 0xFF) && pixel.g == static_cast<int>((color >> 8) & 0xFF) &&
               pixel.b == static_cast<int>(color & 0xFF);
    }
};

TEST_F(RenderTest, ClearColourReadsBack)
{
    // The three channels differ, so an exchange of red and blue on the way to the target or back
    // would show.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0079D3FF, 1.0f, 0), D3D_OK);
    const Rgb pixel = Pixel(5, 7);
    EXPECT_EQ(pixel.r, 0x79);
    EXPECT_EQ(pixel.g, 0xD3);
    EXPECT_EQ(pixel.b, 0xFF);
}

TEST_F(RenderTest, ClearOfRectanglesTouchesOnlyThem)
{
    // Blackens the whole target first, so that the pixels outside the rectangle have a known
    // colour to keep.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    const D3DRECT rect = {4, 6, 10, 12}; // top-left origin, exclusive right and bottom
    ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    // The rectangle covers columns 4 to 9 and rows 6 to 11. Its first and last pixels must be red,
    // while column 10, row 12 and column 3 lie just outside.
    EXPECT_TRUE(IsColor(Pixel(4, 6), kRed));
    EXPECT_TRUE(IsColor(Pixel(9, 11), kRed));
    EXPECT_TRUE(IsColor(Pixel(10, 11), kBlack));
    EXPECT_TRUE(IsColor(Pixel(9, 12), kBlack));
    EXPECT_TRUE(IsColor(Pixel(3, 6), kBlack));
}

// One row of the table: a cull mode, the winding to draw and whether the triangle should survive.
// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct CullCase {
    const char* name;
    DWORD cullMode;
    bool clockwise;
    bool drawn;
};

class CullTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, KeepsFrontFacesByWinding)
{
    const CullCase& c = GetParam();
    device->SetRenderState(D3DRS_CULLMODE, c.cullMode);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    // Top-left, top-right, bottom-left is clockwise on screen (y up in clip space).
    const ColorVertex clockwise[] = {{-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}};
    // The same three corners with the last two exchanged: the winding turns round while the
    // covered area stays the same, so one sample pixel serves both.
    const ColorVertex counterClockwise[] = {{-1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}};
    DrawColored(c.clockwise ? clockwise : counterClockwise, 1);
    // The triangle fills the upper left half of the target, where x + y is below 32, so (4, 4) is
    // well inside. Comparing with c.drawn makes a culled case demand that the pixel is not green.
    EXPECT_EQ(IsColor(Pixel(4, 4), kGreen), c.drawn);
}

// The Direct3D mode names the winding that is removed, not the one that is kept: D3DCULL_CCW
// discards counter-clockwise triangles.
INSTANTIATE_TEST_SUITE_P(Windings, CullTest,
                         ::testing::Values(CullCase{"CcwModeDrawsClockwise", D3DCULL_CCW, true, true},
                                           CullCase{"CcwModeCullsCounterClockwise", D3DCULL_CCW, false, false},
                                           CullCase{"CwModeCullsClockwise", D3DCULL_CW, true, false},
                                           CullCase{"CwModeDrawsCounterClockwise", D3DCULL_CW, false, true},
                                           CullCase{"NoneDrawsClockwise", D3DCULL_NONE, true, true},
                                           CullCase{"NoneDrawsCounterClockwise", D3DCULL_NONE, false, true}),
                         [](const ::testing::TestParamInfo<CullCase>& param) { return param.param.name; });

TEST_F(RenderTest, DepthTestKeepsNearerSurface)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    // Depth starts at 1.0, so 0.3 passes and is stored. Green at 0.6 then fails against 0.3, and
    // blue at 0.2 passes; the last step shows that the test compares depth and does not merely
    // keep the first colour.
    DrawColoredQuad(0.3f, kRed);
    DrawColoredQuad(0.6f, kGreen);
    EXPECT_TRUE(IsColor(Pixel(16, 16), kRed));
    DrawColoredQuad(0.2f, kBlue);
    EXPECT_TRUE(IsColor(Pixel(16, 16), kBlue));
}

TEST_F(RenderTest, ZWriteDisabledLeavesDepthUntouched)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    // Only the writing is turned off. The red quad is still tested against the cleared 1.0 and
    // passes, but 1.0 stays in the buffer for the green quad to meet.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawColoredQuad(0.3f, kRed);
    EXPECT_TRUE(IsColor(Pixel(16, 16), kRed));
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    DrawColoredQuad(0.6f, kGreen); // passes: the red quad wrote no depth
    EXPECT_TRUE(IsColor(Pixel(16, 16), kGreen));
}

TEST_F(RenderTest, ZDisabledDrawsInOrder)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    // Without the depth test the green quad at 0.6 covers the red one at 0.3, the reverse of what
    // the default state gives.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawColoredQuad(0.3f, kRed);
    DrawColoredQuad(0.6f, kGreen);
    EXPECT_TRUE(IsColor(Pixel(16, 16), kGreen));
}

TEST_F(RenderTest, WireframeDrawsEdgesOnly)
{
    const float h = 0.5f; // pixels 8 to 24
    const ColorVertex quad[] = {{-h, h, 0.5f, kGreen},  {h, h, 0.5f, kGreen}, {-h, -h, 0.5f, kGreen},
                                {-h, -h, 0.5f, kGreen}, {h, h, 0.5f, kGreen}, {h, -h, 0.5f, kGreen}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    DrawColored(quad, 2);
    // The solid draw proves that (11, 14) lies inside the quad, so black there in the wireframe
    // pass means an empty interior and not a missed position.
    EXPECT_TRUE(IsColor(Pixel(11, 14), kGreen));

    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    // This clear is needed to remove the solid quad, whose green would otherwise remain between
    // the wireframe's lines.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    DrawColored(quad, 2);
    EXPECT_TRUE(IsColor(Pixel(11, 14), kBlack));
    EXPECT_TRUE(IsColor(Pixel(8, 14), kGreen));  // left edge, on pixel centres of column 8
    // In pixels the diagonal runs from (8, 24) to (24, 8), where x + y = 32. The point (16, 16) is
    // on it, while (11, 14) adds up to 25 and is clear of it.
    EXPECT_TRUE(IsColor(Pixel(16, 16), kGreen)); // the shared diagonal
}

TEST_F(RenderTest, TextureModulatesDiffuseColour)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFF808080});
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    DrawQuad(0.5f); // no vertex colour, no lighting: diffuse is white
    const Rgb pixel = Pixel(16, 16);
    // White diffuse times 0x80 leaves 0x80, and the tolerance of 1 allows for rounding. An
    // untextured quad would give 0xFF and fail.
    EXPECT_NEAR(pixel.r, 0x80, 1);
    EXPECT_NEAR(pixel.g, 0x80, 1);
    texture->Release();
}

// The first row in a locked texture's memory is the row at v = 0, drawn at the top of a quad
// whose top vertices carry v = 0; likewise the first texel of a row is at u = 0, on the left.
TEST_F(RenderTest, FirstTexelOfMemoryIsAtTheTopLeft)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Four different colours tell the possible mix-ups apart: a vertical flip would bring blue to
    // the top left, and exchanged axes would swap green and blue.
    const D3DCOLOR texels[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int row = 0; row < 2; ++row) {
        // Rows are copied one at a time because Pitch, the distance in bytes between rows, may be
        // larger than the 8 bytes that two texels take.
        std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch, texels[row], sizeof texels[row]);
    }
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    DrawQuad(0.5f);
    EXPECT_TRUE(IsColor(Pixel(4, 4), kRed));
    // Pixel 27 has u = 27 / 32, about 0.84, which falls in the second texel; pixel 4 has 0.125, in
    // the first. All four samples stay away from the texel borders at 0.5.
    EXPECT_TRUE(IsColor(Pixel(27, 4), kGreen));
    EXPECT_TRUE(IsColor(Pixel(4, 27), kBlue));
    EXPECT_TRUE(IsColor(Pixel(27, 27), kWhite));
    texture->Release();
}

TEST_F(RenderTest, PointFilterKeepsTexelsLinearBlendsThem)
{
    IDirect3DTexture9* texture = MakeTexture(2, {kWhite, kBlack}, true);
    device->SetTexture(0, texture);
    // The quad maps u = x / 32 (Direct3D pixel centres): pixel 15 lies in texel 0, pixel 16 on
    // the border of texels 0 and 1.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    DrawQuad(0.5f);
    // In texels, pixel 15 is at 15 / 32 * 2 = 0.94 and pixel 17 at 1.06, so the two lie on either
    // side of the border. Pixel 16 is left out because it falls exactly on it.
    EXPECT_TRUE(IsColor(Pixel(15, 4), kWhite));
    EXPECT_TRUE(IsColor(Pixel(17, 4), kBlack));
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Drawn over the first quad at the same depth without a clear, which works because the default
    // depth comparison accepts equal values.
    DrawQuad(0.5f);
    const Rgb border = Pixel(16, 4);
    // On the border white and black weigh the same, giving about 128. Mixing in the neighbouring
    // row does not change that, as its two texels also average to half. The wide limits leave room
    // for coarse filter weights.
    EXPECT_GT(border.r, 96);
    EXPECT_LT(border.r, 160);
    texture->Release();
}

struct MipCase {
    const char* name;
    DWORD mipFilter;
    D3DCOLOR expected;
    // Rows that leave this out get point minification; only the anisotropic rows name a filter.
    DWORD minFilter = D3DTEXF_POINT;
};

class MipFilterTest : public RenderTest, public ::testing::WithParamInterface<MipCase> {};

TEST_P(MipFilterTest, MinifiedQuadSamplesTheLevel)
{
    // Each level has its own colour, so the colour drawn tells which level was sampled: red for
    // the 16-texel level, green for the 8-texel one and so on down to black.
    IDirect3DTexture9* texture = MakeTexture(16, {kRed, kGreen, kBlue, kWhite, kBlack});
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, GetParam().mipFilter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, GetParam().minFilter);
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 16);
    // This grey is not the colour of any level, so a quad that fails to draw cannot pass for a
    // sampled one.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
    DrawQuad(0.5f, 1.0f, 0.25f); // 16 texels on 8 pixels: level 1
    EXPECT_TRUE(IsColor(Pixel(16, 16), GetParam().expected));
    texture->Release();
}

// Halving the size gives log2(16 / 8) = 1, a whole level. Linear mip filtering therefore has no
// fraction to mix and must return pure green, just as point does.
INSTANTIATE_TEST_SUITE_P(
    MipFilters, MipFilterTest,
    ::testing::Values(MipCase{"NoneUsesTopLevel", D3DTEXF_NONE, kRed},
                      MipCase{"PointPicksLevel", D3DTEXF_POINT, kGreen},
                      MipCase{"LinearAtExactLevel", D3DTEXF_LINEAR, kGreen},
                      MipCase{"PointUnderAnisotropicPicksLevel", D3DTEXF_POINT, kGreen, D3DTEXF_ANISOTROPIC},
                      MipCase{"LinearUnderAnisotropicAtExactLevel", D3DTEXF_LINEAR, kGreen, D3DTEXF_ANISOTROPIC}),
    [](const ::testing::TestParamInfo<MipCase>& param) { return param.param.name; });

struct MinFilterCase {
    const char* name;
    DWORD minFilter;
    DWORD magFilter;
    // True when the minification filter averages several texels into a pixel, false when it picks
    // one.
    bool blends;
};

class MinFilterTest : public RenderTest, public ::testing::WithParamInterface<MinFilterCase> {};

// A checker on the top level of a two-level texture (the second level black) drawn at half
// size with no mip filter: every filter stays on the checker, point takes one texel, linear
// and anisotropic average them. The magnification filter plays no part.
TEST_P(MinFilterTest, MinifiedCheckerWithoutMipFilter)
{
    IDirect3DTexture9* texture = MakeTexture(16, {kWhite, kBlack}, true);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, GetParam().minFilter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, GetParam().magFilter);
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 16);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    DrawQuad(0.5f, 1.0f, 0.25f); // 16 texels on 8 pixels
    // The quad is 8 pixels wide around the centre, so columns 14 to 17 are all inside it. The
    // column is streamed into each check to name the pixel that failed.
    for (UINT x = 14; x < 18; ++x) {
        const Rgb pixel = Pixel(x, 16);
        // The clear colour is pure blue, with red 0 and blue 255, so an uncovered pixel fails this
        // comparison.
        EXPECT_EQ(pixel.r, pixel.b) << x; // grey: texels only, no clear colour
        if (GetParam().blends) {
            // Equal shares of 0 and 255 give about 128. A slip to the black second level would
            // read 0, far below the lower limit of 112.
            EXPECT_NEAR(pixel.r, 128, 16) << x;
        } else {
            // A single texel is pure black or pure white. Either is accepted, since the choice
            // depends on how the sample position falls on the checker.
            EXPECT_TRUE(pixel.r == 0 || pixel.r == 255) << x << ": " << pixel.r;
        }
    }
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    MinFilters, MinFilterTest,
    ::testing::Values(MinFilterCase{"Point", D3DTEXF_POINT, D3DTEXF_POINT, false},
                      MinFilterCase{"Linear", D3DTEXF_LINEAR, D3DTEXF_POINT, true},
                      MinFilterCase{"Anisotropic", D3DTEXF_ANISOTROPIC, D3DTEXF_POINT, true},
                      MinFilterCase{"AnisotropicBothWays", D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, true},
                      MinFilterCase{"PointUnderAnisotropicMagnification", D3DTEXF_POINT, D3DTEXF_ANISOTROPIC, false}),
    [](const ::testing::TestParamInfo<MinFilterCase>& param) { return param.param.name; });

struct AddressCase {
    const char* name;
    DWORD address;
    D3DCOLOR expected;
};

class AddressTest : public RenderTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressTest, CoordinatesBeyondOneFollowTheMode)
{
    IDirect3DTexture9* texture = MakeTexture(2, {kWhite, kBlack}, true);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, GetParam().address);
    // Row 4 has v = 0.25, inside the texture, so the result at the sampled pixel is decided by the
    // U mode alone.
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, GetParam().address);
    // The second argument stretches the coordinates to run from 0 to 2 across the quad, so column
    // 20 gets u = 20 / 32 * 2 = 1.25.
    DrawQuad(0.5f, 2.0f);
    // Pixel (20, 4) has u = 1.25, v = 0.25: texel (0, 0) when wrapped, (1, 0) when clamped.
    EXPECT_TRUE(IsColor(Pixel(20, 4), GetParam().expected));
    texture->Release();
}

// Mirroring folds u = 1.25 back to 0.75, which lies in the black texel of the top row. Wrapping
// gives 0.25, in the white one.
INSTANTIATE_TEST_SUITE_P(AddressModes, AddressTest,
                         ::testing::Values(AddressCase{"Wrap", D3DTADDRESS_WRAP, kWhite},
                                           AddressCase{"Clamp", D3DTADDRESS_CLAMP, kBlack},
                                           AddressCase{"Mirror", D3DTADDRESS_MIRROR, kBlack}),
                         [](const ::testing::TestParamInfo<AddressCase>& param) { return param.param.name; });

TEST_F(RenderTest, PretransformedQuadCoversPixelsWithCentresInside)
{
    // Positions are already in pixels and rhw = 1 means no perspective. The layout and its 20-byte
    // stride differ from ColorVertex, which is why the test issues the draw itself instead of
    // calling DrawColored.
    struct ScreenVertex {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    // Direct3D 9 pixel centres lie on integer coordinates: x and y from 4 to 12 cover 4 to 11.
    const ScreenVertex quad[] = {{4, 4, 0.5f, 1, kGreen},  {12, 4, 0.5f, 1, kGreen}, {4, 12, 0.5f, 1, kGreen},
                                 {4, 12, 0.5f, 1, kGreen}, {12, 4, 0.5f, 1, kGreen}, {12, 12, 0.5f, 1, kGreen}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->BeginScene();
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    device->EndScene();
    EXPECT_TRUE(IsColor(Pixel(4, 4), kGreen));
    EXPECT_TRUE(IsColor(Pixel(11, 11), kGreen));
    // Column 12 and row 12 lie exactly on the right and bottom edges, which the top-left fill rule
    // leaves out; the left and top edges at 4 are included.
    EXPECT_TRUE(IsColor(Pixel(12, 8), kBlack));
    EXPECT_TRUE(IsColor(Pixel(8, 12), kBlack));
    EXPECT_TRUE(IsColor(Pixel(3, 8), kBlack));
    EXPECT_TRUE(IsColor(Pixel(8, 3), kBlack));
}

TEST_F(RenderTest, ViewportPlacesDrawingFromTheTopLeft)
{
    // Covers columns 8 to 23 and rows 4 to 19. Counted from the bottom instead, the same numbers
    // would cover rows 12 to 27 and leave (8, 4) black.
    const D3DVIEWPORT9 viewport = {8, 4, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    const D3DVIEWPORT9 whole = {0, 0, kSize, kSize, 0.0f, 1.0f};
    // Clear reaches no further than the current viewport, so the whole target must be selected to
    // blacken the surroundings that the last four checks read. The small viewport is set again
    // before the draw.
    device->SetViewport(&whole);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->SetViewport(&viewport);
    DrawColoredQuad(0.5f, kGreen);
    EXPECT_TRUE(IsColor(Pixel(8, 4), kGreen));
    EXPECT_TRUE(IsColor(Pixel(23, 19), kGreen));
    EXPECT_TRUE(IsColor(Pixel(7, 4), kBlack));
    EXPECT_TRUE(IsColor(Pixel(8, 3), kBlack));
    EXPECT_TRUE(IsColor(Pixel(24, 19), kBlack));
    EXPECT_TRUE(IsColor(Pixel(23, 20), kBlack));
}

// count is the number of primitives, not vertices: n triangles of a strip or fan take n + 2
// vertices, a line list takes 2n and a line strip n + 1.
struct PrimitiveCase {
    const char* name;
    D3DPRIMITIVETYPE type;
    UINT count;
    std::vector<ColorVertex> vertices;
    UINT x, y; // a pixel that the primitives cover
};

class PrimitiveTest : public RenderTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitiveTest, CoversWhatItsVerticesSpan)
{
    const PrimitiveCase& c = GetParam();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->BeginScene();
    ASSERT_EQ(device->DrawPrimitiveUP(c.type, c.count, c.vertices.data(), sizeof(ColorVertex)), D3D_OK);
    device->EndScene();
    EXPECT_TRUE(IsColor(Pixel(c.x, c.y), kGreen));
    if (c.type == D3DPT_LINELIST || c.type == D3DPT_LINESTRIP) {
        // The coordinates are unsigned, so a line case needs y of at least 2; both use row 16 and
        // look at row 14.
        EXPECT_TRUE(IsColor(Pixel(c.x, c.y - 2), kBlack)); // a line, not a band
    }
}

// The right-hand quad of a strip and a fan both cover (24, 16); the line runs along row 16.
INSTANTIATE_TEST_SUITE_P(
    Types, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"TriangleStrip",
                      D3DPT_TRIANGLESTRIP,
                      2,
                      {{-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}},
                      24,
                      16},
        PrimitiveCase{"TriangleFan",
                      D3DPT_TRIANGLEFAN,
                      2,
                      {{-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}},
                      24,
                      16},
        PrimitiveCase{"LineList", D3DPT_LINELIST, 1, {{-1, 0, 0.5f, kGreen}, {1, 0, 0.5f, kGreen}}, 10, 16},
        PrimitiveCase{"LineStrip",
                      D3DPT_LINESTRIP,
                      2,
                      {{-1, 0, 0.5f, kGreen}, {0, 0, 0.5f, kGreen}, {1, 0, 0.5f, kGreen}},
                      20,
                      16}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& param) { return param.param.name; });

TEST_F(RenderTest, FlatShadingTakesFirstVertexColour)
{
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    const ColorVertex triangle[] = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kBlue}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    DrawColored(triangle, 1);
    // Smooth shading would mix half red with a quarter each of green and blue at (8, 8). OpenGL's
    // default flat convention, the last vertex, would give blue.
    EXPECT_TRUE(IsColor(Pixel(8, 8), kRed));
}

TEST_F(RenderTest, IndexedDrawFromBuffersWithBaseVertex)
{
    // Vertex 0 is a decoy with no colour, and the indices count from the vertex after it. The base
    // vertex of 1 in the draw turns indices 0 to 3 into vertices 1 to 4.
    const ColorVertex vertices[] = {
        {0, 0, 0, 0}, {-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}};
    const WORD indices[] = {0, 1, 2, 2, 1, 3};
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                         D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(
        device->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
        D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    device->SetIndices(ib);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->BeginScene();
    // The arguments after the type are base vertex 1, lowest index 0, 4 vertices, first index 0
    // and 2 triangles. EXPECT lets the unbinding and releases below run even if the draw fails.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3D_OK);
    device->EndScene();
    // (30, 30) is in the second triangle and (1, 1) in the first, so both halves of the index
    // buffer must have been used.
    EXPECT_TRUE(IsColor(Pixel(30, 30), kGreen));
    EXPECT_TRUE(IsColor(Pixel(1, 1), kGreen));
    // The buffers are unbound before their release, so that the device does not go on referring to
    // them.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

class BlendWeightTest : public RenderTest, public ::testing::WithParamInterface<DWORD> {};

// Without vertex blending the weights are only skipped: the colour after them still reaches
// the pixels.
TEST_P(BlendWeightTest, WeightsBetweenPositionAndColourAreSkipped)
{
    const DWORD position = GetParam();
    // The position formats with weights follow D3DFVF_XYZRHW in steps of 2: D3DFVF_XYZB1 is 6
    // against 4 and gives 1, D3DFVF_XYZB5 is 14 and gives 5.
    const UINT weights = (position - D3DFVF_XYZRHW) / 2;
    const UINT floats = 3 + weights;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    std::vector<float> vertices;
    for (int index : order) {
        vertices.insert(vertices.end(), {corners[index][0], corners[index][1], 0.5f});
        // Read as a colour by mistake, the bits of 0.25f, 0x3E800000, would give a dark red, so a
        // wrong offset cannot look green.
        vertices.insert(vertices.end(), weights, 0.25f);
        float color;
        // Copies the bits of the colour unchanged into a float slot; an assignment would convert
        // the number and store other bits.
        std::memcpy(&color, &kGreen, sizeof color);
        vertices.push_back(color);
    }
    device->SetFVF(position | D3DFVF_DIFFUSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->BeginScene();
    // The stride counts the position, the weights and one slot for the colour: 20 bytes with one
    // weight, 36 with five.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), (floats + 1) * sizeof(float)), D3D_OK);
    device->EndScene();
    EXPECT_TRUE(IsColor(Pixel(16, 16), kGreen));
}

INSTANTIATE_TEST_SUITE_P(Positions, BlendWeightTest,
                         ::testing::Values(D3DFVF_XYZB1, D3DFVF_XYZB2, D3DFVF_XYZB3, D3DFVF_XYZB4, D3DFVF_XYZB5));

} // namespace
} // namespace corvane::testing
