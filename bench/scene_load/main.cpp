// Load speed of the Scene's world-file conversion: Data/terrain.zol and a generated world
// of more than a million faces (many meshes, a few hundred surfaces, a few dozen textures,
// lights, a sky box and references to the car) go through Scene::LoadWorldFile, and in
// turn stage by stage with the same operations in the same order, so that the time of
// each stage can be printed: the reader, materials and textures, triangulation (with the
// copy into the device mesh), weld, vertex-cache order, progressive mesh, entities.
//
// The figure that matters is what the conversion adds: the time of LoadWorldFile less the
// reader's load and the mesh pipeline (weld, vertex cache, progressive mesh) measured in
// the same run on the same data, as a share of those two. Target: at most 0.25.
//
// Usage: corvane_bench_scene_load
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/BenchDevice.h"
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "platform/win32.h"
#include "scene/PresizedMesh.h"
#include "scene/Scene.h"
#include "tools/cargen/ImageFiles.h"
#include "tools/worldgen/WorldGeometry.h"
#include "worldfile/WorldFileLoader.h"

namespace {

namespace fs = std::filesystem;

const fs::path DATA = fs::path(CORVANE_SOURCE_DIR) / "Data";

constexpr int MESHES = 100;
constexpr int SURFACES_PER_MESH = 3;
constexpr int CELLS = 42; // a surface is a grid of CELLS x CELLS quads: 3,528 triangles
constexpr int TEXTURES = 32;
constexpr int MATERIALS = 8;
constexpr int CARS = 24;
// The viewer's first choice of texture format.
constexpr D3DFORMAT TEXTURE_FORMAT = D3DFMT_DXT3;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakResidentMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One surface of a rolling grid: kind 0 an indexed list, 1 unindexed strips joined by
// degenerate turns, 2 an indexed list with 32-bit entries, two-sided.
WorldSurface GridSurface(int mesh, int surface, int kind)
{
    WorldSurface out = MakeSurface(int16_t((mesh * 7 + surface) % TEXTURES), int16_t((mesh + surface) % MATERIALS),
                                   kind == 2 ? 0x8 : 0);
    const float x0 = float(mesh % 10) * 50, z0 = float(mesh / 10) * 50 + float(surface) * 15;
    auto height = [&](int i, int j) { return std::sin(float(i) * 0.3f + float(mesh)) * std::cos(float(j) * 0.2f) * 2; };
    auto vertex = [&](int i, int j) {
        AddWorldVertex(out, {x0 + float(i), height(i, j), z0 + float(j) * 0.3f}, {0, 1, 0}, float(i) / CELLS,
                       float(j) / CELLS);
    };
    if (kind == 1) {
        out.vertices.primitive = ZolWriter::PRIMITIVE_STRIP;
        for (int j = 0; j < CELLS; ++j) {
            for (int i = 0; i <= CELLS; ++i) {
                vertex(j % 2 == 0 ? i : CELLS - i, j + 1);
                vertex(j % 2 == 0 ? i : CELLS - i, j);
            }
        }
        return out;
    }
    for (int j = 0; j <= CELLS; ++j) {
        for (int i = 0; i <= CELLS; ++i) {
            vertex(i, j);
        }
    }
    out.indices.flags = ZolWriter::PRIMITIVE_LIST | (kind == 0 ? ZolWriter::INDEX_16BIT : 0);
    for (int j = 0; j < CELLS; ++j) {
        for (int i = 0; i < CELLS; ++i) {
            const uint32_t a = uint32_t(j * (CELLS + 1) + i), b = a + 1, c = a + CELLS + 1, d = c + 1;
            out.indices.indices.insert(out.indices.indices.end(), {a, c, b, b, c, d});
        }
    }
    return out;
}

ZolEntity Entity(uint16_t type, std::vector<uint8_t> data, float x, float z)
{
    ZolEntity entity;
    entity.typeId = type;
    entity.transform[12] = x;
    entity.transform[14] = z;
    entity.data = std::move(data);
    return entity;
}

bool WriteWorld(const fs::path& folder)
{
    for (const char* name : {"car.x", "carpaint.jpg", "carlights.bmp", "carwheel.png"}) {
        fs::copy_file(DATA / name, folder / name, fs::copy_options::overwrite_existing);
    }
    ZolWriter writer;
    std::vector<ZolMaterial> materials;
    for (int m = 0; m < MATERIALS; ++m) {
        materials.push_back({"m" + std::to_string(m), {1, float(m) / MATERIALS, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1}});
    }
    writer.MaterialsChunk(materials);
    std::vector<ZolTexture> textures;
    for (int t = 0; t < TEXTURES; ++t) {
        const std::string name = "texture" + std::to_string(t) + ".png";
        RgbImage image(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                image.Set(x, y, (x ^ y) / 64.0, double(t) / TEXTURES, y / 64.0);
            }
        }
        if (!WritePngFile((folder / name).string(), image)) {
            return false;
        }
        textures.push_back({1, name, 0, 0, {}});
    }
    writer.TexturesChunk(textures);
    for (int mesh = 0; mesh < MESHES; ++mesh) {
        std::vector<WorldSurface> surfaces;
        for (int s = 0; s < SURFACES_PER_MESH; ++s) {
            surfaces.push_back(GridSurface(mesh, s, (mesh + s) % 3));
        }
        WriteWorldMesh(writer, "mesh" + std::to_string(mesh), surfaces);
    }
    WorldLight sun;
    sun.type = 2;
    writer.EntityChunk(Entity(WORLD_ENTITY_LIGHT, LightEntityData(sun), 0, 0));
    writer.EntityChunk(Entity(WORLD_ENTITY_SKYBOX,
                              SkyBoxEntityData({"texture0.png", "texture1.png", "texture2.png", "texture3.png",
                                                "texture4.png", "texture5.png"}),
                              0, 0),
                       WORLD_ENTITY_AUTHOR);
    for (int car = 0; car < CARS; ++car) {
        writer.EntityChunk(Entity(WORLD_ENTITY_REFERENCE, ReferenceEntityData(car % 2 ? "car.x" : "CAR.X"),
                                  float(car % 6) * 80, float(car / 6) * 120),
                           WORLD_ENTITY_AUTHOR);
    }
    return writer.WriteFile((folder / "generated.zol").string());
}

