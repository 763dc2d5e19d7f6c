// The survey on a scripted Direct3D object: which records it keeps, in which order, and the
// exact values each validation hook is offered.
#include "tests/device/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// One adapter (800x600@60 in X8R8G8B8) with a HAL device: hardware transform and lighting
// without a pure device, intervals IMMEDIATE and ONE, one fullscreen X8R8G8B8 back buffer,
// depth D24S8, no multisampling.
ScriptedAdapter BaseAdapter()
{
    ScriptedAdapter adapter = SmallAdapter();
    ScriptedDeviceType hal = DeviceWith(D3DDEVTYPE_HAL, {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false}});
    // The cases rely on these two settings: the device flag gives the three vertex processing
    // modes of the base tree, and the interval bits give IMMEDIATE and ONE.
    hal.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    hal.caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    adapter.deviceTypes = {hal};
    return adapter;
}

// Needs at least one device type. The reference points into the adapter's vector and may dangle
// after a push_back to it, which is why the scripts below copy the device type before adding a
// second one.
ScriptedDeviceType& Hal(ScriptedAdapter& adapter) { return adapter.deviceTypes.front(); }

// The indentation shows the nesting: adapter, device type, format combination. In
// X8R8G8B8/X8R8G8B8 the display format comes first and the back buffer format second, and "NONE:1"
// is a multisample type with its number of quality levels.
const char* const kBaseTree =
    "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
    " HAL\n"
    "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n";

// The hook calls one accepted combination causes, in the order they must come. There is no
// "interval DEFAULT" although the tree lists DEFAULT, because that interval is kept without asking
// the hook.
const std::vector<std::string> kBaseCombinationCalls = {"depth D24S8",     "multisample NONE",   "vertex HARDWARE_VP",
                                                        "vertex MIXED_VP", "vertex SOFTWARE_VP", "interval IMMEDIATE",
                                                        "interval ONE"};

// Joins lists of calls in order, so that a case can spell out what is special and reuse the base
// lists for the rest.
std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Built when the program starts, from the list above. Objects in one file are initialised in the
// order they are defined, so this must stay below kBaseCombinationCalls and above kCases.
const std::vector<std::string> kBaseCalls = Calls(
    {{"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen"}, kBaseCombinationCalls});

// The script changes the base adapter and the initializer's hooks before the survey runs; the
// other fields are what must come out. An empty tree means that no adapter was kept. The name also
// becomes the test's name, so it must be unique and made of letters and digits.
struct EnumerationCase {
    const char* name;
    std::function<void(std::vector<ScriptedAdapter>&, RecordingInitializer&)> script;
    HRESULT result;
    std::string tree;
    std::vector<std::string> hookCalls;
};

// GoogleTest finds this overload through the type's namespace and prints the name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const EnumerationCase& test, std::ostream* out) { *out << test.name; }

// Comparing one text instead of two vectors lets GoogleTest show a difference line by line.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class EnumerationCaseTest : public ::testing::TestWithParam<EnumerationCase> {};

TEST_P(EnumerationCaseTest, KeepsWhatTheChecksAndHooksAccept)
{
    const EnumerationCase& test = GetParam();
    std::vector<ScriptedAdapter> adapters = {BaseAdapter()};
    ScriptedDirect3D direct3D;
    // Declared after direct3D so that it is destroyed first: the initializer gives back its
    // reference in its destructor, and the object must still exist then.
    RecordingInitializer initializer;
    test.script(adapters, initializer);
    // Copies the adapters, so it has to come after the script; later changes to the local vector
    // would not reach the survey.
    direct3D.adapters = adapters;
    EXPECT_EQ(initializer.Enumerate(&direct3D), test.result);
    EXPECT_EQ(DescribeSurvey(initializer), test.tree);
    EXPECT_EQ(Joined(initializer.calls), Joined(test.hookCalls));
    for (const AdapterInfo* adapter : initializer.GetAdapterInfos()) {
        for (const DeviceInfo* device : adapter->deviceInfos) {
            for (const FormatCombination* combination : device->formatCombinations) {
                // The two lists run in parallel: the quality count at an index belongs to the type
                // at the same index.
                EXPECT_EQ(combination->multiSampleQualities.size(), combination->multiSampleTypes.size());
                EXPECT_EQ(combination->adapterOrdinal, adapter->adapterOrdinal);
                EXPECT_EQ(combination->deviceType, device->deviceType);
                // The light count stands in for the whole caps structure. It tells devices apart
                // in the case that gives REF 4 lights and HAL 8.
                EXPECT_EQ(combination->caps.MaxActiveLights, device->caps.MaxActiveLights);
            }
        }
    }
}

