// Mesh pipeline benchmark: every mesh of the shared mesh folder and a generated grid of
// a million faces go through the world-mesh pipeline of Mesh (build, weld, vertex-cache
// order, progressive mesh, second vertex-cache order). Prints per stage the time and the
// peak resident memory, the cache miss ratios beside meshoptimizer's optimizeVertexCache,
// D3DXGeneratePMesh's time beside meshoptimizer's simplify, and the progressive mesh's
// error at 10% and 1% of the faces beside meshoptimizer's at the same face counts.
// Verdict lines: on every shared mesh, generation at most 3 times meshoptimizer's
// simplification and the error at 10% at most 1.25 times its error; the grid through the
// whole pipeline in at most 2.5 s.
//
// The device is the recording stand-in of the mesh tests: the pipeline never draws.
#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/mesh_pipeline/Hausdorff.h"
#include "bench/support/Targets.h"
#include "tests/support/ObjReader.h"
#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/normals.h"
#include "platform/d3dx9/mesh/vertex_cache.h"
#include "scene/Mesh.h"
#include "tests/support/RecordingDevice.h"

namespace {

using Clock = std::chrono::steady_clock;
using corvane::bench::TriangleSoup;
using corvane::testing::ObjMesh;
using corvane::testing::ObjVertex;

constexpr uint32_t kHausdorffSamples = 200000;
constexpr double kGenerationLimit = 3.0; // times meshoptimizer's simplify to 50 faces
constexpr double kErrorLimit = 1.25;     // times meshoptimizer's error at 10% of the faces
constexpr double kPipelineLimit = 2.5;   // seconds for the grid of a million faces
constexpr uint32_t kGridSide = 709;      // 1,002,528 faces

// Exposes the objects of a Mesh to the benchmark.
class BenchMesh : public Mesh {
public:
    ID3DXMesh* Plain() { return mesh; }
    ID3DXPMesh* Progressive() { return pmesh; }
    DWORD* AdjacencyData() { return static_cast<DWORD*>(adjacency->GetBufferPointer()); }
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The shortest of a few runs of each of two pieces of work, run in turn (A B A B ...), so
// that the load of a shared machine disturbs their ratio less.
constexpr int kTimingRuns = 5;
template <typename WorkA, typename WorkB>
std::pair<double, double> FastestOfEach(WorkA&& a, WorkB&& b)
{
    double fastestA = INFINITY, fastestB = INFINITY;
    for (int run = 0; run < kTimingRuns; ++run) {
        auto start = Clock::now();
        a();
        fastestA = std::min(fastestA, Seconds(start));
        start = Clock::now();
        b();
        fastestB = std::min(fastestB, Seconds(start));
    }
    return {fastestA, fastestB};
}

// Peak resident memory since the last reset, in MiB (VmHWM, reset through clear_refs).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

ObjMesh Grid(uint32_t side)
{
    ObjMesh grid;
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            const float fx = float(x) / float(side - 1), fy = float(y) / float(side - 1);
            grid.vertices.push_back({fx, fy, 0.05f * std::sin(fx * 12.0f) * std::cos(fy * 9.0f), 0, 0, 0, fx, fy});
        }
    }
    for (uint32_t y = 0; y + 1 < side; ++y) {
        for (uint32_t x = 0; x + 1 < side; ++x) {
            const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    }
    return grid;
}

void SmoothNormals(ObjMesh& mesh)
{
    using namespace corvane::mesh;
    const VertexArray view{reinterpret_cast<const uint8_t*>(mesh.vertices.data()), uint32_t(mesh.vertices.size()),
                           sizeof(ObjVertex)};
    ComputeVertexNormals(reinterpret_cast<uint8_t*>(mesh.vertices.data()), view.count, sizeof(ObjVertex), 12,
                         {mesh.indices.data(), uint32_t(mesh.indices.size() / 3)}, PointRepsByPosition(view, 0.0f));
}

// The faces and (used) positions of a mesh object's first `faces` faces.
TriangleSoup SoupOf(ID3DXBaseMesh* object, uint32_t faces)
{
    TriangleSoup soup;
    void* vertexData = nullptr;
    void* indexData = nullptr;
    object->LockVertexBuffer(D3DLOCK_READONLY, &vertexData);
    object->LockIndexBuffer(D3DLOCK_READONLY, &indexData);
    const bool is32 = (object->GetOptions() & D3DXMESH_32BIT) != 0;
    const uint32_t stride = object->GetNumBytesPerVertex();
    std::vector<uint32_t> newIndex(object->GetNumVertices(), UINT32_MAX);
    for (uint32_t i = 0; i < faces * 3; ++i) {
        const uint32_t v = is32 ? static_cast<uint32_t*>(indexData)[i] : static_cast<uint16_t*>(indexData)[i];
        if (newIndex[v] == UINT32_MAX) {
            newIndex[v] = uint32_t(soup.positions.size() / 3);
            const float* p = reinterpret_cast<const float*>(static_cast<uint8_t*>(vertexData) + size_t(v) * stride);
            soup.positions.insert(soup.positions.end(), p, p + 3);
        }
        soup.indices.push_back(newIndex[v]);
    }
    object->UnlockIndexBuffer();
    object->UnlockVertexBuffer();
    return soup;
}

// The same soup reduced to the given index list over its own positions.
TriangleSoup Reindexed(const TriangleSoup& full, const std::vector<uint32_t>& indices)
{
    TriangleSoup soup;
    std::vector<uint32_t> newIndex(full.positions.size() / 3, UINT32_MAX);
    for (uint32_t v : indices) {
        if (newIndex[v] == UINT32_MAX) {
            newIndex[v] = uint32_t(soup.positions.size() / 3);
            soup.positions.insert(soup.positions.end(), full.positions.begin() + 3 * v,
                                  full.positions.begin() + 3 * v + 3);
        }
        soup.indices.push_back(newIndex[v]);
    }
    return soup;
}

struct Stage {
    const char* name;
    double seconds, peakMiB;
};

// World files are in units where 0.001 is a small distance: every mesh is scaled to a
// bounding-box diagonal of 100 so that the pipeline's 0.001 tolerances mean the same.
void ScaleToWorldUnits(ObjMesh& mesh)
{
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const ObjVertex& v : mesh.vertices) {
        const float p[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    const float diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
    const float scale = diagonal > 0 ? 100.0f / diagonal : 1.0f;
    for (ObjVertex& v : mesh.vertices) {
        v.x = (v.x - lo[0]) * scale;
        v.y = (v.y - lo[1]) * scale;
        v.z = (v.z - lo[2]) * scale;
    }
}

// kinds of meshes: the shared scans, which the ratio targets cover, and the grid, which
// the pipeline time target covers.
enum class MeshKind { kShared, kGrid };

// Every mesh is timed before any error is measured: the error measurement's large
// allocations would otherwise leave the heap in a state that slows the next mesh's timing.
enum class Pass { kTiming, kError };

// The Hausdorff error of the progressive mesh at 10% and 1% of the faces beside
// meshoptimizer's simplification of the same welded, ordered faces to the same counts.
void MeasureError(const std::string& name, MeshKind kind, uint32_t faces, const TriangleSoup& welded,
                  const TriangleSoup& ordered, double diagonal, ID3DXPMesh* pmesh, corvane::bench::TargetReport& report)
{
    std::vector<uint32_t> simplified(ordered.indices.size());
    for (double fraction : {0.10, 0.01}) {
        const uint32_t target = uint32_t(faces * fraction);
        auto start = Clock::now();
        pmesh->SetNumFaces(target);
        const double levelSeconds = Seconds(start);
        const uint32_t pmFaces = pmesh->GetNumFaces();
        const TriangleSoup lod = SoupOf(pmesh, pmFaces);
        const double pmError = corvane::bench::HausdorffDistance(welded, lod, kHausdorffSamples) / diagonal;
        start = Clock::now();
        const size_t count = meshopt_simplify(simplified.data(), ordered.indices.data(), ordered.indices.size(),
                                              ordered.positions.data(), ordered.positions.size() / 3, 12,
                                              size_t(pmFaces) * 3, FLT_MAX, 0, nullptr);
        const double simplifySeconds = Seconds(start);
        simplified.resize(count);
        const double referenceError =
            corvane::bench::HausdorffDistance(welded, Reindexed(ordered, simplified), kHausdorffSamples) / diagonal;
        simplified.resize(ordered.indices.size());
        std::printf(
            "  %4.0f%%: PM %6u faces error %.5f (SetNumFaces %.4f s) | meshopt %6zu faces error %.5f in %.3f s"
            " | ratio %.2f\n",
            fraction * 100, pmFaces, pmError, levelSeconds, count / 3, referenceError, simplifySeconds,
            pmError / referenceError);
        if (kind == MeshKind::kShared && fraction == 0.10) {
            report.AtMost("error at 10% of the faces / meshopt, " + name, pmError / referenceError, kErrorLimit);
        }
    }
    pmesh->SetNumFaces(UINT32_MAX);
}

void Run(const std::string& name, ObjMesh obj, MeshKind kind, Pass pass, corvane::bench::TargetReport& report)
{
    corvane::testing::RecordingDevice device;
    ScaleToWorldUnits(obj);
    SmoothNormals(obj);
    const uint32_t faces = uint32_t(obj.indices.size() / 3);
    const uint32_t vertices = uint32_t(obj.vertices.size());
    const uint32_t indexSize = vertices > 65536 ? 4 : 2;
    std::vector<Stage> stages;
    BenchMesh mesh;

    auto stage = [&](const char* label, auto&& work) {
        ResetPeakMemory();
        const auto start = Clock::now();
        const HRESULT hr = work();
        stages.push_back({label, Seconds(start), PeakMemoryMiB()});
        if (FAILED(hr)) {
            std::printf("  %s failed: 0x%08X\n", label, unsigned(hr));
        }
    };

    stage("build", [&] {
        mesh.SetDataFormat(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, indexSize);
        mesh.AddVertices(vertices, obj.vertices.data());
        const int32_t first = mesh.AddFaces(faces, nullptr, 0);
        if (indexSize == 4) {
            std::copy(obj.indices.begin(), obj.indices.end(), static_cast<uint32_t*>(mesh.GetFaces()) + 3 * first);
        } else {
            std::copy(obj.indices.begin(), obj.indices.end(), static_cast<uint16_t*>(mesh.GetFaces()) + 3 * first);
        }
        return mesh.BuildMesh(D3DXMESH_MANAGED, &device, true);
    });
    stage("weld", [&] { return mesh.WeldVertices(0, nullptr); });

    const TriangleSoup welded = SoupOf(mesh.Plain(), mesh.GetNumFaces());
    const double diagonal = corvane::bench::BoundingBoxDiagonal(welded);
    const uint32_t weldedVertices = mesh.GetNumVertices();
    const corvane::mesh::TriangleArray weldedFaces{welded.indices.data(), faces};
    const uint32_t soupVertices = uint32_t(welded.positions.size() / 3);
    const double acmrBefore16 = corvane::mesh::AverageCacheMissRatio(weldedFaces, soupVertices, 16);
    const double acmrBefore32 = corvane::mesh::AverageCacheMissRatio(weldedFaces, soupVertices, 32);
    std::vector<uint32_t> reference(welded.indices.size());
    auto start = Clock::now();
    meshopt_optimizeVertexCache(reference.data(), welded.indices.data(), welded.indices.size(), soupVertices);
    const double referenceSeconds = Seconds(start);
    const double referenceAcmr16 = corvane::mesh::AverageCacheMissRatio({reference.data(), faces}, soupVertices, 16);
    const double referenceAcmr32 = corvane::mesh::AverageCacheMissRatio({reference.data(), faces}, soupVertices, 32);

    stage("vertex cache", [&] { return mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
    const TriangleSoup ordered = SoupOf(mesh.Plain(), faces);
    const double acmr16 = corvane::mesh::AverageCacheMissRatio({ordered.indices.data(), faces}, soupVertices, 16);
    const double acmr32 = corvane::mesh::AverageCacheMissRatio({ordered.indices.data(), faces}, soupVertices, 32);

    // D3DXGeneratePMesh alone, on the cleaned mesh the stage below simplifies, in turn with
    // meshoptimizer's simplification of the same welded, ordered faces.
    std::vector<uint32_t> simplified(ordered.indices.size());
    double generationSeconds = 0, referenceMinimumSeconds = 0;
    if (pass == Pass::kTiming) {
        std::vector<DWORD> cleanedAdjacency(size_t(faces) * 3);
        ID3DXMesh* source = nullptr;
        if (SUCCEEDED(D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh.Plain(), mesh.AdjacencyData(), &source,
                                    cleanedAdjacency.data(), nullptr))) {
            std::tie(generationSeconds, referenceMinimumSeconds) = FastestOfEach(
                [&] {
                    ID3DXPMesh* alone = nullptr;
                    D3DXGeneratePMesh(source, cleanedAdjacency.data(), nullptr, nullptr, 50, D3DXMESHSIMP_FACE, &alone);
                    if (alone) {
                        alone->Release();
                    }
                },
                [&] {
                    meshopt_simplify(simplified.data(), ordered.indices.data(), ordered.indices.size(),
                                     ordered.positions.data(), ordered.positions.size() / 3, 12, 150, FLT_MAX, 0,
                                     nullptr);
                });
            source->Release();
        }
    }
    stage("progressive mesh", [&] { return mesh.GeneratePMesh(nullptr, nullptr, 50, D3DXMESHSIMP_FACE, true); });
    stage("vertex cache 2", [&] { return mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
    ID3DXPMesh* pmesh = mesh.Progressive();
    if (!pmesh) {
        return;
    }
    const TriangleSoup base = SoupOf(pmesh, pmesh->GetNumFaces());
    const uint32_t baseFaces = uint32_t(base.indices.size() / 3);
    const uint32_t baseVertices = uint32_t(base.positions.size() / 3);
    const double acmrPm16 = corvane::mesh::AverageCacheMissRatio({base.indices.data(), baseFaces}, baseVertices, 16);
    const double acmrPm32 = corvane::mesh::AverageCacheMissRatio({base.indices.data(), baseFaces}, baseVertices, 32);

    if (pass == Pass::kError) {
        std::printf("\n%s: error of the progressive mesh beside meshoptimizer's at the same face counts\n",
                    name.c_str());
        MeasureError(name, kind, faces, welded, ordered, diagonal, pmesh, report);
        return;
    }
    double total = 0;
    std::printf("\n%s: %u faces, %u vertices (%u after weld)\n", name.c_str(), faces, vertices, weldedVertices);
    for (const Stage& s : stages) {
        total += s.seconds;
        std::printf("  %-18s %8.3f s  peak %7.1f MiB\n", s.name, s.seconds, s.peakMiB);
    }
    std::printf("  %-18s %8.3f s\n", "pipeline", total);
    if (kind == MeshKind::kGrid) {
        report.AtMost(name + " through the whole pipeline", total, kPipelineLimit, " s");
    }
    std::printf(
        "  ACMR fifo16/fifo32: input %.3f/%.3f  ours %.3f/%.3f  meshopt %.3f/%.3f (%.3f s)  "
        "progressive mesh after 2nd order %.3f/%.3f\n",
        acmrBefore16, acmrBefore32, acmr16, acmr32, referenceAcmr16, referenceAcmr32, referenceSeconds, acmrPm16,
        acmrPm32);

    const double generationRatio = generationSeconds / referenceMinimumSeconds;
    std::printf(
        "  D3DXGeneratePMesh to 50 faces %.3f s, meshopt simplify to 50 faces %.3f s (fastest of %d; ratio %.2f); "
        "PM %u..%u faces\n",
        generationSeconds, referenceMinimumSeconds, kTimingRuns, generationRatio, pmesh->GetMinFaces(),
        pmesh->GetMaxFaces());
    if (kind == MeshKind::kShared) {
        report.AtMost("progressive mesh generation / meshopt simplify, " + name, generationRatio, kGenerationLimit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = std::string(CORVANE_SHARED_DIR) + "/data/meshes";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".obj") {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    // Arguments: an optional part of the mesh names to run, then --no-error to skip the
    // error measurement.
    const std::string only = argc > 1 ? argv[1] : "";
    const bool measureError = !(argc > 2 && std::string(argv[2]) == "--no-error");
    corvane::bench::TargetReport report;
    std::vector<std::pair<std::string, ObjMesh>> meshes;
    std::printf(
        "Hausdorff distance: every vertex plus %u area-weighted random points of each mesh, exact "
        "point-to-triangle distances, relative to the bounding-box diagonal.\n",
        kHausdorffSamples);
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (!only.empty() && name.find(only) == std::string::npos) {
            continue;
        }
        ObjMesh obj;
        if (!corvane::testing::ReadObj(path, &obj)) {
            std::printf("%s: cannot be read\n", name.c_str());
            continue;
        }
        meshes.push_back({name, std::move(obj)});
    }
    for (const Pass pass : {Pass::kTiming, Pass::kError}) {
        if (pass == Pass::kError && !measureError) {
            for (const auto& [name, obj] : meshes) {
                report.NotMeasured("error at 10% of the faces / meshopt, " + name, "run with --no-error");
            }
            break;
        }
        for (const auto& [name, obj] : meshes) {
            Run(name, obj, MeshKind::kShared, pass, report);
        }
        if (only.empty() || std::string("grid").find(only) != std::string::npos) {
            const std::string name = "grid " + std::to_string(kGridSide) + " x " + std::to_string(kGridSide);
            Run(name, Grid(kGridSide), MeshKind::kGrid, pass, report);
        }
    }
    return report.Finish();
}
