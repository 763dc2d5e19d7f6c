// Back-buffer read-back through a system-memory copy, and PNG artifacts.
#include "tests/support/BackBufferImage.h"

#include <cstring>
#include <filesystem>

#include "tools/cargen/ImageFiles.h"

namespace corvane::testing {

// Copies a device's back buffer into system memory, returns it as rows of 0xRRGGBB pixels and can
// store such an image as a PNG file. The Direct3D calls form a chain that stops at the first
// failure, and the surfaces obtained are released however far it got.
BackBufferImage ReadBackBuffer(IDirect3DDevice9* device)
{
    BackBufferImage image;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        return image;
    }
    D3DSURFACE_DESC description{};
    IDirect3DSurface9* copy = nullptr;
    D3DLOCKED_RECT locked{};
    // GetRenderTargetData needs a system-memory surface of the same size and format, so the
    // description is read first.
    if (SUCCEEDED(backBuffer->GetDesc(&description)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(description.Width, description.Height, description.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(backBuffer, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        image.width = description.Width;
        image.height = description.Height;
        image.pixels.resize(size_t(image.width) * image.height);
        for (uint32_t y = 0; y < image.height; ++y) {
            // Copied row by row because the pitch may exceed width * 4, leaving padding after each
            // row.
            std::memcpy(&image.pixels[size_t(y) * image.width],
                        static_cast<const uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch),
                        size_t(image.width) * 4);
        }
        for (uint32_t& pixel : image.pixels) {
            // Clears the unused or alpha byte: 0xFF102030 becomes 0x102030.
            pixel &= 0xFFFFFF;
        }
        copy->UnlockRect();
    }
    if (copy != nullptr) {
        copy->Release();
    }
    backBuffer->Release();
    return image;
}

bool WritePngArtifact(const BackBufferImage& image, const std::string& path)
{
    // Taking an error code keeps this call from throwing; a folder that could not be made shows
    // when the file is written.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    RgbImage out(int(image.width), int(image.height));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // Pixel 1 with value 0x112233 fills bytes 3, 4 and 5 with 0x11, 0x22 and 0x33.
        out.pixels[3 * i] = uint8_t(image.pixels[i] >> 16);
        out.pixels[3 * i + 1] = uint8_t(image.pixels[i] >> 8);
        out.pixels[3 * i + 2] = uint8_t(image.pixels[i]);
    }
    return WritePngFile(path, out);
}

} // namespace corvane::testing
