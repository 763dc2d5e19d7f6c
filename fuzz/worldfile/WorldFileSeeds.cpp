// Writes the seed corpus of the world file fuzz target into the folder given as the
// only argument: the example world, pieces of it, and a few small worlds built to
// reach the less common payload paths.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/OutputFolder.h"
#include "tools/zolwriter/ZolExamples.h"
#include "tools/zolwriter/ZolWriter.h"

namespace {

std::vector<ZolWriter> Seeds()
{
    std::vector<ZolWriter> seeds;
    seeds.push_back(ZolWriter());
    seeds.push_back(ExampleWorld());

    ZolWriter materials;
    materials.MaterialsChunk({{"a", {1, 1, 1, 1}, {}, {}, {}, 4}, {"", {}, {}, {}, {}, 0}});
    materials.TexturesChunk({{1, "t.png", 0, 1, {}}, {1, "u.png", 2, 0, {9, 9}}});
    seeds.push_back(materials);

    ZolWriter nested;
    nested.BeginChunk(ZolWriter::CHUNK_GROUP);
    nested.GroupPayload("outer");
    nested.BeginChildren();
    nested.BeginChunk(ZolWriter::CHUNK_GROUP);
    nested.GroupPayload("inner");
    nested.BeginChildren();
    ZolMesh mesh;
    mesh.name = "m";
    ZolSurface surface;
    surface.surfaceFlags = ZolWriter::SURFACE_MATERIAL_LAYERS | ZolWriter::SURFACE_BLOCK;
    surface.materialLayers = {0};
    ZolVertexList fan{ZolWriter::PRIMITIVE_FAN, ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_TEXCOORDS, {}, {}};
    for (float x : {0.0f, 1.0f, 1.0f, 0.0f}) {
        fan.vertices.push_back({{x, 0, 1 - x}, 0, {}, 0, 0, 0, {x, 1 - x}});
    }
    nested.MeshChunk(mesh, {surface}, {{ZolWriter::PRIMITIVE_FAN, 1, {0, 1, 2, 3}}}, {fan});
    nested.EndChunk();
    ZolEntity lamp;
    lamp.typeId = 16;
    lamp.name = "lamp";
    nested.EntityChunk(lamp, "TANVO");
    nested.EndChunk();
    seeds.push_back(nested);
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folderName;
    if (const int status = OutputFolderArgument(argc, argv, &folderName); status != 0)
        return status;
    const std::filesystem::path folder(folderName);
    int index = 0;
    for (const ZolWriter& seed : Seeds()) {
        const std::string path = (folder / ("seed-" + std::to_string(index++) + ".zol")).string();
        if (!seed.WriteFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
