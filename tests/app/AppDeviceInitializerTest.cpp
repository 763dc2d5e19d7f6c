// What the viewer keeps of the device survey: display modes of at least 640 x 480 at 60 Hz,
// devices with dithering, Gouraud RGB shading, counter-clockwise culling and a less-or-equal
// depth test, and every vertex processing type but mixed.
#include "app/AppDeviceInitializer.h"
#include "tests/support/ScriptedDirect3D.h"

#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// Checks the viewer's filters twice: first by calling the three validation methods directly, then
// through a full Enumerate over a scripted adapter. The using declarations make those methods
// callable from the tests, so a filter can be tried on hand-made modes and caps without any
// device.
class ViewerHooks : public AppDeviceInitializer {
public:
    using AppDeviceInitializer::ValidateDeviceCaps;
    using AppDeviceInitializer::ValidateDisplayMode;
    using AppDeviceInitializer::ValidateVertexProcessingType;
};

TEST(AppDeviceInitializerTest, KeepsModesOfAtLeast640By480At60Hz)
{
    struct ModeCase {
        D3DDISPLAYMODE mode;
        bool kept;
    };
    // Width, height and rate are each tried one below their limit with the other two valid. The
    // 0xFFFFFFFF row must be kept, which holds only if the values are compared unsigned; read as
    // signed they would be -1 and fall short.
    const ModeCase cases[] = {
        {{640, 480, 60, D3DFMT_X8R8G8B8}, true},  {{639, 480, 60, D3DFMT_X8R8G8B8}, false},
        {{640, 479, 60, D3DFMT_X8R8G8B8}, false}, {{640, 480, 59, D3DFMT_X8R8G8B8}, false},
        {{1024, 768, 0, D3DFMT_X8R8G8B8}, false}, {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, D3DFMT_R5G6B5}, true},
        {{320, 240, 85, D3DFMT_X8R8G8B8}, false},
    };
    ViewerHooks hooks;
    for (const ModeCase& test : cases) {
        EXPECT_EQ(hooks.ValidateDisplayMode(test.mode), test.kept)
            << test.mode.Width << "x" << test.mode.Height << "@" << test.mode.RefreshRate;
    }
}

TEST(AppDeviceInitializerTest, KeepsDevicesWithEachOfTheFourCapabilities)
{
    ViewerHooks hooks;
    const D3DCAPS9 full = ScriptedDeviceType::StandardCaps();
    EXPECT_TRUE(hooks.ValidateDeviceCaps(D3DDEVTYPE_HAL, full));
    EXPECT_TRUE(hooks.ValidateDeviceCaps(D3DDEVTYPE_REF, full));
    // Paired by index with the bits below: words[i] is the caps field that holds bits[i].
    DWORD D3DCAPS9::*const words[] = {&D3DCAPS9::RasterCaps, &D3DCAPS9::ShadeCaps, &D3DCAPS9::PrimitiveMiscCaps,
                                      &D3DCAPS9::ZCmpCaps};
    const DWORD bits[] = {D3DPRASTERCAPS_DITHER, D3DPSHADECAPS_COLORGOURAUDRGB, D3DPMISCCAPS_CULLCCW,
                          D3DPCMPCAPS_LESSEQUAL};
    for (size_t i = 0; i < 4; ++i) {
        D3DCAPS9 lacking = full;
        // Sets every bit of the word except the required one, so a test for merely a non-zero word
        // would wrongly accept it.
        lacking.*words[i] = ~bits[i];
        EXPECT_FALSE(hooks.ValidateDeviceCaps(D3DDEVTYPE_HAL, lacking)) << i;
    }
}

TEST(AppDeviceInitializerTest, SurveyNeverOffersMixedProcessingOrSmallModes)
{
    ScriptedAdapter adapter;
    // Only the first mode can survive: the second is too small, and the third is large enough but
    // reports a rate of 0.
    adapter.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {512, 384, 60, D3DFMT_X8R8G8B8}, {800, 600, 0, D3DFMT_X8R8G8B8}};
    ScriptedDeviceType hal;
    hal.combinations = {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false}};
    adapter.deviceTypes = {hal};
    ScriptedDirect3D direct3D({adapter});
    AppDeviceInitializer initializer;
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    // Asserted rather than expected, because the next line indexes element 0.
    ASSERT_EQ(initializer.GetAdapterInfos().size(), 1u);
    const AdapterInfo& kept = *initializer.GetAdapterInfos()[0];
    ASSERT_EQ(kept.displayModes.size(), 1u);
    EXPECT_EQ(kept.displayModes[0].Width, 640u);
    const FormatCombination& combination = *kept.deviceInfos.at(0)->formatCombinations.at(0);
    // Comparing whole vectors fixes the order as well as the absence of mixed processing.
    EXPECT_EQ(combination.vertexProcessingTypes,
              (std::vector<VERTEXPROCESSING_TYPE>{PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}));
}

} // namespace
} // namespace corvane::testing
