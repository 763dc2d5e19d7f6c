// Counting of the platform's live objects; a debug build, or any build run with
// CORVANE_LIVE_OBJECT_REPORT set, lists the ones still alive at exit.
#include "platform/d3d9/object.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/d3d9/testing.h"

namespace corvane::d3d9 {
namespace {

struct LiveObjects {
    std::map<std::string, unsigned> byKind;
    unsigned total = 0;
};

void ReportLiveObjects();

// Never destroyed, so objects released by other static destructors still find it.
LiveObjects& Live()
{
    static LiveObjects* live = [] {
        std::atexit(ReportLiveObjects);
        return new LiveObjects;
    }();
    return *live;
}

void ReportLiveObjects()
{
    // Asked for, the report also says when nothing is left, so the asker knows it ran.
    const bool asked = std::getenv("CORVANE_LIVE_OBJECT_REPORT") != nullptr;
#ifdef NDEBUG
    if (!asked) {
        return;
    }
#endif
    const std::string report = D3D9LiveObjectReport();
    if (!report.empty()) {
        std::fprintf(stderr, "d3d9: %s at exit\n", report.c_str());
    } else if (asked) {
        std::fprintf(stderr, "d3d9: no object alive at exit\n");
    }
}

} // namespace

void NoteObjectCreated(const char* kind)
{
    ++Live().byKind[kind];
    ++Live().total;
}

void NoteObjectDestroyed(const char* kind)
{
    --Live().byKind[kind];
    --Live().total;
}

unsigned LiveObjectCount() { return Live().total; }

bool InterfaceMatches(REFIID riid, std::initializer_list<const IID*> identifiers)
{
    if (IsEqualGUID(riid, IID_IUnknown)) {
        return true;
    }
    for (const IID* identifier : identifiers) {
        if (IsEqualGUID(riid, *identifier)) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::d3d9

unsigned D3D9LiveObjectCount() { return corvane::d3d9::LiveObjectCount(); }

std::string D3D9LiveObjectReport()
{
    const auto& live = corvane::d3d9::Live();
    if (live.total == 0) {
        return std::string();
    }
    std::string report = std::to_string(live.total) + " object(s) still alive:";
    for (const auto& [kind, count] : live.byKind) {
        if (count != 0) {
            report += " " + kind + " x" + std::to_string(count);
        }
    }
    return report;
}
