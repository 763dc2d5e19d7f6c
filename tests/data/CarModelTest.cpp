// The demonstration car: the wheel frames the viewer binds by name, wheels that turn in
// place about their axles, faces that face outward, the start-up view framing the car,
// and the structure of the committed Data/car.x text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dx9/xfile/parser.h"
#include "tools/cargen/CarModel.h"

namespace {

// Checks the demonstration car twice: as the model built in memory by BuildCarModel, and as the
// text of Data/car.x. The model tests share one car and walk its frame tree with recursive
// helpers, adding up translations to reach model space. The file tests read the text both through
// the project's parser and through a simple tokenizer, so that counts and order are checked
// without relying on the parser. Frame lookups go depth first and give null when the name is
// absent, which callers must check before using the result.
const ModelFrame* FindFrame(const ModelFrame& frame, const std::string& name)
{
    if (frame.name == name) {
        return &frame;
    }
    for (const ModelFrame& child : frame.children) {
        if (const ModelFrame* found = FindFrame(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The matrix is stored row by row with the translation in the fourth row, which is elements 12 to
// 14.
Vec3 Translation(const ModelFrame& frame) { return {frame.transform[12], frame.transform[13], frame.transform[14]}; }

bool IsTranslationOnly(const ModelFrame& frame)
{
    // Covers the first three rows, compared exactly. Elements 12 to 14 are left out because they
    // may hold any translation, and element 15 is checked on its own.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    return std::equal(identity, identity + 12, frame.transform) && frame.transform[15] == 1;
}

// An axis-aligned box that starts inside out, so the first point added sets both corners. With no
// points, low stays above high.
struct Bounds {
    Vec3 low{1e30, 1e30, 1e30};
    Vec3 high{-1e30, -1e30, -1e30};
    void Add(const Vec3& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
};

// Every vertex of the model in model space; the generator places frames by translations only.
void CollectPositions(const ModelFrame& frame, const Vec3& offset, std::vector<Vec3>& out)
{
    // A fatal assertion returns just from the current call, so a bad frame drops its own subtree
    // while its siblings are still collected. It also requires a void function, which is why the
    // result goes through a parameter.
    ASSERT_TRUE(IsTranslationOnly(frame)) << frame.name;
    // Adding the translations is a valid way to combine frames only while none of them rotates or
    // scales, as asserted above.
    Vec3 origin = offset + Translation(frame);
    if (frame.mesh) {
        for (const MeshVertex& vertex : frame.mesh->Vertices()) {
            out.push_back(origin + vertex.position);
        }
    }
    for (const ModelFrame& child : frame.children) {
        CollectPositions(child, origin, out);
    }
}

// Gathers frames rather than meshes because the material table and the name needed by the callers
// sit in the frame. The pointers lead into the tree and stay valid as long as it is neither
// changed nor destroyed.
void CollectMeshes(const ModelFrame& frame, std::vector<const ModelFrame*>& out)
{
    if (frame.mesh) {
        out.push_back(&frame);
    }
    for (const ModelFrame& child : frame.children) {
        CollectMeshes(child, out);
    }
}

// Builds the car once for the whole suite and frees it at the end. Since the tests share it, they
// must not modify it.
class CarModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { car = new ModelFrame(BuildCarModel()); }
    static void TearDownTestSuite() { delete car; }
    static ModelFrame* car;
};
ModelFrame* CarModelTest::car = nullptr;

TEST_F(CarModelTest, FrontWheelsHangInPivotsAndRearWheelsInTheRoot)
{
    for (const char* side : {"L", "R"}) {
        const ModelFrame* pivot = FindFrame(*car, std::string("Wheel_Pivot_F") + side);
        ASSERT_NE(pivot, nullptr);
        ASSERT_EQ(pivot->children.size(), 1u);
        EXPECT_EQ(pivot->children[0].name, std::string("Wheel_F") + side);
        // The wheel's origin is the pivot's, so steering turns it about its own hub.
        const double* m = pivot->children[0].transform;
        EXPECT_TRUE(IsTranslationOnly(pivot->children[0]) && m[12] == 0 && m[13] == 0 && m[14] == 0);
    }
    std::vector<std::string> rootChildren;
    // Looks at the root's direct children alone; FindFrame would also accept a rear wheel nested
    // deeper in the tree.
    for (const ModelFrame& child : car->children) {
        rootChildren.push_back(child.name);
    }
    EXPECT_NE(std::find(rootChildren.begin(), rootChildren.end(), "Wheel_BL"), rootChildren.end());
    EXPECT_NE(std::find(rootChildren.begin(), rootChildren.end(), "Wheel_BR"), rootChildren.end());
}

TEST_F(CarModelTest, WheelsAreCentredOnTheirHubsWithTheAxleAlongX)
{
    const struct {
        const char* name;
        bool left;
        bool front;
    } wheels[] = {
        {"Wheel_FL", true, true}, {"Wheel_FR", false, true}, {"Wheel_BL", true, false}, {"Wheel_BR", false, false}};
    for (const auto& wheel : wheels) {
        SCOPED_TRACE(wheel.name);
        const ModelFrame* frame = FindFrame(*car, wheel.name);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->mesh.has_value());
        Bounds bounds;
        double rimX = 0;
        int rimVertices = 0;
        for (const MeshTriangle& t : frame->mesh->Triangles()) {
            // Goes through the triangles because the material that marks the rim belongs to them,
            // not to the vertices. A vertex shared by several triangles is counted several times,
            // which does no harm: the box is unaffected, and for the rim just the sign of the sum
            // is used.
            for (uint32_t index : {t.a, t.b, t.c}) {
                bounds.Add(frame->mesh->Vertices()[index].position);
                // rfind with position 0 can match at the start alone, so this is a prefix test.
                if (frame->materials[t.material].name.rfind("Rim_", 0) == 0) {
                    rimX += frame->mesh->Vertices()[index].position.x;
                    ++rimVertices;
                }
            }
        }
        // Round about X through the origin: spinning about local X keeps it in place.
        EXPECT_NEAR(bounds.low.y, -bounds.high.y, 1e-9);
        EXPECT_NEAR(bounds.low.z, -bounds.high.z, 1e-9);
        EXPECT_NEAR(bounds.high.y, bounds.high.z, 1e-3);
        // The extent along the axle must be smaller than the diameter; a wheel modelled about
        // another axis would fail here.
        EXPECT_LT(bounds.high.x - bounds.low.x, bounds.high.y - bounds.low.y);
        // The rim faces away from the car.
        ASSERT_GT(rimVertices, 0);
        // The left side of the car is at negative x, so a left wheel's rim vertices must sum to a
        // negative x and a right wheel's must not.
        EXPECT_EQ(rimX < 0, wheel.left);

        Vec3 hub = Translation(*frame);
        // A front wheel has no translation of its own, since it sits at its pivot's origin, so the
        // hub position has to come from the pivot.
        if (wheel.front) {
            hub = Translation(*FindFrame(*car, std::string("Wheel_Pivot_F") + (wheel.left ? "L" : "R")));
        }
        EXPECT_EQ(hub.x < 0, wheel.left);
        EXPECT_EQ(hub.z > 0, wheel.front);
        EXPECT_NEAR(hub.y + bounds.low.y, CAR_GROUND_HEIGHT, 1e-6); // standing on the ground
    }
}

TEST_F(CarModelTest, EveryTriangleRunsClockwiseSeenFromItsNormalSide)
{
    std::vector<const ModelFrame*> meshes;
    CollectMeshes(*car, meshes);
    size_t triangles = 0;
    for (const ModelFrame* frame : meshes) {
        const std::vector<MeshVertex>& v = frame->mesh->Vertices();
        for (const MeshTriangle& t : frame->mesh->Triangles()) {
            // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1). Seen from
            // -z, with x to the right and y up, those corners run clockwise, and normals of
            // (0,0,-1) give a dot product of 3. The strict comparison also rejects triangles with
            // no area.
            Vec3 face = Cross(v[t.b].position - v[t.a].position, v[t.c].position - v[t.a].position);
            Vec3 normals = v[t.a].normal + v[t.b].normal + v[t.c].normal;
            // The distance from the start of the array gives the index of the failing triangle.
            EXPECT_GT(Dot(face, normals), 0) << frame->name << " triangle " << &t - frame->mesh->Triangles().data();
            ASSERT_LT(t.material, frame->materials.size());
        }
        triangles += frame->mesh->Triangles().size();
    }
    EXPECT_GE(triangles, 2000u);
    EXPECT_LE(triangles, 12000u);
}

TEST_F(CarModelTest, StartUpOrbitViewShowsTheWholeCarLargely)
{
    // The viewer's first camera: 40 units from the origin turned by pitch 45 and yaw -10,
    // looking at the origin with a 70 degree field of view in a square window.
    const Vec3 eye{4.9115, 28.2843, -27.8546};
    // Builds a left-handed camera basis, with right as world up cross look. The last cross product
    // needs no normalizing because look and right are already perpendicular unit vectors.
    Vec3 look = Normalized(Vec3{0, 0, 0} - eye);
    Vec3 right = Normalized(Cross({0, 1, 0}, look));
    Vec3 up = Cross(look, right);
    // Half of the 70 degree field is 35, so a point 35 degrees off the axis lands at tan 35 *
    // scale = 1, the edge of the window. The visible range is therefore -1 to 1 on both axes.
    double scale = 1 / std::tan(35 * 3.14159265358979323846 / 180);
    std::vector<Vec3> positions;
    CollectPositions(*car, {0, 0, 0}, positions);
    // With no positions the extremes would keep their inverted starting values, and these would
    // pass both margin checks below.
    ASSERT_FALSE(positions.empty());
    double low[2] = {1e30, 1e30}, high[2] = {-1e30, -1e30};
    for (const Vec3& p : positions) {
        Vec3 d = p - eye;
        double depth = Dot(d, look);
        double screen[2] = {Dot(d, right) * scale / depth, Dot(d, up) * scale / depth};
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], screen[axis]);
            high[axis] = std::max(high[axis], screen[axis]);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        // A limit of 0.9 leaves at least a twentieth of the window free on every side.
        EXPECT_GT(low[axis], -0.9);
        EXPECT_LT(high[axis], 0.9);
    }
    EXPECT_GT(std::max(high[0] - low[0], high[1] - low[1]), 0.5); // a quarter of the window
}

// Folds the frame's name alone, so lowerName must already be in lower case. Searches depth first
// and returns null if nothing matches.
const corvane::xfile::FrameData* FindParsedFrame(const std::vector<corvane::xfile::FrameData>& frames,
                                                 const std::string& lowerName)
{
    for (const corvane::xfile::FrameData& frame : frames) {
        std::string name = frame.name;
        for (char& c : name) {
            // The cast is needed because tolower is undefined for negative values, which a plain
            // char can hold.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (name == lowerName) {
            return &frame;
        }
        if (const corvane::xfile::FrameData* found = FindParsedFrame(frame.children, lowerName)) {
            return found;
        }
    }
    return nullptr;
}

// Reads in binary mode so that image signatures arrive byte for byte. A file that cannot be opened
// gives an empty string, which callers have to detect themselves.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string DATA = std::string(CORVANE_SOURCE_DIR) + "/Data/";

TEST(CarFileTest, ParsesWithAllSixWheelFramesFoundInAnyLetterCase)
{
    std::string text = ReadFile(DATA + "car.x");
    corvane::xfile::SceneData scene;
    ASSERT_EQ(corvane::xfile::ParseXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), scene),
              corvane::xfile::ParseStatus::Ok);
    for (const char* name : {"wheel_fl", "wheel_fr", "wheel_bl", "wheel_br", "wheel_pivot_fl", "wheel_pivot_fr"}) {
        const corvane::xfile::FrameData* frame = FindParsedFrame(scene.frames, name);
        ASSERT_NE(frame, nullptr) << name;
        bool pivot = std::string(name).find("pivot") != std::string::npos;
        // Wheels carry their tyre and rim; pivots only hold their wheel.
        EXPECT_EQ(frame->meshes.size(), pivot ? 0u : 1u) << name;
        if (!pivot) {
            const corvane::xfile::MeshData& mesh = frame->meshes[0];
            EXPECT_FALSE(mesh.normals.empty());
            EXPECT_FALSE(mesh.texcoords.empty());
            EXPECT_GT(mesh.indices.size(), 300u);
            ASSERT_FALSE(mesh.materials.empty());
            // The position counts: the first material of a wheel must be the one that names the
            // wheel texture.
            EXPECT_EQ(mesh.materials[0].textureName, CAR_WHEEL_TEXTURE);
        }
    }
    const corvane::xfile::FrameData* body = FindParsedFrame(scene.frames, "body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->meshes.size(), 1u);
    std::vector<std::string> textures;
    for (const corvane::xfile::MaterialData& material : body->meshes[0].materials) {
        if (material.hasTexture) {
            textures.push_back(material.textureName);
        }
    }
    // Comparing whole vectors fixes the order as well as the names, so an additional textured
    // material or a swapped pair fails. Materials without a texture were skipped above.
    EXPECT_EQ(textures, (std::vector<std::string>{CAR_PAINT_TEXTURE, CAR_LIGHTS_TEXTURE}));
}

// The committed text, read token by token the way the format is laid out.
class XTokens {
public:
    // Braces become tokens of their own, quoted strings keep their quotes, and semicolons, commas
    // and white space separate without being kept. A face written as 3;0,1,2; therefore gives the
    // four tokens 3, 0, 1 and 2.
    explicit XTokens(const std::string& text)
    {
        std::string current;
        // Skipping empty text lets runs of separators such as ;; or ;, count as one, which the
        // fixed token counts used later depend on.
        auto flush = [&] {
            if (!current.empty()) {
                tokens.push_back(current);
            }
            current.clear();
        };
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                size_t end = text.find('"', i + 1);
                tokens.push_back(text.substr(i, end - i + 1));
                i = end;
            } else if (c == '{' || c == '}') {
                flush();
                tokens.push_back(std::string(1, c));
            } else if (c == ';' || c == ',' || std::isspace(static_cast<unsigned char>(c))) {
                flush();
            } else {
                current += c;
            }
        }
        // Keeps a last token that has no separator after it.
        flush();
    }
    std::vector<std::string> tokens;
};

