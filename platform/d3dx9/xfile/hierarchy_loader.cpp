// D3DXLoadMeshHierarchyFromXA and D3DXFrameDestroy: the plain model of the file becomes
// meshes on the device and frames and containers made by the caller's allocator.
#include "platform/d3dx9.h"

#include "platform/d3dx9/xfile/parser.h"
#include "platform/win32_base.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Loads an .x file into a tree of frames and mesh containers, and takes such a tree apart again.
// The load function reads the bytes, parses them into a SceneData and gives that to
// HierarchyBuilder, which descends the frames recursively. Each mesh with faces becomes a device
// mesh, gets adjacency and material arrays, and goes to the caller's allocator. Nodes are linked
// into the tree as soon as they exist, so after a failure D3DXFrameDestroy can free whatever was
// built so far.
HRESULT ReadModelFile(const char* path, std::vector<uint8_t>& bytes)
{
    switch (ReadFileBytes(path, &bytes)) {
    case FileReadResult::Read:
        return S_OK;
    case FileReadResult::NotFound:
        return D3DXFERR_FILENOTFOUND;
    case FileReadResult::OutOfMemory:
        return E_OUTOFMEMORY;
    default:
        return D3DXFERR_PARSEERROR;
    }
}

D3DCOLORVALUE Color(const float* rgb, float alpha) { return D3DCOLORVALUE{rgb[0], rgb[1], rgb[2], alpha}; }

// Materials and effect instances of one mesh as the allocator receives them; they point
// into the plain model, which outlives the call.
struct MaterialArrays {
    std::vector<D3DXMATERIAL> materials;
    std::vector<D3DXEFFECTINSTANCE> effects;
    std::vector<std::vector<D3DXEFFECTDEFAULT>> defaults;

    // The mesh is taken by non-const reference because the D3DX structures hold non-const char
    // pointers, and data() gives those only on a non-const string. All three outer vectors reach
    // their final size before any element is filled.
    explicit MaterialArrays(corvane::xfile::MeshData& mesh)
    {
        materials.resize(mesh.materials.size());
        effects.resize(mesh.materials.size());
        defaults.resize(mesh.materials.size());
        for (size_t i = 0; i < mesh.materials.size(); ++i) {
            corvane::xfile::MaterialData& source = mesh.materials[i];
            D3DMATERIAL9& material = materials[i].MatD3D;
            // Clears the whole structure first; Ambient is not set afterwards because MaterialData
            // has no ambient colour, so it stays zero.
            material = D3DMATERIAL9{};
            material.Diffuse =
                D3DCOLORVALUE{source.diffuse[0], source.diffuse[1], source.diffuse[2], source.diffuse[3]};
            material.Specular = Color(source.specular, 1.0f);
            material.Emissive = Color(source.emissive, 1.0f);
            material.Power = source.power;
            materials[i].pTextureFilename = source.hasTexture ? source.textureName.data() : nullptr;
            effects[i] = D3DXEFFECTINSTANCE{nullptr, 0, nullptr};
            if (!source.hasEffect) {
                continue;
            }
            effects[i].pEffectFilename = source.effect.fileName.data();
            for (corvane::xfile::EffectDefault& value : source.effect.defaults) {
                // Indexed by the numeric value of EffectDefaultKind (String 0, Floats 1, Dword 2),
                // so the order here must follow that enum.
                static const D3DXEFFECTDEFAULTTYPE kTypes[] = {D3DXEDT_STRING, D3DXEDT_FLOATS, D3DXEDT_DWORD};
                defaults[i].push_back(D3DXEFFECTDEFAULT{
                    value.parameterName.data(), kTypes[static_cast<int>(value.kind)],
                    static_cast<DWORD>(value.value.size()), value.value.empty() ? nullptr : value.value.data()});
            }
            // Count and pointer are taken only after the last push_back, since a growing vector
            // may move its elements and leave pDefaults dangling.
            effects[i].NumDefaults = static_cast<DWORD>(defaults[i].size());
            effects[i].pDefaults = defaults[i].empty() ? nullptr : defaults[i].data();
        }
    }
};

