// Reading .x files into the plain model: the real-world corpus, the five encodings of
// one model, the interpreted objects, and malformed input of every kind.
#include "platform/d3dx9/xfile/parser.h"
#include "tests/support/XFileForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace corvane::xfile;
using corvane::testing::ReadWholeFile;

namespace corvane::testing {
namespace {

// The trailing slash lets the tests append a relative file name directly.
const std::string kCorpus = std::string(CORVANE_SHARED_DIR) + "/data/x/";

// The scene is passed by reference and filled by the parser. Callers must check the status before
// they rely on what it holds.
ParseStatus ParseBytes(const std::vector<uint8_t>& bytes, SceneData& scene)
{
    return ParseXFile(bytes.data(), bytes.size(), scene);
}

// The length comes from the string, so the parser gets the characters without their terminator and
// has to stop at the given size.
ParseStatus ParseText(const std::string& text, SceneData& scene)
{
    return ParseXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), scene);
}

// Frame names depth first, "-" for an unnamed frame; meshes and triangles summed.
struct Summary {
    // One entry per frame at any depth, in the order of the walk, so entry 0 is the first
    // top-level frame.
    std::vector<std::string> frames;
    size_t meshes = 0;
    size_t triangles = 0;
    size_t materials = 0;
    // Holds entries only for materials that name a texture, so its positions don't match material
    // indices.
    std::vector<std::string> textures;
};

void Summarize(const MeshData& mesh, Summary& summary)
{
    ++summary.meshes;
    // The attribute array has one entry per triangle after polygons are split, so its length is
    // the triangle count. A quad adds two.
    summary.triangles += mesh.attributes.size();
    summary.materials += mesh.materials.size();
    for (const MaterialData& material : mesh.materials) {
        if (material.hasTexture) {
            summary.textures.push_back(material.textureName);
        }
    }
}

// The name is recorded before the children are visited, which gives the depth-first order. A
// frame's own meshes are counted before those of its children, so texture names follow the same
// order.
void Summarize(const FrameData& frame, Summary& summary)
{
    summary.frames.push_back(frame.hasName ? frame.name : "-");
    for (const MeshData& mesh : frame.meshes) {
        Summarize(mesh, summary);
    }
    for (const FrameData& child : frame.children) {
        Summarize(child, summary);
    }
}

// Meshes may hang below frames or stand at the top level of the file. Both lists have to be
// walked, or a file without frames would seem to have no mesh.
Summary Summarize(const SceneData& scene)
{
    Summary summary;
    for (const FrameData& frame : scene.frames) {
        Summarize(frame, summary);
    }
    for (const MeshData& mesh : scene.meshes) {
        Summarize(mesh, summary);
    }
    return summary;
}

// Takes a top-level mesh if there is one, and otherwise goes down the first child of each frame
// until a frame holds a mesh. It doesn't look at siblings, so it suits only scenes with a mesh on
// that path. Where there is no frame or child to follow, at() throws. The result points into the
// scene and lasts no longer than its contents.
const MeshData& OnlyMesh(const SceneData& scene)
{
    if (!scene.meshes.empty()) {
        return scene.meshes[0];
    }
    const FrameData* frame = &scene.frames.at(0);
    while (frame->meshes.empty()) {
        frame = &frame->children.at(0);
    }
    return frame->meshes[0];
}

struct CorpusCase {
    const char* file;
    // Counts nested frames as well as top-level ones, to match the length of the summary's name
    // list.
    size_t frameCount;
    const char* firstFrame; // "" when the file has no frame
    size_t meshes;
    size_t triangles;
    size_t materials;
    const char* firstTexture; // "" when no material names a texture
};

