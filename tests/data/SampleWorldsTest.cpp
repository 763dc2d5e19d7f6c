// The committed sample worlds, read back through the world file loader: what each one
// holds, that every file they name is there and decodes, that their surfaces face the
// way their normals say, and that the sky box's side faces join up in the viewer's
// face order.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dx9/texture/image.h"
#include "platform/win32_base.h"
#include "tools/cargen/CarModel.h"
#include "worldfile/WorldFileLoader.h"

namespace {

const std::string DATA = std::string(CORVANE_SOURCE_DIR) + "/Data/";

struct LoadedWorld {
    WorldFileLoader loader;
    explicit LoadedWorld(const std::string& name) { loader.Load((DATA + name).c_str(), 0); }
};

// The type numbers 514 and 515 are tested together with this author throughout, so a number alone
// does not identify an entity.
bool IsTanvo(WorldEntity* entity) { return entity->HasAuthor(5, "TANVO"); }

std::string Lower(std::string text)
{
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char can hold, hence the step
        // through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Reads little-endian byte by byte, so neither alignment nor the host's byte order matters: bytes
// 34 12 give 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more would
// be shifted into the sign bit.
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// Six names lie one after another from offset 4, each a 16-bit length followed by that many
// characters without a terminator. A nine-letter first name moves the offset from 4 to 4 + 2 + 9 =
// 15. The closing check demands that the sixth name ends exactly where the data does.
std::vector<std::string> SkyFaceNames(const WorldEntity* sky)
{
    std::vector<std::string> names;
    size_t at = 4;
    for (int face = 0; face < 6; ++face) {
        size_t length = U16(sky->data + at);
        names.emplace_back(reinterpret_cast<const char*>(sky->data + at + 2), length);
        at += 2 + length;
    }
    EXPECT_EQ(at, sky->dataSize);
    return names;
}

// The name's length is at offset 8 and its characters start at 10, with 12 more bytes after them.
// For "car.x" the data must therefore be 22 + 5 = 27 bytes long.
std::string ReferenceName(const WorldEntity* reference)
{
    EXPECT_EQ(U32(reference->data), 1u); // an external .x file
    size_t length = U16(reference->data + 8);
    EXPECT_EQ(reference->dataSize, 22 + length);
    return std::string(reinterpret_cast<const char*>(reference->data + 10), length);
}

// The counts must match exactly, while minimumTriangles is a lower bound. The lights count serves
// twice: as the number of light entities and as the number of different light types.
struct Expected {
    const char* file;
    size_t meshes, surfaces, materials, textures, lights, skyBoxes, references;
    size_t minimumTriangles;
};

// Values follow the field order of Expected. A row added here runs through every SampleWorldTest,
// and its file name up to the first dot becomes part of the test names.
const Expected worlds[] = {
    {"showroom.zol", 3, 28, 5, 3, 3, 1, 2, 500},
    {"terrain.zol", 16, 16, 2, 2, 1, 1, 6, 50000},
};

class SampleWorldTest : public ::testing::TestWithParam<Expected> {};

TEST_P(SampleWorldTest, HoldsItsMeshesMaterialsTexturesAndEntities)
{
    const Expected& expected = GetParam();
    LoadedWorld world(expected.file);
    const WorldFileLoader& loader = world.loader;
    EXPECT_EQ(loader.meshes.size(), expected.meshes);
    size_t surfaces = 0;
    for (WorldMesh* mesh : loader.meshes) {
        surfaces += mesh->surfaceCount;
    }
    EXPECT_EQ(surfaces, expected.surfaces);
    EXPECT_EQ(loader.materials.size(), expected.materials);
    EXPECT_EQ(loader.textures.size(), expected.textures);
    for (WorldTexture* texture : loader.textures) {
        EXPECT_EQ(texture->kind, 1);
    }

    size_t lights = 0, skyBoxes = 0, references = 0;
    std::map<int32_t, int> lightTypes;
    std::vector<std::vector<float>> placements;
    for (WorldEntity* entity : loader.entities) {
        if (entity->IsEntityType(16, -1, nullptr)) {
            ++lights;
            // Fatal, because the next line reads the light type from the first four bytes of the
            // data.
            ASSERT_EQ(entity->dataSize, 80u);
            ++lightTypes[static_cast<int32_t>(U32(entity->data))];
        } else if (IsTanvo(entity) && entity->typeId == 514) {
            ++skyBoxes;
        } else if (IsTanvo(entity) && entity->typeId == 515) {
            ++references;
            EXPECT_EQ(Lower(ReferenceName(entity)), "car.x");
            // Copies the 16 floats of the transform, so the placements are later compared by
            // value, not by address.
            placements.emplace_back(entity->transform, entity->transform + 16);
        } else {
            // An entity that is none of the three kinds fails the test, so a new kind in a sample
            // world needs a branch of its own here.
            ADD_FAILURE() << "an entity the viewer passes over, type " << entity->typeId;
        }
    }
    EXPECT_EQ(lights, expected.lights);
    EXPECT_EQ(lightTypes.size(), expected.lights); // each light of another type
    EXPECT_EQ(skyBoxes, expected.skyBoxes);
    EXPECT_EQ(references, expected.references);
    // Compares every later placement with the first. Starting at 1 leaves worlds with no reference
    // or just one without a comparison.
    for (size_t i = 1; i < placements.size(); ++i) {
        EXPECT_NE(placements[i], placements[0]) << "each car at its own place";
    }
}

// The triangles the viewer makes of a surface: indices (low 16 bits) with the primitive
// of the index flags, or the vertices in order with the primitive of the vertex list.
std::vector<std::array<uint32_t, 3>> Triangulate(const MeshSurface& surface)
{
    std::vector<uint32_t> v;
    uint32_t primitive;
    if (surface.indexCount > 0) {
        for (uint32_t i = 0; i < surface.indexCount; ++i) {
            v.push_back(surface.indices[i] & 0xFFFF);
        }
        // The mask drops the two lowest bits, of which bit 0 tells 2-byte from 4-byte indices. The
        // vertex primitive below loses its lowest bit only.
        primitive = surface.indexFlags & 0xFC;
    } else {
        for (uint32_t i = 0; i < surface.vertexCount; ++i) {
            v.push_back(i);
        }
        primitive = surface.vertexPrimitive & 0xFE;
    }
    std::vector<std::array<uint32_t, 3>> triangles;
    size_t n = v.size();
    // Here k is the position of a triangle's first corner. The n >= 3 test has to come first: n is
    // unsigned, so n - 2 would wrap to a huge number for an empty or one-entry list.
    for (size_t k = 0; n >= 3 && k < n - 2; ++k) {
        if (primitive == 4) {
            // In a strip the winding flips with each triangle, so odd ones swap their last two
            // corners: vertices 0 1 2 3 give (0, 1, 2) and (1, 3, 2).
            triangles.push_back(k % 2 == 0 ? std::array{v[k], v[k + 1], v[k + 2]}
                                           : std::array{v[k], v[k + 2], v[k + 1]});
        } else if (primitive == 0x10) {
            // A fan shares its first vertex: 0 1 2 3 gives (0, 1, 2) and (0, 2, 3).
            triangles.push_back({v[0], v[k + 1], v[k + 2]});
        } else if (primitive == 8 && k % 3 == 0) {
            // A list starts a triangle at every third entry and ignores an incomplete rest: five
            // entries give one triangle. A primitive value not handled here gives no triangles at
            // all, which the winding test reports as an empty surface.
            triangles.push_back({v[k], v[k + 1], v[k + 2]});
        }
    }
    return triangles;
}

// Winding is checked by the sign of the cross product of two edges against the corner normals. In
// left-handed coordinates the corners (0,0,0), (0,1,0), (1,0,0) look clockwise from -Z, and their
// cross product (0,0,-1) points to that viewer.
TEST_P(SampleWorldTest, BuiltSurfacesRunClockwiseAroundTheirNormalsInMeshesOfFiftyFacesOrMore)
{
    const Expected& expected = GetParam();
    LoadedWorld world(expected.file);
    size_t triangles = 0;
    for (WorldMesh* mesh : world.loader.meshes) {
        size_t vertices = 0, meshTriangles = 0;
        for (uint32_t s = 0; s < mesh->surfaceCount; ++s) {
            const MeshSurface& surface = *mesh->surfaces[s];
            // Surfaces with style bit 0 are not built, so they count toward neither the vertices
            // nor the triangles of the mesh.
            if (surface.style & 1) {
                continue;
            }
            vertices += surface.vertexCount;
            std::vector<std::array<uint32_t, 3>> faces = Triangulate(surface);
            EXPECT_FALSE(faces.empty()) << mesh->name << " surface " << s;
            for (const auto& face : faces) {
                // Fatal, because the indices are used to reach into the vertex array right after
                // this.
                ASSERT_TRUE(face[0] < surface.vertexCount && face[1] < surface.vertexCount &&
                            face[2] < surface.vertexCount);
                const SurfaceVertex* p[3] = {&surface.vertices[face[0]], &surface.vertices[face[1]],
                                             &surface.vertices[face[2]]};
                double e1[3], e2[3], normal[3];
                for (int a = 0; a < 3; ++a) {
                    e1[a] = p[1]->position[a] - p[0]->position[a];
                    e2[a] = p[2]->position[a] - p[0]->position[a];
                    // The sum needs no averaging or normalising, as only the sign of the dot
                    // product is used. The strict comparison below also rejects triangles without
                    // area.
                    normal[a] = p[0]->normal[a] + p[1]->normal[a] + p[2]->normal[a];
                }
                double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
                ASSERT_GT(cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2], 0)
                    << mesh->name << " surface " << s;
            }
            // A two-sided surface counts each face twice, so 25 such faces already reach the
            // minimum of 50.
            meshTriangles += faces.size() * ((surface.style & 8) ? 2 : 1);
        }
        // The vertices of all built surfaces are added up because they share one 16-bit index
        // range, 0 to 65535.
        EXPECT_LE(vertices, 65536u) << mesh->name << " must fit 16-bit indices";
        // The viewer makes each world mesh a progressive mesh reducible to 50 faces.
        EXPECT_GE(meshTriangles, 50u) << mesh->name;
        triangles += meshTriangles;
    }
    EXPECT_GE(triangles, expected.minimumTriangles);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens a name the way the viewer does: relative to the world's folder, any letter case.
corvane::texture::Image DecodeNamed(const std::string& name)
{
    std::string resolved;
    corvane::texture::Image image;
    EXPECT_TRUE(ResolveFilePath((DATA + name).c_str(), &resolved)) << name;
    std::vector<uint8_t> bytes = FileBytes(resolved);
    EXPECT_EQ(corvane::texture::DecodeImage(bytes.data(), bytes.size(), image), corvane::texture::DecodeStatus::Ok)
        << name;
    return image;
}

// Gathers the world's texture names and the six faces of each sky box, then decodes every one.
// References to .x files are only resolved here, not parsed.
TEST_P(SampleWorldTest, EveryFileItNamesIsThere)
{
    LoadedWorld world(GetParam().file);
    std::vector<std::string> images;
    for (WorldTexture* texture : world.loader.textures) {
        images.push_back(texture->name);
    }
    for (WorldEntity* entity : world.loader.entities) {
        if (IsTanvo(entity) && entity->typeId == 514) {
            for (const std::string& face : SkyFaceNames(entity)) {
                images.push_back(face);
            }
        }
        if (IsTanvo(entity) && entity->typeId == 515) {
            std::string resolved;
            EXPECT_TRUE(ResolveFilePath((DATA + ReferenceName(entity)).c_str(), &resolved));
        }
    }
    for (const std::string& name : images) {
        corvane::texture::Image image = DecodeNamed(name);
        // A power of two has a single bit set, so clearing it by subtracting one and masking
        // leaves nothing: 256 & 255 is 0, while 300 & 299 is 296.
        EXPECT_EQ(image.width & (image.width - 1), 0u) << name << ": a power of two wide";
        EXPECT_EQ(image.height & (image.height - 1), 0u) << name << ": a power of two high";
    }
}

INSTANTIATE_TEST_SUITE_P(Data, SampleWorldTest, ::testing::ValuesIn(worlds),
                         [](const ::testing::TestParamInfo<Expected>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the extension is cut off with its dot: "showroom.zol"
                             // becomes "showroom".
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

// Tallies every surface under each label that fits it, then asks for at least one of each kind. In
// the labels 4 is a strip, 8 a list and 16 a fan, as Triangulate reads them. Dropping a surface
// from the showroom can thus fail this test although the world still loads.
TEST(ShowroomTest, UsesEveryPrimitiveIndexWidthAndSurfaceStyle)
{
    LoadedWorld world("showroom.zol");
    std::map<std::string, int> seen;
    for (WorldMesh* mesh : world.loader.meshes) {
        for (uint32_t s = 0; s < mesh->surfaceCount; ++s) {
            const MeshSurface& surface = *mesh->surfaces[s];
            if (surface.style & 1) {
                ++seen["not built"];
            }
            if (surface.style & 8) {
                ++seen["two-sided"];
            }
            if (surface.indexCount > 0) {
                ++seen[(surface.indexFlags & 1) ? "2-byte indices" : "4-byte indices"];
                ++seen["indexed " + std::to_string(surface.indexFlags & 0xFC)];
            } else {
                ++seen["unindexed " + std::to_string(surface.vertexPrimitive & 0xFE)];
            }
            // A texture layer counts only together with its surface flag; either one alone does
            // not make the surface textured.
            if ((surface.surfaceFlags & 0x10) && surface.layerCount > 0) {
                ++seen["textured"];
            }
        }
    }
    for (const char* kind : {"not built", "two-sided", "2-byte indices", "4-byte indices", "indexed 4", "indexed 8",
                             "indexed 16", "unindexed 4", "unindexed 8", "unindexed 16", "textured"}) {
        // Looking up a label that was never counted creates it with zero, so a missing kind fails
        // the comparison.
        EXPECT_GT(seen[kind], 0) << kind;
    }
}

TEST(ShowroomTest, SkyBoxSideFacesJoinInTheViewersFaceOrder)
{
    LoadedWorld world("showroom.zol");
    std::vector<std::string> faces;
    for (WorldEntity* entity : world.loader.entities) {
        if (IsTanvo(entity) && entity->typeId == 514) {
            faces = SkyFaceNames(entity);
        }
    }
    // Fatal, since the order table below indexes the faces up to 3.
    ASSERT_EQ(faces.size(), 6u);
    // Seen from inside with +Y up, the side faces run left to right +Z, +X, -Z, -X; the
    // names are stored +Z, -Z, -X, +X. The hills must run on across every seam.
    const int order[] = {0, 3, 1, 2};
    std::vector<corvane::texture::Image> sides;
    for (int face : order) {
        sides.push_back(DecodeNamed(faces[static_cast<size_t>(face)]));
    }
    auto isSky = [](uint32_t pixel) { return (pixel & 0xFF) > ((pixel >> 8) & 0xFF) + 20; }; // bluer than green
    // Walks down one column until the first pixel that is not sky and returns that row; a column
    // of nothing but sky returns the image height. A green of 150 makes blue 200 sky, but green 90
    // does not do so for blue 100.
    auto hillTop = [&](const corvane::texture::Image& image, uint32_t column) {
        uint32_t row = 0;
        while (row < image.height && isSky(image.pixels[row * image.width + column])) {
            ++row;
        }
        return static_cast<int>(row);
    };
    for (size_t i = 0; i < sides.size(); ++i) {
        const corvane::texture::Image& left = sides[i];
        // The modulo joins the last side to the first, so the four sides give four seams.
        const corvane::texture::Image& right = sides[(i + 1) % sides.size()];
        ASSERT_GT(left.width, 0u);
        EXPECT_TRUE(isSky(left.pixels[0])) << "sky at the top: the face is upright";
        EXPECT_FALSE(isSky(left.pixels[(left.height - 1) * left.width])) << "ground at the bottom";
        // The rightmost column of one side is set against the leftmost column of the next, with up
        // to two rows of difference allowed.
        EXPECT_NEAR(hillTop(left, left.width - 1), hillTop(right, 0), 2) << "seam after side " << i;
    }
}

} // namespace
