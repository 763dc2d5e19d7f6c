// Writing the files of a fuzz target's generated seed corpus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Writes bytes as the file at path, replacing what was there; false when it cannot.
bool WriteSeed(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
