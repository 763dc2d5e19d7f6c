// Reading past what the loader does not interpret: template declarations and data
// objects of any type it does not know (skin weights, animation sets, user templates).
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/template_skip.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/xfile/token_reader.h"

namespace corvane::xfile {

// After an object's opening brace: consumes everything up to and including the
// matching closing brace, nested objects and references included. False when the
// input ends or holds a bad token first.
bool SkipObjectBody(TokenReader& in);

// After the keyword "template": consumes the template's name, GUID, members and
// restrictions. False when that is not what follows.
bool SkipTemplate(TokenReader& in);

} // namespace corvane::xfile
