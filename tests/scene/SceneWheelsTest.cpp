// The car's wheels: frame matrices turned in place, binding by frame name, the spin of
// 720 degrees a second, steering rates and stops, and pivots turned to the current
// steering angle when a model is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// Checks the car's wheels in Scene and the FrameMatrixRef bindings that turn them. Each Scene test
// loads a car written as .x text onto a recording device, drives ProcessSteering or AnimateWheels
// with key bytes and a frame time, and compares the model's frame matrices with products built
// here. The steering angle and rate are statics of Scene, so they outlive every scene, and the
// fixture sets them before and after each test. Matrices are turned in place, so expected values
// build on what earlier steps left.
constexpr float DEGREES = 0.017453292f;

D3DXMATRIX RotationX(float degrees)
{
    D3DXMATRIX m;
    D3DXMatrixRotationX(&m, degrees * DEGREES);
    return m;
}

D3DXMATRIX RotationY(float degrees)
{
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, degrees * DEGREES);
    return m;
}

// Direct3D multiplies row vectors, so a is applied first and b second: Product(rotation,
// placement) turns a frame about its own origin, Product(placement, rotation) swings it about the
// parent's.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

TEST(FrameMatrixRefTest, TurnsAboutItsOwnOrTheParentsAxis)
{
    const D3DXMATRIX start = Translation(1, 2, 3);
    D3DXMATRIX frame = start;
    FrameMatrixRef binding;
    // Nothing is bound yet, so this call has no matrix to turn and must simply return.
    binding.RotateX(1, true);
    binding.Bind(&frame);
    binding.RotateX(90 * DEGREES, true);
    ExpectMatrixNear(frame, Product(RotationX(90), start));
    EXPECT_FLOAT_EQ(frame._42, 2) << "about its own origin: the frame stays where it is";

    frame = start;
    binding.RotateX(90 * DEGREES, false);
    ExpectMatrixNear(frame, Product(start, RotationX(90)));
    // Row (1, 2, 3) turned 90 degrees about X gives y = 2 * 0 - 3 * 1 = -3 and z = 2 * 1 + 3 * 0 =
    // 2.
    EXPECT_NEAR(frame._42, -3, 1e-5) << "about the parent's origin: the frame swings round";
    EXPECT_NEAR(frame._43, 2, 1e-5);

    frame = start;
    binding.RotateY(90 * DEGREES, true);
    ExpectMatrixNear(frame, Product(RotationY(90), start));

    binding.Bind(nullptr);
    frame = start;
    binding.RotateY(1, true);
    ExpectMatrixNear(frame, start);
}

class SceneWheelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::steeringAngle = 0;
        // A rate left at 1000 would move the pivots in the first ProcessSteering call even with no
        // key held.
        Scene::steeringRate = 0;
        scene->SetD3DDevice(&device);
    }
    void TearDown() override
    {
        // The scene has to let go of the device before the count is read; one reference must then
        // remain.
        scene->Release();
        EXPECT_EQ(device.references, 1u);
        Scene::steeringAngle = 0;
        Scene::steeringRate = 1000;
    }

    // The fatal assertion leaves only this helper, so after a failed load the test body still
    // runs, with model unchanged. After several loads model is still the scene's first model, not
    // the newest.
    void LoadCar(const std::array<std::string, 6>& names = WHEEL_FRAMES)
    {
        ASSERT_TRUE(scene->LoadXFile(folder.Write("car.x", WheeledModelText(names)).c_str()));
        model = scene->models[0];
    }

    // The frame must exist, as the lookup result is used without a check. The reference points
    // into the model, so copy the matrix to keep a value from before a turn.
    D3DXMATRIX& Frame(const std::string& name) { return model->FindFrame(name.c_str(), nullptr)->TransformationMatrix; }

    SceneRecordingDevice device;
    ScratchFolder folder;
    std::unique_ptr<Scene> scene = NewScene();
    HierarchyModel* model = nullptr;
};

TEST_F(SceneWheelsTest, WheelsBindToFramesNamedInAnyLetterCase)
{
    const std::array<std::string, 6> names = {"wheel_fl", "WHEEL_FR",       "Wheel_bl",
                                              "wHEEL_BR", "WHEEL_PIVOT_FL", "wheel_pivot_fr"};
    LoadCar(names);
    for (uint32_t i = 0; i < SCENE_WHEEL_COUNT; ++i) {
        EXPECT_EQ(scene->wheels[i].matrix, &Frame(names[i])) << SCENE_WHEEL_NAMES[i];
    }
}

