// HierarchyAllocator: frames and mesh containers for the platform's .x loader.
#include "scene/HierarchyAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/NoThrowCall.h"
#include "scene/Mesh.h"

// Supplies the frames and mesh containers that the D3DX .x loader asks for, and frees them again.
// A loaded mesh enters a Mesh directly or through AdoptClone, passes through FillRecords or
// RemapAttributes, depending on whether the model has an attribute id callback, and ends welded
// and optimised in a container. Options and callbacks come from model, which must be set before a
// mesh container is created. Names come from _strdup and go back through free; the objects use new
// and delete.
HRESULT HierarchyAllocator::CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame)
{
    *ppNewFrame = nullptr;
    HierarchyFrame* frame = new (std::nothrow) HierarchyFrame();
    if (frame == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (Name != nullptr) {
        frame->Name = _strdup(Name);
        if (frame->Name == nullptr) {
            delete frame;
            return E_OUTOFMEMORY;
        }
    }
    D3DXMatrixIdentity(&frame->TransformationMatrix);
    *ppNewFrame = frame;
    return S_OK;
}

namespace {

// Step 5 of the container: a copy of the loaded mesh with the model's options and
// normals (computed when the loaded mesh had none), adopted by the Mesh.
HRESULT AdoptClone(Mesh* mesh, ID3DXMesh* loaded, uint32_t options, const DWORD* adjacency)
{
    IDirect3DDevice9* device = nullptr;
    HRESULT result = loaded->GetDevice(&device);
    if (FAILED(result)) {
        return result;
    }
    const DWORD fvf = loaded->GetFVF();
    ID3DXMesh* clone = nullptr;
    // Adding D3DFVF_NORMAL makes room for normals when the loaded mesh has none; their values are
    // not meaningful until D3DXComputeNormals fills them.
    result = loaded->CloneMeshFVF(options, fvf | D3DFVF_NORMAL, device, &clone);
    // GetDevice added a reference, so it is given back before the result is checked, on success
    // and failure alike.
    device->Release();
    if (FAILED(result)) {
        return result;
    }
    if ((fvf & D3DFVF_NORMAL) == 0) {
        D3DXComputeNormals(clone, adjacency);
    }
    result = mesh->Attach(clone, nullptr);
    // Drops the reference CloneMeshFVF gave this function, whether or not Attach succeeded.
    clone->Release();
    return result;
}

// Steps 7 and 8: the scene's attribute ids through the callback, written into the
// attribute buffer only when some id differs from its index.
HRESULT RemapAttributes(Mesh* mesh, const CallbackSlot& slot, const D3DXMATERIAL* materials,
                        const D3DXEFFECTINSTANCE* effects, DWORD count)
{
    uint32_t* remap = new (std::nothrow) uint32_t[count];
    if (remap == nullptr) {
        return E_OUTOFMEMORY;
    }
    bool changed = false;
    for (DWORD i = 0; i < count; ++i) {
        const AttributeCallback callback = reinterpret_cast<AttributeCallback>(slot.function);
        remap[i] = callback(slot.context, materials[i].pTextureFilename, &materials[i].MatD3D,
                            effects != nullptr ? &effects[i] : nullptr);
        // With three materials and returned ids 0, 4, 2, the second differs from its index, so
        // faces with id 1 get 4. Ids 0, 1, 2 would leave the buffer unlocked and untouched.
        changed = changed || remap[i] != i;
    }
    HRESULT result = S_OK;
    if (changed) {
        ID3DXMesh* held = mesh->GetMesh();
        DWORD* ids = nullptr;
        result = held != nullptr ? held->LockAttributeBuffer(0, &ids) : E_FAIL;
        if (SUCCEEDED(result)) {
            const DWORD faces = held->GetNumFaces();
            // Ids outside the table (no loader of ours makes them) keep their value.
            for (DWORD f = 0; f < faces; ++f) {
                if (ids[f] < count) {
                    // Each face is looked up once from its old id, so a swap works: with remap {1,
                    // 0}, a face with 0 becomes 1 and is not turned back.
                    ids[f] = remap[ids[f]];
                }
            }
            held->UnlockAttributeBuffer();
        }
        if (held != nullptr) {
            held->Release();
        }
    }
    delete[] remap;
    return result;
}

// Step 6: the Mesh's own attribute records, Ambient white, textures and effects from
// their callbacks with a reference of the record's own.
HRESULT FillRecords(Mesh* mesh, const HierarchyModel* model, const D3DXMATERIAL* materials,
                    const D3DXEFFECTINSTANCE* effects, DWORD count)
{
    if (count == 0) {
        return S_OK;
    }
    if (mesh->AddAttributes(count) < 0) {
        return E_OUTOFMEMORY;
    }
    // Records are filled from index 0, which matches the material numbers because the caller
    // passes a newly made Mesh.
    AttributeRecord* records = mesh->GetAttributeRecords();
    const CallbackSlot& textures = model->GetCallback(CALLBACK_TEXTURE);
    const CallbackSlot& effectSlot = model->GetCallback(CALLBACK_EFFECT);
    for (DWORD i = 0; i < count; ++i) {
        records[i].material = materials[i].MatD3D;
        records[i].material.Ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        if (textures.function != nullptr) {
            records[i].texture =
                reinterpret_cast<TextureCallback>(textures.function)(textures.context, materials[i].pTextureFilename);
            if (records[i].texture != nullptr) {
                records[i].texture->AddRef();
            }
        }
        if (effectSlot.function != nullptr) {
            records[i].effect = reinterpret_cast<EffectCallback>(effectSlot.function)(
                effectSlot.context, effects != nullptr ? &effects[i] : nullptr);
            if (records[i].effect != nullptr) {
                records[i].effect->AddRef();
            }
        }
    }
    return S_OK;
}

// Makes a deep copy, since the container keeps its materials after the loader's call ends. Returns
// null when memory runs out, with nothing left allocated.
D3DXMATERIAL* CopyMaterials(const D3DXMATERIAL* materials, DWORD count)
{
    // The trailing () zeroes the array, so a material without a texture keeps a null file name,
    // which free accepts.
    D3DXMATERIAL* copy = new (std::nothrow) D3DXMATERIAL[count]();
    if (copy == nullptr) {
        return nullptr;
    }
    for (DWORD i = 0; i < count; ++i) {
        copy[i].MatD3D = materials[i].MatD3D;
        if (materials[i].pTextureFilename == nullptr) {
            continue;
        }
        copy[i].pTextureFilename = _strdup(materials[i].pTextureFilename);
        if (copy[i].pTextureFilename == nullptr) {
            // Entry i is the one that failed and holds null, so the names before it are all there
            // is to free.
            for (DWORD k = 0; k < i; ++k) {
                std::free(copy[k].pTextureFilename);
            }
            delete[] copy;
            return nullptr;
        }
    }
    return copy;
}

} // namespace

HRESULT HierarchyAllocator::CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData,
                                                const D3DXMATERIAL* pMaterials,
                                                const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials,
                                                const DWORD* pAdjacency, LPD3DXSKININFO,
                                                LPD3DXMESHCONTAINER* ppNewMeshContainer)
{
    *ppNewMeshContainer = nullptr;
    // Progressive and patch meshes, and meshes described by a declaration alone, are refused.
    if (pMeshData == nullptr || pMeshData->Type != D3DXMESHTYPE_MESH || pMeshData->pMesh == nullptr) {
        return E_FAIL;
    }
    ID3DXMesh* loaded = pMeshData->pMesh;
    const DWORD fvf = loaded->GetFVF();
    // D3DX gives 0 for a vertex layout that no FVF code can express, and AdoptClone could not
    // clone such a mesh by FVF.
    if (fvf == 0) {
        return E_FAIL;
    }

    HierarchyMeshContainer* container = new (std::nothrow) HierarchyMeshContainer();
    if (container == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (Name != nullptr) {
        container->Name = _strdup(Name);
        if (container->Name == nullptr) {
            delete container;
            return E_OUTOFMEMORY;
        }
    }
    Mesh* mesh = new (std::nothrow) Mesh();
    // A failed allocation is carried in result instead of returned here, so the shared clean-up
    // below also frees the container.
    HRESULT result = mesh != nullptr ? S_OK : E_OUTOFMEMORY;
    const uint32_t options = model->GetMeshOptions();
    // No exception of the mesh functions may pass through the platform's loader: it
    // would leave the container and its Mesh behind.
    if (SUCCEEDED(result)) {
        result = NoThrowCall([&] {
            // The loaded mesh is taken as it is when it has normals and exactly the model's
            // options; a difference in either leads to a clone.
            if ((fvf & D3DFVF_NORMAL) != 0 && loaded->GetOptions() == options) {
                return mesh->Attach(loaded, nullptr);
            }
            return AdoptClone(mesh, loaded, options, pAdjacency);
        });
    }
    const CallbackSlot& attributes = model->GetCallback(CALLBACK_ATTRIBUTEID);
    if (SUCCEEDED(result)) {
        result = NoThrowCall([&] {
            // Without an attribute id callback the Mesh gets its own records, one for each
            // material. With one, the ids refer to the scene's attributes, so no records are made.
            if (attributes.function == nullptr) {
                return FillRecords(mesh, model, pMaterials, pEffectInstances, NumMaterials);
            }
            return RemapAttributes(mesh, attributes, pMaterials, pEffectInstances, NumMaterials);
        });
    }
    if (FAILED(result)) {
        // The container has not been given the Mesh yet, so the two are freed separately. Once
        // pRenderMesh is set, DestroyMeshContainer deletes both.
        DestroyMeshContainer(container);
        delete mesh;
        return result;
    }

    // The results of welding and optimising are dropped, so a failure in either does not fail the
    // load.
    NoThrowCall([&] { return mesh->WeldVertices(0, nullptr); });
    NoThrowCall([&] { return mesh->OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr); });
    container->pRenderMesh = mesh;
    // Fetched after both steps, so the container records the mesh that the Mesh holds at the end.
    // The reference from GetMesh belongs to the container until DestroyMeshContainer releases it.
    container->MeshData.pMesh = mesh->GetMesh();
    container->MeshData.Type = D3DXMESHTYPE_MESH;
    container->NumMaterials = NumMaterials;
    // With an attribute id callback pMaterials stays null although NumMaterials is set, so readers
    // must test the pointer, not the count.
    if (attributes.function == nullptr && NumMaterials > 0) {
        container->pMaterials = CopyMaterials(pMaterials, NumMaterials);
        if (container->pMaterials == nullptr) {
            DestroyMeshContainer(container);
            return E_OUTOFMEMORY;
        }
    }
    *ppNewMeshContainer = container;
    return S_OK;
}