// Writes the world in a child process, so that the writer's memory never counts in this
// process's peak.
bool WriteWorldInChild(const fs::path& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        _exit(WriteWorld(folder) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Stages {
    double reader = 0, materialsAndTextures = 0, triangulation = 0, weld = 0, vertexCache = 0, progressive = 0,
           entities = 0;
    uint64_t faces = 0;
    double Pipeline() const { return weld + vertexCache + progressive; }
    double Total() const { return reader + materialsAndTextures + triangulation + Pipeline() + entities; }
};

// Times one call into the stage's total.
template <typename Call>
auto Timed(double& total, Call&& call)
{
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    total += Seconds(start);
    return result;
}

// The load stage by stage: the steps LoadWorldFile takes, in its order, with the meshes
// built as its conversion builds them (one Mesh per world mesh here: none of these
// meshes needs more vertices than 16-bit indices address).
bool StagedLoad(IDirect3DDevice9* device, const std::string& path, Stages* stages)
{
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    scene->SetD3DDevice(device);
    scene->SetTextureFormat(TEXTURE_FORMAT);
    WorldFileLoader loader;
    try {
        Timed(stages->reader, [&] {
            loader.Load(path.c_str(), 0);
            return true;
        });
    } catch (...) {
        return false;
    }
    scene->maxLights = 8;
    scene->folder = _strdup((fs::path(path).parent_path().string() + "/").c_str());
    if (!Timed(stages->materialsAndTextures,
               [&] { return scene->ProcessMaterials(loader) && scene->ProcessTextures(loader); })) {
        return false;
    }
    for (const WorldMesh* worldMesh : loader.meshes) {
        PresizedMesh* mesh = new PresizedMesh();
        const bool built = Timed(stages->triangulation, [&] {
            mesh->SetDataFormat(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 2);
            uint64_t vertices = 0, faces = 0;
            for (uint32_t s = 0; s < worldMesh->surfaceCount; ++s) {
                const MeshSurface* surface = worldMesh->surfaces[s];
                vertices += surface->vertexCount;
                faces += Scene::CountSurfaceTriangles(surface) * ((surface->style & 8) ? 2 : 1);
            }
            if (!mesh->Reserve(vertices, faces)) {
                return false;
            }
            for (uint32_t s = 0; s < worldMesh->surfaceCount; ++s) {
                const MeshSurface* surface = worldMesh->surfaces[s];
                const int32_t texture = surface->textureLayers ? surface->textureLayers[0] : -1;
                const int32_t material = surface->materialLayers ? surface->materialLayers[0] : -1;
                const uint32_t id = Scene::CollectAttributeID(
                    scene.get(), uint32_t(texture) < scene->textureCount ? scene->textures[texture]->name : nullptr,
                    uint32_t(material) < scene->materialCount ? &scene->materials[material] : nullptr, nullptr);
                if (!Scene::AddSurfaceIndices(mesh, surface, id, false) ||
                    ((surface->style & 8) && !Scene::AddSurfaceIndices(mesh, surface, id, true)) ||
                    !Scene::AddSurfaceVertices(mesh, surface)) {
                    return false;
                }
            }
            return SUCCEEDED(mesh->BuildMesh(D3DXMESH_MANAGED, device, true));
        });
        const int32_t slot = scene->AddMeshes(1);
        scene->meshes[slot] = mesh;
        if (!built) {
            return false;
        }
        Timed(stages->weld, [&] { return mesh->WeldVertices(0, nullptr); });
        Timed(stages->vertexCache, [&] { return mesh->OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
        if (FAILED(Timed(stages->progressive,
                         [&] { return mesh->GeneratePMesh(nullptr, nullptr, 50, D3DXMESHSIMP_FACE, true); }))) {
            return false;
        }
        Timed(stages->vertexCache, [&] { return mesh->OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
        stages->faces += mesh->GetNumFaces();
    }
    return Timed(stages->entities, [&] { return scene->ProcessEntities(loader); });
}

struct WorldFigures {
    std::string name;
    double loadSeconds = -1; // Scene::LoadWorldFile
    Stages stages;
    uint32_t meshes = 0, objects = 0, models = 0, textures = 0, pairs = 0;
};

// LoadWorldFile and the staged load taken in turn a few times, so that neither carries the
// process's first loads of the textures and the car alone; the figures are those of the
// median run of each.
constexpr int kRuns = 5;

bool MeasureWorld(IDirect3DDevice9* device, const std::string& name, const std::string& path, WorldFigures* out)
{
    out->name = name;
    std::vector<double> loads;
    std::vector<Stages> staged;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<Scene> scene = std::make_unique<Scene>();
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(TEXTURE_FORMAT);
        const auto start = std::chrono::steady_clock::now();
        if (!scene->LoadWorldFile(path.c_str(), 8)) {
            return false;
        }
        loads.push_back(Seconds(start));
        out->meshes = scene->meshCount;
        out->objects = scene->objectCount;
        out->models = scene->modelCount;
        out->textures = scene->textureCount;
        out->pairs = scene->attributeCount;
        scene.reset();
        staged.emplace_back();
        if (!StagedLoad(device, path, &staged.back())) {
            return false;
        }
    }
    std::sort(staged.begin(), staged.end(), [](const Stages& a, const Stages& b) { return a.Total() < b.Total(); });
    out->loadSeconds = corvane::bench::Median(loads);
    out->stages = staged[kRuns / 2];
    return true;
}

void Print(const WorldFigures& w)
{
    const Stages& s = w.stages;
    std::printf("%s: %u meshes, %u objects, %u models, %u textures, %u attribute pairs, %llu faces\n", w.name.c_str(),
                w.meshes, w.objects, w.models, w.textures, w.pairs, static_cast<unsigned long long>(s.faces));
    const struct {
        const char* stage;
        double seconds;
    } lines[] = {{"reader", s.reader},
                 {"materials and textures", s.materialsAndTextures},
                 {"triangulation", s.triangulation},
                 {"weld", s.weld},
                 {"vertex-cache order", s.vertexCache},
                 {"progressive mesh", s.progressive},
                 {"entities", s.entities}};
    for (const auto& line : lines) {
        std::printf("  %-24s %9.1f ms\n", line.stage, line.seconds * 1000);
    }
    std::printf("  %-24s %9.1f ms\n", "sum of the stages", s.Total() * 1000);
    std::printf("  %-24s %9.1f ms\n", "Scene::LoadWorldFile", w.loadSeconds * 1000);
}

} // namespace

int main()
{
    corvane::bench::TargetReport report;
    corvane::bench::BenchDevice bench(64, 64);
    if (bench.Device() == nullptr) {
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "corvane-scene-load-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path folder = pattern;
    const double residentBefore = PeakResidentMegabytes();
    std::vector<WorldFigures> worlds(2);
    const bool written = WriteWorldInChild(folder);
    const bool measured =
        written && MeasureWorld(bench.Device(), "terrain.zol", (DATA / "terrain.zol").string(), &worlds[0]) &&
        MeasureWorld(bench.Device(), "generated world", (folder / "generated.zol").string(), &worlds[1]);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (!measured) {
        std::fprintf(stderr, "a world could not be written or loaded\n");
        return 1;
    }
    for (const WorldFigures& world : worlds) {
        Print(world);
    }
    std::printf("peak resident: %.1f MB before loading, %.1f MB after\n", residentBefore, PeakResidentMegabytes());

    for (const WorldFigures& world : worlds) {
        const double base = world.stages.reader + world.stages.Pipeline();
        report.AtMost(world.name + ": conversion added to reader and mesh pipeline", (world.loadSeconds - base) / base,
                      0.25);
    }
    report.AtLeast("generated world: faces", double(worlds[1].stages.faces), 1e6);
    return report.Finish();
}
