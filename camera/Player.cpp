// Player: camera modes, orientation limits, moves and the first-person physics.
#include "camera/Player.h"

#include <cmath>
#include <new>

#include "camera/Axes.h"
#include "camera/FirstPersonCamera.h"
#include "camera/OrbitCamera.h"

namespace {

// The speed limit blends from horizontal to vertical with the climb angle; this factor,
// a little above 2 / pi, makes a straight climb overshoot maxVelocityY very slightly.
constexpr float CLIMB_ANGLE_SCALE = 0.6366223f;

// Adds amount to angle and keeps angle within -limit..limit; returns the amount actually turned.
float AccumulateClamped(float* angle, float amount, float limit)
{
    *angle += amount;
    // From 85 with an amount of 10 and a limit of 89, the angle reaches 95, the excess of 6 comes
    // off the amount, and 4 is returned with the angle at 89.
    if (*angle > limit) {
        amount -= *angle - limit;
        *angle = limit;
    }
    if (*angle < -limit) {
        amount -= *angle + limit;
        *angle = -limit;
    }
    return amount;
}

} // namespace

// Without a camera Rotate, Move and Update do nothing, so SetCameraMode has to succeed once before
// the Player reacts.
Player::Player()
    : camera(nullptr), cameraMode(CAMERA_MODE_NONE), position(0, 0, 0), up(0, 1, 0), right(1, 0, 0), look(0, 0, 1),
      cameraOffset(0, 0, 0), pitch(0.0f), roll(0.0f), yaw(0.0f), velocity(0, 0, 0), gravity(0, 0, 0),
      maxVelocityXZ(125.0f), maxVelocityY(125.0f), friction(250.0f),
      cameraLag(0.0f), playerCallbacks{}, cameraCallbacks{}, playerCallbackCount(0), cameraCallbackCount(0)
{}

Player::~Player()
{
    // The Player owns its camera, while the camera's pointer back is not owning.
    delete camera;
    camera = nullptr;
}

// Works from the accumulated angles, not from the axes, applying roll first, then pitch, then yaw.
// A yaw of 90 turns (0, 0, -5) into (-5, 0, 0).
D3DXVECTOR3 Player::TurnedOffset(const D3DXVECTOR3& offset) const
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, yaw * DEGREES_TO_RADIANS, pitch * DEGREES_TO_RADIANS,
                                   roll * DEGREES_TO_RADIANS);
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &offset, &rotation);
    return turned;
}

bool Player::SetCameraMode(CameraMode mode)
{
    if (camera && mode == cameraMode) {
        return true;
    }
    Camera* replacement = nullptr;
    switch (mode) {
    case CAMERA_MODE_FIRSTPERSON:
        // Allocated before any state changes, so a failure leaves the Player with its old camera
        // and mode.
        replacement = new (std::nothrow) FirstPersonCamera(camera);
        if (!replacement) {
            return false;
        }
        // The orbit branch puts the Player at the origin, so the turned offset by itself serves as
        // the new position; clearing the offset keeps it from being applied again.
        position = TurnedOffset(cameraOffset);
        cameraOffset = D3DXVECTOR3(0, 0, 0);
        up = D3DXVECTOR3(0, 1, 0);
        // Drops the tilt so that the Player stands level: a look of (0, 0.6, 0.8) becomes (0, 0,
        // 1).
        look.y = 0.0f;
        right.y = 0.0f;
        D3DXVec3Normalize(&look, &look);
        D3DXVec3Normalize(&right, &right);
        break;
    case CAMERA_MODE_ORBIT:
        replacement = new (std::nothrow) OrbitCamera(camera);
        if (!replacement) {
            return false;
        }
        position = D3DXVECTOR3(0, 0, 0);
        if (camera) {
            look = camera->look;
            up = camera->up;
            right = camera->right;
        }
        break;
    default:
        return false;
    }
    cameraMode = mode;
    replacement->AttachPlayer(this);
    // The old camera may go only now, since the replacement and the orbit branch read from it.
    delete camera;
    camera = replacement;
    return true;
}

void Player::SetCameraOffset(const D3DXVECTOR3* offset)
{
    cameraOffset = *offset;
    if (camera) {
        // Puts the camera in place at once, without the lag of an update.
        const D3DXVECTOR3 cameraPosition = position + TurnedOffset(cameraOffset);
        camera->SetPosition(&cameraPosition);
    }
}

