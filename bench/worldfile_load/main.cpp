// Load speed and memory of the world file reader on a large world: writes a world of
// many meshes (surfaces with indexed triangle lists, unindexed strips and indexed fans,
// positions, normals and two-float coordinates) with the ZOL writer to a temporary
// file, loads it with WorldFileLoader::Load, and compares the load time with a plain
// sequential read of the same file in 64 KiB blocks.
//
// Targets: a load from the page cache takes at most 5 times the plain read of the same
// bytes from the page cache (the aim is 3), each the median of runs that alternate; the
// peak resident memory is at most 4 times the file. The first load of the process, from
// disk into memory the process has never touched, is printed beside them.
//
// Usage: corvane_bench_worldfile_load [megabytes]   (default 220)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "tools/zolwriter/ZolWriter.h"
#include "worldfile/WorldFileLoader.h"

namespace {

constexpr int PAGE_CACHE_RUNS = 5;

constexpr int GRID = 32; // vertices along each side of a surface
constexpr int SURFACES_PER_MESH = 8;

ZolVertex GridVertex(int mesh, int x, int y)
{
    const float fx = static_cast<float>(x) / (GRID - 1);
    const float fy = static_cast<float>(y) / (GRID - 1);
    ZolVertex vertex;
    vertex.position = {static_cast<float>(mesh) + fx, std::sin(fx * 3.0f) * fy, fy};
    vertex.normal = {0, 1, 0};
    vertex.texCoords = {fx, fy};
    return vertex;
}

// One surface of a mesh: kind 0 an indexed triangle list (16-bit entries), kind 1 an
// unindexed triangle strip, kind 2 an indexed triangle fan (32-bit entries).
void AddSurface(int mesh, int kind, std::vector<ZolSurface>& surfaces, std::vector<ZolIndexList>& indexLists,
                std::vector<ZolVertexList>& vertexLists)
{
    ZolSurface surface;
    surface.surfaceFlags =
        ZolWriter::SURFACE_STYLE | ZolWriter::SURFACE_TEXTURE_LAYERS | ZolWriter::SURFACE_MATERIAL_LAYERS;
    surface.style = 1;
    surface.textureLayers = {static_cast<int16_t>(kind)};
    surface.materialLayers = {0};
    surfaces.push_back(surface);

    ZolVertexList vertices{
        0, ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_NORMAL | ZolWriter::VERTEX_TEXCOORDS, {}, {}};
    ZolIndexList indices{0, 0, {}};
    if (kind == 1) {
        vertices.primitive = ZolWriter::PRIMITIVE_STRIP;
        for (int i = 0; i < GRID * GRID; ++i) {
            vertices.vertices.push_back(GridVertex(mesh, i / 2 % GRID, i % 2 + i / (2 * GRID)));
        }
    } else {
        for (int y = 0; y < GRID; ++y) {
            for (int x = 0; x < GRID; ++x) {
                vertices.vertices.push_back(GridVertex(mesh, x, y));
            }
        }
    }
    if (kind == 0) {
        indices = {ZolWriter::PRIMITIVE_LIST | ZolWriter::INDEX_16BIT, 1, {}};
        for (int y = 0; y + 1 < GRID; ++y) {
            for (int x = 0; x + 1 < GRID; ++x) {
                const uint32_t a = static_cast<uint32_t>(y * GRID + x);
                indices.indices.insert(indices.indices.end(), {a, a + GRID, a + 1, a + 1, a + GRID, a + GRID + 1});
            }
        }
    } else if (kind == 2) {
        indices = {ZolWriter::PRIMITIVE_FAN, 1, {}};
        for (uint32_t i = 0; i < GRID * GRID; ++i) {
            indices.indices.push_back(i);
        }
    }
    indexLists.push_back(indices);
    vertexLists.push_back(vertices);
}

bool WriteWorld(const std::string& path, size_t targetBytes)
{
    ZolWriter writer;
    writer.MaterialsChunk({{"ground", {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {}, {}, 1}});
    writer.TexturesChunk({{1, "grass.png", 0, 0, {}}, {1, "rock.png", 0, 0, {}}, {1, "sand.png", 0, 0, {}}});
    for (int mesh = 0; writer.Size() < targetBytes; ++mesh) {
        std::vector<ZolSurface> surfaces;
        std::vector<ZolIndexList> indexLists;
        std::vector<ZolVertexList> vertexLists;
        for (int s = 0; s < SURFACES_PER_MESH; ++s) {
            AddSurface(mesh, (mesh + s) % 3, surfaces, indexLists, vertexLists);
        }
        ZolMesh header;
        header.name = "mesh" + std::to_string(mesh);
        header.componentFlags = ZolWriter::MESH_TRANSFORM | ZolWriter::MESH_BOUNDS;
        writer.MeshChunk(header, surfaces, indexLists, vertexLists);
    }
    return writer.WriteFile(path);
}

// Writes the world in a child process, so that the writer's memory never counts in
// this process's peak.
bool WriteWorldInChild(const std::string& path, size_t targetBytes)
{
    const pid_t child = fork();
    if (child == 0) {
        _exit(WriteWorld(path, targetBytes) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Asks the kernel to forget the file's cached pages, so the next read comes from disk.
void DropFromPageCache(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// One sequential read in 64 KiB blocks; returns the seconds, or -1.
double PlainReadSeconds(const std::string& path)
{
    std::vector<char> block(64 * 1024);
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    const auto start = std::chrono::steady_clock::now();
    while (read(fd, block.data(), block.size()) > 0) {
    }
    const double seconds = Seconds(start);
    close(fd);
    return seconds;
}

struct LoadResult {
    double seconds = 0;
    size_t meshes = 0;
    size_t vertices = 0;
    uint32_t error = 0;
};

LoadResult TimedLoad(const std::string& path)
{
    LoadResult result;
    WorldFileLoader loader;
    const auto start = std::chrono::steady_clock::now();
    try {
        loader.Load(path.c_str(), 0);
    } catch (uint32_t code) {
        result.error = code;
    }
    result.seconds = Seconds(start);
    result.meshes = loader.meshes.size();
    for (const WorldMesh* mesh : loader.meshes) {
        for (uint32_t s = 0; s < mesh->surfaceCount; ++s) {
            result.vertices += mesh->surfaces[s]->vertexCount;
        }
    }
    return result;
}

double PeakResidentMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // ru_maxrss is in KiB
}

} // namespace

int main(int argc, char** argv)
{
    using corvane::bench::Median;
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 220.0;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("corvane-bench-world-" + std::to_string(getpid()) + ".zol"))
            .string();
    if (!WriteWorldInChild(path, static_cast<size_t>(megabytes * 1e6))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::filesystem::remove(path);
        return 1;
    }
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;

    // From disk: the file is dropped from the page cache before each pass.
    DropFromPageCache(path);
    const double diskReadSeconds = PlainReadSeconds(path);
    DropFromPageCache(path);
    const double residentBefore = PeakResidentMegabytes();
    const LoadResult first = TimedLoad(path);
    // From the page cache: plain reads and loads alternate, so that a busy machine slows
    // both alike.
    std::vector<double> readSeconds, loadSeconds;
    uint32_t error = first.error;
    for (int run = 0; run < PAGE_CACHE_RUNS && error == 0; ++run) {
        readSeconds.push_back(PlainReadSeconds(path));
        const LoadResult load = TimedLoad(path);
        loadSeconds.push_back(load.seconds);
        error = load.error;
    }
    const double peak = PeakResidentMegabytes();
    std::filesystem::remove(path);
    if (error != 0) {
        std::fprintf(stderr, "load failed with 0x%08X\n", error);
        return 1;
    }
    const double cachedRead = Median(readSeconds);
    const double cachedLoad = Median(loadSeconds);

    std::printf("world file:          %.1f MB, %zu meshes, %zu vertices\n", fileMegabytes, first.meshes,
                first.vertices);
    std::printf("from disk, the process's first load:\n");
    std::printf("  load time:         %.3f s (%.0f MB/s)\n", first.seconds, fileMegabytes / first.seconds);
    std::printf("  plain 64 KiB read: %.3f s (%.0f MB/s)\n", diskReadSeconds, fileMegabytes / diskReadSeconds);
    std::printf("  load / plain read: %.2f\n", first.seconds / diskReadSeconds);
    std::printf("from the page cache, median of %d:\n", PAGE_CACHE_RUNS);
    std::printf("  load time:         %.3f s (%.0f MB/s)\n", cachedLoad, fileMegabytes / cachedLoad);
    std::printf("  plain 64 KiB read: %.3f s (%.0f MB/s)\n", cachedRead, fileMegabytes / cachedRead);
    std::printf("  load / plain read: %.2f (aim 3)\n", cachedLoad / cachedRead);
    std::printf("peak resident:       %.1f MB before loading, %.1f MB after all loads\n", residentBefore, peak);

    corvane::bench::TargetReport report;
    report.AtMost("world-file load / plain read, from the page cache", cachedLoad / cachedRead, 5.0);
    report.AtMost("peak resident memory / file size", peak / fileMegabytes, 4.0);
    return report.Finish();
}
