// Geometry, materials and entities of the showroom and the terrain.
#include "tools/worldgen/SampleWorlds.h"

#include <cmath>

#include "tools/cargen/CarModel.h"

namespace {

using Point = std::array<float, 3>;

// Builds the showroom and the terrain as plain data and turns either into the bytes of a world
// file. Small vector helpers feed the surface builders, whose surfaces collect in meshes beside
// the material and texture lists; entities for lights, sky box and cars come after them. Surfaces
// name materials and textures by position in those lists, so list order and indices have to agree.
// An unindexed surface states its primitive in its vertex list, an indexed one in the flags of its
// index list. WorldFileBytes finally passes everything to one ZolWriter in file order.
constexpr double PI = 3.14159265358979323846;
// Taking the car model's ground height as floor level means that a car standing on the floor needs
// no vertical shift: CarReference subtracts the same height again.
constexpr float FLOOR = static_cast<float>(CAR_GROUND_HEIGHT);

Point Add(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point Scaled(const Point& a, double s)
{
    return {static_cast<float>(a[0] * s), static_cast<float>(a[1] * s), static_cast<float>(a[2] * s)};
}
// The order of the arguments decides the side: swapping them flips the result, and with it the
// side a surface's normal points to.
Point CrossOf(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not have zero length, since the scale is 1 / length.
Point Unit(const Point& a)
{
    double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return Scaled(a, 1 / length);
}

ZolMaterial Material(const std::string& name, std::array<float, 4> diffuse, float ambient, float emissive,
                     float specular, float power)
{
    ZolMaterial material;
    material.name = name;
    material.diffuse = diffuse;
    material.ambient = {ambient, ambient, ambient, 1};
    material.emissive = {emissive, emissive, emissive, 1};
    material.specular = {specular, specular, specular, 1};
    material.power = power;
    return material;
}

ZolTexture Texture(const std::string& name)
{
    ZolTexture texture;
    texture.kind = 1;
    texture.name = name;
    return texture;
}

// The point at grid position (i, j) of a rectangle spanned by two edges.
Point GridPoint(const Point& origin, const Point& uEdge, const Point& vEdge, int i, int nu, int j, int nv)
{
    // The division is done in double, and i == nu gives exactly 1, so the last point lands on the
    // full edge and neighbouring rectangles meet at their corners.
    return Add(origin, Add(Scaled(uEdge, static_cast<double>(i) / nu), Scaled(vEdge, static_cast<double>(j) / nv)));
}

// A rectangle seen from the side of cross(vEdge, uEdge), as one unindexed triangle strip
// per row of cells; the texture repeats every `repeat` units.
void AddStripRows(std::vector<WorldSurface>& surfaces, int16_t texture, int16_t material, const Point& origin,
                  const Point& uEdge, const Point& vEdge, int nu, int nv, float repeat)
{
    // For the showroom floor vEdge is +Z and uEdge is +X, and cross(+Z, +X) is +Y, so it faces up.
    Point normal = Unit(CrossOf(vEdge, uEdge));
    float uLength = std::sqrt(uEdge[0] * uEdge[0] + uEdge[1] * uEdge[1] + uEdge[2] * uEdge[2]);
    float vLength = std::sqrt(vEdge[0] * vEdge[0] + vEdge[1] * vEdge[1] + vEdge[2] * vEdge[2]);
    for (int j = 0; j < nv; ++j) {
        // A row gets a surface of its own because a strip runs on without a break: nu cells take 2
        // * (nu + 1) vertices, for the floor 38 vertices and 36 triangles in each of 18 rows.
        WorldSurface surface = MakeSurface(texture, material);
        surface.vertices.primitive = ZolWriter::PRIMITIVE_STRIP;
        for (int i = 0; i <= nu; ++i) {
            // The vertex on row j comes before the one on row j + 1; this zigzag gives the strip
            // its winding, and swapping the two would turn its visible side away.
            for (int row : {j, j + 1}) {
                // The float length is multiplied first, so i / nu is never an integer division.
                // With a 90-unit edge, 18 cells and repeat 10, u runs from 0 to 9 in steps of 0.5.
                // The v coordinate falls as the row rises and is 0 at the far end of vEdge.
                AddWorldVertex(surface, GridPoint(origin, uEdge, vEdge, i, nu, row, nv), normal,
                               uLength * i / nu / repeat, vLength * (nv - row) / nv / repeat);
            }
        }
        surfaces.push_back(surface);
    }
}

// The same rectangle as one surface: an indexed triangle list over a grid of vertices.
WorldSurface GridList(int16_t texture, int16_t material, const Point& origin, const Point& uEdge, const Point& vEdge,
                      int nu, int nv, float repeat, bool wideIndices)
{
    WorldSurface surface = MakeSurface(texture, material);
    Point normal = Unit(CrossOf(vEdge, uEdge));
    float uLength = std::sqrt(uEdge[0] * uEdge[0] + uEdge[1] * uEdge[1] + uEdge[2] * uEdge[2]);
    float vLength = std::sqrt(vEdge[0] * vEdge[0] + vEdge[1] * vEdge[1] + vEdge[2] * vEdge[2]);
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            // On a wall vEdge points up, so v is 0 at the top and grows downwards: a 30-unit wall
            // with repeat 10 has v = 3 at the floor.
            AddWorldVertex(surface, GridPoint(origin, uEdge, vEdge, i, nu, j, nv), normal, uLength * i / nu / repeat,
                           vLength * (nv - j) / nv / repeat);
        }
    }
    // Two-byte entries can only address vertices up to 65535, so wideIndices must be set for a
    // larger grid. The walls have 19 * 7 = 133 vertices and fit either way.
    surface.indices.flags = ZolWriter::PRIMITIVE_LIST | (wideIndices ? 0 : ZolWriter::INDEX_16BIT);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Vertices lie row by row, nu + 1 to a row. With nu = 18, cell i = 2, j = 1 has p00 =
            // 21, p10 = 22, p01 = 40 and p11 = 41.
            uint32_t p00 = static_cast<uint32_t>(j * (nu + 1) + i), p10 = p00 + 1;
            uint32_t p01 = p00 + static_cast<uint32_t>(nu + 1), p11 = p01 + 1;
            // Both triangles share the diagonal p10-p01 and wind the same way; for the cell above
            // they are 21, 40, 22 and 22, 40, 41.
            surface.indices.indices.insert(surface.indices.indices.end(), {p00, p01, p10, p10, p01, p11});
        }
    }
    return surface;
}

