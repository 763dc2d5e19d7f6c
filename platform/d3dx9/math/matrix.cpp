// D3DXMATRIX operators and the matrix builders: identity, product, rotations, translation,
// the left-handed look-at view and perspective projection.
#include "platform/d3dx9/math/vector_math.h"

#include <cmath>

// Builds and combines 4x4 matrices for row vectors: translation sits in the fourth row, and in a
// product a * b the transform a applies first. The constructor takes its entries row by row, which
// is how the builders below write their results. The builders return out, or null without writing
// when a pointer they need is null. The compound operators change the matrix in place and lean on
// one another, with the matrix product going through D3DXMatrixMultiply.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    _11 = m11;
    _12 = m12;
    _13 = m13;
    _14 = m14;
    _21 = m21;
    _22 = m22;
    _23 = m23;
    _24 = m24;
    _31 = m31;
    _32 = m32;
    _33 = m33;
    _34 = m34;
    _41 = m41;
    _42 = m42;
    _43 = m43;
    _44 = m44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other)
{
    D3DXMatrixMultiply(this, this, &other);
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& other)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[row][column] += other.m[row][column];
        }
    }
    return *this;
}

// The negated copy is complete before the addition starts, so subtracting a matrix from itself
// gives zeros.
D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& other) { return *this += -other; }

D3DXMATRIX& D3DXMATRIX::operator*=(float factor)
{
    for (auto& row : m) {
        for (float& entry : row) {
            entry *= factor;
        }
    }
    return *this;
}

// Multiplies by the reciprocal, so a result can differ in its last bit from dividing each entry. A
// zero divisor gives infinities or NaNs rather than an error.
D3DXMATRIX& D3DXMATRIX::operator/=(float divisor) { return *this *= 1.0f / divisor; }

D3DXMATRIX D3DXMATRIX::operator-() const { return *this * -1.0f; }

// Compares exactly, without a tolerance: matrices that differ by rounding are unequal, 0 equals
// -0, and a matrix holding a NaN is unequal even to itself.
bool operator==(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (a.m[row][column] != b.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    if (!out) {
        return nullptr;
    }
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    if (!out || !a || !b) {
        return nullptr;
    }
    // The result is gathered in a local because out may be a or b, as in operator*=, which passes
    // this for both; writing straight to out would overwrite entries that later sums still read.
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            product.m[row][column] = a->m[row][0] * b->m[0][column] + a->m[row][1] * b->m[1][column] +
                                     a->m[row][2] * b->m[2][column] + a->m[row][3] * b->m[3][column];
        }
    }
    *out = product;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    if (!out) {
        return nullptr;
    }
    // A positive angle turns +y towards +z: at a quarter turn (0, 1, 0) picks out the second row
    // and becomes (0, 0, 1).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    if (!out) {
        return nullptr;
    }
    // Here a positive angle turns +z towards +x, which is why the minus sign is in the first row
    // and not in the third.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

static D3DXMATRIX RotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    if (!out || !axis) {
        return nullptr;
    }
    // The formula below holds only for an axis of unit length, so a normalized copy is used and
    // the caller's vector stays as it was. For the axis (0, 0, 1) the entries reduce to those of
    // RotationZ.
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, axis);
    const float x = unit.x;
    const float y = unit.y;
    const float z = unit.z;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    *out = D3DXMATRIX(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, t * x * y - s * z, t * y * y + c,
                      t * y * z + s * x, 0, t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    if (!out) {
        return nullptr;
    }
    // For row vectors the leftmost factor acts first, so the product below rolls about z, then
    // pitches about x, then yaws about y. Swapping factors gives a different orientation.
    D3DXMATRIX pitchRotation;
    D3DXMATRIX yawRotation;
    D3DXMatrixRotationX(&pitchRotation, pitch);
    D3DXMatrixRotationY(&yawRotation, yaw);
    *out = RotationZ(roll) * pitchRotation * yawRotation;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    if (!out) {
        return nullptr;
    }
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    if (!out || !eye || !at || !up) {
        return nullptr;
    }
    // The view looks along +z, from eye to at, so the two points must differ.
    D3DXVECTOR3 zAxis = *at - *eye;
    D3DXVec3Normalize(&zAxis, &zAxis);
    D3DXVECTOR3 xAxis;
    // The operand order gives a left-handed basis: up +y and forward +z yield +x. An up vector
    // parallel to the view direction gives a zero cross product and so no x axis.
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    D3DXVECTOR3 yAxis;
    // Needs no normalizing, since zAxis and xAxis are perpendicular unit vectors. The axes become
    // the columns below, and the fourth row moves eye to the origin.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z, 0,
                      -D3DXVec3Dot(&xAxis, eye), -D3DXVec3Dot(&yAxis, eye), -D3DXVec3Dot(&zAxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf)
{
    if (!out) {
        return nullptr;
    }
    // fovY is the full vertical angle in radians. A quarter turn gives a yScale of 1, and an
    // aspect of 2 then halves xScale to 0.5.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    // Maps view depth zn to 0 and zf to 1 after the division by w, which the 1 in the third row
    // sets to the view z. With zn 1 and zf 101, depth is 1.01: z = 1 gives 0, and z = 101 gives
    // 101 / 101. The planes must differ, or this divides by zero.
    const float depth = zf / (zf - zn);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, depth, 1, 0, 0, -zn * depth, 0);
    return out;
}