// Writes the plain mesh into a new ID3DXMesh.
HRESULT CreateDeviceMesh(const corvane::xfile::MeshData& mesh, DWORD options, IDirect3DDevice9* device, ID3DXMesh** out)
{
    *out = nullptr;
    const bool normals = !mesh.normals.empty();
    const bool colors = !mesh.colors.empty();
    const bool texcoords = !mesh.texcoords.empty();
    // Direct3D fixes the order of fields in an FVF vertex: position, normal, diffuse colour,
    // texture coordinates. The copy loop below writes in that same order. With everything present
    // a vertex takes 12 + 12 + 4 + 8 = 36 bytes.
    const DWORD fvf =
        D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (colors ? D3DFVF_DIFFUSE : 0) | (texcoords ? D3DFVF_TEX1 : 0);
    const bool wide = mesh.vertexCount > 0xFFFF;
    if (wide) {
        options |= D3DXMESH_32BIT;
    }
    // There is one attribute entry per triangle, so its count is the face count.
    const DWORD faces = static_cast<DWORD>(mesh.attributes.size());
    ID3DXMesh* created = nullptr;
    HRESULT result = D3DXCreateMeshFVF(faces, mesh.vertexCount, options, fvf, device, &created);
    if (FAILED(result)) {
        return result;
    }

    void* data = nullptr;
    result = created->LockVertexBuffer(0, &data);
    if (SUCCEEDED(result)) {
        // The step between vertices comes from the mesh itself, while `at` moves only past fields
        // that are present. That is why the texture coordinates, being last, need not advance it.
        const size_t stride = created->GetNumBytesPerVertex();
        uint8_t* vertex = static_cast<uint8_t*>(data);
        for (uint32_t v = 0; v < mesh.vertexCount; ++v, vertex += stride) {
            uint8_t* at = vertex;
            std::memcpy(at, &mesh.positions[v * 3], 12);
            at += 12;
            if (normals) {
                std::memcpy(at, &mesh.normals[v * 3], 12);
                at += 12;
            }
            if (colors) {
                std::memcpy(at, &mesh.colors[v], 4);
                at += 4;
            }
            if (texcoords) {
                std::memcpy(at, &mesh.texcoords[v * 2], 8);
            }
        }
        result = created->UnlockVertexBuffer();
    }
    // From here on each step runs only if the one before succeeded, so a failure at any point
    // falls through to the single Release below.
    if (SUCCEEDED(result)) {
        result = created->LockIndexBuffer(0, &data);
    }
    if (SUCCEEDED(result)) {
        if (wide) {
            std::memcpy(data, mesh.indices.data(), mesh.indices.size() * 4);
        } else {
            uint16_t* indices = static_cast<uint16_t*>(data);
            for (size_t i = 0; i < mesh.indices.size(); ++i) {
                indices[i] = static_cast<uint16_t>(mesh.indices[i]);
            }
        }
        result = created->UnlockIndexBuffer();
    }
    DWORD* attributes = nullptr;
    if (SUCCEEDED(result)) {
        result = created->LockAttributeBuffer(0, &attributes);
    }
    if (SUCCEEDED(result)) {
        std::memcpy(attributes, mesh.attributes.data(), mesh.attributes.size() * 4);
        result = created->UnlockAttributeBuffer();
    }
    if (FAILED(result)) {
        // Drops the only reference; *out is still null at this point, so the caller has nothing to
        // release.
        created->Release();
        return result;
    }
    *out = created;
    return S_OK;
}

// Turns the plain model into allocator-made frames and containers. It borrows the device and the
// allocator without adding references, so both must outlive it. On failure it frees no frame or
// container: the caller destroys the partial tree from its root.
class HierarchyBuilder {
public:
    HierarchyBuilder(DWORD meshOptions, IDirect3DDevice9* meshDevice, ID3DXAllocateHierarchy* frameAllocator)
        : options(meshOptions), device(meshDevice), allocator(frameAllocator)
    {}