// A round pedestal: its top an indexed fan (4-byte index entries), its side an indexed
// strip (2-byte entries).
void AddPedestal(std::vector<WorldSurface>& surfaces, int16_t material, float x, float z, float radius, float height)
{
    const int segments = 36;
    float top = FLOOR + height;
    WorldSurface cap = MakeSurface(-1, material);
    cap.indices.flags = ZolWriter::PRIMITIVE_FAN;
    // The centre has to be vertex 0, because the fan starts from it and the rim is addressed as 1
    // + s.
    AddWorldVertex(cap, {x, top, z}, {0, 1, 0}, 0.5f, 0.5f);
    WorldSurface side = MakeSurface(-1, material);
    side.indices.flags = ZolWriter::PRIMITIVE_STRIP | ZolWriter::INDEX_16BIT;
    for (int s = 0; s < segments; ++s) {
        double a = 2 * PI * s / segments;
        float c = static_cast<float>(std::cos(a)), n = static_cast<float>(std::sin(a));
        // The cap and the side need separate rim vertices, since their normals differ: straight up
        // on the cap, outwards on the side. In the side's list, segment s puts its bottom vertex
        // at 2 * s and its top one at 2 * s + 1.
        AddWorldVertex(cap, {x + radius * c, top, z + radius * n}, {0, 1, 0}, 0.5f + 0.5f * c, 0.5f + 0.5f * n);
        AddWorldVertex(side, {x + radius * c, FLOOR, z + radius * n}, {c, 0, n}, 0, 1);
        AddWorldVertex(side, {x + radius * c, top, z + radius * n}, {c, 0, n}, 0, 0);
    }
    // Clockwise seen from above: the fan runs through decreasing angles, the side strip
    // (bottom, top, bottom, ...) through increasing ones.
    cap.indices.indices.push_back(0);
    // Both loops make segments + 1 steps, and the modulo leads the extra one back to the first rim
    // vertex, which closes the circle without a duplicate vertex. The cap's indices run 0, 1, 36,
    // 35, ... 2, 1: 38 entries for 36 triangles.
    for (int s = segments; s >= 0; --s) {
        cap.indices.indices.push_back(static_cast<uint32_t>(1 + s % segments));
    }
    for (int s = 0; s <= segments; ++s) {
        side.indices.indices.push_back(static_cast<uint32_t>(2 * (s % segments)));
        side.indices.indices.push_back(static_cast<uint32_t>(2 * (s % segments) + 1));
    }
    surfaces.push_back(cap);
    surfaces.push_back(side);
}

