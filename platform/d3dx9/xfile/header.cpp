// .x header recognition.
#include "platform/d3dx9/xfile/header.h"

#include <cstring>

namespace corvane::xfile {

// Recognises the 16-byte prefix by comparing raw characters at fixed offsets: magic and version at
// 0, body format at 8, float size at 12. The fields carry no terminating NUL, which is why memcmp
// with explicit lengths is used. For example, "xof 0303bin 0064" gives Binary with doubleFloats
// true. The format is stored before the float size is checked, so after a false return the header
// may be partly written and must not be used.
bool ParseFileHeader(const uint8_t* data, size_t size, FileHeader& header)
{
    if (data == nullptr || size < kHeaderBytes) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(data);
    // The minor version ("02", "03") changes nothing the reader relies on.
    if (std::memcmp(text, "xof 03", 6) != 0 || text[6] < '0' || text[6] > '9' || text[7] < '0' || text[7] > '9') {
        return false;
    }
    struct Format {
        const char* code;
        BodyFormat format;
    };
    static const Format kFormats[] = {
        {"txt ", BodyFormat::Text},
        {"bin ", BodyFormat::Binary},
        {"tzip", BodyFormat::CompressedText},
        {"bzip", BodyFormat::CompressedBinary},
    };
    bool known = false;
    for (const Format& format : kFormats) {
        if (std::memcmp(text + 8, format.code, 4) == 0) {
            header.format = format.format;
            known = true;
        }
    }
    if (!known) {
        return false;
    }
    if (std::memcmp(text + 12, "0032", 4) == 0) {
        header.doubleFloats = false;
    } else if (std::memcmp(text + 12, "0064", 4) == 0) {
        header.doubleFloats = true;
    } else {
        return false;
    }
    return true;
}

} // namespace corvane::xfile
