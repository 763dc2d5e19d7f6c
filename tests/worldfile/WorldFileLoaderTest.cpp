// WorldFileLoader: lists in file order, materials, textures, entities, groups with and
// without LOAD_GROUPS, and what a failed load leaves for Clear.
#include "worldfile/WorldFileLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/worldfile/WorldFileTestSupport.h"
#include "tools/zolwriter/ZolWriter.h"

namespace corvane::testing {
namespace {

// Builds world files chunk by chunk in memory, loads them from disk and checks the loader's lists.
// Load is the path most tests share: it writes the bytes to a temporary file, runs the loader on
// it and turns a thrown code into a return value, with 0 for success. The temporary file is
// deleted before Load returns, so the later checks read only what the loader kept. The records
// stay with the loader until Clear or its destructor, which is why the loader must outlive every
// pointer a test takes from its lists.
uint32_t Load(WorldFileLoader& loader, const ZolWriter& writer, uint32_t options = 0)
{
    TempWorldFile file(writer.Bytes());
    return ThrownCode([&] { loader.Load(file.Path(), options); });
}

// Writes a whole chunk, begin and end included, so it can be called at the top level or between a
// parent's BeginChildren and EndChunk. Only the name is set, for tests that care just where a mesh
// ends up.
void PlainMesh(ZolWriter& writer, const std::string& name)
{
    ZolMesh mesh;
    mesh.name = name;
    writer.MeshChunk(mesh, {}, {}, {});
}

TEST(WorldFileLoader, HeaderOnlyFileLoadsEmpty)
{
    WorldFileLoader loader;
    EXPECT_EQ(Load(loader, ZolWriter()), 0u);
    EXPECT_TRUE(loader.meshes.empty() && loader.textures.empty() && loader.materials.empty() &&
                loader.entities.empty() && loader.groups.empty());
    // Clear has to work on empty lists and when repeated, and the destructor still runs after both
    // calls.
    loader.Clear();
    loader.Clear();
}

// Each load registers the eight handlers again; they replace themselves, so a loader used
// for many loads keeps one handler a chunk kind.
TEST(WorldFileLoader, LoadingAgainKeepsOneHandlerPerChunkKind)
{
    // The derived type only re-exports handlers, so that the test can walk the list.
    struct : WorldFileLoader {
        using WorldFileLoader::handlers;
    } loader;
    auto handlerIds = [&loader] {
        std::vector<uint16_t> ids;
        for (const ChunkHandler* handler = loader.handlers; handler; handler = handler->next) {
            ids.push_back(handler->id);
        }
        // Sorting does two jobs: adjacent_find sees only neighbouring duplicates, and the
        // comparison after the second load must not depend on the order of the list.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    ASSERT_EQ(Load(loader, ZolWriter()), 0u);
    const std::vector<uint16_t> first = handlerIds();
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
    loader.Clear();
    ASSERT_EQ(Load(loader, ZolWriter()), 0u);
    EXPECT_EQ(handlerIds(), first);
}

TEST(WorldFileLoader, MissingFileFailsAsBadFile)
{
    WorldFileLoader loader;
    EXPECT_EQ(ThrownCode([&] { loader.Load("/nonexistent/world.zol", 0); }), CHUNKERR_BADFILE);
}

TEST(WorldFileLoader, MaterialsAndTexturesOfAllChunksInFileOrder)
{
    ZolWriter writer;
    // The checks below show the order of the four colours: diffuse, ambient, emissive, specular,
    // followed by the power. Material and texture chunks alternate here, so each list has to
    // continue across chunks: "blue" is the second entry of its chunk but materials[2].
    writer.MaterialsChunk({{"red", {1, 0, 0, 1}, {0.1f, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, 20}});
    writer.TexturesChunk({{1, "wall.png", 3, 0, {}}, {2, "", 0, 0, {7, 8, 9}}});
    writer.MaterialsChunk({{"", {}, {}, {0, 0.5f, 0, 1}, {}, 0}, {"blue", {0, 0, 1, 0.5f}, {}, {}, {}, 1}});
    writer.TexturesChunk({{1, "sky.jpg", 0, 0, {}}});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);

    ASSERT_EQ(loader.materials.size(), 3u);
    EXPECT_STREQ(loader.materials[0]->name, "red");
    EXPECT_EQ(loader.materials[0]->diffuse[0], 1.0f);
    EXPECT_EQ(loader.materials[0]->ambient[0], 0.1f);
    EXPECT_EQ(loader.materials[0]->specular[3], 1.0f);
    EXPECT_EQ(loader.materials[0]->power, 20.0f);
    // An empty name in the file becomes a null pointer, not an empty string, so code that reads
    // names has to test for null.
    EXPECT_EQ(loader.materials[1]->name, nullptr);
    EXPECT_EQ(loader.materials[1]->emissive[1], 0.5f);
    EXPECT_STREQ(loader.materials[2]->name, "blue");
    EXPECT_EQ(loader.materials[2]->diffuse[3], 0.5f);

    ASSERT_EQ(loader.textures.size(), 3u);
    EXPECT_EQ(loader.textures[0]->kind, 1);
    EXPECT_STREQ(loader.textures[0]->name, "wall.png");
    EXPECT_EQ(loader.textures[0]->auxByte, 3);
    EXPECT_EQ(loader.textures[0]->data, nullptr);
    EXPECT_EQ(loader.textures[1]->name, nullptr);
    ASSERT_EQ(loader.textures[1]->dataSize, 3);
    EXPECT_EQ(loader.textures[1]->data[2], 9);
    EXPECT_STREQ(loader.textures[2]->name, "sky.jpg");
}

TEST(WorldFileLoader, TextureSizeFieldKeepsOnlyItsLow16Bits)
{
    ZolWriter writer;
    // The 1 in the first entry lies above the low 16 bits of its size field, and no data bytes
    // follow. Taken as a full size it would swallow the second entry as data, so finding "b.png"
    // also proves that the read position is right.
    writer.TexturesChunk({{1, "a.png", 0, 1, {}}, {1, "b.png", 0, 0, {}}});
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    ASSERT_EQ(loader.textures.size(), 2u);
    EXPECT_EQ(loader.textures[0]->dataSize, 0);
    EXPECT_EQ(loader.textures[0]->data, nullptr);
    EXPECT_STREQ(loader.textures[1]->name, "b.png");
}

TEST(WorldFileLoader, EntitiesKeepTheirAuthorWhileAuthoredMeshesAreSkipped)
{
    ZolWriter writer;
    ZolEntity sky;
    sky.typeId = ENTITY_SKYBOX;
    sky.name = "sky";
    sky.data = {1, 2, 3, 4};
    sky.transform[12] = 5.0f;
    writer.EntityChunk(sky, "TANVO");
    writer.EntityChunk({ENTITY_LIGHT, "", {}, {}});
    // The chunk is put together by hand to give it an author. The mesh is skipped without an
    // error: Load still returns 0.
    writer.BeginChunk(ZolWriter::CHUNK_MESH, "TANVO");
    writer.MeshPayload(ZolMesh{});
    writer.EndChunk();
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, writer), 0u);
    EXPECT_TRUE(loader.meshes.empty());
    ASSERT_EQ(loader.entities.size(), 2u);
    WorldEntity* first = loader.entities[0];
    EXPECT_TRUE(first->HasAuthor(5, "TANVO"));
    EXPECT_EQ(first->typeId, ENTITY_SKYBOX);
    EXPECT_STREQ(first->name, "sky");
    EXPECT_EQ(first->transform[12], 5.0f);
    EXPECT_EQ(first->transform[15], 1.0f);
    ASSERT_EQ(first->dataSize, 4u);
    EXPECT_EQ(first->data[3], 4);
    WorldEntity* second = loader.entities[1];
    EXPECT_EQ(second->authorLength, 0);
    // Empty name and empty data differ: the name is null, while data is non-null with size 0. Test
    // dataSize, not the pointer, to learn whether there is data.
    EXPECT_EQ(second->name, nullptr);
    EXPECT_EQ(second->dataSize, 0u);
    EXPECT_NE(second->data, nullptr);
}

// group "outer" { group "inner" { mesh "m" }, entity }
ZolWriter NestedGroups()
{
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_GROUP);
    writer.GroupPayload("outer");
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_GROUP);
    writer.GroupPayload("inner");
    writer.BeginChildren();
    PlainMesh(writer, "m");
    // Closes "inner", so the entity that follows becomes the second child of "outer". The place of
    // each EndChunk alone decides the nesting.
    writer.EndChunk();
    writer.EntityChunk({ENTITY_LIGHT, "lamp", {}, {}});
    writer.EndChunk();
    return writer;
}

