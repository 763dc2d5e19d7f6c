// Text .x output of generated models.
#include "tools/cargen/XFileWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// Turns a ModelFrame tree into the text form of a .x file. WriteXFileText puts the file header
// into an XText and hands it the root; Frame then writes the transform, the mesh if there is one,
// and the children by recursion. Everything is appended to one string in file order, so the order
// of the calls is the layout of the file. Nothing is written to disk here.
std::string Number(double value)
{
    // Rounding to zero first keeps "-0.000000" out of the file.
    if (std::fabs(value) < 0.0000005) {
        value = 0;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", value);
    return text;
}

// Depth only sets the indentation, one space a level. The braces are written by hand, so each
// block opened must be closed by the same method.
class XText {
public:
    void Line(int depth, const std::string& text)
    {
        out.append(static_cast<size_t>(depth), ' ');
        out += text;
        out += '\n';
    }

    void Frame(const ModelFrame& frame, int depth)
    {
        Line(depth, "Frame " + frame.name + " {");
        Line(depth + 1, "FrameTransformMatrix {");
        std::string matrix;
        for (int i = 0; i < 16; ++i) {
            // Commas part the 16 numbers; of the two closing semicolons, one ends the array and
            // the other the member that holds it.
            matrix += Number(frame.transform[i]) + (i < 15 ? "," : ";;");
        }
        Line(depth + 2, matrix);
        Line(depth + 1, "}");
        // A frame without a mesh still writes its transform and children, so it can serve as a
        // pure pivot.
        if (frame.mesh) {
            Mesh(frame, depth + 1);
        }
        for (const ModelFrame& child : frame.children) {
            Frame(child, depth + 1);
        }
        Line(depth, "}");
    }

private:
    // Gives the mark after item index of a list: a comma between items, and the given ending after
    // the last. With count 3, items 0 and 1 get a comma and item 2 gets last.
    static const char* Separator(size_t index, size_t count, const char* last)
    {
        return index + 1 < count ? "," : last;
    }

    void Faces(const std::vector<MeshTriangle>& triangles, int depth)
    {
        Line(depth, std::to_string(triangles.size()) + ";");
        for (size_t i = 0; i < triangles.size(); ++i) {
            const MeshTriangle& t = triangles[i];
            // The leading 3 is the number of corners in the face. A triangle 0, 1, 2 that is not
            // the last becomes "3;0,1,2;,".
            Line(depth, "3;" + std::to_string(t.a) + "," + std::to_string(t.b) + "," + std::to_string(t.c) + ";" +
                            Separator(i, triangles.size(), ";"));
        }
    }

    // Writes the normals as they stand, so FinishNormals must have run on the mesh before;
    // vertices added without a normal would otherwise be written with a zero one.
    void Mesh(const ModelFrame& frame, int depth)
    {
        const std::vector<MeshVertex>& vertices = frame.mesh->Vertices();
        const std::vector<MeshTriangle>& triangles = frame.mesh->Triangles();
        Line(depth, "Mesh " + frame.meshName + " {");
        Line(depth + 1, std::to_string(vertices.size()) + ";");
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec3& p = vertices[i].position;
            Line(depth + 1,
                 Number(p.x) + ";" + Number(p.y) + ";" + Number(p.z) + ";" + Separator(i, vertices.size(), ";"));
        }
        Faces(triangles, depth + 1);

        Line(depth + 1, "MeshNormals {");
        Line(depth + 2, std::to_string(vertices.size()) + ";");
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec3& n = vertices[i].normal;
            Line(depth + 2,
                 Number(n.x) + ";" + Number(n.y) + ";" + Number(n.z) + ";" + Separator(i, vertices.size(), ";"));
        }
        // Normals have their own face list in this format. There is one normal for each vertex, in
        // the same order, so the same indices serve again.
        Faces(triangles, depth + 2);
        Line(depth + 1, "}");

        Line(depth + 1, "MeshTextureCoords {");
        Line(depth + 2, std::to_string(vertices.size()) + ";");
        for (size_t i = 0; i < vertices.size(); ++i) {
            Line(depth + 2,
                 Number(vertices[i].u) + ";" + Number(vertices[i].v) + ";" + Separator(i, vertices.size(), ";"));
        }
        Line(depth + 1, "}");

        Line(depth + 1, "MeshMaterialList {");
        Line(depth + 2, std::to_string(frame.materials.size()) + ";");
        Line(depth + 2, std::to_string(triangles.size()) + ";");
        for (size_t i = 0; i < triangles.size(); ++i) {
            // One material index for each triangle, in the order of the face list. It counts into
            // the materials written just below, so their order must not change.
            Line(depth + 2, std::to_string(triangles[i].material) + Separator(i, triangles.size(), ";"));
        }
        for (const MeshMaterial& material : frame.materials) {
            Material(material, depth + 2);
        }
        Line(depth + 1, "}");
        Line(depth, "}");
    }

    void Material(const MeshMaterial& material, int depth)
    {
        Line(depth, "Material " + material.name + " {");
        // A colour closes with two semicolons, one for its last component and one for the colour
        // itself, while the single number of power takes one.
        Line(depth + 1, Number(material.diffuse[0]) + ";" + Number(material.diffuse[1]) + ";" +
                            Number(material.diffuse[2]) + ";" + Number(material.diffuse[3]) + ";;");
        Line(depth + 1, Number(material.power) + ";");
        Line(depth + 1, Number(material.specular[0]) + ";" + Number(material.specular[1]) + ";" +
                            Number(material.specular[2]) + ";;");
        Line(depth + 1, Number(material.emissive[0]) + ";" + Number(material.emissive[1]) + ";" +
                            Number(material.emissive[2]) + ";;");
        // An untextured material leaves the whole block out instead of naming an empty file.
        if (!material.texture.empty()) {
            Line(depth + 1, "TextureFilename {");
            Line(depth + 2, "\"" + material.texture + "\";");
            Line(depth + 1, "}");
        }
        Line(depth, "}");
    }

public:
    std::string out;
};

} // namespace

ModelFrame TranslatedFrame(const std::string& name, const Vec3& offset)
{
    ModelFrame frame;
    frame.name = name;
    // Elements 12 to 14 are the fourth row of the matrix, where the translation stands when
    // vectors are rows. The other elements keep the values a new ModelFrame has.
    frame.transform[12] = offset.x;
    frame.transform[13] = offset.y;
    frame.transform[14] = offset.z;
    return frame;
}

std::string WriteXFileText(const ModelFrame& root)
{
    XText text;
    // The header must be the first bytes of the file: it marks format version 3.2, text, with
    // 32-bit floats.
    text.out = "xof 0302txt 0032\n\n";
    text.Frame(root, 0);
    return text.out;
}