// Counts read from the files: faces from each Mesh's face count (all triangles except
// the lobby's quads, two triangles each), materials from the MeshMaterialLists.
const CorpusCase kCorpusCases[] = {
    {"assimp/test_cube_text.x", 2, "Root", 1, 12, 1, ""},
    {"assimp/test_cube_binary.x", 2, "Root", 1, 12, 1, ""},
    {"assimp/test_cube_compressed.x", 2, "Root", 1, 12, 1, ""},
    {"assimp/malformed_skinweights_oob.x", 2, "Root", 1, 12, 1, ""},
    {"assimp/test.x", 1, "pCube1", 1, 12, 1, ".\\\\test.png"},
    {"assimp/kwxport_test_cubewithvcolors.x", 1, "Box01", 1, 12, 3,
     "C:\\\\code\\\\sourceforge\\\\kwxport\\\\trunkMerged\\\\test\\\\data\\\\bottom.tga"},
    {"assimp/fromtruespace_bin32.x", 1, "FeedTheDinoGPU-0", 1, 6656, 1, ""},
    {"assimp/anim_test.x", 4, "pCylinder1", 1, 840, 1, ""},
    {"assimp/BCN_Epileptic.X", 57, "Torso", 3, 1966 + 2036 + 1124, 0, ""},
    {"dxsdk/tiger.x", 0, "", 1, 602, 1, "tiger.bmp"},
    {"dxsdk/lobby_skybox.x", 1, "CUBE_Root", 6, 12, 6, "LobbyYPos.jpg"},
    {"dxsdk/skysphere.x", 0, "", 1, 760, 1, "sky_v2b_tex.dds"},
    {"irrlicht/earth.x", 2, "Frame_SCENE_ROOT", 1, 4512, 1, "earth.jpg"},
};

class CorpusFile : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusFile, LoadsFramesMeshesAndMaterials)
{
    const CorpusCase& c = GetParam();
    SceneData scene;
    // A failed parse ends the test here, because the counts below would then say nothing about the
    // file.
    ASSERT_EQ(ParseBytes(ReadWholeFile(kCorpus + c.file), scene), ParseStatus::Ok);
    Summary summary = Summarize(scene);
    EXPECT_EQ(summary.frames.size(), c.frameCount);
    // A file without frames gives an empty string, while an unnamed first frame gives "-", so the
    // two can't be mistaken for each other.
    EXPECT_EQ(summary.frames.empty() ? std::string() : summary.frames[0], c.firstFrame);
    EXPECT_EQ(summary.meshes, c.meshes);
    EXPECT_EQ(summary.triangles, c.triangles);
    EXPECT_EQ(summary.materials, c.materials);
    // Names are compared character by character. The literal for test.x stands for a dot, two
    // backslashes and the file name, so both backslashes must come through.
    EXPECT_EQ(summary.textures.empty() ? std::string() : summary.textures[0], c.firstTexture);
}

// Each row of the table becomes a test of its own, so one bad file doesn't hide the results of the
// others.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, ::testing::ValuesIn(kCorpusCases));

TEST(XFileReader, RejectsMalformedCorpusFiles)
{
    for (const char* file : {"assimp/empty.x", "assimp/OV_GetNextToken"}) {
        SceneData scene;
        EXPECT_EQ(ParseBytes(ReadWholeFile(kCorpus + file), scene), ParseStatus::ParseError) << file;
        // A rejected file must leave no frames or meshes behind, even if some objects were read
        // before the error.
        EXPECT_TRUE(scene.frames.empty() && scene.meshes.empty()) << file;
    }
}

TEST(XFileReader, CorpusMeshesKeepTheirAttributes)
{
    SceneData scene;
    ASSERT_EQ(ParseBytes(ReadWholeFile(kCorpus + "assimp/kwxport_test_cubewithvcolors.x"), scene), ParseStatus::Ok);
    const MeshData& cube = OnlyMesh(scene);
    // The arrays are flat and run parallel to the vertices: one packed colour, two texture
    // coordinates and three normal components for each vertex.
    EXPECT_EQ(cube.colors.size(), cube.vertexCount);
    EXPECT_EQ(cube.texcoords.size(), cube.vertexCount * 2u);
    EXPECT_EQ(cube.normals.size(), cube.vertexCount * 3u);

    // The scene object is used again, so the cube reference into it must not be read after this
    // call.
    ASSERT_EQ(ParseBytes(ReadWholeFile(kCorpus + "dxsdk/tiger.x"), scene), ParseStatus::Ok);
    // A mesh without normals has an empty array, not one filled with zeros.
    EXPECT_TRUE(OnlyMesh(scene).normals.empty());
    // A mesh marked as named must have a name that isn't empty. An unnamed mesh passes too.
    EXPECT_FALSE(OnlyMesh(scene).hasName && OnlyMesh(scene).name.empty());
}

