// Reference counting shared by every COM-style object of the platform (the Direct3D objects
// and the D3DX buffers and meshes), and the count of objects still alive, which a debug
// build reports at exit.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/object.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/interfaces.h"

#include <initializer_list>

namespace corvane::d3d9 {

// Objects of the layer currently alive, by kind.
void NoteObjectCreated(const char* kind);
void NoteObjectDestroyed(const char* kind);
unsigned LiveObjectCount();

// True when riid is IID_IUnknown or one of the identifiers given.
bool InterfaceMatches(REFIID riid, std::initializer_list<const IID*> identifiers);

// IUnknown for a class implementing Interface: one reference at creation, deleted by the last
// Release. kind names the object in the report of objects still alive.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    explicit RefCounted(const char* objectKind) : kind(objectKind) { NoteObjectCreated(kind); }
    ~RefCounted() override { NoteObjectDestroyed(kind); }

    // Answers QueryInterface for the identifiers the object implements.
    HRESULT Query(REFIID riid, void** ppvObject, std::initializer_list<const IID*> identifiers)
    {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (!InterfaceMatches(riid, identifiers)) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *ppvObject = static_cast<Interface*>(this);
        return S_OK;
    }

private:
    ULONG references = 1;
    const char* kind;
};

} // namespace corvane::d3d9
