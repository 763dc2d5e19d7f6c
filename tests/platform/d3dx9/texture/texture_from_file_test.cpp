// D3DXCreateTextureFromFileExA on a headless device: sizes, mip chains, formats, colour
// key, path matching and failures.
#include "platform/d3dx9/texture/dxt_codec.h"
#include "platform/d3dx9/texture/image_resize.h"
#include "platform/d3dx9/texture/pixel_convert.h"
#include "platform/d3dx9.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/HeadlessDeviceTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace corvane::testing;

namespace corvane::testing {
namespace {

// Loads image files through D3DXCreateTextureFromFileExA and checks the resulting textures or
// error codes. Many tests build a picture in memory, write it to the scratch folder as BMP, PNG,
// TGA or DDS, load it, and then compare the texture's description or locked texels with values
// worked out from the same picture. HalveWhole gives the reference mip levels, separately from the
// loader's own filtering. A texture that loads belongs to the test, which releases it before
// reusing the pointer.
class TextureLoad : public HeadlessDeviceTest {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return scratch.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // One size serves as both width and height, so D3DX_DEFAULT lets each side follow the file. A
    // key of 0 turns colour keying off.
    HRESULT Load(const std::string& path, UINT size, UINT levels, D3DFORMAT format, IDirect3DTexture9** texture,
                 D3DCOLOR key = 0)
    {
        return D3DXCreateTextureFromFileExA(device, path.c_str(), size, size, levels, 0, format, D3DPOOL_MANAGED,
                                            D3DX_DEFAULT, D3DX_DEFAULT, key, nullptr, nullptr, texture);
    }

    // Level `level` of an A8R8G8B8 or X8R8G8B8 texture.
    std::vector<uint32_t> ReadLevel(IDirect3DTexture9* texture, UINT level)
    {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked{};
        // EXPECT_EQ is used because the ASSERT macros return without a value and so cannot stand
        // in a function that returns the pixels.
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint32_t> pixels(desc.Width * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows are copied one at a time because the locked pitch may be wider than Width * 4,
            // while the returned vector is tightly packed.
            std::memcpy(&pixels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                        desc.Width * 4);
        }
        texture->UnlockRect(level);
        return pixels;
    }

    // Must stay declared before folder, whose initialiser calls scratch.Path(); members are
    // initialised in declaration order.
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
};

TEST_F(TextureLoad, RoundsSizesUpAndMakesTheRequestedLevels)
{
    const std::string path = Write("odd.bmp", MakeBmp(BmpKind::Bits24, SamplePicture(5, 3, 16)));
    struct Case {
        UINT levels;
        UINT expectedLevels;
    };
    // The 5x3 picture rounds up to 8x4, whose full chain is 8x4, 4x2, 2x1 and 1x1, so 4 levels.
    // Both 0 and D3DX_DEFAULT ask for the full chain, 20 is cut down to it, and 3 and 1 are taken
    // as given.
    for (Case c : {Case{3, 3}, Case{0, 4}, Case{D3DX_DEFAULT, 4}, Case{1, 1}, Case{20, 4}}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(Load(path, D3DX_DEFAULT, c.levels, D3DFMT_X8R8G8B8, &texture), D3D_OK);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 8u);
        EXPECT_EQ(desc.Height, 4u);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(texture->GetLevelCount(), c.expectedLevels);
        texture->Release();
    }
}

TEST_F(TextureLoad, MipLevelsAreBoxFilteredHalves)
{
    // 2x2 blocks of one colour each: level 1 holds exactly those colours.
    Picture picture{4, 4, {}};
    const uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            // Picks the colour by quadrant: x = 3, y = 1 gives 0 * 2 + 1 = 1, the green block.
            picture.pixels.push_back(colors[(y / 2) * 2 + x / 2]);
        }
    }
    const std::string path = Write("blocks.png", MakePng(picture, false));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(path, D3DX_DEFAULT, 3, D3DFMT_A8R8G8B8, &texture), D3D_OK);
    EXPECT_EQ(ReadLevel(texture, 0), picture.pixels);
    EXPECT_EQ(ReadLevel(texture, 1), std::vector<uint32_t>(colors, colors + 4));
    // Red, green and blue each meet the values 255, 0, 0 and 128 once, so (383 + 2) / 4 = 96,
    // which is 0x60. Alpha stays at (1020 + 2) / 4 = 255.
    EXPECT_EQ(ReadLevel(texture, 2), std::vector<uint32_t>{0xFF606060});
    texture->Release();
}

