// Data objects of an .x file. Members are read in template order, children in any order;
// an object type that is not interpreted is skipped whole, wherever it appears.
#include "platform/d3dx9/xfile/parser.h"

#include "platform/d3dx9/xfile/binary_tokenizer.h"
#include "platform/d3dx9/xfile/header.h"
#include "platform/d3dx9/xfile/mesh_assembly.h"
#include "platform/d3dx9/xfile/mszip.h"
#include "platform/d3dx9/xfile/template_skip.h"
#include "platform/d3dx9/xfile/text_tokenizer.h"

#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <utility>

namespace corvane::xfile {
namespace {

// Deepest frame nesting accepted; deeper files fail rather than exhaust the stack.
constexpr int kMaxFrameDepth = 256;

// Vertex declaration and FVF codes as they are stored in the file.
constexpr uint32_t kDeclTypeFloat2 = 1;
constexpr uint32_t kDeclTypeFloat3 = 2;
constexpr uint32_t kDeclTypeColor = 4;
constexpr uint32_t kDeclUsageNormal = 3;
constexpr uint32_t kDeclUsageTexcoord = 5;
constexpr uint32_t kDeclUsageColor = 10;
constexpr uint32_t kFvfNormal = 0x10;
// Point size and specular are not extracted. Their bits matter because each adds one dword to a
// vertex's record and so shifts the offsets of whatever follows it.
constexpr uint32_t kFvfPointSize = 0x20;
constexpr uint32_t kFvfDiffuse = 0x40;
constexpr uint32_t kFvfSpecular = 0x80;

// Type names match without regard to case, so "mesh" and "MESH" both select Mesh. Object names are
// compared exactly instead, in FindMaterial.
bool TypeIs(const std::string& type, const char* name) { return strcasecmp(type.c_str(), name) == 0; }

uint32_t ColorChannel(float value)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // yields 0 and does not reach the integer cast below.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    // Adding one half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The two tests above keep the
    // input between 0 and 1, so the result fits in eight bits.
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

uint32_t PackColor(const float rgba[4])
{
    // Input order is red, green, blue, alpha; the result holds alpha in the top byte, then red,
    // green and blue. For example {1, 0.5, 0, 1} packs to 0xFFFF8000.
    return ColorChannel(rgba[3]) << 24 | ColorChannel(rgba[0]) << 16 | ColorChannel(rgba[1]) << 8 |
           ColorChannel(rgba[2]);
}

class Parser {
public:
    // Holds the reader by reference, so the reader must outlive the parser. All methods advance
    // that one stream, which makes the order of reads part of their contract.
    explicit Parser(TokenReader& reader) : in(reader) {}

    bool ParseTopLevel(SceneData& scene);

private:
    // Data values with a check that the count can still be present.
    bool ReadCount(uint32_t& count, size_t valuesPerItem);
    bool ReadFloats(float* values, size_t count);
    bool ReadFloatArray(std::vector<float>& values, uint32_t count, size_t width);
    // After an object's type: optional name, optional GUID, opening brace.
    bool ReadObjectHeader(std::string& name, bool& hasName);
    // After an opening brace in a child position: name and/or GUID, closing brace.
    bool ReadReference(std::string& name);
    // Children up to the closing brace. onChild(type, name, hasName) returns false on
    // failure and must consume the child's body; onReference(name) likewise.
    template <typename Child, typename Reference>
    bool ReadChildren(Child onChild, Reference onReference);
    bool SkipChildren();

    bool ParseFrame(FrameData& frame, int depth);
    bool ParseMesh(MeshData& mesh);
    bool ParseMeshNormals(RawMesh& raw);
    bool ParseTextureCoords(RawMesh& raw);
    bool ParseVertexColors(RawMesh& raw);
    bool ParseMaterialList(RawMesh& raw, std::vector<MaterialData>& materials);
    bool ParseMaterial(MaterialData& material);
    bool ParseEffectInstance(EffectData& effect);
    bool ParseEffectDefault(EffectDefaultKind kind, EffectDefault& value);
    bool ParseDeclData(RawMesh& raw);
    bool ParseFvfData(RawMesh& raw);
    const MaterialData* FindMaterial(const std::string& name) const;