// Row-major light matrix: its third row the direction, its fourth the position.
std::array<float, 16> LightMatrix(const Point& direction, const Point& position)
{
    // The direction may have any length except zero. It must not be exactly vertical either,
    // because its cross product with the Y axis would then be zero and could not be normalized.
    Point look = Unit(direction);
    Point right = Unit(CrossOf({0, 1, 0}, look));
    // No normalizing is needed here: look and right are unit vectors at right angles, so their
    // cross product has length 1 already.
    Point up = CrossOf(look, right);
    return {right[0], right[1], right[2], 0, up[0],       up[1],       up[2],       0,
            look[0],  look[1],  look[2],  0, position[0], position[1], position[2], 1};
}

WorldEntityData LightEntity(const std::string& name, const WorldLight& light, const Point& direction,
                            const Point& position)
{
    // The author stays empty for lights, unlike for the sky box and the car references.
    WorldEntityData data;
    data.entity.typeId = WORLD_ENTITY_LIGHT;
    data.entity.name = name;
    data.entity.transform = LightMatrix(direction, position);
    data.entity.data = LightEntityData(light);
    return data;
}

WorldEntityData SkyBoxEntity()
{
    WorldEntityData data;
    data.author = WORLD_ENTITY_AUTHOR;
    data.entity.typeId = WORLD_ENTITY_SKYBOX;
    data.entity.name = "Sky";
    // The faces go in the order front, back, left, right, top, bottom, which is not the order in
    // which the horizon runs around them. The names must match the image files written next to the
    // world.
    data.entity.data = SkyBoxEntityData(
        {"sky_front.jpg", "sky_back.jpg", "sky_left.jpg", "sky_right.jpg", "sky_top.png", "sky_bottom.bmp"});
    return data;
}

WorldEntityData CarReference(const std::string& fileName, double yawDegrees, double x, double groundY, double z)
{
    WorldEntityData data;
    data.author = WORLD_ENTITY_AUTHOR;
    data.entity.typeId = WORLD_ENTITY_REFERENCE;
    data.entity.name = "Car";
    // groundY is the height of the surface the car stands on. The model has its own ground at
    // CAR_GROUND_HEIGHT, so that is taken off: on a pedestal, groundY = FLOOR + 0.6 gives a shift
    // of about 0.6.
    data.entity.transform = PlacementMatrix(yawDegrees, x, groundY - CAR_GROUND_HEIGHT, z);
    data.entity.data = ReferenceEntityData(fileName);
    return data;
}

WorldLight Sunlight()
{
    WorldLight sun;
    // Type 2 is directional, so range and attenuation keep their zeros. In both worlds this is the
    // only light with an ambient part.
    sun.type = 2;
    sun.diffuse = {0.75f, 0.72f, 0.66f, 1};
    sun.specular = {0.5f, 0.5f, 0.5f, 1};
    sun.ambient = {0.3f, 0.3f, 0.32f, 1};
    return sun;
}

// Where the terrain's cars stand: x, z and the direction they face.
const double CAR_PLACES[][3] = {{0, 0, 0}, {-30, 4, 120}, {35, -8, 50}, {-60, 45, 30}, {80, 70, -40}, {-120, 20, -90}};

