// The output folder argument of the generators and seed writers.
#include "tools/OutputFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int OutputFolderArgument(int argc, char** argv, std::string* folder)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    *folder = argv[1];
    std::error_code error;
    // Missing parent folders are made too, and a folder that already exists is no error, so a
    // generator can be rerun. Failure arrives in error instead of as an exception.
    std::filesystem::create_directories(*folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], folder->c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
