// Cameras: construction values and state copies, the lazy view and projection rebuilds,
// device transforms and viewports, first-person turning and the lagged orbit follow.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "camera/FirstPersonCamera.h"
#include "camera/OrbitCamera.h"
#include "camera/Player.h"
#include "tests/camera/CameraTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace corvane::testing {
namespace {

// Lets one test body run for both camera classes. The argument of make is the camera to copy state
// from, or null for a first camera, and mode is what GetMode must then report.
struct CameraKind {
    const char* name;
    std::function<std::unique_ptr<Camera>(const Camera*)> make;
    CameraMode mode;
};

const CameraKind kKinds[] = {
    {"first person", [](const Camera* previous) { return std::make_unique<FirstPersonCamera>(previous); },
     CAMERA_MODE_FIRSTPERSON},
    {"orbit", [](const Camera* previous) { return std::make_unique<OrbitCamera>(previous); }, CAMERA_MODE_ORBIT},
};

const D3DXMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

TEST(CameraTest, FirstCameraKeepsConstructionValues)
{
    for (const CameraKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto camera = kind.make(nullptr);
        EXPECT_EQ(camera->GetMode(), kind.mode);
        EXPECT_EQ(camera->player, nullptr);
        // Both flags start raised, so the first call of each getter builds its matrix from the
        // fields.
        EXPECT_TRUE(camera->viewDirty);
        EXPECT_TRUE(camera->projectionDirty);
        EXPECT_EQ(camera->fov, 60.0f);
        EXPECT_EQ(camera->nearPlane, 1.0f);
        EXPECT_EQ(camera->farPlane, 100.0f);
        EXPECT_EQ(camera->viewport.X, 0u);
        EXPECT_EQ(camera->viewport.Width, 640u);
        EXPECT_EQ(camera->viewport.Height, 480u);
        EXPECT_EQ(camera->viewport.MaxZ, 1.0f);

        // At the origin with its axes along the world's, the camera changes nothing, so the view
        // is the identity.
        ExpectMatrixNear(*camera->GetViewMatrix(), kIdentity);
        // fov 60 degrees, aspect 640 / 480, near 1, far 100.
        const D3DXMATRIX projection(1.2990381f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, 1.0101010f, 1, 0, 0, -1.0101010f,
                                    0);
        // The field of view is vertical and in degrees: _22 is cot(30 degrees) = 1.7320508, and
        // _11 is that divided by 4 / 3. Depth uses 100 / (100 - 1) = 1.0101010.
        ExpectMatrixNear(*camera->GetProjectionMatrix(), projection);
        EXPECT_FALSE(camera->viewDirty);
        EXPECT_FALSE(camera->projectionDirty);
    }
}

TEST(CameraTest, NewCameraTakesOverViewpointAndProjectionButNotPlayerOrMatrices)
{
    Player player;
    // Runs all four pairs, since a camera can be replaced by one of its own kind as well as by the
    // other.
    for (const CameraKind& source : kKinds) {
        for (const CameraKind& kind : kKinds) {
            SCOPED_TRACE(std::string(source.name) + " to " + kind.name);
            auto previous = source.make(nullptr);
            previous->SetViewport(0, 0, 800, 600, 1.01f, 10000.0f, nullptr);
            previous->fov = 70.0f;
            previous->position = D3DXVECTOR3(1, 2, 3);
            // These axes are already orthonormal with the default up, as up x look = (0, 0, -1),
            // so the rebuild leaves them as they are and the copied values can be read straight
            // from the view matrix.
            previous->right = D3DXVECTOR3(0, 0, -1);
            previous->look = D3DXVECTOR3(1, 0, 0);
            previous->AttachPlayer(&player);
            previous->view._41 = 99.0f; // a stale matrix that must not travel

            auto camera = kind.make(previous.get());
            // The Player link is not copied; whoever replaces a camera has to attach the Player to
            // the new one.
            EXPECT_EQ(camera->player, nullptr);
            EXPECT_EQ(camera->viewport.Width, 800u);
            EXPECT_EQ(camera->viewport.Height, 600u);
            EXPECT_EQ(camera->nearPlane, 1.01f);
            EXPECT_EQ(camera->farPlane, 10000.0f);
            EXPECT_EQ(camera->fov, 70.0f);
            // fov 70 degrees, aspect 800 / 600, near 1.01, far 10000.
            const D3DXMATRIX projection(1.0711110f, 0, 0, 0, 0, 1.4281480f, 0, 0, 0, 0, 1.0001010f, 1, 0, 0,
                                        -1.0101020f, 0);
            ExpectMatrixNear(*camera->GetProjectionMatrix(), projection);
            // Looking along +x with up +y: right is -z; the eye at (1, 2, 3).
            const D3DXMATRIX view(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1);
            // The last row holds the negated dot products of the eye with right, up and look: 3,
            // -2 and -1. A copied stale matrix would show 99 in place of the 3.
            ExpectMatrixNear(*camera->GetViewMatrix(), view);
        }
    }
}

// The rebuild trusts look most: it is normalised, right becomes up x look, and up is then
// recomputed as look x right. Here up starts 45 degrees away from look and is the axis that gives
// way.
TEST(CameraTest, ViewRebuildReorthonormalisesAxes)
{
    FirstPersonCamera camera(nullptr);
    camera.up = D3DXVECTOR3(0, 1, 0);
    camera.look = D3DXVECTOR3(0, 0.7071f, 0.7071f);
    camera.position = D3DXVECTOR3(0, 0, -2);
    // The getter also writes the corrected axes back into the camera, which the next checks read.
    // No flag needs raising after the direct assignments, because a new camera starts with
    // viewDirty set.
    const D3DXMATRIX& view = *camera.GetViewMatrix();
    ExpectVectorNear(camera.right, D3DXVECTOR3(1, 0, 0));
    ExpectVectorNear(camera.up, D3DXVECTOR3(0, 0.7071068f, -0.7071068f));
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0.7071068f, 0.7071068f));
    // The last row follows from the corrected axes and the eye at z = -2: up . eye = 1.4142136 and
    // look . eye = -1.4142136, both negated.
    const D3DXMATRIX expected(1, 0, 0, 0, 0, 0.7071068f, 0.7071068f, 0, 0, -0.7071068f, 0.7071068f, 0, 0, -1.4142136f,
                              1.4142136f, 1);
    ExpectMatrixNear(view, expected);
}

