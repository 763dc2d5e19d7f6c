// The viewer from start-up to the end of the message loop: the window, the first picture,
// the caption, the ways to quit, and Shutdown.
#include "tests/app/ApplicationFixture.h"

#include <cmath>
#include <functional>
#include <cstring>
#include <string>

#include "platform/win32/headless/headless_script.h"

namespace corvane::testing {
namespace {

// Follows one viewer from its first window to Shutdown. The early tests check the state that
// start-up leaves: window size, menu marks, camera and file. The later ones draw frames on the
// manual clock, end the message loop in several ways, and give the viewer settings it cannot use.
// Tests that call Run let the viewer handle its own messages, while the others go through the
// fixture's Pump and Frames.
std::string Caption(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

TEST_F(ApplicationTest, StartsWindowedWithTheMenuSolidAndOrbitMarked)
{
    EXPECT_EQ(Caption(app->window), "Corvane");
    RECT frame{};
    GetWindowRect(app->window, &frame);
    EXPECT_EQ(frame.right - frame.left, 400);
    EXPECT_EQ(frame.bottom - frame.top, 400);
    EXPECT_TRUE(app->settings.windowed);
    EXPECT_EQ(GetMenu(app->window), app->menu);
    EXPECT_TRUE(Checked(app->menu, ID_FILLMODE_SOLID));
    EXPECT_FALSE(Checked(app->menu, ID_FILLMODE_WIREFRAME));
    EXPECT_TRUE(Checked(app->menu, ID_CAMERA_ORBIT));
    EXPECT_FALSE(Checked(app->menu, ID_CAMERA_FIRSTPERSON));

    RECT client{};
    GetClientRect(app->window, &client);
    // The 400 by 400 above is the outer size with border, caption and menu bar. The viewport must
    // match the client area inside it, or the picture would be stretched.
    EXPECT_EQ(app->viewportWidth, client.right - client.left);
    EXPECT_EQ(app->viewportHeight, client.bottom - client.top);
    EXPECT_EQ(app->camera->viewport.Height, static_cast<DWORD>(client.bottom - client.top));
}

TEST_F(ApplicationTest, StartsWithTheOrbitViewOfTheCar)
{
    ASSERT_NE(app->camera, nullptr);
    EXPECT_EQ(app->camera->GetMode(), CAMERA_MODE_ORBIT);
    EXPECT_EQ(app->player.cameraOffset, D3DXVECTOR3(0.0f, 0.0f, -40.0f));
    EXPECT_FLOAT_EQ(app->player.pitch, 45.0f);
    EXPECT_FLOAT_EQ(app->player.yaw, 350.0f);
    EXPECT_FLOAT_EQ(app->camera->fov, 70.0f);
    EXPECT_FLOAT_EQ(app->camera->nearPlane, 1.01f);
    EXPECT_FLOAT_EQ(app->camera->farPlane, 10000.0f);
    EXPECT_EQ(app->scene.modelCount, 1u);
    EXPECT_STREQ(app->fileName, "Data\\car.x");
}

TEST_F(ApplicationTest, FirstFrameShowsTheCarInTheMiddleOfTheBackground)
{
    Frames(1);
    const BackBufferImage picture = Picture("startup");
    ASSERT_EQ(picture.width, static_cast<uint32_t>(app->viewportWidth));
    const int w = static_cast<int>(picture.width);
    const int h = static_cast<int>(picture.height);
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        // Pixels are stored row by row from the top left, so the last corner is at (h - 1) * w + w
        // - 1.
        EXPECT_EQ(picture.pixels[y * w + x], kBackground) << x << "," << y;
    }

    // The painted body is red, and the car sits around the middle of the picture.
    int red = 0;
    long sumX = 0, sumY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t pixel = picture.pixels[y * w + x];
            // Each pixel is 0xRRGGBB. The background 0x79D3FF splits into 121, 211 and 255; its
            // red is below its green and blue, so it never counts as car.
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            if (r > g + 60 && r > b + 60) {
                ++red;
                sumX += x;
                sumY += y;
            }
        }
    }
    // At least one pixel in a hundred must be red. The assertion also ends the test before the
    // averages below could divide by zero.
    ASSERT_GT(red, w * h / 100);
    // The average position of the red pixels stands for the car's centre. In a picture 384 wide it
    // must lie within 48 pixels of 192.
    EXPECT_NEAR(static_cast<double>(sumX) / red, w / 2.0, w / 8.0);
    EXPECT_NEAR(static_cast<double>(sumY) / red, h / 2.0, h / 6.0);
}

