// GLSL of the fixed-function pipeline. Lighting follows the Direct3D 9 equations in view
// space: colour = emissive + ambient * (global ambient + sum of light ambients) + diffuse *
// sum(atten * spot * Ld * N.L) and specular = sum(atten * spot * Ls * (N.H)^power), with
// atten = 1 / (a0 + a1 d + a2 d^2) inside the range and the spot factor from theta, phi and falloff.
#include "platform/d3d9/fixed_function.h"

#include <cstdio>

namespace corvane::d3d9 {
namespace {

// Holds the GLSL of both stages and links it into one program that stands in for the
// fixed-function pipeline. The uniform block is compiled into each stage at binding 0, so one
// buffer drives both, and its integer switches select lighting, texturing and alpha test at run
// time instead of building a program per state. Whatever fills the buffer must follow the std140
// offsets: three matrices take 192 bytes, eleven four-component vectors bring lights to byte 368,
// and eight lights of 112 bytes end at 1264. Reordering a member here shifts the ones after it.
const char* const kBlock = R"(
struct Light {
    vec4 diffuse;
    vec4 specular;
    vec4 ambient;
    vec4 position;
    vec4 direction;
    vec4 rangeFalloffAttenuation01;
    vec4 attenuation2ThetaPhiType;
};
layout(std140, binding = 0) uniform FixedFunction {
    mat4 worldView;
    mat4 projection;
    mat4 normalMatrix;
    vec4 materialDiffuse;
    vec4 materialAmbient;
    vec4 materialSpecular;
    vec4 materialEmissive;
    vec4 globalAmbient;
    vec4 viewport;
    vec4 powerAlphaReference;
    ivec4 options;   // lighting, specular, local viewer, normalize normals
    ivec4 inputs;    // normal, diffuse, specular, pretransformed
    ivec4 sources;   // diffuse, specular, ambient, emissive
    ivec4 pixel;     // light count, textured, alpha function, flat
    Light lights[8];
} ff;
)";

// Pretransformed vertices have the viewport mapping undone: in a 640x480 viewport at the origin,
// (320, 120) becomes NDC (0, 0.5). Multiplying by w cancels GL's later divide and keeps
// interpolation perspective-correct. Such vertices skip lighting. Light positions and directions
// must be in view space, and the light count must not exceed 8. The spot limits are compared with
// a dot product, so they hold cosines, not angles: with limits 0.9 and 0.5, rho 0.7 and falloff 1,
// the factor is halved. Without a normal N is zero, leaving just emissive and ambient light.
const char* const kVertex = R"(
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inDiffuse;
layout(location = 3) in vec4 inSpecular;
layout(location = 4) in vec4 inTexCoord;

out vec4 smoothDiffuse;
out vec4 smoothSpecular;
flat out vec4 flatDiffuse;
flat out vec4 flatSpecular;
out vec2 texCoord;

vec4 Source(int source, vec4 material)
{
    return source == 1 ? inDiffuse : (source == 2 ? inSpecular : material);
}

void main()
{
    vec4 position;
    vec3 viewPosition = vec3(0.0);
    if (ff.inputs.w != 0) {
        float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;
        vec2 ndc = vec2((inPosition.x - ff.viewport.x) / ff.viewport.z * 2.0 - 1.0,
                        1.0 - (inPosition.y - ff.viewport.y) / ff.viewport.w * 2.0);
        position = vec4(ndc * w, inPosition.z * w, w);
    } else {
        vec4 view = ff.worldView * vec4(inPosition.xyz, 1.0);
        viewPosition = view.xyz;
        position = ff.projection * view;
    }
    // Direct3D 9 puts pixel centres on integer coordinates, half a pixel from GL's. The shift is
    // 1/128 pixel short of a half so that edges through pixel centres follow Direct3D's top-left
    // rule: a pixel on a top or left edge is drawn, one on a bottom or right edge is not.
    const float shift = 2.0 * (0.5 - 1.0 / 128.0);
    position.xy += vec2(shift / ff.viewport.z, -shift / ff.viewport.w) * position.w;
    gl_Position = position;

    vec4 diffuse;
    vec4 specular;
    if (ff.options.x != 0 && ff.inputs.w == 0) {
        vec3 N = ff.inputs.x != 0 ? mat3(ff.normalMatrix) * inNormal : vec3(0.0);
        if (ff.options.w != 0 && dot(N, N) > 0.0) {
            N = normalize(N);
        }
        vec4 Cd = Source(ff.sources.x, ff.materialDiffuse);
        vec4 Cs = Source(ff.sources.y, ff.materialSpecular);
        vec4 Ca = Source(ff.sources.z, ff.materialAmbient);
        vec4 Ce = Source(ff.sources.w, ff.materialEmissive);
        vec3 toViewer = ff.options.z != 0 ? normalize(-viewPosition) : vec3(0.0, 0.0, -1.0);
        vec3 ambientSum = vec3(0.0);
        vec3 diffuseSum = vec3(0.0);
        vec3 specularSum = vec3(0.0);
        for (int i = 0; i < ff.pixel.x; ++i) {
            int type = int(ff.lights[i].attenuation2ThetaPhiType.w);
            vec3 L;
            float factor = 1.0;
            if (type == 3) {
                L = -normalize(ff.lights[i].direction.xyz);
            } else {
                vec3 toLight = ff.lights[i].position.xyz - viewPosition;
                float d = length(toLight);
                vec4 rfa = ff.lights[i].rangeFalloffAttenuation01;
                vec4 atp = ff.lights[i].attenuation2ThetaPhiType;
                if (d > rfa.x) {
                    continue;
                }
                L = d > 0.0 ? toLight / d : vec3(0.0);
                float denominator = rfa.z + rfa.w * d + atp.x * d * d;
                factor = denominator > 0.0 ? 1.0 / denominator : 1.0;
                if (type == 2) {
                    float rho = dot(normalize(-ff.lights[i].direction.xyz), L);
                    if (rho <= atp.z) {
                        factor = 0.0;
                    } else if (rho <= atp.y) {
                        factor *= pow((rho - atp.z) / (atp.y - atp.z), rfa.y);
                    }
                }
            }
            ambientSum += factor * ff.lights[i].ambient.rgb;
            float NdotL = dot(N, L);
            if (NdotL > 0.0) {
                diffuseSum += factor * ff.lights[i].diffuse.rgb * NdotL;
                if (ff.options.y != 0) {
                    vec3 H = normalize(toViewer + L);
                    float power = ff.powerAlphaReference.x;
                    float highlight = power > 0.0 ? pow(max(dot(N, H), 0.0), power) : 1.0;
                    specularSum += factor * ff.lights[i].specular.rgb * highlight;
                }
            }
        }
        diffuse = vec4(Ce.rgb + Ca.rgb * (ff.globalAmbient.rgb + ambientSum) + Cd.rgb * diffuseSum, Cd.a);
        specular = vec4(Cs.rgb * specularSum, 0.0);
    } else {
        diffuse = ff.inputs.y != 0 ? inDiffuse : vec4(1.0);
        specular = ff.inputs.z != 0 ? inSpecular : vec4(0.0);
    }
    diffuse = clamp(diffuse, 0.0, 1.0);
    specular = clamp(specular, 0.0, 1.0);
    smoothDiffuse = diffuse;
    flatDiffuse = diffuse;
    smoothSpecular = specular;
    flatSpecular = specular;
    texCoord = inTexCoord.xy;
}
)";

