// Calls into the platform that answer with an HRESULT but may let an allocation failure
// out as an exception; through NoThrowCall every exception becomes E_OUTOFMEMORY, so none
// passes through the Scene or through a callback the platform called.
#pragma once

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
