// Mesh: the one renderable mesh of the scene. Vertices, triangles and per-triangle
// attribute ids are appended to growable arrays and built into a D3DX mesh, or an
// existing D3DX mesh or progressive mesh is adopted; the Mesh welds, optimises and
// simplifies it in place and draws it subset by subset, with an optional table of
// material, texture and effect per attribute id.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

// Material, texture and effect of one attribute id (its position in the table).
struct AttributeRecord {
    D3DMATERIAL9 material;      // set on the device before the subset is drawn
    IDirect3DTexture9* texture; // bound to stage 0 (null unbinds); one reference owned
    ID3DXEffect* effect;        // when set, its passes draw the subset; one reference owned
};

class Mesh {
public:
    Mesh();
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Releases every object and array; the Mesh is empty and can be used again.
    void Release();
    // Vertex format and bytes per index (2 or 4); call before the first append.
    void SetDataFormat(uint32_t fvf, uint32_t indexSize);
    // Append count elements (source may be null: the caller writes them in place).
    // Return the index of the first new element, or -1 when an allocation fails.
    int32_t AddVertices(uint32_t count, const void* source);
    int32_t AddFaces(uint32_t count, const void* source, uint32_t attributeId);
    int32_t AddAttributes(uint32_t count);
    // Copies the arrays into a new D3DX mesh on device; D3DERR_INVALIDCALL without arrays
    // or device.
    HRESULT BuildMesh(uint32_t options, IDirect3DDevice9* device, bool freeArrays);

    void* GetVertices() { return vertices; }
    void* GetFaces() { return indices; }
    AttributeRecord* GetAttributeRecords() { return attributes; }
    // The plain mesh with a reference for the caller, or null.
    ID3DXMesh* GetMesh();
    // The device of the progressive mesh, else of the plain mesh, with a reference for the
    // caller; null without either.
    IDirect3DDevice9* GetDevice();
    uint32_t GetNumVertices();
    uint32_t GetNumFaces();
    uint32_t GetFVF();

    // Adopts a D3DX mesh or progressive mesh (and adjacency, may be null); the caller keeps
    // its own references.
    HRESULT Attach(IUnknown* object, ID3DXBuffer* adjacency);
    HRESULT GenerateAdjacency(float epsilon);
    // Welds the plain mesh in place; null epsilons weld with 0.001 in every component.
    HRESULT WeldVertices(uint32_t flags, const D3DXWELDEPSILONS* epsilons);
    // Optimises the progressive mesh's base level, else the plain mesh.
    HRESULT OptimizeInPlace(uint32_t flags, ID3DXBuffer** faceRemap, ID3DXBuffer** vertexRemap);
    // Makes the progressive mesh from the plain mesh (from a cleaned copy when the plain
    // mesh is not valid for simplification).
    HRESULT GeneratePMesh(const D3DXATTRIBUTEWEIGHTS* attributeWeights, const float* vertexWeights, uint32_t minValue,
                          uint32_t options, bool releaseOriginal);
    // Draws one subset (the caller sets the vertex format), or every subset of the table.
    void DrawSubset(uint32_t attributeId);
    void Draw();

protected:
    ID3DXBuffer* adjacency;
    ID3DXMesh* mesh;
    ID3DXPMesh* pmesh;
    AttributeRecord* attributes;
    uint32_t attributeCount;
    uint32_t vertexStride;
    uint32_t fvf;
    uint32_t indexSize;
    uint32_t vertexCount;
    uint32_t faceCount;
    uint32_t vertexCapacity;
    uint32_t faceCapacity;
    uint32_t* faceAttributes;
    uint8_t* indices;
    uint8_t* vertices;

private:
    ID3DXBaseMesh* Current(); // pmesh, else mesh
    ID3DXBaseMesh* Drawn();   // mesh, else pmesh
    // Draws attributeId with the record's effect passes, or once without an effect.
    void DrawWithRecord(ID3DXBaseMesh* object, uint32_t attributeId, const AttributeRecord* record);
};
