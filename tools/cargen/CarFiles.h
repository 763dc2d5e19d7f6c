// Writes the demonstration car, car.x, and its three textures into a folder.
#pragma once

#include <string>
#include <vector>

// Names of the files WriteCarFiles writes, car.x first.
std::vector<std::string> CarFileNames();

// Writes every file of CarFileNames into folder (which must exist); false when one
// cannot be written, with the file's name in failedFile.
bool WriteCarFiles(const std::string& folder, std::string* failedFile);
