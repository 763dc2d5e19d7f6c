// The "Direct3D Settings" dialog on the headless backend, driven by its script: the cascade of
// lists over a scripted survey, windowed and fullscreen use, OK and the ways of cancelling,
// and surveys or selections that leave lists empty.
#include "device/SettingsDialog.h"
#include "resources/Resources.h"
#include "tests/device/DeviceTestSupport.h"

#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace corvane::testing {
namespace {

constexpr D3DFORMAT X8 = D3DFMT_X8R8G8B8;
constexpr D3DFORMAT A8 = D3DFMT_A8R8G8B8;
constexpr D3DFORMAT R5 = D3DFMT_R5G6B5;

using Dialog = SettingsDialog;
using Action = HeadlessDialogAction;

// Adapter 0: a 1024x768@60 desktop; 800x600 at 60, 75 and 85 Hz among its X8R8G8B8 modes and
// two R5G6B5 modes. Its HAL device has X8R8G8B8 and A8R8G8B8 back buffers for both uses (D16
// only with X8R8G8B8; NONMASKABLE with 3 levels for X8R8G8B8, 4 samples for A8R8G8B8) and
// R5G6B5 for windowed use only; its REF device is fullscreen only without hardware processing.
// Adapter 1 has the same description, a 1280x1024@75 desktop and a plain HAL device.
std::vector<ScriptedAdapter> DialogAdapters()
{
    ScriptedAdapter first;
    // Both adapters carry the same text, so a lookup by description could not tell them apart.
    first.description = "Adapter A";
    // 800x600 occurs three times in X8R8G8B8, which exercises the merging of sizes, and once in
    // R5G6B5, where 60 Hz is the single rate.
    first.modes = {Mode(640, 480, 60),  Mode(800, 600, 60),     Mode(800, 600, 75),    Mode(800, 600, 85),
                   Mode(1024, 768, 60), Mode(640, 480, 60, R5), Mode(800, 600, 60, R5)};
    ScriptedDeviceType hal =
        DeviceWith(D3DDEVTYPE_HAL, {{X8, X8, false}, {X8, X8, true}, {X8, A8, false}, {X8, A8, true}, {R5, R5, true}});
    hal.depthFormats = {D3DFMT_D24S8, D3DFMT_D16};
    // This refusal is why D16 is missing as soon as the back buffer is A8R8G8B8.
    hal.refusedDepthMatches = {{A8, D3DFMT_D16}};
    // Each row gives a type, its number of quality levels and the back buffer format it applies
    // to. Changing the back buffer format in the dialog therefore changes the multisample list.
    hal.multiSamples = {{D3DMULTISAMPLE_NONE, 1},
                        {D3DMULTISAMPLE_NONMASKABLE, 3, X8},
                        {D3DMULTISAMPLE_4_SAMPLES, 1, A8},
                        {D3DMULTISAMPLE_NONE, 1, R5}};
    ScriptedDeviceType ref = DeviceWith(D3DDEVTYPE_REF, {{X8, X8, false}});
    // Without any device capabilities the vertex processing list shrinks to SOFTWARE_VP.
    ref.caps.DevCaps = 0;
    first.deviceTypes = {hal, ref};

    ScriptedAdapter second;
    second.description = "Adapter A";
    second.desktop = Mode(1280, 1024, 75);
    second.modes = {Mode(1280, 1024, 75), Mode(640, 480, 60)};
    second.deviceTypes = {DeviceWith(D3DDEVTYPE_HAL, {{X8, X8, false}, {X8, X8, true}})};
    return {first, second};
}

// Windowed on adapter 0's HAL device at its desktop, presenting at the default interval;
// fullscreen at 800x600@75 with an A8R8G8B8 back buffer and 4 samples.
DeviceSettings StartSettings()
{
    DeviceSettings settings{};
    settings.windowed = true;
    // HARDWARE_VP and the DEFAULT interval both stand second in their lists. A refill that fell
    // back to the first entry would therefore change the block and be noticed.
    settings.windowedSettings = {0,  Mode(1024, 768, 60), D3DDEVTYPE_HAL,
                                 X8, D3DFMT_D24S8,        D3DMULTISAMPLE_NONE,
                                 0,  HARDWARE_VP,         D3DPRESENT_INTERVAL_DEFAULT};
    // The rate, sample type and interval likewise avoid the first entries of their lists, and the
    // back buffer format differs from the windowed one, so mixing up the blocks shows.
    settings.fullscreenSettings = {0,  Mode(800, 600, 75), D3DDEVTYPE_HAL,
                                   A8, D3DFMT_D24S8,       D3DMULTISAMPLE_4_SAMPLES,
                                   0,  PURE_HARDWARE_VP,   D3DPRESENT_INTERVAL_ONE};
    return settings;
}

// Uses the same "(off) " prefix for a disabled control as the list texts, in which an asterisk
// marks the selected entry and bars separate entries.
std::string ButtonText(HWND dialog, int id)
{
    return std::string(IsWindowEnabled(GetDlgItem(dialog, id)) ? "" : "(off) ") +
           (IsDlgButtonChecked(dialog, id) ? "checked" : "clear");
}

// Shared by ReadState and by the tests that send a notification to every list; a list missing here
// would be neither compared nor notified.
constexpr int kLists[] = {Dialog::kAdapterList,          Dialog::kDeviceList,          Dialog::kAdapterFormatList,
                          Dialog::kResolutionList,       Dialog::kRefreshRateList,     Dialog::kBackBufferFormatList,
                          Dialog::kDepthStencilList,     Dialog::kMultiSampleTypeList, Dialog::kMultiSampleQualityList,
                          Dialog::kVertexProcessingList, Dialog::kPresentIntervalList};

// Every list and both buttons, by control id.
using DialogState = std::map<int, std::string>;

// Reads through the live window, so it has to run inside a script step while the dialog is open.
DialogState ReadState(HWND dialog)
{
    DialogState state;
    for (int id : kLists) {
        state[id] = ListText(dialog, id);
    }
    state[Dialog::kWindowedButton] = ButtonText(dialog, Dialog::kWindowedButton);
    state[Dialog::kFullscreenButton] = ButtonText(dialog, Dialog::kFullscreenButton);
    return state;
}

// The keys are written as numbers, so a changed control id fails the comparison even if the
// constants change with it. The display mode lists are disabled with one entry each. The back
// buffer list omits R5G6B5, whose windowed combination belongs to another desktop format, and the
// depth and multisample lists are those of the selected X8R8G8B8.
const DialogState kWindowedState = {
    {1001, "*Adapter A | Adapter A"},
    {1002, "*D3DDEVTYPE_HAL | D3DDEVTYPE_REF"},
    {1003, "(off) *D3DFMT_X8R8G8B8"},
    {1004, "(off) *1024 x 768"},
    {1005, "(off) *60 Hz"},
    {1006, "checked"},
    {1008, "clear"},
    {1009, "D3DFMT_A8R8G8B8 | *D3DFMT_X8R8G8B8"},
    {1010, "*0"},
    {1011, "D3DFMT_D16 | *D3DFMT_D24S8"},
    {1012, "*D3DMULTISAMPLE_NONE | D3DMULTISAMPLE_NONMASKABLE"},
    {1013, "PURE_HARDWARE_VP | *HARDWARE_VP | MIXED_VP | SOFTWARE_VP"},
    {1014, "D3DPRESENT_INTERVAL_IMMEDIATE | *D3DPRESENT_INTERVAL_DEFAULT | D3DPRESENT_INTERVAL_ONE"},
};

// R5G6B5 is offered as an adapter format because the adapter has modes in it, although the device
// has no fullscreen combination for it. The A8R8G8B8 back buffer removes D16 and exchanges
// NONMASKABLE for 4 samples. The intervals TWO to FOUR appear here and not in windowed use.
const DialogState kFullscreenState = {
    {1001, "*Adapter A | Adapter A"},
    {1002, "*D3DDEVTYPE_HAL | D3DDEVTYPE_REF"},
    {1003, "*D3DFMT_X8R8G8B8 | D3DFMT_R5G6B5"},
    {1004, "640 x 480 | *800 x 600 | 1024 x 768"},
    {1005, "60 Hz | *75 Hz | 85 Hz"},
    {1006, "clear"},
    {1008, "checked"},
    {1009, "*D3DFMT_A8R8G8B8 | D3DFMT_X8R8G8B8"},
    {1010, "*0"},
    {1011, "*D3DFMT_D24S8"},
    {1012, "D3DMULTISAMPLE_NONE | *D3DMULTISAMPLE_4_SAMPLES"},
    {1013, "*PURE_HARDWARE_VP | HARDWARE_VP | MIXED_VP | SOFTWARE_VP"},
    {1014,
     "D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_DEFAULT | *D3DPRESENT_INTERVAL_ONE | "
     "D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE | D3DPRESENT_INTERVAL_FOUR"},
};

// The flag is compared by value and each block by its bytes, so bytes between the members do not
// count.
bool SameBytes(const DeviceSettings& a, const DeviceSettings& b)
{
    return a.windowed == b.windowed &&
           std::memcmp(&a.windowedSettings, &b.windowedSettings, sizeof a.windowedSettings) == 0 &&
           std::memcmp(&a.fullscreenSettings, &b.fullscreenSettings, sizeof a.fullscreenSettings) == 0;
}

// A test queues steps, Run shows the dialog with them, and Read steps append snapshots to states
// while the window exists. Afterwards the test compares the snapshots and the dialog's own
// settings. The dialog works on the survey made in SetUp, yet asks the Direct3D object for the
// desktop when it needs it. A test may therefore alter a desktop result directly, but has to call
// Enumerate again after changing adapters, devices or formats.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resources are registered before any test calls Show. The reset follows for each
        // test, so headless state is not carried from one test to the next.
        RegisterProgramResources(&kProgramResources);
        HeadlessReset();
        direct3D.adapters = DialogAdapters();
        ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    }

    // Runs the dialog from `start` with the script's steps; the dialog is cancelled when they run out.
    int Run(const DeviceSettings& start, std::vector<Action> steps)
    {
        // The whole script is queued first because Show does not return until the dialog has
        // closed.
        for (Action& step : steps) {
            HeadlessQueueDialogAction(std::move(step));
        }
        const int result = dialog.Show(&initializer, &start, nullptr);
        // A leftover step would mean that the dialog closed early or did not open, and the
        // snapshots would then be incomplete.
        EXPECT_EQ(HeadlessPendingDialogActions(), 0u);
        return result;
    }

    // A step that records what the dialog shows once its notifications have all been handled.
    Action Read()
    {
        // The step captures the fixture, so snapshots land in states in script order: the first
        // Read is states[0].
        return Action::Call([this](HWND window) { states.push_back(ReadState(window)); });
    }

    // Declared before the initializer that is given its address, so it is destroyed after it.
    ScriptedDirect3D direct3D;
    RecordingInitializer initializer;
    SettingsDialog dialog;
    std::vector<DialogState> states;
};

