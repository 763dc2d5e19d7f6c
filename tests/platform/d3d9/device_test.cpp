// Device life: loss and reset, reference counting, and calls the device refuses.
#include "tests/platform/d3d9/device_fixture.h"

#include <cstring>
#include <functional>

namespace corvane::testing {
namespace {

using DeviceLifeTest = DeviceTest;

// Walks the device through lost, not reset and working again, then draws with a texture made
// before the loss. The managed texture must keep its texels without being filled again.
TEST_F(DeviceLifeTest, LossAndResetKeepManagedTextures)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFF20C040});
    ASSERT_EQ(D3D9ForceDeviceLoss(device, TRUE), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize);
    // While the cause of the loss lasts, even a Reset with good parameters is refused, and the
    // refusal is reported as a lost device and not as an invalid call.
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);

    ASSERT_EQ(D3D9ForceDeviceLoss(device, FALSE), D3D_OK); // the cause is gone
    // Removing the cause does not revive the device. It only moves to the state where Reset can
    // succeed, and Present goes on reporting the loss until then.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // Reset restores the default states, as Direct3D 9 does.
    DWORD lighting = FALSE;
    // The variable starts as FALSE, the opposite of the expected value, so the check passes only
    // if the call really writes TRUE.
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
    // Reset undid the fixture's setup, so lighting and vertex format are set again. The cull mode
    // may stay at its default, counter-clockwise, because DrawQuad winds its triangles clockwise.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(kWorldFvf);
    device->SetTexture(0, texture);
    DrawQuad(0.5f);
    // The pixel lies in the middle of the 32 by 32 target. The texture has one colour, 0xFF20C040,
    // so filtering cannot change the result and the expected channels are 0x20, 0xC0 and 0x40.
    const Rgb pixel = Pixel(16, 16);
    EXPECT_EQ(pixel.r, 0x20);
    EXPECT_EQ(pixel.g, 0xC0);
    EXPECT_EQ(pixel.b, 0x40);
    texture->Release();
}

// A live resource in the default pool blocks Reset, and the failed attempt itself leaves the
// device waiting for a reset although it was never lost. Releasing the resource is enough for the
// same call to succeed.
TEST_F(DeviceLifeTest, ResetFailsWhileDefaultPoolResourcesLive)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize);
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // This was the only reference to the buffer, so nothing in the default pool that the test
    // created remains when Reset is tried again.
    buffer->Release();
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
}

TEST_F(DeviceLifeTest, ResetTakesNewBackBufferSize)
{
    // Width and height differ from each other and from the fixture's 32, so swapped or stale
    // dimensions would show up.
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(48, 20);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 48u);
    EXPECT_EQ(desc.Height, 20u);
    // No viewport is set after the Reset, so the size read here is the one Reset itself chose: the
    // full new back buffer.
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 48u);
    EXPECT_EQ(viewport.Height, 20u);
    // GetBackBuffer added a reference, which has to be given back before the fixture tears down.
    backBuffer->Release();
}

// Render and sampler states are passed as DWORDs, and float states carry the bit pattern of the
// float, not its converted value: 1.0f becomes 0x3F800000, not 1. Copying the bytes avoids the
// aliasing trouble of a pointer cast.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One row of the table shared by the new-device test and the Reset test. The two values in a row
// must differ, or the Reset test could not tell a restored state from one left alone.
struct StateDefault {
    D3DRENDERSTATETYPE state;
    DWORD value;
    DWORD other; // a value the test sets before a Reset
};