// Geometry has to match exactly, including vertex order and the numbering of split vertices.
// Materials are compared by count and diffuse colour, the colour with a tolerance.
void ExpectSameMesh(const MeshData& a, const MeshData& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.texcoords, b.texcoords);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.attributes, b.attributes);
    // The loop below indexes both lists with one counter, so differing sizes must stop it. This
    // leaves only the helper; the calling test goes on.
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (size_t i = 0; i < a.materials.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.materials[i].diffuse[c], b.materials[i].diffuse[c], 1e-6); // text keeps six decimals
        }
    }
}

TEST(XFileReader, AllEncodingsOfOneModelGiveTheSameMesh)
{
    const std::vector<uint8_t> text = ReadWholeFile(kCorpus + "assimp/test_cube_text.x");
    const std::vector<uint8_t> binary = ReadWholeFile(kCorpus + "assimp/test_cube_binary.x");
    // Two forms are read from the corpus and the other four are built from the same text or binary
    // bytes. All are held against the plain text form, so a difference points to the decoding and
    // not to the model.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> forms = {
        {"binary", binary},
        {"bzip", ReadWholeFile(kCorpus + "assimp/test_cube_compressed.x")},
        {"tzip", Compress(text)},
        {"tzip in small blocks", Compress(text, 700)},
        {"binary 64-bit", WidenBinaryFloats(binary)},
        {"bzip 64-bit", Compress(WidenBinaryFloats(binary), 1000)},
    };
    SceneData reference;
    ASSERT_EQ(ParseBytes(text, reference), ParseStatus::Ok);
    for (const auto& [name, bytes] : forms) {
        // The checks in the helper report the helper's own lines, so the trace is what tells which
        // encoding failed.
        SCOPED_TRACE(name);
        SceneData scene;
        ASSERT_EQ(ParseBytes(bytes, scene), ParseStatus::Ok);
        ExpectSameMesh(OnlyMesh(scene), OnlyMesh(reference));
        // The mesh comparison doesn't see the hierarchy, so the frame names are compared
        // separately.
        EXPECT_EQ(Summarize(scene).frames, Summarize(reference).frames);
    }
}

// The text is compressed in memory and must give the same mesh as its plain form. Data lost or
// repeated where two blocks meet would shift the values that follow.
TEST(XFileReader, LargeCompressedFileInflatesAcrossManyBlocks)
{
    const std::vector<uint8_t> text = ReadWholeFile(kCorpus + "irrlicht/earth.x");
    SceneData plain, compressed;
    ASSERT_EQ(ParseBytes(text, plain), ParseStatus::Ok);
    ASSERT_EQ(ParseBytes(Compress(text), compressed), ParseStatus::Ok);
    ExpectSameMesh(OnlyMesh(compressed), OnlyMesh(plain));
}

// Sixteen header characters and a newline: the signature, the version, the format and the float
// size in bits. The text tests put their objects straight after it.
const char kHeader[] = "xof 0303txt 0032\n";

TEST(XFileReader, FansPolygonsAndKeepsWinding)
{
    SceneData scene;
    ASSERT_EQ(ParseText(std::string(kHeader) + "Mesh quad { 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;2;2;;\n"
                                               " 2; 4;0,1,2,3;, 3;4,0,1;; }",
                        scene),
              ParseStatus::Ok);
    const MeshData& mesh = OnlyMesh(scene);
    // A polygon becomes a fan around its first corner. The quad 0,1,2,3 gives 0,1,2 and 0,2,3, and
    // the triangle 4,0,1 passes through unchanged and in order.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 0, 1}));
    // Without a material list every triangle gets attribute 0 while the material list stays empty,
    // so an attribute doesn't prove that a material exists.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(mesh.materials.empty());
}

