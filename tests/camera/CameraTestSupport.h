// Comparisons shared by the camera and player tests.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "platform/d3dx9.h"

// Tight enough that a sign flip, a swapped row or degrees taken as radians fails.
constexpr float kTolerance = 1e-5f;

inline void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectMatrixNear(const D3DMATRIX& actual, const D3DMATRIX& expected, float tolerance = kTolerance)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance)
                << "entry _" << row + 1 << column + 1;
        }
    }
}

inline D3DXVECTOR3 Direction(float degreesFromZTowardX, float degreesDown)
{
    const float yaw = degreesFromZTowardX * 0.017453292f;
    const float down = degreesDown * 0.017453292f;
    return D3DXVECTOR3(std::sin(yaw) * std::cos(down), -std::sin(down), std::cos(yaw) * std::cos(down));
}