// Direct3D 9's documented initial render states (D3DRS_ZENABLE follows the automatic depth buffer).
const StateDefault kRenderStateDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID, D3DFILL_WIREFRAME},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD, D3DSHADE_FLAT},
    {D3DRS_ZWRITEENABLE, TRUE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE, TRUE},
    {D3DRS_LASTPIXEL, TRUE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA},
    {D3DRS_CULLMODE, D3DCULL_CCW, D3DCULL_NONE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, D3DCMP_LESS},
    {D3DRS_ALPHAREF, 0, 0x80},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, D3DCMP_GREATER},
    {D3DRS_DITHERENABLE, FALSE, TRUE},
    {D3DRS_ALPHABLENDENABLE, FALSE, TRUE},
    {D3DRS_FOGENABLE, FALSE, TRUE},
    {D3DRS_SPECULARENABLE, FALSE, TRUE},
    {D3DRS_FOGEND, FloatBits(1.0f), FloatBits(5.0f)},
    {D3DRS_FOGDENSITY, FloatBits(1.0f), FloatBits(0.5f)},
    {D3DRS_STENCILENABLE, FALSE, TRUE},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS, D3DCMP_EQUAL},
    {D3DRS_STENCILMASK, 0xFFFFFFFF, 0xFF},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF, 0xFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF, 0},
    {D3DRS_CLIPPING, TRUE, FALSE},
    {D3DRS_LIGHTING, TRUE, FALSE},
    {D3DRS_AMBIENT, 0, 0x000D0D0D},
    {D3DRS_COLORVERTEX, TRUE, FALSE},
    {D3DRS_LOCALVIEWER, TRUE, FALSE},
    {D3DRS_NORMALIZENORMALS, FALSE, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, D3DMCS_MATERIAL},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2, D3DMCS_MATERIAL},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, D3DMCS_COLOR1},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, D3DMCS_COLOR1},
    {D3DRS_POINTSIZE, FloatBits(1.0f), FloatBits(4.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE, FALSE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF, 1},
    {D3DRS_COLORWRITEENABLE, 0xF, 0x7},
};

// The sampler counterpart of StateDefault, under the same rule that both values in a row differ.
struct SamplerDefault {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
    DWORD other;
};

// The Reset test writes the third column to samplers 0 and 15, and ExpectDefaultStates reads the
// second column back. A row added here is covered by both tests without further code.
const SamplerDefault kSamplerStateDefaults[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR},
    {D3DSAMP_BORDERCOLOR, 0, 0xFFFFFFFF},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT, D3DTEXF_LINEAR},
    {D3DSAMP_MINFILTER, D3DTEXF_POINT, D3DTEXF_ANISOTROPIC},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE, D3DTEXF_LINEAR},
    {D3DSAMP_MIPMAPLODBIAS, 0, FloatBits(1.0f)},
    {D3DSAMP_MAXMIPLEVEL, 0, 2},
    {D3DSAMP_MAXANISOTROPY, 1, 16},
};

// Compares a device with both tables and with the defaults for material, light and texture. The
// depth test state is a parameter because its default depends on the presentation parameters: the
// callers pass D3DZB_TRUE with a depth buffer and D3DZB_FALSE without one. The checks do not stop
// at the first mismatch, so one run lists every wrong state.
void ExpectDefaultStates(IDirect3DDevice9* target, DWORD zEnable)
{
    DWORD value = 0;
    EXPECT_EQ(target->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, zEnable);
    for (const StateDefault& entry : kRenderStateDefaults) {
        EXPECT_EQ(target->GetRenderState(entry.state, &value), D3D_OK);
        EXPECT_EQ(value, entry.value) << "render state " << entry.state;
    }
    // Samplers 0 and 15 are the first and last of the pixel samplers and the two that the Reset
    // test changes. Sampler 1 stands for those it leaves alone.
    for (DWORD sampler : {0u, 1u, 15u}) {
        for (const SamplerDefault& entry : kSamplerStateDefaults) {
            EXPECT_EQ(target->GetSamplerState(sampler, entry.state, &value), D3D_OK);
            EXPECT_EQ(value, entry.value) << "sampler " << sampler << " state " << entry.state;
        }
    }
    D3DMATERIAL9 material;
    // Filling the struct with 0xFF first makes each float a NaN, which equals nothing, so the
    // zeros below can only come from GetMaterial.
    std::memset(&material, 0xFF, sizeof material);
    EXPECT_EQ(target->GetMaterial(&material), D3D_OK);
    EXPECT_EQ(material.Diffuse.r, 0.0f);
    EXPECT_EQ(material.Power, 0.0f);
    D3DLIGHT9 light{};
    EXPECT_EQ(target->GetLight(0, &light), D3DERR_INVALIDCALL); // no light is set
    IDirect3DBaseTexture9* texture = nullptr;
    EXPECT_EQ(target->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);
}

