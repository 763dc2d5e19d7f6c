// Lit quads against the Direct3D 9 lighting equations, evaluated here for the quad's corner
// vertices (all four light alike, so the whole quad has the corners' colour).
#include "tests/platform/d3d9/device_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace corvane::testing {
namespace {

struct Vec3 {
    float x, y, z;
};
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(float s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not be zero: its length is divided by, and a zero vector would come out as NaN.
Vec3 Normalize(Vec3 a) { return (1.0f / std::sqrt(Dot(a, a))) * a; }
Vec3 Rgb3(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b}; }
// Componentwise product, used to filter a light's colour through a material's.
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Colour of one vertex: emissive + ambient (global and per light) + diffuse, plus specular
// when enabled, with the local viewer at the origin of view space.
Vec3 Expected(const D3DLIGHT9* light, const D3DMATERIAL9& material, D3DCOLOR globalAmbient, bool specularOn)
{
    // A corner of the quad in view space, at the depth the tests pass to DrawQuad. The normal
    // points back along z towards the viewer.
    const Vec3 position = {1.0f, 1.0f, 0.5f};
    const Vec3 normal = {0.0f, 0.0f, -1.0f};
    // D3DCOLOR is laid out as 0xAARRGGBB, so red sits at bit 16. 0x00404040 gives 64 / 255 = 0.251
    // per channel.
    const Vec3 ambientColor = {static_cast<float>((globalAmbient >> 16) & 0xFF) / 255.0f,
                               static_cast<float>((globalAmbient >> 8) & 0xFF) / 255.0f,
                               static_cast<float>(globalAmbient & 0xFF) / 255.0f};
    Vec3 ambient = ambientColor;
    Vec3 diffuse = {0, 0, 0};
    Vec3 specular = {0, 0, 0};
    // Without a light, diffuse and specular stay zero and only the emissive and global ambient
    // terms count.
    if (light != nullptr) {
        Vec3 toLight;
        float factor = 1.0f;
        bool reaches = true;
        if (light->Type == D3DLIGHT_DIRECTIONAL) {
            // Direction points away from the light, while the equations need the way towards it,
            // hence the sign. Directional lights have no position, so range and attenuation do not
            // apply and factor stays 1.
            toLight = Normalize(-1.0f * Vec3{light->Direction.x, light->Direction.y, light->Direction.z});
        } else {
            const Vec3 offset = Vec3{light->Position.x, light->Position.y, light->Position.z} - position;
            const float d = std::sqrt(Dot(offset, offset));
            // Range cuts the light off as a whole. Past it, even the light's own ambient colour is
            // dropped.
            reaches = d <= light->Range;
            toLight = Normalize(offset);
            // For the PointAttenuated light at z = -2, the offset is (-1, -1, -2.5) and d is 2.87.
            // The divisor is 0.5 + 0.574 + 0.4125 = 1.487, so factor is about 0.67.
            factor = 1.0f / (light->Attenuation0 + light->Attenuation1 * d + light->Attenuation2 * d * d);
            if (light->Type == D3DLIGHT_SPOT) {
                // rho is the cosine of the angle between the spot's axis and the line from the
                // light to the vertex, so a larger rho means closer to the axis.
                const float rho =
                    Dot(Normalize(-1.0f * Vec3{light->Direction.x, light->Direction.y, light->Direction.z}), toLight);
                // Theta and Phi are full cone angles, so half of each is compared with the angle
                // off the axis.
                const float cosTheta = std::cos(light->Theta / 2), cosPhi = std::cos(light->Phi / 2);
                if (rho <= cosPhi) {
                    factor = 0.0f;
                } else if (rho <= cosTheta) {
                    // Between the cones the light fades from 1 to 0. In SpotPenumbra rho is 0.870,
                    // cosTheta 0.969 and cosPhi 0.697, so the ratio is 0.638, and Falloff 2
                    // squares it to about 0.41.
                    factor *= std::pow((rho - cosPhi) / (cosTheta - cosPhi), light->Falloff);
                }
            }
        }
        if (reaches) {
            // The light's ambient is scaled by distance and cone but not by the angle to the
            // surface, so it is added before the N.L test.
            ambient = ambient + factor * Rgb3(light->Ambient);
            const float nDotL = Dot(normal, toLight);
            // A surface turned away from the light gets neither diffuse nor specular, even if the
            // half vector would give a positive value.
            if (nDotL > 0.0f) {
                diffuse = factor * nDotL * Rgb3(light->Diffuse);
                // With the viewer at the origin, -position points from the vertex to the eye. The
                // half vector therefore differs from what a distant viewer would give.
                const Vec3 half = Normalize(Normalize(-1.0f * position) + toLight);
                specular = factor * std::pow(std::max(Dot(normal, half), 0.0f), material.Power) * Rgb3(light->Specular);
            }
        }
    }
    Vec3 color = Rgb3(material.Emissive) + Mul(Rgb3(material.Ambient), ambient) + Mul(Rgb3(material.Diffuse), diffuse);
    // The first colour is clamped before specular is added. A sum of 1.4 with 0.3 specular
    // therefore ends at 1.0, and specular is clamped on its own as well.
    color = {std::min(color.x, 1.0f), std::min(color.y, 1.0f), std::min(color.z, 1.0f)};
    if (specularOn) {
        const Vec3 s = Mul(Rgb3(material.Specular), specular);
        color = {std::min(color.x + std::min(s.x, 1.0f), 1.0f), std::min(color.y + std::min(s.y, 1.0f), 1.0f),
                 std::min(color.z + std::min(s.z, 1.0f), 1.0f)};
    }
    return color;
}

// When hasLight is false, light is only a zeroed filler: the test neither sets it on the device
// nor passes it to Expected.
struct LightCase {
    const char* name;
    bool hasLight;
    D3DLIGHT9 light;
    D3DMATERIAL9 material;
    D3DCOLOR globalAmbient;
    bool specular;
};

// Attenuation0 of 1 with the other two zero gives a factor of 1 at any distance, and keeps the
// divisor in Expected from being zero. Ambient and Specular stay black unless a case sets them.
D3DLIGHT9 MakeLight(D3DLIGHTTYPE type, Vec3 position, Vec3 direction)
{
    D3DLIGHT9 light{};
    light.Type = type;
    light.Diffuse = {0.9f, 0.7f, 0.5f, 1.0f};
    light.Position = {position.x, position.y, position.z};
    light.Direction = {direction.x, direction.y, direction.z};
    light.Range = 100.0f;
    light.Attenuation0 = 1.0f;
    light.Falloff = 1.0f;
    return light;
}

D3DMATERIAL9 Material()
{
    D3DMATERIAL9 material{};
    material.Diffuse = {0.8f, 0.9f, 1.0f, 1.0f};
    material.Ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    material.Power = 10.0f;
    return material;
}

// Each push_back copies the light, so point and spot are altered step by step and later cases
// inherit earlier changes. SpotOutsideCone, for example, still has the Theta and Falloff of
// SpotPenumbra. Reordering these lines changes what the cases test.
std::vector<LightCase> Cases()
{
    std::vector<LightCase> cases;
    cases.push_back(
        {"Directional", true, MakeLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0.5f, 0, 1}), Material(), 0, false});

    D3DLIGHT9 point = MakeLight(D3DLIGHT_POINT, {0, 0, -2}, {0, 0, 1});
    point.Attenuation0 = 0.5f;
    point.Attenuation1 = 0.2f;
    point.Attenuation2 = 0.05f;
    cases.push_back({"PointAttenuated", true, point, Material(), 0, false});
    point.Range = 2.5f; // the corners are 2.87 away
    // Global ambient keeps the expected result above black: 0.5 * 64 / 255 is about 32 of 255 per
    // channel, so an undrawn quad on the black clear would not match.
    cases.push_back({"PointOutOfRange", true, point, Material(), 0x00404040, false});

    D3DLIGHT9 spot = MakeLight(D3DLIGHT_SPOT, {0, 0, -2}, {0, 0, 1});
    spot.Theta = 1.2f; // the corners are 29.5 degrees off the axis
    spot.Phi = 1.6f;
    // Half of Theta is 0.6 radians, or 34.4 degrees, which takes in the corners at full strength.
    cases.push_back({"SpotInsideCone", true, spot, Material(), 0, false});
    // The inner half angle is now 14.3 degrees and the outer one still 45.8, which puts the
    // corners between the two cones.
    spot.Theta = 0.5f;
    spot.Falloff = 2.0f;
    cases.push_back({"SpotPenumbra", true, spot, Material(), 0, false});
    // The outer half angle shrinks to 22.9 degrees, less than the corners' 29.5, so factor becomes
    // zero and the quad is black.
    spot.Phi = 0.8f;
    cases.push_back({"SpotOutsideCone", true, spot, Material(), 0, false});

    D3DLIGHT9 ambientLight = MakeLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, -1}); // faces away
    ambientLight.Ambient = {0.2f, 0.3f, 0.4f, 1.0f};
    // Green, for instance, is 0.5 * (48 / 255 + 0.3) = 0.244, so both ambient sources have to be
    // summed before the material is applied.
    cases.push_back({"AmbientTerms", true, ambientLight, Material(), 0x00203040, false});

    D3DMATERIAL9 emissive = Material();
    emissive.Emissive = {0.2f, 0.4f, 0.6f, 1.0f};
    cases.push_back({"EmissiveWithoutLights", false, D3DLIGHT9{}, emissive, 0x000D0D0D, false});

    D3DLIGHT9 shiny = MakeLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1});
    shiny.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    D3DMATERIAL9 specularMaterial = Material();
    // A dim diffuse keeps the sums below 1, so clamping cannot hide the specular part. At a corner
    // N.H is 0.816, and its tenth power is 0.13. A distant viewer would give 1, so this case tells
    // the two viewer models apart.
    specularMaterial.Diffuse = {0.3f, 0.2f, 0.1f, 1.0f};
    specularMaterial.Specular = {0.6f, 0.5f, 0.4f, 1.0f};
    cases.push_back({"SpecularLocalViewer", true, shiny, specularMaterial, 0, true});
    return cases;
}

