// The fixed-function pipeline as one GLSL program: transforms with row vectors, per-vertex
// lighting by the Direct3D 9 equations, Gouraud or flat colour, texture stage 0 modulating
// the lit colour, specular added after texturing, the alpha test. Its inputs are one std140
// uniform block, mirrored by FixedFunctionBlock.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/fixed_function.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/gl.h"

#include <cstdint>

namespace corvane::d3d9 {

constexpr int kMaxActiveLights = 8;

// Vertex attribute locations of the program.
enum VertexAttribute : GLuint {
    kAttributePosition = 0,
    kAttributeNormal = 1,
    kAttributeDiffuse = 2,
    kAttributeSpecular = 3,
    kAttributeTexCoord = 4,
};

struct LightBlock {
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[4];  // view space
    float direction[4]; // view space
    float range, falloff, attenuation0, attenuation1;
    float attenuation2, cosHalfTheta, cosHalfPhi, type;
};

struct FixedFunctionBlock {
    float worldView[16]; // D3D matrices as stored (row-major), which GLSL reads transposed
    float projection[16];
    float normalMatrix[16];
    float materialDiffuse[4];
    float materialAmbient[4];
    float materialSpecular[4];
    float materialEmissive[4];
    float globalAmbient[4];
    float viewport[4];                               // X, Y, Width, Height in pixels
    float power, alphaReference, padding0, padding1; // one std140 vec4
    int32_t lighting, specularEnable, localViewer, normalizeNormals;
    int32_t hasNormal, hasDiffuse, hasSpecular, pretransformed;
    // 0: the material's colour, 1: vertex diffuse, 2: vertex specular
    int32_t diffuseSource, specularSource, ambientSource, emissiveSource;
    int32_t lightCount, textured, alphaFunction, flatShading; // alphaFunction 0: no alpha test
    LightBlock lights[kMaxActiveLights];
};

// Compiles and links the program; 0 on failure (the log goes to stderr).
GLuint BuildFixedFunctionProgram();

} // namespace corvane::d3d9
