// The default light tables.
#include "scene/DefaultLights.h"

namespace {

// Builds both tables of directional lights through one helper, which zeroes the whole light first,
// so that ambient colour, position, range and attenuation stay 0. The helper is an ordinary
// function, so the tables may be filled during start-up, and static initialisers in other files
// cannot rely on them.
D3DLIGHT9 DirectionalLight(D3DCOLORVALUE diffuse, D3DCOLORVALUE specular, D3DVECTOR direction)
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = diffuse;
    light.Specular = specular;
    light.Direction = direction;
    return light;
}

} // namespace

// Directions are close to unit length: 0.819² + 0.573² is about 0.999.
const D3DLIGHT9 WORLD_DEFAULT_LIGHTS[4] = {
    DirectionalLight({1.0f, 0.92f, 0.82f, 0}, {1.0f, 0.92f, 0.82f, 0}, {0.819f, -0.573f, 0}),
    DirectionalLight({0.4f, 0.4f, 0.4f, 0}, {0.6f, 0.6f, 0.6f, 0}, {-0.819f, -0.573f, 0}),
    DirectionalLight({0.8f, 0.8f, 0.8f, 0}, {0, 0, 0, 0}, {0, 0.707107f, -0.707107f}),
    DirectionalLight({0.6f, 0.6f, 0.6f, 0}, {0, 0, 0, 0}, {0, 0.707107f, 0.707107f}),
};

const D3DLIGHT9 X_FILE_DEFAULT_LIGHTS[4] = {
    DirectionalLight({1.0f, 0.92f, 0.82f, 0}, {1.0f, 0.92f, 0.82f, 0}, {0.819f, -0.573f, 0}),
    DirectionalLight({0.2f, 0.2f, 0.2f, 0}, {0.3f, 0.3f, 0.3f, 0}, {-0.819f, -0.573f, 0}),
    DirectionalLight({0.2f, 0.2f, 0.2f, 0}, {0, 0, 0, 0}, {0, 0.707107f, 0.707107f}),
    DirectionalLight({0.1f, 0.05f, 0.05f, 0}, {0.6f, 0.6f, 0.6f, 0}, {0, -0.707107f, 0.707107f}),
};