class LightingTest : public DeviceTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightingTest, QuadHasColourOfTheEquations)
{
    const LightCase& c = GetParam();
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_SPECULARENABLE, c.specular ? TRUE : FALSE);
    device->SetRenderState(D3DRS_AMBIENT, c.globalAmbient);
    device->SetMaterial(&c.material);
    // Without a light the device's slot 0 is left alone, matching the null pointer handed to
    // Expected below.
    if (c.hasLight) {
        ASSERT_EQ(device->SetLight(0, &c.light), D3D_OK);
        ASSERT_EQ(device->LightEnable(0, TRUE), D3D_OK);
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawQuad(0.5f);
    const Vec3 expected = Expected(c.hasLight ? &c.light : nullptr, c.material, c.globalAmbient, c.specular);
    const Rgb pixel = Pixel(kSize / 2, kSize / 2 - 3);
    // Two steps out of 255 leave room for rounding and for the device's own arithmetic.
    EXPECT_NEAR(pixel.r, expected.x * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.g, expected.y * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.b, expected.z * 255.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(LightTypes, LightingTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LightCase>& param) { return param.param.name; });

// Vectors are rows here, so in Product(a, b) the transform a is applied first. The sums build up
// in result, which therefore has to start zeroed.
D3DMATRIX Product(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) {
                result.m[row][column] += a.m[row][k] * b.m[k][column];
            }
        }
    }
    return result;
}

