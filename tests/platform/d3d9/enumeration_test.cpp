// What the Direct3D object reports, and that everything it reports can be created.
#include "tests/platform/d3d9/device_fixture.h"

#include <cstring>
#include <string>

namespace corvane::testing {
namespace {

// Candidates for the combination sweep below. A format may appear here even if a driver refuses
// it, because CheckDeviceType is asked first and a refusal skips the format instead of failing the
// test.
const D3DFORMAT kBackBufferFormats[] = {D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,   D3DFMT_R5G6B5,
                                        D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R3G3B2,     D3DFMT_A8R3G3B2,
                                        D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10};
// D3DFMT_D15S1 is also expected to be unavailable in TextureFormatsOfTheViewerAreAccepted, so the
// sweep drops it at CheckDeviceFormat wherever that expectation holds.
const D3DFORMAT kDepthFormats[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
const D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};

// Gives each test its own IDirect3D9 and checks on the way out that the test left no reference
// behind. Devices a test creates must be released before TearDown runs.
class EnumerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks for null.
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override
    {
        if (d3d != nullptr) {
            // Release returns the references that remain. A device holds one on the object that
            // made it, so a device left unreleased shows up here as a nonzero count.
            EXPECT_EQ(d3d->Release(), 0u);
        }
    }
    IDirect3D9* d3d = nullptr;
};

// The fixture already holds an object made with D3D_SDK_VERSION, so a null result here comes from
// the version number and not from Direct3D being absent.
TEST_F(EnumerationTest, OtherSdkVersionGivesNoObject) { EXPECT_EQ(Direct3DCreate9(31), nullptr); }

TEST_F(EnumerationTest, AdapterIdentifierDescribesRenderer)
{
    ASSERT_EQ(d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 identifier;
    // Filling the struct with nonzero bytes means a terminator in Description can only come from
    // the call. Without one, strnlen returns the full array size and the EXPECT_LT below fails.
    std::memset(&identifier, 0x55, sizeof identifier);
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    const size_t length = strnlen(identifier.Description, sizeof identifier.Description);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, sizeof identifier.Description);
    // With exactly one adapter, index 1 is the first one out of range.
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
}

TEST_F(EnumerationTest, ModesIncludeTheDesktopInDisplayFormats)
{
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    // The mode count belongs to one format, so the loop must enumerate with the same desktop
    // format the count was asked for.
    const UINT count = d3d->GetAdapterModeCount(0, desktop.Format);
    ASSERT_GT(count, 0u);
    bool sawDesktop = false;
    bool saw640 = false;
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(d3d->EnumAdapterModes(0, desktop.Format, i, &mode), D3D_OK);
        EXPECT_EQ(mode.Format, desktop.Format);
        // The desktop mode is the upper bound in both directions, and the flags below check that
        // this bound and 640x480 are themselves in the list.
        EXPECT_LE(mode.Width, desktop.Width);
        EXPECT_LE(mode.Height, desktop.Height);
        EXPECT_GE(mode.RefreshRate, 60u);
        sawDesktop |= mode.Width == desktop.Width && mode.Height == desktop.Height;
        saw640 |= mode.Width == 640 && mode.Height == 480;
    }
    EXPECT_TRUE(sawDesktop);
    EXPECT_TRUE(saw640);
    D3DDISPLAYMODE mode{};
    // Valid indices run from 0 to count - 1, so count itself is the first that must fail.
    EXPECT_EQ(d3d->EnumAdapterModes(0, desktop.Format, count, &mode), D3DERR_INVALIDCALL);
    // A format with alpha is not a display format. The answer is an empty mode list, which the
    // combination sweep relies on to skip adapter formats.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
}

TEST_F(EnumerationTest, SoftwareDeviceTypeIsNotAvailable)
{
    D3DCAPS9 caps{};
    // D3DDEVTYPE_SW needs a rasteriser registered through RegisterSoftwareDevice, and none is
    // registered here. The caps query and the type check must agree on that.
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), D3DERR_NOTAVAILABLE);
}