// Height of the terrain: rolling hills, flattened into a level pad under each car; on a
// grid of 1/64 units so that the file does not depend on the last bits of the sines.
double TerrainHeight(double x, double z)
{
    double rolling =
        7 * std::sin(x / 23) * std::cos(z / 31) + 3 * std::sin((x + z) / 13) + 1.5 * std::cos(x / 7 - z / 11);
    double blend = 1;
    for (const auto& place : CAR_PLACES) {
        double distance = std::hypot(x - place[0], z - place[1]);
        // Within 12 units of a car t is 0 and the ground is flat; from 37 units on it is 1 and the
        // hills have their full height. The smooth curve between has no slope at either end: at
        // 24.5 units t and the blend are both 0.5.
        double t = std::min(1.0, std::max(0.0, (distance - 12) / 25));
        // The smallest blend wins, so where the surroundings of two cars overlap, neither pad is
        // disturbed by the other.
        blend = std::min(blend, t * t * (3 - 2 * t));
    }
    // For example, a height of 1.3 becomes 83.2 / 64, rounded to 83 / 64 = 1.296875, which a float
    // holds exactly.
    return std::round((FLOOR + rolling * blend) * 64) / 64;
}

} // namespace

SampleWorld BuildShowroom()
{
    SampleWorld world;
    // These values are positions in world.materials below; a material inserted or moved there
    // needs the same change here.
    enum : int16_t { FLOOR_MATERIAL, WALL_MATERIAL, PEDESTAL_MATERIAL, BANNER_MATERIAL, CEILING_MATERIAL };
    world.materials = {
        Material("Floor", {1, 1, 1, 1}, 0.5f, 0, 0.3f, 20),
        Material("Wall", {0.9f, 0.9f, 0.92f, 1}, 0.5f, 0, 0, 0),
        Material("Pedestal", {0.35f, 0.36f, 0.4f, 1}, 0.3f, 0, 0.8f, 40),
        Material("Banner", {1, 1, 1, 1}, 0.5f, 0.35f, 0, 0),
        Material("Ceiling", {1, 0, 1, 1}, 1, 1, 0, 0),
    };
    // Positions in world.textures, under the same rule as the materials.
    enum : int16_t { FLOOR_TEXTURE, WALL_TEXTURE, BANNER_TEXTURE };
    world.textures = {Texture("showroom_floor.png"), Texture("showroom_wall.jpg"), Texture("showroom_banner.bmp")};

    const float half = 45, height = 30;
    WorldMeshData floor{"Floor", {}};
    AddStripRows(floor.surfaces, FLOOR_TEXTURE, FLOOR_MATERIAL, {-half, FLOOR, -half}, {2 * half, 0, 0},
                 {0, 0, 2 * half}, 18, 18, 10);
    world.meshes.push_back(floor);

    WorldMeshData walls{"Walls", {}};
    const Point up{0, height, 0};
    // All four walls face into the room. Here cross(up, +X) is -Z, pointing inwards from the wall
    // at z = 45; the others turn uEdge by the side they stand on.
    walls.surfaces.push_back(
        GridList(WALL_TEXTURE, WALL_MATERIAL, {-half, FLOOR, half}, {2 * half, 0, 0}, up, 18, 6, 10, false));
    walls.surfaces.push_back(
        GridList(WALL_TEXTURE, WALL_MATERIAL, {half, FLOOR, -half}, {-2 * half, 0, 0}, up, 18, 6, 10, false));
    // This wall alone uses 4-byte index entries, so the file holds indexed lists of both widths.
    walls.surfaces.push_back(
        GridList(WALL_TEXTURE, WALL_MATERIAL, {half, FLOOR, half}, {0, 0, -2 * half}, up, 18, 6, 10, true));
    walls.surfaces.push_back(
        GridList(WALL_TEXTURE, WALL_MATERIAL, {-half, FLOOR, -half}, {0, 0, 2 * half}, up, 18, 6, 10, false));
    // A ceiling over the whole room, marked not to be built: the sky shows through.
    WorldSurface ceiling = MakeSurface(-1, CEILING_MATERIAL, 0x1);
    ceiling.vertices.primitive = ZolWriter::PRIMITIVE_LIST;
    const float top = FLOOR + height;
    // The corners run clockwise as seen from below, matching the downward normal.
    for (const Point& corner : {Point{-half, top, -half}, Point{half, top, -half}, Point{half, top, half},
                                Point{-half, top, -half}, Point{half, top, half}, Point{-half, top, half}}) {
        AddWorldVertex(ceiling, corner, {0, -1, 0}, 0, 0);
    }
    walls.surfaces.push_back(ceiling);

    WorldMeshData pedestals{"Pedestals", {}};
    // The centres are about 22.4 units apart and the radii add up to 20, so the pedestals do not
    // touch. The car references below repeat these centres and the height 0.6.
    AddPedestal(pedestals.surfaces, PEDESTAL_MATERIAL, -11, 2, 10, 0.6f);
    AddPedestal(pedestals.surfaces, PEDESTAL_MATERIAL, 11, -2, 10, 0.6f);
    world.meshes.push_back(pedestals);

    // A banner behind the cars, seen from both sides: an unindexed fan of four corners.
    // It belongs to the walls' mesh, so that every mesh has enough faces to become a
    // progressive mesh of its own.
    WorldSurface sign = MakeSurface(BANNER_TEXTURE, BANNER_MATERIAL, 0x8);
    sign.vertices.primitive = ZolWriter::PRIMITIVE_FAN;
    // Clockwise from the top left corner as seen from the cars' side, with the image's top left at
    // texture coordinate 0, 0.
    AddWorldVertex(sign, {-10, 14, 20}, {0, 0, -1}, 0, 0);
    AddWorldVertex(sign, {10, 14, 20}, {0, 0, -1}, 1, 0);
    AddWorldVertex(sign, {10, 6, 20}, {0, 0, -1}, 1, 1);
    AddWorldVertex(sign, {-10, 6, 20}, {0, 0, -1}, 0, 1);
    walls.surfaces.push_back(sign);
    // push_back copies the mesh, so the walls can go in only after the ceiling and the banner have
    // been added to them.
    world.meshes.push_back(walls);

    world.entities.push_back(LightEntity("Sun", Sunlight(), {0.35f, -0.8f, 0.45f}, {0, 0, 0}));
    WorldLight lamp;
    lamp.type = 0;
    lamp.diffuse = {0.6f, 0.55f, 0.45f, 1};
    lamp.specular = {0.4f, 0.4f, 0.4f, 1};
    lamp.range = 80;
    lamp.attenuation0 = 1;
    lamp.attenuation1 = 0.01f;
    // A point light has no use for a direction, but LightMatrix needs one that is not exactly
    // vertical; the small z part gives it a valid right axis.
    world.entities.push_back(LightEntity("Lamp", lamp, {0, -1, 0.001f}, {0, 20, 0}));
    WorldLight spot;
    spot.type = 1;
    spot.diffuse = {0.55f, 0.6f, 0.85f, 1};
    spot.specular = {0.6f, 0.6f, 0.6f, 1};
    spot.range = 100;
    spot.falloff = 1;
    spot.attenuation0 = 1;
    spot.theta = 0.35f;
    spot.phi = 0.7f;
    // The direction leads from the spot at (-25, 25, -25) to x = -11, z = 2, the centre of the
    // first pedestal.
    world.entities.push_back(LightEntity("Spot", spot, {14, -25.6f, 27}, {-25, 25, -25}));
    world.entities.push_back(SkyBoxEntity());
    // The yaws 25 and -155 differ by 180 degrees, so the two cars face opposite ways.
    world.entities.push_back(CarReference("car.x", 25, -11, FLOOR + 0.6, 2));
    world.entities.push_back(CarReference("Car.x", -155, 11, FLOOR + 0.6, -2));
    return world;
}

