// Device life: loss and reset, reference counting, and calls the device refuses.
#include "tests/platform/d3d9/device_fixture.h"

#include <cstring>
#include <functional>

namespace corvane::d3d9::test {
namespace {

using DeviceLifeTest = DeviceTest;

TEST_F(DeviceLifeTest, LossAndResetKeepManagedTextures)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFF20C040});
    ASSERT_EQ(D3D9ForceDeviceLoss(device, TRUE), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize);
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);

    ASSERT_EQ(D3D9ForceDeviceLoss(device, FALSE), D3D_OK);  // the cause is gone
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // Reset restores the default states, as Direct3D 9 does.
    DWORD lighting = FALSE;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(kWorldFvf);
    device->SetTexture(0, texture);
    DrawQuad(0.5f);
    const Rgb pixel = Pixel(16, 16);
    EXPECT_EQ(pixel.r, 0x20);
    EXPECT_EQ(pixel.g, 0xC0);
    EXPECT_EQ(pixel.b, 0x40);
    texture->Release();
}

TEST_F(DeviceLifeTest, ResetFailsWhileDefaultPoolResourcesLive)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize);
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    buffer->Release();
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
}

TEST_F(DeviceLifeTest, ResetTakesNewBackBufferSize)
{
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(48, 20);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 48u);
    EXPECT_EQ(desc.Height, 20u);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 48u);
    EXPECT_EQ(viewport.Height, 20u);
    backBuffer->Release();
}

TEST_F(DeviceLifeTest, BindingsHoldReferencesUntilUnbound)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFFFFFFFF});
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, kWorldFvf, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, vertices, 0, sizeof(WorldVertex));
    device->SetIndices(indices);
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(texture->Release(), 2u);
    // What the program does at shutdown: unbind, then release.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(vertices->Release(), 0u);
    EXPECT_EQ(indices->Release(), 0u);
}

TEST_F(DeviceLifeTest, ReleasingTheDeviceReleasesWhatItHolds)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFFFFFFFF});
    device->SetTexture(0, texture);
    texture->Release();  // the device's binding is now the only reference
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    // TearDown checks that no object of the layer is left.
}

TEST_F(DeviceLifeTest, ResourcesOutlivingTheDeviceBecomeOrphans)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    IDirect3DDevice9* owner = nullptr;
    EXPECT_EQ(buffer->GetDevice(&owner), D3DERR_INVALIDCALL);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);  // memory stays usable
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(DeviceLifeTest, ZeroPrimitiveDrawsSucceedWithoutInputs)
{
    // A draw of nothing returns before it looks at streams, indices or the scene.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 0, 0, 0), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
}

// Calls with invalid arguments: each returns D3DERR_INVALIDCALL and leaves the state as it was.
struct InvalidCall {
    const char* name;
    std::function<HRESULT(IDirect3DDevice9*, IDirect3D9*)> call;
    std::function<void(IDirect3DDevice9*)> checkUnchanged;
};

class InvalidCallTest : public DeviceTest, public ::testing::WithParamInterface<InvalidCall> {};

TEST_P(InvalidCallTest, ReturnsInvalidCallAndChangesNothing)
{
    EXPECT_EQ(GetParam().call(device, d3d), D3DERR_INVALIDCALL);
    if (GetParam().checkUnchanged) {
        GetParam().checkUnchanged(device);
    }
}

void ExpectFullViewport(IDirect3DDevice9* device)
{
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 32u);
}

