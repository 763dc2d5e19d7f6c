// D3DX vector and matrix math: D3DXVECTOR2/3/4, D3DXMATRIX and the functions built on them.
// Conventions: row vectors multiplied on the left of a matrix (v' = v * M), left-handed
// coordinates, translation in the fourth row, angles in radians, single precision.
// Every function may be given the same object as output and input; it then reads all its
// inputs before writing. A function returning a pointer returns its output, or null when the
// output or an input pointer is null (then nothing is written).
#pragma once

#if !defined(CORVANE_D3DX9_H_INSIDE) && !defined(CORVANE_INSIDE_D3DX9_MATH)
#error "platform/d3dx9/math/vector_math.h is part of platform/d3dx9.h: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"

// The vector and matrix types are plain packed floats: default construction leaves them
// unset, as a C structure would be; `D3DXVECTOR3 v{}` or the component constructors set them.

// Component-wise arithmetic shared by the vector types. Vector lists its members in
// Vector::Components, so the operators never index past a named field.
template <typename Vector>
struct D3DXVectorArithmetic {
    Vector& operator+=(const Vector& other)
    {
        for (auto member : Vector::Components) {
            Self().*member += other.*member;
        }
        return Self();
    }
    Vector& operator-=(const Vector& other)
    {
        for (auto member : Vector::Components) {
            Self().*member -= other.*member;
        }
        return Self();
    }
    Vector& operator*=(float factor)
    {
        for (auto member : Vector::Components) {
            Self().*member *= factor;
        }
        return Self();
    }
    Vector& operator/=(float divisor)
    {
        for (auto member : Vector::Components) {
            Self().*member /= divisor;
        }
        return Self();
    }

    Vector operator+() const { return Self(); }
    Vector operator-() const { return Self() * -1.0f; }

    friend Vector operator+(Vector a, const Vector& b) { return a += b; }
    friend Vector operator-(Vector a, const Vector& b) { return a -= b; }
    friend Vector operator*(Vector v, float factor) { return v *= factor; }
    friend Vector operator*(float factor, Vector v) { return v *= factor; }
    friend Vector operator/(Vector v, float divisor) { return v /= divisor; }
    friend bool operator==(const Vector& a, const Vector& b)
    {
        for (auto member : Vector::Components) {
            if (a.*member != b.*member) {
                return false;
            }
        }
        return true;
    }

private:
    Vector& Self() { return static_cast<Vector&>(*this); }
    const Vector& Self() const { return static_cast<const Vector&>(*this); }
};

struct D3DXVECTOR2 : public D3DXVectorArithmetic<D3DXVECTOR2> {
    float x;
    float y;

    D3DXVECTOR2() = default;
    D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr float D3DXVECTOR2::*Components[] = {&D3DXVECTOR2::x, &D3DXVECTOR2::y};
};

struct D3DXVECTOR3 : public D3DVECTOR, public D3DXVectorArithmetic<D3DXVECTOR3> {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x_, float y_, float z_) : D3DVECTOR{x_, y_, z_} {}
    D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}

    static constexpr float D3DXVECTOR3::*Components[] = {&D3DXVECTOR3::x, &D3DXVECTOR3::y, &D3DXVECTOR3::z};
};

struct D3DXVECTOR4 : public D3DXVectorArithmetic<D3DXVECTOR4> {
    float x;
    float y;
    float z;
    float w;

    D3DXVECTOR4() = default;
    D3DXVECTOR4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr float D3DXVECTOR4::*Components[] = {&D3DXVECTOR4::x, &D3DXVECTOR4::y, &D3DXVECTOR4::z,
                                                         &D3DXVECTOR4::w};
};

static_assert(sizeof(D3DXVECTOR2) == 8 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16,
              "D3DX vectors are plain packed floats");

struct D3DXMATRIX : public D3DMATRIX {
    D3DXMATRIX() = default;
    D3DXMATRIX(const D3DMATRIX& matrix) : D3DMATRIX(matrix) {}
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    float& operator()(UINT row, UINT column) { return m[row][column]; }
    float operator()(UINT row, UINT column) const { return m[row][column]; }

    D3DXMATRIX& operator*=(const D3DXMATRIX& other);
    D3DXMATRIX& operator+=(const D3DXMATRIX& other);
    D3DXMATRIX& operator-=(const D3DXMATRIX& other);
    D3DXMATRIX& operator*=(float factor);
    D3DXMATRIX& operator/=(float divisor);

    D3DXMATRIX operator+() const { return *this; }
    D3DXMATRIX operator-() const;

    friend D3DXMATRIX operator*(D3DXMATRIX a, const D3DXMATRIX& b) { return a *= b; }
    friend D3DXMATRIX operator+(D3DXMATRIX a, const D3DXMATRIX& b) { return a += b; }
    friend D3DXMATRIX operator-(D3DXMATRIX a, const D3DXMATRIX& b) { return a -= b; }
    friend D3DXMATRIX operator*(D3DXMATRIX a, float factor) { return a *= factor; }
    friend D3DXMATRIX operator*(float factor, D3DXMATRIX a) { return a *= factor; }
    friend D3DXMATRIX operator/(D3DXMATRIX a, float divisor) { return a /= divisor; }
    friend bool operator==(const D3DXMATRIX& a, const D3DXMATRIX& b);
};

static_assert(sizeof(D3DXMATRIX) == 64, "D3DXMATRIX is sixteen packed floats");

// ---- Matrices --------------------------------------------------------------------------------

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);

// out = a * b: applying out is applying a, then b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);

// Rotations by angle radians. Looking along the axis from its positive end toward the
// origin, a positive angle turns clockwise: about y, +z turns toward +x; about x, +z
// turns toward -y; about z, +x turns toward +y.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);

// Rotation about an axis through the origin; the axis need not be of unit length. For the
// unit axis (x, y, z), c = cos, s = sin and t = 1 - c the rows are
// (t*x*x + c, t*x*y + s*z, t*x*z - s*y), (t*x*y - s*z, t*y*y + c, t*y*z + s*x),
// (t*x*z + s*y, t*y*z - s*x, t*z*z + c). A zero axis gives c times the identity.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);

// Roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);

// View matrix of an eye at `eye` looking at `at`: zaxis = normalise(at - eye),
// xaxis = normalise(up x zaxis), yaxis = zaxis x xaxis are its first three columns and
// the fourth row is (-xaxis.eye, -yaxis.eye, -zaxis.eye, 1).
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);

// Left-handed perspective projection: yScale = cot(fovY / 2), xScale = yScale / aspect;
// _11 = xScale, _22 = yScale, _33 = zf / (zf - zn), _34 = 1, _43 = -zn * zf / (zf - zn),
// every other entry 0. Depth maps zn to 0 and zf to 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf);

// ---- Vectors ---------------------------------------------------------------------------------

// Unit vector in the direction of v; a zero vector gives the zero vector.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);

// Length and dot product; 0 for a null input.
float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);

// a x b = (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x).
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);

// A direction turned by m: v times the upper 3 x 3 part (translation ignored).
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

// A point moved by m: (v, 1) times m, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
