// The program's entry point: the one Application, started, run and shut down.
#include <cstdio>
#include <cstdlib>

#include "app/Application.h"
#include "resources/Resources.h"

namespace {

Application application;

// Measurements run the viewer for a set number of frames and let it end by itself
// (CORVANE_QUIT_AFTER_FRAMES); a user's run has no limit.
uint32_t FrameLimit()
{
    const char* limit = std::getenv("CORVANE_QUIT_AFTER_FRAMES");
    return limit ? static_cast<uint32_t>(std::strtoul(limit, nullptr, 10)) : 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    if (!application.InitInstance(instance, commandLine, showCommand)) {
        // A failure that no message box reported gets one line here, and the process
        // never reports success for a viewer that did not start.
        if (const char* failure = application.StartupFailure()) {
            std::fprintf(stderr, "corvane: %s\n", failure);
        }
        return 1;
    }
    const int result = application.Run(FrameLimit());
    application.Shutdown();
    return result;
}

int main(int, char**)
{
    RegisterProgramResources(&kProgramResources);
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
