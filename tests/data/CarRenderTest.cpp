// The demonstration car drawn on the real device from the viewer's start-up camera, with
// the four default lights of a loaded .x model, culling and textures as the viewer sets
// them; the images are kept beside the test as artifacts (car_startup.png, car_side.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/d3dx9/xfile/parser.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/BackBufferImage.h"

namespace corvane::testing {
namespace {

const std::string DATA = std::string(CORVANE_SOURCE_DIR) + "/Data/";
constexpr UINT SIZE = 400;
// The top byte is zero because the images are compared as 0xRRGGBB; Measure also masks this value
// to 24 bits and treats a pixel as car when it differs from it in the least.
constexpr D3DCOLOR BACKGROUND = 0x0079D3FF;

// The field order must match the FVF set in Render: position, normal, then one pair of texture
// coordinates. That is eight floats, 32 bytes, and sizeof(Vertex) is passed as the stride.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// The direction is the way the light travels, not where it comes from: (0.819, -0.573, 0) shines
// toward +X and downward. Zero-initialising the struct leaves the light's ambient colour black.
D3DLIGHT9 DirectionalLight(float r, float g, float b, float sr, float sg, float sb, float x, float y, float z)
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {r, g, b, 0};
    light.Specular = {sr, sg, sb, 0};
    light.Direction = {x, y, z};
    return light;
}

class CarRenderTest : public HeadlessDeviceTest {
protected:
    CarRenderTest() : HeadlessDeviceTest(SIZE, SIZE, D3DFMT_D24S8) {}

    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here before the fixture goes on.
        if (HasFatalFailure()) {
            return;
        }
        std::ifstream in(DATA + "car.x", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function named bytes.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(corvane::xfile::ParseXFile(bytes.data(), bytes.size(), scene), corvane::xfile::ParseStatus::Ok);
    }

    // Textures go before the base TearDown because they belong to its device. Unbinding stage 0
    // first drops the reference the device holds on the last bound texture. The device is null
    // when SetUp failed early, and a null map entry stands for a texture that did not load.
    void TearDown() override
    {
        if (device) {
            device->SetTexture(0, nullptr);
            for (auto& [name, texture] : textures) {
                if (texture) {
                    texture->Release();
                }
            }
        }
        HeadlessDeviceTest::TearDown();
    }

    // Returns a borrowed pointer: the map keeps the one reference until TearDown, so callers must
    // not release it. Failed loads are cached as well, so a bad file is reported once and its
    // meshes are then drawn untextured.
    IDirect3DTexture9* Texture(const std::string& name)
    {
        auto found = textures.find(name);
        if (found != textures.end()) {
            return found->second;
        }
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(device, (DATA + name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 3, 0,
                                               D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                               nullptr, &texture),
                  D3D_OK)
            << name;
        textures[name] = texture;
        return texture;
    }