TEST(CameraTest, MatricesAreRebuiltOnlyWhileTheirFlagIsSet)
{
    FirstPersonCamera camera(nullptr);
    // Copies rather than the returned pointers, so a later rebuild cannot change the values
    // compared against.
    const D3DXMATRIX firstView = *camera.GetViewMatrix();
    const D3DXMATRIX firstProjection = *camera.GetProjectionMatrix();

    // Fields changed without raising a flag leave the matrices as they were.
    camera.position = D3DXVECTOR3(5, 0, 0);
    camera.fov = 90.0f;
    ExpectMatrixNear(*camera.GetViewMatrix(), firstView);
    ExpectMatrixNear(*camera.GetProjectionMatrix(), firstProjection);

    // The field of view of 90 set earlier takes effect only now. Code that writes fields directly
    // must raise the matching flag itself, while SetPosition and Move do so on their own.
    camera.projectionDirty = true;
    EXPECT_NEAR(camera.GetProjectionMatrix()->_22, 1.0f, kTolerance); // cot(45 degrees)
    const D3DXVECTOR3 moved(0, 0, 7);
    camera.SetPosition(&moved);
    EXPECT_TRUE(camera.viewDirty);
    // With look along +z, _43 is the negated z of the eye.
    EXPECT_NEAR(camera.GetViewMatrix()->_43, -7.0f, kTolerance);
    const D3DXVECTOR3 shift(1, 0, -2);
    camera.Move(&shift);
    EXPECT_TRUE(camera.viewDirty);
    // Move adds to the position in world axes: (0, 0, 7) + (1, 0, -2).
    ExpectVectorNear(camera.position, D3DXVECTOR3(1, 0, 5));
}

// A height of zero gives no aspect ratio to divide by, as can happen with a collapsed window. The
// getter then hands out the previous projection instead of building one.
TEST(CameraTest, ViewportWithoutHeightKeepsTheLastProjection)
{
    OrbitCamera camera(nullptr);
    camera.SetViewport(0, 0, 400, 300, 1.0f, 100.0f, nullptr);
    const D3DXMATRIX before = *camera.GetProjectionMatrix();

    camera.SetViewport(0, 0, 400, 0, 1.0f, 100.0f, nullptr);
    const D3DXMATRIX* collapsed = camera.GetProjectionMatrix();
    ExpectMatrixNear(*collapsed, before);
    // The flag stays raised, so the projection is rebuilt as soon as a viewport with a height
    // arrives.
    EXPECT_TRUE(camera.projectionDirty);

    camera.SetViewport(0, 0, 200, 300, 1.0f, 100.0f, nullptr);
    // Halving the width halves the aspect ratio from 4 / 3 to 2 / 3, which doubles _11.
    EXPECT_NEAR(camera.GetProjectionMatrix()->_11, before._11 * 2.0f, kTolerance);
}