    // Makes a frame, links it where `link` points and fills it from `source` (null
    // source: the unnamed root of several top-level objects).
    HRESULT BuildFrame(corvane::xfile::FrameData* source, LPD3DXFRAME* link)
    {
        LPD3DXFRAME frame = nullptr;
        // A null name tells the allocator that the frame has no name, which is different from an
        // empty one.
        HRESULT result = allocator->CreateFrame(source && source->hasName ? source->name.c_str() : nullptr, &frame);
        if (FAILED(result)) {
            return result;
        }
        if (frame == nullptr) {
            return E_FAIL;
        }
        // The links are cleared before the frame joins the tree, because FillFrame and
        // D3DXFrameDestroy follow them until null and the allocator may not have set them.
        frame->pMeshContainer = nullptr;
        frame->pFrameSibling = nullptr;
        frame->pFrameFirstChild = nullptr;
        *link = frame;
        if (source != nullptr) {
            std::memcpy(frame->TransformationMatrix.m, source->matrix, sizeof(source->matrix));
        }
        return S_OK;
    }

    // Hangs the meshes and then the child frames below a frame that BuildFrame made, keeping file
    // order. Each link variable holds the address of the pointer field to fill next, so the first
    // and later elements need no separate cases. It recurses once per nesting level of the frames.
    HRESULT FillFrame(LPD3DXFRAME frame, std::vector<corvane::xfile::MeshData>& meshes,
                      std::vector<corvane::xfile::FrameData>& children)
    {
        LPD3DXMESHCONTAINER* containerLink = &frame->pMeshContainer;
        for (corvane::xfile::MeshData& mesh : meshes) {
            HRESULT result = BuildContainer(mesh, containerLink);
            if (FAILED(result)) {
                return result;
            }
            // Moves to the end of the chain. BuildContainer may succeed without linking anything,
            // and then the link stays where it is: if the first mesh has no faces, the second one
            // still lands in pMeshContainer.
            while (*containerLink != nullptr) {
                containerLink = &(*containerLink)->pNextMeshContainer;
            }
        }
        LPD3DXFRAME* childLink = &frame->pFrameFirstChild;
        for (corvane::xfile::FrameData& child : children) {
            HRESULT result = BuildFrame(&child, childLink);
            if (FAILED(result)) {
                return result;
            }
            result = FillFrame(*childLink, child.meshes, child.children);
            if (FAILED(result)) {
                return result;
            }
            // BuildFrame succeeded, so *childLink is not null here and the next child becomes this
            // one's sibling.
            childLink = &(*childLink)->pFrameSibling;
        }
        return S_OK;
    }

private:
    // Creates the device mesh, computes its adjacency and offers both to the allocator with the
    // materials. Success does not promise a container: a mesh without faces, or an allocator that
    // returns null, leaves *link untouched.
    HRESULT BuildContainer(corvane::xfile::MeshData& mesh, LPD3DXMESHCONTAINER* link)
    {
        if (mesh.attributes.empty()) {
            return S_OK; // a mesh without faces has nothing to draw
        }
        ID3DXMesh* created = nullptr;
        HRESULT result = CreateDeviceMesh(mesh, options, device, &created);
        if (FAILED(result)) {
            return result;
        }
        // The vectors below can throw. Catching here turns that into an HRESULT and still reaches
        // the Release of the device mesh.
        try {
            // Three neighbour entries per triangle, one for each edge.
            std::vector<DWORD> adjacency(mesh.attributes.size() * 3);
            result = created->GenerateAdjacency(0.0f, adjacency.data());
            if (SUCCEEDED(result)) {
                // These arrays end with this block, so an allocator must copy what it wants to
                // keep from them during CreateMeshContainer.
                MaterialArrays arrays(mesh);
                D3DXMESHDATA data{};
                data.Type = D3DXMESHTYPE_MESH;
                data.pMesh = created;
                const DWORD count = static_cast<DWORD>(arrays.materials.size());
                LPD3DXMESHCONTAINER container = nullptr;
                result = allocator->CreateMeshContainer(
                    mesh.hasName ? mesh.name.c_str() : nullptr, &data, count ? arrays.materials.data() : nullptr,
                    count ? arrays.effects.data() : nullptr, count, adjacency.data(), nullptr, &container);
                if (SUCCEEDED(result) && container != nullptr) {
                    container->pNextMeshContainer = nullptr;
                    *link = container;
                }
            }
        } catch (const std::bad_alloc&) {
            result = E_OUTOFMEMORY;
        }
        // Gives up this method's own reference on success and failure alike; a container that
        // keeps the mesh holds a reference of its own.
        created->Release();
        return result;
    }