TEST_F(SettingsDialogTest, OpensWindowedWithOneFixedEntryInEachDisplayModeList)
{
    const DeviceSettings start = StartSettings();
    ASSERT_EQ(Run(start, {Read(), Action::ClickButton(IDOK)}), IDOK);
    // Guards the index below: a Read that did not run would leave the vector empty.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], kWindowedState);
    // Nothing changed, so OK gives the caller's settings back; the DEFAULT interval stayed
    // chosen through every refill of its list although IMMEDIATE comes first.
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), start));
}

// Only the flag differs from the windowed start, so the snapshot shows that the flag selects the
// block. The comparison at the end also covers the windowed block, which must stay as it was.
TEST_F(SettingsDialogTest, OpensFullscreenOnTheFullscreenBlock)
{
    DeviceSettings start = StartSettings();
    start.windowed = false;
    ASSERT_EQ(Run(start, {Read(), Action::ClickButton(IDOK)}), IDOK);
    EXPECT_EQ(states[0], kFullscreenState);
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), start));
}

TEST_F(SettingsDialogTest, WindowedUseShowsTheAdaptersDesktopMode)
{
    DeviceSettings start = StartSettings();
    // This stored mode differs from the desktop in size, rate and format. Opening replaces it with
    // 1024x768@60 X8R8G8B8, and OK returns the replacement even though the user touched nothing.
    start.windowedSettings.displayMode = Mode(640, 480, 75, R5);
    ASSERT_EQ(Run(start, {Read(), Action::ClickButton(IDOK)}), IDOK);
    EXPECT_EQ(states[0].at(1004), "(off) *1024 x 768");
    EXPECT_EQ(ModeText(dialog.GetSettings().windowedSettings.displayMode), "1024x768@60 X8R8G8B8");
}