TEST(CameraTest, SetViewportStoresValuesAndReachesTheDeviceOnlyWhenGiven)
{
    RecordingDevice device;
    OrbitCamera camera(nullptr);
    // Lowers the flag first, so that finding it raised below is the work of SetViewport.
    camera.GetProjectionMatrix();
    camera.SetViewport(10, 20, 300, 150, 2.0f, 500.0f, nullptr);
    EXPECT_TRUE(camera.projectionDirty);
    EXPECT_EQ(camera.viewport.X, 10u);
    EXPECT_EQ(camera.viewport.Y, 20u);
    EXPECT_EQ(camera.viewport.Width, 300u);
    EXPECT_EQ(camera.viewport.Height, 150u);
    // The depth range is fixed at 0 to 1. The near and far planes passed in shape the projection,
    // not the viewport's MinZ and MaxZ.
    EXPECT_EQ(camera.viewport.MinZ, 0.0f);
    EXPECT_EQ(camera.viewport.MaxZ, 1.0f);
    EXPECT_EQ(camera.nearPlane, 2.0f);
    EXPECT_EQ(camera.farPlane, 500.0f);
    // The aspect ratio is 300 / 150 = 2. _22 depends on the field of view alone, so it is the same
    // before and after this rebuild.
    EXPECT_NEAR(camera.GetProjectionMatrix()->_11, camera.projection._22 / 2.0f, kTolerance);

    camera.SetViewport(1, 2, 3, 4, 1.0f, 2.0f, &device);
    ASSERT_EQ(device.viewports.size(), 1u);
    EXPECT_EQ(device.viewports[0].X, 1u);
    EXPECT_EQ(device.viewports[0].Y, 2u);
    EXPECT_EQ(device.viewports[0].Width, 3u);
    EXPECT_EQ(device.viewports[0].Height, 4u);
    EXPECT_EQ(device.viewports[0].MinZ, 0.0f);
    EXPECT_EQ(device.viewports[0].MaxZ, 1.0f);
    // Only the viewport goes to the device; a new projection gets there through
    // ApplyProjectionTransform.
    EXPECT_TRUE(device.transforms.empty());
}

TEST(CameraTest, ApplyTransformsSetTheCurrentMatricesOnTheDevice)
{
    RecordingDevice device;
    FirstPersonCamera camera(nullptr);
    const D3DXVECTOR3 eye(0, 0, -3);
    camera.SetPosition(&eye);
    camera.ApplyViewTransform(&device);
    camera.ApplyProjectionTransform(&device);
    // Calls without a device record nothing, so the count below stays at two.
    camera.ApplyViewTransform(nullptr);
    camera.ApplyProjectionTransform(nullptr);

    ASSERT_EQ(device.transforms.size(), 2u);
    EXPECT_EQ(device.transforms[0].first, D3DTS_VIEW);
    // The eye at z = -3 puts the world origin 3 units ahead of the camera.
    EXPECT_NEAR(device.transforms[0].second._43, 3.0f, kTolerance);
    ExpectMatrixNear(device.transforms[0].second, camera.view);
    EXPECT_EQ(device.transforms[1].first, D3DTS_PROJECTION);
    ExpectMatrixNear(device.transforms[1].second, camera.projection);
    // A 1 here copies view-space z into w, the mark of a left-handed perspective projection.
    EXPECT_EQ(device.transforms[1].second._34, 1.0f);
}

// Angles are in degrees, and the three vectors are the camera's axes expected after the turn.
struct RotateCase {
    const char* name;
    float pitch, yaw, roll;
    D3DXVECTOR3 look;
    D3DXVECTOR3 up;
    D3DXVECTOR3 right;
    D3DXVECTOR3 offsetFromPlayer; // camera position relative to the Player afterwards
};

