// The geometry chunks: mesh, surfaces, indices and vertices payloads into the mesh
// records, the parents each chunk needs, and the limits of the lists.
#include "worldfile/WorldFileLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/worldfile/WorldFileTestSupport.h"
#include "tools/zolwriter/ZolWriter.h"

namespace corvane::testing {
namespace {

// Builds small world files in memory with a ZolWriter, loads them through a WorldFileLoader and
// checks the mesh records that the loader then holds. Load puts the bytes in a temporary file and
// returns the code that ThrownCode reports, 0 for a load without an error, so the tests check that
// code before they follow pointers into the records. The caller owns the loader, which outlives
// the file object, so records can be examined after the call, even after a load that failed.
// Chunks nest through BeginChunk, a payload, BeginChildren before the first child, and an EndChunk
// for each level.
uint32_t Load(WorldFileLoader& loader, const ZolWriter& writer)
{
    TempWorldFile file(writer.Bytes());
    return ThrownCode([&] { loader.Load(file.Path(), 0); });
}

// One number fixes the whole position: Vertex(5) lies at 5, 6, 7, so a test can tell from a single
// component which vertex it got and whether the axes are in order. The number of texture
// coordinates must match the layout of the list the vertex goes into.
ZolVertex Vertex(float x, std::vector<float> texCoords = {})
{
    ZolVertex vertex;
    vertex.position = {x, x + 1, x + 2};
    vertex.normal = {0, 1, 0};
    vertex.texCoords = std::move(texCoords);
    return vertex;
}

TEST(GeometryChunks, ReadsEveryPartOfMeshesAndSurfaces)
{
    ZolMesh mesh;
    mesh.name = "rock";
    mesh.componentFlags = 0x0F;
    mesh.transform[13] = 4.0f;
    // The six bounds differ from one another, so a swapped axis or an exchange of minimum and
    // maximum shows in the checks below.
    mesh.boundsMin = {-1, -2, -3};
    mesh.boundsMax = {1, 2, 3};
    mesh.auxValue = 0xABCD;
    mesh.customData = {5, 6};

    ZolSurface full;
    full.surfaceFlags = 0x1FF;
    full.auxTriple = {1, 2, 3};
    full.auxByte = 4;
    full.style = 0x9;
    full.blockKind = 7;
    full.blockData = {1, 2, 3};
    // The four layer arrays have the same length because the loaded surface keeps one layerCount
    // for them all.
    full.textureLayers = {3, 4};
    full.materialLayers = {-1, 2};
    full.auxLayersA = {5, 6};
    full.auxLayersB = {7, 8};
    full.customData = {42};
    // This second surface has few parts and follows one with many. If the reader took too many or
    // too few bytes for the first, the style and block read here would be wrong.
    ZolSurface styleAndBlock;
    styleAndBlock.surfaceFlags = 0x00C;
    styleAndBlock.style = 0x12345678;
    styleAndBlock.blockKind = 2;
    styleAndBlock.blockData = {9};

    ZolWriter writer;
    writer.MeshChunk(mesh, {full, styleAndBlock}, {}, {});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    ASSERT_EQ(loader.meshes.size(), 1u);
    const WorldMesh& m = *loader.meshes[0];
    EXPECT_STREQ(m.name, "rock");
    EXPECT_EQ(m.componentFlags, 0x0Fu);
    EXPECT_EQ(m.transform[13], 4.0f);
    EXPECT_EQ(m.boundsMin[2], -3.0f);
    EXPECT_EQ(m.boundsMax[1], 2.0f);
    EXPECT_EQ(m.auxValue, 0xABCDu);
    ASSERT_EQ(m.customDataSize, 2);
    EXPECT_EQ(m.customData[1], 6);
    ASSERT_EQ(m.surfaceCount, 2u);

    const MeshSurface& s = *m.surfaces[0];
    EXPECT_EQ(s.surfaceFlags, 0x1FFu);
    EXPECT_EQ(s.auxTriple[2], 3u);
    EXPECT_EQ(s.auxByte, 4);
    EXPECT_EQ(s.style, 0x9u);
    EXPECT_EQ(s.block.kind, 7);
    ASSERT_EQ(s.block.size, 3);
    EXPECT_EQ(s.block.data[2], 3);
    ASSERT_EQ(s.layerCount, 2);
    EXPECT_EQ(s.textureLayers[0], 3);
    EXPECT_EQ(s.materialLayers[0], -1);
    EXPECT_EQ(s.auxLayersA[1], 6);
    EXPECT_EQ(s.auxLayersB[1], 8);
    ASSERT_EQ(s.customDataSize, 1);
    EXPECT_EQ(s.customData[0], 42);

    const MeshSurface& t = *m.surfaces[1];
    EXPECT_EQ(t.style, 0x12345678u);
    EXPECT_EQ(t.block.kind, 2);
    EXPECT_EQ(t.layerCount, 0);
}

// A mesh that flags no component still gets usable values: a null name rather than an empty one,
// and a transform with 1 at element 0 and 0 at element 12.
TEST(GeometryChunks, MeshWithoutComponentsKeepsDefaults)
{
    ZolWriter writer;
    // The index list has no surface to go to, as the mesh has none. The load must still succeed
    // and must not create a surface for it.
    writer.MeshChunk(ZolMesh{}, {}, {{0, 1, {}}}, {});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    const WorldMesh& m = *loader.meshes[0];
    EXPECT_EQ(m.name, nullptr);
    EXPECT_EQ(m.transform[0], 1.0f);
    EXPECT_EQ(m.transform[12], 0.0f);
    // The default box is inverted, with its minimum far above its maximum, so it can't be mistaken
    // for a real box of size zero.
    EXPECT_EQ(m.boundsMin[0], 9999999.0f);
    EXPECT_EQ(m.boundsMax[0], -9999999.0f);
    EXPECT_EQ(m.surfaceCount, 0u);
}

TEST(GeometryChunks, UnflaggedLayerArraysGetUnfilledEntries)
{
    ZolSurface surface;
    // These two bits cover the texture and material layers. The two auxiliary arrays are left out
    // of the file.
    surface.surfaceFlags = 0x030;
    surface.textureLayers = {1, 2};
    surface.materialLayers = {3, 4};
    ZolWriter writer;
    writer.MeshChunk(ZolMesh{}, {surface}, {}, {});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    const MeshSurface& s = *loader.meshes[0]->surfaces[0];
    ASSERT_EQ(s.layerCount, 2);
    EXPECT_EQ(s.textureLayers[1], 2);
    EXPECT_EQ(s.materialLayers[1], 4);
    // One layerCount covers all four arrays, so code that walks them by that count needs the
    // unflagged ones allocated too. Their entries aren't filled, so the test checks the pointers
    // and no values.
    ASSERT_NE(s.auxLayersA, nullptr);
    ASSERT_NE(s.auxLayersB, nullptr);
}

TEST(GeometryChunks, IndexListsAreStoredOrSkippedByTheirOwnFlags)
{
    // Lists pair with surfaces by position. The first is stored as 16-bit values and the last as
    // 32-bit ones, which 70000 needs. The two between are skipped, but their bytes must still be
    // passed over at the right width, two 32-bit values and then three 16-bit ones, or the last
    // list would be read from the wrong place.
    const std::vector<ZolIndexList> lists = {
        {ZolWriter::PRIMITIVE_LIST | ZolWriter::INDEX_16BIT, 1, {0, 1, 2, 65535}},
        {ZolWriter::INDEX_SKIP_32BIT, 0, {0x11111111, 0x22222222}},
        {ZolWriter::INDEX_16BIT, 0, {7, 8, 9}},
        {ZolWriter::PRIMITIVE_FAN, 1, {70000, 3}},
    };
    ZolWriter writer;
    writer.MeshChunk(ZolMesh{}, std::vector<ZolSurface>(4), lists, {});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    MeshSurface** s = loader.meshes[0]->surfaces;
    ASSERT_EQ(s[0]->indexCount, 4);
    EXPECT_EQ(s[0]->indices[3], 65535u);
    EXPECT_EQ(s[0]->indexFlags, 0x09);
    // The flags are stored whole, so the primitive has to be masked out: 0x09 & 0xFC leaves 0x08.
    EXPECT_EQ(s[0]->indexFlags & 0xFC, ZolWriter::PRIMITIVE_LIST);
    EXPECT_EQ(s[0]->indexListType, 1);
    // A skipped list leaves its surface as if no list had come: a count of 0, type 0 and a null
    // pointer, so code must check the count before it reads indices.
    for (int skipped : {1, 2}) {
        EXPECT_EQ(s[skipped]->indexCount, 0);
        EXPECT_EQ(s[skipped]->indexListType, 0);
        EXPECT_EQ(s[skipped]->indices, nullptr);
    }
    ASSERT_EQ(s[3]->indexCount, 2);
    EXPECT_EQ(s[3]->indices[0], 70000u);
    EXPECT_EQ(s[3]->indices[1], 3u);
}

TEST(GeometryChunks, VertexListsFollowTheirFlagsAndLayout)
{
    // Without VERTEX_LAYOUT a list falls back to one set of two floats. That layout is recorded on
    // the surface even here, where the vertex itself carries no coordinates.
    ZolVertexList defaultLayoutNoCoords{ZolWriter::PRIMITIVE_STRIP, ZolWriter::VERTEX_POSITION, {}, {Vertex(1)}};
    ZolVertexList defaultLayout{ZolWriter::PRIMITIVE_FAN,
                                ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_NORMAL | ZolWriter::VERTEX_TEXCOORDS,
                                {},
                                {Vertex(1, {0.5f, 0.25f}), Vertex(2, {1, 0})}};
    // The layout {3, 0, 1} takes four floats per vertex: 1, 2, 3 fill set 0, set 1 is empty, and 4
    // goes to set 2. No position is flagged, so the record's position stays zero.
    ZolVertexList explicitLayout{0,
                                 ZolWriter::VERTEX_LAYOUT | ZolWriter::VERTEX_TEXCOORDS | ZolWriter::VERTEX_AUX_A |
                                     ZolWriter::VERTEX_AUX_B | ZolWriter::VERTEX_AUX_C | ZolWriter::VERTEX_AUX_D,
                                 {3, 0, 1},
                                 {Vertex(0, {1, 2, 3, 4})}};
    explicitLayout.vertices[0].auxValueA = 10;
    explicitLayout.vertices[0].auxValueD = 13;
    // An explicit layout of no sets differs from a missing one: the surface then has a set count
    // of 0, not the default 1, and the position must still be read correctly.
    ZolVertexList noSets{
        0, ZolWriter::VERTEX_LAYOUT | ZolWriter::VERTEX_TEXCOORDS | ZolWriter::VERTEX_POSITION, {}, {Vertex(9)}};

    ZolWriter writer;
    writer.MeshChunk(ZolMesh{}, std::vector<ZolSurface>(4), {},
                     {defaultLayoutNoCoords, defaultLayout, explicitLayout, noSets});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    MeshSurface** s = loader.meshes[0]->surfaces;

    EXPECT_EQ(s[0]->vertexPrimitive, ZolWriter::PRIMITIVE_STRIP);
    ASSERT_EQ(s[0]->vertexCount, 1);
    EXPECT_EQ(s[0]->vertices[0].position[2], 3.0f);
    ASSERT_EQ(s[0]->texCoordSetCount, 1);
    EXPECT_EQ(s[0]->texCoordDims[0], 2);
    // The surface describes one set, yet the vertex has none. Code must test this pointer and not
    // rely on the surface's set count.
    EXPECT_EQ(s[0]->vertices[0].texCoordSets, nullptr);

    ASSERT_EQ(s[1]->vertexCount, 2);
    EXPECT_EQ(s[1]->vertices[1].position[0], 2.0f);
    EXPECT_EQ(s[1]->vertices[1].normal[1], 1.0f);
    ASSERT_EQ(s[1]->vertices[0].texCoordSetCount, 1);
    EXPECT_EQ(s[1]->vertices[0].texCoordSets[0][1], 0.25f);

    ASSERT_EQ(s[2]->texCoordSetCount, 3);
    EXPECT_EQ(s[2]->texCoordDims[2], 1);
    const SurfaceVertex& v = s[2]->vertices[0];
    EXPECT_EQ(v.auxValueA, 10u);
    EXPECT_EQ(v.auxValueD, 13u);
    EXPECT_EQ(v.position[0], 0.0f);
    ASSERT_EQ(v.texCoordSetCount, 3);
    EXPECT_EQ(v.texCoordSets[0][2], 3.0f);
    // A set of dimension 0 keeps its slot as a null pointer, so the sets after it keep their
    // index.
    EXPECT_EQ(v.texCoordSets[1], nullptr);
    EXPECT_EQ(v.texCoordSets[2][0], 4.0f);

    EXPECT_EQ(s[3]->texCoordSetCount, 0);
    ASSERT_EQ(s[3]->vertexCount, 1);
    EXPECT_EQ(s[3]->vertices[0].position[0], 9.0f);
    EXPECT_EQ(s[3]->vertices[0].texCoordSets, nullptr);
}

// Lists long enough that many vertices straddle the reader's buffer boundaries at
// changing offsets, in the usual shapes (position and normal, or position alone, with or
// without the default layout of one set of two floats) and in shapes of their own; every
// part of every vertex must still land in its place.
TEST(GeometryChunks, LongVertexListsKeepEveryPartOfEveryVertex)
{
    constexpr int COUNT = 6000;
    constexpr uint32_t POSITION = ZolWriter::VERTEX_POSITION;
    constexpr uint32_t NORMAL = ZolWriter::VERTEX_NORMAL;
    constexpr uint32_t COORDS = ZolWriter::VERTEX_TEXCOORDS;
    constexpr uint32_t LAYOUT = ZolWriter::VERTEX_LAYOUT;
    struct Shape {
        uint32_t flags;
        std::vector<uint8_t> dims; // written with LAYOUT only; else one set of two floats
    };
    // Vertex sizes range from three floats for a position alone to thirteen floats and an
    // auxiliary value for the {5, 2} layout. The last shape has neither position nor normal, so
    // its coordinates aren't preceded by the usual parts.
    const std::vector<Shape> shapes = {
        {POSITION | NORMAL | COORDS, {}},
        {POSITION | NORMAL, {}},
        {POSITION | COORDS, {}},
        {POSITION, {}},
        {POSITION | NORMAL | COORDS | LAYOUT, {2}},
        {LAYOUT | COORDS | POSITION | ZolWriter::VERTEX_AUX_A | NORMAL, {3, 0, 1}},
        {LAYOUT | COORDS | POSITION | ZolWriter::VERTEX_AUX_A | NORMAL, {5, 2}},
        {COORDS | ZolWriter::VERTEX_AUX_B | ZolWriter::VERTEX_AUX_D, {}},
    };
    std::vector<ZolVertexList> lists;
    for (const Shape& shape : shapes) {
        ZolVertexList list{0, shape.flags, shape.dims, {}};
        size_t floats = 0;
        // Counts the coordinates of one vertex: {3, 0, 1} gives 4, {5, 2} gives 7, the default
        // gives 2, and a shape without VERTEX_TEXCOORDS gives 0 whatever its layout.
        for (uint8_t dim : shape.flags& LAYOUT ? shape.dims : std::vector<uint8_t>{2}) {
            floats += shape.flags & COORDS ? dim : 0;
        }
        for (int i = 0; i < COUNT; ++i) {
            std::vector<float> coordinates(floats);
            for (size_t f = 0; f < floats; ++f) {
                // The step of 0.125 is exact in a float at these sizes, so the checks can compare
                // for equality. With at most seven floats the sum stays below the next vertex's
                // first value: float 3 of vertex 7 is 7.375.
                coordinates[f] = static_cast<float>(i) + 0.125f * static_cast<float>(f);
            }
            ZolVertex vertex = Vertex(static_cast<float>(i), coordinates);
            // The helper gives every vertex the same normal, which would hide a normal taken from
            // a neighbour, so z carries the vertex number.
            vertex.normal = {0, 1, static_cast<float>(i)};
            // Different multipliers keep the auxiliary values apart: vertex 2 has 6, 10 and 14, so
            // a value stored in the wrong field shows.
            vertex.auxValueA = static_cast<uint32_t>(i) * 3;
            vertex.auxValueB = static_cast<uint32_t>(i) * 5;
            vertex.auxValueD = static_cast<uint32_t>(i) * 7;
            list.vertices.push_back(vertex);
        }
        lists.push_back(list);
    }
    ZolWriter writer;
    writer.MeshChunk(ZolMesh{}, std::vector<ZolSurface>(lists.size()), {}, lists);
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);