// w selects the translation row: 1 for positions, which move with the matrix, and 0 for
// directions, which only turn.
D3DVECTOR Transformed(const D3DVECTOR& v, const D3DMATRIX& m, float w)
{
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + w * m._41, v.x * m._12 + v.y * m._22 + v.z * m._32 + w * m._42,
            v.x * m._13 + v.y * m._23 + v.z * m._33 + w * m._43};
}

class ViewSpaceTest : public DeviceTest, public ::testing::WithParamInterface<LightCase> {};

// Lights are given in world space and lit in view space: under a turned and moved camera whose
// world matrix undoes it (so the quad's view-space corners stay those of the other cases), a
// light placed at the world position of a view-space light gives that light's colour.
TEST_P(ViewSpaceTest, LightsFollowTheViewTransform)
{
    const LightCase& c = GetParam();
    const float angle = 0.7f;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const D3DMATRIX turn = {{{cosine, 0, -sine, 0, 0, 1, 0, 0, sine, 0, cosine, 0, 0, 0, 0, 1}}};
    // The transpose of turn, which for a rotation is also its inverse.
    const D3DMATRIX unturn = {{{cosine, 0, sine, 0, 0, 1, 0, 0, -sine, 0, cosine, 0, 0, 0, 0, 1}}};
    const D3DMATRIX move = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, -1, 3, 1}}};
    const D3DMATRIX unmove = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 1, -3, 1}}};
    const D3DMATRIX view = Product(turn, move);
    // Undoing turn then move takes the inverses in reverse order. World times view is then the
    // identity, so positions and normals reach view space unchanged.
    const D3DMATRIX world = Product(unmove, unturn); // the inverse of view
    // Only position and direction are converted. Turning and moving keep lengths and angles, so
    // range, attenuation and cone angles still hold.
    D3DLIGHT9 light = c.light;
    light.Position = Transformed(c.light.Position, world, 1.0f);
    light.Direction = Transformed(c.light.Direction, world, 0.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_SPECULARENABLE, c.specular ? TRUE : FALSE);
    device->SetMaterial(&c.material);
    ASSERT_EQ(device->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(device->LightEnable(0, TRUE), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawQuad(0.5f);
    // The expected colour comes from the untouched view-space light. Global ambient is passed as
    // 0, which is what all the cases chosen for this test use.
    const Vec3 expected = Expected(&c.light, c.material, 0, c.specular);
    const Rgb pixel = Pixel(kSize / 2, kSize / 2 - 3);
    EXPECT_NEAR(pixel.r, expected.x * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.g, expected.y * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.b, expected.z * 255.0f, 2.0f);
}

// Picks by name from Cases(), so a case renamed there drops out of this list. A case added here
// must have a light and no global ambient, since LightsFollowTheViewTransform assumes both.
std::vector<LightCase> ViewSpaceCases()
{
    std::vector<LightCase> cases;
    for (const LightCase& c : Cases()) {
        const std::string name = c.name;
        if (name == "Directional" || name == "PointAttenuated" || name == "SpotPenumbra" ||
            name == "SpecularLocalViewer") {
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LightTypes, ViewSpaceTest, ::testing::ValuesIn(ViewSpaceCases()),
                         [](const ::testing::TestParamInfo<LightCase>& param) { return param.param.name; });

struct NormalScaleCase {
    const char* name;
    BOOL normalize;
    float normalLength; // of the transformed normal, which scales N.L unless normalised
};

class NormalScaleTest : public DeviceTest, public ::testing::WithParamInterface<NormalScaleCase> {};

// Normals go through the inverse transpose of world * view: halving z doubles a normal along z,
// which brightens the diffuse term unless D3DRS_NORMALIZENORMALS is set.
TEST_P(NormalScaleTest, DiffuseFollowsTheTransformedNormal)
{
    // The squash also moves the quad from z 0.5 to 0.25, which a directional light does not
    // notice. Only the change to the normal affects the colour.
    const D3DMATRIX squash = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}}};
    D3DLIGHT9 light = MakeLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0.5f, 0, 1});
    // Dim enough that the doubled normal does not saturate: red reaches 0.8 * 0.3 * 1.79 = 0.43.
    // The default 0.9 would give 1.29 and be clamped.
    light.Diffuse = {0.3f, 0.2f, 0.1f, 1.0f};
    const D3DMATERIAL9 material = Material();
    device->SetTransform(D3DTS_WORLD, &squash);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, GetParam().normalize);
    device->SetMaterial(&material);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawQuad(0.5f);
    // The light direction (0.5, 0, 1) has length sqrt(1.25), so N.L is 0.894 for a unit normal and
    // 1.789 for one of length 2.
    const float nDotL = GetParam().normalLength / std::sqrt(1.25f);
    const Rgb pixel = Pixel(16, 16);
    EXPECT_NEAR(pixel.r, 0.8f * 0.3f * nDotL * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.g, 0.9f * 0.2f * nDotL * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.b, 1.0f * 0.1f * nDotL * 255.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Normals, NormalScaleTest,
                         ::testing::Values(NormalScaleCase{"Normalized", TRUE, 1.0f},
                                           NormalScaleCase{"AsTransformed", FALSE, 2.0f}),
                         [](const ::testing::TestParamInfo<NormalScaleCase>& param) { return param.param.name; });

