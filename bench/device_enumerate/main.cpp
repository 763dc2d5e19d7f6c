// Time of the device survey on the real Direct3D object (llvmpipe through EGL), as start-up and
// every device change make it: Enumerate with the default hooks (everything kept) and with the
// viewer's, and the number of records each keeps. Run with CORVANE_BACKEND=headless, or under
// a display.
#include "app/AppDeviceInitializer.h"
#include "bench/support/Targets.h"
#include "bench/support/Timing.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct Census {
    size_t adapters = 0;
    size_t modes = 0;
    size_t devices = 0;
    size_t combinations = 0;
    size_t entries = 0; // items of the combinations' lists
};

Census Count(const DeviceInitializer& initializer)
{
    Census census;
    for (const AdapterInfo* adapter : initializer.GetAdapterInfos()) {
        ++census.adapters;
        census.modes += adapter->displayModes.size();
        for (const DeviceInfo* device : adapter->deviceInfos) {
            ++census.devices;
            for (const FormatCombination* combination : device->formatCombinations) {
                ++census.combinations;
                census.entries += combination->depthStencilFormats.size() + combination->multiSampleTypes.size() +
                                  combination->vertexProcessingTypes.size() + combination->presentIntervals.size();
            }
        }
    }
    return census;
}

template <typename Initializer>
double SurveySeconds(IDirect3D9* d3d, const char* label, corvane::bench::TargetReport& report)
{
    Census census;
    const double seconds = corvane::bench::MedianSeconds(51, [&] {
        Initializer initializer;
        if (FAILED(initializer.Enumerate(d3d))) {
            return false;
        }
        census = Count(initializer);
        return true;
    });
    if (seconds < 0) {
        report.NotMeasured(std::string("Enumerate, ") + label, "the survey failed");
        return seconds;
    }
    std::printf("%s: %.3f ms; %zu adapters, %zu modes, %zu devices, %zu combinations, %zu list entries\n", label,
                seconds * 1e3, census.adapters, census.modes, census.devices, census.combinations, census.entries);
    report.AtMost(std::string("Enumerate, ") + label, seconds * 1e3, 20.0, " ms");
    return seconds;
}

} // namespace

int main()
{
    corvane::bench::TargetReport report;
    // The first object probes the GL drivers once per process; later ones reuse the probe.
    const auto start = std::chrono::steady_clock::now();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    const std::chrono::duration<double, std::milli> created = std::chrono::steady_clock::now() - start;
    if (d3d == nullptr) {
        report.NotMeasured("Enumerate", "no Direct3D object");
        return report.Finish();
    }
    std::printf("first Direct3DCreate9 (driver probe, once per run): %.1f ms\n", created.count());
    SurveySeconds<DeviceInitializer>(d3d, "default hooks", report);
    SurveySeconds<AppDeviceInitializer>(d3d, "viewer hooks", report);
    d3d->Release();
    return report.Finish();
}
