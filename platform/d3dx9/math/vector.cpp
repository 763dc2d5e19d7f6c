// The D3DXVECTOR3 functions: normalise, length, dot and cross products, and transforms of
// directions and points by a matrix.
#include "platform/d3dx9/math/vector_math.h"

#include <cmath>

// Works on single vectors without keeping any state; D3DXVec3Normalize gets its divisor from
// D3DXVec3Length, which is the square root of D3DXVec3Dot of a vector with itself. The functions
// that write a vector build the whole result as a temporary before assigning it, which is what
// lets out be one of the inputs. Null pointers are tested before anything is read or written.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    if (!out || !v) {
        return nullptr;
    }
    const float length = D3DXVec3Length(v);
    if (length == 0.0f) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    } else {
        *out = *v / length;
    }
    return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return v ? std::sqrt(D3DXVec3Dot(v, v)) : 0.0f; }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    if (!a || !b) {
        return 0.0f;
    }
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    if (!out || !a || !b) {
        return nullptr;
    }
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    if (!out || !v || !m) {
        return nullptr;
    }
    *out = D3DXVECTOR3(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                       v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    if (!out || !v || !m) {
        return nullptr;
    }
    // With a fourth column of (0, 0, 0, 1) w is 1 and the division changes nothing. With a
    // D3DXMatrixPerspectiveFovLH matrix, _34 = 1 and _44 = 0 make w equal v->z.
    const float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    *out = D3DXVECTOR3((v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41) / w,
                       (v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42) / w,
                       (v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43) / w);
    return out;
}
