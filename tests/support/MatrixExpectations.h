// Matrix comparison for tests, entry by entry.
#pragma once

#include <gtest/gtest.h>

#include "platform/d3d9.h"

namespace corvane::testing {

// Tight enough that a sign flip, a swapped row or degrees taken as radians fails.
inline void ExpectMatrixNear(const D3DMATRIX& actual, const D3DMATRIX& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance)
                << "entry _" << row + 1 << column + 1;
        }
    }
}

} // namespace corvane::testing
