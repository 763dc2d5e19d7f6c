// worldgen FOLDER: writes the sample worlds and their textures into FOLDER.
#include "tools/GeneratorMain.h"
#include "tools/worldgen/WorldFiles.h"

int main(int argc, char** argv) { return RunGenerator(argc, argv, WriteWorldFiles); }