struct ColorSourceCase {
    const char* name;
    BOOL colorVertex;
    Vec3 expected; // lit by a white light straight on
};

class ColorSourceTest : public DeviceTest, public ::testing::WithParamInterface<ColorSourceCase> {};

// With D3DRS_COLORVERTEX the vertex diffuse colour replaces the material's (the default
// D3DRS_DIFFUSEMATERIALSOURCE is the vertex's first colour); without it the material counts.
TEST_P(ColorSourceTest, VertexDiffuseFeedsLightingWhenEnabled)
{
    // The members follow the order the FVF below fixes: position, normal, then diffuse colour. The
    // struct size, 28 bytes, is passed as the stride.
    struct LitColorVertex {
        float x, y, z, nx, ny, nz;
        D3DCOLOR color;
    };
    const D3DCOLOR vertexColor = 0xFF40C080;
    // Two triangles covering clip space from -1 to 1, both clockwise so that the default culling
    // mode keeps them.
    const LitColorVertex quad[] = {{-1, 1, 0.5f, 0, 0, -1, vertexColor},  {1, 1, 0.5f, 0, 0, -1, vertexColor},
                                   {-1, -1, 0.5f, 0, 0, -1, vertexColor}, {-1, -1, 0.5f, 0, 0, -1, vertexColor},
                                   {1, 1, 0.5f, 0, 0, -1, vertexColor},   {1, -1, 0.5f, 0, 0, -1, vertexColor}};
    D3DLIGHT9 light = MakeLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1});
    // White light along the normal makes N.L and the light colour both 1, so the pixel shows the
    // chosen diffuse source directly.
    light.Diffuse = {1, 1, 1, 1};
    D3DMATERIAL9 material{};
    material.Diffuse = {0.2f, 0.4f, 0.6f, 1.0f};
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_COLORVERTEX, GetParam().colorVertex);
    device->SetMaterial(&material);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(LitColorVertex)), D3D_OK);
    device->EndScene();
    const Rgb pixel = Pixel(16, 16);
    EXPECT_NEAR(pixel.r, GetParam().expected.x * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.g, GetParam().expected.y * 255.0f, 2.0f);
    EXPECT_NEAR(pixel.b, GetParam().expected.z * 255.0f, 2.0f);
}

// The two sources differ in every channel by more than the tolerance. The closest is red, with 64
// from the vertex against 51 from the material, so using the wrong source fails.
INSTANTIATE_TEST_SUITE_P(
    Sources, ColorSourceTest,
    ::testing::Values(ColorSourceCase{"VertexColour", TRUE, {0x40 / 255.0f, 0xC0 / 255.0f, 0x80 / 255.0f}},
                      ColorSourceCase{"MaterialColour", FALSE, {0.2f, 0.4f, 0.6f}}),
    [](const ::testing::TestParamInfo<ColorSourceCase>& param) { return param.param.name; });

} // namespace
} // namespace corvane::testing