// The next level made from the whole of this one: 2x2 box averages rounded (sum + 2) / 4, an
// odd last row or column left out, a side of 1 averaged along the other side alone.
std::vector<uint32_t> HalveWhole(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    // Integer halving drops the odd column: 515 wide gives 257, which reads columns 0 to 513 and
    // leaves 514 out. The floor of 1 keeps a chain going after one side has run down.
    const uint32_t halfWidth = std::max(1u, width / 2), halfHeight = std::max(1u, height / 2);
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < halfHeight; ++y) {
        for (uint32_t x = 0; x < halfWidth; ++x) {
            // The clamp only matters when the side is 1. Both samples then fall on the same texel,
            // and (2a + 2b + 2) / 4 equals the two-texel average (a + b + 1) / 2.
            const uint32_t x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
            const uint32_t y0 = 2 * y, y1 = std::min(2 * y + 1, height - 1);
            uint32_t pixel = 0;
            // Channels are summed apart so that no carry spills into a neighbour. The largest
            // result is (4 * 255 + 2) / 4 = 255, which still fits its byte.
            for (int shift = 0; shift < 32; shift += 8) {
                const auto channel = [&](uint32_t px, uint32_t py) { return (pixels[py * width + px] >> shift) & 255; };
                pixel |= ((channel(x0, y0) + channel(x1, y0) + channel(x0, y1) + channel(x1, y1) + 2) / 4) << shift;
            }
            out.push_back(pixel);
        }
    }
    return out;
}

TEST_F(TextureLoad, LevelsSpanningManyRowBandsMatchWholeLevelFiltering)
{
    // Several bands of rows per level at 600, 1024 and 1030 wide, with detail down to single
    // pixels so any row or band put out of place changes the halved levels; alpha varies too.
    // Large levels are halved in the bands of the level above them, down two levels at 1030
    // with an odd 515 between.
    // DDS files of 32-bit pixels go straight into A8R8G8B8 and X8R8G8B8 levels of their own
    // size (an X8R8G8B8 file's alpha bytes carry nothing and read as opaque); the PNG and the
    // scaled sizes are decoded first. Every way gives the levels of converting and halving the
    // decoded image whole.
    Picture picture{600, 500, {}};
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            // Red and green below repeat every 256 columns and rows, so the hash bits in alpha and
            // blue tell apart places they would make equal. The unsigned products wrap, which is
            // well defined.
            const uint32_t hash = (x * 2654435761u) ^ (y * 40503u + (x >> 3) * 977u);
            picture.pixels.push_back((hash >> 5 & 255) << 24 | (x & 255) << 16 | (y & 255) << 8 | (hash >> 13 & 255));
        }
    }
    std::vector<uint8_t> stored(picture.pixels.size() * 4);
    // On a little-endian machine this lays each pixel out as blue, green, red, alpha, the byte
    // order of the A8R8G8B8 file.
    std::memcpy(stored.data(), picture.pixels.data(), stored.size());
    // The alpha mask is 0, yet the file gets the same stored bytes as argb.dds, varying fourth
    // byte included. A loader that copied that byte into an A8R8G8B8 level would not match the
    // opaque picture.
    const DdsLayout xrgb{0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0}};
    Picture opaque = picture;
    for (uint32_t& pixel : opaque.pixels) {
        pixel |= 0xFF000000u;
    }
    struct File {
        std::string path;
        const Picture* decoded;
    };
    // Each file is paired with the pixels it should decode to. The pointers refer to picture and
    // opaque above, which outlive the loop.
    const File files[] = {
        {Write("bands.png", MakePng(picture, false)), &opaque},
        {Write("argb.dds", MakeDds(picture.width, picture.height, 0, stored, 1)), &picture},
        {Write("xrgb.dds", MakeDdsUncompressed(picture.width, picture.height, xrgb, stored)), &opaque},
    };
    struct Case {
        UINT size;
        UINT width;
        UINT height;
    };
    for (const File& file : files) {
        // The first case keeps the file's 600x500, the second rounds each side up to a power of
        // two, and the third names a size that is neither.
        for (Case c : {Case{D3DX_DEFAULT_NONPOW2, 600, 500}, Case{D3DX_DEFAULT, 1024, 512}, Case{1030, 1030, 1030}}) {
            std::vector<uint32_t> reference = file.decoded->pixels;
            // Only scaled cases go through ResizeBox. At 600x500 the reference is the source
            // picture itself, so that case does not depend on the resizer.
            if (c.width != picture.width || c.height != picture.height) {
                corvane::texture::PixelBuffer resized;
                corvane::texture::ResizeBox(reference.data(), picture.width, picture.height, c.width, c.height,
                                            resized);
                reference.assign(resized.begin(), resized.end());
            }
            for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
                SCOPED_TRACE(file.path + " format " + std::to_string(format) + " at " + std::to_string(c.width));
                const UINT bytesPerTexel = format == D3DFMT_R5G6B5 ? 2 : 4;
                IDirect3DTexture9* texture = nullptr;
                ASSERT_EQ(Load(file.path, c.size, 3, format, &texture), D3D_OK);
                // The reference stays in 32 bits down the whole chain and is converted afresh for
                // each level. R5G6B5 levels are thus expected to come from full-precision pixels,
                // not from halving texels already cut to 5 or 6 bits.
                std::vector<uint32_t> level = reference;
                UINT width = c.width, height = c.height;
                for (UINT index = 0; index < 3; ++index) {
                    D3DSURFACE_DESC desc{};
                    texture->GetLevelDesc(index, &desc);
                    ASSERT_EQ(desc.Width, width);
                    ASSERT_EQ(desc.Height, height);
                    std::vector<uint8_t> expected(size_t{width} * height * bytesPerTexel);
                    // The expected rows are packed without padding, while the texture has its own
                    // pitch. The comparison below therefore steps through each with its own stride
                    // and looks only at the texel bytes of a row.
                    corvane::texture::ConvertPixels(format, level.data(), width, height, expected.data(),
                                                    width * bytesPerTexel);
                    D3DLOCKED_RECT locked{};
                    ASSERT_EQ(texture->LockRect(index, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                    // Wrong rows are counted and reported once per level, as a misplaced band
                    // would otherwise print a failure for each of its rows.
                    UINT wrongRows = 0, firstWrongRow = 0;
                    for (UINT y = 0; y < height; ++y) {
                        // The && makes the increment run only for a row that differs, and the
                        // post-increment equals 0 only for the first such row, so firstWrongRow is
                        // set once.
                        if (std::memcmp(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                                        &expected[size_t{y} * width * bytesPerTexel], width * bytesPerTexel) != 0 &&
                            wrongRows++ == 0) {
                            firstWrongRow = y;
                        }
                    }
                    texture->UnlockRect(index);
                    EXPECT_EQ(wrongRows, 0u) << "level " << index << ", first at row " << firstWrongRow;
                    // Halved from the reference, not from the texels read back, so an error in one
                    // level does not carry into what the next is expected to hold. At 1030 the
                    // sides go 1030, 515, 257.
                    level = HalveWhole(level, width, height);
                    width = std::max(1u, width / 2);
                    height = std::max(1u, height / 2);
                }
                texture->Release();
            }
        }
    }
}