TEST_F(SettingsDialogTest, UnreadableDesktopKeepsTheWindowedBlocksMode)
{
    // Set after the survey in SetUp, so the records are complete and just the dialog's own desktop
    // query fails.
    direct3D.adapters[0].desktopResult = D3DERR_NOTAVAILABLE;
    DeviceSettings start = StartSettings();
    // A size other than the desktop's is needed to tell the kept mode from a desktop that was read
    // after all.
    start.windowedSettings.displayMode = Mode(800, 600, 60);
    ASSERT_EQ(Run(start, {Read(), Action::ClickButton(IDOK)}), IDOK);
    EXPECT_EQ(states[0].at(1004), "(off) *800 x 600");
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), start));
}

// Each switch refills the lists from the block of the new use. The states must repeat exactly,
// which would fail if a refill for one use wrote its fallback entries into the other block. In the
// end the flag alone differs from the start.
TEST_F(SettingsDialogTest, SwitchingFullscreenWindowedFullscreenKeepsEachBlock)
{
    const DeviceSettings start = StartSettings();
    ASSERT_EQ(Run(start,
                  {Action::ClickButton(Dialog::kFullscreenButton), Read(), Action::ClickButton(Dialog::kWindowedButton),
                   Read(), Action::ClickButton(Dialog::kFullscreenButton), Read(), Action::ClickButton(IDOK)}),
              IDOK);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], kFullscreenState);
    EXPECT_EQ(states[1], kWindowedState);
    EXPECT_EQ(states[2], kFullscreenState);
    DeviceSettings expected = start;
    expected.windowed = false;
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), expected));
}

