// D3DXCreateTextureFromFileExA: read, decode, key, scale, build the mip chain, convert
// each level into the locked texture.
#include "platform/d3dx9/texture/texture.h"

#include "platform/d3dx9/texture/image.h"
#include "platform/d3dx9/texture/image_resize.h"
#include "platform/d3dx9/texture/parallel_bands.h"
#include "platform/d3dx9/texture/pixel_convert.h"
#include "platform/win32_base.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

HRESULT ReadImageFile(const char* path, std::vector<uint8_t>& bytes)
{
    switch (ReadFileBytes(path, &bytes)) {
    case FileReadResult::Read:
        return D3D_OK;
    case FileReadResult::OutOfMemory:
        return E_OUTOFMEMORY;
    default:
        return D3DXERR_INVALIDDATA;
    }
}

// Decodes the file's bytes into image and lets the bytes go.
HRESULT Decode(std::vector<uint8_t>& bytes, corvane::texture::Image& image)
{
    const corvane::texture::DecodeStatus status = corvane::texture::DecodeImage(bytes.data(), bytes.size(), image);
    bytes = std::vector<uint8_t>();
    switch (status) {
    case corvane::texture::DecodeStatus::Ok:
        return D3D_OK;
    case corvane::texture::DecodeStatus::OutOfMemory:
        return E_OUTOFMEMORY;
    default:
        return D3DXERR_INVALIDDATA;
    }
}

