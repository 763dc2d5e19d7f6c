// Comparisons shared by the camera and player tests.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "platform/d3dx9.h"
#include "tests/support/MatrixExpectations.h"

namespace corvane::testing {

// Tight enough that a sign flip, a swapped row or degrees taken as radians fails.
constexpr float kTolerance = 1e-5f;

inline void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline D3DXVECTOR3 Direction(float degreesFromZTowardX, float degreesDown)
{
    const float yaw = degreesFromZTowardX * 0.017453292f;
    const float down = degreesDown * 0.017453292f;
    return D3DXVECTOR3(std::sin(yaw) * std::cos(down), -std::sin(down), std::cos(yaw) * std::cos(down));
}

} // namespace corvane::testing
