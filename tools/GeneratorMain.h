// The whole main of a data generator: take the output folder, write every file into it,
// name the file that could not be written.
#pragma once

#include <string>

using WriteFilesFunction = bool (*)(const std::string& folder, std::string* failedFile);

// Returns main's exit status: 0, 1 when a file cannot be written, 2 for wrong arguments.
int RunGenerator(int argc, char** argv, WriteFilesFunction writeFiles);
