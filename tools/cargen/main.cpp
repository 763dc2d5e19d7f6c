// cargen FOLDER: writes the demonstration car and its textures into FOLDER.
#include "tools/GeneratorMain.h"
#include "tools/cargen/CarFiles.h"

int main(int argc, char** argv) { return RunGenerator(argc, argv, WriteCarFiles); }
