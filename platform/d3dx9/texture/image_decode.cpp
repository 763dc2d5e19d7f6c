// Choosing the decoder by signature.
#include "platform/d3dx9/texture/image.h"

#include <cstring>

namespace corvane::texture {

// Matches the file's first bytes against each known signature and passes the whole buffer on to
// that decoder; a null pointer is refused first, with the image emptied.
DecodeStatus DecodeImage(const uint8_t* data, size_t size, Image& image)
{
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr) {
        image = Image();
        return DecodeStatus::Invalid;
    }
    // Each size test comes before its byte reads, so a short file falls through to TGA.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return DecodeBmp(data, size, image);
    }
    if (size >= sizeof(kPng) && std::memcmp(data, kPng, sizeof(kPng)) == 0) {
        return DecodePng(data, size, image);
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return DecodeJpeg(data, size, image);
    }
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
        return DecodeDds(data, size, image);
    }
    return DecodeTga(data, size, image);
}

} // namespace corvane::texture
