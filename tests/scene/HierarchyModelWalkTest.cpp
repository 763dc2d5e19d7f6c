// HierarchyModel's walks over its frames on a recording device: which frames and meshes
// a draw reaches, in which order and at which world matrix; the order of the frame
// search; and files of many sibling frames, which every walk takes without running out of
// stack.
#include "scene/HierarchyModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingDevice.h"
#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// A triangle mesh with one material per entry of `materials` (diffuse r, g, b), face i
// taking material faceMaterials[i]; every face its own three vertices.
std::string MeshText(const std::vector<int>& faceMaterials, const std::vector<std::string>& materials)
{
    const size_t faces = faceMaterials.size();
    std::string text = " Mesh { " + std::to_string(3 * faces) + ";";
    for (size_t f = 0; f < faces; ++f) {
        const std::string x = std::to_string(2 * f);
        text += " " + x + ";0;0;, " + x + ";1;0;, " + std::to_string(2 * f + 1) + ";0;0;" + (f + 1 < faces ? "," : ";");
    }
    text += " " + std::to_string(faces) + ";";
    for (size_t f = 0; f < faces; ++f) {
        text += " 3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) +
                ";" + (f + 1 < faces ? "," : ";");
    }
    text += " MeshNormals { 1; 0;0;-1;; " + std::to_string(faces) + ";";
    for (size_t f = 0; f < faces; ++f) {
        text += std::string(" 3;0,0,0;") + (f + 1 < faces ? "," : ";");
    }
    text += " } MeshMaterialList { " + std::to_string(materials.size()) + "; " + std::to_string(faces) + ";";
    for (size_t f = 0; f < faces; ++f) {
        text += " " + std::to_string(faceMaterials[f]) + (f + 1 < faces ? "," : ";");
    }
    for (const std::string& diffuse : materials) {
        text += " Material { " + diffuse + ";1;; 5; 0;0;0;; 0;0;0;; }";
    }
    return text + " } }\n";
}

std::string Translated(float x, float y, float z)
{
    return " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, " + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(z) + ",1;; }\n";
}

// Root (x 1) holds a red triangle and the children A (y 10) and B (y 20). A's child A1
// (z 100) holds two green triangles and a blue one; B holds three yellow triangles and
// has the child B1 (z 200).
std::string OrderModel()
{
    return "xof 0303txt 0032\n"
           "Frame Root {\n" +
           Translated(1, 0, 0) + MeshText({0}, {"1;0;0"}) + "Frame A {\n" + Translated(0, 10, 0) + "Frame A1 {\n" +
           Translated(0, 0, 100) + MeshText({0, 0, 1}, {"0;1;0", "0;0;1"}) + "} }\n" + "Frame B {\n" +
           Translated(0, 20, 0) + MeshText({0, 0, 0}, {"1;1;0"}) + "Frame B1 {\n" + Translated(0, 0, 200) + "} } }\n";
}

// One draw: the translation of the world matrix in force, the faces drawn, and the diffuse
// colour of the material last set ("-" when none was).
struct Drawn {
    float x, y, z;
    UINT faces;
    std::string material;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d)
{
    return out << "(" << d.x << " " << d.y << " " << d.z << ": " << d.faces << " " << d.material << ")";
}

std::string ColorName(const D3DCOLORVALUE& c)
{
    return std::to_string(int(c.r)) + std::to_string(int(c.g)) + std::to_string(int(c.b));
}

std::vector<Drawn> DrawsOf(const RecordingDevice& device)
{
    std::vector<Drawn> out;
    size_t transform = 0, draw = 0, material = 0;
    const D3DMATRIX* world = nullptr;
    std::string current = "-";
    for (const std::string& call : device.calls) {
        if (call == "SetTransform") {
            world = &device.transforms[transform++].second;
        } else if (call == "SetMaterial") {
            current = ColorName(device.materials[material++].Diffuse);
        } else if (call == "Draw") {
            EXPECT_NE(world, nullptr);
            if (world != nullptr) {
                out.push_back({world->_41, world->_42, world->_43, device.draws[draw].primitiveCount, current});
            }
            ++draw;
        }
    }
    return out;
}

// The translations of the world matrices set, in order.
std::vector<std::vector<float>> WorldTranslations(const RecordingDevice& device)
{
    std::vector<std::vector<float>> out;
    for (const auto& [state, matrix] : device.transforms) {
        EXPECT_EQ(state, D3DTS_WORLD);
        out.push_back({matrix._41, matrix._42, matrix._43});
    }
    return out;
}

uint32_t SameId(void*, const char*, const D3DMATERIAL9*, const D3DXEFFECTINSTANCE*) { return 0; }

class HierarchyModelWalkTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(device.references, 1u) << "every device reference released"; }

    HRESULT Load(HierarchyModel& model, const std::string& text)
    {
        return model.LoadFromFile(scratch.Write("model.x", text).c_str(), D3DXMESH_MANAGED, &device);
    }
    void Forget()
    {
        device.calls.clear();
        device.transforms.clear();
        device.materials.clear();
        device.draws.clear();
    }

    ScratchFolder scratch;
    RecordingDevice device;
};

// The frames in draw order: Root, then its children's list (A, B), then the lists below
// them, the last sibling's first (B1, then A1).
const std::vector<std::vector<float>> kFrameOrder = {
    {1001, 0, 0}, {1001, 10, 0}, {1001, 20, 0}, {1001, 20, 200}, {1001, 10, 100}};

