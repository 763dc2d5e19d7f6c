// Choosing windowed and fullscreen settings from a survey of a scripted Direct3D object: the
// ranking of combinations, the display mode picked, and the record left alone when nothing fits.
#include "tests/device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace corvane::testing {
namespace {

// Each scripted combination reads as adapter format, back buffer format, windowed flag, so {X8,
// A8, false} is a fullscreen pair that the expected text shows as X8R8G8B8/A8R8G8B8.
constexpr D3DFORMAT X8 = D3DFMT_X8R8G8B8;
constexpr D3DFORMAT A8 = D3DFMT_A8R8G8B8;
constexpr D3DFORMAT R5 = D3DFMT_R5G6B5;

// A 1024x768@60 X8R8G8B8 desktop with 640x480 at 60 and 75 Hz, 800x600 and the desktop size.
ScriptedAdapter ChoiceAdapter(std::vector<ScriptedDeviceType> devices)
{
    // The desktop is not assigned here, so it stays as ScriptedAdapter starts it. Cases that need
    // another desktop or mode list overwrite the field on the returned adapter.
    ScriptedAdapter adapter;
    adapter.modes = {Mode(640, 480, 60), Mode(640, 480, 75), Mode(800, 600, 60), Mode(1024, 768, 60)};
    adapter.deviceTypes = std::move(devices);
    return adapter;
}

ScriptedDeviceType Hal(std::vector<ScriptedCombination> combinations)
{
    return DeviceWith(D3DDEVTYPE_HAL, std::move(combinations));
}

ScriptedDeviceType Ref(std::vector<ScriptedCombination> combinations)
{
    return DeviceWith(D3DDEVTYPE_REF, std::move(combinations));
}

// The adapters come from a function, so a test builds its survey when it runs and not during
// static initialization. The name doubles as the gtest parameter name, so it has to be unique
// within its table and hold nothing but letters, digits or underscores. The same name may stand in
// both tables, as OnlyRefDeviceIsTaken does.
struct ChoiceCase {
    const char* name;
    std::function<std::vector<ScriptedAdapter>()> adapters;
    // An empty optional reaches the fullscreen choice as a null pointer.
    std::optional<D3DDISPLAYMODE> wanted; // fullscreen only
    bool requireHAL;
    bool requireREF;
    const char* chosen; // SettingsText of the filled block, or null when nothing fits
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// ChoiceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ChoiceCase& test, std::ostream* out) { *out << test.name; }

// A record every byte of which shows whether a choice wrote it.
DeviceSettings Untouched()
{
    // The filler is a nonzero byte, so a choice that merely clears a field is noticed too. Filling
    // with memset relies on the record being trivially copyable.
    DeviceSettings settings;
    std::memset(&settings, 0xA5, sizeof settings);
    return settings;
}

// Comparing bytes instead of fields also works on filler that is no valid enumerator, and it
// covers a field added later without a change here.
bool SameBytes(const ModeSettings& a, const ModeSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rate 0 and an unknown format leave both open: the expected rows then take the format of the
// adapter's desktop as the target and look for the desktop's refresh rate.
const D3DDISPLAYMODE k640x480 = {640, 480, 0, D3DFMT_UNKNOWN};

// Together the rows fix this order: HAL on the target format with equal adapter and back buffer
// formats, other HAL on the target format, HAL on another format, then REF. A lower rank is used
// when no higher one exists in the whole survey, whatever the adapter order.
const ChoiceCase kFullscreenCases[] = {
    {"HalWithMatchingBackBufferOnTheTargetFormatWins",
     [] {
         // The unequal pair comes first, so taking the first HAL combination would give A8R8G8B8
         // and fail the row.
         return std::vector{ChoiceAdapter({Hal({{X8, A8, false}, {X8, X8, false}}), Ref({{X8, X8, false}})})};
     },
     k640x480, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"FirstHalOnTheTargetFormatWithoutAMatch",
     [] {
         // The REF pair has equal formats and still loses, because the device type outranks the
         // match.
         return std::vector{ChoiceAdapter({Hal({{X8, A8, false}}), Ref({{X8, X8, false}})})};
     },
     k640x480, false, false,
     "adapter 0 HAL X8R8G8B8/A8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"HalOnTheTargetFormatBeforeAnEarlierHalOffIt",
     [] {
         // X8R8G8B8 combinations come first (the format table's order), the desktop is 16-bit.
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, false}, {R5, D3DFMT_X1R5G5B5, false}})});
         // The 16-bit desktop makes R5G6B5 the target, so the equal X8R8G8B8 pair that comes first
         // is now off target.
         adapter.desktop = Mode(1024, 768, 60, R5);
         // ChoiceAdapter lists no R5G6B5 mode, so the expected 640x480@60 R5G6B5 exists only
         // through this entry.
         adapter.modes.push_back(Mode(640, 480, 60, R5));
         return std::vector{adapter};
     },
     k640x480, false, false,
     "adapter 0 HAL R5G6B5/X1R5G5B5 mode 640x480@60 R5G6B5 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"HalOffTheTargetFormatBeforeAnEarlierRef",
     [] {
         // The second desktop stays X8R8G8B8, which puts its R5G6B5 pair off target. Its one mode
         // is 800 wide, so the wanted width of 640 is missed and the first mode of the format is
         // used.
         ScriptedAdapter second = ChoiceAdapter({Hal({{R5, R5, false}})});
         second.modes = {Mode(800, 600, 60, R5)};
         return std::vector{ChoiceAdapter({Ref({{X8, X8, false}})}), second};
     },
     k640x480, false, false,
     "adapter 1 HAL R5G6B5/R5G6B5 mode 800x600@60 R5G6B5 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"LaterAdapterOnItsTargetFormatReplacesAnEarlierOneOffIt",
     [] {
         // This pair has equal formats but is off target, while the next adapter's
         // X8R8G8B8/A8R8G8B8 is on target without a match. The second wins, so the target format
         // weighs more than the match.
         ScriptedAdapter first = ChoiceAdapter({Hal({{R5, R5, false}})});
         first.modes = {Mode(640, 480, 60, R5)};
         return std::vector{first, ChoiceAdapter({Hal({{X8, A8, false}})})};
     },
     k640x480, false, false,
     "adapter 1 HAL X8R8G8B8/A8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"OnlyRefDeviceIsTaken",
     [] {
         return std::vector{ChoiceAdapter({Ref({{X8, X8, false}})})};
     },
     k640x480, false, false,
     "adapter 0 REF X8R8G8B8/X8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"RequiringHalFindsNothingOnRefOnly",
     [] {
         // This is the survey of the row before, where REF was accepted; the requirement alone
         // turns the result into nothing.
         return std::vector{ChoiceAdapter({Ref({{X8, X8, false}})})};
     },
     k640x480, true, false, nullptr},
    {"RequiringRefPassesOverHal",
     [] {
         // The HAL pair would win the ranking, so the requirement has to exclude it before
         // candidates are compared.
         return std::vector{ChoiceAdapter({Hal({{X8, X8, false}}), Ref({{X8, A8, false}})})};
     },
     k640x480, false, true,
     "adapter 0 REF X8R8G8B8/A8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"RequiringBothFindsNothing",
     [] {
         // A device has one type, so no candidate can meet both requirements even with both types
         // present.
         return std::vector{ChoiceAdapter({Hal({{X8, X8, false}}), Ref({{X8, X8, false}})})};
     },
     k640x480, true, true, nullptr},
    {"LastModeOfTheTargetWidthWithoutTheCurrentRefreshRate",
     [] {
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, false}})});
         // The current rate is 60 Hz. Both 640-wide modes miss it, so the later one is kept:
         // 640x400@85. Its height differs from 480, which shows that the width alone decides here.
         adapter.modes = {Mode(640, 480, 75), Mode(640, 400, 85), Mode(800, 600, 60)};
         return std::vector{adapter};
     },
     k640x480, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 640x400@85 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"FirstModeOfTheFormatWithoutTheTargetWidth",
     [] {
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, false}})});
         // The R5G6B5 mode is skipped for its format. No X8R8G8B8 mode is 640 wide, so the first
         // one, 800x600@75, is taken although 1024x768@60 has the current rate.
         adapter.modes = {Mode(800, 600, 60, R5), Mode(800, 600, 75), Mode(1024, 768, 60)};
         return std::vector{adapter};
     },
     k640x480, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 800x600@75 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"WithoutAWantedModeTheDesktopIsAimedAt",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, X8, false}})})};
     },
     std::nullopt, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"WantedFormatSelectsItsCombinations",
     [] {
         // The desktop is X8R8G8B8, but a wanted mode that names a format overrides it as the
         // target, so the second combination is chosen.
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, false}, {R5, R5, false}})});
         adapter.modes.push_back(Mode(640, 480, 60, R5));
         return std::vector{adapter};
     },
     D3DDISPLAYMODE{640, 480, 0, R5}, false, false,
     "adapter 0 HAL R5G6B5/R5G6B5 mode 640x480@60 R5G6B5 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"AdapterWhoseCurrentModeIsUnknownIsPassedOver",
     [] {
         ScriptedAdapter first = ChoiceAdapter({Hal({{X8, X8, false}})});
         // The survey itself still succeeds. The choice drops this adapter, whose equal pair would
         // otherwise beat the unequal one on adapter 1.
         first.desktopResult = D3DERR_INVALIDCALL;
         return std::vector{first, ChoiceAdapter({Hal({{X8, A8, false}})})};
     },
     k640x480, false, false,
     "adapter 1 HAL X8R8G8B8/A8R8G8B8 mode 640x480@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"WindowedCombinationsAreNoCandidates",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, X8, true}})})};
     },
     k640x480, false, false, nullptr},
    {"EmptySurveyFindsNothing", [] { return std::vector<ScriptedAdapter>{}; }, k640x480, false, false, nullptr},
    {"EachListGivesItsFirstEntry",
     [] {
         // The scripted lists run backwards on purpose of the check: D24S8 before D16 and 4
         // samples before 2, yet D16 and 2_SAMPLES are expected. The first entry is therefore that
         // of the surveyed list, not of the script. Without device capabilities only SOFTWARE_VP
         // is left, and without IMMEDIATE among the intervals DEFAULT leads.
         ScriptedDeviceType hal = Hal({{X8, X8, false}});
         hal.caps.DevCaps = 0;
         hal.caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
         hal.depthFormats = {D3DFMT_D24S8, D3DFMT_D16};
         hal.multiSamples = {{D3DMULTISAMPLE_4_SAMPLES, 3}, {D3DMULTISAMPLE_2_SAMPLES, 2}};
         return std::vector{ChoiceAdapter({hal})};
     },
     k640x480, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 640x480@60 X8R8G8B8 ds D16 ms 2_SAMPLES q0 vp SOFTWARE_VP pi DEFAULT"},
};