TEST_F(SceneWheelsTest, AModelWithoutWheelsLoadsAndSteersNothing)
{
    LoadCar({"a", "b", "c", "d", "e", "f"});
    for (const FrameMatrixRef& wheel : scene->wheels) {
        EXPECT_EQ(wheel.matrix, nullptr);
    }
    uint8_t keys[256] = {};
    keys[VK_OEM_PERIOD] = 0x80;
    scene->ProcessSteering(keys, TimerWithElapsed(0.1f));
    scene->AnimateWheels(TimerWithElapsed(0.1f));
    // From rest the rate gains 400 * 0.1 = 40 degrees a second, and the angle then moves 40 * 0.1
    // = 4 degrees. Both change although no wheel is bound.
    EXPECT_FLOAT_EQ(Scene::steeringRate, 40);
    EXPECT_FLOAT_EQ(Scene::steeringAngle, 4);
    // Frame "e" stands where the left pivot would be, and keeps its placement because its name
    // matches no wheel.
    ExpectMatrixNear(Frame("e"), Translation(2, 0, 3));
}

TEST_F(SceneWheelsTest, WheelsSpinSevenHundredTwentyDegreesASecondAboutTheirOwnX)
{
    LoadCar();
    const D3DXMATRIX pivot = Frame("Wheel_Pivot_FL");
    // The steps add 0, 90 and 180 degrees, so the expected total goes 0, 90, 270: each call turns
    // the matrix the last one left.
    const float steps[] = {0, 0.125f, 0.25f};
    float turned = 0;
    for (float elapsed : steps) {
        scene->AnimateWheels(TimerWithElapsed(elapsed));
        turned += elapsed * 720;
        SCOPED_TRACE(turned);
        ExpectMatrixNear(Frame("Wheel_FL"), Product(RotationX(turned), Translation(0, -1, 0)));
        ExpectMatrixNear(Frame("Wheel_BR"), Product(RotationX(turned), Translation(-2, -1, -3)));
    }
    ExpectMatrixNear(Frame("Wheel_Pivot_FL"), pivot);
}

// One ProcessSteering step. The rate changes first, by 400 a second, and the angle then moves by
// the new rate: with the keys released, 100 falls to 60 and the angle gains 6. An angle past 45 is
// cut to 45 and the rate zeroed (40 + 6 = 46), while landing on the stop keeps the rate (38.75 +
// 50 * 0.125 = 45).
struct SteeringCase {
    const char* name;
    float angle, rate;     // before
    uint8_t comma, period; // key state bytes
    float elapsed;
    float angleAfter, rateAfter;
};

const SteeringCase STEERING_CASES[] = {
    {"PeriodFromRestSteersRight", 0, 0, 0, 0x80, 0.1f, 4, 40},
    {"CommaFromRestSteersLeft", 0, 0, 0x80, 0, 0.1f, -4, -40},
    {"BothKeysSteerAsCommaAlone", 0, 0, 0x81, 0xF0, 0.1f, -4, -40},
    {"OnlyTheHighFourBitsHoldAKey", 0, 0, 0, 0x0F, 0.1f, 0, 0},
    {"ReleasedKeysLetTheRateDecayWhileTheAngleGoesOn", 0, 100, 0, 0, 0.1f, 6, 60},
    {"TheRateDecaysToZeroAndNoFurther", 10, 30, 0, 0, 0.1f, 10, 0},
    {"ANegativeRateDecaysToZeroToo", 10, -30, 0, 0, 0.1f, 10, 0},
    {"PassingTheRightStopStopsThere", 40, 100, 0, 0, 0.1f, 45, 0},
    {"PassingTheLeftStopStopsThere", -44, -100, 0, 0, 0.1f, -45, 0},
    {"HeldAtTheStopTheAngleStays", 45, 0, 0, 0x80, 0.1f, 45, 0},
    {"ReachingTheStopExactlyKeepsTheRate", 38.75f, 0, 0, 0x80, 0.125f, 45, 50},
    {"NoElapsedTimeChangesNothing", 20, 300, 0x80, 0, 0, 20, 300},
};

