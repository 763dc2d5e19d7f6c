// Times the loading of .x files against assimp's aiImportFile (no post-processing): every
// .x file of the shared corpus, a generated grid of about one million faces in text and
// binary form, and a generated binary file whose vertices are one per face corner (as
// some exporters write them). Each file is loaded raw through D3DXLoadMeshHierarchyFromXA
// with a plain allocator and through HierarchyModel (which welds and orders every mesh
// for the vertex cache), in interleaved runs; the figures are medians. Verdict lines: the
// raw load at most 1.0 times assimp's, through HierarchyModel at most 2 times.
#include "bench/support/BenchDevice.h"
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "scene/HierarchyModel.h"
#include "tests/support/PlainAllocator.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Generates its input files in a temporary folder, gathers the corpus files, and runs three
// loaders over each file through Seconds, which yields a time and a success flag. The Put
// functions append binary .x tokens to a string; PutFrameWithMesh strings them into a whole frame,
// and WriteGrid and WriteCornerGrid fill the BinaryMesh it takes. main has to write the grids
// before the timing loop and removes their folder only after it. The first run of each loader
// decides both the number of runs and whether its ratio is judged.
constexpr double kRawLimit = 1.0;
constexpr double kModelLimit = 2.0;

// The bytes go out in memory order, which matches the little-endian order of binary .x files as
// long as the host is little-endian too.
void PutWord(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

void PutDword(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// A name token is its code 1, the length in bytes, then the characters without a terminator:
// "Mesh" takes 2 + 4 + 4 = 10 bytes.
void PutName(std::string& out, const char* name)
{
    PutWord(out, 1);
    PutDword(out, static_cast<uint32_t>(std::strlen(name)));
    out += name;
}

// An integer list token is its code 6, the number of values, then the values; a lone count is
// written as a list of one.
void PutIntegers(std::string& out, const std::vector<uint32_t>& values)
{
    PutWord(out, 6);
    PutDword(out, static_cast<uint32_t>(values.size()));
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

// Laid out like the integer list but with code 7. The values are 32-bit floats, so the file header
// has to end in 0032, the float size in bits.
void PutFloats(std::string& out, const std::vector<float>& values)
{
    PutWord(out, 7);
    PutDword(out, static_cast<uint32_t>(values.size()));
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

// One triangle mesh in binary tokens: positions and texture coordinates per vertex,
// normals indexed per corner.
struct BinaryMesh {
    // Flat arrays: three floats a position or normal, two a texture coordinate, so the element
    // counts in the file come from dividing the sizes by 3 or 2.
    std::vector<float> positions, texcoords, normals;
    // Both lists must have the same length, since corner i of faces takes the normal at entry i of
    // normalFaces.
    std::vector<uint32_t> faces, normalFaces; // three indices a triangle
};

// The face count and the faces share one integer token, each face led by its corner count. Corners
// {0,2,1, 1,2,3} become 2, 3,0,2,1, 3,1,2,3, nine integers. The size of corners must be a multiple
// of 3, because the loop reads three at a time.
void PutFaceList(std::string& out, const std::vector<uint32_t>& corners)
{
    std::vector<uint32_t> list = {static_cast<uint32_t>(corners.size() / 3)};
    for (size_t f = 0; f < corners.size(); f += 3) {
        list.insert(list.end(), {3, corners[f], corners[f + 1], corners[f + 2]});
    }
    PutIntegers(out, list);
}

// A frame named frameName holding the mesh.
void PutFrameWithMesh(std::string& out, const char* frameName, const char* meshName, const BinaryMesh& mesh)
{
    PutName(out, "Frame");
    PutName(out, frameName);
    // Codes 10 and 11 are the opening and closing brace. Each 10 written here needs its 11 further
    // down, or the objects after it would nest wrongly.
    PutWord(out, 10);
    PutName(out, "FrameTransformMatrix");
    PutWord(out, 10);
    std::vector<float> identity(16, 0.0f);
    // A step of 5 walks the diagonal of the 4 x 4 matrix: elements 0, 5, 10 and 15.
    for (int i = 0; i < 16; i += 5) {
        identity[i] = 1.0f;
    }
    PutFloats(out, identity);
    PutWord(out, 11);
    PutName(out, "Mesh");
    PutName(out, meshName);
    PutWord(out, 10);
    // The mesh's own data must come first and in this order: vertex count, positions, face count
    // with faces. The nested normals and texture coordinates follow it.
    PutIntegers(out, {static_cast<uint32_t>(mesh.positions.size() / 3)});
    PutFloats(out, mesh.positions);
    PutFaceList(out, mesh.faces);
    PutName(out, "MeshNormals");
    PutWord(out, 10);
    PutIntegers(out, {static_cast<uint32_t>(mesh.normals.size() / 3)});
    PutFloats(out, mesh.normals);
    PutFaceList(out, mesh.normalFaces);
    PutWord(out, 11);
    PutName(out, "MeshTextureCoords");
    PutWord(out, 10);
    PutIntegers(out, {static_cast<uint32_t>(mesh.texcoords.size() / 2)});
    PutFloats(out, mesh.texcoords);
    // Three closing braces in a row: the texture coordinates, the mesh and the frame.
    PutWord(out, 11);
    PutWord(out, 11);
    PutWord(out, 11);
}

// Gives 0 to 1.5 in steps of 0.25; for (3, 4) it is 0.25 * (12 % 7) = 1.25. It depends on the
// coordinates alone, so a grid point written several times gets exactly the same position each
// time, which joining by position relies on.
float GridHeight(int x, int y) { return 0.25f * static_cast<float>((x * y) % 7); }

// A grid of side x side quads split into triangles, with normals and texture coordinates,
// written as a text and as a binary .x file.
void WriteGrid(int side, const std::string& textPath, const std::string& binaryPath)
{
    // A row of side quads has side + 1 points, so row y starts at vertex y * points.
    const int points = side + 1;
    BinaryMesh mesh;
    for (int y = 0; y < points; ++y) {
        for (int x = 0; x < points; ++x) {
            mesh.positions.insert(mesh.positions.end(),
                                  {static_cast<float>(x), GridHeight(x, y), static_cast<float>(y)});
            mesh.texcoords.insert(mesh.texcoords.end(), {static_cast<float>(x) / side, static_cast<float>(y) / side});
        }
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // a and b are the quad's corners in row y, c and d those in row y + 1, and the two
            // triangles share the edge from b to c. With side 2, so 3 points a row, the first quad
            // gives 0,3,1 and 1,3,4.
            const uint32_t a = static_cast<uint32_t>(y * points + x), b = a + 1, c = a + points, d = c + 1;
            mesh.faces.insert(mesh.faces.end(), {a, c, b, b, c, d});
        }
    }
    // One upward normal serves all corners, so no vertex carries two different normals, and the
    // normal faces are zeros, one for each entry of faces.
    mesh.normals = {0, 1, 0};
    mesh.normalFaces.assign(mesh.faces.size(), 0);
    const uint32_t vertexCount = static_cast<uint32_t>(mesh.positions.size() / 3);
    const uint32_t faceCount = static_cast<uint32_t>(mesh.faces.size() / 3);

    std::string text =
        "xof 0303txt 0032\nFrame Grid {\n FrameTransformMatrix {\n  "
        "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0."
        "000000,0.000000,0.000000,1.000000;;\n }\n Mesh grid {\n";
    // Large enough for the lines formatted below: with side 708 a coordinate takes at most 10
    // characters and an index 6.
    char line[128];
    text += std::to_string(vertexCount) + ";\n";
    for (uint32_t v = 0; v < vertexCount; ++v) {
        // Each vector ends its own members with semicolons; after that a comma leads on to the
        // next element, and a second semicolon closes the array.
        std::snprintf(line, sizeof(line), "%f;%f;%f;%s\n", mesh.positions[3 * v], mesh.positions[3 * v + 1],
                      mesh.positions[3 * v + 2], v + 1 < vertexCount ? "," : ";");
        text += line;
    }
    text += std::to_string(faceCount) + ";\n";
    for (uint32_t f = 0; f < faceCount; ++f) {
        std::snprintf(line, sizeof(line), "3;%u,%u,%u;%s\n", mesh.faces[3 * f], mesh.faces[3 * f + 1],
                      mesh.faces[3 * f + 2], f + 1 < faceCount ? "," : ";");
        text += line;
    }
    text += "  MeshNormals {\n1;\n0.000000;1.000000;0.000000;;\n" + std::to_string(faceCount) + ";\n";
    for (uint32_t f = 0; f < faceCount; ++f) {
        text += f + 1 < faceCount ? "3;0,0,0;,\n" : "3;0,0,0;;\n";
    }
    text += "  }\n  MeshTextureCoords {\n" + std::to_string(vertexCount) + ";\n";
    for (uint32_t v = 0; v < vertexCount; ++v) {
        // Six decimals round the texture coordinates (1 / 708 becomes 0.001412), while the
        // positions, whole numbers and quarters, are written exactly.
        std::snprintf(line, sizeof(line), "%f;%f;%s\n", mesh.texcoords[2 * v], mesh.texcoords[2 * v + 1],
                      v + 1 < vertexCount ? "," : ";");
        text += line;
    }
    text += "  }\n }\n}\n";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(textPath, std::ios::binary) << text;

    // The header is exactly 16 bytes and the first token follows at once; a line break as in the
    // text form would be read as part of a token.
    std::string binary = "xof 0303bin 0032";
    PutFrameWithMesh(binary, "Grid", "grid", mesh);
    std::ofstream(binaryPath, std::ios::binary) << binary;
}

// The same kind of grid as meshes of `rows` rows each, in frames of their own, whose
// vertices are one per face corner, each with the normal of its face: no two faces share a
// vertex, so the loader's adjacency has to join them by position.
void WriteCornerGrid(int side, int rows, const std::string& path)
{
    std::string binary = "xof 0303bin 0032";
    // Rounds the number of strips up, and the min below cuts the last one short: side 100 with 40
    // rows gives strips of 40, 40 and 20 rows.
    for (int strip = 0; strip * rows < side; ++strip) {
        BinaryMesh mesh;
        for (int y = strip * rows; y < std::min(side, (strip + 1) * rows); ++y) {
            for (int x = 0; x < side; ++x) {
                // Same diagonal and winding as in WriteGrid, but as grid coordinates rather than
                // vertex indices.
                const int corners[2][3][2] = {{{x, y}, {x, y + 1}, {x + 1, y}},
                                              {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}}};
                for (const auto& triangle : corners) {
                    float p[3][3];
                    for (int k = 0; k < 3; ++k) {
                        const int cx = triangle[k][0], cy = triangle[k][1];
                        p[k][0] = static_cast<float>(cx);
                        p[k][1] = GridHeight(cx, cy);
                        p[k][2] = static_cast<float>(cy);
                        // Taken before the position is appended, so it is the index of the new
                        // vertex; faces simply counts 0, 1, 2 and so on.
                        const uint32_t vertex = static_cast<uint32_t>(mesh.positions.size() / 3);
                        mesh.positions.insert(mesh.positions.end(), p[k], p[k] + 3);
                        mesh.texcoords.insert(mesh.texcoords.end(),
                                              {static_cast<float>(cx) / side, static_cast<float>(cy) / side});
                        mesh.faces.push_back(vertex);
                    }
                    // The normal is the cross product of two edges from the first corner. For both
                    // triangles its y component comes to 1 whatever the heights, so it points
                    // upward and its length is at least 1, which keeps the division below defined.
                    const float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                    const float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                  e1[0] * e2[1] - e1[1] * e2[0]};
                    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    // Read before the push, so it is the index of the normal about to be added;
                    // all three corners then refer to it.
                    const uint32_t normal = static_cast<uint32_t>(mesh.normals.size() / 3);
                    for (float& c : n) {
                        mesh.normals.push_back(c / length);
                    }
                    mesh.normalFaces.insert(mesh.normalFaces.end(), {normal, normal, normal});
                }
            }
        }
        const std::string name = "strip" + std::to_string(strip);
        PutFrameWithMesh(binary, name.c_str(), name.c_str(), mesh);
    }
    std::ofstream(path, std::ios::binary) << binary;
}

// What assimp reads of a file that our loader reads past (skinning and animation).
std::string AssimpExtras(const aiScene* scene)
{
    // Bones are counted mesh by mesh, so one listed in two meshes counts twice. With no bones and
    // no animations the result stays empty, and main then prints no note.
    unsigned bones = 0, channels = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        bones += scene->mMeshes[m]->mNumBones;
    }
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        channels += scene->mAnimations[a]->mNumChannels;
    }
    std::string extras;
    if (bones > 0) {
        extras += "skin weights of " + std::to_string(bones) + " bones";
    }
    if (scene->mNumAnimations > 0) {
        extras += extras.empty() ? "" : ", ";
        extras += std::to_string(scene->mNumAnimations) + " animation set(s) of " + std::to_string(channels) +
                  " frame tracks";
    }
    return extras;
}