// Windowed choices have no wanted mode: the target is the desktop format, and a combination on
// another format is not a fallback. HAL comes before REF, and within HAL equal formats come before
// unequal ones.
const ChoiceCase kWindowedCases[] = {
    {"HalWithMatchingBackBufferOnTheDesktopFormatWins",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, A8, true}, {X8, X8, true}}), Ref({{X8, X8, true}})})};
     },
     std::nullopt, false, false,
     "adapter 0 HAL X8R8G8B8/X8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"HalWithoutAMatchBeforeAMatchingRef",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, A8, true}}), Ref({{X8, X8, true}})})};
     },
     std::nullopt, false, false,
     "adapter 0 HAL X8R8G8B8/A8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"LaterHalBeforeAnEarlierRef",
     [] {
         // The REF pair on the earlier adapter has equal formats; the later HAL pair wins without
         // them.
         return std::vector{ChoiceAdapter({Ref({{X8, X8, true}})}), ChoiceAdapter({Hal({{X8, A8, true}})})};
     },
     std::nullopt, false, false,
     "adapter 1 HAL X8R8G8B8/A8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"SixteenBitDesktopTakesItsOwnFormat",
     [] {
         // With a 16-bit desktop the first pair is no candidate. Of the two R5G6B5 pairs, the
         // later one wins through its equal back buffer format.
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, true}, {R5, D3DFMT_X1R5G5B5, true}, {R5, R5, true}})});
         adapter.desktop = Mode(1024, 768, 60, R5);
         adapter.modes.push_back(Mode(1024, 768, 60, R5));
         return std::vector{adapter};
     },
     std::nullopt, false, false,
     "adapter 0 HAL R5G6B5/R5G6B5 mode 1024x768@60 R5G6B5 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE"},
    {"DesktopFormatWithoutAWindowedCombinationFindsNothing",
     [] {
         // A fullscreen choice could fall back to the X8R8G8B8 pair; a windowed one has to share
         // the desktop format.
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, true}})});
         adapter.desktop = Mode(1024, 768, 60, R5);
         return std::vector{adapter};
     },
     std::nullopt, false, false, nullptr},
    {"SecondAdapterCarriesTheFirstAdaptersDesktop",
     [] {
         ScriptedAdapter second = ChoiceAdapter({Hal({{X8, X8, true}})});
         // The second adapter's own desktop differs in size and rate, so the expected 1024x768@60
         // can only come from adapter 0. That adapter has no windowed pair and supplies nothing
         // but the mode.
         second.desktop = Mode(1280, 1024, 75);
         return std::vector{ChoiceAdapter({Hal({{X8, X8, false}})}), second};
     },
     std::nullopt, false, false,
     "adapter 1 HAL X8R8G8B8/X8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"OnlyRefDeviceIsTaken",
     [] {
         return std::vector{ChoiceAdapter({Ref({{X8, A8, true}})})};
     },
     std::nullopt, false, false,
     "adapter 0 REF X8R8G8B8/A8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp PURE_HARDWARE_VP pi "
     "IMMEDIATE"},
    {"UnknownDesktopFindsNothing",
     [] {
         ScriptedAdapter adapter = ChoiceAdapter({Hal({{X8, X8, true}})});
         adapter.desktopResult = D3DERR_NOTAVAILABLE;
         return std::vector{adapter};
     },
     std::nullopt, false, false, nullptr},
    {"RequiringBothFindsNothing",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, X8, true}})})};
     },
     std::nullopt, true, true, nullptr},
    {"FullscreenCombinationsAreNoCandidates",
     [] {
         return std::vector{ChoiceAdapter({Hal({{X8, X8, false}})})};
     },
     std::nullopt, false, false, nullptr},
};

class FullscreenChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};
class WindowedChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Surveys the row's adapters, lets the choice write into a patterned record and compares the
// result with a kept copy. The windowed block must keep its bytes whether or not something was
// chosen.
TEST_P(FullscreenChoiceTest, FillsOnlyTheFullscreenBlock)
{
    const ChoiceCase& test = GetParam();
    ScriptedDirect3D direct3D(test.adapters());
    DeviceInitializer initializer;
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    const DeviceSettings before = Untouched();
    DeviceSettings settings = before;
    const bool chosen = initializer.ChooseFullscreenSettings(settings, test.wanted ? &*test.wanted : nullptr,
                                                             test.requireHAL, test.requireREF);
    EXPECT_TRUE(SameBytes(settings.windowedSettings, before.windowedSettings));
    if (test.chosen == nullptr) {
        EXPECT_FALSE(chosen);
        // The whole record is compared here, so the windowed flag must be unwritten as well.
        EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
        return;
    }
    // This stops the test on failure, because the text below would otherwise be made from filler
    // bytes.
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(settings.windowed);
    EXPECT_EQ(SettingsText(settings.fullscreenSettings), test.chosen);
}

// Mirrors the fullscreen test with the blocks exchanged; the row's wanted mode is not read.
TEST_P(WindowedChoiceTest, FillsOnlyTheWindowedBlock)
{
    const ChoiceCase& test = GetParam();
    ScriptedDirect3D direct3D(test.adapters());
    DeviceInitializer initializer;
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    const DeviceSettings before = Untouched();
    DeviceSettings settings = before;
    const bool chosen = initializer.ChooseWindowedSettings(settings, test.requireHAL, test.requireREF);
    EXPECT_TRUE(SameBytes(settings.fullscreenSettings, before.fullscreenSettings));
    if (test.chosen == nullptr) {
        EXPECT_FALSE(chosen);
        EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
        return;
    }
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(SettingsText(settings.windowedSettings), test.chosen);
}