// Starts at 800x600@75. Entry 0 selects 640x480, which has just 60 Hz, so that rate is stored.
// Returning to 800x600 offers 60, 75 and 85 Hz with 60 selected: the earlier 75 is not remembered.
// Entry 2 then gives 85 Hz.
TEST_F(SettingsDialogTest, ResolutionListsEachSizeOnceAndItsRefreshRatesInModeOrder)
{
    ASSERT_EQ(Run(StartSettings(),
                  {Action::ClickButton(Dialog::kFullscreenButton), Action::SelectCombo(Dialog::kResolutionList, 0),
                   Read(), Action::SelectCombo(Dialog::kResolutionList, 1), Read(),
                   Action::SelectCombo(Dialog::kRefreshRateList, 2), Action::ClickButton(IDOK)}),
              IDOK);
    EXPECT_EQ(states[0].at(1005), "*60 Hz");
    EXPECT_EQ(states[1].at(1004), "640 x 480 | *800 x 600 | 1024 x 768");
    EXPECT_EQ(states[1].at(1005), "*60 Hz | 75 Hz | 85 Hz");
    EXPECT_FALSE(dialog.GetSettings().windowed);
    EXPECT_EQ(ModeText(dialog.GetSettings().fullscreenSettings.displayMode), "800x600@85 X8R8G8B8");
}