TEST_F(TextureLoad, ConvertsToEveryRequestedFormat)
{
    const std::string path = Write("fmt.tga", MakeTga(TgaKind::Bits32TopDown, SamplePicture(8, 8, 16)));
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                             D3DFMT_A4R4G4B4, D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        IDirect3DTexture9* texture = nullptr;
        // Three levels of an 8x8 picture end at 2x2, so the DXT formats also have to fill a level
        // smaller than their 4x4 block.
        ASSERT_EQ(Load(path, D3DX_DEFAULT, 3, format, &texture), D3D_OK) << format;
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, format);
        texture->Release();
    }
    IDirect3DTexture9* texture = nullptr;
    // A format the loader does not produce is refused with D3DERR_INVALIDCALL, not replaced by a
    // near one, and no texture is handed out.
    EXPECT_EQ(Load(path, D3DX_DEFAULT, 3, D3DFMT_R8G8B8, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(TextureLoad, CompressesToDxt3WithinItsError)
{
    Picture picture{8, 8, {}};
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            // Red climbs by 30 per column as blue falls by 30 and green stays at 0x40. The four
            // colours across a block are thus evenly spaced on one line, which is what a DXT
            // block's two end colours and two in-between ones can express. Alpha changes only by
            // row, from 0 to 224.
            picture.pixels.push_back((y * 32) << 24 | (x * 30) << 16 | 0x4000 | (255 - x * 30));
        }
    }
    const std::string path = Write("ramp.tga", MakeTga(TgaKind::Bits32TopDown, picture));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(path, D3DX_DEFAULT, 1, D3DFMT_DXT3, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> decoded(64);
    // Decoding happens while the level is still locked, since pBits is valid only until
    // UnlockRect. For a DXT level the pitch spans a row of 4x4 blocks, not a row of pixels.
    corvane::texture::DecodeDxtImage(corvane::texture::DxtKind::Dxt3, static_cast<const uint8_t*>(locked.pBits),
                                     locked.Pitch, 8, 8, decoded.data());
    texture->UnlockRect(0);
    texture->Release();
    for (size_t i = 0; i < 64; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The casts to int keep the difference signed; unsigned subtraction would wrap when
            // the decoded value is the smaller. The limit of 8 is what DXT3's 4-bit alpha needs:
            // its steps are 17 apart, so 128 in row 4 is stored at best as 8 * 17 = 136.
            EXPECT_LE(std::abs(static_cast<int>((decoded[i] >> shift) & 255) -
                               static_cast<int>((picture.pixels[i] >> shift) & 255)),
                      8)
                << i << " channel " << shift;
        }
    }
}

