// The user's keys, mouse and menu: camera modes, movement, drags, steering and the render
// states behind the Render States menu.
#include "tests/app/ApplicationFixture.h"

#include <cmath>

#include "platform/win32/headless/headless_script.h"
#include "scene/HierarchyModel.h"

namespace corvane::testing {
namespace {

// Sends the viewer keys, mouse moves and menu commands as a user would, then reads the result from
// the player, the camera, the menu marks and the Direct3D device. Button presses are pumped before
// the pointer moves, so that a drag starts at the pressed point. Movement and turning take effect
// in frames, so a Frames call stands between input and check. Expected angles and distances follow
// from one rate, a third of a degree or of a unit per pixel.
bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
bool Greyed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// Gives the shortest signed turn across the wrap at 360. From the start yaw of 350, a turn of 10
// may be stored as 0; 0 - 350 is -350, and the remainder by 360 is 10.
float YawDifference(float after, float before) { return std::remainder(after - before, 360.0f); }

DWORD SamplerState(IDirect3DDevice9* device, D3DSAMPLERSTATETYPE type)
{
    DWORD value = 0;
    device->GetSamplerState(0, type, &value);
    return value;
}

DWORD RenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE type)
{
    DWORD value = 0;
    device->GetRenderState(type, &value);
    return value;
}

TEST_F(ApplicationTest, RenderStateCommandsReachTheDeviceAndMoveTheMarks)
{
    struct Case {
        UINT command;
        bool sampler;
        DWORD state; // D3DSAMPLERSTATETYPE or D3DRENDERSTATETYPE
        DWORD value;
    };
    // Wireframe comes before solid, and each filter group sets other values before it ends with
    // linear. A value the device may already have is thus asked for only after a different one,
    // and the check sees a real change.
    const Case cases[] = {
        {ID_FILLMODE_WIREFRAME, false, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {ID_FILLMODE_SOLID, false, D3DRS_FILLMODE, D3DFILL_SOLID},
        {40015, true, D3DSAMP_MIPFILTER, D3DTEXF_NONE},
        {40016, true, D3DSAMP_MIPFILTER, D3DTEXF_POINT},
        {40017, true, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
        {40018, true, D3DSAMP_MINFILTER, D3DTEXF_NONE},
        {40019, true, D3DSAMP_MINFILTER, D3DTEXF_POINT},
        {40021, true, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC},
        {40020, true, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
        {40022, true, D3DSAMP_MAGFILTER, D3DTEXF_NONE},
        {40023, true, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
        {40025, true, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC},
        {40024, true, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {40027, true, D3DSAMP_MAXANISOTROPY, 2},
        {40029, true, D3DSAMP_MAXANISOTROPY, 8},
        {40026, true, D3DSAMP_MAXANISOTROPY, 1},
    };
    for (const Case& c : cases) {
        Command(c.command);
        // The state field holds a number from one of two enums, and the sampler flag says which
        // one to cast it to and which getter to ask.
        const DWORD value = c.sampler ? SamplerState(app->device, static_cast<D3DSAMPLERSTATETYPE>(c.state))
                                      : RenderState(app->device, static_cast<D3DRENDERSTATETYPE>(c.state));
        EXPECT_EQ(value, c.value) << c.command;
        EXPECT_TRUE(Checked(app->menu, c.command)) << c.command;
    }
    Frames(1);
}

TEST_F(ApplicationTest, WireframeChangesThePicture)
{
    // Near enough that the car's triangles are larger than their edges.
    const D3DXVECTOR3 near(0.0f, 0.0f, -12.0f);
    // The orbit camera starts 40 units away; this brings it to 12.
    app->player.SetCameraOffset(&near);
    Frames(1);
    const BackBufferImage solid = Picture("solid");
    Command(ID_FILLMODE_WIREFRAME);
    Frames(1);
    const BackBufferImage wireframe = Picture("wireframe");
    // Solid triangles cover their whole area and wireframe ones just their edges. With 4000 pixels
    // drawn solid, wireframe must stay below 3000.
    EXPECT_LT(DrawnPixels(wireframe), DrawnPixels(solid) * 3 / 4);
}

TEST_F(ApplicationTest, AnisotropyBeyondTheDeviceIsGreyedAndNeverChosen)
{
    D3DCAPS9 caps{};
    ASSERT_EQ(app->device->GetDeviceCaps(&caps), D3D_OK);
    const DWORD values[] = {1, 2, 4, 8, 16, 32, 64};
    DWORD largest = 0;
    // The seven menu identifiers follow one another in the order of the values. On a device with a
    // limit of 16, the items for 32 and 64 are greyed and largest ends as 16.
    for (UINT i = 0; i < 7; ++i) {
        EXPECT_EQ(Greyed(app->menu, ID_MAXANISOTROPY_1 + i), caps.MaxAnisotropy < values[i]) << values[i];
        if (caps.MaxAnisotropy >= values[i]) {
            largest = values[i];
        }
    }
    // A greyed item cannot be chosen; asked for directly, the choice moves to the largest.
    app->maxAnisotropy = 64;
    // Any render state command would do: it makes the viewer apply its states again, and that is
    // when the choice of 64 is brought down to what the device offers.
    Command(ID_FILLMODE_WIREFRAME);
    EXPECT_EQ(app->maxAnisotropy, largest);
    EXPECT_EQ(SamplerState(app->device, D3DSAMP_MAXANISOTROPY), largest);
}

TEST_F(ApplicationTest, CameraCommandsSwitchTheCameraAndItsTuning)
{
    Command(ID_CAMERA_FIRSTPERSON);
    EXPECT_TRUE(Checked(app->menu, ID_CAMERA_FIRSTPERSON));
    EXPECT_FALSE(Checked(app->menu, ID_CAMERA_ORBIT));
    // The application and the player each hold a camera pointer, and both must name the same
    // camera after the switch. The reads below go through the application's pointer.
    ASSERT_EQ(app->camera, app->player.camera);
    EXPECT_EQ(app->camera->GetMode(), CAMERA_MODE_FIRSTPERSON);
    EXPECT_EQ(app->player.friction, 400.0f);
    EXPECT_EQ(app->player.maxVelocityXZ, 90.0f);
    EXPECT_EQ(app->player.cameraOffset, D3DXVECTOR3(0.0f, 0.0f, 0.0f));

    Command(ID_CAMERA_ORBIT);
    EXPECT_TRUE(Checked(app->menu, ID_CAMERA_ORBIT));
    EXPECT_EQ(app->camera->GetMode(), CAMERA_MODE_ORBIT);
    EXPECT_EQ(app->player.friction, 0.0f);
    EXPECT_EQ(app->player.maxVelocityXZ, 0.0f);
    EXPECT_EQ(app->player.cameraOffset, D3DXVECTOR3(0.0f, 0.0f, -40.0f));
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("orbit-again")), 0);
}

TEST_F(ApplicationTest, ArrowsAndPageKeysMoveOnlyTheFirstPersonCamera)
{
    // The viewer starts in orbit mode, where neither the arrow nor Shift may have any effect on
    // position or speed limit.
    const D3DXVECTOR3 start = app->player.position;
    Key(VK_UP, true);
    Key(VK_SHIFT, true);
    Frames(10);
    EXPECT_EQ(app->player.position, start);
    EXPECT_EQ(app->player.maxVelocityXZ, 0.0f);
    // Shift is let go before the mode changes, so that the limit of 90 can be seen first. The up
    // arrow stays down and drives the first-person camera without a new key press.
    Key(VK_SHIFT, false);

    Command(ID_CAMERA_FIRSTPERSON);
    const D3DXVECTOR3 before = app->player.position;
    Frames(10);
    const D3DXVECTOR3 moved = app->player.position - before;
    // The dot product with the look direction measures how far the move went forward; sideways or
    // backward motion would not pass.
    EXPECT_GT(D3DXVec3Dot(&moved, &app->player.look), 0.5f);
    EXPECT_EQ(app->player.maxVelocityXZ, 90.0f);
    Key(VK_SHIFT, true);
    // The held Shift key takes effect in a frame, so one has to run before the raised limits can
    // be read.
    Frames(1);
    EXPECT_EQ(app->player.maxVelocityXZ, 170.0f);
    EXPECT_EQ(app->player.maxVelocityY, 170.0f);
    Key(VK_SHIFT, false);
    Key(VK_UP, false);

    const float height = app->player.position.y;
    // VK_PRIOR is the Page Up key.
    Key(VK_PRIOR, true);
    Frames(10);
    Key(VK_PRIOR, false);
    EXPECT_GT(app->player.position.y, height + 0.5f);
}

TEST_F(ApplicationTest, LeftDragTurnsByAThirdOfADegreePerPixel)
{
    const float yaw = app->player.yaw;
    const float pitch = app->player.pitch;
    HeadlessInjectMouseButton(app->window, WM_LBUTTONDOWN, 100, 100);
    Pump();
    // 30 pixels to the right turn the yaw by 10 degrees, and 6 pixels up lower the pitch by 2.
    HeadlessInjectMouseMove(app->window, 130, 94);
    Frames(1);
    EXPECT_NEAR(YawDifference(app->player.yaw, yaw), 10.0f, 1e-3f);
    EXPECT_NEAR(app->player.pitch, pitch - 2.0f, 1e-3f);
    EXPECT_TRUE(HeadlessCursorHidden());
    // The pointer went back where the drag began: a held, still mouse turns nothing more.
    Frames(3);
    EXPECT_NEAR(YawDifference(app->player.yaw, yaw), 10.0f, 1e-3f);
    HeadlessInjectMouseButton(app->window, WM_LBUTTONUP, 100, 100);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ApplicationTest, DragTurnsByTheDistanceMovedWhereThePointerCannotBeWarped)
{
    HeadlessSetPointerWarp(false);
    const float yaw = app->player.yaw;
    HeadlessInjectMouseButton(app->window, WM_LBUTTONDOWN, 100, 100);
    Pump();
    HeadlessInjectMouseMove(app->window, 130, 100);
    Frames(5);
    EXPECT_NEAR(YawDifference(app->player.yaw, yaw), 10.0f, 1e-3f);
    // The pointer stays at 130 after the first move, so this one counts as 9 pixels to the left:
    // 10 degrees less 3 leaves 7. Measured from the drag's start at 100, it would wrongly add
    // another 7.
    HeadlessInjectMouseMove(app->window, 121, 100);
    Frames(5);
    EXPECT_NEAR(YawDifference(app->player.yaw, yaw), 7.0f, 1e-3f);
}

TEST_F(ApplicationTest, RightDragZoomsTheOrbitUpToFiveUnitsAway)
{
    HeadlessInjectMouseButton(app->window, WM_RBUTTONDOWN, 100, 200);
    Pump();
    HeadlessInjectMouseMove(app->window, 100, 80); // 120 pixels up: 40 units nearer
    Frames(1);
    // From -40, 40 units nearer would put the camera at 0, on the player itself; the zoom stops at
    // -5.
    EXPECT_EQ(app->player.cameraOffset, D3DXVECTOR3(0.0f, 0.0f, -5.0f));
    // The distance counts from 200, where the drag began and the pointer was put back, and not
    // from 80. The 10 units are added to the limited value: -5 - 10 = -15.
    HeadlessInjectMouseMove(app->window, 100, 230); // 30 pixels down: 10 units away
    Frames(1);
    EXPECT_NEAR(app->player.cameraOffset.z, -15.0f, 1e-4f);
}

TEST_F(ApplicationTest, FirstPersonRightDragPitchesAndRolls)
{
    Command(ID_CAMERA_FIRSTPERSON);
    const float yaw = app->player.yaw;
    const float pitch = app->player.pitch;
    HeadlessInjectMouseButton(app->window, WM_RBUTTONDOWN, 100, 100);
    Pump();
    // 15 pixels to the right give a roll of -5 degrees and 9 pixels down a pitch of +3. The yaw
    // must stay as it was, since in this mode the right button turns sideways motion into roll.
    HeadlessInjectMouseMove(app->window, 115, 109);
    Frames(1);
    EXPECT_NEAR(app->player.pitch, pitch + 3.0f, 1e-3f);
    EXPECT_NEAR(app->player.roll, -5.0f, 1e-3f);
    EXPECT_NEAR(YawDifference(app->player.yaw, yaw), 0.0f, 1e-3f);
}

TEST_F(ApplicationTest, WheelsSpinAndTheCommaAndPeriodKeysSteer)
{
    ASSERT_EQ(app->scene.modelCount, 1u);
    HierarchyFrame* wheel = app->scene.models[0]->FindFrame("Wheel_FL", nullptr);
    ASSERT_NE(wheel, nullptr);
    Frames(5);
    // A copy, not a reference: the frame's own matrix is overwritten as the wheel turns.
    const D3DXMATRIX spun = wheel->TransformationMatrix;
    Frames(1);
    EXPECT_NE(std::memcmp(&spun, &wheel->TransformationMatrix, sizeof spun), 0);

    // Left alone the steering rests at a stop; ',' swings it back toward the other.
    Frames(100);
    // The angle is a static member of Scene and so outlives one viewer. The checks compare it with
    // earlier readings and not with fixed angles.
    const float rest = Scene::steeringAngle;
    Key(VK_OEM_COMMA, true);
    Frames(20);
    Key(VK_OEM_COMMA, false);
    EXPECT_LT(Scene::steeringAngle, rest);
    const float afterComma = Scene::steeringAngle;
    Key(VK_OEM_PERIOD, true);
    Frames(60);
    Key(VK_OEM_PERIOD, false);
    EXPECT_GT(Scene::steeringAngle, afterComma);
}

} // namespace
} // namespace corvane::testing