TEST_F(SettingsDialogTest, ChoosingAnAdapterRefillsEveryListBelowIt)
{
    ASSERT_EQ(Run(StartSettings(),
                  {Action::SelectCombo(Dialog::kAdapterList, 1), Read(), Action::SelectCombo(Dialog::kAdapterList, 0),
                   Action::SelectCombo(Dialog::kBackBufferFormatList, 0), Read(), Action::ClickButton(IDOK)}),
              IDOK);
    // Taken after the first step, while the second adapter is selected. Its desktop replaces the
    // mode, and its plain device leaves one back buffer format and one sample type.
    const DialogState& second = states[0];
    EXPECT_EQ(second.at(1001), "Adapter A | *Adapter A");
    EXPECT_EQ(second.at(1002), "*D3DDEVTYPE_HAL");
    EXPECT_EQ(second.at(1004), "(off) *1280 x 1024");
    EXPECT_EQ(second.at(1005), "(off) *75 Hz");
    EXPECT_EQ(second.at(1009), "*D3DFMT_X8R8G8B8");
    EXPECT_EQ(second.at(1012), "*D3DMULTISAMPLE_NONE");
    // Back on the first adapter, an A8R8G8B8 back buffer has its own depth and multisample lists.
    const DialogState& first = states[1];
    EXPECT_EQ(first.at(1004), "(off) *1024 x 768");
    EXPECT_EQ(first.at(1009), "*D3DFMT_A8R8G8B8 | D3DFMT_X8R8G8B8");
    EXPECT_EQ(first.at(1011), "*D3DFMT_D24S8");
    EXPECT_EQ(first.at(1012), "*D3DMULTISAMPLE_NONE | D3DMULTISAMPLE_4_SAMPLES");
    // HARDWARE_VP and DEFAULT have survived both adapter changes, because each adapter offers
    // them; the back buffer format is the one picked.
    const ModeSettings& chosen = dialog.GetSettings().windowedSettings;
    EXPECT_EQ(
        SettingsText(chosen),
        "adapter 0 HAL X8R8G8B8/A8R8G8B8 mode 1024x768@60 X8R8G8B8 ds D24S8 ms NONE q0 vp HARDWARE_VP pi DEFAULT");
}

TEST_F(SettingsDialogTest, AdaptersSharingADescriptionKeepTheirOwnRecords)
{
    std::vector<DWORD_PTR> data;
    // The item data can be read only while the window exists, so a step collects it and the checks
    // follow after Show returns.
    ASSERT_EQ(Run(StartSettings(), {Action::Call([&](HWND window) {
                                        for (WPARAM index = 0; index < 2; ++index) {
                                            data.push_back(static_cast<DWORD_PTR>(SendDlgItemMessageA(
                                                window, Dialog::kAdapterList, CB_GETITEMDATA, index, 0)));
                                        }
                                    }),
                                    Action::ClickButton(IDOK)}),
              IDOK);
    ASSERT_EQ(data.size(), 2u);
    // Each entry holds the pointer to its own record in survey order, which is what keeps two
    // equal descriptions apart.
    EXPECT_EQ(data[0], reinterpret_cast<DWORD_PTR>(initializer.GetAdapterInfos()[0]));
    EXPECT_EQ(data[1], reinterpret_cast<DWORD_PTR>(initializer.GetAdapterInfos()[1]));
}

// The REF device has fullscreen combinations only, so choosing it from windowed use has to change
// the use as well. The fullscreen block becomes current and is fitted to the device: A8R8G8B8
// gives way to X8R8G8B8, 4 samples to NONE and PURE_HARDWARE_VP to SOFTWARE_VP. The mode
// 800x600@75 and the interval ONE are still offered and stay.
TEST_F(SettingsDialogTest, DeviceWithoutWindowedCombinationsTurnsToFullscreen)
{
    ASSERT_EQ(Run(StartSettings(), {Action::SelectCombo(Dialog::kDeviceList, 1), Read(), Action::ClickButton(IDOK)}),
              IDOK);
    const DialogState& state = states[0];
    // The button is both disabled and cleared, so windowed use cannot be chosen again while this
    // device is selected.
    EXPECT_EQ(state.at(1006), "(off) clear");
    EXPECT_EQ(state.at(1008), "checked");
    EXPECT_EQ(state.at(1003), "*D3DFMT_X8R8G8B8");
    EXPECT_EQ(state.at(1009), "*D3DFMT_X8R8G8B8");
    EXPECT_EQ(state.at(1013), "*SOFTWARE_VP");
    const DeviceSettings& chosen = dialog.GetSettings();
    EXPECT_FALSE(chosen.windowed);
    EXPECT_EQ(SettingsText(chosen.fullscreenSettings),
              "adapter 0 REF X8R8G8B8/X8R8G8B8 mode 800x600@75 X8R8G8B8 ds D24S8 ms NONE q0 vp SOFTWARE_VP pi ONE");
}

