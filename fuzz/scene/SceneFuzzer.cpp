// Fuzz target: every input is loaded as a world file through Scene::LoadWorldFile on a
// headless device, from a folder that also holds a small car model (model.x, with its
// wheel frames) and the image a.bmp, so that references, textures and sky boxes named
// by the input are found; a frame is then drawn. A crash, a sanitizer report, a leak or a
// Direct3D object alive after Scene::Release is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Timer.h"
#include "camera/OrbitCamera.h"
#include "platform/d3d9.h"
#include "platform/d3d9/testing.h"
#include "scene/Scene.h"
#include "tests/support/HeadlessDevice.h"
#include "tools/cargen/ImageFiles.h"

namespace {

// One Harness, built for the first input, holds the folder, the headless device and the Scene for
// the whole process. Each input overwrites the world file, is loaded into that same Scene, drawn
// and released again. Release therefore has to bring the Direct3D object count back to the number
// taken before the Scene was made, or the next input would start from leftovers. Failures of the
// set-up itself abort as well.
const char MODEL[] =
    "xof 0303txt 0032\n"
    "Frame Car { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
    " Mesh Body { 4; -1;0;-1;, -1;0;1;, 1;0;1;, 1;0;-1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
    "  MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }\n"
    "  MeshMaterialList { 1; 2; 0, 0; Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;;"
    " TextureFilename { \"A.BMP\"; } } } }\n"
    " Frame Wheel_Pivot_FL { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,1,1;; }\n"
    "  Frame Wheel_FL { Mesh Tyre { 3; 0;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; } } } }\n";

struct Harness {
    std::filesystem::path folder;
    std::string world;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    Scene* scene = nullptr;
    unsigned liveWithoutScene = 0;

    Harness()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string,
        // and afterwards it holds the name of the real folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-scene-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        world = (folder / "world.zol").string();
        std::FILE* model = std::fopen((folder / "model.x").string().c_str(), "wb");
        // fclose is checked too, because buffered text may reach the disk only when the file is
        // closed.
        if (model == nullptr || std::fputs(MODEL, model) < 0 || std::fclose(model) != 0) {
            std::abort();
        }
        RgbImage image(4, 4);
        image.Set(1, 1, 1, 0.5, 0);
        if (!WriteBmpFile((folder / "a.bmp").string(), image)) {
            std::abort();
        }
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (d3d == nullptr ||
            FAILED(corvane::testing::CreateHeadlessDevice(
                d3d, corvane::testing::HeadlessPresentParameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_D24S8), &device))) {
            std::abort();
        }
        // Taken after the device exists and before the Scene does, so the baseline counts the
        // Direct3D object and the device but nothing the Scene creates.
        liveWithoutScene = D3D9LiveObjectCount();
        scene = new Scene();
    }
    // Tears down in reverse order of creation: the Scene, its device, then the Direct3D object.
    // The error_code overload keeps a failed folder removal from throwing out of the destructor.
    ~Harness()
    {
        delete scene;
        device->Release();
        d3d->Release();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const uint8_t* data, size_t size) const
    {
        std::FILE* file = std::fopen(world.c_str(), "wb");
        // Opening with "wb" truncates, so nothing of a longer earlier input remains. An empty
        // input skips fwrite and leaves an empty file.
        if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
            std::abort();
        }
    }

    void DrawFrame()
    {
        OrbitCamera camera(nullptr);
        camera.position = D3DXVECTOR3(0, 5, -10);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        scene->Render(&camera);
        device->EndScene();
    }

    void ReleaseAndCheck()
    {
        scene->Release();
        // Resources still bound to the device could be kept alive by it, so the bindings are
        // cleared before the objects are counted.
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->AddRef();
        // The AddRef and Release pair leaves the count unchanged and returns it: 1 means that only
        // the harness still refers to the device.
        if (device->Release() != 1 || D3D9LiveObjectCount() != liveWithoutScene) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    harness.Write(data, size);
    harness.scene->SetD3DDevice(harness.device);
    harness.scene->SetTextureFormat(D3DFMT_X8R8G8B8);
    // Steering and wheel animation run only after a successful load. Drawing and the release check
    // below run after a failed one too.
    if (harness.scene->LoadWorldFile(harness.world.c_str(), 8)) {
        Timer timer;
        timer.timeElapsed = 0.05f;
        const uint8_t keys[256] = {};
        harness.scene->ProcessSteering(keys, timer);
        harness.scene->AnimateWheels(timer);
    }
    harness.DrawFrame();
    harness.ReleaseAndCheck();
    return 0;
}
