// Counting of live Direct3D objects; a debug build lists the ones still alive at exit.
#include "platform/d3d9/object.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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
#ifndef NDEBUG
    const LiveObjects& live = Live();
    if (live.total != 0) {
        std::fprintf(stderr, "d3d9: %u Direct3D object(s) still alive at exit:", live.total);
        for (const auto& [kind, count] : live.byKind) {
            if (count != 0) {
                std::fprintf(stderr, " %s x%u", kind.c_str(), count);
            }
        }
        std::fprintf(stderr, "\n");
    }
#endif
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