TEST(WorldFileLoader, GroupsAreFlattenedWithoutLoadGroups)
{
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, NestedGroups()), 0u);
    EXPECT_TRUE(loader.groups.empty());
    ASSERT_EQ(loader.meshes.size(), 1u);
    EXPECT_STREQ(loader.meshes[0]->name, "m");
    ASSERT_EQ(loader.entities.size(), 1u);
}

TEST(WorldFileLoader, LoadGroupsBuildsTheGroupTree)
{
    WorldFileLoader loader;
    ASSERT_EQ(Load(loader, NestedGroups(), LOAD_GROUPS), 0u);
    // With LOAD_GROUPS the mesh and the entity are reachable only through their group. Groups
    // delete their children, so a record that also stood in a flat list would have two owners.
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_TRUE(loader.entities.empty());
    ASSERT_EQ(loader.groups.size(), 1u);
    WorldGroup* outer = loader.groups[0];
    EXPECT_STREQ(outer->name, "outer");
    ASSERT_EQ(outer->childCount, 2u);
    // children holds base pointers; a child of another type gives null here, and the assertion
    // stops the test before it is used.
    WorldGroup* inner = dynamic_cast<WorldGroup*>(outer->children[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->name, "inner");
    ASSERT_EQ(inner->childCount, 1u);
    WorldMesh* mesh = dynamic_cast<WorldMesh*>(inner->children[0]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->name, "m");
    EXPECT_NE(dynamic_cast<WorldEntity*>(outer->children[1]), nullptr);
}

TEST(WorldFileLoader, MeshInsideSurfacesNeedsAGroupParentOnlyWithLoadGroups)
{
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_MESH);
    writer.MeshPayload(ZolMesh{});
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
    writer.SurfacesPayload({});
    writer.BeginChildren();
    PlainMesh(writer, "nested");
    writer.EndChunk();
    writer.EndChunk();

    WorldFileLoader flat;
    ASSERT_EQ(Load(flat, writer), 0u);
    ASSERT_EQ(flat.meshes.size(), 2u);
    EXPECT_STREQ(flat.meshes[1]->name, "nested");

    WorldFileLoader grouped;
    // The direct parent of "nested" is the surfaces chunk, not a group, so this load fails. The
    // outer mesh was already listed by then and stays, hence the size of 1.
    EXPECT_EQ(Load(grouped, writer, LOAD_GROUPS), CHUNKERR_BADPARENT);
    EXPECT_EQ(grouped.meshes.size(), 1u);
}

