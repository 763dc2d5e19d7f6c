// Cost of the idle loop's message calls: PeekMessageA on an empty queue (the backend
// pumping its native events each time) and one message posted, taken and dispatched.
// Run under a display for the GTK backend (xvfb-run), or with CORVANE_BACKEND=headless.
//
// Targets: each call under 5 µs, and every posted message dispatched.
#include "bench/support/Targets.h"
#include "platform/win32.h"
#include "platform/win32/backend.h"
#include "resources/Resources.h"

#include <chrono>
#include <cstdio>

namespace {

long g_dispatched = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        ++g_dispatched;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

template <typename Step>
double NanosecondsPerStep(long count, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        step();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(count);
}

void Drain()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

} // namespace

int main()
{
    RegisterProgramResources(&kProgramResources);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Corvane";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "Corvane", "Corvane", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 400,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    SetMenu(window, menu);
    ShowWindow(window, SW_SHOW);
    // Let the window map and settle before measuring.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle) {
        Drain();
    }
    std::printf("backend: %s\n", corvane::win32::ActiveBackend().Name());

    const long count = 1000000;
    MSG message;
    const double empty = NanosecondsPerStep(count, [&] { PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); });
    const double posted = NanosecondsPerStep(count, [&] {
        PostMessageA(window, WM_USER, 0, 0);
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    });
    std::printf("PeekMessageA, empty queue: %.0f ns\n", empty);
    std::printf("PostMessageA + PeekMessageA + DispatchMessageA: %.0f ns (%ld dispatched)\n", posted, g_dispatched);

    SetMenu(window, nullptr);
    DestroyMenu(menu);
    DestroyWindow(window);

    corvane::bench::TargetReport report;
    report.AtMost("PeekMessageA on an empty queue", empty, 5000.0, " ns");
    report.AtMost("PostMessageA + PeekMessageA + DispatchMessageA", posted, 5000.0, " ns");
    report.AtLeast("messages dispatched / posted", static_cast<double>(g_dispatched) / count, 1.0);
    return report.Finish();
}