// Both smooth and flat colours arrive because GLSL fixes interpolation at compile time; the flat
// switch picks one pair here. A texture multiplies the colour but replaces the alpha, so the
// diffuse alpha counts only when untextured. Specular is added after texturing, so the texture
// does not tint it, and it leaves alpha alone. The alpha test comes last and sees the final alpha:
// function 5 with reference 0.5 discards 0.5 and keeps 0.6, while values outside 1 to 7 let the
// pixel through. The input names and types must match the vertex outputs or linking fails.
const char* const kFragment = R"(
in vec4 smoothDiffuse;
in vec4 smoothSpecular;
flat in vec4 flatDiffuse;
flat in vec4 flatSpecular;
in vec2 texCoord;
layout(binding = 0) uniform sampler2D stage0;
out vec4 fragColor;

bool AlphaPasses(int function, float alpha, float reference)
{
    switch (function) {
    case 1: return false;
    case 2: return alpha < reference;
    case 3: return alpha == reference;
    case 4: return alpha <= reference;
    case 5: return alpha > reference;
    case 6: return alpha != reference;
    case 7: return alpha >= reference;
    default: return true;
    }
}

void main()
{
    vec4 diffuse = ff.pixel.w != 0 ? flatDiffuse : smoothDiffuse;
    vec4 specular = ff.pixel.w != 0 ? flatSpecular : smoothSpecular;
    vec4 color = diffuse;
    if (ff.pixel.y != 0) {
        vec4 texel = texture(stage0, texCoord);
        color = vec4(texel.rgb * diffuse.rgb, texel.a);
    }
    if (ff.options.y != 0) {
        color.rgb = min(color.rgb + specular.rgb, vec3(1.0));
    }
    if (!AlphaPasses(ff.pixel.z, color.a, ff.powerAlphaReference.y)) {
        discard;
    }
    fragColor = color;
}
)";

// Returns a shader the caller must delete, or 0 after printing the driver's log to stderr.
GLuint Compile(GLenum stage, const char* body)
{
    // The version directive has to come before any other code, so it is a piece of its own ahead
    // of the block, and the stage bodies must not repeat it.
    const char* sources[] = {"#version 450 core\n", kBlock, body};
    const GLuint shader = glCreateShader(stage);
    // With null for the lengths, GL reads each of the three pieces up to its terminator.
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[4096];
        // A longer log is cut to fit, terminator included.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "d3d9: fixed-function shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Needs a current GL context that accepts GLSL 4.50. The caller owns the returned program; 0 means
// that a stage did not compile or the link failed, with the reason already on stderr.
GLuint BuildFixedFunctionProgram()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
    // The fragment stage is compiled even when the vertex stage failed, so one run reports the
    // errors of both.
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            char log[4096];
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            std::fprintf(stderr, "d3d9: fixed-function program does not link: %s\n", log);
            glDeleteProgram(program);
            // Resetting the name after deletion makes a failed link return 0, like a failed
            // compile.
            program = 0;
        }
    }
    // Runs on success and failure alike. GL ignores a shader name of 0, and a shader attached to a
    // program is only marked here and lives until that program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

} // namespace corvane::d3d9