    TokenReader& in;
    // Named materials, referable from any later material list.
    std::vector<std::pair<std::string, MaterialData>> namedMaterials;
};

// Rejects a count before anything is allocated for it. valuesPerItem is the least number of values
// one item takes and must not be zero. With 120 bytes left, 4 bytes per value and 3 values per
// item, the limit is 120 / 12 = 10, so a count of 11 fails. Dividing the remainder avoids a
// product of count and width that could overflow.
bool Parser::ReadCount(uint32_t& count, size_t valuesPerItem)
{
    if (!in.ReadInteger(count)) {
        return false;
    }
    return count <= in.RemainingBytes() / (in.MinimumValueBytes() * valuesPerItem);
}

bool Parser::ReadFloats(float* values, size_t count) { return in.ReadFloats(values, count); }

// Sizes the vector before reading, so count has to come through ReadCount first with a matching
// width; the callers here do that. Widening before the multiplication keeps count * width from
// wrapping at 32 bits.
bool Parser::ReadFloatArray(std::vector<float>& values, uint32_t count, size_t width)
{
    values.resize(static_cast<size_t>(count) * width);
    return ReadFloats(values.data(), values.size());
}

// When the object has no name, the string is left as it was, so hasName decides whether its
// content means anything. The caller's next read starts at the object's first member.
bool Parser::ReadObjectHeader(std::string& name, bool& hasName)
{
    Token token;
    in.Next(token);
    hasName = false;
    // An object name made up of digits, such as 01, arrives from the text tokenizer as a Number
    // token, so both kinds are accepted as names.
    if (token.kind == TokenKind::Name || token.kind == TokenKind::Number) {
        name = std::move(token.text);
        hasName = true;
        in.Next(token);
    }
    if (token.kind == TokenKind::Guid) {
        in.Next(token);
    }
    return token.kind == TokenKind::OpenBrace;
}

bool Parser::ReadReference(std::string& name)
{
    Token token;
    in.Next(token);
    // Cleared up front because the callers reuse one string across objects; a reference by GUID
    // alone then does not carry over the previous object's name.
    name.clear();
    if (token.kind == TokenKind::Name || token.kind == TokenKind::Number) {
        name = std::move(token.text);
        in.Next(token);
    }
    if (token.kind == TokenKind::Guid) {
        in.Next(token);
    }
    return token.kind == TokenKind::CloseBrace;
}

// Shared loop behind each object that can hold children. It is entered after the interpreted
// members have been read, and success means the closing brace is consumed, leaving the stream just
// behind the object. Since a child handler must consume its own closing brace, a brace seen here
// belongs to this object.
template <typename Child, typename Reference>
bool Parser::ReadChildren(Child onChild, Reference onReference)
{
    Token token;
    std::string name;
    for (;;) {
        in.Next(token);
        switch (token.kind) {
        case TokenKind::CloseBrace:
            return true;
        case TokenKind::Name: {
            bool hasName = false;
            // The type is moved out first because the handler needs it after ReadObjectHeader has
            // read further into the stream.
            std::string type = std::move(token.text);
            if (!ReadObjectHeader(name, hasName) || !onChild(type, name, hasName)) {
                return false;
            }
            break;
        }
        case TokenKind::OpenBrace:
            if (!ReadReference(name) || !onReference(name)) {
                return false;
            }
            break;
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::IntegerList:
        case TokenKind::FloatList:
            // Members beyond those interpreted (a template extended by its writer).
            break;
        // Input that ends before the closing brace lands here, so a truncated object fails rather
        // than passing as complete. A bad token and a template declaration inside an object fail
        // the same way.
        default:
            return false;
        }
    }
}

// Finishes an object whose interpreted members have been read but whose children are of no
// interest. Extra members, nested objects and references are passed over up to and including the
// closing brace, as ReadChildren demands of its handlers.
bool Parser::SkipChildren()
{
    return ReadChildren([this](const std::string&, const std::string&, bool) { return SkipObjectBody(in); },
                        [](const std::string&) { return true; });
}

// Walks the objects that stand outside any other. Running out of input counts as success here,
// because between two top-level objects nothing is left open. Objects are appended to the scene
// while they are being read, so after a failure it holds partial data, which ParseBody discards.
bool Parser::ParseTopLevel(SceneData& scene)
{
    Token token;
    std::string name;
    for (;;) {
        in.Next(token);
        switch (token.kind) {
        case TokenKind::End:
            return true;
        case TokenKind::Template:
            if (!SkipTemplate(in)) {
                return false;
            }
            break;
        case TokenKind::Name: {
            bool hasName = false;
            std::string type = std::move(token.text);
            if (!ReadObjectHeader(name, hasName)) {
                return false;
            }
            if (TypeIs(type, "Frame")) {
                // Filled in place through the reference. That stays valid during the recursion
                // because ParseFrame appends to the frame's own lists and not to scene.frames.
                FrameData& frame = scene.frames.emplace_back();
                frame.hasName = hasName;
                frame.name = name;
                if (!ParseFrame(frame, 1)) {
                    return false;
                }
            } else if (TypeIs(type, "Mesh")) {
                MeshData& mesh = scene.meshes.emplace_back();
                mesh.hasName = hasName;
                mesh.name = name;
                if (!ParseMesh(mesh)) {
                    return false;
                }
            } else if (TypeIs(type, "Material")) {
                MaterialData material;
                if (!ParseMaterial(material)) {
                    return false;
                }
                // A later material list can refer to a top-level material by its name alone, so an
                // unnamed one is parsed to advance the stream and then dropped.
                if (hasName) {
                    namedMaterials.emplace_back(name, std::move(material));
                }
            } else if (!SkipObjectBody(in)) {
                return false;
            }
            break;
        }
        case TokenKind::OpenBrace:
            // A reference at top level has no parent to attach to; it is checked for form and
            // otherwise ignored.
            if (!ReadReference(name)) {
                return false;
            }
            break;
        default:
            return false;
        }
    }
}

bool Parser::ParseFrame(FrameData& frame, int depth)
{
    // The outermost frame has depth 1, so 256 nested frames are accepted and the 257th fails. The
    // test comes before any reading, which bounds the recursion through ReadChildren.
    if (depth > kMaxFrameDepth) {
        return false;
    }
    return ReadChildren(
        [&](const std::string& type, const std::string& name, bool hasName) {
            if (TypeIs(type, "FrameTransformMatrix")) {
                // The sixteen values go straight into the frame, so if a frame holds several
                // matrices the last one read stays.
                return ReadFloats(frame.matrix, 16) && SkipChildren();
            }
            if (TypeIs(type, "Frame")) {
                // The reference survives the recursive call, which grows child.children and leaves
                // the vector holding child alone.
                FrameData& child = frame.children.emplace_back();
                child.hasName = hasName;
                child.name = name;
                return ParseFrame(child, depth + 1);
            }
            if (TypeIs(type, "Mesh")) {
                MeshData& mesh = frame.meshes.emplace_back();
                mesh.hasName = hasName;
                mesh.name = name;
                return ParseMesh(mesh);
            }
            return SkipObjectBody(in);
        },
        // References to objects elsewhere in the file are not instanced.
        [](const std::string&) { return true; });
}

// Reads positions and faces first, then gathers the optional children into a RawMesh. The child
// parsers rely on vertexCount, corners and faceStarts being complete, so the face loop and its
// final entry must come before ReadChildren.
bool Parser::ParseMesh(MeshData& mesh)
{
    RawMesh raw;
    uint32_t faceCount = 0;
    if (!ReadCount(raw.vertexCount, 3) || !ReadFloatArray(raw.positions, raw.vertexCount, 3)) {
        return false;
    }
    // The smallest face takes four values, a corner count and three indices, which gives the
    // tightest bound that still admits a mesh of triangles.
    if (!ReadCount(faceCount, 4)) {
        return false;
    }
    raw.faceStarts.reserve(static_cast<size_t>(faceCount) + 1);
    // Three corners per face is a starting estimate; the vector grows when faces have more.
    raw.corners.reserve(static_cast<size_t>(faceCount) * 3);
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint32_t cornerCount = 0;
        if (!ReadCount(cornerCount, 1) || cornerCount < 3) {
            return false;
        }
        // A face's corners run from its own start to the start of the next face. A triangle
        // followed by a quad gives 0, 3, 7, where the last entry is the total pushed after the
        // loop. That entry lets f + 1 be read for the last face too and makes the number of faces
        // size() - 1.
        raw.faceStarts.push_back(static_cast<uint32_t>(raw.corners.size()));
        const size_t first = raw.corners.size();
        raw.corners.resize(first + cornerCount);
        if (!in.ReadIntegers(raw.corners.data() + first, cornerCount)) {
            return false;
        }
        for (size_t c = first; c < raw.corners.size(); ++c) {
            // With 8 vertices the valid indices are 0 to 7. A single index outside the range fails
            // the whole file, not just the face.
            if (raw.corners[c] >= raw.vertexCount) {
                return false;
            }
        }
    }
    raw.faceStarts.push_back(static_cast<uint32_t>(raw.corners.size()));

