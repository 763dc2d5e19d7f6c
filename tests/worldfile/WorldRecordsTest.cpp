// World-file records: defaults, growers keeping what they had, the limits of the 16- and
// 8-bit counts, coordinate sets, author tests and ownership on destruction.
#include "worldfile/WorldRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Exercises the records directly, without a loader or a file. The growers return the index of the
// first new element, or -1 when they refuse, and the tests use that index to tell old elements
// from new ones. A vertex array may move when it grows, so elements are reached through the record
// again after each call instead of through a kept pointer. Further tests cover coordinate sets,
// entity matching and ownership, where cleanup is left to the destructors.
TEST(WorldRecords, NewMeshHasIdentityTransformAndEmptyBounds)
{
    WorldMesh mesh;
    for (int i = 0; i < 16; ++i) {
        // Every fifth element, 0, 5, 10 and 15, is the diagonal of the 4 by 4 matrix.
        EXPECT_EQ(mesh.transform[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Empty bounds are inside out, minimum above maximum, so the first ordinary point folded
        // in with min and max replaces both.
        EXPECT_EQ(mesh.boundsMin[axis], 9999999.0f);
        EXPECT_EQ(mesh.boundsMax[axis], -9999999.0f);
    }
    EXPECT_EQ(mesh.surfaceCount, 0u);
    // Adding nothing is no failure: it returns the current count, here 0 and after two surfaces 2.
    EXPECT_EQ(mesh.AddSurfaces(0), 0);
    EXPECT_EQ(mesh.AddSurfaces(2), 0);
    EXPECT_EQ(mesh.AddSurfaces(0), 2);
    EXPECT_EQ(mesh.AddSurfaces(3), 2);
    ASSERT_EQ(mesh.surfaceCount, 5u);
    // surfaces is an array of pointers, and AddSurfaces also makes the surface behind each one.
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_NE(mesh.surfaces[i], nullptr);
    }
}

// Vertex 0 has a small layout (one two-float set), vertex 1 a larger one. The array
// grows in place while it is the last one made, and moves once another surface's array
// stands behind it; either way the vertices keep their sets.
TEST(WorldRecords, GrowingVerticesKeepsOldVerticesAndTheirSets)
{
    for (bool arrayBehind : {false, true}) {
        SCOPED_TRACE(arrayBehind ? "moved" : "grown in place");
        const uint8_t small[] = {2};
        const uint8_t large[] = {2, 3};
        MeshSurface surface;
        MeshSurface other;
        ASSERT_EQ(surface.AddVertices(2), 0);
        ASSERT_TRUE(surface.vertices[0].AllocTexCoordSets(1, small));
        ASSERT_TRUE(surface.vertices[1].AllocTexCoordSets(2, large));
        for (int v = 0; v < 2; ++v) {
            surface.vertices[v].position[0] = 10.0f + v;
            surface.vertices[v].texCoordSets[0][1] = 20.0f + v;
        }
        surface.vertices[1].texCoordSets[1][2] = 30.0f;
        // The count goes from 2 to 5 to 105, so first is 2 and then 5, and everything from first
        // on must come up empty.
        for (uint16_t grow : {3, 100}) {
            if (arrayBehind) {
                // Needed in both rounds: once moved, the surface's array is the last one again and
                // could grow in place the next time.
                ASSERT_GE(other.AddVertices(1), 0);
            }
            const SurfaceVertex* before = surface.vertices;
            const int first = surface.vertexCount;
            ASSERT_EQ(surface.AddVertices(grow), first);
            EXPECT_EQ(surface.vertices != before, arrayBehind);
            for (int v = 0; v < 2; ++v) {
                EXPECT_EQ(surface.vertices[v].position[0], 10.0f + v);
                // Vertex 0 was given one set and vertex 1 two, hence v + 1.
                ASSERT_EQ(surface.vertices[v].texCoordSetCount, v + 1);
                EXPECT_EQ(surface.vertices[v].texCoordSets[0][1], 20.0f + v);
            }
            EXPECT_EQ(surface.vertices[1].texCoordSets[1][2], 30.0f);
            for (int v = first; v < first + grow; ++v) {
                EXPECT_EQ(surface.vertices[v].texCoordSets, nullptr);
                EXPECT_EQ(surface.vertices[v].position[1], 0.0f);
                EXPECT_EQ(surface.vertices[v].auxValueD, 0u);
            }
        }
        // Writing through a moved vertex's sets must not touch any other vertex.
        surface.vertices[0].texCoordSets[0][0] = 1.0f;
        // This float was zeroed when the set was made and never written, so a 1 here would mean
        // that both vertices share storage.
        EXPECT_EQ(surface.vertices[1].texCoordSets[0][0], 0.0f);
        EXPECT_EQ(surface.vertexCount, 105);
    }
}

// A reader fills each vertex as it is made; when filling fails part way, the vertices
// behind exist all the same, empty, and the count covers them.
TEST(WorldRecords, VerticesFilledAsTheyAreMadeStayCountedWhenFillingFails)
{
    MeshSurface surface;
    ASSERT_EQ(surface.AddVertices(2), 0);
    surface.vertices[1].normal[2] = 5.0f;
    int filled = 0;
    const auto fill = [&filled](SurfaceVertex& vertex) {
        // The vertex has its defaults before the callback sees it, so a callback need only set
        // what it has values for.
        EXPECT_EQ(vertex.position[0], 0.0f);
        vertex.position[0] = static_cast<float>(++filled);
        // The third call stores its value and then throws. Vertices 2, 3 and 4 therefore hold 1, 2
        // and 3, which is v - 1 below, and vertices 5 to 7 keep 0.
        if (filled == 3) {
            throw 7;
        }
    };
    EXPECT_THROW(surface.AddVertices(6, fill), int);
    ASSERT_EQ(surface.vertexCount, 8);
    EXPECT_EQ(surface.vertices[1].normal[2], 5.0f);
    for (int v = 2; v < 8; ++v) {
        EXPECT_EQ(surface.vertices[v].position[0], v < 5 ? static_cast<float>(v - 1) : 0.0f) << v;
        EXPECT_EQ(surface.vertices[v].texCoordSets, nullptr) << v;
    }
    filled = 0;
    // Growth goes on at index 8, right behind the vertices left unfilled by the failure. The
    // numbering restarts, so vertices 8 and 9 get 1 and 2.
    EXPECT_EQ(surface.AddVertices(2, [&filled](SurfaceVertex& vertex) { vertex.auxValueA = ++filled; }), 8);
    EXPECT_EQ(surface.vertices[9].auxValueA, 2u);
}

TEST(WorldRecords, GrowingLayersKeepsOldEntriesInFront)
{
    MeshSurface surface;
    // One call grows several parallel arrays that share layerCount. Each has to keep its old
    // entries and zero its new one, so the checks look at different arrays.
    ASSERT_EQ(surface.AddLayers(2), 0);
    surface.textureLayers[1] = 7;
    surface.auxLayersB[0] = -3;
    ASSERT_EQ(surface.AddLayers(1), 2);
    EXPECT_EQ(surface.layerCount, 3);
    EXPECT_EQ(surface.textureLayers[1], 7);
    EXPECT_EQ(surface.auxLayersB[0], -3);
    EXPECT_EQ(surface.materialLayers[2], 0);
}

// A sum that no longer fits its count is refused and changes nothing, so the count
// never describes elements that do not exist.
TEST(WorldRecords, GrowersRefuseSumsBeyondTheirCountWidth)
{
    struct Case {
        const char* name;
        // Wrapping the growers lets one loop drive parameters of different widths. The casts lose
        // nothing, as the largest value passed is limit - 1.
        std::function<int(MeshSurface&, int)> grow;
        std::function<int(const MeshSurface&)> count;
        int limit;
    };
    const Case cases[] = {
        {"vertices", [](MeshSurface& s, int n) { return s.AddVertices(static_cast<uint16_t>(n)); },
         [](const MeshSurface& s) { return int(s.vertexCount); }, 0xFFFF},
        {"indices", [](MeshSurface& s, int n) { return s.AddIndices(static_cast<uint16_t>(n)); },
         [](const MeshSurface& s) { return int(s.indexCount); }, 0xFFFF},
        {"layers", [](MeshSurface& s, int n) { return s.AddLayers(static_cast<uint8_t>(n)); },
         [](const MeshSurface& s) { return int(s.layerCount); }, 0xFF},
    };
    for (const Case& c : cases) {
        MeshSurface surface;
        // For vertices this makes 65534. Adding 2 would give 65536, which wraps to 0 in 16 bits,
        // so it is refused and the count stays. Adding 1 then returns 65534 and reaches exactly
        // 65535. Layers do the same at 254 and 255.
        EXPECT_EQ(c.grow(surface, c.limit - 1), 0) << c.name;
        EXPECT_EQ(c.grow(surface, 2), -1) << c.name;
        EXPECT_EQ(c.count(surface), c.limit - 1) << c.name;
        EXPECT_EQ(c.grow(surface, 1), c.limit - 1) << c.name;
        EXPECT_EQ(c.count(surface), c.limit) << c.name;
    }
}

// Growing one element at a time, as chunk after chunk does, keeps every element and
// hands out consecutive indices.
TEST(WorldRecords, GrowingOneAtATimeKeepsEveryElement)
{
    const int steps = 3000;
    MeshSurface surface;
    WorldMesh mesh;
    WorldGroup group;
    for (int i = 0; i < steps; ++i) {
        ASSERT_EQ(surface.AddVertices(1), i);
        surface.vertices[i].position[0] = static_cast<float>(i);
        ASSERT_EQ(surface.AddIndices(1), i);
        surface.indices[i] = static_cast<uint32_t>(i);
        ASSERT_EQ(mesh.AddSurfaces(1), i);
        mesh.surfaces[i]->style = static_cast<uint32_t>(i);
        ASSERT_EQ(group.AddChildren(1), i);
        // New child slots are null until the caller fills them. This group is destroyed with all
        // its slots null, so its destructor has to accept that.
        EXPECT_EQ(group.children[i], nullptr);
    }
    ASSERT_EQ(surface.vertexCount, steps);
    ASSERT_EQ(surface.indexCount, steps);
    ASSERT_EQ(mesh.surfaceCount, static_cast<uint32_t>(steps));
    ASSERT_EQ(group.childCount, static_cast<uint32_t>(steps));
    // A second pass, because damage done by a later growth would not show while the elements are
    // being added.
    for (int i = 0; i < steps; ++i) {
        ASSERT_EQ(surface.vertices[i].position[0], static_cast<float>(i));
        ASSERT_EQ(surface.indices[i], static_cast<uint32_t>(i));
        ASSERT_EQ(mesh.surfaces[i]->style, static_cast<uint32_t>(i));
    }
}

TEST(WorldRecords, CoordinateSetsOfDimensionZeroStayNull)
{
    const uint8_t dims[] = {2, 0};
    SurfaceVertex vertex;
    ASSERT_TRUE(vertex.AllocTexCoordSets(2, dims));
    ASSERT_EQ(vertex.texCoordSetCount, 2);
    ASSERT_NE(vertex.texCoordSets[0], nullptr);
    EXPECT_EQ(vertex.texCoordSets[0][0], 0.0f);
    EXPECT_EQ(vertex.texCoordSets[0][1], 0.0f);
    // A set of dimension 0 still counts but has no storage, so a reader has to check the pointer
    // even for an index below texCoordSetCount.
    EXPECT_EQ(vertex.texCoordSets[1], nullptr);
    // Allocating again replaces the earlier sets, and a count of 0 takes the vertex back to having
    // none.
    ASSERT_TRUE(vertex.AllocTexCoordSets(0, dims));
    EXPECT_EQ(vertex.texCoordSetCount, 0);
    EXPECT_EQ(vertex.texCoordSets, nullptr);
}

TEST(WorldRecords, EntityTypeAndAuthorTests)
{
    WorldEntity tanvo;
    tanvo.typeId = ENTITY_SKYBOX;
    tanvo.authorLength = 5;
    // The author is stored without a terminating null; authorLength alone says where it ends.
    std::memcpy(tanvo.author, "TANVO", 5);
    WorldEntity plain;
    plain.typeId = ENTITY_LIGHT;

    struct Case {
        const char* name;
        WorldEntity* entity;
        uint16_t type;
        int16_t length;
        const char* author;
        bool expected;
    };
    // A length of -1 leaves the length unchecked and a null author leaves the bytes unchecked.
    // Given bytes are compared over the entity's own length, so "TANVOX" matches the five stored
    // bytes of "TANVO". Length 4 fails even without bytes to compare.
    const Case types[] = {
        {"light of any author", &plain, ENTITY_LIGHT, -1, nullptr, true},
        {"other type", &plain, ENTITY_SKYBOX, -1, nullptr, false},
        {"authored, any author", &tanvo, ENTITY_SKYBOX, -1, nullptr, true},
        {"authored, exact author", &tanvo, ENTITY_SKYBOX, 5, "TANVO", true},
        {"authored, prefix of a longer author", &tanvo, ENTITY_SKYBOX, -1, "TANVOX", true},
        {"authored, other author", &tanvo, ENTITY_SKYBOX, 5, "TANVA", false},
        {"authored, wrong length", &tanvo, ENTITY_SKYBOX, 4, nullptr, false},
        {"no author asked for length 0", &plain, ENTITY_LIGHT, 0, "TANVO", true},
    };
    for (const Case& c : types) {
        EXPECT_EQ(c.entity->IsEntityType(c.type, c.length, c.author), c.expected) << c.name;
    }
    EXPECT_TRUE(tanvo.HasAuthor(5, "TANVO"));
    EXPECT_FALSE(tanvo.HasAuthor(5, "TANVA"));
    // Length 0 asks for an entity without an author. It fails for an authored one whatever the
    // text, and matches a plain one even with "anything".
    EXPECT_FALSE(tanvo.HasAuthor(0, "TANVO"));
    EXPECT_TRUE(plain.HasAuthor(0, "anything"));
    EXPECT_FALSE(plain.HasAuthor(5, "TANVO"));
}

TEST(WorldRecords, EntityDataOfSizeZeroIsAnEmptyBlock)
{
    WorldEntity entity;
    ASSERT_TRUE(entity.AllocData(0));
    EXPECT_NE(entity.data, nullptr);
    EXPECT_EQ(entity.dataSize, 0u);
    // The second call replaces the empty block, which has to be released although its size was 0.
    ASSERT_TRUE(entity.AllocData(3));
    EXPECT_EQ(entity.dataSize, 3u);
}

// Leaks or double frees here show up under AddressSanitizer.
TEST(WorldRecords, DeletingGroupDeletesItsChildren)
{
    WorldGroup* outer = new WorldGroup();
    WorldGroup* inner = new WorldGroup();
    // The name comes from malloc, so the record has to release it with free. Its bytes stay unset,
    // as nothing here reads them.
    inner->name = static_cast<char*>(std::malloc(4));
    WorldMesh* mesh = new WorldMesh();
    ASSERT_EQ(mesh->AddSurfaces(1), 0);
    ASSERT_EQ(mesh->surfaces[0]->AddIndices(3), 0);
    ASSERT_EQ(inner->AddChildren(1), 0);
    inner->children[0] = mesh;
    ASSERT_EQ(outer->AddChildren(2), 0);
    outer->children[0] = inner;
    EXPECT_EQ(outer->children[1], nullptr);
    outer->children[1] = new WorldEntity();
    // The third slot is left null on purpose, so the delete below meets real children and an empty
    // slot in one group.
    EXPECT_EQ(outer->AddChildren(1), 2);
    // Deleting through the base type needs a virtual destructor. It has to reach the inner group,
    // its name, the mesh, the surface and its indices, and the entity.
    WorldObject* asObject = outer;
    delete asObject;
}

} // namespace