// The fixture has already changed states on its own device, so untouched defaults have to be read
// from a second one created through the same Direct3D object.
TEST_F(DeviceLifeTest, NewDeviceStartsWithTheDefaultStates)
{
    IDirect3DDevice9* fresh = nullptr;
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                &fresh),
              D3D_OK);
    ExpectDefaultStates(fresh, D3DZB_TRUE);
    // A count of zero shows that the state queries left no reference on the device behind.
    EXPECT_EQ(fresh->Release(), 0u);
}

// Moves the tabled states, the material, a light and a texture binding away from their defaults,
// then expects one Reset to bring them all back.
TEST_F(DeviceLifeTest, ResetRestoresTheDefaultStates)
{
    for (const StateDefault& entry : kRenderStateDefaults) {
        // These assertions are fatal because a state that refused its new value would still hold
        // the default and pass the later comparison without proving anything.
        ASSERT_EQ(device->SetRenderState(entry.state, entry.other), D3D_OK);
    }
    for (const SamplerDefault& entry : kSamplerStateDefaults) {
        ASSERT_EQ(device->SetSamplerState(0, entry.state, entry.other), D3D_OK);
        ASSERT_EQ(device->SetSamplerState(15, entry.state, entry.other), D3D_OK);
    }
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Power = 8.0f;
    device->SetMaterial(&material);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0, 0, 1};
    // After the Reset, reading light 0 must fail with an invalid call, so the light's definition
    // has to be forgotten and not just switched off.
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // The managed pool matters here, since a live default-pool texture would make the Reset fail.
    IDirect3DTexture9* texture = MakeTexture(4, {0xFFFFFFFF});
    device->SetTexture(0, texture);

    // Without an automatic depth buffer the depth test starts off.
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(kSize, kSize, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    ExpectDefaultStates(device, D3DZB_FALSE);
    // MakeTexture's reference is the only one left if Reset unbound stage 0. Were the texture
    // still bound, this would return 1.
    EXPECT_EQ(texture->Release(), 0u); // the reset dropped the device's reference
}

// Texture, vertex and index buffer are each bound once and unbound again, with the reference
// counts showing what the device holds in between.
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
    // Creation gives one reference and the binding a second, so AddRef returns 3. The Release that
    // follows only undoes this probe and brings the count back to 2.
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(texture->Release(), 2u);
    // What the program does at shutdown: unbind, then release.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetTexture(0, nullptr);
    // With the bindings gone, the reference from creation is the last one for each object, so each
    // Release must return 0. A higher number would mean that unbinding had kept a reference.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(vertices->Release(), 0u);
    EXPECT_EQ(indices->Release(), 0u);
}

// The reverse of unbinding first: the device goes away while a texture is still bound and has to
// drop that reference itself.
TEST_F(DeviceLifeTest, ReleasingTheDeviceReleasesWhatItHolds)
{
    IDirect3DTexture9* texture = MakeTexture(4, {0xFFFFFFFF});
    device->SetTexture(0, texture);
    // The local pointer must not be used after this line, as the texture now lives only as long as
    // the binding.
    texture->Release(); // the device's binding is now the only reference
    EXPECT_EQ(device->Release(), 0u);
    // Clearing the pointer keeps TearDown from calling SetTexture on a device that no longer
    // exists.
    device = nullptr;
    // TearDown checks that no object of the layer is left.
}

// A managed buffer may outlive its device. It can then no longer name its owner, but it can still
// be locked, unlocked and released.
TEST_F(DeviceLifeTest, ResourcesOutlivingTheDeviceBecomeOrphans)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    // The count reaches zero although the buffer is alive, so the buffer does not add to the
    // device's count.
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    IDirect3DDevice9* owner = nullptr;
    EXPECT_EQ(buffer->GetDevice(&owner), D3DERR_INVALIDCALL);
    void* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK); // memory stays usable
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

