// Frame time of Scene::Render on Data/terrain.zol and Data/showroom.zol against a direct
// loop over the same meshes that draws each attribute run once (same device, same render
// states, the same sky box and lights), in one run, rounds of each taken in turn. A frame
// is Clear, BeginScene, the drawing, EndScene and a read-back of the back buffer, so the
// rasteriser's work counts.
//
// Render draws every object for every attribute id of the scene; the cost of one such
// step that draws nothing is measured by adding pairs that no face uses: for an object
// with a world mesh (material, texture and an empty subset), and for an object with an
// .x model (whose draw visits each of its frames).
//
// Targets: frame time at most 1.10 times the direct loop's; an empty step of a mesh
// object at most 100 ns.
//
// Usage: corvane_bench_scene_render
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "camera/OrbitCamera.h"
#include "scene/HierarchyModel.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "tests/support/ViewerRenderStates.h"

namespace {

const std::string DATA = std::string(CORVANE_SOURCE_DIR) + "/Data/";
constexpr UINT VIEW_SIZE = 400;
constexpr int FRAMES = 20; // frames in one timed round
constexpr int ROUNDS = 7;  // rounds of each kind, taken in turn
constexpr uint32_t EMPTY_PAIRS = 5000;

// Gives the benchmark the D3DX objects a Mesh and a HierarchyModel keep to themselves.
struct MeshAccess : Mesh {
    static ID3DXBaseMesh* Drawn(Mesh* mesh)
    {
        ID3DXMesh* plain = mesh->*(&MeshAccess::mesh);
        return plain != nullptr ? static_cast<ID3DXBaseMesh*>(plain) : mesh->*(&MeshAccess::pmesh);
    }
};
struct ModelAccess : HierarchyModel {
    static HierarchyFrame* Root(HierarchyModel* model) { return model->*(&ModelAccess::root); }
};

// One attribute run of one mesh at one placement: what the direct loop draws.
struct Run {
    D3DXMATRIX world;
    ID3DXBaseMesh* mesh;
    DWORD attribute;
    const D3DMATERIAL9* material;
    IDirect3DTexture9* texture;
};

void AddRuns(Scene& scene, const D3DXMATRIX& world, ID3DXBaseMesh* mesh, std::vector<Run>& runs)
{
    DWORD count = 0;
    mesh->GetAttributeTable(nullptr, &count);
    std::vector<D3DXATTRIBUTERANGE> table(count);
    if (count > 0) {
        mesh->GetAttributeTable(table.data(), &count);
    }
    for (const D3DXATTRIBUTERANGE& range : table) {
        if (range.FaceCount == 0 || range.AttribId >= scene.attributeCount) {
            continue;
        }
        const AttributePair& pair = scene.attributes[range.AttribId];
        runs.push_back({world, mesh, range.AttribId,
                        pair.materialIndex >= 0 ? &scene.materials[pair.materialIndex] : &scene.defaultMaterial,
                        pair.textureIndex >= 0 ? scene.textures[pair.textureIndex]->texture : nullptr});
    }
}

void AddFrameRuns(Scene& scene, HierarchyFrame* frame, std::vector<Run>& runs)
{
    for (; frame != nullptr; frame = static_cast<HierarchyFrame*>(frame->pFrameSibling)) {
        for (D3DXMESHCONTAINER* item = frame->pMeshContainer; item != nullptr; item = item->pNextMeshContainer) {
            if (Mesh* mesh = static_cast<HierarchyMeshContainer*>(item)->pRenderMesh) {
                AddRuns(scene, frame->CombinedMatrix, MeshAccess::Drawn(mesh), runs);
            }
        }
        AddFrameRuns(scene, static_cast<HierarchyFrame*>(frame->pFrameFirstChild), runs);
    }
}

std::vector<Run> RunsOf(Scene& scene)
{
    std::vector<Run> runs;
    for (uint32_t o = 0; o < scene.objectCount; ++o) {
        SceneObject* object = scene.objects[o];
        if (object->mesh != nullptr) {
            AddRuns(scene, object->worldMatrix, MeshAccess::Drawn(object->mesh), runs);
        } else if (object->model != nullptr) {
            object->model->SetWorldMatrix(&object->worldMatrix, true);
            AddFrameRuns(scene, ModelAccess::Root(object->model), runs);
        }
    }
    return runs;
}

class Viewer {
public:
    Viewer(IDirect3DDevice9* benchDevice, const char* file, D3DXVECTOR3 eye, D3DXVECTOR3 at)
        : device(benchDevice), camera(nullptr)
    {
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_DXT3);
        loaded = scene->LoadWorldFile((DATA + file).c_str(), 8);
        camera.position = eye;
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 70 * 0.017453292f, 1, 1.01f, 10000);
        if (loaded) {
            runs = RunsOf(*scene);
        }
        device->CreateOffscreenPlainSurface(VIEW_SIZE, VIEW_SIZE, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    }
    ~Viewer()
    {
        if (copy != nullptr) {
            copy->Release();
        }
        if (backBuffer != nullptr) {
            backBuffer->Release();
        }
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
    }