    // Draws a frame's own meshes and then its children, depth first, handing down the combined
    // matrix. ASSERT_EQ needs the void return type, and a failed draw abandons just this frame and
    // its subtree; the caller's loop goes on with the siblings.
    void DrawFrame(const corvane::xfile::FrameData& frame, const D3DXMATRIX& parent, float steeringRadians)
    {
        D3DXMATRIX local(*reinterpret_cast<const D3DMATRIX*>(frame.matrix)), world;
        // rfind with position 0 tries a match at the start of the name alone, so this is a prefix
        // test: every frame whose name begins with Wheel_Pivot is steered.
        if (frame.name.rfind("Wheel_Pivot", 0) == 0) {
            D3DXMATRIX turn;
            D3DXMatrixRotationY(&turn, steeringRadians);
            // Direct3D multiplies row vectors from the left, so turn * local turns the wheel about
            // its own Y axis before placing it. The reverse order would swing the wheel around the
            // parent's origin.
            D3DXMatrixMultiply(&local, &turn, &local);
        }
        D3DXMatrixMultiply(&world, &local, &parent);
        device->SetTransform(D3DTS_WORLD, &world);
        for (const corvane::xfile::MeshData& mesh : frame.meshes) {
            std::vector<Vertex> vertices(mesh.vertexCount);
            for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
                vertices[i] = {mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2],
                               mesh.normals[3 * i],   mesh.normals[3 * i + 1],   mesh.normals[3 * i + 2],
                               mesh.texcoords[2 * i], mesh.texcoords[2 * i + 1]};
            }
            // Direct3D 9 draws with one material at a time, so the triangles are regrouped by
            // their attribute and drawn in one call per material. Triangle t owns indices 3t to 3t
            // + 2: triangle 5 takes 15, 16 and 17.
            for (uint32_t m = 0; m < mesh.materials.size(); ++m) {
                std::vector<uint32_t> indices;
                for (size_t t = 0; t < mesh.attributes.size(); ++t) {
                    if (mesh.attributes[t] == m) {
                        // The end is formed by adding 3 to a pointer, since indexing the vector at
                        // 3 * t + 3 would step outside it for the last triangle.
                        indices.insert(indices.end(), &mesh.indices[3 * t], &mesh.indices[3 * t] + 3);
                    }
                }
                const corvane::xfile::MaterialData& data = mesh.materials[m];
                // Fields not set below stay zero. Ambient is one of them, so the material reflects
                // none of the ambient colour set in Render.
                D3DMATERIAL9 material{};
                material.Diffuse = {data.diffuse[0], data.diffuse[1], data.diffuse[2], data.diffuse[3]};
                material.Specular = {data.specular[0], data.specular[1], data.specular[2], 1};
                material.Emissive = {data.emissive[0], data.emissive[1], data.emissive[2], 1};
                material.Power = data.power;
                device->SetMaterial(&material);
                // Passing null matters for untextured materials: the stage would otherwise keep
                // the texture of the previous draw.
                device->SetTexture(0, data.hasTexture ? Texture(data.textureName) : nullptr);
                ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, mesh.vertexCount,
                                                         static_cast<UINT>(indices.size() / 3), indices.data(),
                                                         D3DFMT_INDEX32, vertices.data(), sizeof(Vertex)),
                          D3D_OK);
            }
        }
        for (const corvane::xfile::FrameData& child : frame.children) {
            DrawFrame(child, world, steeringRadians);
        }
    }

    // Draws the car seen from eye toward the origin and returns the back buffer (0xRRGGBB).
    std::vector<uint32_t> Render(const D3DXVECTOR3& eye, float steeringDegrees)
    {
        D3DXMATRIX view, projection, identity;
        D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The factor turns 70 degrees into radians. The aspect ratio of 1 holds because the back
        // buffer is SIZE by SIZE.
        D3DXMatrixPerspectiveFovLH(&projection, 70 * 0.017453292f, 1, 1.01f, 10000);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        const D3DLIGHT9 lights[] = {
            DirectionalLight(1.0f, 0.92f, 0.82f, 1.0f, 0.92f, 0.82f, 0.819f, -0.573f, 0),
            DirectionalLight(0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f, -0.819f, -0.573f, 0),
            DirectionalLight(0.2f, 0.2f, 0.2f, 0, 0, 0, 0, 0.707107f, 0.707107f),
            DirectionalLight(0.1f, 0.05f, 0.05f, 0.6f, 0.6f, 0.6f, 0, -0.707107f, 0.707107f),
        };
        for (DWORD i = 0; i < 4; ++i) {
            device->SetLight(i, &lights[i]);
            device->LightEnable(i, TRUE);
        }
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        // Triangles that appear counterclockwise are dropped, so the model's front faces must run
        // clockwise as the camera sees them.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0x000D0D0D);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        D3DXMatrixIdentity(&identity);
        for (const corvane::xfile::FrameData& frame : scene.frames) {
            DrawFrame(frame, identity, steeringDegrees * 0.017453292f);
        }
        EXPECT_EQ(device->EndScene(), D3D_OK);
        return ReadBack();
    }

    std::vector<uint32_t> ReadBack()
    {
        BackBufferImage image = ReadBackBuffer(device);
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(SIZE) * SIZE);
        // Keeps Measure's indexing in range even when the read came back short. The filled-in
        // pixels are black, which differs from the background and so counts as drawn.
        image.pixels.resize(static_cast<size_t>(SIZE) * SIZE);
        return image.pixels;
    }

    static void KeepArtifact(const std::vector<uint32_t>& pixels, const std::string& name)
    {
        const BackBufferImage image{SIZE, SIZE, pixels};
        EXPECT_TRUE(WritePngArtifact(image, std::string(CORVANE_DATA_ARTIFACT_DIR) + "/" + name));
    }

    // The bounds are inclusive and start inverted, so the first drawn pixel sets all four. On an
    // empty image left stays above right, which is why the tests assert pixels > 0 before using
    // them.
    struct Coverage {
        int left = SIZE, top = SIZE, right = -1, bottom = -1;
        int pixels = 0, red = 0;
    };
    static Coverage Measure(const std::vector<uint32_t>& pixels)
    {
        Coverage c;
        for (int y = 0; y < static_cast<int>(SIZE); ++y) {
            for (int x = 0; x < static_cast<int>(SIZE); ++x) {
                uint32_t p = pixels[static_cast<size_t>(y) * SIZE + static_cast<size_t>(x)];
                if (p == (BACKGROUND & 0xFFFFFF)) {
                    continue;
                }
                ++c.pixels;
                int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF);
                // Adds one when red exceeds green by more than 40: red 200 with green 150 counts,
                // red 200 with green 170 does not.
                c.red += r > g + 40;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
        return c;
    }

    corvane::xfile::SceneData scene;
    std::map<std::string, IDirect3DTexture9*> textures;
};