    for (size_t s = 0; s < shapes.size(); ++s) {
        const uint32_t flags = shapes[s].flags;
        const std::vector<uint8_t> dims = flags & LAYOUT ? shapes[s].dims : std::vector<uint8_t>{2};
        const MeshSurface* surface = loader.meshes[0]->surfaces[s];
        ASSERT_EQ(surface->vertexCount, COUNT);
        for (int i = 0; i < COUNT; ++i) {
            SCOPED_TRACE("surface " + std::to_string(s) + " vertex " + std::to_string(i));
            const SurfaceVertex& v = surface->vertices[i];
            // The writer is given a position, a normal and auxiliary values for every vertex, but
            // parts that the flags leave out must read as zero.
            ASSERT_EQ(v.position[2], flags & POSITION ? static_cast<float>(i) + 2 : 0.0f);
            ASSERT_EQ(v.normal[2], flags & NORMAL ? static_cast<float>(i) : 0.0f);
            ASSERT_EQ(v.auxValueA, flags & ZolWriter::VERTEX_AUX_A ? static_cast<uint32_t>(i) * 3 : 0u);
            ASSERT_EQ(v.auxValueB, flags & ZolWriter::VERTEX_AUX_B ? static_cast<uint32_t>(i) * 5 : 0u);
            // No shape flags this value, so it must stay zero next to neighbours that are filled.
            ASSERT_EQ(v.auxValueC, 0u);
            ASSERT_EQ(v.auxValueD, flags & ZolWriter::VERTEX_AUX_D ? static_cast<uint32_t>(i) * 7 : 0u);
            if (!(flags & COORDS)) {
                ASSERT_EQ(v.texCoordSets, nullptr);
                continue;
            }
            ASSERT_EQ(v.texCoordSetCount, dims.size());
            // Runs on across the sets without a reset, as the floats lie one after another in the
            // file. In the {5, 2} layout the first float of set 1 is number 5, so i + 0.625 is
            // expected.
            size_t f = 0;
            for (size_t set = 0; set < dims.size(); ++set) {
                if (dims[set] == 0) {
                    ASSERT_EQ(v.texCoordSets[set], nullptr);
                }
                for (uint8_t d = 0; d < dims[set]; ++d, ++f) {
                    ASSERT_EQ(v.texCoordSets[set][d], static_cast<float>(i) + 0.125f * static_cast<float>(f))
                        << "set " << set;
                }
            }
        }
    }
}

TEST(GeometryChunks, ChunksNeedTheirParents)
{
    const ZolVertexList list{0, ZolWriter::VERTEX_POSITION, {}, {Vertex(5)}};
    struct Case {
        const char* name;
        // Used as a yes or no: a value other than 0 makes the loop open a mesh chunk, and the
        // value itself isn't written.
        uint16_t parent; // 0: top level
        uint16_t child;
        uint32_t error;
    };
    // The last two cases mark the difference: directly under a mesh, indices are refused but
    // vertices are accepted.
    const Case cases[] = {
        {"surfaces at top level", 0, ZolWriter::CHUNK_SURFACES, CHUNKERR_BADPARENT},
        {"indices at top level", 0, ZolWriter::CHUNK_INDICES, CHUNKERR_BADPARENT},
        {"vertices at top level", 0, ZolWriter::CHUNK_VERTICES, CHUNKERR_BADPARENT},
        {"indices under a mesh", ZolWriter::CHUNK_MESH, ZolWriter::CHUNK_INDICES, CHUNKERR_BADPARENT},
        {"vertices under a mesh", ZolWriter::CHUNK_MESH, ZolWriter::CHUNK_VERTICES, 0},
    };
    for (const Case& c : cases) {
        ZolWriter writer;
        if (c.parent) {
            writer.BeginChunk(ZolWriter::CHUNK_MESH);
            writer.MeshPayload(ZolMesh{});
            writer.BeginChildren();
            // Gives the mesh a surface to receive the vertices. This chunk is closed before the
            // child opens, so the child's parent is the mesh and not the surfaces chunk.
            writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
            writer.SurfacesPayload({ZolSurface{}});
            writer.EndChunk();
        }
        writer.BeginChunk(c.child);
        if (c.child == ZolWriter::CHUNK_SURFACES) {
            writer.SurfacesPayload({});
        } else if (c.child == ZolWriter::CHUNK_INDICES) {
            writer.IndicesPayload({});
        } else {
            writer.VerticesPayload({list});
        }
        writer.EndChunk();
        if (c.parent) {
            writer.EndChunk();
        }
        WorldFileLoader loader;
        EXPECT_EQ(Load(loader, writer), c.error) << c.name;
        if (c.error == 0) {
            ASSERT_EQ(loader.meshes.size(), 1u);
            ASSERT_EQ(loader.meshes[0]->surfaces[0]->vertexCount, 1) << c.name;
            EXPECT_EQ(loader.meshes[0]->surfaces[0]->vertices[0].position[0], 5.0f);
        }
    }
}

TEST(GeometryChunks, VerticesOfAnotherFormatAreSkipped)
{
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_MESH);
    writer.MeshPayload(ZolMesh{});
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
    writer.SurfacesPayload({ZolSurface{}});
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_VERTICES);
    // The second argument writes a format other than the default that the other tests use. Such a
    // chunk is passed over without an error, and the surface stays with no vertices.
    writer.VerticesPayload({{0, ZolWriter::VERTEX_POSITION, {}, {Vertex(1)}}}, 2);
    writer.EndChunk();
    writer.EndChunk();
    writer.EndChunk();
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    EXPECT_EQ(loader.meshes[0]->surfaces[0]->vertexCount, 0);
}