std::vector<InvalidCall> InvalidCalls()
{
    return {
        {"CreateTextureNullOut",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             return d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr);
         },
         nullptr},
        {"CreateTextureUnknownFormat",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
             const HRESULT result =
                 d->CreateTexture(4, 4, 1, 0, static_cast<D3DFORMAT>(12345), D3DPOOL_MANAGED, &texture, nullptr);
             EXPECT_EQ(texture, nullptr);
             return result;
         },
         nullptr},
        {"CreateTextureDepthFormat",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DTexture9* texture = nullptr;
             return d->CreateTexture(4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &texture, nullptr);
         },
         nullptr},
        {"CreateIndexBufferOfVertexFormat",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DIndexBuffer9* buffer = nullptr;
             return d->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &buffer, nullptr);
         },
         nullptr},
        {"CreateVertexBufferNullOut",
         [](IDirect3DDevice9* d, IDirect3D9*) { return d->CreateVertexBuffer(12, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr); },
         nullptr},
        {"LockOfLockedVertexBuffer",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DVertexBuffer9* buffer = nullptr;
             d->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr);
             void* first = nullptr;
             void* second = nullptr;
             EXPECT_EQ(buffer->Lock(0, 0, &first, 0), D3D_OK);
             std::memset(first, 0xAB, 16);
             const HRESULT result = buffer->Lock(0, 0, &second, 0);
             EXPECT_EQ(static_cast<BYTE*>(first)[15], 0xAB);
             EXPECT_EQ(buffer->Unlock(), D3D_OK);
             EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
             buffer->Release();
             return result;
         },
         nullptr},
        {"LockPastEndOfIndexBuffer",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DIndexBuffer9* buffer = nullptr;
             d->CreateIndexBuffer(16, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
             void* data = nullptr;
             const HRESULT result = buffer->Lock(8, 12, &data, 0);
             EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);  // not left locked
             buffer->Unlock();
             buffer->Release();
             return result;
         },
         nullptr},
        {"LockRectOfLockedLevel",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DTexture9* texture = nullptr;
             d->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
             D3DLOCKED_RECT locked{};
             EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
             D3DLOCKED_RECT again{};
             const HRESULT result = texture->LockRect(0, &again, nullptr, 0);
             EXPECT_EQ(texture->LockRect(1, &again, nullptr, 0), D3D_OK);  // other levels lock on their own
             texture->UnlockRect(1);
             texture->UnlockRect(0);
             texture->Release();
             return result;
         },
         nullptr},
        {"LockRectNullOut",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DTexture9* texture = nullptr;
             d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
             const HRESULT result = texture->LockRect(0, nullptr, nullptr, 0);
             texture->Release();
             return result;
         },
         nullptr},
        {"ViewportOutsideBackBuffer",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             const D3DVIEWPORT9 viewport = {16, 0, 32, 32, 0.0f, 1.0f};
             return d->SetViewport(&viewport);
         },
         ExpectFullViewport},
        {"GetTransformNullOut",
         [](IDirect3DDevice9* d, IDirect3D9*) { return d->GetTransform(D3DTS_VIEW, nullptr); }, nullptr},
        {"SetLightOfUnknownType",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             D3DLIGHT9 light{};
             light.Type = static_cast<D3DLIGHTTYPE>(7);
             return d->SetLight(0, &light);
         },
         [](IDirect3DDevice9* d) {
             D3DLIGHT9 light{};
             EXPECT_EQ(d->GetLight(0, &light), D3DERR_INVALIDCALL);  // still never set
         }},
        {"SetTextureOnMissingStage",
         [](IDirect3DDevice9* d, IDirect3D9*) { return d->SetTexture(99, nullptr); }, nullptr},
        {"ClearCountWithoutRectangles",
         [](IDirect3DDevice9* d, IDirect3D9*) { return d->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }, nullptr},
        {"EndSceneWithoutBegin", [](IDirect3DDevice9* d, IDirect3D9*) { return d->EndScene(); }, nullptr},
        {"DrawOutsideScene",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             const WorldVertex triangle[3] = {};
             return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(WorldVertex));
         },
         nullptr},
        {"ReadBackIntoWrongSize",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DSurface9* backBuffer = nullptr;
             IDirect3DSurface9* copy = nullptr;
             d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
             d->CreateOffscreenPlainSurface(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
             const HRESULT result = d->GetRenderTargetData(backBuffer, copy);
             copy->Release();
             backBuffer->Release();
             return result;
         },
         nullptr},
        {"CreateDeviceNullOut",
         [](IDirect3DDevice9*, IDirect3D9* direct3D) {
             D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8);
             return direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                           nullptr);
         },
         nullptr},
        {"CreateDeviceWithoutVertexProcessing",
         [](IDirect3DDevice9*, IDirect3D9* direct3D) {
             D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8);
             IDirect3DDevice9* other = nullptr;
             const HRESULT result = direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &other);
             EXPECT_EQ(other, nullptr);
             return result;
         },
         nullptr},
        {"CreateDeviceOfUnknownBackBufferFormat",
         [](IDirect3DDevice9*, IDirect3D9* direct3D) {
             D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8, D3DFMT_R3G3B2);
             IDirect3DDevice9* other = nullptr;
             return direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &other);
         },
         nullptr},
        {"ResetNullParameters", [](IDirect3DDevice9* d, IDirect3D9*) { return d->Reset(nullptr); }, ExpectFullViewport},
    };
}

INSTANTIATE_TEST_SUITE_P(Calls, InvalidCallTest, ::testing::ValuesIn(InvalidCalls()),
                         [](const ::testing::TestParamInfo<InvalidCall>& param) { return param.param.name; });

}  // namespace
}  // namespace corvane::d3d9::test
