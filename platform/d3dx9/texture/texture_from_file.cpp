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

// A level being filled: its size, its locked memory, and where the next level's pixels go
// (null for the texture's last level).
struct LevelTarget {
    UINT width = 0;
    UINT height = 0;
    uint8_t* dest = nullptr;
    size_t pitch = 0;
    uint32_t* next = nullptr;
};

// Writes rows [y, y + rows) of a level into its locked memory and, unless next is null, halves
// their pairs into the next level's rows from y / 2. Rows start on a 4x4 block row. Stored
// rows need dest rows packed (pitch width * 4).
void ConvertAndHalveRows(D3DFORMAT format, const LevelSource& source, const LevelTarget& level, UINT y, UINT rows)
{
    const size_t first = static_cast<size_t>(y) * level.width, count = static_cast<size_t>(rows) * level.width;
    const uint32_t* pixels = source.pixels + first;
    if (source.pixels == nullptr) {
        uint32_t* stored = reinterpret_cast<uint32_t*>(level.dest) + first;
        std::memcpy(stored, source.storedRows + first * 4, count * 4);
        if (source.opaque || format == D3DFMT_X8R8G8B8) {
            for (size_t i = 0; i < count; ++i) {
                stored[i] |= 0xFF000000u;
            }
        }
        pixels = stored;
    } else {
        corvane::texture::ConvertPixels(format, pixels, level.width, rows,
                                        level.dest + (IsBlockFormat(format) ? y / 4 : y) * level.pitch, level.pitch);
    }
    // A level one row high halves along its width alone; otherwise an odd last row has no
    // share in the next level.
    const UINT pairedRows = level.height == 1 ? 1 : rows & ~1u;
    if (level.next != nullptr && pairedRows > 0) {
        corvane::texture::HalveBox(pixels, level.width, pairedRows,
                                   level.next + static_cast<size_t>(y / 2) * std::max(1u, level.width / 2));
    }
}

// How many levels from one of width x height share its bands: those after it while they are
// large enough to spread over the cores and the level above them pairs its rows.
UINT GroupSize(UINT levels, UINT width, UINT height)
{
    UINT count = 1;
    while (count < levels && height >= 2 && size_t{std::max(1u, width / 2)} * (height / 2) >= kParallelPixels) {
        width = std::max(1u, width / 2);
        height /= 2;
        ++count;
    }
    return count;
}

// Fills a group of levels, each made from the one before, a band of the first level's rows at
// a time: the band is written and halved, the rows it made in the next level are written and
// halved in turn while still in cache, and so down the group; bands go to every core. Bands
// are whole rows of 4x4 blocks and pairs of rows at every level of the group, so the result
// is that of converting and halving each level whole.
void ConvertAndHalveGroup(D3DFORMAT format, const LevelSource& top, const LevelTarget* group, UINT count)
{
    constexpr size_t kBandBytes = 32 * 1024;
    const UINT width = group[0].width, height = group[0].height;
    const UINT unit = 4u << (count - 1);
    const UINT bandRows = std::max(unit, static_cast<UINT>(kBandBytes / (size_t{width} * 4)) / unit * unit);
    const size_t bands = (height + bandRows - 1) / bandRows;
    const auto band = [&](size_t index) {
        UINT y = static_cast<UINT>(index) * bandRows;
        UINT rows = std::min(bandRows, height - y);
        LevelSource source = top;
        for (UINT level = 0; level < count && rows > 0; ++level) {
            ConvertAndHalveRows(format, source, group[level], y, rows);
            source = LevelSource{group[level].next};
            y /= 2;
            rows /= 2;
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

// Unlocks levels [first, end) of the texture; the first failure, if any.
HRESULT UnlockLevels(IDirect3DTexture9* texture, UINT first, UINT end)
{
    HRESULT result = D3D_OK;
    for (UINT level = first; level < end; ++level) {
        const HRESULT unlocked = texture->UnlockRect(level);
        if (SUCCEEDED(result)) {
            result = unlocked;
        }
    }
    return result;
}

// Fills every level from the top one, a group of levels at a time.
HRESULT FillLevels(IDirect3DTexture9* texture, D3DFORMAT format, UINT levels, LevelSource top, UINT width, UINT height)
{
    std::vector<LevelTarget> targets(levels);
    std::vector<corvane::texture::PixelBuffer> halves(levels - 1);
    for (UINT level = 0; level < levels; ++level) {
        targets[level].width = width;
        targets[level].height = height;
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        if (level + 1 < levels) {
            halves[level].resize(size_t{width} * height);
            targets[level].next = halves[level].data();
        }
    }
    corvane::texture::PixelBuffer copy;
    LevelSource source = top;
    for (UINT first = 0; first < levels;) {
        const UINT end = first + GroupSize(levels - first, targets[first].width, targets[first].height);
        for (UINT level = first; level < end; ++level) {
            D3DLOCKED_RECT locked{};
            const HRESULT result = texture->LockRect(level, &locked, nullptr, 0);
            if (FAILED(result)) {
                UnlockLevels(texture, first, level);
                return result;
            }
            targets[level].dest = static_cast<uint8_t*>(locked.pBits);
            targets[level].pitch = static_cast<size_t>(locked.Pitch);
        }
        const LevelTarget& head = targets[first];
        if (source.pixels == nullptr && head.pitch != size_t{head.width} * 4) {
            // Rows the level does not pack: the stored pixels go through a copy of their own.
            copy.resize(size_t{head.width} * head.height);
            std::memcpy(copy.data(), source.storedRows, copy.size() * 4);
            if (source.opaque) {
                for (uint32_t& pixel : copy) {
                    pixel |= 0xFF000000u;
                }
            }
            source.pixels = copy.data();
        }
        ConvertAndHalveGroup(format, source, &head, end - first);
        const HRESULT result = UnlockLevels(texture, first, end);
        if (FAILED(result)) {
            return result;
        }
        source = LevelSource{targets[end - 1].next};
        first = end;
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