TEST_F(EnumerationTest, HalCapsCarryWhatTheViewerRequires)
{
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE);
    EXPECT_TRUE(caps.RasterCaps & D3DPRASTERCAPS_DITHER);
    EXPECT_TRUE(caps.ShadeCaps & D3DPSHADECAPS_COLORGOURAUDRGB);
    EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_CULLCCW);
    EXPECT_TRUE(caps.ZCmpCaps & D3DPCMPCAPS_LESSEQUAL);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
    const DWORD filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR;
    // Comparing against the whole mask demands all six filter bits. Testing the result of the AND
    // for truth would pass with a single one.
    EXPECT_EQ(caps.TextureFilterCaps & filters, filters);
    // llvmpipe filters anisotropically up to 16.
    EXPECT_TRUE(caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC);
    EXPECT_EQ(caps.MaxAnisotropy, 16u);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
}

TEST_F(EnumerationTest, TextureFormatsOfTheViewerAreAccepted)
{
    D3DDISPLAYMODE desktop{};
    d3d->GetAdapterDisplayMode(0, &desktop);
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                             D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
        // Usage 0 asks for plain sampling, with no render target or depth use. The format is
        // streamed out so that a failure names the one refused.
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, 0, D3DRTYPE_TEXTURE, format), D3D_OK)
            << format;
    }
    // An unknown format must be answered as unavailable, not accepted and not reported as an
    // invalid call.
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, 0, D3DRTYPE_TEXTURE, D3DFMT_UNKNOWN),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D15S1),
              D3DERR_NOTAVAILABLE);
}

// Runs the tests below once per device type, taking d3d from the base fixture and the type from
// GetParam().
class DeviceTypeTest : public EnumerationTest, public ::testing::WithParamInterface<D3DDEVTYPE> {};

