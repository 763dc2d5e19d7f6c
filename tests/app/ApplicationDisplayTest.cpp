// The display under the viewer: Shift+Return between windowed and fullscreen, a lost
// device, minimising, a collapsed window, and a device that is gone.
#include "tests/app/ApplicationFixture.h"

#include <cmath>

#include "platform/d3d9/testing.h"
#include "platform/win32/headless/headless_script.h"

namespace corvane::testing {
namespace {

// Drives the running application with injected keys, mouse input and window changes, then compares
// its settings, viewport, camera and back buffer with what should follow. Input takes effect when
// messages are pumped, and pictures are taken after frames have run. ShiftReturn sends the whole
// key chord, holding Shift down around Return, and pumps once at the end.
class DisplayTest : public ApplicationTest {
protected:
    void ShiftReturn()
    {
        Key(VK_SHIFT, true);
        Key(VK_RETURN, true);
        Key(VK_RETURN, false);
        Key(VK_SHIFT, false);
        Pump();
    }
};

TEST_F(DisplayTest, ShiftReturnGoesFullscreenAndBack)
{
    // Copied before the switch, so the fullscreen viewport and picture are measured against the
    // mode that was asked for.
    const D3DDISPLAYMODE mode = app->settings.fullscreenSettings.displayMode;
    // A zero width would let the size comparisons below agree without a real mode behind them.
    ASSERT_GT(mode.Width, 0u);
    ShiftReturn();
    ASSERT_FALSE(app->settings.windowed);
    EXPECT_EQ(GetMenu(app->window), nullptr);
    EXPECT_EQ(app->viewportWidth, static_cast<int32_t>(mode.Width));
    EXPECT_EQ(app->viewportHeight, static_cast<int32_t>(mode.Height));
    EXPECT_FLOAT_EQ(app->camera->farPlane, 5000.0f);
    Frames(1);
    const BackBufferImage fullscreen = Picture("fullscreen");
    EXPECT_EQ(fullscreen.width, mode.Width);
    EXPECT_GT(DrawnPixels(fullscreen), 0);

    ShiftReturn();
    ASSERT_TRUE(app->settings.windowed);
    EXPECT_EQ(GetMenu(app->window), app->menu);
    RECT frame{};
    GetWindowRect(app->window, &frame);
    EXPECT_EQ(frame.left, 50);
    EXPECT_EQ(frame.top, 50);
    EXPECT_EQ(frame.right - frame.left, 400);
    RECT client{};
    GetClientRect(app->window, &client);
    // The viewport follows the client area, which excludes borders and menu, not the 400 wide
    // outer frame checked above.
    EXPECT_EQ(app->viewportWidth, client.right);
    EXPECT_EQ(app->viewportHeight, client.bottom);
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("windowed-again")), 0);
}

TEST_F(DisplayTest, ShiftReturnIntoAnUnfilledFullscreenBlockChangesNothing)
{
    // Value-initialised settings name no display mode to switch to, so the chord must leave the
    // window, its menu and the drawing as they were.
    app->settings.fullscreenSettings = ModeSettings{};
    ShiftReturn();
    EXPECT_TRUE(app->settings.windowed);
    EXPECT_EQ(GetMenu(app->window), app->menu);
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("unfilled-fullscreen")), 0);
}

TEST_F(DisplayTest, ReturnWithoutShiftDoesNothing)
{
    PressKey(VK_RETURN);
    EXPECT_TRUE(app->settings.windowed);
}

