// Scene: loading a DirectX .x file as one placed model, and the car's wheels: binding
// them by frame name, spinning them and steering the front pivots.
#include <algorithm>
#include <new>

#include "app/Timer.h"
#include "platform/win32.h"
#include "scene/DefaultLights.h"
#include "scene/HierarchyModel.h"
#include "scene/NoThrowCall.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"

namespace {

// Loads an .x file as a placed model and, on later calls, turns wheels that have been given
// pointers to matrices inside that model's frames. LoadXFile stores and places the model before
// BindWheels looks its frames up by name. AnimateWheels then adds spin from elapsed time, while
// ProcessSteering integrates a rate and an angle, both kept in degrees between calls.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float WHEEL_SPIN_DEGREES_PER_SECOND = 720.0f;
constexpr float STEERING_ACCELERATION = 400.0f; // degrees per second per second
constexpr float STEERING_STOP = 45.0f;
// A key counts as held when one or more of its upper four bits are set: 0x80 passes, 0x01 does
// not.
constexpr uint8_t KEY_HELD = 0xF0;
// Wheels 0 to 3 spin about X; those from 4 upwards turn about Y with the steering.
constexpr uint32_t FIRST_PIVOT = 4;

bool Held(const uint8_t* keys, int key) { return (keys[key] & KEY_HELD) != 0; }

} // namespace

bool Scene::LoadXFile(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    SetFolderFromPath(path);
    HierarchyModel* model = LoadModel(path);
    if (model == nullptr || !AddModel(model) || !PlaceModel(model, nullptr)) {
        return false;
    }
    // Set unconditionally here, whereas a world file gets default lights only when it leaves the
    // light count at zero.
    SetDefaultLights(X_FILE_DEFAULT_LIGHTS);
    BindWheels();
    return true;
}

HierarchyModel* Scene::LoadModel(const char* path)
{
    HierarchyModel* model = new (std::nothrow) HierarchyModel();
    if (model == nullptr) {
        return nullptr;
    }
    // Has to be in place before LoadFromFile runs; the scene goes along as the context that
    // CollectAttributeID takes as its first argument.
    model->SetCallback(CALLBACK_ATTRIBUTEID, reinterpret_cast<void*>(&Scene::CollectAttributeID), this);
    // After an exception the model holds only what its destructor frees.
    if (FAILED(NoThrowCall([&] { return model->LoadFromFile(path, D3DXMESH_MANAGED, device); }))) {
        delete model;
        return nullptr;
    }
    if (attributeCount == 0) {
        CollectAttributeID(this, nullptr, nullptr, nullptr);
    }
    return model;
}

void Scene::BindWheels()
{
    for (uint32_t i = 0; i < SCENE_WHEEL_COUNT; ++i) {
        for (uint32_t o = 0; o < objectCount; ++o) {
            HierarchyModel* model = objects[o]->model;
            if (model == nullptr) {
                continue;
            }
            HierarchyFrame* frame = model->FindFrame(SCENE_WHEEL_NAMES[i], nullptr);
            // A miss binds null and the search goes on; the first hit ends it, so the earliest
            // object wins when several models hold the name.
            wheels[i].Bind(frame != nullptr ? &frame->TransformationMatrix : nullptr);
            if (frame != nullptr) {
                break;
            }
        }
    }
    // ProcessSteering applies differences only, so newly bound pivots are first turned by the
    // whole angle steered so far.
    for (uint32_t i = FIRST_PIVOT; i < SCENE_WHEEL_COUNT; ++i) {
        wheels[i].RotateY(steeringAngle * DEGREES_TO_RADIANS, true);
    }
}

void Scene::AnimateWheels(const Timer& timer)
{
    const float angle = timer.GetTimeElapsed() * WHEEL_SPIN_DEGREES_PER_SECOND * DEGREES_TO_RADIANS;
    for (uint32_t i = 0; i < FIRST_PIVOT; ++i) {
        wheels[i].RotateX(angle, true);
    }
}

void Scene::ProcessSteering(const uint8_t* keys, const Timer& timer)
{
    if (keys == nullptr) {
        return;
    }
    const float elapsed = timer.GetTimeElapsed();
    const float change = STEERING_ACCELERATION * elapsed;
    if (Held(keys, VK_OEM_COMMA)) {
        steeringRate -= change;
    } else if (Held(keys, VK_OEM_PERIOD)) {
        steeringRate += change;
    } else if (steeringRate > 0) {
        // With no key held the rate decays, and the minimum stops it at zero: at rate 5 with a
        // change of 8, only 5 is taken off.
        steeringRate -= std::min(change, steeringRate);
    } else {
        steeringRate += std::min(change, -steeringRate);
    }

    float delta = elapsed * steeringRate;
    if (delta == 0) {
        return;
    }
    steeringAngle += delta;
    if (steeringAngle > STEERING_STOP) {
        // Pivots receive just the part of the step that fits. From 44 a step of 3 reaches 47, so
        // delta becomes 1 and the angle 45.
        delta -= steeringAngle - STEERING_STOP;
        steeringAngle = STEERING_STOP;
        steeringRate = 0;
    } else if (steeringAngle < -STEERING_STOP) {
        delta -= steeringAngle + STEERING_STOP;
        steeringAngle = -STEERING_STOP;
        steeringRate = 0;
    }
    for (uint32_t i = FIRST_PIVOT; i < SCENE_WHEEL_COUNT; ++i) {
        wheels[i].RotateY(delta * DEGREES_TO_RADIANS, true);
    }
}