TEST_F(TextureLoad, ColourKeyMakesMatchingPixelsTransparent)
{
    Picture picture{2, 1, {0xFFFF00FF, 0xFF123456}};
    const std::string path = Write("key.bmp", MakeBmp(BmpKind::Bits24, picture));
    IDirect3DTexture9* texture = nullptr;
    // The key is compared with alpha included. A 24-bit BMP has no alpha and its pixels read as
    // opaque, so the key must carry 0xFF on top to match.
    ASSERT_EQ(Load(path, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8, &texture, 0xFFFF00FF), D3D_OK);
    // A matching pixel loses its colour as well as its alpha, becoming 0 throughout, and its
    // neighbour is left as it was.
    EXPECT_EQ(ReadLevel(texture, 0), (std::vector<uint32_t>{0x00000000, 0xFF123456}));
    texture->Release();
}

TEST_F(TextureLoad, FindsFilesWhateverTheirCaseAndSeparators)
{
    const std::string lobby = std::string(CORVANE_SHARED_DIR) + "/data/x/dxsdk/LobbyXNeg.jpg";
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(lobby, D3DX_DEFAULT, 3, D3DFMT_DXT3, &texture), D3D_OK);
    texture->Release();
    // Backslashes and capitals follow the shared folder's own path, so the lookup must handle both
    // together.
    const std::string dds = std::string(CORVANE_SHARED_DIR) + "\\data\\x\\dxsdk\\SKY_V2B_TEX.DDS";
    ASSERT_EQ(Load(dds, D3DX_DEFAULT, 3, D3DFMT_UNKNOWN, &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // D3DFMT_UNKNOWN asks the loader to choose the format, and the texture must then report a real
    // one.
    EXPECT_NE(desc.Format, D3DFMT_UNKNOWN);
    texture->Release();
}

TEST_F(TextureLoad, FailsCleanlyForMissingCorruptAndNullInput)
{
    std::vector<uint8_t> corrupt = MakePng(SamplePicture(4, 4, 16), true);
    // Half of a valid PNG still begins like one, so the failure has to be noticed during decoding
    // and not from the first bytes.
    corrupt.resize(corrupt.size() / 2);
    const std::string truncated = Write("cut.png", corrupt);
    const std::string garbage = Write("noise.tga", std::vector<uint8_t>(40, 0xEE));
    // A non-null junk value, never dereferenced, shows that the loader itself clears the output
    // when it fails.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(Load((folder / "missing.bmp").string(), D3DX_DEFAULT, 3, D3DFMT_X8R8G8B8, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(Load(truncated, D3DX_DEFAULT, 3, D3DFMT_X8R8G8B8, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(Load(garbage, D3DX_DEFAULT, 3, D3DFMT_X8R8G8B8, &texture), D3DXERR_INVALIDDATA);
    // An empty texture name joined to a folder names the folder itself.
    EXPECT_EQ(Load(folder.string() + "/", D3DX_DEFAULT, 3, D3DFMT_X8R8G8B8, &texture), D3DXERR_INVALIDDATA);
    // The file here is corrupt as well, yet the result is D3DERR_INVALIDCALL and not
    // D3DXERR_INVALIDDATA: a null device takes precedence over what the file holds.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, truncated.c_str(), 0, 0, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, 0,
                                           0, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device, nullptr, 0, 0, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, 0, 0, 0,
                                           nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

} // namespace
} // namespace corvane::testing