// The records made before a failure stay in the lists until Clear or the destructor
// frees them; AddressSanitizer reports any leak.
TEST(WorldFileLoader, FailedLoadKeepsRecordsForClear)
{
    ZolWriter writer;
    writer.MaterialsChunk({{"kept", {}, {}, {}, {}, 0}});
    writer.EntityChunk({ENTITY_LIGHT, "lamp", {}, {1}});
    writer.BeginChunk(ZolWriter::CHUNK_TEXTURES);
    // The count announces two entries, but the second breaks off after its kind and a name length
    // of 40, with only the ten zeros below left in the file.
    writer.U32(2);
    writer.TextureEntry({1, "half.png", 0, 0, {}});
    writer.U8(1);
    writer.U16(40); // a name running past the end of the file
    writer.EndChunk();
    writer.Zeros(10);

    WorldFileLoader loader;
    EXPECT_EQ(Load(loader, writer), CHUNKERR_BADTAG);
    EXPECT_EQ(loader.materials.size(), 1u);
    EXPECT_EQ(loader.entities.size(), 1u);
    // The broken second texture counts too: its record is in the list although its name was never
    // read, so Clear can free it.
    EXPECT_EQ(loader.textures.size(), 2u);
    loader.Clear();
    EXPECT_TRUE(loader.materials.empty() && loader.textures.empty() && loader.entities.empty());

    // This loader is never cleared, which leaves the same leftover records to the destructor.
    WorldFileLoader destroyedWithRecords;
    EXPECT_EQ(Load(destroyedWithRecords, writer), CHUNKERR_BADTAG);
}

} // namespace
} // namespace corvane::testing
