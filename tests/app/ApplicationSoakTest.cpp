// The viewer kept running through many device losses and many files: it keeps drawing
// the scene as before and ends with no Direct3D object alive (the fixture checks) and,
// in the sanitizer build, no leak.
#include "tests/app/ApplicationFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/testing.h"
#include "platform/win32/headless/headless_script.h"

namespace corvane::testing {
namespace {

// Every file under the folders, in a fixed order.
std::vector<std::string> FilesUnder(const std::vector<std::filesystem::path>& folders)
{
    std::vector<std::string> files;
    for (const auto& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(ApplicationTest, AThousandDeviceLossesEachResetLeaveTheSceneDrawnAsBefore)
{
    Frames(1);
    const int drawn = DrawnPixels(Picture("soak-before"));
    ASSERT_GT(drawn, 0);
    for (int loss = 1; loss <= 1000; ++loss) {
        ASSERT_EQ(D3D9ForceDeviceLoss(app->device, FALSE), D3D_OK);
        Frames(1);
        ASSERT_TRUE(app->deviceLost) << loss;
        Frames(1);
        ASSERT_FALSE(app->deviceLost) << loss;
        if (loss % 100 == 0) {
            // The wheels turn between pictures; the car covers the same ground.
            const int now = DrawnPixels(Picture("soak-loss-" + std::to_string(loss)));
            EXPECT_NEAR(now, drawn, drawn / 20) << loss;
        }
    }
}

TEST_F(ApplicationTest, AHundredFileOpensOverEveryFileAUserCouldPick)
{
    const std::vector<std::string> files =
        FilesUnder({std::string(CORVANE_SHARED_DIR) + "/data/x", std::string(CORVANE_SOURCE_DIR) + "/Data"});
    ASSERT_FALSE(files.empty());
    for (int open = 0; open < 100; ++open) {
        const std::string& path = files[static_cast<size_t>(open) % files.size()];
        HeadlessQueueOpenFileAnswer(path.c_str(), 1);
        Command(ID_FILE_OPEN);
        Frames(1);
        ASSERT_NE(app->fileName, nullptr);
        // Either the file is on show now, or the one before it still is.
        EXPECT_TRUE(app->scene.objectCount > 0 || app->scene.skyBox.GetNumFaces() > 0) << path;
    }
    HeadlessQueueOpenFileAnswer((std::string(CORVANE_SOURCE_DIR) + "/Data/car.x").c_str(), 1);
    Command(ID_FILE_OPEN);
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("soak-files-end")), 0);
}

} // namespace
} // namespace corvane::testing