TEST_F(SceneWheelsTest, SteeringRatesAndStops)
{
    LoadCar();
    for (const SteeringCase& c : STEERING_CASES) {
        SCOPED_TRACE(c.name);
        Scene::steeringAngle = c.angle;
        Scene::steeringRate = c.rate;
        // The pivots still carry the turns of the earlier cases, while the angle was just set by
        // hand. Only the change within this step can be compared, so the matrices are copied
        // first.
        const D3DXMATRIX left = Frame("Wheel_Pivot_FL");
        const D3DXMATRIX right = Frame("Wheel_Pivot_FR");
        const D3DXMATRIX wheel = Frame("Wheel_FL");
        uint8_t keys[256] = {};
        keys[VK_OEM_COMMA] = c.comma;
        keys[VK_OEM_PERIOD] = c.period;
        scene->ProcessSteering(keys, TimerWithElapsed(c.elapsed));
        EXPECT_FLOAT_EQ(Scene::steeringAngle, c.angleAfter);
        EXPECT_FLOAT_EQ(Scene::steeringRate, c.rateAfter);
        // The pivots turn by exactly the change of the angle, about their own Y.
        const float turned = c.angleAfter - c.angle;
        ExpectMatrixNear(Frame("Wheel_Pivot_FL"), Product(RotationY(turned), left));
        ExpectMatrixNear(Frame("Wheel_Pivot_FR"), Product(RotationY(turned), right));
        // A wheel's matrix is relative to its pivot, so steering must leave it as it was.
        ExpectMatrixNear(Frame("Wheel_FL"), wheel);
    }
}

TEST_F(SceneWheelsTest, FromStartUpThePivotsSwingToTheRightStopWithinAFewFrames)
{
    Scene::steeringRate = 1000;
    LoadCar();
    uint8_t keys[256] = {};
    // The rate decays by 8 a frame: 992 moves the angle to 19.84, 984 to 39.52, and 976 would
    // reach 59.04, so the third frame stops at 45 and zeroes the rate.
    for (int frame = 0; frame < 3; ++frame) {
        scene->ProcessSteering(keys, TimerWithElapsed(0.02f));
    }
    EXPECT_FLOAT_EQ(Scene::steeringAngle, 45);
    EXPECT_FLOAT_EQ(Scene::steeringRate, 0);
    ExpectMatrixNear(Frame("Wheel_Pivot_FR"), Product(RotationY(45), Translation(-2, 0, 3)), 1e-4f);
}

TEST_F(SceneWheelsTest, ANewLoadTurnsThePivotsToTheCurrentSteeringAngle)
{
    // Set before the load, since it is the load that turns the new pivots to this angle.
    Scene::steeringAngle = 30;
    LoadCar();
    ExpectMatrixNear(Frame("Wheel_Pivot_FL"), Product(RotationY(30), Translation(2, 0, 3)));
    ExpectMatrixNear(Frame("Wheel_Pivot_FR"), Product(RotationY(30), Translation(-2, 0, 3)));
    ExpectMatrixNear(Frame("Wheel_FL"), Translation(0, -1, 0));
    // Release unbinds: nothing turns a freed frame.
    scene->Release();
    for (const FrameMatrixRef& wheel : scene->wheels) {
        EXPECT_EQ(wheel.matrix, nullptr);
    }
    uint8_t keys[256] = {};
    keys[VK_OEM_PERIOD] = 0x80;
    scene->ProcessSteering(keys, TimerWithElapsed(0.1f));
    scene->AnimateWheels(TimerWithElapsed(0.1f));
    // Steering goes on counting without wheels: 30 + 4 = 34.
    EXPECT_FLOAT_EQ(Scene::steeringAngle, 34);
}

TEST_F(SceneWheelsTest, EachWheelBindsInTheFirstObjectWhoseModelHasIt)
{
    LoadCar();
    HierarchyModel* first = model;
    ASSERT_TRUE(scene->LoadXFile(folder.Write("other.x", WheeledModelText(WHEEL_FRAMES)).c_str()));
    ASSERT_EQ(scene->objectCount, 2u);
    EXPECT_EQ(scene->wheels[0].matrix, &first->FindFrame("Wheel_FL", nullptr)->TransformationMatrix);
    // With the first object placing a model without wheels, the second one's are found.
    const std::string plain = folder.Write("plain.x", WheeledModelText({"a", "b", "c", "d", "e", "f"}));
    // The scene is used again after Release, so it is given its device again before loading.
    scene->Release();
    scene->SetD3DDevice(&device);
    ASSERT_TRUE(scene->LoadXFile(plain.c_str()));
    // This file is still in the folder from the first half of the test.
    ASSERT_TRUE(scene->LoadXFile(folder.Path().string().append("/other.x").c_str()));
    EXPECT_EQ(scene->wheels[3].matrix, &scene->models[1]->FindFrame("Wheel_BR", nullptr)->TransformationMatrix);
}

} // namespace
} // namespace corvane::testing