    bool ok = ReadChildren(
        [&](const std::string& type, const std::string&, bool) {
            if (TypeIs(type, "MeshNormals")) {
                return ParseMeshNormals(raw);
            }
            if (TypeIs(type, "MeshTextureCoords")) {
                return ParseTextureCoords(raw);
            }
            if (TypeIs(type, "MeshVertexColors")) {
                return ParseVertexColors(raw);
            }
            if (TypeIs(type, "MeshMaterialList")) {
                return ParseMaterialList(raw, mesh.materials);
            }
            if (TypeIs(type, "DeclData")) {
                return ParseDeclData(raw);
            }
            if (TypeIs(type, "FVFData")) {
                return ParseFvfData(raw);
            }
            return SkipObjectBody(in);
        },
        [](const std::string&) { return true; });
    if (!ok) {
        return false;
    }
    // Assembly waits until the closing brace because children come in any order; before that,
    // normals, colors or materials could still be missing from raw.
    AssembleMesh(raw, mesh);
    return true;
}

// Normals are indexed per face corner, with a face list that must have the same shape as the
// mesh's own. normalCorners therefore runs parallel to corners, and faceStarts serves for both.
bool Parser::ParseMeshNormals(RawMesh& raw)
{
    uint32_t normalCount = 0;
    uint32_t faceCount = 0;
    if (!ReadCount(normalCount, 3) || !ReadFloatArray(raw.normals, normalCount, 3)) {
        return false;
    }
    const uint32_t meshFaces = static_cast<uint32_t>(raw.faceStarts.size()) - 1;
    if (!in.ReadInteger(faceCount) || faceCount != meshFaces) {
        return false;
    }
    raw.normalCorners.resize(raw.corners.size());
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint32_t cornerCount = 0;
        // Matching the corner count to the mesh's face also bounds the write below: the slice of
        // normalCorners starting at faceStarts[f] holds exactly that many entries.
        if (!in.ReadInteger(cornerCount) || cornerCount != raw.faceStarts[f + 1] - raw.faceStarts[f]) {
            return false;
        }
        if (!in.ReadIntegers(raw.normalCorners.data() + raw.faceStarts[f], cornerCount)) {
            return false;
        }
        for (uint32_t c = raw.faceStarts[f]; c < raw.faceStarts[f + 1]; ++c) {
            if (raw.normalCorners[c] >= normalCount) {
                return false;
            }
        }
    }
    return SkipChildren();
}

