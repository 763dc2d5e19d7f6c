// OBJ reading: v, vt and f lines; everything else is skipped.
#include "tests/support/ObjReader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace corvane::testing {

namespace {

// Resolves a 1-based or negative OBJ index against count entries; -1 when out of range.
long Resolve(long index, size_t count)
{
    // Index 3 of 3 entries becomes 2. Index 0 fits neither branch and ends as -1.
    if (index > 0 && size_t(index) <= count) {
        return index - 1;
    }
    // With 3 entries, -1 becomes 2 and -3 becomes 0, while -4 is out of range.
    if (index < 0 && size_t(-index) <= count) {
        return long(count) + index;
    }
    return -1;
}

} // namespace

bool ReadObj(const std::string& path, ObjMesh* mesh)
{
    std::ifstream file(path);
    if (!file) {
        return false;
    }
    std::vector<float> positions, texcoords;
    // Maps each corner's position and texture index to its vertex number, so corners that share
    // both share a vertex; t is -1 without texture coordinates.
    std::map<std::pair<long, long>, uint32_t> vertexOf;
    std::string line;
    std::vector<uint32_t> polygon;
    while (std::getline(file, line)) {
        if (line.size() < 2) {
            continue;
        }
        if (line[0] == 'v' && line[1] == ' ') {
            float x = 0, y = 0, z = 0;
            // Numbers missing from the line keep their initial 0.
            std::sscanf(line.c_str() + 2, "%f %f %f", &x, &y, &z);
            positions.insert(positions.end(), {x, y, z});
        } else if (line[0] == 'v' && line[1] == 't') {
            float u = 0, v = 0;
            std::sscanf(line.c_str() + 2, "%f %f", &u, &v);
            texcoords.insert(texcoords.end(), {u, v});
        } else if (line[0] == 'f' && line[1] == ' ') {
            std::istringstream corners(line.substr(2));
            std::string corner;
            polygon.clear();
            while (corners >> corner) {
                // strtol stops at the slash, so "7/2/5" yields 7. Indices resolve against the
                // entries read so far, so a face must follow the positions it names.
                const long p = Resolve(std::strtol(corner.c_str(), nullptr, 10), positions.size() / 3);
                long t = -1;
                const size_t slash = corner.find('/');
                // The form "7//5" has no texture index; a normal index is ignored in either form.
                if (slash != std::string::npos && slash + 1 < corner.size() && corner[slash + 1] != '/') {
                    t = Resolve(std::strtol(corner.c_str() + slash + 1, nullptr, 10), texcoords.size() / 2);
                    if (t < 0) {
                        return false;
                    }
                }
                if (p < 0) {
                    return false;
                }
                // Numbering starts at the current size of mesh->vertices, so the results are
                // appended to what the mesh already holds.
                auto [it, fresh] = vertexOf.emplace(std::make_pair(p, t), uint32_t(mesh->vertices.size()));
                if (fresh) {
                    ObjVertex v{positions[3 * p], positions[3 * p + 1], positions[3 * p + 2], 0, 0, 0, 0, 0};
                    if (t >= 0) {
                        v.u = texcoords[2 * t];
                        v.v = texcoords[2 * t + 1];
                    }
                    mesh->vertices.push_back(v);
                }
                polygon.push_back(it->second);
            }
            // A fan around the first corner: a quad 0 1 2 3 gives 0 1 2 and 0 2 3. Fewer than
            // three corners give no triangle.
            for (size_t i = 2; i < polygon.size(); ++i) {
                mesh->indices.insert(mesh->indices.end(), {polygon[0], polygon[i - 1], polygon[i]});
            }
        }
    }
    return true;
}

} // namespace corvane::testing
