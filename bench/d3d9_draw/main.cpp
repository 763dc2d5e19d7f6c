// Direct3D 9 layer speed: (a) frame time of a lit, textured mesh of about a million triangles
// drawn through the device against the same triangles drawn by plain OpenGL with the same
// shader and state; (b) the cost of one object-and-attribute step of the scene's draw loop
// (SetMaterial, SetTexture, DrawIndexedPrimitive of no faces); (c) a frame of many small
// draws, printed without a target.
//
// Targets: (a) the device's frame time at most 1.10 times plain GL's, (b) one step at most
// 100 ns.
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "platform/d3d9.h"
#include "platform/d3d9/fixed_function.h"
#include "platform/d3d9/gl.h"
#include "tests/support/HeadlessDevice.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using corvane::d3d9::FixedFunctionBlock;

constexpr UINT kWidth = 400;
constexpr UINT kHeight = 400;
// The 708 x 708 points make 501,264 vertices, too many for 16-bit indices, so both paths use
// 32-bit ones.
constexpr UINT kGrid = 708; // 707 x 707 quads: 999,698 triangles
constexpr int kFrames = 15;
constexpr int kSteps = 100000;

// Eight packed floats, 32 bytes. The same bytes go to both paths, so the order must agree with the
// FVF code given to the device and with the attribute offsets 0, 12 and 24 in PlainPath::Create.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Builds a wavy sheet that already lies in clip space: x runs from -1 to 1, y from 1 down to -1,
// and z stays between 0.4 and 0.6. Identity transforms therefore show all of it, inside the depth
// range, and neither path has to set up a camera.
Mesh MakeMesh()
{
    Mesh mesh;
    for (UINT j = 0; j < kGrid; ++j) {
        for (UINT i = 0; i < kGrid; ++i) {
            const float u = static_cast<float>(i) / (kGrid - 1);
            const float v = static_cast<float>(j) / (kGrid - 1);
            const float height = 0.1f * std::sin(u * 20.0f) * std::cos(v * 20.0f);
            // Every normal is (0, 0, -1) whatever the slope, facing the viewer. Texture
            // coordinates run from 0 to 8, so the texture repeats eight times each way and relies
            // on wrapping.
            mesh.vertices.push_back({u * 2 - 1, 1 - v * 2, 0.5f + height, 0, 0, -1, u * 8, v * 8});
        }
    }
    // Both loops stop one point short of the edge, because each quad also uses the next row and
    // column.
    for (UINT j = 0; j + 1 < kGrid; ++j) {
        for (UINT i = 0; i + 1 < kGrid; ++i) {
            // The first quad has a = 0, b = 1, c = 708 and d = 709, giving triangles 0, 1, 708 and
            // 708, 1, 709. Both wind the same way round.
            const uint32_t a = j * kGrid + i, b = a + 1, c = a + kGrid, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
        }
    }
    return mesh;
}

// An opaque checkerboard with squares of 8 texels. The sum of the square's column and row picks
// the shade: texel (0, 0) is dark, (8, 0) is light and (8, 8) is dark again. Size is the side
// length in texels.
std::vector<DWORD> Checker(UINT size)
{
    std::vector<DWORD> texels(size * size);
    for (UINT y = 0; y < size; ++y) {
        for (UINT x = 0; x < size; ++x) {
            texels[y * size + x] = ((x / 8 + y / 8) & 1) ? 0xFFE0E0E0 : 0xFF404040;
        }
    }
    return texels;
}

// Emissive stays zero from the initialiser. PlainPath builds its uniforms from this same function,
// so a change here reaches both paths.
D3DMATERIAL9 Material(float r, float g, float b)
{
    D3DMATERIAL9 material{};
    material.Diffuse = {r, g, b, 1};
    material.Ambient = {r, g, b, 1};
    material.Specular = {0.5f, 0.5f, 0.5f, 1};
    material.Power = 20;
    return material;
}

// The light travels towards positive z, onto normals that point to negative z, so the sheet is lit
// from the viewer's side. Position and range stay zero, as a directional light uses neither.
D3DLIGHT9 Light()
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 0.9f, 0.8f, 1};
    light.Specular = {1, 1, 1, 1};
    light.Direction = {0.3f, -0.4f, 1};
    return light;
}

// The device path: everything through IDirect3DDevice9.
struct DevicePath {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* textures[2] = {};
    UINT vertexCount = 0;
    UINT triangleCount = 0;