TEST_F(SettingsDialogTest, StoredValueNoLongerOfferedGivesWayToTheFirstEntry)
{
    DeviceSettings start = StartSettings();
    // NONMASKABLE is offered for X8R8G8B8 and stays selected. It has three levels, 0 to 2, so the
    // stored quality 5 falls back to 0. D32 is not in the depth list and falls back to its first
    // entry, D16.
    start.windowedSettings.multiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    start.windowedSettings.multiSampleQuality = 5;
    start.windowedSettings.depthStencilFormat = D3DFMT_D32;
    ASSERT_EQ(Run(start, {Read(), Action::ClickButton(IDOK)}), IDOK);
    EXPECT_EQ(states[0].at(1012), "D3DMULTISAMPLE_NONE | *D3DMULTISAMPLE_NONMASKABLE");
    EXPECT_EQ(states[0].at(1010), "*0 | 1 | 2");
    EXPECT_EQ(states[0].at(1011), "*D3DFMT_D16 | D3DFMT_D24S8");
    EXPECT_EQ(dialog.GetSettings().windowedSettings.multiSampleQuality, 0u);
    EXPECT_EQ(dialog.GetSettings().windowedSettings.depthStencilFormat, D3DFMT_D16);
}

// R5G6B5 has modes but no fullscreen combination. The size 800x600 is kept, 75 Hz falls back to
// 60, and the back buffer list becomes empty. With no back buffer selection the cascade stops
// there, so the lists below it keep their earlier contents.
TEST_F(SettingsDialogTest, AdapterFormatWithoutFullscreenCombinationLeavesTheDeviceListsAsTheyWere)
{
    ASSERT_EQ(
        Run(StartSettings(), {Action::ClickButton(Dialog::kFullscreenButton),
                              Action::SelectCombo(Dialog::kAdapterFormatList, 1), Read(), Action::ClickButton(IDOK)}),
        IDOK);
    DialogState expected = kFullscreenState;
    expected[1003] = "D3DFMT_X8R8G8B8 | *D3DFMT_R5G6B5";
    expected[1004] = "640 x 480 | *800 x 600";
    expected[1005] = "*60 Hz";
    expected[1009] = "";
    EXPECT_EQ(states[0], expected);
    // The pair R5G6B5/A8R8G8B8 is no surveyed combination: the adapter format is new, while the
    // back buffer format is what the block held before its list was emptied.
    EXPECT_EQ(SettingsText(dialog.GetSettings().fullscreenSettings),
              "adapter 0 HAL R5G6B5/A8R8G8B8 mode 800x600@60 R5G6B5 ds D24S8 ms 4_SAMPLES q0 vp PURE_HARDWARE_VP pi "
              "ONE");
}

TEST_F(SettingsDialogTest, CancellingInAnyWayLeavesTheCallersSettings)
{
    // Pairs each way of closing the dialog with the value Show must return. Enter counts as OK,
    // and the caller's record must be untouched even then.
    struct Dismissal {
        const char* name;
        Action action;
        int result;
    };
    const Dismissal dismissals[] = {
        {"Cancel", Action::ClickButton(IDCANCEL), IDCANCEL},
        {"Escape", Action::PressKey(VK_ESCAPE), IDCANCEL},
        {"close box", Action::Close(), IDCANCEL},
        {"Enter", Action::PressKey(VK_RETURN), IDOK},
    };
    // The same dialog object is shown four times, so each Show has to start from the settings
    // passed in and not from the edits of the round before.
    for (const Dismissal& dismissal : dismissals) {
        const DeviceSettings start = StartSettings();
        const DeviceSettings copy = start;
        EXPECT_EQ(Run(start, {Action::ClickButton(Dialog::kFullscreenButton),
                              Action::SelectCombo(Dialog::kResolutionList, 0), dismissal.action}),
                  dismissal.result)
            << dismissal.name;
        // The edits go to the dialog's copy, which keeps them after a cancel too. A caller
        // therefore has to check the result of Show before it uses GetSettings.
        EXPECT_TRUE(SameBytes(start, copy)) << dismissal.name;
        EXPECT_EQ(dialog.GetSettings().windowed, false) << dismissal.name; // the copy was edited
    }
}