TEST(GeometryChunks, VertexListsBeyondTheSurfacesAreDropped)
{
    const ZolVertexList list{0, ZolWriter::VERTEX_POSITION, {}, {Vertex(3)}};
    ZolWriter writer;
    // Three lists meet one surface. The first fills it; the other two must neither fail the load
    // nor be appended to it, so its count stays 1.
    writer.MeshChunk(ZolMesh{}, {ZolSurface{}}, {}, {list, list, list});
    // A chunk behind the mesh shows that the reader finds its place again after the dropped lists.
    writer.MaterialsChunk({{"after", {}, {}, {}, {}, 0}});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    ASSERT_EQ(loader.meshes[0]->surfaceCount, 1u);
    EXPECT_EQ(loader.meshes[0]->surfaces[0]->vertexCount, 1);
    ASSERT_EQ(loader.materials.size(), 1u);
}

TEST(GeometryChunks, SurfacesOfLaterChunksAppendAndIndexListsCoverAllOfThem)
{
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_MESH);
    writer.MeshPayload(ZolMesh{});
    writer.BeginChildren();
    for (int chunk = 0; chunk < 2; ++chunk) {
        writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
        writer.SurfacesPayload({ZolSurface{}});
        writer.BeginChildren();
        writer.BeginChunk(ZolWriter::CHUNK_INDICES);
        // Writes one list for each surface the mesh has by then: one in the first chunk, two in
        // the second.
        std::vector<ZolIndexList> lists(static_cast<size_t>(chunk + 1),
                                        ZolIndexList{ZolWriter::INDEX_16BIT, 1, {1, 2}});
        writer.IndicesPayload(lists);
        writer.EndChunk();
        writer.EndChunk();
    }
    writer.EndChunk();
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    ASSERT_EQ(loader.meshes[0]->surfaceCount, 2u);
    // Lists are matched from the mesh's first surface, not from the surfaces of their own chunk.
    // Surface 0 gets two indices from each chunk, and surface 1 gets two from the second list of
    // the second chunk.
    EXPECT_EQ(loader.meshes[0]->surfaces[0]->indexCount, 4);
    EXPECT_EQ(loader.meshes[0]->surfaces[1]->indexCount, 2);
}

