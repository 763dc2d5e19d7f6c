// The headless whole-viewer fixture.
#include "tests/app/ApplicationFixture.h"

#include "platform/d3d9/testing.h"
#include "platform/win32/headless/headless_script.h"
#include "resources/Resources.h"

namespace corvane::testing {

// Starts a complete viewer on the headless backend for each test and takes it down again, with
// time and input under the test's control. SetUp must register the resources, reset the backend
// and enter the source folder before InitInstance, which loads its start-up file by a relative
// path. Injected keys and commands wait in the message queue until Pump hands them to the window,
// and Frames does that before each frame. The pixel counters compare the pictures read from the
// back buffer.
void ApplicationTest::SetUp()
{
    RegisterProgramResources(&kProgramResources);
    ASSERT_TRUE(HeadlessIsActive());
    HeadlessReset();
    UseManualClock(true);
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(CORVANE_SOURCE_DIR);
    // The quit message that the last viewer's window posted as it was destroyed.
    MSG stale{};
    while (PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Counted before the viewer exists, so TearDown compares with what was alive earlier and not
    // with zero.
    liveAtStart = D3D9LiveObjectCount();
    app = std::make_unique<Application>();
    ASSERT_TRUE(app->InitInstance(GetModuleHandleA(nullptr), "", SW_SHOWDEFAULT));
}

void ApplicationTest::TearDown()
{
    // The viewer has to be destroyed before the count, or its own live objects would be reported
    // as left over.
    app.reset();
    EXPECT_EQ(D3D9LiveObjectCount(), liveAtStart) << "Direct3D objects outlived the viewer";
    UseSystemClock();
    std::filesystem::current_path(previousFolder);
}

bool ApplicationTest::Pump()
{
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The flag stays set until a test clears it. Messages queued behind WM_QUIT are left
            // for the next call.
            quit = true;
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void ApplicationTest::Frames(int n, int milliseconds)
{
    for (int i = 0; i < n; ++i) {
        // The clock counts in nanoseconds: 10 ms become 10000000. The cast comes first because an
        // int product would overflow from 2148 ms on.
        AdvanceManualClock(static_cast<int64_t>(milliseconds) * 1000000);
        Pump();
        app->FrameAdvance();
    }
}

BackBufferImage ApplicationTest::Picture(const std::string& name)
{
    BackBufferImage picture = ReadBackBuffer(app->device);
    EXPECT_FALSE(picture.pixels.empty());
    EXPECT_TRUE(WritePngArtifact(picture, std::string(CORVANE_APP_ARTIFACT_DIR) + "/" + name + ".png"));
    return picture;
}

void ApplicationTest::Key(UINT key, bool down) { HeadlessInjectKey(app->window, key, down); }

void ApplicationTest::PressKey(UINT key)
{
    Key(key, true);
    Key(key, false);
    Pump();
}

void ApplicationTest::Command(UINT id)
{
    HeadlessInjectMenuCommand(app->window, id);
    Pump();
}

int DrawnPixels(const BackBufferImage& picture)
{
    int drawn = 0;
    for (uint32_t pixel : picture.pixels) {
        drawn += pixel != kBackground;
    }
    return drawn;
}

int ChangedPixels(const BackBufferImage& a, const BackBufferImage& b)
{
    if (a.pixels.size() != b.pixels.size()) {
        // Pictures of different size give -1, which fails a check for more than some number of
        // changed pixels.
        return -1;
    }
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        changed += a.pixels[i] != b.pixels[i];
    }
    return changed;
}

} // namespace corvane::testing
