// The real corvane program on a real X display, started as scripts/run starts it and used
// as a user would: the car on show, File > Open through the menu and the GTK file chooser,
// Wireframe through the menu's mnemonics, a drag with the mouse, Shift+Return to fill the
// screen and back, and Esc to end. Screenshots stay in gui-artifacts/ for a look by eye.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GuiSession.h"

namespace corvane::testing {
namespace {

constexpr uint32_t kBackground = 0x79D3FF;

// What a shell command prints.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

bool Eventually(const std::function<bool()>& holds, std::chrono::seconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// An area of the screen as 0xRRGGBB pixels.
struct Area {
    Rect rect;
    std::vector<uint32_t> pixels;

    int Count(const std::function<bool(int r, int g, int b)>& kind) const
    {
        int count = 0;
        for (uint32_t pixel : pixels) {
            count += kind((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
        return count;
    }
    int Background() const
    {
        return Count([](int r, int g, int b) { return (static_cast<uint32_t>(r << 16 | g << 8 | b)) == kBackground; });
    }
    int Red() const
    {
        return Count([](int r, int g, int b) { return r > g + 60 && r > b + 60; });
    }
};

class ViewerGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        stderrPath = ArtifactPath("viewer-stderr.txt");
        viewer = std::make_unique<UserCommand>("cd '" CORVANE_SOURCE_DIR "' && CORVANE_LIVE_OBJECT_REPORT=1 exec '" +
                                               std::string(CORVANE_VIEWER) + "' 2>'" + stderrPath + "'");
        ASSERT_TRUE(Eventually([&] {
            window = Output("xdotool search --onlyvisible --name '^Corvane' 2>/dev/null | head -1");
            return !window.empty();
        })) << "no viewer window";
        window.pop_back();
    }

    void TearDown() override
    {
        if (viewer && !viewer->Done()) {
            Output("xdotool key --clearmodifiers Escape");
        }
        viewer.reset();
    }

    Rect Geometry()
    {
        std::istringstream shell(Output("xdotool getwindowgeometry --shell " + window));
        Rect rect;
        std::string line;
        while (std::getline(shell, line)) {
            const auto at = line.find('=');
            if (at == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, at);
            const int value = std::atoi(line.c_str() + at + 1);
            if (key == "X") {
                rect.x = value;
            } else if (key == "Y") {
                rect.y = value;
            } else if (key == "WIDTH") {
                rect.width = value;
            } else if (key == "HEIGHT") {
                rect.height = value;
            }
        }
        return rect;
    }

    // The window's drawing area (below the menu bar while windowed) from a new screenshot.
    Area Shot(const char* name, int menuBar)
    {
        const std::string path = ArtifactPath(name);
        Output("import -window root '" + path + "'");
        Area area;
        const Rect frame = Geometry();
        area.rect = {frame.x, frame.y + menuBar, frame.width, frame.height - menuBar};
        const std::string crop = std::to_string(area.rect.width) + "x" + std::to_string(area.rect.height) + "+" +
                                 std::to_string(area.rect.x) + "+" + std::to_string(area.rect.y);
        const std::string bytes = Output("convert '" + path + "' -crop " + crop + " -depth 8 rgb:-");
        for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
            area.pixels.push_back(static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                                  static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                                  static_cast<uint8_t>(bytes[i + 2]));
        }
        return area;
    }

    void Keys(const std::string& keys)
    {
        Output("xdotool windowfocus --sync " + window + " key --delay 150 " + keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    static constexpr int kMenuBar = 25;
    std::unique_ptr<UserCommand> viewer;
    std::string window;
    std::string stderrPath;
};

TEST_F(ViewerGuiTest, AUserOpensTheShowroomTurnsItAndEnds)
{
    const Rect start = Geometry();
    EXPECT_EQ(start.width, 400);
    EXPECT_EQ(start.height, 400);

    // The car in the middle of the light blue background.
    Area area;
    ASSERT_TRUE(Eventually([&] {
        area = Shot("1-car.png", kMenuBar);
        return area.Red() > 1000;
    })) << "the car is not on show";
    EXPECT_GT(area.Background(), static_cast<int>(area.pixels.size()) * 3 / 4);

    // File > Open with the mouse, the path typed into the chooser's location entry.
    const std::string room = std::string(CORVANE_SOURCE_DIR) + "/Data/showroom.zol";
    Output("xdotool mousemove " + std::to_string(start.x + 20) + " " + std::to_string(start.y + 12) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Output("xdotool mousemove " + std::to_string(start.x + 50) + " " + std::to_string(start.y + 40) + " click 1");
    std::string chooser;
    ASSERT_TRUE(Eventually([&] {
        chooser = Output("xdotool search --onlyvisible --name '^Open$' 2>/dev/null | head -1");
        return !chooser.empty();
    })) << "no file chooser";
    Output("import -window root '" + ArtifactPath("2-chooser.png") + "'");
    // A path typed key by key races the entry's completion; a paste arrives whole. The
    // clipboard's owner stays in the background, so its output goes nowhere.
    Output("printf '%s' '" + room + "' | timeout 30 xclip -selection clipboard >/dev/null 2>&1");
    Output("xdotool key ctrl+l sleep 0.5 key ctrl+v sleep 1 key Return");
    ASSERT_TRUE(Eventually([&] { return Output("xdotool search --onlyvisible --name '^Open$' 2>/dev/null").empty(); }))
        << "the file chooser stayed open";
    ASSERT_TRUE(Eventually([&] {
        area = Shot("3-showroom.png", kMenuBar);
        return area.Background() == 0;
    })) << "the showroom is not on show";

    // Render States > Fill Mode > Wireframe by the mnemonics: the background shows through.
    Keys("alt+r m w");
    ASSERT_TRUE(Eventually([&] {
        area = Shot("4-wireframe.png", kMenuBar);
        return area.Background() > static_cast<int>(area.pixels.size()) / 5;
    })) << "wireframe did not change the picture";

    // A left drag turns the view.
    const Area before = area;
    const int cx = start.x + 200, cy = start.y + 200;
    Output("xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " mousedown 1 sleep 0.2 mousemove " +
           std::to_string(cx + 60) + " " + std::to_string(cy) + " sleep 0.5 mouseup 1");
    area = Shot("5-dragged.png", kMenuBar);
    int changed = 0;
    for (size_t i = 0; i < area.pixels.size() && i < before.pixels.size(); ++i) {
        changed += area.pixels[i] != before.pixels[i];
    }
    EXPECT_GT(changed, static_cast<int>(area.pixels.size()) / 10);

    // Shift+Return fills the screen, and again brings the window back.
    const std::string screen = Output("xdotool getdisplaygeometry");
    Keys("shift+Return");
    ASSERT_TRUE(Eventually([&] {
        const Rect full = Geometry();
        return std::to_string(full.width) + " " + std::to_string(full.height) + "\n" == screen;
    })) << "not fullscreen";
    area = Shot("6-fullscreen.png", 0);
    EXPECT_EQ(area.Background() + area.Red() > 0, true);
    EXPECT_LT(area.Count([](int r, int g, int b) { return r + g + b == 0; }), static_cast<int>(area.pixels.size()) / 50)
        << "black, undrawn screen";
    Keys("shift+Return");
    ASSERT_TRUE(Eventually([&] {
        const Rect back = Geometry();
        return back.width == 400 && back.height == 400;
    })) << "not windowed again";
    Shot("7-windowed.png", kMenuBar);

    // Esc ends the program with success, and nothing of the Direct3D layer is left.
    Keys("Escape");
    ASSERT_TRUE(Eventually([&] { return viewer->Done(); })) << "Esc did not end the viewer";
    EXPECT_EQ(viewer->exitCode, 0);
    std::ifstream errors(stderrPath);
    const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("d3d9: no object alive at exit"), std::string::npos) << text;
    EXPECT_TRUE(Output("xdotool search --name '^Corvane' 2>/dev/null").empty());
}

} // namespace
} // namespace corvane::testing
