// Viewer start-up: the real corvane program on the headless backend, from spawn to its
// first presented frame and exit, with its peak resident memory, (a) on the repository's
// Data/car.x and (b) on the Stanford bunny converted to an .x file here; (c) f3d, when it
// is installed, rendering the same bunny to a PNG at 400 x 400 on a virtual X display.
// Then the car's frame rate at 400 x 400 against a bare clear-and-present loop.
//
// The viewer is the path given as the argument, else $CORVANE_VIEWER, else the corvane
// this build made (CORVANE_VIEWER_BINARY).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Targets.h"
#include "bench/support/Timing.h"
#include "bench/viewer_startup/ChildProcess.h"
#include "bench/viewer_startup/DeviceFloor.h"
#include "bench/viewer_startup/ModelFiles.h"
#include "bench/viewer_startup/XvfbServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using corvane::bench::ChildLaunch;
using corvane::bench::ChildRun;
using corvane::bench::Median;

constexpr int kRuns = 9;
constexpr int kFrames = 301; // the frame-rate runs: 300 frames more than the start-up runs
constexpr int kSize = 400;
// Largest side of the bunny, in the units of the start-up view (the car is about 19 long).
constexpr float kModelSize = 15;
constexpr int kFloorFrames = 2000;

// The wall times and peak memory of repeated runs of one launch.
struct Runs {
    Runs(std::string label_, ChildLaunch launch_) : label(std::move(label_)), launch(std::move(launch_)) {}

    std::string label;
    ChildLaunch launch;
    std::vector<double> seconds;
    std::vector<double> mebibytes;
    ChildRun last;

    bool RunOnce(bool keep)
    {
        last = corvane::bench::RunChild(launch);
        if (keep && last.Succeeded()) {
            seconds.push_back(last.wallSeconds);
            mebibytes.push_back(last.peakMebibytes);
        }
        return last.Succeeded();
    }

    std::string Failure() const
    {
        if (!last.started) {
            return label + ": could not start " + launch.arguments[0];
        }
        if (last.timedOut) {
            return label + ": still running after " + std::to_string(static_cast<int>(launch.timeoutSeconds)) + " s";
        }
        return label + ": exit status " + std::to_string(last.exitStatus);
    }

    double Seconds() const { return Median(seconds); }
    double Mebibytes() const { return Median(mebibytes); }
};

std::string ViewerPath(int argc, char** argv)
{
    if (argc > 1) {
        return argv[1];
    }
    if (const char* fromEnvironment = std::getenv("CORVANE_VIEWER"); fromEnvironment != nullptr && *fromEnvironment) {
        return fromEnvironment;
    }
    return CORVANE_VIEWER_BINARY;
}

ChildLaunch ViewerLaunch(const std::string& viewer, const std::string& folder, int frames)
{
    return {{viewer}, folder, {"CORVANE_BACKEND=headless", "CORVANE_QUIT_AFTER_FRAMES=" + std::to_string(frames)}};
}

