// Writes the seed corpus of the Scene's fuzz target into the folder given as the only
// argument: the example world, and small worlds whose surfaces use every primitive, that
// are two-sided or skipped, and whose entities are lights, sky boxes and references to
// the model and image the target keeps beside its input.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/OutputFolder.h"
#include "tools/worldgen/WorldGeometry.h"
#include "tools/zolwriter/ZolExamples.h"
#include "tools/zolwriter/ZolWriter.h"

namespace {

// Assembles world files in memory and writes them as numbered .zol files. Quad and Entity make the
// parts, Seeds combines them into ZolWriter objects, and main writes these in list order, so
// ExampleWorld becomes seed-0.zol. The first file that cannot be written ends the run with exit
// code 1, and the seeds after it are not written.
WorldSurface Quad(uint8_t primitive, bool indexed, int16_t texture, int16_t material, uint32_t style)
{
    WorldSurface surface = MakeSurface(texture, material, style);
    const std::array<float, 3> corners[] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i is the first coordinate and bit 1 the second, so the corners get (0,0),
        // (1,0), (0,1) and (1,1).
        AddWorldVertex(surface, corners[i], {0, 1, 0}, float(i & 1), float(i >> 1));
    }
    if (indexed) {
        surface.indices.flags = primitive | ZolWriter::INDEX_16BIT;
        // The corners run around the quad, so a list splits it into triangles 0-1-2 and 0-2-3. A
        // strip needs the last two swapped: 0, 1, 3, 2 covers the quad with triangles over 0-1-3
        // and 1-3-2.
        surface.indices.indices = primitive == ZolWriter::PRIMITIVE_LIST ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3}
                                                                         : std::vector<uint32_t>{0, 1, 3, 2};
    } else {
        surface.vertices.primitive = primitive;
    }
    return surface;
}

ZolEntity Entity(uint16_t type, std::vector<uint8_t> data, float x)
{
    ZolEntity entity;
    entity.typeId = type;
    // Element 12 starts the fourth row of a 4x4 matrix, where Direct3D keeps the translation, so x
    // moves the entity sideways.
    entity.transform[12] = x;
    entity.data = std::move(data);
    return entity;
}

std::vector<ZolWriter> Seeds()
{
    std::vector<ZolWriter> seeds;
    seeds.push_back(ExampleWorld());

    ZolWriter full;
    full.MaterialsChunk({{"red", {1, 0, 0, 1}, {0.2f, 0, 0, 1}, {}, {1, 1, 1, 1}, 8}, {"grey", {0.5f, 0.5f, 0.5f, 1}}});
    // The first and third entries name one image in different case, which makes the loader meet
    // the same texture under two spellings.
    full.TexturesChunk({{1, "a.bmp", 0, 0, {}}, {2, "ignored", 0, 0, {}}, {1, "A.BMP", 0, 0, {}}});
    // The third surface uses texture -1 and material 5, although only materials 0 and 1 are
    // written above, so indices outside the tables are part of the corpus.
    WriteWorldMesh(
        full, "floor",
        {Quad(ZolWriter::PRIMITIVE_STRIP, false, 0, 0, 0), Quad(ZolWriter::PRIMITIVE_FAN, true, 1, 1, 0x8),
         Quad(ZolWriter::PRIMITIVE_LIST, true, -1, 5, 0), Quad(ZolWriter::PRIMITIVE_LIST, false, 0, 0, 0x1)});
    WorldLight spot;
    spot.type = 1;
    spot.range = 50;
    spot.attenuation0 = 1;
    spot.theta = 0.3f;
    spot.phi = 0.6f;
    full.EntityChunk(Entity(WORLD_ENTITY_LIGHT, LightEntityData(spot), 0));
    // Names that match a.bmp apart from case stand beside none.bmp and x, which the target does
    // not create, so one sky box has both found and missing images.
    full.EntityChunk(Entity(WORLD_ENTITY_SKYBOX, SkyBoxEntityData({"a.bmp", "A.bmp", "", "none.bmp", "a.bmp", "x"}), 0),
                     WORLD_ENTITY_AUTHOR);
    full.EntityChunk(Entity(WORLD_ENTITY_REFERENCE, ReferenceEntityData("model.x"), 3), WORLD_ENTITY_AUTHOR);
    // The same model again in another spelling, placed at -3 instead of 3.
    full.EntityChunk(Entity(WORLD_ENTITY_REFERENCE, ReferenceEntityData("MODEL.X"), -3), WORLD_ENTITY_AUTHOR);
    seeds.push_back(full);

    ZolWriter meshOnly;
    WriteWorldMesh(meshOnly, "quads", {Quad(ZolWriter::PRIMITIVE_STRIP, true, -1, -1, 0)});
    seeds.push_back(meshOnly);

    // A world without any mesh, whose light carries a different author string from the reference
    // after it.
    ZolWriter entitiesOnly;
    WorldLight sun;
    sun.type = 2;
    entitiesOnly.EntityChunk(Entity(WORLD_ENTITY_LIGHT, LightEntityData(sun), 0), "anyone");
    entitiesOnly.EntityChunk(Entity(WORLD_ENTITY_REFERENCE, ReferenceEntityData("model.x"), 0), WORLD_ENTITY_AUTHOR);
    seeds.push_back(entitiesOnly);
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folderName;
    if (const int status = OutputFolderArgument(argc, argv, &folderName); status != 0) {
        return status;
    }
    int index = 0;
    for (const ZolWriter& seed : Seeds()) {
        const std::string path =
            (std::filesystem::path(folderName) / ("seed-" + std::to_string(index++) + ".zol")).string();
        if (!seed.WriteFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
