// The example worlds of ZolExamples.h.
#include "tools/zolwriter/ZolExamples.h"

// Builds three small worlds in memory, each by filling plain structs and handing them to the chunk
// helpers of a fresh ZolWriter. Chunks land in the file in call order, and a group holds what is
// written between its BeginChildren and its EndChunk. Flags and arrays have to agree, because the
// writer throws on flagged layer arrays of unequal size and on texture coordinates that do not fit
// the list's layout.
ZolWriter ExampleWorld()
{
    ZolWriter writer;
    writer.MaterialsChunk({{"stone", {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, 8}});
    writer.TexturesChunk({{1, "textures\\stone.png", 0, 0, {}}, {2, "", 1, 0, {1, 2, 3}}});
    ZolEntity sky;
    sky.typeId = 514;
    sky.name = "sky";
    sky.data = {1, 2, 3, 4};
    writer.EntityChunk(sky, "TANVO");
    ZolEntity sun;
    sun.typeId = 16;
    sun.name = "sun";
    sun.transform[13] = 100;
    sun.data = {0, 0, 0x80, 0x3F};
    writer.EntityChunk(sun);

    ZolMesh mesh;
    mesh.name = "rock";
    mesh.componentFlags =
        ZolWriter::MESH_TRANSFORM | ZolWriter::MESH_BOUNDS | ZolWriter::MESH_AUX_VALUE | ZolWriter::MESH_CUSTOM_DATA;
    mesh.boundsMin = {-1, -1, -1};
    mesh.boundsMax = {1, 1, 1};
    mesh.customData = {1, 2};

    ZolSurface full;
    // Sets all nine SURFACE_ bits, so the four layer arrays below must have the same size, here
    // one entry each.
    full.surfaceFlags = 0x1FF;
    full.blockData = {5};
    full.textureLayers = {0};
    full.materialLayers = {0};
    full.auxLayersA = {1};
    full.auxLayersB = {2};
    full.customData = {3};
    ZolSurface plain;
    plain.surfaceFlags = ZolWriter::SURFACE_STYLE | ZolWriter::SURFACE_TEXTURE_LAYERS;
    plain.style = 8;
    plain.textureLayers = {0, 1};

    // The first list has type 1 with INDEX_16BIT and takes 4 + 3 * 2 = 10 bytes; the second has
    // type 0, where INDEX_SKIP_32BIT selects the width, and takes 4 + 4 = 8.
    const std::vector<ZolIndexList> indexLists = {
        {ZolWriter::PRIMITIVE_LIST | ZolWriter::INDEX_16BIT, 1, {0, 1, 2}},
        {ZolWriter::INDEX_SKIP_32BIT, 0, {7}},
    };
    ZolVertexList triangle{
        0, ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_NORMAL | ZolWriter::VERTEX_TEXCOORDS, {}, {}};
    for (float x : {0.0f, 1.0f, 0.0f}) {
        triangle.vertices.push_back({{x, 1 - x, 0}, 0, {0, 0, 1}, 0, 0, 0, {x, 0}});
    }
    // 0xFF includes VERTEX_LAYOUT, so the set sizes are stored and each vertex must bring 2 + 0 +
    // 1 = 3 floats. The triangle lacks that flag and brings two.
    ZolVertexList strip{ZolWriter::PRIMITIVE_STRIP, 0xFF, {2, 0, 1}, {}};
    for (float x : {0.0f, 1.0f, 0.0f, 1.0f}) {
        strip.vertices.push_back({{x, 0, x}, 1, {0, 1, 0}, 2, 3, 4, {x, x, 0.5f}});
    }

    writer.BeginChunk(ZolWriter::CHUNK_GROUP);
    writer.GroupPayload("level");
    writer.BeginChildren();
    writer.MeshChunk(mesh, {full, plain}, indexLists, {triangle, strip});
    writer.EndChunk();
    return writer;
}

ZolWriter ExampleMaterialsWorld()
{
    ZolWriter writer;
    writer.MaterialsChunk({{"a", {1, 1, 1, 1}, {}, {}, {}, 4}, {"", {}, {}, {}, {}, 0}});
    // The first texture has sizeHighBits 1 and no data, so its size field reads 0x00010000
    // although no bytes follow it.
    writer.TexturesChunk({{1, "t.png", 0, 1, {}}, {1, "u.png", 2, 0, {9, 9}}});
    return writer;
}

ZolWriter ExampleNestedWorld()
{
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_GROUP);
    writer.GroupPayload("outer");
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_GROUP);
    writer.GroupPayload("inner");
    writer.BeginChildren();
    ZolMesh mesh;
    mesh.name = "m";
    ZolSurface surface;
    surface.surfaceFlags = ZolWriter::SURFACE_MATERIAL_LAYERS | ZolWriter::SURFACE_BLOCK;
    surface.materialLayers = {0};
    ZolVertexList fan{ZolWriter::PRIMITIVE_FAN, ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_TEXCOORDS, {}, {}};
    for (float x : {0.0f, 1.0f, 1.0f, 0.0f}) {
        fan.vertices.push_back({{x, 0, 1 - x}, 0, {}, 0, 0, 0, {x, 1 - x}});
    }
    // Without INDEX_16BIT these type 1 indices are stored 4 bytes wide.
    writer.MeshChunk(mesh, {surface}, {{ZolWriter::PRIMITIVE_FAN, 1, {0, 1, 2, 3}}}, {fan});
    writer.EndChunk();
    ZolEntity lamp;
    lamp.typeId = 16;
    lamp.name = "lamp";
    // The inner group has ended and the outer one is still open, so the lamp becomes the inner
    // group's sibling and turns that group's footer into FOOTER_MORE_SIBLINGS.
    writer.EntityChunk(lamp, "TANVO");
    writer.EndChunk();
    return writer;
}

std::vector<ZolWriter> ExampleWorlds() { return {ExampleWorld(), ExampleMaterialsWorld(), ExampleNestedWorld()}; }