// The names appear in test filters and reports in place of an index, so renaming a row renames its
// test.
std::string CaseName(const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Ranking, FullscreenChoiceTest, ::testing::ValuesIn(kFullscreenCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Ranking, WindowedChoiceTest, ::testing::ValuesIn(kWindowedCases), CaseName);

TEST(SettingsChoiceTest, ChoicesBeforeASurveyFindNothing)
{
    // Enumerate is not called, so both choices meet an initializer without any adapter records.
    DeviceInitializer initializer;
    DeviceSettings settings = Untouched();
    EXPECT_FALSE(initializer.ChooseWindowedSettings(settings, false, false));
    EXPECT_FALSE(initializer.ChooseFullscreenSettings(settings, &k640x480, false, false));
}

// Records made by hand, as no survey would: no choice may read past a list.
TEST(SettingsChoiceTest, RecordsWithEmptyListsAreNoCandidates)
{
    ScriptedDirect3D direct3D;
    // The scripted adapter has no devices but does have a readable desktop, so the choices get
    // past the desktop query and reach the records made below.
    direct3D.adapters = {ChoiceAdapter({})};
    RecordingInitializer initializer;
    initializer.SetDirect3D(&direct3D);
    auto* adapter = new AdapterInfo(0);
    initializer.Records().push_back(adapter);
    auto* device = new DeviceInfo(D3DDEVTYPE_HAL, ScriptedDeviceType::StandardCaps());
    adapter->deviceInfos.push_back(device);
    for (bool windowed : {false, true}) {
        // One combination for each use, equal in format and on the desktop format, would rank
        // first if its lists had entries. They are left unfilled, so taking a first entry would
        // read past the end.
        device->formatCombinations.push_back(new FormatCombination(0, D3DDEVTYPE_HAL, device->caps, X8, X8, windowed));
    }
    // The remaining shapes are a device without combinations and an adapter without devices.
    adapter->deviceInfos.push_back(new DeviceInfo(D3DDEVTYPE_REF, device->caps));
    initializer.Records().push_back(new AdapterInfo(1));
    DeviceSettings settings = Untouched();
    EXPECT_FALSE(initializer.ChooseWindowedSettings(settings, false, false));
    EXPECT_FALSE(initializer.ChooseFullscreenSettings(settings, nullptr, false, false));
}

} // namespace
} // namespace corvane::testing
