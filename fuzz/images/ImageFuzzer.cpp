// Fuzz target for one image decoder, chosen at build time by CORVANE_IMAGE_DECODER
// (DecodeBmp, DecodeTga, DecodePng, DecodeJpeg or DecodeDds): any bytes must decode or
// fail without a fault, and a decoded image must hold exactly width x height pixels.
#include "platform/d3dx9/texture/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvane::texture::Image image;
    const corvane::texture::DecodeStatus status = corvane::texture::CORVANE_IMAGE_DECODER(data, size, image);
    if (status == corvane::texture::DecodeStatus::Ok &&
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        std::abort();
    }
    return 0;
}