TEST_F(SettingsDialogTest, HugeQualityCountGivesABoundedList)
{
    direct3D.adapters[0].deviceTypes[0].multiSamples = {{D3DMULTISAMPLE_NONMASKABLE, 0xFFFFFFFFu}};
    // The survey from SetUp still holds the old level counts, so it is repeated before the dialog
    // opens.
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    DeviceSettings start = StartSettings();
    // The quality list shows the levels of the selected type, so the type with the huge count must
    // be the one selected.
    start.windowedSettings.multiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    LRESULT levels = 0;
    ASSERT_EQ(Run(start, {Action::Call([&](HWND window) {
                              levels = SendDlgItemMessageA(window, Dialog::kMultiSampleQualityList, CB_GETCOUNT, 0, 0);
                          }),
                          Action::ClickButton(IDOK)}),
              IDOK);
    // The count of 0xFFFFFFFF is cut to 64 entries; filling the list from the raw count would take
    // over four billion insertions.
    EXPECT_EQ(levels, 64);
}

TEST_F(SettingsDialogTest, NotificationsForListsWithoutASelectionChangeNothing)
{
    // An empty survey is still a successful one, and the dialog opens with every list empty.
    direct3D.adapters.clear();
    ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    const DeviceSettings start = StartSettings();
    // The messages are posted, not sent, so they are handled after this step has returned and
    // before the click on OK.
    ASSERT_EQ(Run(start, {Read(), Action::Call([](HWND window) {
                              for (int id : kLists) {
                                  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
                              }
                              // Posting the notification does not check the button as a click
                              // would, and the windowed flag is expected to stay true.
                              PostMessageA(window, WM_COMMAND, MAKEWPARAM(Dialog::kFullscreenButton, BN_CLICKED), 0);
                          }),
                          Action::ClickButton(IDOK)}),
              IDOK);
    for (int id : kLists) {
        EXPECT_EQ(states[0].at(id), "") << id;
    }
    // The four lists that only store give 0 without a selection; the others leave the block alone.
    DeviceSettings expected = start;
    // Quality is not listed among the changes because it was already 0 at the start.
    expected.windowedSettings.depthStencilFormat = D3DFMT_UNKNOWN;
    expected.windowedSettings.multiSampleType = D3DMULTISAMPLE_NONE;
    expected.windowedSettings.vertexProcessingType = static_cast<VERTEXPROCESSING_TYPE>(0);
    expected.windowedSettings.presentInterval = 0;
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), expected));
}

// In windowed use both lists are disabled and hold one fixed entry. A selection message that still
// arrives for them must neither write a mode into the block nor refill anything.
TEST_F(SettingsDialogTest, StaleNotificationsOfWindowedListsChangeNothing)
{
    const DeviceSettings start = StartSettings();
    ASSERT_EQ(Run(start, {Action::Call([](HWND window) {
                              for (int id : {Dialog::kResolutionList, Dialog::kRefreshRateList}) {
                                  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
                              }
                          }),
                          Read(), Action::ClickButton(IDOK)}),
              IDOK);
    EXPECT_EQ(states[0], kWindowedState);
    EXPECT_TRUE(SameBytes(dialog.GetSettings(), start));
}

