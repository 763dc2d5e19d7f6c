// D3DX textures from image files: BMP, TGA, PNG, JPEG and DDS, scaled to the requested
// size, given the requested mip levels (box filter) and converted to the requested format.
#pragma once

#if !defined(CORVANE_D3DX9_H_INSIDE) && !defined(CORVANE_INSIDE_D3DX9_TEXTURE)
#error "platform/d3dx9/texture/texture.h is part of platform/d3dx9.h: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"

// "Take it from the file" for sizes, mip levels (a full chain), format, filters.
#define D3DX_DEFAULT ((UINT)-1)
// Width or height taken from the file without rounding to a power of two.
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
// Filter choices. Every filter is done with a box filter; the value is accepted and ignored.
#define D3DX_FILTER_NONE 1
#define D3DX_FILTER_POINT 2
#define D3DX_FILTER_LINEAR 3
#define D3DX_FILTER_TRIANGLE 4
#define D3DX_FILTER_BOX 5

// The file could not be read as an image of a supported kind.
#define D3DXERR_INVALIDDATA MAKE_HRESULT(1, 0x877, 2905)

typedef enum _D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

struct tagPALETTEENTRY;
typedef struct tagPALETTEENTRY PALETTEENTRY;

// Creates a texture from the image file pSrcFile (opened through OpenFileForReading, so
// '\' or '/' and any letter case name it).
// - Width/Height: D3DX_DEFAULT or 0 takes the image's size rounded up to a power of two,
//   D3DX_DEFAULT_NONPOW2 the image's size; sizes are halved while above the device's
//   MaxTextureWidth/MaxTextureHeight. The image is box-filtered to the size chosen.
// - MipLevels: 0 or D3DX_DEFAULT gives a full chain, n gives min(n, full chain); each level
//   is the box-filtered half of the one above.
// - Format: D3DFMT_UNKNOWN or D3DX_DEFAULT takes the file's (DXT1/3/5 from DDS, else
//   A8R8G8B8 for images with alpha, X8R8G8B8 without); otherwise one of X8R8G8B8,
//   A8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, DXT1, DXT3, DXT5 (compressed here).
// - ColorKey: when not 0, pixels equal to it (as A8R8G8B8) become transparent black.
// - pSrcInfo, when given, receives the file's size, levels, format and kind; pPalette is
//   not used (no palettised formats are created).
// Returns D3D_OK with *ppTexture holding one reference for the caller;
// D3DERR_INVALIDCALL for a null device, file name or out pointer or an unsupported
// format; D3DXERR_INVALIDDATA for a missing, unreadable or undecodable file;
// E_OUTOFMEMORY; or the device's failure from CreateTexture or LockRect.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);