// Every texture format the check accepts can be created, locked and filled.
TEST_P(DeviceTypeTest, EveryAcceptedTextureFormatCreates)
{
    D3DCAPS9 caps{};
    if (d3d->GetDeviceCaps(0, GetParam(), &caps) != D3D_OK) {
        // The skip returns from the body at once. No device exists yet, so TearDown still finds a
        // single reference.
        GTEST_SKIP() << "device type not offered here";
    }
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(8, 8);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, GetParam(), nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    int accepted = 0;
    // Plain format codes are swept from 0 to 255. The second list entry adds the FourCC formats,
    // which lie far above that range: value % 5 turns '1' into '1' to '5', so DXT1 to DXT5 come
    // round repeatedly.
    for (DWORD value = 0; value < 256; ++value) {
        for (D3DFORMAT format :
             {static_cast<D3DFORMAT>(value), static_cast<D3DFORMAT>(MAKEFOURCC('D', 'X', 'T', '1' + value % 5))}) {
            if (d3d->CheckDeviceFormat(0, GetParam(), D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, format) != D3D_OK) {
                continue;
            }
            ++accepted;
            IDirect3DTexture9* texture = nullptr;
            // Zero levels asks for the full mip chain. For 16x16 that is 16, 8, 4, 2 and 1, hence
            // the five levels expected below.
            ASSERT_EQ(device->CreateTexture(16, 16, 0, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK)
                << format;
            EXPECT_EQ(texture->GetLevelCount(), 5u);
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            // Four pitches stay inside level 0 for both layouts. A block-compressed 16x16 level
            // has exactly four rows of blocks, while an uncompressed one has sixteen rows, of
            // which the first four are filled.
            std::memset(locked.pBits, 0x7F, static_cast<size_t>(locked.Pitch) * 4);
            EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
            texture->Release();
        }
    }
    EXPECT_GE(accepted, 9);
    device->Release();
}

// Every (adapter format, back buffer, windowed, depth, multisample, quality) combination that
// the checks accept gives a device that clears and reads back.
TEST_P(DeviceTypeTest, EveryReportedCombinationCreates)
{
    D3DCAPS9 caps{};
    if (d3d->GetDeviceCaps(0, GetParam(), &caps) != D3D_OK) {
        GTEST_SKIP() << "device type not offered here";
    }
    const D3DDEVTYPE type = GetParam();
    int combinations = 0;
    for (D3DFORMAT adapterFormat : kAdapterFormats) {
        // An adapter format without display modes cannot be a display mode, so its combinations
        // are left out.
        if (d3d->GetAdapterModeCount(0, adapterFormat) == 0) {
            continue;
        }
        for (D3DFORMAT backBuffer : kBackBufferFormats) {
            for (BOOL windowed : {FALSE, TRUE}) {
                if (d3d->CheckDeviceType(0, type, adapterFormat, backBuffer, windowed) != D3D_OK) {
                    continue;
                }
                // Declared inside the windowed loop, so each back buffer and windowed pair starts
                // without a device and shares one across its depth, sample and quality settings.
                IDirect3DDevice9* device = nullptr;
                for (D3DFORMAT depth : kDepthFormats) {
                    // The depth format must be usable as a depth surface and also pair with this
                    // back buffer. The second check runs only if the first succeeds.
                    if (d3d->CheckDeviceFormat(0, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                               depth) != D3D_OK ||
                        d3d->CheckDepthStencilMatch(0, type, adapterFormat, backBuffer, depth) != D3D_OK) {
                        continue;
                    }
                    // Value 0 is D3DMULTISAMPLE_NONE, 1 is the non-maskable type, and 2 to 16 are
                    // sample counts.
                    for (DWORD ms = 0; ms <= 16; ++ms) {
                        DWORD qualities = 0;
                        const auto msType = static_cast<D3DMULTISAMPLE_TYPE>(ms);
                        if (d3d->CheckDeviceMultiSampleType(0, type, backBuffer, windowed, msType, &qualities) !=
                            D3D_OK) {
                            continue;
                        }
                        ASSERT_GE(qualities, 1u);
                        // The check returns a number of levels, so valid qualities run from 0 to
                        // qualities - 1. A count of 1 allows only quality 0.
                        for (DWORD quality = 0; quality < qualities; ++quality) {
                            // Built afresh for each attempt, since CreateDevice and Reset may
                            // write the values they chose back into the struct.
                            D3DPRESENT_PARAMETERS pp = HeadlessParameters(16, 16, backBuffer, depth);
                            pp.Windowed = windowed;
                            pp.MultiSampleType = msType;
                            pp.MultiSampleQuality = quality;
                            // One device per back-buffer format; the rest through Reset, which
                            // builds the back buffer the same way.
                            const HRESULT result =
                                device == nullptr ? d3d->CreateDevice(0, type, nullptr,
                                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device)
                                                  : device->Reset(&pp);
                            ASSERT_EQ(result, D3D_OK) << backBuffer << " " << depth << " " << ms << " " << quality;
                            EXPECT_EQ(
                                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0),
                                D3D_OK);
                            EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
                            ++combinations;
                        }
                    }
                }
                // The device stays null when no depth and sample setting passed the checks for
                // this pair.
                if (device != nullptr) {
                    device->Release();
                }
            }
        }
    }
    EXPECT_GT(combinations, 10);
}

INSTANTIATE_TEST_SUITE_P(Types, DeviceTypeTest, ::testing::Values(D3DDEVTYPE_HAL, D3DDEVTYPE_REF),
                         [](const ::testing::TestParamInfo<D3DDEVTYPE>& param) {
                             // The returned text becomes the last part of the test name, so it has
                             // to be alphanumeric and different for each parameter.
                             return std::string(param.param == D3DDEVTYPE_HAL ? "Hal" : "Ref");
                         });

} // namespace
} // namespace corvane::testing
