// Every file the program reads is opened here. Content made on Windows names files with
// backslashes and in any letter case ("Data\car.x", "MODELS\TREE.X"); this resolves such
// a name on a case-sensitive file system.
#pragma once

#include <cstdio>
#include <string>

// Finds the file or folder a Windows-style path names: '\' and '/' both separate
// components; where a component does not exist with its exact spelling, the first
// entry of its folder (in byte order) that equals it case-insensitively is taken.
// A path starting with a separator is absolute, any other is relative to the working
// directory. Returns false, leaving *resolved as it was, when some component has no
// match or a folder on the way cannot be listed.
bool ResolveFilePath(const char* path, std::string* resolved);

// Opens the file a Windows-style path names for binary reading ("rb"), resolved as
// above. Null when the path is null or empty, nothing matches, or fopen fails.
FILE* OpenFileForReading(const char* path);