// The first line f3d --version prints, such as "f3d 1.3.1".
std::string VersionOf(const std::string& program)
{
    std::string line;
    if (FILE* output = popen(("'" + program + "' --version 2>/dev/null").c_str(), "r")) {
        char text[256] = {};
        if (std::fgets(text, sizeof text, output) != nullptr) {
            line = text;
        }
        pclose(output);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line.empty() ? program : line;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string viewer = ViewerPath(argc, argv);
    if (viewer.empty()) {
        std::fprintf(stderr,
                     "viewer_startup: no viewer to run: pass the corvane program's path or set CORVANE_VIEWER\n");
        return 2;
    }
    const corvane::testing::ScratchFolder scratch;
    const std::string bunnyPath = std::string(CORVANE_SHARED_DIR) + "/data/meshes/stanford-bunny.obj";
    corvane::testing::ObjMesh bunny;
    if (!corvane::testing::ReadObj(bunnyPath, &bunny) || bunny.indices.empty()) {
        std::fprintf(stderr, "viewer_startup: cannot read %s\n", bunnyPath.c_str());
        return 1;
    }
    corvane::bench::FitAroundOrigin(&bunny, kModelSize);
    const MeshBuilder bunnyMesh = corvane::bench::LeftHanded(bunny);
    const std::filesystem::path bunnyFolder = scratch.Path() / "bunny";
    const std::filesystem::path peerFolder = scratch.Path() / "peer";
    const std::string bunnyX = corvane::bench::XFileText(bunnyMesh);
    const std::string bunnyObj = corvane::bench::ObjText(bunnyMesh);
    if (!WriteFile(bunnyFolder / "Data" / "car.x", bunnyX) || !WriteFile(peerFolder / "bunny.obj", bunnyObj)) {
        std::fprintf(stderr, "viewer_startup: cannot write the bunny's files under %s\n", scratch.Path().c_str());
        return 1;
    }

    Runs car{"corvane on car.x", ViewerLaunch(viewer, CORVANE_SOURCE_DIR, 1)};
    Runs bunnyRuns{"corvane on the bunny", ViewerLaunch(viewer, bunnyFolder.string(), 1)};
    Runs carFrames{"corvane on car.x for " + std::to_string(kFrames) + " frames",
                   ViewerLaunch(viewer, CORVANE_SOURCE_DIR, kFrames)};
    std::vector<Runs*> viewerRuns = {&car, &bunnyRuns, &carFrames};

    // f3d cannot render without an X display: it gets a virtual one of its own, started
    // once here so that none of its timed runs pays for the server's start.
    const std::string f3d = corvane::bench::FindOnPath("f3d");
    std::string peerMissing = f3d.empty() ? "f3d is not installed; scripts/setup-bench-deps installs it" : "";
    std::optional<corvane::bench::XvfbServer> xvfb;
    if (peerMissing.empty()) {
        xvfb.emplace();
        if (xvfb->Display().empty()) {
            peerMissing = "no virtual X display for f3d (Xvfb missing or not starting)";
        }
    }
    const std::filesystem::path peerImage = peerFolder / "bunny.png";
    Runs peer{
        "f3d on the bunny",
        {{f3d, "--output=" + peerImage.string(), "--resolution=" + std::to_string(kSize) + "," + std::to_string(kSize),
          (peerFolder / "bunny.obj").string()},
         "",
         {"DISPLAY=" + (xvfb ? xvfb->Display() : std::string())}}};
    const auto runPeer = [&](bool keep) {
        std::filesystem::remove(peerImage);
        if (!peer.RunOnce(keep)) {
            peerMissing = peer.Failure();
        } else if (!std::filesystem::exists(peerImage)) {
            peerMissing = "f3d wrote no image";
        }
    };

    // One round unmeasured (files into the page cache, each program checked), then the
    // measured rounds, the programs taking turns so that a change in the machine's load
    // falls on all of them alike.
    for (int round = 0; round <= kRuns; ++round) {
        const bool keep = round > 0;
        for (Runs* runs : viewerRuns) {
            if (!runs->RunOnce(keep)) {
                std::fprintf(stderr, "viewer_startup: %s\n", runs->Failure().c_str());
                return 1;
            }
        }
        if (peerMissing.empty()) {
            runPeer(keep);
        }
    }

    std::printf("viewer: %s, headless backend; %d runs each, medians\n", viewer.c_str(), kRuns);
    std::printf("bunny: %zu vertices, %zu triangles, normals computed; Data/car.x %.1f MB\n",
                bunnyMesh.Vertices().size(), bunnyMesh.Triangles().size(), static_cast<double>(bunnyX.size()) / 1e6);
    std::printf("(a) car.x: start to first frame and exit %.3f s, peak memory %.1f MiB\n", car.Seconds(),
                car.Mebibytes());
    std::printf("(b) bunny: start to first frame and exit %.3f s, peak memory %.1f MiB\n", bunnyRuns.Seconds(),
                bunnyRuns.Mebibytes());
    if (peerMissing.empty()) {
        std::printf("(c) %s on the bunny: start to image and exit %.3f s, peak memory %.1f MiB\n",
                    VersionOf(f3d).c_str(), peer.Seconds(), peer.Mebibytes());
        std::printf(
            "    f3d reads no .x files: it read the same triangles and normals as OBJ (%.1f MB), rendering with "
            "--output at %d x %d on Xvfb %s, started once by this bench and not timed\n",
            static_cast<double>(bunnyObj.size()) / 1e6, kSize, kSize, xvfb->Display().c_str());
    } else {
        std::printf("(c) f3d: not measured: %s\n", peerMissing.c_str());
    }

    // The frame time is what 300 more frames add to a run; the floor loop runs in this
    // process on the same kind of device. No target: on llvmpipe the car's frame is
    // rasterising in software, thousands of times the loop's cost whatever the viewer does.
    const double frameSeconds = (carFrames.Seconds() - car.Seconds()) / (kFrames - 1);
    const corvane::bench::DeviceFloor floor = corvane::bench::MeasureDeviceFloor(kSize, kSize, kFloorFrames, kRuns);
    if (frameSeconds > 0 && floor.framesPerSecond > 0) {
        std::printf(
            "frame rate, car.x at %d x %d: corvane %.0f fps (%.3f ms a frame, from runs of %d and 1 frames), "
            "clear-and-present floor %.0f fps, ratio %.5f (no target)\n",
            kSize, kSize, 1 / frameSeconds, frameSeconds * 1000, kFrames, floor.framesPerSecond,
            1 / frameSeconds / floor.framesPerSecond);
    } else {
        std::printf("frame rate, car.x: not measured (%s)\n",
                    floor.framesPerSecond > 0 ? "the longer runs were not slower" : "no headless device");
    }
    if (floor.framesPerSecond > 0) {
        std::printf("memory floor: opening the headless device made %.1f MiB resident in this process\n",
                    floor.residentMebibytes);
    }

    corvane::bench::TargetReport report;
    const std::string timeFigure = "bunny start-up time / f3d's";
    const std::string memoryFigure = "bunny peak memory / f3d's";
    if (peerMissing.empty()) {
        report.AtMost(timeFigure, bunnyRuns.Seconds() / peer.Seconds(), 0.5);
        report.AtMost(memoryFigure, bunnyRuns.Mebibytes() / peer.Mebibytes(), 0.3);
    } else {
        report.NotMeasured(timeFigure, peerMissing);
        report.NotMeasured(memoryFigure, peerMissing);
    }
    return report.Finish();
}