void Player::Rotate(float pitchAmount, float yawAmount, float rollAmount)
{
    if (!camera) {
        return;
    }
    // The camera and the axes below turn by the amount left after clamping, so they stop where the
    // stored angle stops.
    if (pitchAmount != 0.0f) {
        pitchAmount = AccumulateClamped(&pitch, pitchAmount, 89.0f);
    }
    if (yawAmount != 0.0f) {
        // Yaw wraps instead of stopping: 350 plus 20 gives 10. One correction is enough for
        // amounts of up to a full turn.
        yaw += yawAmount;
        if (yaw > 360.0f) {
            yaw -= 360.0f;
        }
        if (yaw < 0.0f) {
            yaw += 360.0f;
        }
    }
    if (rollAmount != 0.0f) {
        rollAmount = AccumulateClamped(&roll, rollAmount, 20.0f);
    }
    // Runs before the Player's own axes turn, because FirstPersonCamera rotates about the Player's
    // current up and look.
    camera->Rotate(pitchAmount, yawAmount, rollAmount);

    if (cameraMode == CAMERA_MODE_ORBIT) {
        if (yawAmount != 0.0f) {
            TurnDirections(AxisRotation(D3DXVECTOR3(0, 1, 0), yawAmount), {&look, &right, &up});
        }
        if (pitchAmount != 0.0f) {
            // Pitches about the right axis as the yaw has just left it, so the order of the two
            // turns matters.
            TurnDirections(AxisRotation(right, pitchAmount), {&look, &up});
        }
    } else if (yawAmount != 0.0f) {
        // In first person only the camera pitches and rolls; the Player stays level.
        TurnDirections(AxisRotation(up, yawAmount), {&look, &right});
    }
    OrthonormalizeAxes(&right, &up, &look);
}

void Player::Move(DirectionFlags directions, float distance, bool intoVelocity)
{
    // SetCameraMode sets this mode only along with a camera, so camera can be used below.
    if (cameraMode != CAMERA_MODE_FIRSTPERSON) {
        return;
    }
    D3DXVECTOR3 shift(0, 0, 0);
    if (directions & DIR_FORWARD) {
        shift += camera->look * distance;
    }
    if (directions & DIR_BACKWARD) {
        shift -= camera->look * distance;
    }
    if (directions & DIR_RIGHT) {
        shift += right * distance;
    }
    if (directions & DIR_LEFT) {
        shift -= right * distance;
    }
    if (directions & DIR_UP) {
        shift += up * distance;
    }
    if (directions & DIR_DOWN) {
        shift -= up * distance;
    }
    if (directions != 0) {
        ApplyMove(&shift, intoVelocity);
    }
}

void Player::ApplyMove(const D3DXVECTOR3* shift, bool intoVelocity)
{
    if (cameraMode != CAMERA_MODE_FIRSTPERSON) {
        return;
    }
    // A shift into the velocity takes effect in the next Update, under its speed limit; otherwise
    // Player and camera move at once by the same shift and keep their distance.
    if (intoVelocity) {
        velocity += *shift;
    } else {
        position += *shift;
        camera->Move(shift);
    }
}

void Player::RunCameraCallbacks(float elapsed)
{
    for (int i = 0; i < cameraCallbackCount && i < MAX_CALLBACKS; ++i) {
        cameraCallbacks[i].function(cameraCallbacks[i].context, camera, elapsed);
    }
}

void Player::Update(float elapsed)
{
    if (!camera) {
        return;
    }
    if (cameraMode != CAMERA_MODE_FIRSTPERSON) {
        camera->Update(elapsed, cameraLag);
        RunCameraCallbacks(elapsed);
        return;
    }

    velocity += gravity * elapsed;

    D3DXVECTOR3 heading;
    D3DXVec3Normalize(&heading, &velocity);
    // asin is defined only up to 1; rounding must never push the climb past it.
    const float climb = std::asin(std::fmin(std::fabs(heading.y), 1.0f));
    // With limits of 100 level and 200 vertical, a 45 degree climb allows 100 + 100 * 0.785 *
    // 0.637, about 150. The absolute value above makes falling count like climbing.
    const float limit = maxVelocityXZ + (maxVelocityY - maxVelocityXZ) * climb * CLIMB_ANGLE_SCALE;
    const float speed = D3DXVec3Length(&velocity);
    if (speed > limit) {
        velocity *= limit / speed;
    }

    const D3DXVECTOR3 shift = velocity * elapsed;
    position += shift;
    camera->Move(&shift);

    // Runs after the move and before the camera's update, so a position changed here is what the
    // camera callbacks find.
    for (int i = 0; i < playerCallbackCount && i < MAX_CALLBACKS; ++i) {
        playerCallbacks[i].function(playerCallbacks[i].context, this, elapsed);
    }
    camera->Update(elapsed, cameraLag);
    RunCameraCallbacks(elapsed);

    const D3DXVECTOR3 reverse = -velocity;
    D3DXVECTOR3 braking;
    D3DXVec3Normalize(&braking, &reverse);
    float slowdown = elapsed * friction;
    const float currentSpeed = D3DXVec3Length(&velocity);
    // Capped so that friction stops the Player instead of reversing it: at 250 over 0.016 s the
    // slowdown is 4, but a speed of 3 loses just 3.
    if (slowdown > currentSpeed) {
        slowdown = currentSpeed;
    }
    // Comes after the move, so the braking shows in the next frame's shift.
    velocity += braking * slowdown;
}
