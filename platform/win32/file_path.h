// Every file the program reads is opened here. Content made on Windows names files with
// backslashes and in any letter case ("Data\car.x", "MODELS\TREE.X"); this resolves such
// a name on a case-sensitive file system. Loaders that take a file whole read it with
// ReadFileBytes, so every one of them refuses the same files in the same way.
#pragma once

#if !defined(CORVANE_WIN32_BASE_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32_BASE)
#error "platform/win32/file_path.h is part of platform/win32_base.h: include that or platform/win32.h"
#endif

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// The largest file ReadFileBytes reads: 1 GiB. No model or image the program shows comes
// near it; a larger file is refused before anything is allocated for it.
inline constexpr uint64_t kMaxReadFileBytes = uint64_t(1) << 30;

enum class FileReadResult {
    Read,        // *bytes holds the whole file (no bytes for an empty one)
    NotFound,    // nothing to open: null or empty path, no match, a folder, fopen failed
    TooLarge,    // more than kMaxReadFileBytes
    Failed,      // the size cannot be told, or reading stopped short
    OutOfMemory, // the bytes cannot be held
};

// Reads the whole file a Windows-style path names, opened as OpenFileForReading opens it,
// into *bytes in place of what it held; on any failure *bytes is left empty.
FileReadResult ReadFileBytes(const char* path, std::vector<uint8_t>* bytes);