// Frees this one frame and does not walk its children, siblings or mesh containers. The cast
// restores the type CreateFrame allocated, as delete needs, because D3DXFRAME has no virtual
// destructor.
HRESULT HierarchyAllocator::DestroyFrame(LPD3DXFRAME pFrameToFree)
{
    if (pFrameToFree == nullptr) {
        return S_OK;
    }
    std::free(pFrameToFree->Name);
    delete static_cast<HierarchyFrame*>(pFrameToFree);
    return S_OK;
}

// Also serves CreateMeshContainer's failure paths, so it accepts a half-built container: null
// materials and a null mesh are skipped.
HRESULT HierarchyAllocator::DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree)
{
    if (pMeshContainerToFree == nullptr) {
        return S_OK;
    }
    HierarchyMeshContainer* container = static_cast<HierarchyMeshContainer*>(pMeshContainerToFree);
    if (container->pMaterials != nullptr) {
        for (DWORD i = 0; i < container->NumMaterials; ++i) {
            std::free(container->pMaterials[i].pTextureFilename);
        }
        delete[] container->pMaterials;
    }
    if (container->MeshData.pMesh != nullptr) {
        container->MeshData.pMesh->Release();
    }
    std::free(container->Name);
    delete container->pRenderMesh;
    delete container;
    return S_OK;
}