    // Sets up everything that stays the same between frames. The buffers, stream source, FVF and
    // render states are bound once here, and the three measuring methods rely on them still being
    // in place. False means that the Direct3D object or the device could not be created.
    bool Create(const Mesh& mesh)
    {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (d3d == nullptr) {
            return false;
        }
        const D3DPRESENT_PARAMETERS parameters =
            corvane::testing::HeadlessPresentParameters(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DFMT_D24S8);
        if (FAILED(corvane::testing::CreateHeadlessDevice(
                d3d, parameters, &device, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE))) {
            return false;
        }
        vertexCount = static_cast<UINT>(mesh.vertices.size());
        triangleCount = static_cast<UINT>(mesh.indices.size() / 3);
        const UINT vertexBytes = vertexCount * sizeof(Vertex);
        // Four bytes per index, to agree with D3DFMT_INDEX32 below.
        const UINT indexBytes = static_cast<UINT>(mesh.indices.size() * 4);
        device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &vertices, nullptr);
        device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices, nullptr);
        void* data = nullptr;
        // An offset and size of zero lock the whole buffer.
        vertices->Lock(0, 0, &data, 0);
        std::memcpy(data, mesh.vertices.data(), vertexBytes);
        vertices->Unlock();
        indices->Lock(0, 0, &data, 0);
        std::memcpy(data, mesh.indices.data(), indexBytes);
        indices->Unlock();
        const std::vector<DWORD> texels = Checker(256);
        // The loop variable is a reference to the pointer, so CreateTexture stores its result in
        // the array. Both textures hold the same picture but are separate objects, which makes
        // switching between them a real change of texture without changing what is drawn.
        for (IDirect3DTexture9*& texture : textures) {
            device->CreateTexture(256, 256, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
            D3DLOCKED_RECT locked{};
            texture->LockRect(0, &locked, nullptr, 0);
            // A single copy treats the rows as packed, 256 texels of 4 bytes or 1,024 bytes each.
            // A size or format whose locked pitch is larger than its row would need a copy row by
            // row.
            std::memcpy(locked.pBits, texels.data(), texels.size() * 4);
            texture->UnlockRect(0);
        }
        const D3DLIGHT9 light = Light();
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        // Each channel is 0x0D, which is 13, and PlainPath writes the same ambient as 13 / 255.
        // These states and the uniform block there must change together, or the two paths no
        // longer do equal work.
        device->SetRenderState(D3DRS_AMBIENT, 0x000D0D0D);
        device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetFVF(0x112);
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
        return true;
    }

    // Draws the whole mesh in one call, so the triangles outweigh the cost of the calls around it.
    void Frame()
    {
        const D3DMATERIAL9 material = Material(0.8f, 0.7f, 0.6f);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0079D3FF, 1.0f, 0);
        device->BeginScene();
        device->SetMaterial(&material);
        device->SetTexture(0, textures[0]);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0, triangleCount);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Waits for the rendering to complete. Without it the caller's clock would stop once the
        // commands were queued and miss most of the work.
        glFinish();
    }

    // Times the calls alone: the draws have no triangles, and there is no glFinish or Present
    // inside the timed part. The result is the total divided by kSteps, so the two clock readings
    // hardly weigh on a single step.
    double StepNanoseconds()
    {
        const D3DMATERIAL9 materials[2] = {Material(1, 0, 0), Material(0, 1, 0)};
        device->BeginScene();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            // The material changes on every step and the texture on every second one. Steps 0 to 3
            // use materials 0, 1, 0, 1 with textures 0, 0, 1, 1, so all four pairings occur.
            device->SetMaterial(&materials[i & 1]);
            device->SetTexture(0, textures[(i >> 1) & 1]);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 0, 0, 0);
        }
        const auto end = std::chrono::steady_clock::now();
        device->EndScene();
        return std::chrono::duration<double, std::nano>(end - start).count() / kSteps;
    }

    // One frame of many small draws, each after a change of material and texture, as a scene
    // with many attribute ids draws; milliseconds.
    double SmallDrawsMilliseconds(int draws, bool changeState)
    {
        const D3DMATERIAL9 materials[2] = {Material(1, 0.5f, 0.5f), Material(0.5f, 1, 0.5f)};
        const auto start = std::chrono::steady_clock::now();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0079D3FF, 1.0f, 0);
        device->BeginScene();
        for (int i = 0; i < draws; ++i) {
            // With changeState false the same calls are still made, only with the same arguments
            // each time. The gap between the two results is then the cost of the changes and not
            // of extra calls.
            const int pick = changeState ? i & 1 : 0;
            device->SetMaterial(&materials[pick]);
            device->SetTexture(0, textures[pick]);
            // Each draw takes the next 600 indices, which are 200 triangles. The 2000 draws that
            // main asks for end at index 1,200,000 of 2,999,094; the mesh has room for 4,998 such
            // draws.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, static_cast<UINT>(i) * 600, 200);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Unbinds the buffers and the texture before releasing them, then lets go of the device and
    // last of the object that created it. Call it only after Create has returned true, since no
    // pointer is tested for null.
    void Release()
    {
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetTexture(0, nullptr);
        for (IDirect3DTexture9* texture : textures) {
            texture->Release();
        }
        vertices->Release();
        indices->Release();
        device->Release();
        d3d->Release();
    }
};