TEST(XFileReader, SplitsVerticesWhoseCornersHaveDifferentNormals)
{
    // Two triangles share the edge 1-2; the second uses another normal at vertex 2 only.
    SceneData scene;
    // The second face starts at vertex 2 and its normal face starts with normal 1, while the first
    // face gave vertex 2 normal 0. One vertex can't hold both, so a fifth vertex is added.
    ASSERT_EQ(ParseText(std::string(kHeader) + "Mesh m { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 2; 3;0,1,2;, 3;2,1,3;;\n"
                                               " MeshNormals { 2; 0;0;1;, 0;1;0;; 2; 3;0,0,0;, 3;1,0,0;; }\n"
                                               " MeshTextureCoords { 4; 0;0;, 1;0;, 0;1;, 1;1;; } }",
                        scene),
              ParseStatus::Ok);
    const MeshData& mesh = OnlyMesh(scene);
    // The offsets below depend on the copy being vertex 4: its positions and normals start at
    // float 4 * 3 = 12 and its texture coordinates at 4 * 2 = 8.
    ASSERT_EQ(mesh.vertexCount, 5u);
    // Only the corner that differs points to the copy. Vertex 1 has normal 0 in both faces and
    // stays shared.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 4, 1, 3}));
    // The copy of vertex 2 keeps its position and texture coordinates, with normal 1.
    EXPECT_EQ(std::vector<float>(mesh.positions.begin() + 12, mesh.positions.end()), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(std::vector<float>(mesh.texcoords.begin() + 8, mesh.texcoords.end()), (std::vector<float>{0, 1}));
    EXPECT_EQ(std::vector<float>(mesh.normals.begin() + 12, mesh.normals.end()), (std::vector<float>{0, 1, 0}));
    // The original vertex 2, at floats 6 to 8, must keep normal 0. Overwriting it would change the
    // first triangle.
    EXPECT_EQ(std::vector<float>(mesh.normals.begin() + 6, mesh.normals.begin() + 9), (std::vector<float>{0, 0, 1}));
}

TEST(XFileReader, ReadsMaterialsInlineAndByReference)
{
    SceneData scene;
    // Material 0 is written inside the list and material 1 is a reference to Red, which is defined
    // earlier at the top level. The custom template must be passed over without upsetting the
    // objects after it.
    ASSERT_EQ(ParseText(std::string(kHeader) +
                            "template Custom { <11111111-2222-3333-4444-555555555555> DWORD x; [...] }\n"
                            "Material Red { 1;0;0;1;; 8; 0.5;0.5;0.5;; 0;0;0;; TextureFileName { \"Red.BMP\"; } }\n"
                            "Frame Top { Frame { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,2,1;, 3;1,2,0;;\n"
                            "  MeshMaterialList { 2; 2; 1, 0;\n"
                            "   Material { 0;0;1;0.5;; 2; 0;0;0;; 0.25;0;0;;\n"
                            "    EffectInstance { \"fx.fx\"; EffectParamDWord { \"Mode\"; 7; } } }\n"
                            "   { Red } } } } }",
                        scene),
              ParseStatus::Ok);
    Summary summary = Summarize(scene);
    // The inner frame has no name, which the summary shows as "-".
    EXPECT_EQ(summary.frames, (std::vector<std::string>{"Top", "-"}));
    const MeshData& mesh = OnlyMesh(scene);
    EXPECT_FALSE(mesh.hasName);
    // The index list is shorter than the face list: its last entry holds for the rest.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{1, 0, 0}));
    ASSERT_EQ(mesh.materials.size(), 2u);
    EXPECT_FALSE(mesh.materials[0].hasTexture);
    EXPECT_EQ(mesh.materials[0].emissive[0], 0.25f);
    ASSERT_TRUE(mesh.materials[0].hasEffect);
    EXPECT_EQ(mesh.materials[0].effect.fileName, "fx.fx");
    ASSERT_EQ(mesh.materials[0].effect.defaults.size(), 1u);
    EXPECT_EQ(mesh.materials[0].effect.defaults[0].parameterName, "Mode");
    // The parameter value is kept as raw bytes, lowest first, so the DWORD 7 becomes 7, 0, 0, 0.
    EXPECT_EQ(mesh.materials[0].effect.defaults[0].value, (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_TRUE(mesh.materials[1].hasTexture);
    EXPECT_EQ(mesh.materials[1].textureName, "Red.BMP");
    EXPECT_EQ(mesh.materials[1].power, 8.0f);
}

TEST(XFileReader, ReadsTransformsColorsCommentsAndCrlf)
{
    SceneData scene;
    // The comments contain braces that would unbalance the file if they were read as tokens. The
    // skin weight names vertex 100000 in a mesh of three vertices, and the parse must still
    // succeed.
    ASSERT_EQ(ParseText(std::string(kHeader) +
                            "// comment { not a brace\r\n# another }\r\n"
                            "Frame F <01234567-89AB-CDEF-0123-456789ABCDEF> {\r\n"
                            " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1.5e1,-2,+3,1;; }\r\n"
                            " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\r\n"
                            "  MeshVertexColors { 2; 0;1;0;0;1;;, 2;0;0;1;0.5;;; }\r\n"
                            "  SkinWeights { \"bone\"; 1; 100000; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } } }\r\n",
                        scene),
              ParseStatus::Ok);
    const FrameData& frame = scene.frames.at(0);
    EXPECT_EQ(frame.name, "F");
    // The fourth row of the matrix starts at index 12. Its entries cover an exponent, a minus sign
    // and an explicit plus sign: 1.5e1 is 15.
    EXPECT_EQ(frame.matrix[12], 15.0f);
    EXPECT_EQ(frame.matrix[13], -2.0f);
    EXPECT_EQ(frame.matrix[14], 3.0f);
    const MeshData& mesh = frame.meshes.at(0);
    // Colours are packed as alpha, red, green, blue. Vertex 1 isn't listed and becomes opaque
    // white. Vertex 2 has alpha 0.5, and 0.5 * 255 = 127.5 is rounded up to 0x80.
    EXPECT_EQ(mesh.colors, (std::vector<uint32_t>{0xFFFF0000u, 0xFFFFFFFFu, 0x800000FFu}));
}

TEST(XFileReader, TakesNormalsAndTexcoordsFromVertexData)
{
    // DeclData: FLOAT3 normal then FLOAT2 texcoord; FVFData: normal plus one 2-D set.
    const std::string positions = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    // Floats are written as the decimal value of their bits: 1065353216 is 0x3F800000, which is
    // 1.0. Three vertices of five values each make the 15 announced in both objects.
    const std::string floats = "0,0,1065353216, 0,0, 0,0,1065353216, 1065353216,0, 0,0,1065353216, 0,1065353216;";
    // Both children carry the same values in the same layout, so one set of expected arrays serves
    // for both.
    for (const std::string& child :
         {"DeclData { 2; 2;0;3;0;, 1;0;5;0;; 15; " + floats + " }", "FVFData { 272; 15; " + floats + " }"}) {
        SCOPED_TRACE(child);
        SceneData scene;
        ASSERT_EQ(ParseText(std::string(kHeader) + "Mesh m { " + positions + child + " }", scene), ParseStatus::Ok);
        const MeshData& mesh = OnlyMesh(scene);
        EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
        EXPECT_EQ(mesh.texcoords, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    }
}

struct BadText {
    const char* what;
    // Everything after the header; the test puts a valid header in front, so the error has to come
    // from here.
    std::string body;
};

std::vector<BadText> BadTexts()
{
    // A complete mesh body without its closing brace, so that a case can add one faulty child
    // object and then close the mesh.
    const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
    std::string deep;
    // Opens 2000 frames and closes none. Reading them must end in an error, not in an exhausted
    // stack.
    for (int i = 0; i < 2000; ++i) {
        deep += "Frame {";
    }
    // The counts are chosen to be costly if believed: 178956970 vertices of 12 bytes would take
    // 2147483640 bytes, just under 2 GiB. In the vertex format case, 2304 is 9 * 256, which puts
    // nine in the texture count field, one more than the eight sets Direct3D 9 allows.
    return {
        {"vertex count beyond the data", "Mesh m { 178956970; 1;2;3;, }"},
        {"face count beyond the data", "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1000000000; 3;0,1,2;; }"},
        {"vertex index out of range", "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
        {"face with two corners", "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
        {"normal index out of range", "Mesh m { " + triangle + " MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }"},
        {"normal faces differ from faces", "Mesh m { " + triangle + " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;; } }"},
        {"too few texture coordinates", "Mesh m { " + triangle + " MeshTextureCoords { 2; 0;0;, 1;1;; } }"},
        {"colour of a missing vertex", "Mesh m { " + triangle + " MeshVertexColors { 1; 3;1;1;1;1;;; } }"},
        {"material index out of range",
         "Mesh m { " + triangle + " MeshMaterialList { 1; 1; 1; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        {"vertex format with nine texture sets", "Mesh m { " + triangle + " FVFData { 2304; 1; 0; } }"},
        {"unknown material reference", "Mesh m { " + triangle + " MeshMaterialList { 1; 1; 0; { Nowhere } } }"},
        {"frame name of 100,000 characters", "Frame " + std::string(100000, 'a') + " { }"},
        {"unterminated string", "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp } }"},
        {"missing closing brace", "Frame f { Frame g { }"},
        {"stray closing brace", "}"},
        {"letters where numbers belong", "Mesh m { 3; 0;0;zero;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"frames nested 2000 deep", deep},
        {"bad template", "template { }"},
    };
}

TEST(XFileReader, RejectsMalformedText)
{
    for (const BadText& bad : BadTexts()) {
        SceneData scene;
        EXPECT_EQ(ParseText(kHeader + bad.body, scene), ParseStatus::ParseError) << bad.what;
        // Some cases fail late, such as the missing brace after two frames were opened, so this
        // also checks that partly read objects don't reach the caller.
        EXPECT_TRUE(scene.frames.empty() && scene.meshes.empty()) << bad.what;
    }
}

TEST(XFileReader, RejectsBadHeaders)
{
    // The headers vary the float size, the version, the format word, a missing float size and the
    // case of the signature. The body stays the same throughout.
    for (const char* header :
         {"xof 0303txt 0016", "xof 0203txt 0032", "xof 0303zip 0032", "xof 0303txt", "XOF 0303txt 0032"}) {
        SceneData scene;
        EXPECT_EQ(ParseText(std::string(header) + "\nFrame f { }", scene), ParseStatus::ParseError) << header;
    }
}

// Binary: a Mesh whose integer list claims 178,956,970 vertices in 60 bytes.
TEST(XFileReader, RejectsBinaryCountsLargerThanTheData)
{
    // Takes exactly 16 bytes, which leaves out the literal's terminator. An extra byte would shift
    // every token after the header.
    std::vector<uint8_t> file(reinterpret_cast<const uint8_t*>("xof 0303bin 0032"),
                              reinterpret_cast<const uint8_t*>("xof 0303bin 0032") + 16);
    // Tokens are 16-bit and counts 32-bit, lowest byte first: a name of length 4, an opening
    // brace, an integer list with one entry, a float list with three entries and a closing brace.
    // The integer bytes AA AA AA 0A form 0x0AAAAAAA, or 178956970.
    const uint8_t mesh[] = {1,    0, 4, 0, 0, 0, 'M', 'e', 's', 'h', 10, 0, 6, 0, 1, 0, 0, 0, 0xAA, 0xAA, 0xAA,
                            0x0A, 7, 0, 3, 0, 0, 0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,    11,   0};
    file.insert(file.end(), mesh, mesh + sizeof(mesh));
    ASSERT_LE(file.size(), 60u);
    SceneData scene;
    EXPECT_EQ(ParseBytes(file, scene), ParseStatus::ParseError);

    // The vertex count is honest but the float list claims more values than remain.
    std::vector<uint8_t> lying = file;
    // Offsets into the whole file. After the 16 header bytes come 10 for the name, 2 for the
    // brace, 2 for the list token and 4 for its length, which gives 34. Four bytes of value and a
    // two-byte token later, the float count starts at 40.
    const size_t vertexCount = 34, floatCount = 40;
    lying[vertexCount] = 3;
    lying[vertexCount + 1] = lying[vertexCount + 2] = lying[vertexCount + 3] = 0;
    // Setting the top byte turns the count 3 into 0x40000003. Times four bytes this is
    // 0x10000000C, which cut to 32 bits is 12, exactly the float bytes present. A size check in
    // 32-bit arithmetic would therefore accept it.
    lying[floatCount + 3] = 0x40;
    EXPECT_EQ(ParseBytes(lying, scene), ParseStatus::ParseError);
}

TEST(XFileReader, RejectsCompressedBlocksThatLieAboutSizes)
{
    const std::vector<uint8_t> good = ReadWholeFile(kCorpus + "assimp/test_cube_compressed.x");
    struct Lie {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // After the 16-byte header come the total size at 16, the block's inflated size at 20, its
    // stored size at 22 and its signature at 24. Sizes have their lowest byte first, so a change
    // at 17, 21 or 23 moves them in steps of 256. 0x7F at 23 claims at least 32512 bytes.
    const Lie lies[] = {
        {"total size larger", 17, 0x0C},
        {"total size smaller", 17, 0x0A},
        {"total size below the header", 17, 0x00},
        {"block inflates to fewer bytes than it says", 21, 0x0B},
        {"block inflates to more bytes than it says", 20, 0x00},
        {"block longer than the file", 23, 0x7F},
        {"block shorter than its data", 23, 0x01},
        {"missing signature", 24, 'X'},
    };
    for (const Lie& lie : lies) {
        // Each case starts from a fresh copy, so exactly one byte is set at a time.
        std::vector<uint8_t> bad = good;
        bad[lie.offset] = lie.value;
        SceneData scene;
        EXPECT_EQ(ParseBytes(bad, scene), ParseStatus::ParseError) << lie.what;
    }
}

// Returns the offset of the first match, or the size of the buffer if there is none. Callers have
// to test for that before they use the result as a position.
size_t Find(const std::vector<uint8_t>& bytes, const std::string& what)
{
    auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    return static_cast<size_t>(at - bytes.begin());
}

TEST(XFileReader, FailsCleanlyAtEveryTruncatedLength)
{
    struct Case {
        const char* file;
        std::string firstObject; // cuts from here to the last closing brace leave it open
        size_t tail;             // bytes after the last closing brace
    };
    // The binary pattern is the name's 32-bit length followed by its letters. It needs the
    // explicit size 8, since a plain literal would end at its first zero byte. The compressed file
    // matches at offset 0, so its cuts are checked from length 1 on.
    const Case cases[] = {
        {"assimp/test_cube_text.x", "Frame Root", 1},
        {"assimp/test_cube_binary.x", std::string("\x04\0\0\0Root", 8), 0},
        {"assimp/test_cube_compressed.x", "xof ", 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = ReadWholeFile(kCorpus + c.file);
        const size_t openFrom = Find(bytes, c.firstObject);
        ASSERT_LT(openFrom, bytes.size());
        for (size_t length = 0; length < bytes.size(); ++length) {
            SceneData scene;
            // The copy holds just the bytes that are kept, so the parser gets no view of what
            // follows the cut.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
            ParseStatus status = ParseBytes(cut, scene);
            // Every length is parsed, but an error is demanded only where an object is left open.
            // Before the first object a cut can fall between complete parts and still be valid.
            // With a tail of 1 and N bytes, the lengths checked run from openFrom + 1 to N - 3.
            if (length > openFrom && length + c.tail < bytes.size() - 1) {
                EXPECT_EQ(status, ParseStatus::ParseError) << c.file << " cut at " << length;
            }
        }
    }
}

} // namespace
} // namespace corvane::testing
