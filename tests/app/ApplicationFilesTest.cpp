// File > Open and Change Device on the running viewer: new scenes, files that neither
// loader reads, the remembered filter, and the settings dialog answered OK and Cancel.
#include "tests/app/ApplicationFixture.h"

#include <fstream>

#include "platform/win32/headless/headless_script.h"
#include "scene/HierarchyModel.h"
#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// Runs the whole viewer through File > Open and Change Device, answering each dialog from a
// script. Answers and dialog actions are queued first, because the command that opens the dialog
// is carried out before Command returns and takes them from the queue. Each test starts with the
// car scene that start-up loaded. It then checks the application's file name, scene, settings and
// device, and often the drawn picture. Where an open or a device change must have no effect,
// ShowsTheCar tells whether the car scene is still there.
bool ShowsTheCar(Application& app)
{
    return app.scene.modelCount == 1 && std::string(app.scene.models[0]->GetFileName()) == "Data\\car.x" &&
           app.scene.objectCount == 1;
}

class FilesTest : public ApplicationTest {
protected:
    // A null path answers the dialog with Cancel. The open is complete on return, but nothing of
    // the new scene is drawn until the next Frames call.
    void OpenFile(const char* path, int filterIndex = 1)
    {
        HeadlessQueueOpenFileAnswer(path, filterIndex);
        Command(ID_FILE_OPEN);
    }
};

TEST_F(FilesTest, OpeningTheShowroomDrawsTheRoomAroundTheCamera)
{
    Frames(1);
    const BackBufferImage car = Picture("before-showroom");
    OpenFile("Data/showroom.zol", 2);
    Frames(1);
    EXPECT_STREQ(app->fileName, "Data/showroom.zol");
    EXPECT_GT(app->scene.skyBox.GetNumFaces(), 0u);
    EXPECT_GT(app->scene.meshCount, 0u);
    const BackBufferImage room = Picture("showroom");
    // The room and its sky box fill the view: no background is left.
    EXPECT_EQ(DrawnPixels(room), static_cast<int>(room.pixels.size()));
    // Counts the pixels that differ from the car picture, so a view that merely kept the old scene
    // would fail here.
    EXPECT_GT(ChangedPixels(car, room), static_cast<int>(room.pixels.size()) / 2);
}

TEST_F(FilesTest, OpeningAnXFileFromAnotherToolShowsIt)
{
    const std::string path = std::string(CORVANE_SHARED_DIR) + "/data/x/dxsdk/tiger.x";
    OpenFile(path.c_str(), 3);
    Frames(1);
    EXPECT_EQ(std::string(app->fileName), path);
    ASSERT_EQ(app->scene.modelCount, 1u);
    EXPECT_GT(DrawnPixels(Picture("tiger")), 0);
}

