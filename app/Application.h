// Application: the one object that holds the running viewer together. It owns the scene,
// the player with its current camera, the timer, the window with its icon and menu, the
// Direct3D object and device, the device settings, the render-state choices of the menu
// and the name of the file on show; it starts the program, runs the message loop and one
// frame at a time, and answers the window's messages.
#pragma once

#include <cstdint>

#include "app/Timer.h"
#include "camera/Camera.h"
#include "camera/Player.h"
#include "device/DeviceSettings.h"
#include "platform/d3d9.h"
#include "platform/win32.h"
#include "scene/Scene.h"

// The window class name and the caption's first word.
inline constexpr char kProgramTitle[] = "Corvane";

// Menu commands of MENU 101.
constexpr UINT ID_FILE_EXIT = 40006;
constexpr UINT ID_FILE_CHANGEDEVICE = 40009;
constexpr UINT ID_FILLMODE_SOLID = 40013;
constexpr UINT ID_FILLMODE_WIREFRAME = 40014;
constexpr UINT ID_MIPFILTER_NONE = 40015;
constexpr UINT ID_MIPFILTER_LINEAR = 40017;
constexpr UINT ID_MINFILTER_NONE = 40018;
constexpr UINT ID_MINFILTER_ANISOTROPIC = 40021;
constexpr UINT ID_MAGFILTER_NONE = 40022;
constexpr UINT ID_MAGFILTER_ANISOTROPIC = 40025;
constexpr UINT ID_MAXANISOTROPY_1 = 40026;
constexpr UINT ID_MAXANISOTROPY_64 = 40032;
constexpr UINT ID_FILE_OPEN = 40035;
constexpr UINT ID_CAMERA_FIRSTPERSON = 40036;
constexpr UINT ID_CAMERA_ORBIT = 40037;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up: display, device capabilities, the start-up file, the first view and the
    // render states. False (after Shutdown) when one of the first three fails.
    bool InitInstance(HINSTANCE instance, LPCSTR commandLine, int showCommand);
    // The message loop: one frame whenever no message waits; 0 when WM_QUIT arrives, or
    // once frameLimit frames have run (0: no limit, as the program runs).
    int Run(uint32_t frameLimit = 0);
    // Releases everything; safe to run any number of times. Always true.
    bool Shutdown();

    static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // One frame: timer, caption, lost-device recovery, input, wheels, drawing.
    void FrameAdvance();

    // What start-up failed at, for the process's one line on standard error; null while
    // nothing failed or when a message box said it already.
    const char* StartupFailure() const { return startupFailure; }

    Scene scene;
    Player player;
    Camera* camera; // the Player's, not owned
    Timer timer;
    int32_t lastFrameRate;
    HWND window;
    HICON icon;
    HMENU menu;
    bool deviceLost;
    bool active;
    IDirect3D9* d3d;
    IDirect3DDevice9* device;
    DeviceSettings settings;
    D3DFILLMODE fillMode;
    D3DTEXTUREFILTERTYPE magFilter;
    D3DTEXTUREFILTERTYPE minFilter;
    D3DTEXTUREFILTERTYPE mipFilter;
    uint32_t maxAnisotropy;
    D3DFORMAT textureFormat;
    bool magFilterSupported[10];
    bool minFilterSupported[10];
    bool mipFilterSupported[10];
    uint32_t largestAnisotropy;
    int32_t viewportX;
    int32_t viewportY;
    int32_t viewportWidth;
    int32_t viewportHeight;
    POINT mousePoint;
    char* fileName;

protected:
    bool CreateDisplay();
    void SetupInitialView();
    bool CheckDeviceCaps();
    void SetupRenderStates();
    void UpdateRenderStateMenu();
    void ProcessInput();
    bool OpenFile();
    bool ReloadFile();
    void ChangeDevice();

private:
    LRESULT HandleCommand(HWND window, WPARAM wParam, LPARAM lParam);
    void SelectCameraMode(CameraMode mode);
    void ToggleFullscreen();
    // Stream source 0, the indices and texture stage 0 let go, so the scene's buffers and
    // textures can be released.
    void UnbindDevice();
    // The light limit for a world file on the device in use.
    uint32_t MaxActiveLights();
    // The scene emptied, handed the device and texture format, and path loaded as a
    // world file, else as an .x file.
    bool LoadScene(const char* path);
    // The viewport rectangle handed to the camera, with the near plane and farPlane.
    void ApplyViewport(float farPlane);
    // The viewport takes the display's size (the client area while windowed, the display
    // mode fullscreen) and goes to the camera with the far plane of a viewport change.
    void ResizeViewportToDisplay();

    static constexpr float kNearPlane = 1.01f;
    static constexpr float kStartFarPlane = 10000.0f;
    static constexpr float kFarPlane = 5000.0f;

    const char* startupFailure;
    // Set while the open-file or settings dialog runs, whose modal loop still dispatches
    // this window's messages: no second dialog opens inside the first.
    bool modalDialogOpen;
};
