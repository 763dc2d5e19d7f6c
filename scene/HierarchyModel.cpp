// HierarchyModel: loading through the platform's frame-hierarchy loader, placement,
// drawing and frame search.
#include "scene/HierarchyModel.h"

#include <cstring>

#include "platform/win32.h"
#include "scene/HierarchyAllocator.h"
#include "scene/Mesh.h"

HierarchyModel::HierarchyModel() : root(nullptr), device(nullptr), callbacks{}, fileName{}, meshOptions(0) {}

HierarchyModel::~HierarchyModel() { Unload(); }

bool HierarchyModel::SetCallback(int32_t index, void* function, void* context)
{
    if (index < 0 || index >= CALLBACK_COUNT) {
        return false;
    }
    // Callbacks take part in building the hierarchy and cannot change under a loaded one.
    if (function != nullptr && root != nullptr) {
        return false;
    }
    callbacks[index].function = function;
    callbacks[index].context = context;
    return true;
}

HRESULT HierarchyModel::LoadFromFile(const char* name, uint32_t options, IDirect3DDevice9* newDevice)
{
    // A name that does not fit fileName is refused rather than cut, so that a later
    // comparison of names never matches a different file.
    if (name == nullptr || newDevice == nullptr || std::strlen(name) >= MAX_PATH) {
        return D3DERR_INVALIDCALL;
    }
    Unload();
    device = newDevice;
    device->AddRef();
    meshOptions = options;
    HierarchyAllocator allocator(this);
    LPD3DXFRAME loaded = nullptr;
    HRESULT result = D3DXLoadMeshHierarchyFromXA(name, meshOptions, device, &allocator, nullptr, &loaded, nullptr);
    if (FAILED(result)) {
        return result;
    }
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
    if (device != nullptr) {
        device->Release();
    }
    root = nullptr;
    device = nullptr;
    meshOptions = 0;
    std::memset(fileName, 0, sizeof(fileName));
}

void HierarchyModel::SetWorldMatrix(const D3DXMATRIX* placement, bool update)
{
    if (!update || root == nullptr) {
        return;
    }
    UpdateFrameMatrices(root, placement);
}

// Each frame comes first, then the search from its next sibling, then the search from its
// first child. Unrolled, that is: a whole list of siblings in order, then the lists of
// their children, the last sibling's first; which a stack of the lists still to walk
// gives without a call per frame.
template <typename Visit>
HierarchyFrame* HierarchyModel::WalkFrames(HierarchyFrame* first, const D3DXMATRIX* parent, Visit visit)
{
    pendingLists.clear();
    pendingLists.push_back({first, parent});
    while (!pendingLists.empty()) {
        const PendingList list = pendingLists.back();
        pendingLists.pop_back();
        for (LPD3DXFRAME item = list.first; item != nullptr; item = item->pFrameSibling) {
            HierarchyFrame* frame = static_cast<HierarchyFrame*>(item);
            if (!visit(frame, list.parent)) {
                pendingLists.clear();
                return frame;
            }
            if (frame->pFrameFirstChild != nullptr) {
                pendingLists.push_back({static_cast<HierarchyFrame*>(frame->pFrameFirstChild), &frame->CombinedMatrix});
            }
        }
    }
    return nullptr;
}

void HierarchyModel::UpdateFrameMatrices(HierarchyFrame* frame, const D3DXMATRIX* parent)
{
    WalkFrames(frame, parent, [](HierarchyFrame* each, const D3DXMATRIX* eachParent) {
        if (eachParent != nullptr) {
            D3DXMatrixMultiply(&each->CombinedMatrix, &each->TransformationMatrix, eachParent);
        } else {
            each->CombinedMatrix = each->TransformationMatrix;
        }
        return true;
    });
}

void HierarchyModel::Draw(int32_t attributeId)
{
    if (root != nullptr) {
        DrawFrame(root, attributeId);
    }
}

void HierarchyModel::DrawFrame(HierarchyFrame* frame, int32_t attributeId)
{
    WalkFrames(frame, nullptr, [this, attributeId](HierarchyFrame* each, const D3DXMATRIX*) {
        device->SetTransform(D3DTS_WORLD, &each->CombinedMatrix);
        for (LPD3DXMESHCONTAINER item = each->pMeshContainer; item != nullptr; item = item->pNextMeshContainer) {
            Mesh* mesh = static_cast<HierarchyMeshContainer*>(item)->pRenderMesh;
            if (mesh == nullptr) {
                continue;
            }
            if (attributeId >= 0) {
                device->SetFVF(mesh->GetFVF());
                mesh->DrawSubset(static_cast<uint32_t>(attributeId));
            } else {
                mesh->Draw();
            }
        }
        return true;
    });
}

HierarchyFrame* HierarchyModel::FindFrame(const char* name, HierarchyFrame* start)
{
    HierarchyFrame* frame = start != nullptr ? start : root;
    if (frame == nullptr || name == nullptr) {
        return nullptr;
    }
    return WalkFrames(frame, nullptr, [name](HierarchyFrame* each, const D3DXMATRIX*) {
        return each->Name == nullptr || _mbsicmp(reinterpret_cast<const unsigned char*>(each->Name),
                                                 reinterpret_cast<const unsigned char*>(name)) != 0;
    });
}

const char* HierarchyModel::GetFileName() { return fileName; }