const EnumerationCase kCases[] = {
    {"BaseAdapter", [](auto&, auto&) {}, S_OK, kBaseTree, kBaseCalls},
    {"TwoAdaptersSharingADescriptionAreBothKept", [](auto& adapters, auto&) { adapters.push_back(BaseAdapter()); },
     S_OK,
     std::string(kBaseTree) + "adapter 1 \"Adapter A\" modes 800x600@60 X8R8G8B8\n" + " HAL\n" +
         "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT "
         "ONE\n",
     Calls({kBaseCalls, kBaseCalls})},
    {"ModesOnlyInR5G6B5GiveCombinationsInR5G6B5Only",
     [](auto& adapters, auto&) {
         // Both modes are R5G6B5, so the device's X8R8G8B8 combination is not even offered to the
         // hook, although the device would still accept it.
         adapters[0].modes = {Mode(800, 600, 60, D3DFMT_R5G6B5), Mode(640, 480, 60, D3DFMT_R5G6B5)};
         Hal(adapters[0]).combinations.push_back({D3DFMT_R5G6B5, D3DFMT_R5G6B5, false});
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 R5G6B5, 640x480@60 R5G6B5\n"
     " HAL\n"
     "  R5G6B5/R5G6B5 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({{"mode 800x600@60 R5G6B5", "mode 640x480@60 R5G6B5", "caps HAL lights=8", "combination R5G6B5 fullscreen"},
            kBaseCombinationCalls})},
    {"ModesFollowTheFormatTableThenThePlatformIndex",
     [](auto& adapters, auto&) {
         // The platform lists an R5G6B5 mode first, yet both X8R8G8B8 modes must lead the result.
         // Within a format the platform's order stays, so 640x480 comes before 800x600@75, and the
         // doubled mode is kept twice.
         adapters[0].modes = {Mode(640, 480, 60, D3DFMT_R5G6B5), Mode(800, 600, 60), Mode(800, 600, 60),
                              Mode(800, 600, 75, D3DFMT_R5G6B5)};
         Hal(adapters[0]).combinations.push_back({D3DFMT_R5G6B5, D3DFMT_R5G6B5, false});
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8, 800x600@60 X8R8G8B8, 640x480@60 R5G6B5, 800x600@75 "
     "R5G6B5\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n"
     "  R5G6B5/R5G6B5 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({{"mode 800x600@60 X8R8G8B8", "mode 800x600@60 X8R8G8B8", "mode 640x480@60 R5G6B5", "mode 800x600@75 R5G6B5",
             "caps HAL lights=8", "combination X8R8G8B8 fullscreen"},
            kBaseCombinationCalls,
            {"combination R5G6B5 fullscreen"},
            kBaseCombinationCalls})},
    {"DeviceTypeWhoseCapsFailIsLeftOut",
     [](auto& adapters, auto&) {
         // Set before the copy below, so the copy must have its own result put back to D3D_OK. The
         // failing HAL does not reach the caps hook: the expected calls name REF only.
         Hal(adapters[0]).capsResult = D3DERR_NOTAVAILABLE;
         ScriptedDeviceType ref = Hal(adapters[0]);
         ref.type = D3DDEVTYPE_REF;
         ref.capsResult = D3D_OK;
         ref.caps.MaxActiveLights = 4;
         adapters[0].deviceTypes.push_back(ref);
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " REF\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({{"mode 800x600@60 X8R8G8B8", "caps REF lights=4", "combination X8R8G8B8 fullscreen"},
            kBaseCombinationCalls})},
    {"DeviceTheCapsHookRefusesIsLeftOut",
     [](auto& adapters, auto& initializer) {
         ScriptedDeviceType ref = Hal(adapters[0]);
         ref.type = D3DDEVTYPE_REF;
         adapters[0].deviceTypes.push_back(ref);
         // Unlike a failed caps query, a refusal comes from the hook itself, so "caps HAL" is in
         // the expected calls; no combination is tried for HAL after it.
         initializer.acceptDevice = [](D3DDEVTYPE type) { return type != D3DDEVTYPE_HAL; };
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " REF\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({{"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "caps REF lights=8", "combination X8R8G8B8 fullscreen"},
            kBaseCombinationCalls})},
    {"DeviceWithoutHardwareTransformOffersSoftwareOnly",
     [](auto& adapters, auto&) { Hal(adapters[0]).caps.DevCaps = 0; },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen", "depth D24S8",
      "multisample NONE", "vertex SOFTWARE_VP", "interval IMMEDIATE", "interval ONE"}},
    {"PureDeviceWithoutMixedProcessingKeepsPureHardwareSoftware",
     [](auto& adapters, auto& initializer) {
         Hal(adapters[0]).caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
         // A refused type is still offered: "vertex MIXED_VP" stands in the calls but not in the
         // tree. The pure device flag adds PURE_HARDWARE_VP ahead of the other types.
         initializer.acceptVertexProcessing = [](VERTEXPROCESSING_TYPE type) { return type != MIXED_VP; };
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp PURE_HARDWARE_VP HARDWARE_VP SOFTWARE_VP pi IMMEDIATE "
     "DEFAULT ONE\n",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen", "depth D24S8",
      "multisample NONE", "vertex PURE_HARDWARE_VP", "vertex HARDWARE_VP", "vertex MIXED_VP", "vertex SOFTWARE_VP",
      "interval IMMEDIATE", "interval ONE"}},
    {"FailingModeQueryOnTheSecondAdapterEndsTheSurvey",
     [](auto& adapters, auto&) {
         adapters.push_back(BaseAdapter());
         // The error becomes the result of Enumerate, but what was found on the first adapter
         // stays in the survey.
         adapters[1].enumModesResult = D3DERR_INVALIDCALL;
     },
     D3DERR_INVALIDCALL, kBaseTree, kBaseCalls},
    {"BackBufferTheDeviceTypeCheckRefusesMakesNoCombination",
     [](auto& adapters, auto&) {
         // The device accepts exactly these two triples of display format, back buffer format and
         // windowed flag. The combinations it refuses, such as A8R8G8B8 fullscreen, do not reach
         // the hook.
         Hal(adapters[0]).combinations = {{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true},
                                          {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false}};
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/A8R8G8B8 windowed ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({{"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination A8R8G8B8 windowed"},
            kBaseCombinationCalls,
            {"combination X8R8G8B8 fullscreen"},
            kBaseCombinationCalls})},
    {"CombinationTheHookRefusesIsLeftOut",
     [](auto& adapters, auto& initializer) {
         // The fullscreen form is tried first. The windowed one is refused at the hook, so no
         // depth, multisample, vertex or interval call follows it.
         Hal(adapters[0]).combinations.push_back({D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true});
         initializer.acceptCombination = [](D3DFORMAT, bool windowed) { return !windowed; };
     },
     S_OK, kBaseTree, Calls({kBaseCalls, {"combination X8R8G8B8 windowed"}})},
    {"QualityCountsFollowTheirTypesForTheBackBufferFormat",
     [](auto& adapters, auto&) {
         Hal(adapters[0]).combinations = {{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, false}};
         // The back buffer is A8R8G8B8 on an X8R8G8B8 display, which shows which of the two
         // formats the check uses: the eight-sample entry exists for the display format alone and
         // must not appear.
         Hal(adapters[0]).multiSamples = {{D3DMULTISAMPLE_NONE, 1},
                                          {D3DMULTISAMPLE_NONMASKABLE, 3, D3DFMT_A8R8G8B8},
                                          {D3DMULTISAMPLE_4_SAMPLES, 2, D3DFMT_A8R8G8B8},
                                          {D3DMULTISAMPLE_8_SAMPLES, 1, D3DFMT_X8R8G8B8}};
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/A8R8G8B8 fullscreen ds D24S8 ms NONE:1 NONMASKABLE:3 4_SAMPLES:2 vp HARDWARE_VP MIXED_VP SOFTWARE_VP "
     "pi IMMEDIATE DEFAULT ONE\n",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination A8R8G8B8 fullscreen", "depth D24S8",
      "multisample NONE", "multisample NONMASKABLE", "multisample 4_SAMPLES", "vertex HARDWARE_VP", "vertex MIXED_VP",
      "vertex SOFTWARE_VP", "interval IMMEDIATE", "interval ONE"}},
    {"TypeReportedWithoutQualityLevelsIsRefused",
     [](auto& adapters, auto& initializer) {
         // Two samples are reported with zero quality levels, so that type is dropped before the
         // hook. The hook then refuses NONE, which leaves the combination without a multisample
         // type, and the combination, device and adapter all go.
         Hal(adapters[0]).multiSamples = {{D3DMULTISAMPLE_NONE, 1}, {D3DMULTISAMPLE_2_SAMPLES, 0}};
         initializer.acceptMultiSample = [](D3DMULTISAMPLE_TYPE type) { return type != D3DMULTISAMPLE_NONE; };
     },
     S_OK,
     "",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen", "depth D24S8",
      "multisample NONE"}},
    {"DepthFormatMustPassBothChecksAndTheHook",
     [](auto& adapters, auto& initializer) {
         // Each format fails at a different point: D32 at the depth match, before the hook sees
         // it, and D16 at the hook, so its call is recorded. D24S8 passes and gives the base tree.
         Hal(adapters[0]).depthFormats = {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24S8};
         Hal(adapters[0]).refusedDepthMatches = {{D3DFMT_X8R8G8B8, D3DFMT_D32}};
         initializer.acceptDepth = [](D3DFORMAT format) { return format != D3DFMT_D16; };
     },
     S_OK, kBaseTree,
     Calls({{"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen", "depth D16"},
            kBaseCombinationCalls})},
    {"CombinationWithoutDepthFormatDropsDeviceAndAdapter",
     [](auto& adapters, auto&) { Hal(adapters[0]).depthFormats = {}; },
     S_OK,
     "",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen"}},
    {"RejectingEveryModeDropsTheAdapter",
     [](auto&, auto& initializer) { initializer.acceptMode = [](const D3DDISPLAYMODE&) { return false; }; },
     S_OK,
     "",
     {"mode 800x600@60 X8R8G8B8"}},
    {"AdapterWithoutIdentifierIsLeftOut",
     [](auto& adapters, auto&) {
         // The survivor keeps its ordinal 1 instead of moving up to 0, and the adapter without an
         // identifier causes no hook calls.
         adapters.push_back(BaseAdapter());
         adapters[0].identifierResult = D3DERR_INVALIDCALL;
         adapters[1].description = "Adapter B";
     },
     S_OK,
     "adapter 1 \"Adapter B\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     kBaseCalls},
    {"WindowedCombinationsStopAtIntervalOne",
     [](auto& adapters, auto&) {
         // With every interval bit set, fullscreen goes on to TWO, THREE and FOUR. The windowed
         // combination ends at ONE, and the longer intervals are not offered to the hook for it.
         Hal(adapters[0]).caps.PresentationIntervals = 0xFFFFFFFF;
         Hal(adapters[0]).combinations.push_back({D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true});
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE "
     "TWO THREE FOUR\n"
     "  X8R8G8B8/X8R8G8B8 windowed ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi IMMEDIATE DEFAULT ONE\n",
     Calls({kBaseCalls,
            {"interval TWO", "interval THREE", "interval FOUR", "combination X8R8G8B8 windowed"},
            kBaseCombinationCalls})},
    {"DefaultIntervalNeedsNeitherCapsNorHook",
     [](auto& adapters, auto& initializer) {
         // IMMEDIATE is missing from the caps, so the hook is asked about ONE alone and refuses
         // it. DEFAULT remains, and the combination is kept with that single interval.
         Hal(adapters[0]).caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
         initializer.acceptInterval = [](UINT) { return false; };
     },
     S_OK,
     "adapter 0 \"Adapter A\" modes 800x600@60 X8R8G8B8\n"
     " HAL\n"
     "  X8R8G8B8/X8R8G8B8 fullscreen ds D24S8 ms NONE:1 vp HARDWARE_VP MIXED_VP SOFTWARE_VP pi DEFAULT\n",
     {"mode 800x600@60 X8R8G8B8", "caps HAL lights=8", "combination X8R8G8B8 fullscreen", "depth D24S8",
      "multisample NONE", "vertex HARDWARE_VP", "vertex MIXED_VP", "vertex SOFTWARE_VP", "interval ONE"}},
    {"NoAdapterAtAllIsNoFailure", [](auto& adapters, auto&) { adapters.clear(); }, S_OK, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Survey, EnumerationCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EnumerationCase>& param) { return param.param.name; });

// Uses the plain DeviceInitializer without the recording hooks; a null object must give E_FAIL and
// leave both the adapter list and the stored pointer empty.
TEST(DeviceEnumerationTest, NullObjectFailsAndKeepsNothing)
{
    DeviceInitializer initializer;
    EXPECT_EQ(initializer.Enumerate(nullptr), E_FAIL);
    EXPECT_TRUE(initializer.GetAdapterInfos().empty());
    EXPECT_EQ(initializer.GetDirect3D(), nullptr);
}

TEST(DeviceEnumerationTest, HoldsOneReferenceUntilDestroyed)
{
    ScriptedDirect3D direct3D({BaseAdapter()});
    {
        DeviceInitializer initializer;
        ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
        // One reference is the test's own and the second was added by Enumerate.
        EXPECT_EQ(direct3D.references, 2u);
        EXPECT_EQ(initializer.GetDirect3D(), &direct3D);
        EXPECT_EQ(direct3D.references, 2u); // lent, not added
        // A second survey starts over with one reference.
        ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
        // Still two, not three: the reference from the first survey is given back. The tree below
        // holds one adapter, so the old records are replaced and not added to.
        EXPECT_EQ(direct3D.references, 2u);
        EXPECT_EQ(DescribeSurvey(initializer), kBaseTree);
    }
    // The end of the inner block destroyed the initializer, leaving the test's own reference.
    EXPECT_EQ(direct3D.references, 1u);
}

TEST(DeviceEnumerationTest, DescriptionFillingItsFieldIsTerminated)
{
    ScriptedAdapter adapter = BaseAdapter();
    // Longer than the 512-character Description field, so the text fills it completely.
    adapter.description = std::string(600, 'x');
    ScriptedDirect3D direct3D({adapter});
    DeviceInitializer initializer;
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    ASSERT_EQ(initializer.GetAdapterInfos().size(), 1u);
    const D3DADAPTER_IDENTIFIER9& identifier = initializer.GetAdapterInfos()[0]->adapterIdentifier;
    // The last character must be the terminator, leaving 511 letters. Building a string from a
    // field without one would read on past its end.
    EXPECT_EQ(std::string(identifier.Description), std::string(sizeof identifier.Description - 1, 'x'));
}

} // namespace
} // namespace corvane::testing