// Runs with no buffer bound and no scene begun, so success can come only from the primitive count
// being zero.
TEST_F(DeviceLifeTest, ZeroPrimitiveDrawsSucceedWithoutInputs)
{
    // A draw of nothing returns before it looks at streams, indices or the scene.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 0, 0, 0), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
    // The same draw with one primitive is refused, which shows that the inputs are checked as soon
    // as there is something to draw.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
}

// Calls with invalid arguments: each returns D3DERR_INVALIDCALL and leaves the state as it was.
struct InvalidCall {
    // Becomes the last part of the gtest name, so it must be unique in the list and hold only
    // letters and digits.
    const char* name;
    // Makes the bad call and returns its result. Device and Direct3D object come in as arguments
    // because the list is built before any test runs, when neither exists yet.
    std::function<HRESULT(IDirect3DDevice9*, IDirect3D9*)> call;
    // Optional: nullptr makes an empty function, which the test skips. A case sets it when there
    // is state that the refused call might have altered.
    std::function<void(IDirect3DDevice9*)> checkUnchanged;
};

// Combines the device fixture with the parameter, so each case runs on a fresh device and cannot
// disturb the next one.
class InvalidCallTest : public DeviceTest, public ::testing::WithParamInterface<InvalidCall> {};

TEST_P(InvalidCallTest, ReturnsInvalidCallAndChangesNothing)
{
    // Expectations inside the call report on their own. Only the returned HRESULT is compared
    // here, so a case that makes several calls has to hand back the refused one.
    EXPECT_EQ(GetParam().call(device, d3d), D3DERR_INVALIDCALL);
    if (GetParam().checkUnchanged) {
        GetParam().checkUnchanged(device);
    }
}

// Shared by the cases that could have changed the viewport. The number 32 is the fixture's kSize,
// so the two must change together.
void ExpectFullViewport(IDirect3DDevice9* device)
{
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 32u);
}

