// Writes the sample worlds and their texture images into a folder.
#pragma once

#include <string>
#include <vector>

// Names of the files WriteWorldFiles writes.
std::vector<std::string> WorldFileNames();

// Writes every file of WorldFileNames into folder (which must exist); false when one
// cannot be written, with its path in failedFile.
bool WriteWorldFiles(const std::string& folder, std::string* failedFile);