TEST_F(ApplicationTest, CaptionShowsTheFrameRateOnceAFullSecondHasPassed)
{
    // 95 frames of 10 ms are 950 ms, just short of the second after which a rate is shown.
    Frames(95, 10);
    EXPECT_EQ(Caption(app->window), "Corvane");
    // Now 1100 ms have passed, so one full second has been counted. Whether the frame on its
    // boundary belongs to it decides between 100 and 101.
    Frames(15, 10);
    const std::string steady = Caption(app->window);
    EXPECT_TRUE(steady == "Corvane : 100 FPS" || steady == "Corvane : 101 FPS") << steady;

    // The second under way at the change mixes frames of 10 ms and 20 ms. 2400 ms are enough for
    // it to end and for a whole second of 20 ms frames to follow, which gives 50 or 51.
    Frames(120, 20);
    const std::string slower = Caption(app->window);
    EXPECT_TRUE(slower == "Corvane : 50 FPS" || slower == "Corvane : 51 FPS") << slower;
    EXPECT_EQ(app->lastFrameRate, app->timer.GetFrameRate());
}

TEST_F(ApplicationTest, EscapeFileExitAndTheCloseBoxEachEndTheLoopWithZero)
{
    const std::function<void(Application&)> ways[] = {
        [](Application& a) { HeadlessInjectKey(a.window, VK_ESCAPE, true); },
        [](Application& a) { HeadlessInjectMenuCommand(a.window, ID_FILE_EXIT); },
        [](Application& a) { HeadlessInjectClose(a.window); },
    };
    // The same viewer runs all three times, so each way to quit must leave it able to enter the
    // loop again.
    for (const auto& way : ways) {
        way(*app);
        EXPECT_EQ(app->Run(), 0);
        // File > Exit and the close box only ask to quit: the window stays until Shutdown.
        EXPECT_TRUE(IsWindow(app->window));
    }
}

TEST_F(ApplicationTest, RunDrawsFramesUntilItsLimit)
{
    // No quit message is waiting here; the loop ends because its three frames are drawn, and that
    // too returns 0.
    EXPECT_EQ(app->Run(3), 0);
    EXPECT_GT(DrawnPixels(Picture("run")), 0);
}

TEST_F(ApplicationTest, ADeviceTheViewerCannotUseEndsTheProgramAtTheNextRenderStateChange)
{
    struct Case {
        const char* name;
        D3DDEVTYPE deviceType;
        D3DFORMAT displayFormat;
        const char* message; // null: none
    };
    // Kept so that each case changes just its own field, and so that the viewer has usable
    // settings again at the end.
    const ModeSettings working = app->settings.windowedSettings;
    const Case cases[] = {
        {"capabilities that cannot be read", D3DDEVTYPE_SW, working.displayMode.Format, nullptr},
        {"no texture format on the display", working.deviceType, D3DFMT_A8, "No valid texture formats could be found."},
    };
    for (const Case& c : cases) {
        HeadlessReset();
        // Pump never clears this flag, so without the reset the second case would pass on the quit
        // of the first.
        quit = false;
        app->settings.windowedSettings.deviceType = c.deviceType;
        app->settings.windowedSettings.displayMode.Format = c.displayFormat;
        // The device itself is unchanged. The command makes the viewer set its render states
        // again, and it then looks up the altered settings and posts the quit message that Pump
        // meets.
        Command(ID_FILLMODE_WIREFRAME);
        EXPECT_TRUE(quit) << c.name;
        if (c.message) {
            ASSERT_EQ(HeadlessMessageBoxes().size(), 1u) << c.name;
            EXPECT_EQ(HeadlessMessageBoxes()[0].text, c.message);
            EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "Error.");
            EXPECT_EQ(HeadlessMessageBoxes()[0].type, MB_ICONERROR);
        } else {
            EXPECT_TRUE(HeadlessMessageBoxes().empty()) << c.name;
        }
        app->settings.windowedSettings = working;
    }
}

TEST_F(ApplicationTest, ShutdownReleasesEverythingAndCanRunAgain)
{
    // The handle is copied first, so the check after Shutdown does not depend on what app->window
    // holds by then.
    const HWND window = app->window;
    app->Shutdown();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app->device, nullptr);
    EXPECT_EQ(app->d3d, nullptr);
    EXPECT_EQ(app->menu, nullptr);
    EXPECT_EQ(app->fileName, nullptr);
    EXPECT_EQ(app->scene.device, nullptr);
    // A second call finds the pointers already null and must still report success.
    EXPECT_TRUE(app->Shutdown());
}

} // namespace
} // namespace corvane::testing