TEST_F(CarRenderTest, StartUpViewShowsTheWholeRedCarInTheMiddle)
{
    // The eye lies 40 units from the origin and 45 degrees above the horizon: 4.9115² + 28.2843² +
    // 27.8546² is about 1600. The last argument steers the wheels by 45 degrees.
    std::vector<uint32_t> pixels = Render({4.9115f, 28.2843f, -27.8546f}, 45);
    KeepArtifact(pixels, "car_startup.png");
    Coverage c = Measure(pixels);
    ASSERT_GT(c.pixels, 0);
    EXPECT_GT(c.left, 20);
    EXPECT_GT(c.top, 20);
    EXPECT_LT(c.right, static_cast<int>(SIZE) - 20);
    EXPECT_LT(c.bottom, static_cast<int>(SIZE) - 20);
    // With SIZE 400 the middle of the bounding box must lie within 160 to 240 on both axes, and
    // the car must be more than 100 pixels high.
    EXPECT_NEAR((c.left + c.right) / 2, static_cast<int>(SIZE) / 2, 40);
    EXPECT_NEAR((c.top + c.bottom) / 2, static_cast<int>(SIZE) / 2, 40);
    EXPECT_GT(c.bottom - c.top, static_cast<int>(SIZE) / 4);
    EXPECT_GT(c.red, c.pixels / 3) << "the paint texture and lights make most of the car red";
}

TEST_F(CarRenderTest, SideViewShowsTwoWheelsBelowTheBody)
{
    // From +X looking back at the origin, the Z axis runs across the image. The steering is zero,
    // so the wheels stand in line with the body.
    std::vector<uint32_t> pixels = Render({40, 4, 0}, 0);
    KeepArtifact(pixels, "car_side.png");
    Coverage c = Measure(pixels);
    ASSERT_GT(c.pixels, 0);
    // Seen from the right the car runs across the image; along the lowest rows only the
    // tyres touch down, dark, one toward each end with the body's colour-free gap between.
    int row = c.bottom - 3;
    std::vector<int> dark;
    for (int x = c.left; x <= c.right; ++x) {
        uint32_t p = pixels[static_cast<size_t>(row) * SIZE + static_cast<size_t>(x)];
        int brightest = static_cast<int>(std::max({p >> 16, (p >> 8) & 0xFF, p & 0xFF}));
        if (p != (BACKGROUND & 0xFFFFFF) && brightest < 90) {
            dark.push_back(x);
        }
    }
    ASSERT_FALSE(dark.empty());
    int middle = (c.left + c.right) / 2;
    // With a car spanning columns 50 to 350, the middle is 200 and a fifth of the width is 60: the
    // first dark pixel must lie left of 140, the last right of 260, and none from 181 to 219.
    EXPECT_LT(dark.front(), middle - (c.right - c.left) / 5) << "a tyre toward one end";
    EXPECT_GT(dark.back(), middle + (c.right - c.left) / 5) << "a tyre toward the other end";
    EXPECT_EQ(std::count_if(dark.begin(), dark.end(), [&](int x) { return std::abs(x - middle) < 20; }), 0)
        << "nothing touches down between the wheels";
}

} // namespace
} // namespace corvane::testing