bool Parser::ParseTextureCoords(RawMesh& raw)
{
    uint32_t count = 0;
    // Fewer coordinates than vertices is an error. A surplus is read, so that the stream stays in
    // step, and then cut off by the resize to two floats per vertex.
    if (!ReadCount(count, 2) || count < raw.vertexCount || !ReadFloatArray(raw.texcoords, count, 2)) {
        return false;
    }
    raw.texcoords.resize(static_cast<size_t>(raw.vertexCount) * 2);
    return SkipChildren();
}

bool Parser::ParseVertexColors(RawMesh& raw)
{
    uint32_t count = 0;
    // An entry is five values: a vertex index and four color channels.
    if (!ReadCount(count, 5)) {
        return false;
    }
    // Vertices without an entry stay opaque white. When an index occurs twice, the later color
    // replaces the earlier one.
    raw.colors.assign(raw.vertexCount, 0xFFFFFFFFu);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        float rgba[4];
        if (!in.ReadInteger(index) || index >= raw.vertexCount || !ReadFloats(rgba, 4)) {
            return false;
        }
        raw.colors[index] = PackColor(rgba);
    }
    return SkipChildren();
}

// Searches from the newest entry back, so a name defined twice resolves to the later definition.
// The pointer leads into namedMaterials and is good only until the next material is added, which
// is why the caller copies the material at once.
const MaterialData* Parser::FindMaterial(const std::string& name) const
{
    for (auto it = namedMaterials.rbegin(); it != namedMaterials.rend(); ++it) {
        if (it->first == name) {
            return &it->second;
        }
    }
    return nullptr;
}

