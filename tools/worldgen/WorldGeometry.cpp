// Surfaces and entity payloads of the sample worlds.
#include "tools/worldgen/WorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns surfaces and entity settings into what ZolWriter takes. The Put helpers append
// little-endian values to a growing byte vector, and the entity data functions call them in the
// fixed order of each payload. Surfaces go another way: MakeSurface sets the flags, AddWorldVertex
// fills in vertices, and WriteWorldMesh splits the finished surfaces into parallel lists for one
// mesh chunk.
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Low half first, so 0x11223344 comes out as 44 33 22 11 on any machine.
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is written as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(out, bits);
}

void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    // The length takes two bytes and no terminator follows, so a name must stay below 65536 bytes.
    // "car.x" becomes 05 00 and five characters.
    PutU16(out, static_cast<uint16_t>(name.size()));
    PutBytes(out, name.data(), name.size());
}

} // namespace

WorldSurface MakeSurface(int16_t texture, int16_t material, uint32_t style)
{
    WorldSurface surface;
    // The flags tell which optional parts the entry holds, so each is set together with its field.
    surface.entry.surfaceFlags = ZolWriter::SURFACE_MATERIAL_LAYERS;
    surface.entry.materialLayers = {material};
    // Index 0 is a real texture; only negative values mean none.
    if (texture >= 0) {
        surface.entry.surfaceFlags |= ZolWriter::SURFACE_TEXTURE_LAYERS;
        surface.entry.textureLayers = {texture};
    }
    if (style != 0) {
        surface.entry.surfaceFlags |= ZolWriter::SURFACE_STYLE;
        surface.entry.style = style;
    }
    // These are the three parts AddWorldVertex fills in; the two have to change together.
    surface.vertices.vertexFlags = ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_NORMAL | ZolWriter::VERTEX_TEXCOORDS;
    return surface;
}

void AddWorldVertex(WorldSurface& surface, const std::array<float, 3>& position, const std::array<float, 3>& normal,
                    float u, float v)
{
    ZolVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.texCoords = {u, v};
    surface.vertices.vertices.push_back(vertex);
}

void WriteWorldMesh(ZolWriter& writer, const std::string& name, const std::vector<WorldSurface>& surfaces)
{
    ZolMesh mesh;
    mesh.name = name;
    mesh.componentFlags = ZolWriter::MESH_BOUNDS;
    // The bounds start inside out, so the first vertex replaces both ends on every axis. Without
    // any vertex they would stay that way.
    mesh.boundsMin = {1e30f, 1e30f, 1e30f};
    mesh.boundsMax = {-1e30f, -1e30f, -1e30f};
    std::vector<ZolSurface> entries;
    std::vector<ZolIndexList> indexLists;
    std::vector<ZolVertexList> vertexLists;
    for (const WorldSurface& surface : surfaces) {
        entries.push_back(surface.entry);
        // Unindexed surfaces add their empty list too, because entry, index list and vertex list
        // belong together by position.
        indexLists.push_back(surface.indices);
        vertexLists.push_back(surface.vertices);
        for (const ZolVertex& vertex : surface.vertices.vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                mesh.boundsMin[axis] = std::min(mesh.boundsMin[axis], vertex.position[axis]);
                mesh.boundsMax[axis] = std::max(mesh.boundsMax[axis], vertex.position[axis]);
            }
        }
    }
    writer.MeshChunk(mesh, entries, indexLists, vertexLists);
}

std::array<float, 16> PlacementMatrix(double yawDegrees, double x, double y, double z)
{
    double a = yawDegrees * 3.14159265358979323846 / 180;
    float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    // With row vectors a positive yaw turns +Z towards +X: at 90 degrees (0, 0, 1) picks the third
    // row and becomes (1, 0, 0).
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
            1};
}

std::vector<uint8_t> LightEntityData(const WorldLight& light)
{
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(light.type));
    // The order of these two loops is the layout of the payload: 4 bytes of type, 48 of colours
    // and 28 of single values, 80 in all.
    for (const std::array<float, 4>* colour : {&light.diffuse, &light.specular, &light.ambient}) {
        for (float channel : *colour) {
            PutFloat(out, channel);
        }
    }
    for (float value : {light.range, light.falloff, light.attenuation0, light.attenuation1, light.attenuation2,
                        light.theta, light.phi}) {
        PutFloat(out, value);
    }
    return out;
}

std::vector<uint8_t> SkyBoxEntityData(const std::array<std::string, 6>& faces)
{
    std::vector<uint8_t> out;
    PutU32(out, 0);
    for (const std::string& face : faces) {
        PutName(out, face);
    }
    return out;
}

std::vector<uint8_t> ReferenceEntityData(const std::string& fileName)
{
    // The fixed fields take 20 bytes and the name's length 2, so "car.x" gives 27 bytes.
    std::vector<uint8_t> out;
    PutU32(out, 1); // an external .x file
    PutU32(out, 0);
    PutName(out, fileName);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    return out;
}