// The plain OpenGL path: its own context, framebuffer and objects, the same program, uniform
// values filled in directly.
struct PlainPath {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, color = 0, depth = 0, program = 0, uniforms = 0, vertexArray = 0, buffers[2] = {};
    GLuint texture = 0, sampler = 0;
    GLsizei indexCount = 0;

    // Reproduces the device's scene with direct GL calls. The context is left current at the end,
    // which lets the first Frame follow without a MakeCurrent.
    bool Create(const Mesh& mesh)
    {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
            return false;
        }
        eglBindAPI(EGL_OPENGL_API);
        // Version 4.5 is the first whose core profile has the glCreate and glNamed functions used
        // below.
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        // No config is needed because there is no window surface; all drawing goes to the
        // framebuffer object made below.
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) {
            return false;
        }
        MakeCurrent();
        glCreateFramebuffers(1, &framebuffer);
        glCreateRenderbuffers(1, &color);
        glCreateRenderbuffers(1, &depth);
        glNamedRenderbufferStorage(color, GL_RGBA8, kWidth, kHeight);
        glNamedRenderbufferStorage(depth, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        program = corvane::d3d9::BuildFixedFunctionProgram();
        glUseProgram(program);
        glCreateBuffers(2, buffers);
        glNamedBufferData(buffers[0], static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                          mesh.vertices.data(), GL_STATIC_DRAW);
        glNamedBufferData(buffers[1], static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                          GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(mesh.indices.size());
        glCreateVertexArrays(1, &vertexArray);
        glVertexArrayVertexBuffer(vertexArray, 0, buffers[0], 0, sizeof(Vertex));
        glVertexArrayElementBuffer(vertexArray, buffers[1]);
        // Both arrays are indexed by attribute location. Only 0, 1 and 4 are enabled, for
        // position, normal and texture coordinates, and the zeros at 2 and 3 just fill the gap.
        // Texture coordinates start at byte 24, after two groups of three floats.
        const GLint sizes[] = {3, 3, 0, 0, 2};
        const GLuint offsets[] = {0, 12, 0, 0, 24};
        for (GLuint location : {0u, 1u, 4u}) {
            glEnableVertexArrayAttrib(vertexArray, location);
            glVertexArrayAttribFormat(vertexArray, location, sizes[location], GL_FLOAT, GL_FALSE, offsets[location]);
            glVertexArrayAttribBinding(vertexArray, location, 0);
        }
        glBindVertexArray(vertexArray);
        const std::vector<DWORD> texels = Checker(256);
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        glTextureStorage2D(texture, 1, GL_RGBA8, 256, 256);
        // The texels are 32-bit values with alpha in the top byte, then red, green and blue.
        // GL_BGRA with the reversed packed type reads that layout directly, so no conversion is
        // needed.
        glTextureSubImage2D(texture, 0, 0, 0, 256, 256, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        glBindTextureUnit(0, texture);
        glCreateSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindSampler(0, sampler);

        // Starts at zero, so every field not set below is off or zero in the shader.
        FixedFunctionBlock block{};
        // The mesh is already in clip space, so all the transforms are identity.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(block.worldView, identity, sizeof identity);
        std::memcpy(block.projection, identity, sizeof identity);
        std::memcpy(block.normalMatrix, identity, sizeof identity);
        const D3DMATERIAL9 material = Material(0.8f, 0.7f, 0.6f);
        // A Direct3D colour is four floats, 16 bytes. The light's direction further down is a
        // vector of three, hence 12 bytes there.
        std::memcpy(block.materialDiffuse, &material.Diffuse, 16);
        std::memcpy(block.materialAmbient, &material.Ambient, 16);
        std::memcpy(block.materialSpecular, &material.Specular, 16);
        const float ambient = 13.0f / 255.0f;
        const float global[4] = {ambient, ambient, ambient, 0};
        std::memcpy(block.globalAmbient, global, 16);
        const float viewport[4] = {0, 0, kWidth, kHeight};
        std::memcpy(block.viewport, viewport, 16);
        block.power = material.Power;
        block.lighting = block.specularEnable = block.localViewer = block.normalizeNormals = 1;
        block.hasNormal = 1;
        block.lightCount = 1;
        block.textured = 1;
        const D3DLIGHT9 light = Light();
        std::memcpy(block.lights[0].diffuse, &light.Diffuse, 16);
        std::memcpy(block.lights[0].specular, &light.Specular, 16);
        std::memcpy(block.lights[0].direction, &light.Direction, 12);
        block.lights[0].range = 0;
        block.lights[0].type = D3DLIGHT_DIRECTIONAL;
        glCreateBuffers(1, &uniforms);
        // Uploaded once. Frame does not touch the uniforms again, so the baseline carries no cost
        // for state changes while the device path sets its material and texture in each frame.
        glNamedBufferData(uniforms, sizeof block, &block, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniforms);

        // Takes over Direct3D's conventions: the origin at the upper left and depth from 0 to 1.
        // With GL's default range of -1 to 1, the mesh's depths would be mapped differently.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glFrontFace(GL_CW);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal is also Direct3D's default depth comparison. Face culling stays off, as it
        // is by default in GL, to match D3DCULL_NONE on the device.
        glDepthFunc(GL_LEQUAL);
        glViewport(0, 0, kWidth, kHeight);
        // GL keeps an error flag until it is read, so this one check covers all the setup calls
        // above.
        return glGetError() == GL_NO_ERROR;
    }

    void MakeCurrent() const { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

    // Works on whichever context is current, so the caller has to call MakeCurrent first if the
    // device has been used in between. The clear colour is the device's 0x0079D3FF split into
    // channels, with alpha 0.
    void Frame()
    {
        glClearColor(0x79 / 255.0f, 0xD3 / 255.0f, 1.0f, 0.0f);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glFinish();
    }

    void Release()
    {
        // The names below belong to this context, and deleting them under another one would hit
        // that context's objects instead.
        MakeCurrent();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glDeleteProgram(program);
        glDeleteBuffers(2, buffers);
        glDeleteBuffers(1, &uniforms);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteTextures(1, &texture);
        glDeleteSamplers(1, &sampler);
        // Detached first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
};

// Works for either path, as both have a Frame that ends in glFinish; the time therefore covers
// finished rendering.
template <class Path>
double FrameMilliseconds(Path& path)
{
    const auto start = std::chrono::steady_clock::now();
    path.Frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    using corvane::bench::Median;
    const Mesh mesh = MakeMesh();
    DevicePath device;
    PlainPath plain;
    if (!device.Create(mesh) || !plain.Create(mesh)) {
        std::fprintf(stderr, "d3d9_draw: no OpenGL 4.5 context through EGL\n");
        return 1;
    }
    // Warm up both, then alternate frames so machine load falls on both alike.
    plain.Frame();
    device.Frame();
    std::vector<double> deviceTimes, plainTimes;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Needed on every round, because a device frame came before. It stands outside the timed
        // call, so the switch is not charged to plain GL.
        plain.MakeCurrent();
        plainTimes.push_back(FrameMilliseconds(plain));
        deviceTimes.push_back(FrameMilliseconds(device));
    }
    // The median keeps one frame held up by other load from moving the result, as it would move a
    // mean.
    const double deviceMs = Median(deviceTimes);
    const double plainMs = Median(plainTimes);
    std::printf("mesh: %zu triangles, %ux%u back buffer, %d frames each\n", mesh.indices.size() / 3, kWidth, kHeight,
                kFrames);
    std::printf("(a) device %.2f ms/frame (%.1f fps), plain GL %.2f ms/frame (%.1f fps), ratio %.3f\n", deviceMs,
                1000.0 / deviceMs, plainMs, 1000.0 / plainMs, deviceMs / plainMs);
    std::vector<double> steps;
    for (int run = 0; run < 5; ++run) {
        steps.push_back(device.StepNanoseconds());
    }
    const double stepNs = Median(steps);
    std::printf("(b) SetMaterial + SetTexture + DrawIndexedPrimitive(0 faces): %.1f ns/step over %d steps\n", stepNs,
                kSteps);
    std::vector<double> same, changing;
    // The two variants take turns, so a slow spell of the machine does not fall on one of them
    // alone.
    for (int run = 0; run < 5; ++run) {
        same.push_back(device.SmallDrawsMilliseconds(2000, false));
        changing.push_back(device.SmallDrawsMilliseconds(2000, true));
    }
    std::printf(
        "(c) 2000 draws of 200 triangles: %.2f ms with one material, %.2f ms changing material and texture "
        "before each draw\n",
        Median(same), Median(changing));
    device.Release();
    plain.Release();

    corvane::bench::TargetReport report;
    // With plain GL at 10 ms, the device may take up to 11 ms.
    report.AtMost("(a) device frame time / plain GL frame time", deviceMs / plainMs, 1.10);
    report.AtMost("(b) one empty state-change and draw step", stepNs, 100.0, " ns");
    return report.Finish();
}
