// Fuzz target for the .x reader: any bytes, in any of the text, binary and compressed
// encodings the header selects, must parse or fail without a fault.
#include "platform/d3dx9/xfile/parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvane::xfile::SceneData scene;
    corvane::xfile::ParseXFile(data, size, scene);
    return 0;
}