TEST(FirstPersonCameraTest, RotateTurnsAboutOwnRightAndPlayerUpAndLook)
{
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The camera starts at the Player's position plus (1, 0, 0), with the construction axes.
    const RotateCase cases[] = {
        {"yaw turns look toward right", 0, 90, 0, x, y, -z, x},
        {"pitch turns look downward", 90, 0, 0, -y, z, x, x},
        {"roll swings the camera and turns right toward up", 0, 0, 90, z, -x, y, y},
        {"small yaw", 0, 30, 0, Direction(30, 0), y, Direction(120, 0), x},
        {"negative pitch looks up", -30, 0, 0, Direction(0, -30), Direction(180, -60), x, x},
        {"pitch, then yaw about the Player's up", 90, 90, 0, -y, x, -z, x},
    };
    // Pitch turns about the camera's own right, yaw about the Player's up and roll about the
    // Player's look. In the last case the pitch leaves look at -y and up at z; yaw about the
    // Player's y then keeps look and takes up to x. Yaw about the camera's own up would have
    // turned look to x instead.
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.position = D3DXVECTOR3(5, 6, 7);
        FirstPersonCamera camera(nullptr);
        camera.AttachPlayer(&player);
        // Starting one unit to the side makes the roll visible in the position: it carries the
        // camera around the Player from x to y, while pitch and yaw leave the offset alone. With
        // no offset the swing could not be seen.
        camera.position = player.position + x;
        // Lowers viewDirty, so the check after Rotate shows that Rotate raised it.
        camera.GetViewMatrix();
        camera.Rotate(c.pitch, c.yaw, c.roll);
        EXPECT_TRUE(camera.viewDirty);
        ExpectVectorNear(camera.look, c.look);
        ExpectVectorNear(camera.up, c.up);
        ExpectVectorNear(camera.right, c.right);
        ExpectVectorNear(camera.position - player.position, c.offsetFromPlayer);
    }
}

TEST(FirstPersonCameraTest, RotateByNothingOnlyRaisesViewDirtyAndWithoutPlayerDoesNothing)
{
    Player player;
    FirstPersonCamera camera(nullptr);
    camera.GetViewMatrix();
    // Without a Player there are no axes to turn about, so Rotate returns with even the flag
    // untouched.
    camera.Rotate(30, 40, 10);
    EXPECT_FALSE(camera.viewDirty);
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));

    camera.AttachPlayer(&player);
    // Zero angles still raise viewDirty and cost a rebuild, though no axis or position changes.
    camera.Rotate(0, 0, 0);
    EXPECT_TRUE(camera.viewDirty);
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
    ExpectVectorNear(camera.up, D3DXVECTOR3(0, 1, 0));
    ExpectVectorNear(camera.position, D3DXVECTOR3(0, 0, 0));

    camera.DetachPlayer();
    EXPECT_EQ(camera.player, nullptr);
    camera.Rotate(0, 90, 0);
    // Only look can tell here: viewDirty is still raised from the earlier call with zero angles.
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
}

// An orbit camera following a Player at (1, 2, 3) with the construction axes and offset
// (0, 0, -10): the target is (1, 2, -7).
class OrbitCameraTest : public ::testing::Test {
protected:
    OrbitCameraTest() : camera(nullptr)
    {
        player.position = D3DXVECTOR3(1, 2, 3);
        player.cameraOffset = D3DXVECTOR3(0, 0, -10);
        camera.AttachPlayer(&player);
    }

    // Declared before the camera, which keeps a pointer to it, so the Player is built first and
    // destroyed last.
    Player player;
    OrbitCamera camera;
};

TEST_F(OrbitCameraTest, UpdateWithoutLagLandsOnTargetAndLooksAtPlayer)
{
    camera.position = D3DXVECTOR3(20, 2, 3);
    // With a lag of zero the camera reaches its target in one update, whatever the elapsed time.
    camera.Update(0.016f, 0.0f);
    ExpectVectorNear(camera.position, D3DXVECTOR3(1, 2, -7));
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
    ExpectVectorNear(camera.right, D3DXVECTOR3(1, 0, 0));
    ExpectVectorNear(camera.up, D3DXVECTOR3(0, 1, 0));
    D3DXVECTOR3 playerInView;
    D3DXVec3TransformCoord(&playerInView, &player.position, camera.GetViewMatrix());
    // The Player ends up straight ahead at depth 10, the length of the offset.
    ExpectVectorNear(playerInView, D3DXVECTOR3(0, 0, 10));

    camera.Update(0.016f, 0.0f);
    // GetViewMatrix lowered the flag above, and an update that finds the camera already on its
    // target does not raise it again.
    EXPECT_FALSE(camera.viewDirty);
}

