// Writes the seed corpus of the world file fuzz target into the folder given as the
// only argument: a header-only world and the ZOL writer's example worlds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/OutputFolder.h"
#include "tools/zolwriter/ZolExamples.h"
#include "tools/zolwriter/ZolWriter.h"

int main(int argc, char** argv)
{
    std::string folderName;
    if (const int status = OutputFolderArgument(argc, argv, &folderName); status != 0) {
        return status;
    }
    const std::filesystem::path folder(folderName);
    int index = 0;
    std::vector<ZolWriter> seeds = ExampleWorlds();
    seeds.insert(seeds.begin(), ZolWriter());
    for (const ZolWriter& seed : seeds) {
        const std::string path = (folder / ("seed-" + std::to_string(index++) + ".zol")).string();
        if (!seed.WriteFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