// Records made by hand, as no survey would: an adapter without devices, a device without
// combinations, combinations with empty lists.
TEST_F(SettingsDialogTest, IncompleteRecordsOpenWithoutHarm)
{
    RecordingInitializer handMade;
    // No survey is made; the Direct3D object is set so that the dialog can still ask for an
    // adapter's desktop.
    handMade.SetDirect3D(&direct3D);
    auto* bare = new AdapterInfo(0);
    std::strcpy(bare->adapterIdentifier.Description, "Bare");
    handMade.Records().push_back(bare);
    auto* adapter = new AdapterInfo(1);
    std::strcpy(adapter->adapterIdentifier.Description, "Sparse");
    // One mode is enough to fill the fullscreen lists of this adapter; the bare one has no modes
    // at all.
    adapter->displayModes = {Mode(800, 600, 60)};
    handMade.Records().push_back(adapter);
    adapter->deviceInfos.push_back(new DeviceInfo(D3DDEVTYPE_HAL, ScriptedDeviceType::StandardCaps()));
    auto* device = new DeviceInfo(D3DDEVTYPE_REF, ScriptedDeviceType::StandardCaps());
    adapter->deviceInfos.push_back(device);
    // The fullscreen combination is made first, so index 0 below is the fullscreen one and the
    // windowed one keeps all its lists empty.
    for (bool windowed : {false, true}) {
        device->formatCombinations.push_back(new FormatCombination(1, D3DDEVTYPE_REF, device->caps, X8, X8, windowed));
    }
    // A type without its quality count.
    device->formatCombinations[0]->multiSampleTypes = {D3DMULTISAMPLE_NONMASKABLE};

    DeviceSettings start = StartSettings();
    // Opens on "Sparse"; its first device has no combinations, which is the first shape to be
    // checked.
    start.windowedSettings.adapterOrdinal = 1;
    // Run is not used here, because it shows the dialog with the fixture's own initializer. The
    // four Read steps follow the opening, the REF device, the windowed button and the bare
    // adapter.
    for (auto& step :
         {Read(), Action::SelectCombo(Dialog::kDeviceList, 1), Read(), Action::ClickButton(Dialog::kWindowedButton),
          Read(), Action::SelectCombo(Dialog::kAdapterList, 0), Read(), Action::ClickButton(IDOK)}) {
        HeadlessQueueDialogAction(step);
    }
    ASSERT_EQ(dialog.Show(&handMade, &start, nullptr), IDOK);
    ASSERT_EQ(states.size(), 4u);
    // A device without combinations offers neither use and fills no list.
    EXPECT_EQ(states[0].at(1001), "Bare | *Sparse");
    EXPECT_EQ(states[0].at(1002), "*D3DDEVTYPE_HAL | D3DDEVTYPE_REF");
    EXPECT_EQ(states[0].at(1003), "");
    EXPECT_EQ(states[0].at(1006), "(off) clear");
    // Fullscreen is checked although its button is disabled: turning away from windowed use does
    // not ask whether fullscreen is available.
    EXPECT_EQ(states[0].at(1008), "(off) checked");
    // Empty lists stay empty; a type without its level count lists no level.
    EXPECT_EQ(states[1].at(1009), "*D3DFMT_X8R8G8B8");
    EXPECT_EQ(states[1].at(1011), "");
    EXPECT_EQ(states[1].at(1012), "*D3DMULTISAMPLE_NONMASKABLE");
    EXPECT_EQ(states[1].at(1010), "");
    // The record has ordinal 1, so the mode is the desktop of the second scripted adapter and not
    // the 800x600 stored in the record.
    EXPECT_EQ(states[2].at(1004), "(off) *1280 x 1024");
    // Empty because this is the windowed combination; the lone NONMASKABLE belongs to the
    // fullscreen one.
    EXPECT_EQ(states[2].at(1012), "");
    // An adapter without devices empties the device list and leaves the rest.
    DialogState expected = states[2];
    expected[1001] = "*Bare | Sparse";
    expected[1002] = "";
    EXPECT_EQ(states[3], expected);
    EXPECT_TRUE(dialog.GetSettings().windowed);
    EXPECT_EQ(dialog.GetSettings().windowedSettings.adapterOrdinal, 0u);
    // The adapter choice stored ordinal 0, but with no device to select, the type stays that of
    // the device chosen on the other adapter.
    EXPECT_EQ(dialog.GetSettings().windowedSettings.deviceType, D3DDEVTYPE_REF);
}

// Each missing pointer is tried alone with the other one valid, so both checks are exercised. The
// value -1 differs from IDOK and IDCANCEL, which lets a caller tell a dialog that did not open
// from one that was dismissed.
TEST_F(SettingsDialogTest, MissingInputsGiveMinusOne)
{
    const DeviceSettings start = StartSettings();
    EXPECT_EQ(dialog.Show(nullptr, &start, nullptr), -1);
    EXPECT_EQ(dialog.Show(&initializer, nullptr, nullptr), -1);
    // An owner that is no window makes the dialog fail to open.
    EXPECT_EQ(dialog.Show(&initializer, &start, reinterpret_cast<HWND>(0x1234)), -1);
}

} // namespace
} // namespace corvane::testing
