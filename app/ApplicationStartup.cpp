// Application: start-up, the message loop and one frame.
#include <cstdio>
#include <cstring>

#include "app/AppDeviceInitializer.h"
#include "app/Application.h"

namespace {

constexpr D3DCOLOR kBackgroundColour = 0x0079D3FF;

// The caption, "Corvane : <rate> FPS", and the frame-rate text it is built from.
char captionText[256];
char frameRateText[16];

void ShowFatalError(const char* text) { MessageBoxA(nullptr, text, "Fatal Error!", MB_ICONERROR); }

} // namespace

bool Application::InitInstance(HINSTANCE, LPCSTR, int)
{
    startupFailure = nullptr;
    std::free(fileName);
    fileName = _strdup("Data\\car.x");
    // The order matters: the capability check needs the Direct3D object, settings and menu from
    // CreateDisplay, and the load below needs the device and the texture format the check picks.
    bool started = CreateDisplay() && CheckDeviceCaps();
    if (started && !ReloadFile()) {
        startupFailure = "Data\\car.x could not be loaded as a world file or an .x file";
        started = false;
    }
    if (!started) {
        // Shutdown tests each handle, so it also clears up a start that stopped halfway.
        Shutdown();
        return false;
    }
    // The view comes first because SetupRenderStates does nothing without a camera.
    SetupInitialView();
    SetupRenderStates();
    return true;
}

bool Application::CreateDisplay()
{
    AppDeviceInitializer initializer;

    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) {
        ShowFatalError("No compatible Direct3D object could be created.");
        return false;
    }
    if (FAILED(initializer.Enumerate(d3d))) {
        ShowFatalError("Device enumeration failed. The application will now exit.");
        return false;
    }

    D3DDISPLAYMODE wanted{640, 480, 0, D3DFMT_UNKNOWN};
    initializer.ChooseFullscreenSettings(settings, &wanted, false, false);
    initializer.ChooseWindowedSettings(settings, false, false);

    // The last argument reaches StaticWndProc with WM_CREATE and ties the window to this object.
    const HRESULT created =
        initializer.CreateDisplay(settings, 0, nullptr, StaticWndProc, kProgramTitle, 400, 400, this);
    // A window made for a device that then failed is still ours to destroy.
    window = initializer.GetWindow();
    if (FAILED(created)) {
        ShowFatalError("Device creation failed. The application will now exit.");
        return false;
    }
    device = initializer.GetDevice();

    icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
    menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    SetClassLongA(window, GCL_HICON, reinterpret_cast<LONG_PTR>(icon));
    if (settings.windowed) {
        SetMenu(window, menu);
    }
    // These marks match the constructor's solid fill and the orbit mode that SetupInitialView
    // sets.
    CheckMenuRadioItem(menu, ID_FILLMODE_SOLID, ID_FILLMODE_WIREFRAME, ID_FILLMODE_SOLID, MF_BYCOMMAND);
    CheckMenuRadioItem(menu, ID_CAMERA_FIRSTPERSON, ID_CAMERA_ORBIT, ID_CAMERA_ORBIT, MF_BYCOMMAND);

    RECT client{};
    GetClientRect(window, &client);
    viewportX = client.left;
    viewportY = client.top;
    viewportWidth = client.right - client.left;
    viewportHeight = client.bottom - client.top;
    ShowWindow(window, SW_SHOW);
    return true;
}

void Application::SetupInitialView()
{
    active = true;
    player.SetCameraMode(CAMERA_MODE_ORBIT);
    camera = player.camera;
    player.gravity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    player.friction = 0.0f;
    player.maxVelocityXZ = 0.0f;
    player.maxVelocityY = 0.0f;
    const D3DXVECTOR3 offset(0.0f, 0.0f, -40.0f);
    player.SetCameraOffset(&offset);
    player.cameraLag = 0.0f;
    player.Rotate(45.0f, -10.0f, 0.0f);
    camera->fov = 70.0f;
    // The field of view is written directly, so the projection has to be marked as out of date by
    // hand.
    camera->projectionDirty = true;
    // Needs the camera taken above. Later size changes pass kFarPlane, 5000 instead of 10000.
    ApplyViewport(kStartFarPlane);
}

int Application::Run(uint32_t frameLimit)
{
    MSG message{};
    for (uint32_t frames = 0; frameLimit == 0 || frames < frameLimit;) {
        // The null window also lets through messages that belong to no window, WM_QUIT among them.
        // Waiting messages are all handled before the next frame, and only frames count towards
        // the limit.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return 0;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            FrameAdvance();
            ++frames;
        }
    }
    return 0;
}

void Application::FrameAdvance()
{
    // The timer ticks even while minimized, so the pause does not land in the elapsed time of the
    // first frame after it.
    timer.Tick(0.0f);
    if (!active) {
        return;
    }

    // The caption is rewritten only when the rate changes. The call inside also fills the text
    // used to build it.
    if (timer.GetFrameRate() != lastFrameRate) {
        lastFrameRate = timer.GetFrameRate(frameRateText);
        std::snprintf(captionText, sizeof captionText, "%s : %s", kProgramTitle, frameRateText);
        SetWindowTextA(window, captionText);
    }

    if (deviceLost) {
        // A missing device counts as still lost, so the frame ends here. A device that reports
        // D3DERR_DEVICENOTRESET can be reset now, and its states must then be set again.
        const HRESULT cooperative = device ? device->TestCooperativeLevel() : D3DERR_DEVICELOST;
        if (cooperative == D3DERR_DEVICENOTRESET) {
            AppDeviceInitializer initializer;
            initializer.ResetDisplay(device, settings, window);
            SetupRenderStates();
        } else if (cooperative != D3D_OK) {
            return;
        }
        // D3D_OK: the failed Present had another cause and the device draws as it is.
        deviceLost = false;
    }

    // Input and wheels come before drawing, so the scene shows this frame's movement.
    ProcessInput();
    scene.AnimateWheels(timer);
    if (!device) {
        return;
    }
    // Depth is cleared to 1.0, the farthest value, so that the first surface drawn at a pixel
    // passes a less-or-equal test.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackgroundColour, 1.0f, 0);
    device->BeginScene();
    scene.Render(camera);
    device->EndScene();
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        // The loss is only noted here; the next active frame asks the device what state it is in.
        deviceLost = true;
    }
}
