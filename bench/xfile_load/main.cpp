// Times D3DXLoadMeshHierarchyFromXA with a plain allocator against assimp's aiImportFile
// (no post-processing) on the largest corpus files and on a generated mesh of about one
// million faces in text and binary form. Prints the median of several runs per file.
#include "bench/support/BenchDevice.h"
#include "bench/support/Timing.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "tests/support/PlainAllocator.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void PutWord(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

void PutDword(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

void PutName(std::string& out, const char* name)
{
    PutWord(out, 1);
    PutDword(out, static_cast<uint32_t>(std::strlen(name)));
    out += name;
}

// A grid of side x side quads split into triangles, with normals and texture coordinates,
// written as text and as binary .x files into folder.
void WriteGrid(int side, const std::string& textPath, const std::string& binaryPath)
{
    const int points = side + 1;
    const uint32_t vertexCount = static_cast<uint32_t>(points * points);
    const uint32_t faceCount = static_cast<uint32_t>(side * side * 2);
    std::vector<float> positions, texcoords;
    std::vector<uint32_t> faces;
    for (int y = 0; y < points; ++y)
        for (int x = 0; x < points; ++x) {
            positions.insert(positions.end(), {static_cast<float>(x), 0.25f * ((x * y) % 7), static_cast<float>(y)});
            texcoords.insert(texcoords.end(), {static_cast<float>(x) / side, static_cast<float>(y) / side});
        }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t a = static_cast<uint32_t>(y * points + x), b = a + 1, c = a + points, d = c + 1;
            faces.insert(faces.end(), {a, c, b, b, c, d});
        }

    std::string text =
        "xof 0303txt 0032\nFrame Grid {\n FrameTransformMatrix {\n  "
        "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0."
        "000000,0.000000,0.000000,1.000000;;\n }\n Mesh grid {\n";
    char line[128];
    text += std::to_string(vertexCount) + ";\n";
    for (uint32_t v = 0; v < vertexCount; ++v) {
        std::snprintf(line, sizeof(line), "%f;%f;%f;%s\n", positions[3 * v], positions[3 * v + 1], positions[3 * v + 2],
                      v + 1 < vertexCount ? "," : ";");
        text += line;
    }
    text += std::to_string(faceCount) + ";\n";
    for (uint32_t f = 0; f < faceCount; ++f) {
        std::snprintf(line, sizeof(line), "3;%u,%u,%u;%s\n", faces[3 * f], faces[3 * f + 1], faces[3 * f + 2],
                      f + 1 < faceCount ? "," : ";");
        text += line;
    }
    text += "  MeshNormals {\n1;\n0.000000;1.000000;0.000000;;\n" + std::to_string(faceCount) + ";\n";
    for (uint32_t f = 0; f < faceCount; ++f)
        text += f + 1 < faceCount ? "3;0,0,0;,\n" : "3;0,0,0;;\n";
    text += "  }\n  MeshTextureCoords {\n" + std::to_string(vertexCount) + ";\n";
    for (uint32_t v = 0; v < vertexCount; ++v) {
        std::snprintf(line, sizeof(line), "%f;%f;%s\n", texcoords[2 * v], texcoords[2 * v + 1],
                      v + 1 < vertexCount ? "," : ";");
        text += line;
    }
    text += "  }\n }\n}\n";
    std::ofstream(textPath, std::ios::binary) << text;

    std::string binary = "xof 0303bin 0032";
    PutName(binary, "Frame");
    PutName(binary, "Grid");
    PutWord(binary, 10);
    PutName(binary, "FrameTransformMatrix");
    PutWord(binary, 10);
    PutWord(binary, 7);
    PutDword(binary, 16);
    for (int i = 0; i < 16; ++i) {
        const float value = i % 5 == 0 ? 1.0f : 0.0f;
        binary.append(reinterpret_cast<const char*>(&value), 4);
    }
    PutWord(binary, 11);
    PutName(binary, "Mesh");
    PutName(binary, "grid");
    PutWord(binary, 10);
    auto integers = [&](const std::vector<uint32_t>& values) {
        PutWord(binary, 6);
        PutDword(binary, static_cast<uint32_t>(values.size()));
        binary.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
    };
    auto floats = [&](const std::vector<float>& values) {
        PutWord(binary, 7);
        PutDword(binary, static_cast<uint32_t>(values.size()));
        binary.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
    };
    integers({vertexCount});
    floats(positions);
    std::vector<uint32_t> faceList = {faceCount};
    for (uint32_t f = 0; f < faceCount; ++f)
        faceList.insert(faceList.end(), {3, faces[3 * f], faces[3 * f + 1], faces[3 * f + 2]});
    integers(faceList);
    PutName(binary, "MeshNormals");
    PutWord(binary, 10);
    integers({1});
    floats({0, 1, 0});
    std::vector<uint32_t> normalFaces = {faceCount};
    for (uint32_t f = 0; f < faceCount; ++f)
        normalFaces.insert(normalFaces.end(), {3, 0, 0, 0});
    integers(normalFaces);
    PutWord(binary, 11);
    PutName(binary, "MeshTextureCoords");
    PutWord(binary, 10);
    integers({vertexCount});
    floats(texcoords);
    PutWord(binary, 11);
    PutWord(binary, 11);
    PutWord(binary, 11);
    std::ofstream(binaryPath, std::ios::binary) << binary;
}

} // namespace

