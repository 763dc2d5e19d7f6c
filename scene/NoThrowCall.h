// Calls into the platform that answer with an HRESULT but may let an allocation failure
// out as an exception; through NoThrowCall every exception becomes E_OUTOFMEMORY, so none
// passes through the Scene or through a callback the platform called.
#pragma once

#if !defined(CORVANE_INSIDE_SCENE)
#error "scene/NoThrowCall.h is internal to corvane_scene: include scene/Scene.h"
#endif

#include "platform/d3d9.h"

template <typename Call>
HRESULT NoThrowCall(Call&& call) noexcept
{
    try {
        return call();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
