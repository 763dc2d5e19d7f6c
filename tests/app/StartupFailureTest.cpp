// Start-ups that fail: the viewer ends without a window or a Direct3D object left, and the
// program says what failed and exits with a failure status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "platform/d3d9/testing.h"
#include "platform/win32/headless/headless_script.h"
#include "resources/Resources.h"
#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// Starts the viewer where its start-up file is missing or unreadable, first inside the test
// process and then as a separate program. The tests make a scratch folder the current one, so that
// the relative name of the start-up file leads there. TearDown goes back to the previous folder
// before the members are destroyed, so the process has left the scratch folder by the time its
// object goes.
class StartupFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramResources(&kProgramResources);
        HeadlessReset();
        previousFolder = std::filesystem::current_path();
    }
    void TearDown() override { std::filesystem::current_path(previousFolder); }

    std::filesystem::path previousFolder;
    ScratchFolder folder;
};

TEST_F(StartupFailureTest, WithoutTheStartUpFileNothingIsLeftAndNoMessageIsShown)
{
    std::filesystem::current_path(folder.Path());
    // Baselines are taken first, so that objects or windows already there are not blamed on this
    // start-up.
    const unsigned live = D3D9LiveObjectCount();
    const size_t windows = HeadlessTopLevelWindows().size();
    Application application;
    EXPECT_FALSE(application.InitInstance(GetModuleHandleA(nullptr), "", SW_SHOWDEFAULT));
    ASSERT_NE(application.StartupFailure(), nullptr);
    EXPECT_NE(std::string(application.StartupFailure()).find("car.x"), std::string::npos);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    EXPECT_EQ(HeadlessTopLevelWindows().size(), windows);
    // The application object is still alive here, so the failed InitInstance must have released
    // everything itself and not left it to the destructor.
    EXPECT_EQ(D3D9LiveObjectCount(), live);
    EXPECT_EQ(application.window, nullptr);
    EXPECT_EQ(application.fileName, nullptr);
}

TEST_F(StartupFailureTest, AStartUpFileNeitherLoaderReadsFailsTheSameWay)
{
    // The header is that of a text .x file but the content is not, so the failure must come from
    // reading the body.
    folder.Write("Data/car.x", "xof 0302txt 0032\nnot a mesh at all {");
    std::filesystem::current_path(folder.Path());
    Application application;
    EXPECT_FALSE(application.InitInstance(GetModuleHandleA(nullptr), "", SW_SHOWDEFAULT));
    EXPECT_NE(application.StartupFailure(), nullptr);
}

// The real program, run as a user would start it, in a folder without Data\car.x.
TEST_F(StartupFailureTest, TheProgramSaysWhatFailedAndExitsWithAFailureStatus)
{
    const std::string command =
        "cd '" + folder.Path().string() + "' && CORVANE_BACKEND=headless '" + CORVANE_VIEWER + "' 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char line[512];
    // A line longer than 511 characters arrives in pieces, which are joined again here.
    while (std::fgets(line, sizeof line, output)) {
        text += line;
    }
    const int status = pclose(output);
    // The exit status can be read only from a process that ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    // Error output was joined to standard output by the command, so the whole text must match and
    // no other message may appear.
    EXPECT_EQ(text, "corvane: Data\\car.x could not be loaded as a world file or an .x file\n");
}

} // namespace
} // namespace corvane::testing
