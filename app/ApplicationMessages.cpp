// Application: the window procedure, the menu commands and the per-frame keyboard and
// mouse input that moves the player and steers the car.
#include "app/AppDeviceInitializer.h"
#include "app/Application.h"

namespace {

// The keyboard of the current frame, shared with the car's steering.
BYTE keyTable[256];

// Screen pixels to degrees of turn and units of orbit distance.
constexpr float kMouseFactor = 0.33333334f;
// Units of movement per second of frame time.
constexpr float kMoveDistance = 500.0f;

// GetKeyboardState sets the top bit of a held key's byte and keeps the toggle state in the lowest
// bit. The mask drops the toggle: Caps Lock merely switched on reads 0x01 and gives false, held
// down 0x81 and gives true.
bool IsDown(int virtualKey) { return (keyTable[virtualKey] & 0xF0) != 0; }

} // namespace

// Windows calls a plain function, so the object's address travels as the creation parameter that
// CreateDisplay passes and is kept in the window's user data. Messages that come before WM_CREATE
// find no address there and take the default handling.
LRESULT CALLBACK Application::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* application = reinterpret_cast<Application*>(GetWindowLongA(window, GWL_USERDATA));
    if (application) {
        return application->HandleMessage(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Application::ApplyViewport(float farPlane)
{
    // The camera is null until SetupInitialView picks one. A size that arrives earlier stays in
    // the viewport fields and reaches the camera with that method's own call.
    if (camera) {
        camera->SetViewport(viewportX, viewportY, viewportWidth, viewportHeight, kNearPlane, farPlane, nullptr);
    }
}

void Application::ResizeViewportToDisplay()
{
    // The windowed flag must already hold the new state here, which is why ToggleFullscreen flips
    // it before calling.
    if (settings.windowed) {
        RECT client{};
        GetClientRect(window, &client);
        viewportWidth = client.right - client.left;
        viewportHeight = client.bottom - client.top;
    } else {
        viewportWidth = static_cast<int32_t>(settings.fullscreenSettings.displayMode.Width);
        viewportHeight = static_cast<int32_t>(settings.fullscreenSettings.displayMode.Height);
    }
    ApplyViewport(kFarPlane);
}

LRESULT Application::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    // WM_CLOSE is not passed on to DefWindowProcA, which would destroy the window at once. The
    // posted quit ends Run, and Shutdown destroys the window after the device is released.
    case WM_DESTROY:
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        // While active is false FrameAdvance stops after the timer, and the viewport fields keep
        // the last visible size.
        if (wParam == SIZE_MINIMIZED) {
            active = false;
            return 0;
        }
        active = true;
        RECT client{};
        GetClientRect(window, &client);
        viewportWidth = client.right - client.left;
        viewportHeight = client.bottom - client.top;
        if (!device) {
            return 0;
        }
        ApplyViewport(kFarPlane);
        AppDeviceInitializer initializer;
        // A Direct3D 9 reset loses render states, sampler states and transforms, so
        // SetupRenderStates must follow it. The camera gets the new rectangle first because that
        // call also hands its projection to the device.
        initializer.ResetDisplay(device, settings, nullptr);
        SetupRenderStates();
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && GetKeyState(VK_SHIFT) < 0) {
            ToggleFullscreen();
        } else if (wParam == VK_ESCAPE) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Capture keeps the drag alive outside the window, and ProcessInput takes it as the sign
        // that a drag is on. mousePoint is the screen position from which the movement is
        // measured.
        SetCapture(window);
        GetCursorPos(&mousePoint);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        ReleaseCapture();
        return 0;
    case WM_COMMAND:
        return HandleCommand(hwnd, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void Application::ToggleFullscreen()
{
    // Without a device there is nothing to show fullscreen; a fullscreen block that no
    // choice ever filled has no display mode to show.
    if (!device || modalDialogOpen) {
        return;
    }
    const ModeSettings& fullscreen = settings.fullscreenSettings;
    if (settings.windowed && (fullscreen.displayMode.Width == 0 || fullscreen.displayMode.Height == 0)) {
        return;
    }

    settings.windowed = !settings.windowed;
    AppDeviceInitializer initializer;
    initializer.ResetDisplay(device, settings, window);
    ResizeViewportToDisplay();
    SetupRenderStates();
    if (settings.windowed) {
        SetMenu(window, menu);
    }
}

void Application::SelectCameraMode(CameraMode mode)
{
    const bool orbit = mode == CAMERA_MODE_ORBIT;
    CheckMenuRadioItem(menu, ID_CAMERA_FIRSTPERSON, ID_CAMERA_ORBIT, orbit ? ID_CAMERA_ORBIT : ID_CAMERA_FIRSTPERSON,
                       MF_BYCOMMAND);
    player.SetCameraMode(mode);
    // The application only borrows the player's camera, so the pointer is read again after the
    // mode call.
    camera = player.camera;
    player.gravity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (orbit) {
        player.friction = 0.0f;
        player.maxVelocityXZ = 0.0f;
        player.maxVelocityY = 0.0f;
    } else {
        player.maxVelocityXZ = 90.0f;
        player.maxVelocityY = 90.0f;
        player.friction = 400.0f;
    }
    // Orbit starts 40 units from the player, as at start-up, so choosing it again undoes a dragged
    // distance. First person has no offset.
    const D3DXVECTOR3 offset(0.0f, 0.0f, orbit ? -40.0f : 0.0f);
    player.SetCameraOffset(&offset);
    player.cameraLag = 0.0f;
}

LRESULT Application::HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    // Exit is tested ahead of the dialog check, so it works while a dialog is open.
    if (command == ID_FILE_EXIT) {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    // The dialogs' modal loops dispatch this window's messages too; a command arriving
    // there would open a dialog inside a dialog or change the device under it.
    if (!modalDialogOpen) {
        if (command == ID_FILE_OPEN) {
            OpenFile();
        } else if (command == ID_FILE_CHANGEDEVICE) {
            ChangeDevice();
        } else if (command == ID_CAMERA_FIRSTPERSON || command == ID_CAMERA_ORBIT) {
            SelectCameraMode(command == ID_CAMERA_ORBIT ? CAMERA_MODE_ORBIT : CAMERA_MODE_FIRSTPERSON);
        } else if (command == ID_FILLMODE_SOLID) {
            fillMode = D3DFILL_SOLID;
            if (device) {
                device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
            }
            UpdateRenderStateMenu();
        } else if (command == ID_FILLMODE_WIREFRAME) {
            fillMode = D3DFILL_WIREFRAME;
            SetupRenderStates();
        } else if (command >= ID_MIPFILTER_NONE && command <= ID_MIPFILTER_LINEAR) {
            // The items of a filter group follow the order of the D3DTEXF values, so the offset is
            // the filter: 40017 - 40015 = 2, D3DTEXF_LINEAR. SetupRenderStates then replaces a
            // filter the device lacks.
            mipFilter = static_cast<D3DTEXTUREFILTERTYPE>(command - ID_MIPFILTER_NONE);
            SetupRenderStates();
        } else if (command >= ID_MINFILTER_NONE && command <= ID_MINFILTER_ANISOTROPIC) {
            minFilter = static_cast<D3DTEXTUREFILTERTYPE>(command - ID_MINFILTER_NONE);
            SetupRenderStates();
        } else if (command >= ID_MAGFILTER_NONE && command <= ID_MAGFILTER_ANISOTROPIC) {
            magFilter = static_cast<D3DTEXTUREFILTERTYPE>(command - ID_MAGFILTER_NONE);
            SetupRenderStates();
        } else if (command >= ID_MAXANISOTROPY_1 && command <= ID_MAXANISOTROPY_64) {
            // Each item doubles the one before: 40029 gives 1 << 3 = 8, and the last, 40032, gives
            // 64.
            maxAnisotropy = 1u << (command - ID_MAXANISOTROPY_1);
            SetupRenderStates();
        }
    }
    return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
}

void Application::ProcessInput()
{
    if (!GetKeyboardState(keyTable)) {
        return;
    }
    scene.ProcessSteering(keyTable, timer);

    uint32_t flags = 0;
    if (camera->GetMode() == CAMERA_MODE_FIRSTPERSON) {
        if (IsDown(VK_UP)) {
            flags |= DIR_FORWARD;
        }
        if (IsDown(VK_DOWN)) {
            flags |= DIR_BACKWARD;
        }
        if (IsDown(VK_LEFT)) {
            flags |= DIR_LEFT;
        }
        if (IsDown(VK_RIGHT)) {
            flags |= DIR_RIGHT;
        }
        if (IsDown(VK_PRIOR)) {
            flags |= DIR_UP;
        }
        if (IsDown(VK_NEXT)) {
            flags |= DIR_DOWN;
        }
        // The limit is written again every first-person frame, so letting go of Shift brings it
        // back from 170 to 90.
        const float limit = IsDown(VK_SHIFT) ? 170.0f : 90.0f;
        player.maxVelocityXZ = limit;
        player.maxVelocityY = limit;
    }

    float dx = 0.0f;
    float dy = 0.0f;
    if (GetCapture() == window) {
        SetCursor(nullptr);
        POINT point{};
        GetCursorPos(&point);
        // Movement since the anchor, scaled by a third: 30 pixels to the right give a dx of about
        // 10.
        dx = static_cast<float>(point.x - mousePoint.x) * kMouseFactor;
        dy = static_cast<float>(point.y - mousePoint.y) * kMouseFactor;
        // Putting the pointer back at the anchor lets a drag go on without the screen edge
        // stopping it.
        SetCursorPos(mousePoint.x, mousePoint.y);
        // Where the pointer cannot be put back, the next frame measures from where it is,
        // so a held drag turns the view by the distance moved and not again every frame.
        GetCursorPos(&mousePoint);
    }

    if (dx != 0.0f || dy != 0.0f) {
        if (camera->GetMode() == CAMERA_MODE_ORBIT) {
            if (IsDown(VK_RBUTTON)) {
                // The offset is negative, so dragging down moves the camera away: from -40, 30
                // pixels down give about -50. The cap at -5 keeps it from reaching or passing the
                // player.
                float z = player.cameraOffset.z - dy;
                if (z > -5.0f) {
                    z = -5.0f;
                }
                const D3DXVECTOR3 offset(0.0f, 0.0f, z);
                player.SetCameraOffset(&offset);
            } else if (IsDown(VK_LBUTTON)) {
                player.Rotate(dy, dx, 0.0f);
            }
        } else if (IsDown(VK_RBUTTON)) {
            player.Rotate(dy, 0.0f, -dx);
        } else {
            player.Rotate(dy, dx, 0.0f);
        }
    }

    if (flags != 0) {
        // Scaling by frame time keeps the speed independent of the frame rate: 0.02 seconds give
        // 10 units. Orbit mode sets no flags and never gets here.
        player.Move(static_cast<DirectionFlags>(flags), timer.GetTimeElapsed() * kMoveDistance, true);
    }
    // The player is updated even without input, and only then is the view sent, so the frame is
    // drawn from this frame's position.
    player.Update(timer.GetTimeElapsed());
    camera->ApplyViewTransform(device);
}
