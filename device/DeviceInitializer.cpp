// The initializer's life and what it hands out; the default hooks keep everything.
#include "device/DeviceInitializer.h"

// Manages what the initializer holds: a reference to the Direct3D object, a reference to the
// device, and the adapter records it owns. Enumerate drops the previous survey before it fills a
// new one, so records of two surveys never mix. The validation hooks accept everything until a
// derived class overrides them.
DeviceInitializer::DeviceInitializer() : direct3D(nullptr), device(nullptr), window(nullptr) {}

DeviceInitializer::~DeviceInitializer()
{
    ReleaseSurvey();
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
}

void DeviceInitializer::ReleaseSurvey()
{
    if (direct3D != nullptr) {
        direct3D->Release();
        direct3D = nullptr;
    }
    // The list holds plain pointers, so clearing it alone would leak the records. Pointers
    // obtained earlier through GetAdapterInfos dangle after this.
    for (AdapterInfo* adapter : adapterInfos) {
        delete adapter;
    }
    adapterInfos.clear();
}

HRESULT DeviceInitializer::Enumerate(IDirect3D9* object)
{
    ReleaseSurvey();
    direct3D = object;
    if (direct3D == nullptr) {
        return E_FAIL;
    }
    direct3D->AddRef();
    const HRESULT result = EnumerateAdapters();
    return FAILED(result) ? result : S_OK;
}

IDirect3DDevice9* DeviceInitializer::GetDevice()
{
    if (device != nullptr) {
        // The initializer keeps its own reference, so the caller's one lets the device live on
        // after the destructor.
        device->AddRef();
    }
    return device;
}

HWND DeviceInitializer::GetWindow() const { return window; }

IDirect3D9* DeviceInitializer::GetDirect3D() const { return direct3D; }

const std::vector<AdapterInfo*>& DeviceInitializer::GetAdapterInfos() const { return adapterInfos; }

bool DeviceInitializer::ValidateDisplayMode(const D3DDISPLAYMODE&) { return true; }

bool DeviceInitializer::ValidateDeviceCaps(D3DDEVTYPE, const D3DCAPS9&) { return true; }

bool DeviceInitializer::ValidateFormatCombination(D3DFORMAT, bool) { return true; }

bool DeviceInitializer::ValidateDepthStencilFormat(D3DFORMAT) { return true; }

bool DeviceInitializer::ValidateMultiSampleType(D3DMULTISAMPLE_TYPE) { return true; }

bool DeviceInitializer::ValidateVertexProcessingType(VERTEXPROCESSING_TYPE) { return true; }

bool DeviceInitializer::ValidatePresentInterval(UINT) { return true; }
