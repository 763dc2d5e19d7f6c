// The Player: camera modes and their hand-over, angle limits, moves, the first-person
// physics (speed limit, gravity, friction) and the callback lists.
#include <cstddef>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "camera/FirstPersonCamera.h"
#include "camera/OrbitCamera.h"
#include "camera/Player.h"
#include "tests/camera/CameraTestSupport.h"

namespace {
// Drives a real Player through its public fields and calls, then reads back the vectors, angles
// and flags it leaves behind. A typical test picks a camera mode, writes the starting state
// straight into the fields, calls Rotate, Move, ApplyMove or Update, and compares with values
// worked out by hand. The mode comes first because without a camera the Player neither turns nor
// moves. Two things are shared beyond a single Player: this flag, which makes nothrow allocation
// fail for the whole program, and the CallbackLog that callbacks reach through their context
// pointer.
bool failNothrowAllocations = false;
} // namespace

// Lets a test make the Player's camera allocation fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Returning null is how a nothrow new reports failure, so the caller sees an ordinary
    // out-of-memory result and no constructor runs.
    if (failNothrowAllocations) {
        return nullptr;
    }
    // Forwarding to the throwing operator new keeps the memory compatible with the ordinary
    // operator delete. The catch is needed because this function is noexcept: a bad_alloc that
    // escaped would end the program instead of giving null.
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace corvane::testing {
namespace {

// Takes the vector by value, so normalizing in place changes the copy and leaves the caller's
// vector alone.
D3DXVECTOR3 Unit(D3DXVECTOR3 v)
{
    D3DXVec3Normalize(&v, &v);
    return v;
}

TEST(PlayerTest, StartsWithoutCameraAndWithConstructionValues)
{
    Player player;
    EXPECT_EQ(player.camera, nullptr);
    EXPECT_EQ(player.cameraMode, CAMERA_MODE_NONE);
    ExpectVectorNear(player.up, D3DXVECTOR3(0, 1, 0));
    ExpectVectorNear(player.right, D3DXVECTOR3(1, 0, 0));
    ExpectVectorNear(player.look, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(player.maxVelocityXZ, 125.0f);
    EXPECT_EQ(player.maxVelocityY, 125.0f);
    EXPECT_EQ(player.friction, 250.0f);
    EXPECT_EQ(player.cameraLag, 0.0f);
    EXPECT_EQ(player.playerCallbackCount, 0);
    EXPECT_EQ(player.cameraCallbackCount, 0);

    // Without a camera, nothing turns or moves and the offset is only stored.
    const D3DXVECTOR3 offset(0, 0, -40);
    player.SetCameraOffset(&offset);
    player.Rotate(10, 20, 5);
    player.Update(0.1f);
    ExpectVectorNear(player.cameraOffset, offset);
    EXPECT_EQ(player.pitch, 0.0f);
    EXPECT_EQ(player.yaw, 0.0f);
    EXPECT_EQ(player.roll, 0.0f);
}

TEST(PlayerTest, SetCameraModeBuildsTheRequestedCameraOnce)
{
    Player player;
    // The pointer is kept so that the second request for the same mode can be shown to succeed
    // without replacing the camera.
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    Camera* orbit = player.camera;
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->GetMode(), CAMERA_MODE_ORBIT);
    EXPECT_EQ(orbit->player, &player);
    EXPECT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    EXPECT_EQ(player.camera, orbit);

    // Refused values must return false and leave both the camera and the recorded mode as they
    // were, so a bad request never costs the Player its working camera.
    for (int mode : {0, 3, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(player.SetCameraMode(static_cast<CameraMode>(mode)));
        EXPECT_EQ(player.camera, orbit);
        EXPECT_EQ(player.cameraMode, CAMERA_MODE_ORBIT);
    }

    // The field of view and position are set to recognisable values so that their arrival in the
    // new camera shows a hand-over rather than matching defaults. After the switch the test reads
    // through player.camera and no longer uses the orbit pointer.
    orbit->fov = 70.0f;
    orbit->position = D3DXVECTOR3(3, 4, 5);
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    EXPECT_EQ(player.cameraMode, CAMERA_MODE_FIRSTPERSON);
    EXPECT_EQ(player.camera->GetMode(), CAMERA_MODE_FIRSTPERSON);
    EXPECT_EQ(player.camera->player, &player);
    EXPECT_EQ(player.camera->fov, 70.0f);
    ExpectVectorNear(player.camera->position, D3DXVECTOR3(3, 4, 5));
}

TEST(PlayerTest, FailedCameraAllocationChangesNothing)
{
    Player player;
    const D3DXVECTOR3 offset(0, 0, -40);
    player.SetCameraOffset(&offset);
    // Both modes can use the same Player because a failed switch leaves it without a camera, which
    // is the starting state the next round needs.
    for (CameraMode mode : {CAMERA_MODE_FIRSTPERSON, CAMERA_MODE_ORBIT}) {
        SCOPED_TRACE(mode);
        // The flag is global, so it is raised for this one call and lowered before any assertion
        // runs. Left up, it would make later nothrow allocations fail in this test and in those
        // after it.
        failNothrowAllocations = true;
        const bool switched = player.SetCameraMode(mode);
        failNothrowAllocations = false;
        EXPECT_FALSE(switched);
        EXPECT_EQ(player.camera, nullptr);
        EXPECT_EQ(player.cameraMode, CAMERA_MODE_NONE);
        ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
        ExpectVectorNear(player.cameraOffset, offset);
    }
}

TEST(PlayerTest, OrbitStartUpViewAndSwitchToFirstPerson)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    const D3DXVECTOR3 offset(0, 0, -40);
    player.SetCameraOffset(&offset);
    // With a camera present, SetCameraOffset places the camera at once; no Update is needed before
    // this check.
    ExpectVectorNear(player.camera->position, offset);
    player.Rotate(45, -10, 0);
    EXPECT_FLOAT_EQ(player.pitch, 45.0f);
    // The yaw of -10 is stored wrapped, as -10 + 360 = 350.
    EXPECT_FLOAT_EQ(player.yaw, 350.0f);
    player.Update(0.016f);

    // The offset of 40 units behind, pitched by 45 degrees, gives a height of 40 * sin 45 =
    // 28.2843 and the same distance horizontally. Yaw -10 splits that into x = 28.2843 * sin 10 =
    // 4.9115 and z = -28.2843 * cos 10 = -27.8546. The figures are rounded to four decimals, hence
    // the wider tolerance of 1e-3.
    const D3DXVECTOR3 startUp(4.9115f, 28.2843f, -27.8546f);
    ExpectVectorNear(player.camera->position, startUp, 1e-3f);
    ExpectVectorNear(player.camera->look, Unit(-startUp));
    // The view puts the Player, at the origin, 40 units straight ahead.
    D3DXVECTOR3 origin(0, 0, 0);
    D3DXVec3TransformCoord(&origin, &origin, player.camera->GetViewMatrix());
    ExpectVectorNear(origin, D3DXVECTOR3(0, 0, 40), 1e-3f);

    // Leaving orbit moves the Player to where the camera stood and clears the offset, so the
    // picture does not jump. The pitched axes are levelled as well: y is exactly 0, and the length
    // checks fail if look or right is flattened without being normalized again.
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    ExpectVectorNear(player.position, startUp, 1e-3f);
    ExpectVectorNear(player.camera->position, startUp, 1e-3f);
    ExpectVectorNear(player.cameraOffset, D3DXVECTOR3(0, 0, 0));
    ExpectVectorNear(player.up, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(player.look.y, 0.0f);
    EXPECT_EQ(player.right.y, 0.0f);
    EXPECT_NEAR(D3DXVec3Length(&player.look), 1.0f, kTolerance);
    EXPECT_NEAR(D3DXVec3Length(&player.right), 1.0f, kTolerance);
    // Yawed by -10 degrees: horizontally the Player faces a little to the left of +z.
    ExpectVectorNear(player.look, Direction(-10, 0));
}

TEST(PlayerTest, EnteringOrbitPutsPlayerAtOriginWithTheOldCamerasAxes)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    player.position = D3DXVECTOR3(5, 5, 5);
    player.Rotate(30, 90, 0);
    const D3DXVECTOR3 offset(0, 2, -8);
    // Writes the field directly because SetCameraOffset would also move the camera, and this test
    // wants the offset to take effect through the switch and the update.
    player.cameraOffset = offset;
    // The axes are copied before the switch, since player.camera points to a different camera
    // afterwards.
    const D3DXVECTOR3 cameraLook = player.camera->look;
    const D3DXVECTOR3 cameraUp = player.camera->up;

    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
    ExpectVectorNear(player.look, cameraLook);
    ExpectVectorNear(player.up, cameraUp);
    ExpectVectorNear(player.cameraOffset, offset);

    // With lag 0 the camera reaches the offset in the Player's axes at the next update.
    player.Update(0.016f);
    // The offset (0, 2, -8) is read along the Player's right, up and look axes, so it becomes 2 *
    // up - 8 * look. The Player stands at the origin, so nothing is added for its position.
    const D3DXVECTOR3 target = 2.0f * player.up - 8.0f * player.look;
    ExpectVectorNear(player.camera->position, target);
}

// One rotation step around an angle limit. The angle field begins at start, amount is requested,
// expectedAngle is what the field must hold afterwards, and turned is how far the axes really
// rotate. Angles are in degrees.
struct LimitCase {
    const char* name;
    float start;
    float amount;
    float expectedAngle;
    float turned;
};

TEST(PlayerTest, PitchAndRollStopAtTheirLimitsAndTurnOnlyTheRest)
{
    const LimitCase pitchCases[] = {
        {"within the limit", 10, 20, 30, 20},
        {"up to 89", 80, 20, 89, 9},
        {"down to -89", -85, -10, -89, -4},
        {"already at the limit", 89, 5, 89, 0},
    };
    for (const LimitCase& c : pitchCases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        // Setting the field does not turn the camera, whose axes still point straight ahead. The
        // look vector therefore shows just the part applied by Rotate: from 80 a request of 20
        // stops at 89, and the camera looks 9 degrees down, not 89.
        player.pitch = c.start;
        player.Rotate(c.amount, 0, 0);
        EXPECT_FLOAT_EQ(player.pitch, c.expectedAngle);
        ExpectVectorNear(player.camera->look, Direction(0, c.turned));
        // The Player itself stays level in first person.
        ExpectVectorNear(player.look, D3DXVECTOR3(0, 0, 1));
    }

    const LimitCase rollCases[] = {
        {"up to 20", 15, 10, 20, 5},
        {"down to -20", -15, -10, -20, -5},
        {"within the limit", 0, -7, -7, -7},
    };
    for (const LimitCase& c : rollCases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        player.roll = c.start;
        player.Rotate(0, 0, c.amount);
        EXPECT_FLOAT_EQ(player.roll, c.expectedAngle);
        const float radians = c.turned * 0.017453292f;
        // A positive roll lifts the right axis towards +y. From 15 a request of 10 stops at 20, so
        // the axis tilts by the remaining 5 degrees, while the Player's own up stays vertical.
        ExpectVectorNear(player.camera->right, D3DXVECTOR3(std::cos(radians), std::sin(radians), 0));
        ExpectVectorNear(player.up, D3DXVECTOR3(0, 1, 0));
    }
}

TEST(PlayerTest, YawWrapsOnceIntoZeroTo360AndTurnsByTheWholeAmount)
{
    // The stored angle is corrected by a single 360 and just when it lies outside 0 to 360, so
    // both ends stay as they are. 350 + 20 = 370 becomes 10, 10 - 20 = -10 becomes 350, and 10 +
    // 400 = 410 becomes 50. The axes turn by the amount asked for, not by the difference of the
    // stored angles.
    const LimitCase cases[] = {
        {"past 360", 350, 20, 10, 20},
        {"below 0", 10, -20, 350, -20},
        {"exactly 360 stays", 350, 10, 360, 10},
        {"exactly 0 stays", 10, -10, 0, -10},
        {"a large step wraps only once", 10, 400, 50, 400},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        player.yaw = c.start;
        player.Rotate(0, c.amount, 0);
        EXPECT_FLOAT_EQ(player.yaw, c.expectedAngle);
        ExpectVectorNear(player.camera->look, Direction(c.turned, 0));
        ExpectVectorNear(player.look, Direction(c.turned, 0));
        // Right is the heading a further 90 degrees round from look, so an unturned Player gives
        // Direction(90, 0), which is +x.
        ExpectVectorNear(player.right, Direction(c.turned + 90, 0));
    }
}

TEST(PlayerTest, OrbitRotationTurnsThePlayersAxesByYawThenPitch)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    // The roll of 15 is stored but must not show in the axes, which the exact right vector below
    // would reveal.
    player.Rotate(30, 90, 15);
    EXPECT_FLOAT_EQ(player.roll, 15.0f);
    // Yaw 90 about the world up, then pitch 30 down about the new right; no roll.
    ExpectVectorNear(player.look, Direction(90, 30));
    ExpectVectorNear(player.right, D3DXVECTOR3(0, 0, -1));
    // Pitching look down by 30 tips up forward by the same 30, leaving it 60 degrees above the
    // horizon on the same heading, hence the negative angle down.
    ExpectVectorNear(player.up, Direction(90, -60));
}

struct MoveCase {
    const char* name;
    DirectionFlags directions;
    D3DXVECTOR3 velocity; // after a move of distance 2 into the velocity
};

TEST(PlayerTest, MoveFollowsCameraLookAndPlayerRightAndUp)
{
    // For a distance of 2 these are 2 * sin 30 = 1 and 2 * cos 30 = 1.732, the vertical and
    // horizontal parts of the pitched look.
    const float down = 0.5f * 2.0f; // the camera looks 30 degrees down
    const float ahead = 0.8660254f * 2.0f;
    const MoveCase cases[] = {
        {"forward follows the pitched look", DIR_FORWARD, {0, -down, ahead}},
        {"backward", DIR_BACKWARD, {0, down, -ahead}},
        {"right stays level", DIR_RIGHT, {2, 0, 0}},
        {"left", DIR_LEFT, {-2, 0, 0}},
        {"up", DIR_UP, {0, 2, 0}},
        {"down", DIR_DOWN, {0, -2, 0}},
        {"forward and right", DIR_FORWARD | DIR_RIGHT, {2, -down, ahead}},
        {"opposites cancel", DIR_FORWARD | DIR_BACKWARD, {0, 0, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        // Pitching by 30 separates the camera's look from the Player's level axes. Without it a
        // forward move along the wrong vector would pass unnoticed.
        player.Rotate(30, 0, 0);
        // The last argument sends the shift into the velocity, so the position stays at the origin
        // until an Update applies it.
        player.Move(c.directions, 2.0f, true);
        ExpectVectorNear(player.velocity, c.velocity);
        ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
    }
}

TEST(PlayerTest, AnyFlagBitMovesEvenWithAZeroShift)
{
    struct Case {
        const char* name;
        uint32_t flags;
        bool applied;
    };
    const Case cases[] = {
        {"opposite directions", DIR_FORWARD | DIR_BACKWARD, true},
        {"a bit that names no direction", 0x40, true},
        {"no bits", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        // Fetching the view matrix brings the view up to date and lowers viewDirty. The case with
        // no bits relies on that, as it expects the flag to be still down after Move.
        player.camera->GetViewMatrix();
        player.Move(static_cast<DirectionFlags>(c.flags), 5.0f, false);
        // A move of the camera, even by nothing, raises its view flag.
        EXPECT_EQ(player.camera->viewDirty, c.applied);
        ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
    }
}

TEST(PlayerTest, ApplyMoveShiftsPlayerAndCameraOnlyInFirstPerson)
{
    Player player;
    const D3DXVECTOR3 shift(1, 2, 3);
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    // In orbit mode both forms of the call, position and velocity, are ignored, and so is a Move.
    player.ApplyMove(&shift, false);
    player.ApplyMove(&shift, true);
    player.Move(DIR_FORWARD, 3.0f, true);
    ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
    ExpectVectorNear(player.velocity, D3DXVECTOR3(0, 0, 0));

    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    // The camera is compared with its own earlier position, so the check covers the shift alone
    // and not where the switch placed it.
    const D3DXVECTOR3 cameraStart = player.camera->position;
    player.ApplyMove(&shift, false);
    ExpectVectorNear(player.position, shift);
    ExpectVectorNear(player.camera->position, cameraStart + shift);
    player.ApplyMove(&shift, true);
    ExpectVectorNear(player.velocity, shift);
    ExpectVectorNear(player.position, shift);
}

struct SpeedLimitCase {
    const char* name;
    float maxXZ;
    float maxY;
    D3DXVECTOR3 direction;
    float limit;
};

TEST(PlayerTest, SpeedLimitBlendsFromHorizontalToVertical)
{
    // The limit lies between the two maxima according to how steep the velocity is: 125 when
    // level, about 75 at 45 degrees and about 25 when vertical, the same up or down. With the
    // tolerance of 3e-5 used below, a limit of exactly 75 or 25 would fail, so the last digits of
    // 74.9998 and 24.9996 matter.
    const SpeedLimitCase cases[] = {
        {"horizontal", 125, 25, {1, 0, 0}, 125.0f},
        {"horizontal, any heading", 125, 25, {-0.6f, 0, 0.8f}, 125.0f},
        {"45 degrees", 125, 25, {0.70710677f, 0.70710677f, 0}, 74.9998f},
        {"straight up", 125, 25, {0, 1, 0}, 24.9996f},
        {"straight down", 125, 25, {0, -1, 0}, 24.9996f},
        {"equal maxima, horizontal", 90, 90, {0, 0, 1}, 90.0f},
        {"equal maxima, 45 degrees", 90, 90, {0, -0.70710677f, 0.70710677f}, 90.0f},
        {"equal maxima, vertical", 90, 90, {0, 1, 0}, 90.0f},
    };
    for (const SpeedLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        player.maxVelocityXZ = c.maxXZ;
        player.maxVelocityY = c.maxY;
        player.friction = 0.0f;
        // A speed of 500 is above all the limits in the table. An elapsed time of 0 and no
        // friction leave the limit as the one step that can change the velocity.
        player.velocity = c.direction * 500.0f;
        player.Update(0.0f);
        EXPECT_NEAR(D3DXVec3Length(&player.velocity), c.limit, 3e-5f);
        ExpectVectorNear(Unit(player.velocity), Unit(c.direction));
    }
}

TEST(PlayerTest, SpeedBelowTheLimitIsKept)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    player.maxVelocityY = 25.0f;
    player.friction = 0.0f;
    // 24 is just under the vertical maximum of 25, so a limiter that always scales to the maximum
    // would fail here.
    player.velocity = D3DXVECTOR3(0, 24, 0);
    player.Update(0.0f);
    ExpectVectorNear(player.velocity, D3DXVECTOR3(0, 24, 0));
}

TEST(PlayerTest, FrictionSlowsWithoutReversing)
{
    struct Case {
        float elapsed;
        float speed;
    };
    // Friction takes 400 * elapsed from a speed of 10. After 0.01 s that is 4, leaving 6; after
    // 0.025 s it is exactly 10, leaving 0; 0.0275 s and 0.05 s would take 11 and 20, where the
    // speed must stop at 0 and not turn negative.
    const Case cases[] = {{0.01f, 6.0f}, {0.05f, 0.0f}, {0.0275f, 0.0f}, {0.025f, 0.0f}, {0.0f, 10.0f}};
    const D3DXVECTOR3 heading = Unit(D3DXVECTOR3(3, -4, 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Player player;
        ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
        player.maxVelocityXZ = 90.0f;
        player.maxVelocityY = 90.0f;
        player.friction = 400.0f;
        player.velocity = heading * 10.0f;
        player.Update(c.elapsed);
        ExpectVectorNear(player.velocity, heading * c.speed);
        // The move uses the speed before friction.
        ExpectVectorNear(player.position, heading * 10.0f * c.elapsed);
        // The camera must travel with the Player. At 0.05 s both move 0.5 units although the final
        // speed is 0.
        ExpectVectorNear(player.camera->position, heading * 10.0f * c.elapsed);
    }
}

TEST(PlayerTest, GravityAddsToTheVelocityBeforeTheMove)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    player.friction = 0.0f;
    player.gravity = D3DXVECTOR3(0, -10, 0);
    // Gravity first makes the velocity -10 * 0.5 = -5, and the move then covers -5 * 0.5 = -2.5.
    // Moving before adding gravity would leave the position at 0.
    player.Update(0.5f);
    ExpectVectorNear(player.velocity, D3DXVECTOR3(0, -5, 0));
    ExpectVectorNear(player.position, D3DXVECTOR3(0, -2.5f, 0));
}

TEST(PlayerTest, PhysicsRunsOnlyInFirstPerson)
{
    Player player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_ORBIT));
    player.gravity = D3DXVECTOR3(0, -10, 0);
    player.velocity = D3DXVECTOR3(1, 0, 0);
    // If the physics ran here, gravity would add -5 to y and the starting friction of 250 would
    // take away the whole speed of 1, so the unchanged velocity shows that neither did.
    player.Update(0.5f);
    ExpectVectorNear(player.velocity, D3DXVECTOR3(1, 0, 0));
    ExpectVectorNear(player.position, D3DXVECTOR3(0, 0, 0));
}

// Collects the ids of the callbacks in the order they run. The log does not own the Player; it
// holds the pointer so that callbacks can check their arguments against it.
struct CallbackLog {
    std::vector<int> calls;
    Player* player = nullptr;
};

// Id is a template parameter because the entries share one context and need another way to tell
// themselves apart: each instantiation is its own function. The time 0.25 is exact in binary, so
// comparing it with EXPECT_EQ is sound.
template <int Id>
void RecordPlayerCall(void* context, Player* player, float elapsed)
{
    auto* log = static_cast<CallbackLog*>(context);
    EXPECT_EQ(player, log->player);
    EXPECT_EQ(elapsed, 0.25f);
    log->calls.push_back(Id);
}

template <int Id>
void RecordCameraCall(void* context, Camera* camera, float elapsed)
{
    auto* log = static_cast<CallbackLog*>(context);
    EXPECT_EQ(camera, log->player->camera);
    EXPECT_EQ(elapsed, 0.25f);
    log->calls.push_back(Id);
}

// Extends the camera list while Update is walking it. The new entry is written before the count is
// raised, so the count never covers an empty slot.
void AddAnotherCameraCall(void* context, Camera*, float)
{
    auto* log = static_cast<CallbackLog*>(context);
    log->calls.push_back(100);
    log->player->cameraCallbacks[log->player->cameraCallbackCount] = {RecordCameraCall<101>, log};
    ++log->player->cameraCallbackCount;
}

TEST(PlayerTest, UpdateCallsTheCountedCallbacksInOrder)
{
    struct Case {
        CameraMode mode;
        std::vector<int> expected;
    };
    // The ids are in call order, player callbacks before camera callbacks. Orbit mode skips the
    // player list. The 101 at the end comes from the entry added during the walk, so the loop must
    // read the count again on each pass rather than keep it from the start.
    const Case cases[] = {
        {CAMERA_MODE_FIRSTPERSON, {1, 2, 11, 100, 101}},
        {CAMERA_MODE_ORBIT, {11, 100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Player player;
        CallbackLog log;
        log.player = &player;
        ASSERT_TRUE(player.SetCameraMode(c.mode));
        player.playerCallbacks[0] = {RecordPlayerCall<1>, &log};
        player.playerCallbacks[1] = {RecordPlayerCall<2>, &log};
        player.playerCallbacks[2] = {RecordPlayerCall<3>, &log}; // not counted
        player.playerCallbackCount = 2;
        player.cameraCallbacks[0] = {RecordCameraCall<11>, &log};
        player.cameraCallbacks[1] = {AddAnotherCameraCall, &log};
        player.cameraCallbackCount = 2;
        player.Update(0.25f);
        EXPECT_EQ(log.calls, c.expected);
    }
}

TEST(PlayerTest, CallbackCountsBeyondTheListsStopAtTheirEnd)
{
    Player player;
    CallbackLog log;
    log.player = &player;
    ASSERT_TRUE(player.SetCameraMode(CAMERA_MODE_FIRSTPERSON));
    // All slots are filled because the oversized count makes Update call the whole list; an
    // unfilled slot would be called too.
    for (auto& entry : player.playerCallbacks) {
        entry = {RecordPlayerCall<1>, &log};
    }
    player.playerCallbackCount = 400;
    player.Update(0.25f);
    EXPECT_EQ(log.calls.size(), static_cast<size_t>(Player::MAX_CALLBACKS));
}

} // namespace
} // namespace corvane::testing
