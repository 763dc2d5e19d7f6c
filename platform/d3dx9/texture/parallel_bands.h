// Running independent pieces of one job (bands of an image's rows) on every core.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/parallel_bands.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <functional>

namespace corvane::texture {

// Calls work(0) to work(count - 1), each once, spread over a pool of worker threads and the
// calling thread, and returns when all are done. The calls must not depend on each other's
// order and must not throw. Jobs from several threads run one after another; a job given
// from inside a piece of work runs on the calling thread alone.
void ForEachBand(size_t count, const std::function<void(size_t)>& work);

} // namespace corvane::texture