// Fills one material index per mesh face and then collects the materials, either defined in place
// or referred to by name. Needs raw.faceStarts to be complete, since the face count comes from
// there.
bool Parser::ParseMaterialList(RawMesh& raw, std::vector<MaterialData>& materials)
{
    uint32_t materialCount = 0;
    uint32_t indexCount = 0;
    if (!in.ReadInteger(materialCount) || !ReadCount(indexCount, 1)) {
        return false;
    }
    const uint32_t faceCount = static_cast<uint32_t>(raw.faceStarts.size()) - 1;
    // Zeros remain when the list holds no index, which puts every face on the first material. With
    // four faces and the indices 1 and 2, the result is 1, 2, 2, 2.
    raw.faceMaterials.assign(faceCount, 0);
    for (uint32_t i = 0; i < indexCount; ++i) {
        uint32_t index = 0;
        if (!in.ReadInteger(index)) {
            return false;
        }
        // Surplus indices still have to be read to reach the children, but they have no face and
        // are not stored.
        if (i < faceCount) {
            raw.faceMaterials[i] = index;
        }
    }
    // A short list means its last index holds for the remaining faces.
    for (uint32_t f = indexCount; f < faceCount && indexCount > 0; ++f) {
        raw.faceMaterials[f] = raw.faceMaterials[indexCount - 1];
    }

    // A second list in the same mesh replaces the first, matching faceMaterials, which was
    // reassigned above.
    materials.clear();
    bool ok = ReadChildren(
        [&](const std::string& type, const std::string& name, bool hasName) {
            if (!TypeIs(type, "Material")) {
                return SkipObjectBody(in);
            }
            MaterialData& material = materials.emplace_back();
            if (!ParseMaterial(material)) {
                return false;
            }
            if (hasName) {
                // Copied rather than moved, because the mesh keeps its own entry in materials.
                namedMaterials.emplace_back(name, material);
            }
            return true;
        },
        [&](const std::string& name) {
            const MaterialData* material = FindMaterial(name);
            // A reference resolves only to a material that came earlier in the file; an unknown
            // name fails the parse, unlike references in frames and meshes, which are ignored.
            if (material == nullptr) {
                return false;
            }
            materials.push_back(*material);
            return true;
        });
    if (!ok) {
        return false;
    }
    // Without any material the indices point at nothing, so they are dropped before the range
    // check, which would otherwise reject the default zeros.
    if (materials.empty()) {
        raw.faceMaterials.clear();
        return true;
    }
    // This check has to follow the children: the indices precede the materials in the file, and
    // how many materials there really are is known only now.
    for (uint32_t index : raw.faceMaterials) {
        if (index >= materials.size()) {
            return false;
        }
    }
    return true;
}

