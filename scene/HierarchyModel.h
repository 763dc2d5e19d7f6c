// HierarchyModel: one .x file loaded as a frame hierarchy whose mesh containers each
// draw through a Mesh. It places the frames from a given matrix, draws one attribute id
// at a time, and finds frames by name (the car's wheels).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

class Mesh;

// The platform frame record with the frame's world matrix.
struct HierarchyFrame : public D3DXFRAME {
    // TransformationMatrix x the parent's CombinedMatrix (the root: x the placement);
    // all zero until the first update.
    D3DXMATRIX CombinedMatrix;
};

// The platform container record with the Mesh that draws it (owned).
struct HierarchyMeshContainer : public D3DXMESHCONTAINER {
    Mesh* pRenderMesh;
};

// Callback slots of HierarchyModel::SetCallback.
enum {
    CALLBACK_TEXTURE = 0,
    CALLBACK_EFFECT = 1,
    CALLBACK_ATTRIBUTEID = 2,
    CALLBACK_COUNT = 3,
};

// The texture for a material's texture file name (may be null); lent, or null.
typedef IDirect3DTexture9* (*TextureCallback)(void* context, const char* textureFileName);
// The effect for a material's effect instance; lent, or null.
typedef ID3DXEffect* (*EffectCallback)(void* context, const D3DXEFFECTINSTANCE* effectInstance);
// The scene's attribute id for a material: its texture file name (may be null), the
// material (the MatD3D of its D3DXMATERIAL) and its effect instance.
typedef uint32_t (*AttributeCallback)(void* context, const char* textureFileName, const D3DMATERIAL9* material,
                                      const D3DXEFFECTINSTANCE* effectInstance);

struct CallbackSlot {
    void* function; // a TextureCallback, EffectCallback or AttributeCallback; null when none
    void* context;  // passed back as the callback's first argument
};

class HierarchyModel {
public:
    HierarchyModel();
    virtual ~HierarchyModel();
    HierarchyModel(const HierarchyModel&) = delete;
    HierarchyModel& operator=(const HierarchyModel&) = delete;

    // Installs (or, with a null function, clears) slot index 0..2. False for another index,
    // and for a non-null function while a hierarchy is loaded.
    bool SetCallback(int32_t index, void* function, void* context);
    // Replaces the loaded hierarchy with the file's. D3DERR_INVALIDCALL for a null name or
    // device, or a name of MAX_PATH characters or more (nothing changes); a failure of the
    // platform's loader is returned unchanged with the model left empty.
    HRESULT LoadFromFile(const char* fileName, uint32_t meshOptions, IDirect3DDevice9* device);
    // Destroys the hierarchy and releases the device; the callbacks stay.
    void Unload();
    // With update set and a hierarchy loaded: every CombinedMatrix from placement (null:
    // identity). Otherwise nothing.
    void SetWorldMatrix(const D3DXMATRIX* placement, bool update);
    // Draws subset attributeId of every container, or every subset of each Mesh's own
    // attribute table for a negative id.
    void Draw(int32_t attributeId);
    // The first frame named `name` (case-insensitive) in the order: the frame, its next
    // siblings' searches, then its first child's; start null means the root.
    HierarchyFrame* FindFrame(const char* name, HierarchyFrame* start);
    // The name of the last successful load; empty when nothing is loaded.
    const char* GetFileName();

    // Read by the HierarchyAllocator while it builds the hierarchy.
    const CallbackSlot& GetCallback(int32_t index) const { return callbacks[index]; }
    uint32_t GetMeshOptions() const { return meshOptions; }

protected:
    // Combined matrices of a frame, its later siblings and everything below them.
    void UpdateFrameMatrices(HierarchyFrame* frame, const D3DXMATRIX* parent);
    // Draws a frame, its later siblings and everything below them.
    void DrawFrame(HierarchyFrame* frame, int32_t attributeId);

    HierarchyFrame* root;
    IDirect3DDevice9* device;
    CallbackSlot callbacks[CALLBACK_COUNT];
    char fileName[MAX_PATH];
    uint32_t meshOptions;

private:
    // A list of siblings still to walk, from its first frame, under its parent's matrix.
    struct PendingList {
        HierarchyFrame* first;
        const D3DXMATRIX* parent;
    };
    // Visits `first`, its later siblings and everything below them in the order of the
    // walks above; visit(frame, parent) returns false to end the walk, and the frame it
    // stopped at is returned (null when the walk ran to its end).
    template <typename Visit>
    HierarchyFrame* WalkFrames(HierarchyFrame* first, const D3DXMATRIX* parent, Visit visit);

    // The lists waiting during a walk: kept here, so a file of many siblings or many
    // levels takes no call stack, and reused, so a draw allocates nothing.
    std::vector<PendingList> pendingLists;
};