    bool Loaded() const { return loaded && copy != nullptr && backBuffer != nullptr; }
    Scene& TheScene() { return *scene; }
    size_t RunCount() const { return runs.size(); }

    // The viewer's render states (its fixed ones, linear filters), the camera's matrices.
    void SetStates()
    {
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        corvane::testing::SetViewerRenderStates(device);
    }

    void SceneFrame()
    {
        Frame([this] { scene->Render(&camera); });
    }

    // What Render does for the frame, with the objects drawn run by run.
    void DirectFrame()
    {
        Frame([this] {
            device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
            scene->RenderSkyBox(&camera);
            for (uint32_t i = 0; i < scene->lightCount; ++i) {
                device->SetLight(i, &scene->lights[i]);
                device->LightEnable(i, TRUE);
            }
            const D3DXMATRIX* world = nullptr;
            ID3DXBaseMesh* mesh = nullptr;
            for (const Run& run : runs) {
                if (world == nullptr || std::equal(&run.world._11, &run.world._11 + 16, &world->_11) == false) {
                    device->SetTransform(D3DTS_WORLD, &run.world);
                    world = &run.world;
                }
                if (run.mesh != mesh) {
                    device->SetFVF(run.mesh->GetFVF());
                    mesh = run.mesh;
                }
                device->SetMaterial(run.material);
                device->SetTexture(0, run.texture);
                run.mesh->DrawSubset(run.attribute);
            }
            for (uint32_t i = 0; i < scene->lightCount; ++i) {
                device->LightEnable(i, FALSE);
            }
        });
    }

private:
    template <typename Draw>
    void Frame(Draw&& draw)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00404040, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->GetRenderTargetData(backBuffer, copy);
    }

    IDirect3DDevice9* device;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    OrbitCamera camera;
    D3DXMATRIX view, projection;
    std::vector<Run> runs;
    IDirect3DSurface9* copy = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    bool loaded = false;
};

// Median seconds of one frame over rounds of FRAMES frames, the two kinds in turn.
void TimeInTurn(Viewer& viewer, double* sceneSeconds, double* directSeconds)
{
    std::vector<double> sceneTimes, directTimes;
    viewer.SetStates();
    for (int warm = 0; warm < 3; ++warm) {
        viewer.SceneFrame();
        viewer.DirectFrame();
    }
    for (int round = 0; round < ROUNDS; ++round) {
        for (bool direct : {false, true}) {
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < FRAMES; ++f) {
                if (direct) {
                    viewer.DirectFrame();
                } else {
                    viewer.SceneFrame();
                }
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / FRAMES;
            (direct ? directTimes : sceneTimes).push_back(seconds);
        }
    }
    *sceneSeconds = corvane::bench::Median(sceneTimes);
    *directSeconds = corvane::bench::Median(directTimes);
}

// Seconds of one Render of the scene, median over rounds (a clear at the end of each round
// waits for the rasteriser).
double RenderSeconds(Scene& scene, IDirect3DDevice9* device, OrbitCamera& camera)
{
    std::vector<double> times;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES; ++f) {
            device->BeginScene();
            scene.Render(&camera);
            device->EndScene();
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / FRAMES);
    }
    return corvane::bench::Median(times);
}