bool Parser::ParseMaterial(MaterialData& material)
{
    // The order of these reads is the order in the file, with the single power value between
    // diffuse and specular.
    if (!ReadFloats(material.diffuse, 4) || !in.ReadFloat(material.power) || !ReadFloats(material.specular, 3) ||
        !ReadFloats(material.emissive, 3)) {
        return false;
    }
    return ReadChildren(
        [&](const std::string& type, const std::string&, bool) {
            if (TypeIs(type, "TextureFilename")) {
                if (!in.ReadString(material.textureName)) {
                    return false;
                }
                material.hasTexture = true;
                return SkipChildren();
            }
            if (TypeIs(type, "EffectInstance")) {
                material.hasEffect = true;
                return ParseEffectInstance(material.effect);
            }
            return SkipObjectBody(in);
        },
        [](const std::string&) { return true; });
}

bool Parser::ParseEffectInstance(EffectData& effect)
{
    if (!in.ReadString(effect.fileName)) {
        return false;
    }
    return ReadChildren(
        [&](const std::string& type, const std::string&, bool) {
            struct Kind {
                const char* type;
                EffectDefaultKind kind;
            };
            static const Kind kKinds[] = {
                {"EffectParamString", EffectDefaultKind::String},
                {"EffectParamFloats", EffectDefaultKind::Floats},
                {"EffectParamDWord", EffectDefaultKind::Dword},
            };
            for (const Kind& kind : kKinds) {
                if (TypeIs(type, kind.type)) {
                    // Defaults keep their file order and are filled in place inside the effect.
                    return ParseEffectDefault(kind.kind, effect.defaults.emplace_back());
                }
            }
            return SkipObjectBody(in);
        },
        [](const std::string&) { return true; });
}

// Stores any of the three kinds as raw bytes, with kind telling how to interpret them. A string
// gets a terminating zero, so "ab" takes 3 bytes; four floats take 16; a dword takes 4. Numbers
// are copied in the machine's own byte order.
bool Parser::ParseEffectDefault(EffectDefaultKind kind, EffectDefault& value)
{
    value.kind = kind;
    if (!in.ReadString(value.parameterName)) {
        return false;
    }
    switch (kind) {
    case EffectDefaultKind::String: {
        std::string text;
        if (!in.ReadString(text)) {
            return false;
        }
        value.value.assign(text.begin(), text.end());
        value.value.push_back(0);
        break;
    }
    case EffectDefaultKind::Floats: {
        uint32_t count = 0;
        std::vector<float> floats;
        if (!ReadCount(count, 1) || !ReadFloatArray(floats, count, 1)) {
            return false;
        }
        value.value.resize(floats.size() * sizeof(float));
        if (!floats.empty()) {
            std::memcpy(value.value.data(), floats.data(), value.value.size());
        }
        break;
    }
    case EffectDefaultKind::Dword: {
        uint32_t dword = 0;
        if (!in.ReadInteger(dword)) {
            return false;
        }
        value.value.resize(4);
        std::memcpy(value.value.data(), &dword, 4);
        break;
    }
    }
    return SkipChildren();
}

// Copies `width` floats at dword offset `offset` of every vertex's record into `out`.
void GatherFloats(const std::vector<uint32_t>& data, size_t stride, size_t offset, size_t width, uint32_t vertexCount,
                  std::vector<float>& out)
{
    out.resize(static_cast<size_t>(vertexCount) * width);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        // Copies bits without converting: the dword 0x3F800000 becomes 1.0f. The caller must have
        // made sure that data holds at least vertexCount records of stride dwords.
        std::memcpy(&out[v * width], &data[v * stride + offset], width * sizeof(float));
    }
}