TEST_F(HierarchyModelWalkTest, DrawSetsEachFramesMatrixAndDrawsItsMeshesInFrameOrder)
{
    HierarchyModel model;
    ASSERT_EQ(Load(model, OrderModel()), S_OK);
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 1000, 0, 0);
    model.SetWorldMatrix(&placement, true);

    struct Case {
        int32_t attributeId;
        std::vector<Drawn> drawn;
    };
    const Case cases[] = {
        {0, {{1001, 0, 0, 1, "100"}, {1001, 20, 0, 3, "110"}, {1001, 10, 100, 2, "010"}}},
        {1, {{1001, 10, 100, 1, "001"}}},
        {2, {}},
        // Every record of each Mesh's own table, with its own material.
        {-1, {{1001, 0, 0, 1, "100"}, {1001, 20, 0, 3, "110"}, {1001, 10, 100, 2, "010"}, {1001, 10, 100, 1, "001"}}},
    };
    for (const Case& c : cases) {
        Forget();
        model.Draw(c.attributeId);
        EXPECT_EQ(WorldTranslations(device), kFrameOrder) << c.attributeId;
        EXPECT_EQ(DrawsOf(device), c.drawn) << c.attributeId;
    }
}

TEST_F(HierarchyModelWalkTest, WithTheSceneNumberingDrawOfEveryRecordDrawsNoMesh)
{
    HierarchyModel model;
    ASSERT_TRUE(model.SetCallback(CALLBACK_ATTRIBUTEID, reinterpret_cast<void*>(&SameId), nullptr));
    ASSERT_EQ(Load(model, OrderModel()), S_OK);
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 1000, 0, 0);
    model.SetWorldMatrix(&placement, true);
    model.Draw(-1);
    EXPECT_EQ(WorldTranslations(device), kFrameOrder);
    EXPECT_TRUE(DrawsOf(device).empty());

    // Every face now has id 0, and the scene sets the material: none is set here.
    Forget();
    model.Draw(0);
    EXPECT_EQ(DrawsOf(device),
              (std::vector<Drawn>{{1001, 0, 0, 1, "-"}, {1001, 20, 0, 3, "-"}, {1001, 10, 100, 3, "-"}}));
}

// The search takes a frame, then everything reached from its next sibling, then what is
// below it: from A, B comes before A's child, and B's child before A's too.
TEST_F(HierarchyModelWalkTest, FindFrameSearchesLaterSiblingsAndTheirChildrenBeforeChildren)
{
    const std::string text =
        "xof 0303txt 0032\n"
        "Frame Root {\n"
        " Frame A { Frame a_child { } Frame t { } }\n"
        " Frame B { Frame T { } }\n"
        " Frame C { }\n"
        " Frame t { } }\n";
    HierarchyModel model;
    ASSERT_EQ(Load(model, text), S_OK);
    HierarchyFrame* a = model.FindFrame("A", nullptr);
    HierarchyFrame* b = model.FindFrame("B", nullptr);
    ASSERT_TRUE(a && b);
    HierarchyFrame* rootT = static_cast<HierarchyFrame*>(model.FindFrame("C", nullptr)->pFrameSibling);
    HierarchyFrame* bT = static_cast<HierarchyFrame*>(b->pFrameFirstChild);
    HierarchyFrame* aT = static_cast<HierarchyFrame*>(a->pFrameFirstChild->pFrameSibling);
    ASSERT_TRUE(rootT && bT && aT);

    EXPECT_EQ(model.FindFrame("t", a), rootT); // a later sibling itself
    EXPECT_EQ(model.FindFrame("t", b), rootT);
    EXPECT_EQ(model.FindFrame("T", nullptr), rootT);
    EXPECT_EQ(model.FindFrame("t", static_cast<HierarchyFrame*>(a->pFrameFirstChild)), aT);
    // Without that sibling, B's child comes before A's.
    model.FindFrame("C", nullptr)->pFrameSibling = nullptr;
    EXPECT_EQ(model.FindFrame("t", a), bT);
    model.FindFrame("C", nullptr)->pFrameSibling = rootT;
}

TEST_F(HierarchyModelWalkTest, EveryWalkTakesTwoHundredThousandSiblings)
{
    constexpr int kSiblings = 200000;
    std::string text = "xof 0303txt 0032\n";
    text.reserve(size_t(kSiblings) * 20);
    for (int i = 0; i < kSiblings; ++i) {
        text += "Frame F" + std::to_string(i) + " { }\n";
    }
    HierarchyModel model;
    ASSERT_EQ(Load(model, text), S_OK);

    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 0, 7);
    model.SetWorldMatrix(&placement, true);
    HierarchyFrame* last = model.FindFrame("f199999", nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Name, "F199999");
    EXPECT_EQ(last->CombinedMatrix._43, 7.0f);
    EXPECT_EQ(model.FindFrame("missing", nullptr), nullptr);

    for (const int32_t attributeId : {0, -1}) {
        Forget();
        model.Draw(attributeId);
        EXPECT_EQ(device.transforms.size(), size_t(kSiblings) + 1) << attributeId; // the file's frames and a root
        EXPECT_TRUE(device.draws.empty());
    }
}

} // namespace
} // namespace corvane::testing