TEST_F(OrbitCameraTest, TargetFollowsThePlayersAxes)
{
    player.right = D3DXVECTOR3(0, 0, -1);
    player.look = D3DXVECTOR3(1, 0, 0);
    player.cameraOffset = D3DXVECTOR3(2, 3, -10);
    camera.Update(0.016f, 0.0f);
    // The offset is measured along the Player's axes: 2 along right is (0, 0, -2), 3 along up is
    // (0, 3, 0) and -10 along look is (-10, 0, 0). The target is therefore (-9, 5, 1).
    ExpectVectorNear(camera.position, D3DXVECTOR3(1 - 10, 2 + 3, 3 - 2));
    D3DXVECTOR3 towardPlayer = player.position - camera.position;
    D3DXVec3Normalize(&towardPlayer, &towardPlayer);
    ExpectVectorNear(camera.look, towardPlayer);
}

TEST_F(OrbitCameraTest, LagCoversItsFractionAndSnapsWhenClose)
{
    struct Case {
        const char* name;
        float startZ; // the camera starts at (1, 2, startZ); the target is z = -7
        float elapsed;
        float lag;
        float endZ;
    };
    // One update covers elapsed / lag of the remaining way, at most all of it. From z = 1 the way
    // is 8 long, so 0.25 / 1 moves 2 and ends at -1, while 2 / 0.5 = 4 is capped at 1. No time or
    // a negative lag covers nothing, yet a camera only 0.005 away is still put exactly on the
    // target.
    const Case cases[] = {
        {"a quarter of the way", 1.0f, 0.25f, 1.0f, -1.0f},
        {"elapsed beyond the lag covers it all", 1.0f, 2.0f, 0.5f, -7.0f},
        {"no time, far away: stays", 1.0f, 0.0f, 1.0f, 1.0f},
        {"no time, close: snaps", -7.005f, 0.0f, 1.0f, -7.0f},
        {"negative lag, far away: stays", 1.0f, 0.25f, -1.0f, 1.0f},
        {"negative lag, close: snaps", -6.995f, 0.25f, -1.0f, -7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.position = D3DXVECTOR3(1, 2, c.startZ);
        camera.GetViewMatrix();
        camera.Update(c.elapsed, c.lag);
        ExpectVectorNear(camera.position, D3DXVECTOR3(1, 2, c.endZ));
        // The view is marked for a rebuild only when the position changed, so a camera at rest
        // costs none. GetViewMatrix lowered the flag before the update.
        EXPECT_EQ(camera.viewDirty, c.endZ != c.startZ);
    }
}

TEST_F(OrbitCameraTest, MoveRotateAndUpdateWithoutPlayerChangeNothing)
{
    camera.position = D3DXVECTOR3(4, 4, 4);
    camera.GetViewMatrix();
    const D3DXVECTOR3 shift(1, 1, 1);
    // The orbit position comes from following the Player, so Move and Rotate have no effect even
    // while one is attached.
    camera.Move(&shift);
    camera.Rotate(10, 20, 30);
    ExpectVectorNear(camera.position, D3DXVECTOR3(4, 4, 4));
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
    EXPECT_FALSE(camera.viewDirty);

    camera.DetachPlayer();
    // Update takes its target, and LookAt its up direction, from the Player; with none attached
    // both leave position, axes and flag alone.
    camera.Update(1.0f, 0.0f);
    const D3DXVECTOR3 target(0, 0, 0);
    camera.LookAt(&target);
    ExpectVectorNear(camera.position, D3DXVECTOR3(4, 4, 4));
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
    EXPECT_FALSE(camera.viewDirty);
}

TEST(CameraLookAtTest, LookAtUsesThePlayersUp)
{
    Player player;
    player.up = D3DXVECTOR3(1, 0, 0);
    FirstPersonCamera camera(nullptr);
    camera.AttachPlayer(&player);
    camera.position = D3DXVECTOR3(0, 0, -5);
    const D3DXVECTOR3 target(0, 0, 0);
    camera.LookAt(&target);
    EXPECT_TRUE(camera.viewDirty);
    ExpectVectorNear(camera.look, D3DXVECTOR3(0, 0, 1));
    ExpectVectorNear(camera.up, D3DXVECTOR3(1, 0, 0));
    // The target lies along the old look, so only the Player's up makes a difference: right is up
    // x look = (1, 0, 0) x (0, 0, 1) = (0, -1, 0). With the world's up it would have stayed (1, 0,
    // 0).
    ExpectVectorNear(camera.right, D3DXVECTOR3(0, -1, 0));
}

} // namespace
} // namespace corvane::testing