    DWORD options;
    IDirect3DDevice9* device;
    ID3DXAllocateHierarchy* allocator;
};

} // namespace

// Clears the outputs before checking arguments, so every error return leaves them null, and sets
// *ppFrameHierarchy only once the whole tree is built. No animation controller is made, and the
// user data loader is ignored.
HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions, IDirect3DDevice9* pDevice,
                                    LPD3DXALLOCATEHIERARCHY pAlloc, LPD3DXLOADUSERDATA, LPD3DXFRAME* ppFrameHierarchy,
                                    LPD3DXANIMATIONCONTROLLER* ppAnimController)
{
    if (ppAnimController != nullptr) {
        *ppAnimController = nullptr;
    }
    if (ppFrameHierarchy != nullptr) {
        *ppFrameHierarchy = nullptr;
    }
    if (Filename == nullptr || pDevice == nullptr || pAlloc == nullptr || ppFrameHierarchy == nullptr) {
        return D3DERR_INVALIDCALL;
    }

    corvane::xfile::SceneData scene;
    {
        // The inner scope frees the file's bytes before any device object is created; the scene
        // keeps its strings and arrays in its own storage.
        std::vector<uint8_t> bytes;
        HRESULT result = ReadModelFile(Filename, bytes);
        if (FAILED(result)) {
            return result;
        }
        switch (corvane::xfile::ParseXFile(bytes.data(), bytes.size(), scene)) {
        case corvane::xfile::ParseStatus::Ok:
            break;
        case corvane::xfile::ParseStatus::OutOfMemory:
            return E_OUTOFMEMORY;
        default:
            return D3DXFERR_PARSEERROR;
        }
    }
    if (scene.frames.empty() && scene.meshes.empty()) {
        return E_FAIL;
    }

    HierarchyBuilder builder(MeshOptions, pDevice, pAlloc);
    LPD3DXFRAME root = nullptr;
    HRESULT result;
    // A lone top-level frame becomes the root itself. Anything else gets an extra unnamed root:
    // for one frame and one loose mesh, the root holds the mesh as its container and the frame as
    // its child.
    if (scene.frames.size() == 1 && scene.meshes.empty()) {
        result = builder.BuildFrame(&scene.frames[0], &root);
        if (SUCCEEDED(result)) {
            result = builder.FillFrame(root, scene.frames[0].meshes, scene.frames[0].children);
        }
    } else {
        result = builder.BuildFrame(nullptr, &root);
        if (SUCCEEDED(result)) {
            result = builder.FillFrame(root, scene.meshes, scene.frames);
        }
    }
    if (FAILED(result)) {
        // root is still null if its own creation failed, which D3DXFrameDestroy accepts.
        D3DXFrameDestroy(root, pAlloc);
        return result;
    }
    *ppFrameHierarchy = root;
    return S_OK;
}

// Frees the given frame, its siblings and everything below them. A null root is a successful
// no-op, but a null allocator is an error.
HRESULT D3DXFrameDestroy(LPD3DXFRAME pFrameRoot, LPD3DXALLOCATEHIERARCHY pAlloc)
{
    if (pAlloc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // An explicit stack, so long sibling chains and deep trees cost no call stack.
    std::vector<LPD3DXFRAME> pending;
    if (pFrameRoot != nullptr) {
        pending.push_back(pFrameRoot);
    }
    while (!pending.empty()) {
        LPD3DXFRAME frame = pending.back();
        pending.pop_back();
        // Both links are saved on the stack before the frame is destroyed, as they cannot be read
        // afterwards. The child is pushed last and so popped first: for A with child B and sibling
        // C the order is A, B, C.
        if (frame->pFrameSibling != nullptr) {
            pending.push_back(frame->pFrameSibling);
        }
        if (frame->pFrameFirstChild != nullptr) {
            pending.push_back(frame->pFrameFirstChild);
        }
        LPD3DXMESHCONTAINER container = frame->pMeshContainer;
        while (container != nullptr) {
            // Read before the container is destroyed, since the link goes with it.
            LPD3DXMESHCONTAINER next = container->pNextMeshContainer;
            pAlloc->DestroyMeshContainer(container);
            container = next;
        }
        pAlloc->DestroyFrame(frame);
    }
    return S_OK;
}