// label names the file in the table, the verdicts and the command-line filter; path is what the
// loaders open.
struct Case {
    std::string label;
    std::string path;
};

// The corpus: every file whose name ends in .x (any case) or that starts as an .x file.
std::vector<Case> CorpusFiles(const std::string& folder)
{
    std::vector<Case> cases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        // Zeroed first, so that a file shorter than four bytes fails the comparison instead of
        // being compared with leftover memory.
        char magic[4] = {};
        std::ifstream(entry.path(), std::ios::binary).read(magic, 4);
        if (extension != ".x" && std::memcmp(magic, "xof ", 4) != 0) {
            continue;
        }
        cases.push_back({std::filesystem::relative(entry.path(), folder).string(), entry.path().string()});
    }
    // Directory iteration has no specified order; sorting makes the report list the files alike
    // from run to run.
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.label < b.label; });
    return cases;
}

// Times a single call on a clock that never goes back. A failed call is timed like any other, and
// only *ok tells it apart.
double Seconds(const std::function<bool()>& work, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    using corvane::bench::Median;
    const corvane::bench::BenchDevice benchDevice(16, 16);
    IDirect3DDevice9* device = benchDevice.Device();
    // Leaving here, before the folder is created, means there is nothing to remove.
    if (device == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_xfile_bench";
    std::filesystem::create_directories(folder);
    const std::string gridText = (folder / "grid_text.x").string();
    const std::string gridBinary = (folder / "grid_binary.x").string();
    const std::string cornerGrid = (folder / "corner_grid.x").string();
    // 708 quads a side give 709 * 709 = 502,681 vertices and 2 * 708 * 708 = 1,002,528 faces. The
    // labels below spell out such counts by hand, so they must change together with these
    // arguments.
    WriteGrid(708, gridText, gridBinary);
    // Strips of 40 rows keep each mesh below 65,536 vertices, which HierarchyModel needs
    // with the 16-bit indices of D3DXMESH_MANAGED.
    WriteCornerGrid(240, 40, cornerGrid);

    std::vector<Case> cases = CorpusFiles(std::string(CORVANE_SHARED_DIR) + "/data/x");
    cases.push_back({"grid 1,002,528 faces (text)", gridText});
    cases.push_back({"grid 1,002,528 faces (binary)", gridBinary});
    cases.push_back({"grid 115,200 faces in 6 meshes, a vertex per corner (binary)", cornerGrid});
    // An optional argument: a part of the names of the files to run.
    if (argc > 1) {
        // The match is case-sensitive and covers the generated grids too, which are written even
        // when the filter then drops them.
        std::erase_if(cases, [&](const Case& c) { return c.label.find(argv[1]) == std::string::npos; });
    }

    std::printf(
        "Raw: D3DXLoadMeshHierarchyFromXA with a plain allocator; it also triangulates, splits vertices by normal,\n"
        "builds each mesh's adjacency and device mesh, which assimp's import without post-processing does not.\n"
        "Model: HierarchyModel::LoadFromFile with D3DXMESH_MANAGED, as the Scene loads models; it also welds and\n"
        "orders every mesh for the vertex cache, and refuses meshes of more than 65,535 vertices (16-bit "
        "indices).\n\n");
    std::printf("%-62s %10s %10s %10s %7s %7s\n", "file", "raw (ms)", "model (ms)", "assimp (ms)", "raw/as", "mod/as");
    corvane::testing::PlainAllocator allocator;
    corvane::bench::TargetReport report;
    for (const Case& c : cases) {
        auto raw = [&] {
            LPD3DXFRAME root = nullptr;
            if (FAILED(D3DXLoadMeshHierarchyFromXA(c.path.c_str(), D3DXMESH_MANAGED, device, &allocator, nullptr, &root,
                                                   nullptr))) {
                return false;
            }
            // Freeing is part of the timed work for all three loaders: here, at the end of the
            // scope for HierarchyModel, and through aiReleaseImport for assimp.
            D3DXFrameDestroy(root, &allocator);
            return true;
        };
        auto model = [&] {
            HierarchyModel loaded;
            return SUCCEEDED(loaded.LoadFromFile(c.path.c_str(), D3DXMESH_MANAGED, device));
        };
        std::string extras;
        auto assimp = [&] {
            const aiScene* scene = aiImportFile(c.path.c_str(), 0);
            if (scene == nullptr) {
                return false;
            }
            // Has to run before the release, which frees the scene.
            extras = AssimpExtras(scene);
            aiReleaseImport(scene);
            return true;
        };
        // One run of each decides how many runs fit in about half a second a side.
        bool rawLoads = false, modelLoads = false, assimpLoads = false;
        // These first runs stay in the lists and count towards the medians.
        std::vector<double> rawTimes = {Seconds(raw, &rawLoads)};
        std::vector<double> modelTimes = {Seconds(model, &modelLoads)};
        std::vector<double> assimpTimes = {Seconds(assimp, &assimpLoads)};
        const double slowest = std::max({rawTimes[0], modelTimes[0], assimpTimes[0]});
        // A slowest load of 0.04 s gives 0.5 / 0.04 = 12 runs, one of 1 s is raised to 3, and one
        // of 0.01 s is cut from 50 to 31. The floor of 1e-6 rules out a division by zero and keeps
        // the quotient within an int.
        const int runs = std::clamp(static_cast<int>(0.5 / std::max(slowest, 1e-6)), 3, 31);
        // Only receives the results of the repeats; the verdicts go by the flags of the first
        // runs.
        bool ok = true;
        // Taking the loaders in turn spreads a slow spell of the machine over all three instead of
        // charging it to one.
        for (int run = 1; run < runs; ++run) {
            rawTimes.push_back(Seconds(raw, &ok));
            modelTimes.push_back(Seconds(model, &ok));
            assimpTimes.push_back(Seconds(assimp, &ok));
        }
        const double rawMs = Median(rawTimes) * 1e3, modelMs = Median(modelTimes) * 1e3;
        const double assimpMs = Median(assimpTimes) * 1e3;
        std::printf("%-62s %10.2f %10.2f %10.2f %7.2f %7.2f\n", c.label.c_str(), rawMs, modelMs, assimpMs,
                    rawMs / assimpMs, modelMs / assimpMs);
        if (!extras.empty()) {
            std::printf("    assimp also reads what our loader reads past: %s\n", extras.c_str());
        }
        // Each figure needs both of its sides to read the file; a failure to read is reported.
        auto verdict = [&](const char* what, const char* ours, bool oursLoads, double ratio, double limit) {
            const std::string figure = std::string(".x ") + what + " / assimp, " + c.label;
            if (oursLoads && assimpLoads) {
                report.AtMost(figure, ratio, limit);
                return;
            }
            // Reached only when at least one side failed, so the last alternative means that
            // assimp alone did.
            const std::string reason = !oursLoads && !assimpLoads
                                           ? std::string("neither ") + ours + " nor assimp reads it"
                                       : !oursLoads ? std::string(ours) + " refuses it, assimp reads it"
                                                    : std::string("assimp refuses it, ") + ours + " reads it";
            std::printf("    %s: %s (times are of the failed attempts)\n", what, reason.c_str());
            report.NotMeasured(figure, reason);
        };
        verdict("raw load", "our loader", rawLoads, rawMs / assimpMs, kRawLimit);
        verdict("HierarchyModel load", "HierarchyModel", modelLoads, modelMs / assimpMs, kModelLimit);
    }
    // The loaders open the grids by path on each run, so the folder must last until the loop is
    // done.
    std::filesystem::remove_all(folder);
    return report.Finish();
}