// Each entry keeps the other arguments valid where it can, so that the refusal is due to the one
// fault its name gives. Resources a case creates are released before it returns, since the
// fixture's teardown follows.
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
             // The pointer starts as a non-null marker that is never dereferenced. Finding nullptr
             // afterwards proves that the failed call cleared the output, which a pointer starting
             // at null could not show.
             IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
             const HRESULT result =
                 d->CreateTexture(4, 4, 1, 0, static_cast<D3DFORMAT>(12345), D3DPOOL_MANAGED, &texture, nullptr);
             EXPECT_EQ(texture, nullptr);
             return result;
         },
         nullptr},
        {"CreateTextureDepthFormat",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             // D3DFMT_D16 is a real format, unlike the number in the case before, but a depth
             // format is not accepted for a managed texture.
             IDirect3DTexture9* texture = nullptr;
             return d->CreateTexture(4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &texture, nullptr);
         },
         nullptr},
        {"CreateIndexBufferOfVertexFormat",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             // The format is valid for textures, but an index buffer takes only the 16-bit and
             // 32-bit index formats.
             IDirect3DIndexBuffer9* buffer = nullptr;
             return d->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &buffer, nullptr);
         },
         nullptr},
        {"CreateVertexBufferNullOut",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             return d->CreateVertexBuffer(12, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr);
         },
         nullptr},
        {"LockOfLockedVertexBuffer",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DVertexBuffer9* buffer = nullptr;
             d->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr);
             void* first = nullptr;
             void* second = nullptr;
             EXPECT_EQ(buffer->Lock(0, 0, &first, 0), D3D_OK);
             std::memset(first, 0xAB, 16);
             // The second lock must fail without harming the first. The last byte, index 15 of 16,
             // is read through the first pointer to show that the memory is still mapped and
             // unchanged.
             const HRESULT result = buffer->Lock(0, 0, &second, 0);
             EXPECT_EQ(static_cast<BYTE*>(first)[15], 0xAB);
             EXPECT_EQ(buffer->Unlock(), D3D_OK);
             // A refused lock does not count, so a single Unlock balances the buffer and a further
             // one is an error.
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
             // Offset 8 plus 12 bytes ends at 20, past the 16 bytes of the buffer. Offset and size
             // are each within range, so only a check of their sum catches this.
             const HRESULT result = buffer->Lock(8, 12, &data, 0);
             EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK); // not left locked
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
             // The result is kept while the test goes on to lock level 1, because both levels must
             // be unlocked and the texture released before returning.
             const HRESULT result = texture->LockRect(0, &again, nullptr, 0);
             EXPECT_EQ(texture->LockRect(1, &again, nullptr, 0), D3D_OK); // other levels lock on their own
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
             // Nothing is unlocked afterwards, since a refused LockRect leaves no lock to undo.
             const HRESULT result = texture->LockRect(0, nullptr, nullptr, 0);
             texture->Release();
             return result;
         },
         nullptr},
        {"ViewportOutsideBackBuffer",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             // Starting at x = 16 with a width of 32, the right edge lies at 48 on a target 32
             // wide. ExpectFullViewport then checks that the old viewport stayed.
             const D3DVIEWPORT9 viewport = {16, 0, 32, 32, 0.0f, 1.0f};
             return d->SetViewport(&viewport);
         },
         ExpectFullViewport},
        {"GetTransformNullOut", [](IDirect3DDevice9* d, IDirect3D9*) { return d->GetTransform(D3DTS_VIEW, nullptr); },
         nullptr},
        {"SetLightOfUnknownType",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             D3DLIGHT9 light{};
             // Direct3D 9 defines light types 1 to 3, so 7 is none of them.
             light.Type = static_cast<D3DLIGHTTYPE>(7);
             return d->SetLight(0, &light);
         },
         [](IDirect3DDevice9* d) {
             D3DLIGHT9 light{};
             // Had the refused call stored the light anyway, GetLight would succeed here.
             EXPECT_EQ(d->GetLight(0, &light), D3DERR_INVALIDCALL); // still never set
         }},
        {"SetTextureOnMissingStage", [](IDirect3DDevice9* d, IDirect3D9*) { return d->SetTexture(99, nullptr); },
         nullptr},
        {"ClearCountWithoutRectangles",
         [](IDirect3DDevice9* d, IDirect3D9*) { return d->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }, nullptr},
        {"EndSceneWithoutBegin", [](IDirect3DDevice9* d, IDirect3D9*) { return d->EndScene(); }, nullptr},
        {"DrawOutsideScene",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             // The vertices and stride are valid, so the missing BeginScene is the only reason to
             // refuse the draw.
             const WorldVertex triangle[3] = {};
             return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(WorldVertex));
         },
         nullptr},
        {"ReadBackIntoWrongSize",
         [](IDirect3DDevice9* d, IDirect3D9*) {
             IDirect3DSurface9* backBuffer = nullptr;
             IDirect3DSurface9* copy = nullptr;
             d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
             // The copy matches the back buffer in format and lies in system memory, as
             // GetRenderTargetData requires. Only its 16 by 16 size differs from the 32 by 32
             // source.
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
             // The behaviour flags are 0, but one of the vertex processing modes has to be chosen.
             const HRESULT result = direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &other);
             EXPECT_EQ(other, nullptr);
             return result;
         },
         nullptr},
        {"CreateDeviceOfUnknownBackBufferFormat",
         [](IDirect3DDevice9*, IDirect3D9* direct3D) {
             // The small size is fine and only the back buffer format is at fault, as this one
             // cannot be presented.
             D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8, D3DFMT_R3G3B2);
             IDirect3DDevice9* other = nullptr;
             return direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                           &other);
         },
         nullptr},
        {"ResetNullParameters", [](IDirect3DDevice9* d, IDirect3D9*) { return d->Reset(nullptr); }, ExpectFullViewport},
    };
}

// The last argument names each case after its entry instead of its index, which gives names such
// as Calls/InvalidCallTest.ReturnsInvalidCallAndChangesNothing/DrawOutsideScene.
INSTANTIATE_TEST_SUITE_P(Calls, InvalidCallTest, ::testing::ValuesIn(InvalidCalls()),
                         [](const ::testing::TestParamInfo<InvalidCall>& param) { return param.param.name; });

} // namespace
} // namespace corvane::testing