// Nanoseconds of one empty (object, attribute) step: objects of one kind drawn with and
// without EMPTY_PAIRS pairs more that no face uses. The objects place either one
// triangle (a world mesh whose faces carry id 0) or the car, 16 of each, so that the
// rasteriser has next to nothing to do.
struct EmptySteps {
    double meshObject = -1, modelObject = -1;
};

EmptySteps MeasureEmptySteps(IDirect3DDevice9* device)
{
    constexpr uint32_t OBJECTS = 16;
    EmptySteps steps;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    scene->SetD3DDevice(device);
    scene->SetTextureFormat(D3DFMT_DXT3);
    for (uint32_t i = 0; i < OBJECTS; ++i) {
        if (!scene->LoadXFile((DATA + "car.x").c_str())) {
            return steps;
        }
    }
    Mesh* triangle = new Mesh();
    triangle->SetDataFormat(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 2);
    const float corners[3][8] = {{0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 1, 0}};
    const uint16_t face[3] = {0, 1, 2};
    triangle->AddVertices(3, corners);
    triangle->AddFaces(1, face, 0);
    const int32_t slot = scene->AddMeshes(1);
    scene->meshes[slot] = triangle;
    if (FAILED(triangle->BuildMesh(D3DXMESH_MANAGED, device, true))) {
        return steps;
    }
    for (uint32_t i = 0; i < OBJECTS; ++i) {
        const int32_t at = scene->AddObjects(1);
        scene->objects[at] = new SceneObject(triangle);
    }
    OrbitCamera camera(nullptr);
    SceneObject** all = scene->objects;
    const uint32_t pairs = scene->attributeCount;
    for (uint32_t i = 0; i < EMPTY_PAIRS; ++i) {
        scene->attributes[pairs + i] = AttributePair{-1, -1};
    }
    auto measure = [&](uint32_t first) {
        scene->objects = all + first;
        scene->objectCount = OBJECTS;
        scene->attributeCount = pairs;
        const double without = RenderSeconds(*scene, device, camera);
        scene->attributeCount = pairs + EMPTY_PAIRS;
        const double with = RenderSeconds(*scene, device, camera);
        return (with - without) / (double(OBJECTS) * EMPTY_PAIRS) * 1e9;
    };
    steps.modelObject = measure(0);
    steps.meshObject = measure(OBJECTS);
    scene->objects = all;
    scene->objectCount = 2 * OBJECTS;
    scene->attributeCount = pairs;
    return steps;
}

} // namespace

int main()
{
    corvane::bench::TargetReport report;
    corvane::bench::BenchDevice bench(VIEW_SIZE, VIEW_SIZE, D3DFMT_D24S8);
    if (bench.Device() == nullptr) {
        return 1;
    }
    struct World {
        const char* file;
        D3DXVECTOR3 eye, at;
    } worlds[] = {{"terrain.zol", {0, 70, -250}, {0, 25, -40}}, {"showroom.zol", {0, 8, -38}, {0, 6, 20}}};
    for (const World& world : worlds) {
        Viewer viewer(bench.Device(), world.file, world.eye, world.at);
        if (!viewer.Loaded()) {
            std::fprintf(stderr, "%s could not be loaded\n", world.file);
            return 1;
        }
        Scene& scene = viewer.TheScene();
        double sceneFrame = 0, directFrame = 0;
        TimeInTurn(viewer, &sceneFrame, &directFrame);
        std::printf("%s: %u objects x %u attribute pairs in Render, %zu runs in the direct loop\n", world.file,
                    scene.objectCount, scene.attributeCount, viewer.RunCount());
        std::printf("  frame:      Render %8.3f ms, direct loop %8.3f ms, ratio %.3f\n", sceneFrame * 1e3,
                    directFrame * 1e3, sceneFrame / directFrame);
        report.AtMost(std::string(world.file) + ": Render frame time / direct loop", sceneFrame / directFrame, 1.10);
    }
    const EmptySteps steps = MeasureEmptySteps(bench.Device());
    std::printf(
        "one empty (object, attribute) step of Render: %.1f ns for a mesh object, %.1f ns for an object of "
        "the car (whose draw visits each of its frames)\n",
        steps.meshObject, steps.modelObject);
    report.AtMost("empty (object, attribute) step of a mesh object in Render", steps.meshObject, 100, " ns");
    return report.Finish();
}