int main()
{
    using corvane::bench::MedianSeconds;
    const corvane::bench::BenchDevice benchDevice(16, 16);
    IDirect3DDevice9* device = benchDevice.Device();
    if (device == nullptr)
        return 1;
    const std::string corpus = std::string(CORVANE_SHARED_DIR) + "/data/x/";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_xfile_bench";
    std::filesystem::create_directories(folder);
    const std::string gridText = (folder / "grid_text.x").string();
    const std::string gridBinary = (folder / "grid_binary.x").string();
    WriteGrid(708, gridText, gridBinary);

    struct Case {
        std::string label;
        std::string path;
        int runs;
    };
    const Case cases[] = {
        {"anim_test.x (text, 817 KB)", corpus + "assimp/anim_test.x", 9},
        {"BCN_Epileptic.X (text, 697 KB)", corpus + "assimp/BCN_Epileptic.X", 9},
        {"earth.x (text, 442 KB)", corpus + "irrlicht/earth.x", 9},
        {"fromtruespace_bin32.x (binary, 372 KB)", corpus + "assimp/fromtruespace_bin32.x", 9},
        {"skysphere.x (binary, 102 KB)", corpus + "dxsdk/skysphere.x", 9},
        {"grid 1,002,528 faces (text)", gridText, 3},
        {"grid 1,002,528 faces (binary)", gridBinary, 3},
    };
    std::printf("%-42s %12s %12s %8s\n", "file", "ours (ms)", "assimp (ms)", "ratio");
    corvane::testing::PlainAllocator allocator;
    for (const Case& c : cases) {
        const double ours = MedianSeconds(c.runs, [&] {
            LPD3DXFRAME root = nullptr;
            if (FAILED(D3DXLoadMeshHierarchyFromXA(c.path.c_str(), D3DXMESH_MANAGED, device, &allocator, nullptr, &root,
                                                   nullptr)))
                return false;
            D3DXFrameDestroy(root, &allocator);
            return true;
        });
        const double theirs = MedianSeconds(c.runs, [&] {
            const aiScene* scene = aiImportFile(c.path.c_str(), 0);
            if (scene == nullptr)
                return false;
            aiReleaseImport(scene);
            return true;
        });
        std::printf("%-42s %12.2f %12.2f %8.2f\n", c.label.c_str(), ours * 1e3, theirs * 1e3,
                    theirs > 0 && ours > 0 ? ours / theirs : 0.0);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