TEST(CarFileTest, HeaderBracesAndWheelFrameNames)
{
    std::string text = ReadFile(DATA + "car.x");
    ASSERT_EQ(text.rfind("xof 0302txt 0032", 0), 0u);
    int depth = 0, minimum = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        // The final depth alone is not enough: the text }{ ends at 0 but goes down to -1 on the
        // way.
        minimum = std::min(minimum, depth);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(minimum, 0);
    XTokens x(text);
    std::map<std::string, int> frames;
    for (size_t i = 0; i + 1 < x.tokens.size(); ++i) {
        // Here the names are matched in their exact letter case, and each must appear once. A name
        // that is absent reads as 0 from the map and fails.
        if (x.tokens[i] == "Frame") {
            ++frames[x.tokens[i + 1]];
        }
    }
    for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR", "Wheel_Pivot_FL", "Wheel_Pivot_FR"}) {
        EXPECT_EQ(frames[name], 1) << name;
    }
}

TEST(CarFileTest, MeshCountsAgreeAndNamedTexturesExistInEachImageFormat)
{
    XTokens x(ReadFile(DATA + "car.x"));
    const std::vector<std::string>& t = x.tokens;
    // Takes the index by reference and moves it past the token it reads. A missing or non-numeric
    // token throws, which GoogleTest reports as a failure of this test.
    auto number = [&](size_t& i) { return std::stol(t.at(i++)); };
    std::vector<std::string> textures;
    int meshes = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // Compares the whole token, so MeshNormals and similar names do not start a mesh.
        if (t[i] != "Mesh") {
            continue;
        }
        ++meshes;
        i += 3; // "Mesh", name, "{"
        long vertices = number(i);
        // Skips three coordinates per vertex to reach the face count.
        i += static_cast<size_t>(3 * vertices);
        long faces = number(i);
        for (long f = 0; f < faces; ++f) {
            // Faces must be triangles; the fixed steps through the later sections rely on it.
            ASSERT_EQ(number(i), 3);
            for (int corner = 0; corner < 3; ++corner) {
                long index = number(i);
                ASSERT_TRUE(index >= 0 && index < vertices);
            }
        }
        ASSERT_EQ(t.at(i), "MeshNormals");
        // Steps over the section name and its opening brace, as is done for the sections below.
        i += 2;
        EXPECT_EQ(number(i), vertices);
        i += static_cast<size_t>(3 * vertices);
        EXPECT_EQ(number(i), faces);
        // Each face takes four tokens, its corner count and three normal indices. With 2 faces the
        // step is 8 + 1 = 9.
        i += static_cast<size_t>(4 * faces) + 1; // the faces and "}"
        ASSERT_EQ(t.at(i), "MeshTextureCoords");
        i += 2;
        EXPECT_EQ(number(i), vertices);
        // Two texture coordinates per vertex, then the closing brace.
        i += static_cast<size_t>(2 * vertices) + 1;
        ASSERT_EQ(t.at(i), "MeshMaterialList");
        i += 2;
        long materials = number(i);
        EXPECT_EQ(number(i), faces);
        for (long f = 0; f < faces; ++f) {
            long material = number(i);
            ASSERT_TRUE(material >= 0 && material < materials);
        }
        for (long m = 0; m < materials; ++m) {
            ASSERT_EQ(t.at(i), "Material");
            // The eleven numbers are four for the colour, one for the power and three each for
            // specular and emissive. The index then stands on either the texture block or the
            // closing brace.
            i += 3 + 11; // "Material", name, "{", colour, power, specular, emissive
            if (t.at(i) == "TextureFilename") {
                // Removes the surrounding quotes, which the tokenizer keeps: a 7-character token
                // "a.png" yields its middle 5.
                textures.push_back(t.at(i + 2).substr(1, t.at(i + 2).size() - 2));
                // The texture block is four tokens long: its name, the opening brace, the file
                // name and the closing brace.
                i += 4;
            }
            ASSERT_EQ(t.at(i++), "}");
        }
    }
    EXPECT_EQ(meshes, 5); // the body and four wheels

    std::map<std::string, int> formats;
    for (const std::string& name : textures) {
        // Decides by the leading bytes and not by the extension, so a file saved in a different
        // format than its name suggests is counted as what it is. Fewer than four bytes, as from a
        // file that could not be opened, is reported as missing.
        std::string head = ReadFile(DATA + name).substr(0, 4);
        ASSERT_EQ(head.size(), 4u) << name << " is missing";
        if (head == "\x89PNG") {
            ++formats["png"];
        } else if (head.substr(0, 3) == "\xFF\xD8\xFF") {
            ++formats["jpeg"];
        } else if (head.substr(0, 2) == "BM") {
            ++formats["bmp"];
        } else {
            ADD_FAILURE() << name << " is no PNG, JPEG or BMP file";
        }
    }
    // A texture is counted once for each material that names it, so the checks ask for at least
    // one of each format and not for an exact number.
    EXPECT_GT(formats["png"], 0);
    EXPECT_GT(formats["jpeg"], 0);
    EXPECT_GT(formats["bmp"], 0);
}

} // namespace