SampleWorld BuildTerrain()
{
    SampleWorld world;
    world.materials = {Material("Grass", {0.9f, 1, 0.9f, 1}, 0.4f, 0, 0, 0),
                       Material("Dirt", {1, 0.95f, 0.9f, 1}, 0.4f, 0, 0.1f, 10)};
    world.textures = {Texture("terrain_grass.jpg"), Texture("terrain_dirt.png")};
    const int tiles = 4, cells = 50;
    // 4 tiles of 50 cells of 2 units make 400 units, so the terrain runs from -200 to 200 on both
    // axes.
    const double cell = 2, extent = tiles * cells * cell / 2;
    auto position = [&](int i, int j) {
        double x = -extent + i * cell, z = -extent + j * cell;
        return Point{static_cast<float>(x), static_cast<float>(TerrainHeight(x, z)), static_cast<float>(z)};
    };
    for (int tz = 0; tz < tiles; ++tz) {
        for (int tx = 0; tx < tiles; ++tx) {
            // Tiles alternate like a chessboard. One number picks both texture and material, so
            // the two lists must stay in the same order, grass then dirt.
            int16_t kind = static_cast<int16_t>((tx + tz) % 2);
            WorldSurface surface = MakeSurface(kind, kind);
            // A tile has 51 * 51 = 2601 vertices, well within two-byte indices; more than 255
            // cells a side would not fit.
            surface.indices.flags = ZolWriter::PRIMITIVE_LIST | ZolWriter::INDEX_16BIT;
            for (int j = 0; j <= cells; ++j) {
                for (int i = 0; i <= cells; ++i) {
                    // Grid positions count across the whole terrain: i = 50 of one tile and i = 0
                    // of the next give the same point and normal, so neither cracks nor lighting
                    // seams appear between tiles.
                    int gi = tx * cells + i, gj = tz * cells + j;
                    Point p = position(gi, gj);
                    // The slope is taken between the neighbours on both sides. At the outer edge
                    // these lie beyond the terrain, which works because TerrainHeight is defined
                    // for every x and z.
                    Point along = Add(position(gi + 1, gj), Scaled(position(gi - 1, gj), -1));
                    Point across = Add(position(gi, gj + 1), Scaled(position(gi, gj - 1), -1));
                    // along has x = 4 and across z = 4, so the normal's y part is 16 before
                    // scaling: it always points up and is never zero. Texture coordinates come
                    // from world positions, so the pattern runs on across tiles and repeats every
                    // 8 units.
                    AddWorldVertex(surface, p, Unit(CrossOf(across, along)), p[0] / 8, p[2] / 8);
                }
            }
            for (int j = 0; j < cells; ++j) {
                for (int i = 0; i < cells; ++i) {
                    uint32_t p00 = static_cast<uint32_t>(j * (cells + 1) + i), p10 = p00 + 1;
                    uint32_t p01 = p00 + static_cast<uint32_t>(cells + 1), p11 = p01 + 1;
                    surface.indices.indices.insert(surface.indices.indices.end(), {p00, p01, p10, p10, p01, p11});
                }
            }
            world.meshes.push_back({"Tile" + std::to_string(tz * tiles + tx), {surface}});
        }
    }
    world.entities.push_back(LightEntity("Sun", Sunlight(), {0.4f, -0.7f, 0.6f}, {0, 0, 0}));
    world.entities.push_back(SkyBoxEntity());
    for (const auto& place : CAR_PLACES) {
        // At the car's own position the blend is 0, so the height asked for here is that of its
        // level pad.
        world.entities.push_back(
            CarReference("car.x", place[2], place[0], TerrainHeight(place[0], place[1]), place[1]));
    }
    return world;
}

std::vector<uint8_t> WorldFileBytes(const SampleWorld& world)
{
    ZolWriter writer;
    writer.MaterialsChunk(world.materials);
    writer.TexturesChunk(world.textures);
    for (const WorldMeshData& mesh : world.meshes) {
        WriteWorldMesh(writer, mesh.name, mesh.surfaces);
    }
    for (const WorldEntityData& entity : world.entities) {
        writer.EntityChunk(entity.entity, entity.author);
    }
    return writer.Bytes();
}
