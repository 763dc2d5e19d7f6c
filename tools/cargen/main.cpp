// cargen FOLDER: writes the demonstration car and its textures into FOLDER.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/cargen/CarFiles.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::string failed;
    if (!WriteCarFiles(argv[1], &failed)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], failed.c_str());
        return 1;
    }
    return 0;
}