void GatherColors(const std::vector<uint32_t>& data, size_t stride, size_t offset, uint32_t vertexCount,
                  std::vector<uint32_t>& out)
{
    out.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        out[v] = data[v * stride + offset];
    }
}

// Sizes the vector before reading, so callers pass a count that ReadCount has accepted.
bool ReadDwords(TokenReader& in, std::vector<uint32_t>& data, uint32_t count)
{
    data.resize(count);
    for (uint32_t& value : data) {
        if (!in.ReadInteger(value)) {
            return false;
        }
    }
    return true;
}

// Vertex data described by a list of elements and stored as a flat run of dwords. Offsets add up
// in declaration order: a Float3 followed by a Float2 gives offsets 0 and 3 and a stride of 20 / 4
// = 5 dwords. Values found here replace those of an earlier child of the same mesh.
bool Parser::ParseDeclData(RawMesh& raw)
{
    // Bytes of each declaration type, by type code.
    static const uint8_t kTypeBytes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    struct Element {
        uint32_t type, usage, usageIndex, offset;
    };
    uint32_t elementCount = 0;
    if (!ReadCount(elementCount, 4)) {
        return false;
    }
    std::vector<Element> elements(elementCount);
    size_t strideBytes = 0;
    for (Element& element : elements) {
        uint32_t method = 0;
        // The type must lie inside kTypeBytes before it is used as an index below. Method is read
        // because it sits between type and usage.
        if (!in.ReadInteger(element.type) || !in.ReadInteger(method) || !in.ReadInteger(element.usage) ||
            !in.ReadInteger(element.usageIndex) || element.type >= sizeof(kTypeBytes)) {
            return false;
        }
        element.offset = static_cast<uint32_t>(strideBytes / 4);
        strideBytes += kTypeBytes[element.type];
    }
    uint32_t dwordCount = 0;
    std::vector<uint32_t> data;
    if (!ReadCount(dwordCount, 1) || !ReadDwords(in, data, dwordCount)) {
        return false;
    }
    const size_t stride = strideBytes / 4;
    // Data too short for the mesh is ignored without failing the file. With 3 vertices and a
    // stride of 5, 14 dwords give 14 / 5 = 2 records, which is too few. Stride is tested first
    // because an empty declaration would divide by zero.
    if (stride == 0 || data.size() / stride < raw.vertexCount) {
        return SkipChildren();
    }
    for (const Element& element : elements) {
        if (element.usage == kDeclUsageNormal && element.type == kDeclTypeFloat3) {
            GatherFloats(data, stride, element.offset, 3, raw.vertexCount, raw.vertexNormals);
        } else if (element.usage == kDeclUsageTexcoord && element.usageIndex == 0 && element.type == kDeclTypeFloat2) {
            GatherFloats(data, stride, element.offset, 2, raw.vertexCount, raw.texcoords);
        } else if (element.usage == kDeclUsageColor && element.usageIndex == 0 && element.type == kDeclTypeColor) {
            GatherColors(data, stride, element.offset, raw.vertexCount, raw.colors);
        }
    }
    return SkipChildren();
}

