// The sample world files and the textures they and their sky boxes name, in PNG, JPEG
// and BMP so that a world load uses each image decoder too.
#include "tools/worldgen/WorldFiles.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "tools/worldgen/SampleWorlds.h"
#include "tools/worldgen/WorldTextures.h"

namespace {

// Pairs each output file name with a function that produces and writes its content, so one list
// serves both for naming the files and for writing them. The helpers wrap an image or world
// builder in such a function without running it. WorldFileNames therefore costs no drawing, while
// WriteWorldFiles runs the functions in list order and stops at the first failure.
struct OutputFile {
    std::string name;
    std::function<bool(const std::string& path)> write;
};

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // When fopen fails the pointer is null, fclose is not called and the result is false.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The flush hands buffered bytes over while an error can still be reported; the result of the
    // later fclose is not seen.
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
           std::fflush(file.get()) == 0;
}

std::function<bool(const std::string&)> Jpeg(RgbImage (*image)())
{
    return [image](const std::string& path) { return WriteJpegFile(path, image(), 90); };
}

std::function<bool(const std::string&)> Png(RgbImage (*image)())
{
    return [image](const std::string& path) { return WritePngFile(path, image()); };
}

std::function<bool(const std::string&)> Bmp(RgbImage (*image)())
{
    return [image](const std::string& path) { return WriteBmpFile(path, image()); };
}

std::function<bool(const std::string&)> SkySide(int side)
{
    // Captures the side number because, unlike the other image functions, SkySideImage takes an
    // argument.
    return [side](const std::string& path) { return WriteJpegFile(path, SkySideImage(side), 90); };
}

std::function<bool(const std::string&)> World(SampleWorld (*build)())
{
    return [build](const std::string& path) { return WriteBytes(path, WorldFileBytes(build())); };
}

std::vector<OutputFile> OutputFiles()
{
    // The names must match the ones the worlds refer to, and each extension its writer. The sky
    // sides are numbered as the horizon runs around, front, right, back, left, so that the hills
    // join at the edges.
    return {
        {"showroom.zol", World(&BuildShowroom)},
        {"terrain.zol", World(&BuildTerrain)},
        {"showroom_floor.png", Png(&ShowroomFloorImage)},
        {"showroom_wall.jpg", Jpeg(&ShowroomWallImage)},
        {"showroom_banner.bmp", Bmp(&ShowroomBannerImage)},
        {"sky_front.jpg", SkySide(0)},
        {"sky_right.jpg", SkySide(1)},
        {"sky_back.jpg", SkySide(2)},
        {"sky_left.jpg", SkySide(3)},
        {"sky_top.png", Png(&SkyTopImage)},
        {"sky_bottom.bmp", Bmp(&SkyBottomImage)},
        {"terrain_grass.jpg", Jpeg(&TerrainGrassImage)},
        {"terrain_dirt.png", Png(&TerrainDirtImage)},
    };
}

} // namespace

std::vector<std::string> WorldFileNames()
{
    std::vector<std::string> names;
    for (const OutputFile& file : OutputFiles()) {
        names.push_back(file.name);
    }
    return names;
}

bool WriteWorldFiles(const std::string& folder, std::string* failedFile)
{
    for (const OutputFile& file : OutputFiles()) {
        std::string path = (std::filesystem::path(folder) / file.name).string();
        if (!file.write(path)) {
            // failedFile may be null, and it is left alone on success. Files written before the
            // failure stay in the folder.
            if (failedFile) {
                *failedFile = path;
            }
            return false;
        }
    }
    return true;
}
