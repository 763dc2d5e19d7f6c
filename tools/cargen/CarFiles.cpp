// The car's files: the model text and the textures in the three image formats the
// viewer reads, so that its start-up load uses each decoder.
#include "tools/cargen/CarFiles.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tools/cargen/CarModel.h"
#include "tools/cargen/CarTextures.h"

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    // The file is closed on every way out, and a failed open is not, since unique_ptr skips its
    // deleter for null. Binary mode keeps line ends as they are in text.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The flush makes a late write error, such as a full disk, count as failure; the result of
    // fclose is lost in the deleter.
    return file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && std::fflush(file.get()) == 0;
}

} // namespace

std::vector<std::string> CarFileNames() { return {"car.x", CAR_PAINT_TEXTURE, CAR_LIGHTS_TEXTURE, CAR_WHEEL_TEXTURE}; }

bool WriteCarFiles(const std::string& folder, std::string* failedFile)
{
    auto path = [&](const std::string& name) { return (std::filesystem::path(folder) / name).string(); };
    // Returns false so that callers can report and leave in one statement; a null failedFile is
    // accepted.
    auto fail = [&](const std::string& name) {
        if (failedFile) {
            *failedFile = path(name);
        }
        return false;
    };
    if (!WriteText(path("car.x"), WriteXFileText(BuildCarModel()))) {
        return fail("car.x");
    }
    if (!WriteJpegFile(path(CAR_PAINT_TEXTURE), CarPaintImage(), 90)) {
        return fail(CAR_PAINT_TEXTURE);
    }
    if (!WriteBmpFile(path(CAR_LIGHTS_TEXTURE), CarLightsImage())) {
        return fail(CAR_LIGHTS_TEXTURE);
    }
    if (!WritePngFile(path(CAR_WHEEL_TEXTURE), CarWheelImage())) {
        return fail(CAR_WHEEL_TEXTURE);
    }
    return true;
}
