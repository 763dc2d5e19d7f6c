// The table of backends and the choice among them: the one CORVANE_BACKEND names, else
// the first that starts. Headless comes last, so it runs only when asked or when no
// display can be opened.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/backend.h"
#include "platform/win32/gtk/gtk_backend.h"
#include "platform/win32/headless/headless_backend.h"

namespace corvane::win32 {

namespace {

struct BackendEntry {
    const char* name;
    std::unique_ptr<Backend> (*create)(); // null when the backend cannot start here
};

const BackendEntry kBackends[] = {
    {"gtk", CreateGtkBackend},
    {"headless", CreateHeadlessBackend},
};

std::unique_ptr<Backend> ChooseBackend()
{
    const char* wanted = std::getenv("CORVANE_BACKEND");
    if (wanted && *wanted) {
        for (const BackendEntry& entry : kBackends) {
            if (std::strcmp(entry.name, wanted) == 0) {
                if (std::unique_ptr<Backend> backend = entry.create()) {
                    return backend;
                }
                std::fprintf(stderr, "corvane: the window backend '%s' cannot start\n", wanted);
                std::abort();
            }
        }
        std::fprintf(stderr, "corvane: no window backend is named '%s'\n", wanted);
        std::abort();
    }
    for (const BackendEntry& entry : kBackends) {
        if (std::unique_ptr<Backend> backend = entry.create()) {
            return backend;
        }
    }
    std::fprintf(stderr, "corvane: no window backend can start\n");
    std::abort();
}

} // namespace

Backend& ActiveBackend()
{
    // Never destroyed: the program's own static objects may still close windows at exit.
    static Backend* const active = ChooseBackend().release();
    return *active;
}

} // namespace corvane::win32