// A surface given vertices by two vertices chunks of other coordinate layouts: the later
// vertices take the layout of the earlier ones, keeping the floats both layouts have.
TEST(GeometryChunks, LaterVertexListsOfASurfaceTakeItsFirstLayout)
{
    // Sets are matched by index, then cut or filled with zeros. With {2, 2} and then {3}, the
    // floats 1, 2, 3 keep 1, 2 in set 0, and set 1, which the second list lacks, becomes 0, 0.
    // With {0, 2} and then {2, 2}, the floats 1, 2 are dropped, as set 0 has no room, and 3, 4
    // stay in set 1.
    struct Case {
        std::vector<uint8_t> first, second;
        std::vector<float> secondCoordinates;
        // An empty entry stands for a set of dimension 0, expected as a null pointer.
        std::vector<std::vector<float>> stored; // the sets of the second list's vertex
    } cases[] = {
        {{1, 0}, {2, 0}, {0.5f, 0.25f}, {{0.5f}, {}}},
        {{2}, {1}, {0.5f}, {{0.5f, 0}}},
        {{2, 2}, {3}, {1, 2, 3}, {{1, 2}, {0, 0}}},
        {{0, 2}, {2, 2}, {1, 2, 3, 4}, {{}, {3, 4}}},
        {{2}, {2}, {1, 2}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.first) + " then " + ::testing::PrintToString(c.second));
        const uint32_t flags = ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_TEXCOORDS | ZolWriter::VERTEX_LAYOUT;
        size_t firstFloats = 0;
        for (uint8_t d : c.first) {
            firstFloats += d;
        }
        ZolWriter writer;
        writer.BeginChunk(ZolWriter::CHUNK_MESH);
        writer.MeshPayload(ZolMesh{});
        writer.BeginChildren();
        writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
        writer.SurfacesPayload({ZolSurface{}});
        writer.BeginChildren();
        // The first layout must be written first, as the earlier chunk decides what the surface
        // keeps. Its coordinates are all 9, a value that no expected set contains, so floats taken
        // from the wrong vertex show.
        for (const auto& [dims, coordinates] :
             {std::pair{c.first, std::vector<float>(firstFloats, 9.0f)}, std::pair{c.second, c.secondCoordinates}}) {
            // Each list needs a chunk of its own: two lists in one chunk would go to two surfaces,
            // and the second would be dropped here.
            writer.BeginChunk(ZolWriter::CHUNK_VERTICES);
            writer.VerticesPayload({ZolVertexList{ZolWriter::PRIMITIVE_LIST, flags, dims, {Vertex(4, coordinates)}}});
            writer.EndChunk();
        }
        writer.EndChunk();
        writer.EndChunk();
        WorldFileLoader loader;
        ASSERT_EQ(Load(loader, writer), 0u);
        const MeshSurface& surface = *loader.meshes[0]->surfaces[0];
        ASSERT_EQ(surface.vertexCount, 2);
        ASSERT_EQ(surface.texCoordSetCount, c.first.size());
        // The surface's dimensions must stay those of the first list, since they describe the sets
        // of all its vertices.
        EXPECT_EQ(std::vector<uint8_t>(surface.texCoordDims, surface.texCoordDims + c.first.size()), c.first);
        const SurfaceVertex& later = surface.vertices[1];
        EXPECT_EQ(later.position[1], 5.0f);
        ASSERT_EQ(later.texCoordSetCount, c.stored.size());
        for (size_t set = 0; set < c.stored.size(); ++set) {
            if (c.stored[set].empty()) {
                EXPECT_EQ(later.texCoordSets[set], nullptr);
                continue;
            }
            EXPECT_EQ(std::vector<float>(later.texCoordSets[set], later.texCoordSets[set] + c.stored[set].size()),
                      c.stored[set]);
        }
    }
}

// Two index chunks that together would give one surface more than 65535 indices.
TEST(GeometryChunks, IndexCountBeyond16BitsFailsTheLoad)
{
    // One chunk of 40000 fits a 16-bit count, but two make 80000, which would wrap to 14464 if the
    // sum weren't checked.
    std::vector<uint32_t> indices(40000, 1);
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_MESH);
    writer.MeshPayload(ZolMesh{});
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
    writer.SurfacesPayload({ZolSurface{}});
    writer.BeginChildren();
    for (int chunk = 0; chunk < 2; ++chunk) {
        writer.BeginChunk(ZolWriter::CHUNK_INDICES);
        writer.IndicesPayload({{ZolWriter::INDEX_16BIT, 1, indices}});
        writer.EndChunk();
    }
    writer.EndChunk();
    writer.EndChunk();
    WorldFileLoader loader;
    EXPECT_EQ(Load(loader, writer), CHUNKERR_NOMEMORY);
    // The refused list must leave the surface as the first chunk filled it, with a count that
    // still matches its indices.
    EXPECT_EQ(loader.meshes[0]->surfaces[0]->indexCount, 40000);
}

} // namespace
} // namespace corvane::testing
