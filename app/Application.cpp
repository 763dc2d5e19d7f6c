// Application: the object's construction, destruction and release of everything it holds.
#include "app/Application.h"

#include <cstdlib>
#include <cstring>

Application::Application()
    : camera(nullptr), lastFrameRate(0), window(nullptr), icon(nullptr), menu(nullptr), deviceLost(false),
      active(false), d3d(nullptr), device(nullptr), settings{}, fillMode(D3DFILL_SOLID), magFilter(D3DTEXF_LINEAR),
      minFilter(D3DTEXF_LINEAR), mipFilter(D3DTEXF_LINEAR), maxAnisotropy(1),
      textureFormat(D3DFMT_UNKNOWN), magFilterSupported{}, minFilterSupported{}, mipFilterSupported{},
      largestAnisotropy(0), viewportX(0), viewportY(0), viewportWidth(0), viewportHeight(0), mousePoint{0, 0},
      fileName(nullptr), startupFailure(nullptr), modalDialogOpen(false)
{}

Application::~Application() { Shutdown(); }

void Application::UnbindDevice()
{
    if (!device) {
        return;
    }
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetTexture(0, nullptr);
}

bool Application::Shutdown()
{
    UnbindDevice();
    scene.Release();
    if (device) {
        device->Release();
        device = nullptr;
    }
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
    }
    // The menu leaves the window before it is destroyed, so the window never shows a
    // menu that no longer exists.
    if (window) {
        SetMenu(window, nullptr);
    }
    if (menu) {
        DestroyMenu(menu);
        menu = nullptr;
    }
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (fileName) {
        std::free(fileName);
        fileName = nullptr;
    }
    return true;
}