UINT RoundUpToPowerOfTwo(UINT value)
{
    UINT power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

UINT ChooseSize(UINT requested, UINT fromFile, DWORD deviceLimit)
{
    UINT size = requested;
    if (requested == 0 || requested == D3DX_DEFAULT) {
        size = RoundUpToPowerOfTwo(fromFile);
    } else if (requested == D3DX_DEFAULT_NONPOW2) {
        size = fromFile;
    }
    while (deviceLimit > 0 && size > deviceLimit) {
        size = size / 2 > 0 ? size / 2 : 1;
    }
    return size;
}

D3DFORMAT FileFormat(const corvane::texture::Image& image)
{
    switch (image.sourceFormat) {
    case corvane::texture::SourceFormat::Dxt1:
        return D3DFMT_DXT1;
    case corvane::texture::SourceFormat::Dxt3:
        return D3DFMT_DXT3;
    case corvane::texture::SourceFormat::Dxt5:
        return D3DFMT_DXT5;
    case corvane::texture::SourceFormat::Alpha32:
        return D3DFMT_A8R8G8B8;
    default:
        return D3DFMT_X8R8G8B8;
    }
}

D3DXIMAGE_FILEFORMAT FileKind(corvane::texture::ImageFileFormat format)
{
    switch (format) {
    case corvane::texture::ImageFileFormat::Bmp:
        return D3DXIFF_BMP;
    case corvane::texture::ImageFileFormat::Tga:
        return D3DXIFF_TGA;
    case corvane::texture::ImageFileFormat::Png:
        return D3DXIFF_PNG;
    case corvane::texture::ImageFileFormat::Jpeg:
        return D3DXIFF_JPG;
    default:
        return D3DXIFF_DDS;
    }
}

bool IsBlockFormat(D3DFORMAT format) { return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5; }

// Levels of at least this many pixels are converted and halved on every core.
constexpr size_t kParallelPixels = 256 * 256;

// Where a level's pixels come from: decoded pixels (rows packed), or 32-bit rows stored in the
// file as the level holds them (A8R8G8B8 and X8R8G8B8 textures), copied into the level and
// made opaque where their alpha bytes carry nothing or the format has no alpha.
struct LevelSource {
    const uint32_t* pixels = nullptr;
    const uint8_t* storedRows = nullptr;
    bool opaque = false;
};

// Writes a level into its locked memory and, unless next is null, makes the next level from
// it, a band of rows at a time: each band is still in cache when it is halved, and bands go
// to every core. Bands are whole rows of 4x4 blocks and pairs of rows, so the result is that
// of converting and halving the level whole. Stored rows need dest rows packed (pitch
// width * 4).
void ConvertAndHalve(D3DFORMAT format, const LevelSource& source, UINT width, UINT height, uint8_t* dest, size_t pitch,
                     uint32_t* next)
{
    constexpr size_t kBandBytes = 32 * 1024;
    const UINT bandRows = std::max<UINT>(4, static_cast<UINT>(kBandBytes / (size_t{width} * 4)) & ~3u);
    const size_t bands = (height + bandRows - 1) / bandRows;
    const size_t halfWidth = std::max(1u, width / 2);
    const auto band = [&](size_t index) {
        const UINT y = static_cast<UINT>(index) * bandRows;
        const UINT rows = std::min(bandRows, height - y);
        const size_t first = static_cast<size_t>(y) * width, count = static_cast<size_t>(rows) * width;
        const uint32_t* pixels = source.pixels + first;
        if (source.pixels == nullptr) {
            uint32_t* level = reinterpret_cast<uint32_t*>(dest) + first;
            std::memcpy(level, source.storedRows + first * 4, count * 4);
            if (source.opaque || format == D3DFMT_X8R8G8B8) {
                for (size_t i = 0; i < count; ++i) {
                    level[i] |= 0xFF000000u;
                }
            }
            pixels = level;
        } else {
            corvane::texture::ConvertPixels(format, pixels, width, rows,
                                            dest + (IsBlockFormat(format) ? y / 4 : y) * pitch, pitch);
        }
        // A level one row high halves along its width alone; otherwise an odd last row has no
        // share in the next level.
        const UINT pairedRows = height == 1 ? 1 : rows & ~1u;
        if (next != nullptr && pairedRows > 0) {
            corvane::texture::HalveBox(pixels, width, pairedRows, next + y / 2 * halfWidth);
        }
    };
    if (size_t{width} * height >= kParallelPixels) {
        corvane::texture::ForEachBand(bands, band);
    } else {
        for (size_t index = 0; index < bands; ++index) {
            band(index);
        }
    }
}

// Fills every level from the top one.
HRESULT FillLevels(IDirect3DTexture9* texture, D3DFORMAT format, UINT levels, LevelSource top, UINT width, UINT height)
{
    corvane::texture::PixelBuffer halves[2], copy;
    LevelSource source = top;
    for (UINT level = 0; level < levels; ++level) {
        uint32_t* next = nullptr;
        if (level + 1 < levels) {
            halves[level % 2].resize(static_cast<size_t>(std::max(1u, width / 2)) * std::max(1u, height / 2));
            next = halves[level % 2].data();
        }
        D3DLOCKED_RECT locked{};
        HRESULT result = texture->LockRect(level, &locked, nullptr, 0);
        if (FAILED(result)) {
            return result;
        }
        if (source.pixels == nullptr && static_cast<size_t>(locked.Pitch) != size_t{width} * 4) {
            // Rows the level does not pack: the stored pixels go through a copy of their own.
            copy.resize(size_t{width} * height);
            std::memcpy(copy.data(), source.storedRows, copy.size() * 4);
            if (source.opaque) {
                for (uint32_t& pixel : copy) {
                    pixel |= 0xFF000000u;
                }
            }
            source.pixels = copy.data();
        }
        ConvertAndHalve(format, source, width, height, static_cast<uint8_t*>(locked.pBits),
                        static_cast<size_t>(locked.Pitch), next);
        result = texture->UnlockRect(level);
        if (FAILED(result)) {
            return result;
        }
        source = LevelSource{next};
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    return D3D_OK;
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD, DWORD,
                                     D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                     IDirect3DTexture9** ppTexture)
{
    if (ppTexture != nullptr) {
        *ppTexture = nullptr;
    }
    if (pDevice == nullptr || pSrcFile == nullptr || ppTexture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const bool formatFromFile = Format == D3DFMT_UNKNOWN || static_cast<UINT>(Format) == D3DX_DEFAULT;
    if (!formatFromFile && !corvane::texture::CanConvertTo(Format)) {
        return D3DERR_INVALIDCALL;
    }

    std::vector<uint8_t> bytes;
    HRESULT result = ReadImageFile(pSrcFile, bytes);
    if (FAILED(result)) {
        return result;
    }
    // Files that store their pixels as the texture holds them may skip decoding (see below).
    corvane::texture::Image image;
    corvane::texture::StoredPixels stored;
    const bool storedFound = corvane::texture::FindStoredPixels(bytes.data(), bytes.size(), image, stored);
    if (!storedFound && (result = Decode(bytes, image)) != D3D_OK) {
        return result;
    }
    const D3DFORMAT format = formatFromFile ? FileFormat(image) : Format;
    if (pSrcInfo != nullptr) {
        pSrcInfo->Width = image.width;
        pSrcInfo->Height = image.height;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = image.fileMipLevels;
        pSrcInfo->Format = FileFormat(image);
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = FileKind(image.fileFormat);
    }

    D3DCAPS9 caps{};
    if (FAILED(pDevice->GetDeviceCaps(&caps))) {
        caps = D3DCAPS9{};
    }
    const UINT width = ChooseSize(Width, image.width, caps.MaxTextureWidth);
    const UINT height = ChooseSize(Height, image.height, caps.MaxTextureHeight);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        return D3DERR_INVALIDCALL;
    }
    const UINT fullChain = corvane::texture::FullMipCount(width, height);
    const UINT levels = (MipLevels == 0 || MipLevels == D3DX_DEFAULT || MipLevels > fullChain) ? fullChain : MipLevels;

    // Stored pixels go straight into a top level of their own size and layout; any other
    // file is decoded, keyed and scaled first.
    const bool direct = storedFound && ColorKey == 0 && width == image.width && height == image.height &&
                        (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8);
    LevelSource top;
    corvane::texture::PixelBuffer pixels;
    if (direct) {
        top.storedRows = stored.rows;
        top.opaque = stored.opaque;
    } else {
        if (storedFound && (result = Decode(bytes, image)) != D3D_OK) {
            return result;
        }
        if (ColorKey != 0) {
            for (uint32_t& pixel : image.pixels) {
                if (pixel == ColorKey) {
                    pixel = 0;
                }
            }
        }
        try {
            if (width == image.width && height == image.height) {
                pixels.swap(image.pixels);
            } else {
                corvane::texture::ResizeBox(image.pixels.data(), image.width, image.height, width, height, pixels);
            }
            image.pixels = corvane::texture::PixelBuffer();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        top.pixels = pixels.data();
    }

    IDirect3DTexture9* created = nullptr;
    result = pDevice->CreateTexture(width, height, levels, Usage, format, Pool, &created, nullptr);
    if (FAILED(result)) {
        return result;
    }
    try {
        result = FillLevels(created, format, levels, top, width, height);
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *ppTexture = created;
    return D3D_OK;
}
