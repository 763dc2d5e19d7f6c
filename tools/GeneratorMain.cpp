// The shared main of the data generators.
#include "tools/GeneratorMain.h"

#include <cstdio>

#include "tools/OutputFolder.h"

int RunGenerator(int argc, char** argv, WriteFilesFunction writeFiles)
{
    std::string folder;
    if (const int status = OutputFolderArgument(argc, argv, &folder); status != 0) {
        return status;
    }
    std::string failed;
    // The message takes its file name from failed, so writeFiles must set it whenever it returns
    // false; files written before the failure stay in place.
    if (!writeFiles(folder, &failed)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], failed.c_str());
        return 1;
    }
    return 0;
}
