// HierarchyModel: loading through the platform's frame-hierarchy loader, placement,
// drawing and frame search.
#include "scene/HierarchyModel.h"

#include <cstring>

#include "platform/win32/crt.h"
#include "scene/HierarchyAllocator.h"
#include "scene/Mesh.h"

HierarchyModel::HierarchyModel() : root(nullptr), device(nullptr), callbacks{}, fileName{}, meshOptions(0) {}

HierarchyModel::~HierarchyModel() { Unload(); }

bool HierarchyModel::SetCallback(int32_t index, void* function, void* context)
{
    if (index < 0 || index >= CALLBACK_COUNT)
        return false;
    // Callbacks take part in building the hierarchy and cannot change under a loaded one.
    if (function != nullptr && root != nullptr)
        return false;
    callbacks[index].function = function;
    callbacks[index].context = context;
    return true;
}

HRESULT HierarchyModel::LoadFromFile(const char* name, uint32_t options, IDirect3DDevice9* newDevice)
{
    // A name that does not fit fileName is refused rather than cut, so that a later
    // comparison of names never matches a different file.
    if (name == nullptr || newDevice == nullptr || std::strlen(name) >= MAX_PATH)
        return D3DERR_INVALIDCALL;
    Unload();
    device = newDevice;
    device->AddRef();
    meshOptions = options;
    HierarchyAllocator allocator(this);
    LPD3DXFRAME loaded = nullptr;
    HRESULT result = D3DXLoadMeshHierarchyFromXA(name, meshOptions, device, &allocator, nullptr, &loaded, nullptr);
    if (FAILED(result))
        return result;
    root = static_cast<HierarchyFrame*>(loaded);
    std::strcpy(fileName, name);
    return S_OK;
}

void HierarchyModel::Unload()
{
    if (root != nullptr) {
        HierarchyAllocator allocator(this);
        D3DXFrameDestroy(root, &allocator);
    }
    if (device != nullptr)
        device->Release();
    root = nullptr;
    device = nullptr;
    meshOptions = 0;
    std::memset(fileName, 0, sizeof(fileName));
}

void HierarchyModel::SetWorldMatrix(const D3DXMATRIX* placement, bool update)
{
    if (!update || root == nullptr)
        return;
    UpdateFrameMatrices(root, placement);
}

void HierarchyModel::UpdateFrameMatrices(HierarchyFrame* frame, const D3DXMATRIX* parent)
{
    if (parent != nullptr)
        D3DXMatrixMultiply(&frame->CombinedMatrix, &frame->TransformationMatrix, parent);
    else
        frame->CombinedMatrix = frame->TransformationMatrix;
    if (frame->pFrameSibling != nullptr)
        UpdateFrameMatrices(static_cast<HierarchyFrame*>(frame->pFrameSibling), parent);
    if (frame->pFrameFirstChild != nullptr)
        UpdateFrameMatrices(static_cast<HierarchyFrame*>(frame->pFrameFirstChild), &frame->CombinedMatrix);
}

void HierarchyModel::Draw(int32_t attributeId)
{
    if (root != nullptr)
        DrawFrame(root, attributeId);
}

void HierarchyModel::DrawFrame(HierarchyFrame* frame, int32_t attributeId)
{
    device->SetTransform(D3DTS_WORLD, &frame->CombinedMatrix);
    for (LPD3DXMESHCONTAINER item = frame->pMeshContainer; item != nullptr; item = item->pNextMeshContainer) {
        Mesh* mesh = static_cast<HierarchyMeshContainer*>(item)->pRenderMesh;
        if (mesh == nullptr)
            continue;
        if (attributeId >= 0) {
            device->SetFVF(mesh->GetFVF());
            mesh->DrawSubset(static_cast<uint32_t>(attributeId));
        } else {
            mesh->Draw();
        }
    }
    if (frame->pFrameSibling != nullptr)
        DrawFrame(static_cast<HierarchyFrame*>(frame->pFrameSibling), attributeId);
    if (frame->pFrameFirstChild != nullptr)
        DrawFrame(static_cast<HierarchyFrame*>(frame->pFrameFirstChild), attributeId);
}

HierarchyFrame* HierarchyModel::FindFrame(const char* name, HierarchyFrame* start)
{
    HierarchyFrame* frame = start != nullptr ? start : root;
    if (frame == nullptr || name == nullptr)
        return nullptr;
    if (frame->Name != nullptr && _mbsicmp(reinterpret_cast<const unsigned char*>(frame->Name),
                                           reinterpret_cast<const unsigned char*>(name)) == 0)
        return frame;
    if (frame->pFrameSibling != nullptr) {
        HierarchyFrame* found = FindFrame(name, static_cast<HierarchyFrame*>(frame->pFrameSibling));
        if (found != nullptr)
            return found;
    }
    if (frame->pFrameFirstChild != nullptr)
        return FindFrame(name, static_cast<HierarchyFrame*>(frame->pFrameFirstChild));
    return nullptr;
}

const char* HierarchyModel::GetFileName() { return fileName; }