// Same idea as ParseDeclData, with the record layout derived from flag bits. For 0x150 the normal
// sits at 0, diffuse at 3 and one two-float coordinate set at 4, for a stride of 6. The components
// must be added in this order, since each offset is the sum of the widths before it.
bool Parser::ParseFvfData(RawMesh& raw)
{
    uint32_t fvf = 0;
    uint32_t dwordCount = 0;
    std::vector<uint32_t> data;
    if (!in.ReadInteger(fvf) || !ReadCount(dwordCount, 1) || !ReadDwords(in, data, dwordCount)) {
        return false;
    }
    // Layout of each vertex's record: the FVF's components after the position.
    size_t stride = 0;
    // SIZE_MAX marks an absent component; 0 cannot, being the valid offset of whichever comes
    // first.
    size_t normalOffset = SIZE_MAX, diffuseOffset = SIZE_MAX, texcoordOffset = SIZE_MAX;
    if (fvf & kFvfNormal) {
        normalOffset = stride;
        stride += 3;
    }
    if (fvf & kFvfPointSize) {
        stride += 1;
    }
    if (fvf & kFvfDiffuse) {
        diffuseOffset = stride++;
    }
    if (fvf & kFvfSpecular) {
        stride += 1;
    }
    // A vertex format has at most eight texture coordinate sets.
    const uint32_t texcoordSets = (fvf >> 8) & 0xF;
    if (texcoordSets > 8) {
        return false;
    }
    static const uint8_t kTexcoordWidth[] = {2, 3, 4, 1};
    for (uint32_t set = 0; set < texcoordSets; ++set) {
        // Two bits per set, starting at bit 16, select its width. Sets after the first are not
        // extracted, but their widths count towards the stride.
        const uint8_t width = kTexcoordWidth[(fvf >> (16 + 2 * set)) & 3];
        // A wider first set contributes its first two floats; a one-float set has no second
        // coordinate and is left out.
        if (set == 0 && width >= 2) {
            texcoordOffset = stride;
        }
        stride += width;
    }
    if (stride == 0 || data.size() / stride < raw.vertexCount) {
        return SkipChildren();
    }
    if (normalOffset != SIZE_MAX) {
        GatherFloats(data, stride, normalOffset, 3, raw.vertexCount, raw.vertexNormals);
    }
    if (diffuseOffset != SIZE_MAX) {
        GatherColors(data, stride, diffuseOffset, raw.vertexCount, raw.colors);
    }
    if (texcoordOffset != SIZE_MAX) {
        GatherFloats(data, stride, texcoordOffset, 2, raw.vertexCount, raw.texcoords);
    }
    return SkipChildren();
}

ParseStatus ParseBody(TokenReader& reader, SceneData& scene)
{
    Parser parser(reader);
    if (!parser.ParseTopLevel(scene)) {
        // Throws away whatever was appended before the error, so callers do not see half a scene.
        scene = SceneData();
        return ParseStatus::ParseError;
    }
    return ParseStatus::Ok;
}

} // namespace

ParseStatus ParseXFile(const uint8_t* data, size_t size, SceneData& scene)
{
    scene = SceneData();
    FileHeader header;
    if (!ParseFileHeader(data, size, header)) {
        return ParseStatus::ParseError;
    }
    try {
        const uint8_t* body = data + kHeaderBytes;
        const uint8_t* end = data + size;
        // Declared outside the branch because body and end point into it after inflation; it must
        // stay alive and unchanged until ParseBody returns.
        std::vector<uint8_t> inflated;
        const bool compressed =
            header.format == BodyFormat::CompressedText || header.format == BodyFormat::CompressedBinary;
        if (compressed) {
            if (!InflateMszip(body, size - kHeaderBytes, inflated)) {
                return ParseStatus::ParseError;
            }
            body = inflated.data();
            end = inflated.data() + inflated.size();
        }
        if (header.format == BodyFormat::Text || header.format == BodyFormat::CompressedText) {
            TextTokenizer reader(reinterpret_cast<const char*>(body), reinterpret_cast<const char*>(end));
            return ParseBody(reader, scene);
        }
        BinaryTokenizer reader(body, end, header.doubleFloats);
        return ParseBody(reader, scene);
    } catch (const std::bad_alloc&) {
        // Allocation can fail halfway through a mesh or frame, so the partial scene is released
        // here as it is after a parse error.
        scene = SceneData();
        return ParseStatus::OutOfMemory;
    }
}

} // namespace corvane::xfile