TEST_F(DisplayTest, ALostDeviceSkipsFramesUntilItCanBeResetThenDrawsAgain)
{
    Frames(1);
    ASSERT_EQ(D3D9ForceDeviceLoss(app->device, TRUE), D3D_OK);
    Frames(1);
    EXPECT_TRUE(app->deviceLost);
    // While lost, nothing is drawn and keys do nothing, but the caption follows the rate.
    const float yaw = app->player.yaw;
    // Starts a drag and moves 60 pixels to the right; the yaw compared below must not follow it
    // while the device is lost.
    HeadlessInjectMouseButton(app->window, WM_LBUTTONDOWN, 100, 100);
    Pump();
    HeadlessInjectMouseMove(app->window, 160, 100);
    Frames(150, 10);
    EXPECT_TRUE(app->deviceLost);
    EXPECT_EQ(app->player.yaw, yaw);
    char caption[64] = {};
    GetWindowTextA(app->window, caption, sizeof caption);
    EXPECT_STRNE(caption, "Corvane");
    HeadlessInjectMouseButton(app->window, WM_LBUTTONUP, 160, 100);

    // Ends the forced loss; the application must then clear its own flag and draw again within two
    // frames.
    ASSERT_EQ(D3D9ForceDeviceLoss(app->device, FALSE), D3D_OK);
    Frames(2);
    EXPECT_FALSE(app->deviceLost);
    EXPECT_GT(DrawnPixels(Picture("after-loss")), 0);
}

TEST_F(DisplayTest, APresentThatFailedForAnotherReasonDoesNotStopDrawing)
{
    Frames(1);
    // Only the application's flag is set, with no loss forced on the device, so a single frame
    // must be enough to clear it and draw.
    app->deviceLost = true; // the device itself answers that it is fine
    Frames(1);
    EXPECT_FALSE(app->deviceLost);
    EXPECT_GT(DrawnPixels(Picture("present-failed")), 0);
}

TEST_F(DisplayTest, MinimisingStopsDrawingAndRestoringResumesIt)
{
    Frames(1);
    HeadlessInjectMinimized(app->window, true);
    Pump();
    EXPECT_FALSE(app->active);
    // A copy, since GetViewMatrix returns a pointer and the later comparison needs the values from
    // before the frames.
    const D3DXMATRIX before = *app->camera->GetViewMatrix();
    Key(VK_OEM_COMMA, true);
    Frames(5);
    Key(VK_OEM_COMMA, false);
    EXPECT_EQ(std::memcmp(&before, app->camera->GetViewMatrix(), sizeof before), 0);

    HeadlessInjectMinimized(app->window, false);
    Pump();
    EXPECT_TRUE(app->active);
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("restored")), 0);
}

TEST_F(DisplayTest, ACollapsedWindowKeepsAFiniteProjection)
{
    // A height of 0 is the hard case for an aspect ratio: dividing the width by it would put
    // infinity into the projection.
    HeadlessInjectClientSize(app->window, 400, 0);
    Frames(2);
    EXPECT_EQ(app->viewportHeight, 0);
    const D3DXMATRIX* projection = app->camera->GetProjectionMatrix();
    for (int i = 0; i < 16; ++i) {
        // Walks the 4 x 4 matrix by one counter: i = 6 reads row 1, column 2.
        EXPECT_TRUE(std::isfinite(projection->m[i / 4][i % 4])) << i;
    }

    HeadlessInjectClientSize(app->window, 300, 200);
    Frames(1);
    const BackBufferImage picture = Picture("resized");
    EXPECT_EQ(picture.width, 300u);
    EXPECT_EQ(picture.height, 200u);
    EXPECT_GT(DrawnPixels(picture), 0);
}

TEST_F(DisplayTest, WithoutADeviceSolidAndShiftReturnDoNothingHarmful)
{
    // After a device change that failed, the device is gone until the quit message is read.
    app->scene.Release();
    app->device->Release();
    app->device = nullptr;
    // Wireframe goes first so that the solid command has a state to change, and both the fill mode
    // and the menu check mark can show it.
    Command(ID_FILLMODE_WIREFRAME);
    Command(ID_FILLMODE_SOLID);
    EXPECT_EQ(app->fillMode, D3DFILL_SOLID);
    EXPECT_TRUE((GetMenuState(app->menu, ID_FILLMODE_SOLID, MF_BYCOMMAND) & MF_CHECKED) != 0);
    ShiftReturn();
    EXPECT_TRUE(app->settings.windowed);
    HeadlessInjectClientSize(app->window, 300, 300);
    // Resizing, running frames and shutting down must all get by with a null device.
    Frames(3);
    EXPECT_TRUE(app->Shutdown());
}

} // namespace
} // namespace corvane::testing