TEST_F(FilesTest, AFileNeitherLoaderReadsLeavesTheSceneOnShow)
{
    ScratchFolder folder;
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/Data/showroom.zol", std::ios::binary);
    const std::string world((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cases go from wrong content to no content: text that is no model, the first half of a
    // real world file, a file of zero bytes, and two folders in place of a file.
    const std::string files[] = {
        folder.Write("garbage.x", "this is neither a world nor an .x file"),
        folder.Write("truncated.zol", world.substr(0, world.size() / 2)),
        folder.Write("empty.x", ""),
        folder.Path().string(),
        "Data",
    };
    for (const std::string& path : files) {
        OpenFile(path.c_str());
        Frames(1);
        // The name must stay as start-up wrote it, with the backslash. A failed open may replace
        // neither the name nor the scene, and the loop runs on with the same viewer, so each bad
        // file also meets the state the one before it left.
        EXPECT_STREQ(app->fileName, "Data\\car.x") << path;
        EXPECT_TRUE(ShowsTheCar(*app)) << path;
    }
    EXPECT_GT(DrawnPixels(Picture("after-bad-files")), 0);
}

TEST_F(FilesTest, OpeningAFileLetsGoOfTheDrawnSceneFirst)
{
    Frames(1);
    // No frame is drawn after this open. Drawing would bind the new scene's buffers and texture,
    // and the null checks below would then say nothing about the old ones.
    OpenFile("Data/showroom.zol");
    IDirect3DVertexBuffer9* vertices = nullptr;
    UINT offset = 0, stride = 0;
    ASSERT_EQ(app->device->GetStreamSource(0, &vertices, &offset, &stride), D3D_OK);
    EXPECT_EQ(vertices, nullptr);
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(app->device->GetIndices(&indices), D3D_OK);
    EXPECT_EQ(indices, nullptr);
    IDirect3DBaseTexture9* texture = nullptr;
    ASSERT_EQ(app->device->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(FilesTest, AWorldTakesTheDevicesLightLimitAlsoWhenTheDirect3DObjectCannotSay)
{
    D3DCAPS9 caps{};
    ASSERT_EQ(app->device->GetDeviceCaps(&caps), D3D_OK);
    OpenFile("Data/showroom.zol");
    // Here the limit is checked with the device type the viewer started with, as the base for the
    // second half of the test.
    EXPECT_EQ(app->scene.maxLights, caps.MaxActiveLights);

    // A device type the Direct3D object has no capabilities for: the device itself answers.
    app->settings.windowedSettings.deviceType = D3DDEVTYPE_SW;
    OpenFile("Data/terrain.zol");
    EXPECT_STREQ(app->fileName, "Data/terrain.zol");
    EXPECT_EQ(app->scene.maxLights, caps.MaxActiveLights);
}

TEST_F(FilesTest, TheOpenDialogStartsWithTheFilterLastUsed)
{
    // The remembered filter lives for the whole run: begin from a known one.
    OpenFile("Data/car.x", 1);
    OpenFile("Data/terrain.zol", 2);
    OpenFile(nullptr, 3); // cancelled: the filter is not remembered
    OpenFile("Data/car.x", 3);
    OpenFile(nullptr, 1);
    // The list holds the filter each dialog started with. The second dialog starts with 1 from the
    // first open and the third with 2 from the second. The fourth still starts with 2, because the
    // cancelled answer of 3 was dropped, and the fifth starts with 3.
    EXPECT_EQ(HeadlessOpenFileStartFilters(), (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_STREQ(app->fileName, "Data/car.x");
}

TEST_F(FilesTest, ChangeDeviceWithOkMakesANewDeviceAndReloadsTheFile)
{
    OpenFile("Data/showroom.zol");
    const DeviceSettings before = app->settings;
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
    Command(ID_FILE_CHANGEDEVICE);
    // Zero pending actions shows that the dialog really opened and took the click.
    EXPECT_EQ(HeadlessPendingDialogActions(), 0u);
    ASSERT_NE(app->device, nullptr);
    EXPECT_EQ(std::memcmp(&app->settings, &before, sizeof before), 0);
    EXPECT_STREQ(app->fileName, "Data/showroom.zol");
    EXPECT_GT(app->scene.meshCount, 0u);
    // The start-up test finds a far plane of 10000 with the car, so 5000 shows that the camera was
    // set up again for the world file.
    EXPECT_FLOAT_EQ(app->camera->farPlane, 5000.0f);
    Frames(1);
    const BackBufferImage room = Picture("changed-device");
    EXPECT_EQ(DrawnPixels(room), static_cast<int>(room.pixels.size()));
}

TEST_F(FilesTest, ChangeDeviceCancelledKeepsTheDeviceAndTheScene)
{
    // The pointer is kept only to compare it later; no reference is added, so nothing has to be
    // released.
    IDirect3DDevice9* device = app->device;
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_ESCAPE));
    Command(ID_FILE_CHANGEDEVICE);
    EXPECT_EQ(app->device, device);
    EXPECT_TRUE(ShowsTheCar(*app));
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("cancelled-change")), 0);
}

TEST_F(FilesTest, ChangeDeviceToFullscreenDetachesTheMenuAndSizesTheViewport)
{
    // Actions are played in the order they are queued: first the button that changes the choice,
    // then OK to accept it. After this pair the settings are no longer windowed.
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(1008));
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
    Command(ID_FILE_CHANGEDEVICE);
    ASSERT_FALSE(app->settings.windowed);
    EXPECT_EQ(GetMenu(app->window), nullptr);
    EXPECT_EQ(app->viewportWidth, static_cast<int32_t>(app->settings.fullscreenSettings.displayMode.Width));
    EXPECT_EQ(app->viewportHeight, static_cast<int32_t>(app->settings.fullscreenSettings.displayMode.Height));
    Frames(1);
    EXPECT_GT(DrawnPixels(Picture("fullscreen-by-dialog")), 0);

    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(1006));
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
    // Fullscreen there is no menu bar; the command comes as the menu would send it.
    SendMessageA(app->window, WM_COMMAND, ID_FILE_CHANGEDEVICE, 0);
    EXPECT_TRUE(app->settings.windowed);
    // The menu attached again is the same handle as before, so going fullscreen may detach it but
    // not destroy it.
    EXPECT_EQ(GetMenu(app->window), app->menu);
}

TEST_F(FilesTest, NoMenuCommandRunsWhileTheSettingsDialogIsOpen)
{
    // This answer is there to be left unused. If the open command got through, the showroom would
    // replace the car and the dialog would leave an entry in the list of start filters.
    HeadlessQueueOpenFileAnswer("Data/showroom.zol", 1);
    // The call runs while the settings dialog is open. SendMessageA returns only when the window
    // has handled the message, so both commands are tried before the Cancel click that follows.
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([this](HWND) {
        SendMessageA(app->window, WM_COMMAND, ID_FILE_OPEN, 0);
        SendMessageA(app->window, WM_COMMAND, ID_FILE_CHANGEDEVICE, 0);
    }));
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDCANCEL));
    Command(ID_FILE_CHANGEDEVICE);
    EXPECT_TRUE(HeadlessOpenFileStartFilters().empty());
    EXPECT_TRUE(ShowsTheCar(*app));
}

} // namespace
} // namespace corvane::testing
